// The radio link: process-wide link state, opening and closing the FTDI device, the radio set-up,
// and the send and receive sequences behind the five exports.
#include "RadioBridge.h"

#include "FtdiDriver.h"
#include "PinSpi.h"
#include "Sx127x.h"

#include <algorithm>
#include <array>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace sx127x;

namespace {

constexpr int OpenAttempts = 20;
constexpr std::uint32_t MaxDevicesTried = 10;
constexpr unsigned AttemptPauseMs = 200;
constexpr int ReadBackPasses = 1000;
constexpr unsigned ReadBackPauseMs = 1;
constexpr int TxDonePolls = 1000;
constexpr ftdi::Count BaudRate = 250000;
constexpr std::uint16_t MaxPacketBytes = 250;
constexpr std::size_t ClientBufferBytes = 255;
constexpr std::uint8_t DefaultSpreadingFactor = 7;

// Status read: a burst from RegOpMode over the registers up to RegFifoRxByteAddr.
constexpr std::uint8_t StatusRegisterCount = RegFifoRxByteAddr; // 37 registers, 0x01..0x25

struct LinkState {
    ftdi::ModuleHandle DriverModule = nullptr;
    ftdi::EntryPoints entry;
    ftdi::Handle DeviceHandle = nullptr;
    std::uint32_t DeviceCount = 0;
    std::uint8_t LinkErrorFlag = 0;
    std::uint8_t PinBase = 0;
    std::uint8_t SpreadingFactor = 0;
    std::array<std::uint8_t, LastRegister + 1> RegisterShadow{};
    std::array<std::uint8_t, pins::TransferCapacity> transfer{};
};

LinkState radioLink; // zero at load, as a client expects

// --- device calls: each needs both its entry point and an open device --------------------------

void resetAndCloseDevice() {
    if (radioLink.DeviceHandle) {
        if (radioLink.entry.FT_ResetPort) radioLink.entry.FT_ResetPort(radioLink.DeviceHandle);
        if (radioLink.entry.FT_Close) radioLink.entry.FT_Close(radioLink.DeviceHandle);
    }
    radioLink.DeviceHandle = nullptr;
}

// Closes an open device and frees the driver, forgetting both and the entry points.
void releaseLink() {
    resetAndCloseDevice();
    ftdi::freeDriver(radioLink.DriverModule, radioLink.entry);
}

void writeTransfer(std::uint16_t count) {
    if (!radioLink.DeviceHandle || !radioLink.entry.FT_Write) return;
    // Neither status nor written count is checked here: a short write shows up in the read-back.
    ftdi::Count written = 0;
    radioLink.entry.FT_Write(radioLink.DeviceHandle, radioLink.transfer.data(), count, &written);
}

bool failReadBack() {
    radioLink.LinkErrorFlag = 1;
    return false;
}

// Reads back exactly count sampled bytes into the buffer and decodes them in place.
bool Ftdi_ReadBack(std::uint8_t* buffer, std::size_t count) {
    std::size_t got = 0;
    for (int pass = 0; pass < ReadBackPasses; ++pass) {
        if (!radioLink.DeviceHandle || !radioLink.entry.FT_GetStatus) return failReadBack();
        ftdi::Count waiting = 0, unsent = 0, events = 0;
        if (radioLink.entry.FT_GetStatus(radioLink.DeviceHandle, &waiting, &unsent, &events) != ftdi::Ok)
            return failReadBack();
        ftdi::pauseMilliseconds(ReadBackPauseMs);
        if (unsent != 0) continue;
        if (got + waiting > count) return failReadBack();
        if (waiting > 0 && radioLink.entry.FT_Read) {
            ftdi::Count returned = 0;
            radioLink.entry.FT_Read(radioLink.DeviceHandle, buffer + got, waiting, &returned);
            got += std::min(returned, waiting);
        }
        if (got == count && waiting == 0) {
            pins::decodeSamples(buffer, count);
            return true;
        }
    }
    return failReadBack();
}

void writeAndReadBack(std::uint16_t count) {
    writeTransfer(count);
    Ftdi_ReadBack(radioLink.transfer.data(), count);
}

std::uint8_t Radio_ReadRegister(std::uint8_t reg) {
    std::uint16_t index = 0;
    pins::Radio_AppendRead(radioLink.transfer.data(), index, reg, radioLink.PinBase);
    writeAndReadBack(index);
    // Decoded byte 1 is the value; after a failed read-back it is a raw byte with D3 high.
    return radioLink.transfer[1];
}

// Appends a register write and remembers the value as the radio's.
void appendRecordedWrite(std::uint16_t& index, std::uint8_t reg, std::uint8_t value) {
    pins::Radio_AppendWrite(radioLink.transfer.data(), index, reg, value, radioLink.PinBase);
    radioLink.RegisterShadow[reg] = value;
}

std::uint8_t Radio_Configure() {
    const std::uint8_t version = Radio_ReadRegister(RegVersion);
    radioLink.LinkErrorFlag = version == SupportedVersion ? 0 : 1;

    // The whole set-up goes out as one transfer, whatever the version check gave.
    struct Setting {
        std::uint8_t reg;
        std::uint8_t value;
    };
    const std::uint8_t sleepFromRecorded =
        static_cast<std::uint8_t>(radioLink.RegisterShadow[RegOpMode] & ~ModeMask);
    const Setting setup[] = {
        {RegOpMode, sleepFromRecorded},
        {RegOpMode, OpModeLoRa(ModeSleep)}, // 0x88
        {RegFrfMsb, 0x6C},                  // 0x6C47AE: 433.12 MHz at 32 MHz
        {RegFrfMid, 0x47},
        {RegFrfLsb, 0xAE},
        {RegPaConfig, 0xFB}, // PA_BOOST, MaxPower 7, OutputPower 11
        {RegOcp, 0x3B},      // on, 240 mA
        {RegLna, 0x20},      // highest gain, no boost
        {RegIrqFlagsMask, 0x00},
        {RegIrqFlags, 0x00},
        {RegModemConfig1, 0x82}, // 250 kHz, 4/5, explicit header
        {RegModemConfig2, static_cast<std::uint8_t>(radioLink.SpreadingFactor * 16 + 4)}, // CRC on
        {RegSymbTimeoutLsb, 0x64},
        {RegPreambleMsb, 0x00},
        {RegPreambleLsb, 0x08},
        {RegPayloadLength, 0x01},
        {RegMaxPayloadLength, MaxPacketBytes},
        {RegHopPeriod, 0x00},
        {RegModemConfig3, 0x00},
        {RegTcxo, 0x09},
        {RegAgcRef, 0x19},
        {RegAgcThresh1, 0x0C},
        {RegAgcThresh2, 0x4B},
        {RegAgcThresh3, 0xCC},
        {RegPll, 0xD0},
        {RegOpMode, OpModeLoRa(ModeStandby)}, // 0x89
    };
    std::uint16_t index = 0;
    for (const Setting& s : setup)
        appendRecordedWrite(index, s.reg, s.value);
    writeAndReadBack(index);

    radioLink.RegisterShadow[RegFifoRxByteAddr] = Radio_ReadRegister(RegFifoRxByteAddr);
    return radioLink.LinkErrorFlag;
}

void appendWrite(std::uint16_t& index, std::uint8_t reg, std::uint8_t value) {
    pins::Radio_AppendWrite(radioLink.transfer.data(), index, reg, value, radioLink.PinBase);
}

// Standby, FIFO pointer at the recorded receive position, continuous reception.
void appendRearmReception(std::uint16_t& index) {
    appendWrite(index, RegOpMode, OpModeLoRa(ModeStandby));
    appendWrite(index, RegFifoAddrPtr, radioLink.RegisterShadow[RegFifoRxByteAddr]);
    appendWrite(index, RegFifoRxBaseAddr, 0x00);
    appendWrite(index, RegOpMode, OpModeLoRa(ModeReceiveContinuous));
}

void sendPacket(const std::uint8_t* data, std::uint16_t n) {
    std::uint8_t* buffer = radioLink.transfer.data();
    const std::uint8_t p = radioLink.PinBase;
    std::uint16_t index = 0;
    appendWrite(index, RegIrqFlags, IrqClearAll);
    appendWrite(index, RegOpMode, OpModeLoRa(ModeStandby));
    appendWrite(index, RegFifoTxBaseAddr, 0x00);
    appendWrite(index, RegFifoAddrPtr, 0x00);
    appendWrite(index, RegPayloadLength, static_cast<std::uint8_t>(n));
    pins::Spi_Select(buffer, index, p);
    pins::Spi_ShiftByte(buffer, index, RegFifo | WriteAccess, p);
    for (std::uint16_t i = 0; i < n; ++i)
        pins::Spi_ShiftByte(buffer, index, data[i], p);
    pins::Spi_Deselect(buffer, index, p);
    appendWrite(index, RegOpMode, OpModeLoRa(ModeTransmit));
    writeAndReadBack(index);
    if (radioLink.LinkErrorFlag) return;

    for (int poll = 0; poll < TxDonePolls; ++poll) {
        const std::uint8_t flags = Radio_ReadRegister(RegIrqFlags);
        if (radioLink.LinkErrorFlag) return;
        if (flags & IrqTxDone) return;
    }
    radioLink.LinkErrorFlag = 1; // transmission never finished
}

void returnToReception() {
    radioLink.PinBase = pins::PinBaseIdle;
    std::uint16_t index = 0;
    appendWrite(index, RegIrqFlags, IrqClearAll);
    appendRearmReception(index);
    writeAndReadBack(index);
}

} // namespace

