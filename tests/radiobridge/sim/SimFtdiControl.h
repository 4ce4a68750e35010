/* Control interface of the simulated FTDI D2XX driver used by the radio link tests. The driver
 * plays FTDI devices in synchronous bit-bang mode with an SX127x radio behind the pins; tests set
 * it up, inject received packets and faults, and read back what the link did. */
#pragma once

#ifdef _WIN32
#ifdef SIMFTDI_BUILDING
#define SIMFTDI_API __declspec(dllexport)
#else
#define SIMFTDI_API __declspec(dllimport)
#endif
#else
#define SIMFTDI_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Radio settings in force when a packet went out, decoded from the registers. */
typedef struct SimRadioSettings {
    unsigned frequencyRegister; /* RegFrfMsb:Mid:Lsb */
    unsigned bandwidthCode;     /* RegModemConfig1 bits 7-4 (8 = 250 kHz) */
    unsigned codingRateCode;    /* RegModemConfig1 bits 3-1 (1 = 4/5) */
    int implicitHeader;
    unsigned spreadingFactor;
    int payloadCrcOn;
    unsigned preambleLength;
    unsigned paConfig;
    unsigned opMode;      /* RegOpMode when transmission started */
    unsigned controlPins; /* D3/D6 output levels (0x08/0x40) when transmission started */
} SimRadioSettings;

/* Back to one device with a radio at index 0 in its power-on state, version 0x12, no faults,
 * status pacing as a real adapter shows it (below); clears every record. */
SIMFTDI_API void SimFtdi_Reset(void);
/* count devices; the radio sits on radioIndex (-1: on none). This and the version rebuild the
 * devices and their radio, so call them while no device is open. */
SIMFTDI_API void SimFtdi_SetDevices(unsigned count, int radioIndex);
SIMFTDI_API void SimFtdi_SetRadioVersion(unsigned char version);
/* The named FT_ function succeeds succeedFirst more times, then fails failCount times (~0u: always). */
SIMFTDI_API void SimFtdi_FailCall(const char* function, unsigned succeedFirst, unsigned failCount);
/* Reads of RegIrqFlags that still find a transmission busy (~0u: it never finishes). */
SIMFTDI_API void SimFtdi_SetTxBusyReads(unsigned reads);
/* How the sampled bytes come back: at most chunk bytes more per status query and per read (0: all),
 * after busyQueries status queries that report bytes still waiting to be sent. After a reset:
 * 62 bytes (one USB packet) per query, after one query that finds them still being sent. */
SIMFTDI_API void SimFtdi_SetReadPacing(unsigned chunk, unsigned busyQueries);
/* Faults of the byte stream: the last dropped bytes of every write never reach the pins;
 * extra spurious sampled bytes follow every write. */
SIMFTDI_API void SimFtdi_SetWriteFaults(unsigned dropped, unsigned extra);

/* Delivers a packet to the radio. Returns 1 when the radio was in continuous reception and took it. */
SIMFTDI_API int SimFtdi_InjectPacket(const unsigned char* data, unsigned length, int crcError);
/* A packet's header arrives and its payload is still on the air (ValidHeader without RxDone).
 * Returns 1 when the radio was in continuous reception. */
SIMFTDI_API int SimFtdi_InjectHeader(void);
/* A register of the radio as its SPI reaches it now: 0x0D-0x3F from the page that RegOpMode
 * selects (LoRa or FSK/OOK). */
SIMFTDI_API unsigned char SimFtdi_Register(unsigned address);
/* The register writes the radio decoded from its pins since the last SimFtdi_ClearLog, one line
 * each in hexadecimal: "1D=82 LoRa" or "1D=82 FSK" for the mode-dependent registers 0x0D-0x3F
 * (the page the write reached), "01=88" for the common ones. FIFO data bytes are left out. */
SIMFTDI_API const char* SimFtdi_RadioWrites(void);

SIMFTDI_API unsigned SimFtdi_PacketCount(void);
/* Copies packet i (up to 256 bytes) and the settings it went out with; returns its length. */
SIMFTDI_API unsigned SimFtdi_Packet(unsigned i, unsigned char* data, SimRadioSettings* settings);

/* Every FT_ call, one line each, e.g. "FT_Open(0)", "FT_Write(#0,56)"; "#?" marks a handle
 * that names no open device. */
SIMFTDI_API const char* SimFtdi_CallLog(void);
SIMFTDI_API void SimFtdi_ClearLog(void);
SIMFTDI_API unsigned SimFtdi_WriteCount(void);
SIMFTDI_API const unsigned char* SimFtdi_Written(unsigned i, unsigned* length);
SIMFTDI_API unsigned long long SimFtdi_BytesWritten(void);
/* How often the driver library was loaded and unloaded, and how many devices are open now. */
SIMFTDI_API unsigned SimFtdi_DriverLoads(void);
SIMFTDI_API unsigned SimFtdi_DriverUnloads(void);
SIMFTDI_API unsigned SimFtdi_OpenDevices(void);

#ifdef __cplusplus
}
#endif
