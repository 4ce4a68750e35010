/* A C client of the radio link library: it declares the exports through RadioBridge.h, is linked
 * against the library by name (through the import library on Windows) and runs one exchange with
 * the simulated driver. Exits 0 when every check holds. */
#include "RadioBridge.h"
#include "SimFtdiControl.h"

#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#endif

static int failures = 0;

static void check(int holds, const char* what) {
    printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    if (!holds) ++failures;
}

int main(void) {
    static const uint8_t message[5] = {0x52, 0x61, 0x64, 0x69, 0x6F};
    uint8_t buffer[255];
    uint16_t count = 77;
    uint8_t result;

#ifdef _WIN32
    /* The simulated driver sits in the folder "driver" beside this program. */
    char folder[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, folder, MAX_PATH);
    char* slash = strrchr(folder, '\\');
    if (slash && (size_t)(slash - folder) + 8 < sizeof folder) {
        strcpy(slash + 1, "driver");
        SetDllDirectoryA(folder);
    }
#endif

    SimFtdi_Reset();
    check(Wireless_Initialize() == 0, "initialise");
    result = Wireless_Receive(NULL, &count);
    check(result == 1 && count == 0, "receive without a buffer fails and clears the count");
    check(Wireless_Open() == 0, "open");

    count = 77;
    result = Wireless_Receive(buffer, &count);
    check(result == 0 && count == 0, "the first poll arms reception");
    check(SimFtdi_InjectPacket(message, sizeof message, 0) == 1, "a packet arrives");
    result = Wireless_Receive(buffer, &count);
    check(result == 0 && count == sizeof message && memcmp(buffer, message, sizeof message) == 0,
          "the packet is handed over");

    check(Wireless_Send(message, sizeof message) == 0, "send");
    {
        unsigned char sent[256];
        const unsigned length = SimFtdi_Packet(0, sent, NULL);
        check(SimFtdi_PacketCount() == 1 && length == sizeof message && memcmp(sent, message, length) == 0,
              "the packet goes out unchanged");
    }
    check(Wireless_Close() == 0, "close");

    printf("C client: %d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