extern "C" {

std::uint8_t RADIOBRIDGE_CALL Wireless_Initialize() {
    // A link still open is shut down properly, so a later open can reach the device again.
    releaseLink();
    radioLink.DeviceCount = 0;
    radioLink.LinkErrorFlag = 0;
    return 0;
}

std::uint8_t RADIOBRIDGE_CALL Wireless_Open() {
    radioLink.SpreadingFactor = DefaultSpreadingFactor;
    radioLink.PinBase = pins::PinBaseIdle;
    // Opening again while open: shut the old link down first, else the device stays claimed.
    releaseLink();
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        radioLink.DeviceCount = 0;
        radioLink.LinkErrorFlag = 0;
        radioLink.DriverModule = ftdi::loadDriver(radioLink.entry);
        if (!radioLink.DriverModule) continue;
        if (!radioLink.entry.FT_ListDevices ||
            radioLink.entry.FT_ListDevices(&radioLink.DeviceCount, nullptr, ftdi::ListNumberOnly) !=
                ftdi::Ok) {
            ftdi::freeDriver(radioLink.DriverModule, radioLink.entry);
            continue;
        }
        for (std::uint32_t i = 0; i < radioLink.DeviceCount && i < MaxDevicesTried; ++i) {
            if (!radioLink.entry.FT_Open ||
                radioLink.entry.FT_Open(static_cast<int>(i), &radioLink.DeviceHandle) != ftdi::Ok) {
                radioLink.DeviceHandle = nullptr; // nothing was opened
                break;
            }
            if (!radioLink.DeviceHandle || !radioLink.entry.FT_SetBitMode ||
                radioLink.entry.FT_SetBitMode(radioLink.DeviceHandle, pins::OutputMask,
                                              ftdi::BitModeSynchronousBitBang) != ftdi::Ok) {
                resetAndCloseDevice();
                break;
            }
            if (!radioLink.entry.FT_SetBaudRate ||
                radioLink.entry.FT_SetBaudRate(radioLink.DeviceHandle, BaudRate) != ftdi::Ok) {
                resetAndCloseDevice();
                break;
            }
            if (Radio_Configure() == 0) return 0;
            resetAndCloseDevice();
        }
        releaseLink();
        ftdi::pauseMilliseconds(AttemptPauseMs);
    }
    return 1;
}

std::uint8_t RADIOBRIDGE_CALL Wireless_Close() {
    releaseLink();
    return 0;
}

std::uint8_t RADIOBRIDGE_CALL Wireless_Send(const std::uint8_t* data, std::uint16_t length) {
    if (!data) return 1;
    radioLink.PinBase = pins::PinBaseSending;
    if (radioLink.LinkErrorFlag) return 1;
    for (std::uint16_t offset = 0; offset < length;) {
        const std::uint16_t n =
            std::min<std::uint16_t>(static_cast<std::uint16_t>(length - offset), MaxPacketBytes);
        sendPacket(data + offset, n);
        if (radioLink.LinkErrorFlag) break;
        offset = static_cast<std::uint16_t>(offset + n);
    }
    returnToReception();
    return radioLink.LinkErrorFlag;
}

std::uint8_t RADIOBRIDGE_CALL Wireless_Receive(std::uint8_t* buffer, std::uint16_t* count) {
    // The count is cleared first, so a caller that reads it after any failure finds no bytes.
    if (count) *count = 0;
    if (!buffer || !count) return 1;
    if (radioLink.LinkErrorFlag) return 1;

    std::uint8_t* bytes = radioLink.transfer.data();
    std::uint8_t p = radioLink.PinBase;
    std::uint16_t index = 0;
    pins::Spi_Select(bytes, index, p);
    pins::Spi_ShiftByte(bytes, index, RegOpMode, p);
    for (int i = 0; i < StatusRegisterCount; ++i)
        pins::Spi_ShiftByte(bytes, index, 0x00, p);
    pins::Spi_Deselect(bytes, index, p);
    // Chip select is left low until the next transaction.
    bytes[index++] = p;
    bytes[index++] = p;
    writeAndReadBack(index);
    if (radioLink.LinkErrorFlag) return 1;
    // Decoded byte j is register j.
    for (std::uint8_t reg : {RegOpMode, RegFifoRxCurrentAddr, RegIrqFlags, RegRxNbBytes, RegFifoRxByteAddr})
        radioLink.RegisterShadow[reg] = bytes[reg];

    if ((radioLink.RegisterShadow[RegOpMode] & ModeMask) != ModeReceiveContinuous) {
        index = 0;
        appendRearmReception(index);
        writeAndReadBack(index);
        return radioLink.LinkErrorFlag;
    }
    if (!(radioLink.RegisterShadow[RegIrqFlags] & IrqRxDone)) return 0;

    const std::size_t n = radioLink.RegisterShadow[RegRxNbBytes];
    radioLink.PinBase = pins::PinBaseReadingPacket;
    p = radioLink.PinBase;
    index = 0;
    appendWrite(index, RegIrqFlags, IrqClearAll);
    appendWrite(index, RegFifoAddrPtr, radioLink.RegisterShadow[RegFifoRxCurrentAddr]);
    // An empty chip-select pulse puts the first data bit on the decoding grid.
    pins::Spi_Select(bytes, index, p);
    pins::Spi_Deselect(bytes, index, p);
    pins::Spi_Select(bytes, index, p);
    pins::Spi_ShiftByte(bytes, index, RegFifo, p);
    for (std::size_t i = 0; i < n; ++i)
        pins::Spi_ShiftByte(bytes, index, 0x00, p);
    radioLink.PinBase = pins::PinBaseIdle;
    pins::Spi_Deselect(bytes, index, radioLink.PinBase);
    writeAndReadBack(index);
    if (radioLink.LinkErrorFlag) return 1;

    if (radioLink.RegisterShadow[RegIrqFlags] & IrqPayloadCrcError) return 0; // dropped
    constexpr std::size_t FirstPacketByte = 6;
    const std::size_t copied = std::min(n, ClientBufferBytes);
    std::memcpy(buffer, bytes + FirstPacketByte, copied);
    *count = static_cast<std::uint16_t>(copied);
    return 0;
}

} // extern "C"

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
#endif
