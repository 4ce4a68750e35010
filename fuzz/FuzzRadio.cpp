// The radio link library against the simulated driver and radio, driven by a sequence of calls,
// received packets and driver failures taken from the input: no call crashes or overruns, a
// send reported as done put exactly the block on the air, and a packet handed over is the one
// the radio received.
#include "FuzzSupport.h"
#include "RadioClient.h"
#include "SimFtdiControl.h"

#include <vector>

namespace {

// The library is loaded on the first call and kept for the life of the process, so its state
// carries over from one input to the next. The target therefore resets the simulator, link and
// clock before each run.
RadioLibrary& radio() {
    static RadioLibrary* library = new RadioLibrary();
    if (!library->loaded())
        Fuzz::Fail("the radio library does not load", QString::fromStdString(library->error));
    return *library;
}

std::vector<std::uint8_t> toBytes(const QByteArray& a) {
    return {a.begin(), a.end()};
}

// Step 6 picks from this list with a remainder of 7, so the list and that number must change
// together.
const char* const driverCalls[] = {"FT_Write",      "FT_Read",        "FT_GetStatus",  "FT_Open",
                                   "FT_SetBitMode", "FT_SetBaudRate", "FT_ListDevices"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    RadioLibrary& lib = radio();
    SimFtdi_Reset();
    SimFtdi_SetReadPacing(0, 0);
    lib.Wireless_Initialize();
    virtual_clock::reset();

    Fuzz::Input in(data, size);
    std::vector<std::uint8_t> injected; // the packet the radio holds for the link, if any
    // Set by step 6 and never cleared within an input, because an armed failure may strike a later
    // call. From then on the content checks on send and receive are skipped, while the size and
    // guard byte checks still apply.
    bool faults = false;
    // At most 32 steps run per input. A step cut short by the end of the data still completes,
    // since missing bytes read as zero.
    for (int step = 0; step < 32 && !in.empty(); ++step) {
        switch (in.byte() % 8) {
        case 0:
            lib.Wireless_Initialize();
            break;
        case 1:
            lib.Wireless_Open();
            break;
        case 2:
            lib.Wireless_Close();
            injected.clear();
            break;
        case 3: {
            QByteArray block = in.bytes(255);
            // Doubles the block zero to two times, so 255 bytes can become 510 or 1020 and need
            // several packets.
            for (int k = in.byte() % 3; k > 0; --k)
                block += block; // blocks past one packet too
            // Packets already on the air are left out, so only those of this send are joined and
            // compared with the block.
            const unsigned before = SimFtdi_PacketCount();
            const std::uint8_t result = lib.send(toBytes(block));
            if (result == 0 && !faults) {
                std::vector<std::uint8_t> aired;
                unsigned char packet[256];
                for (unsigned i = before; i < SimFtdi_PacketCount(); ++i) {
                    const unsigned n = SimFtdi_Packet(i, packet, nullptr);
                    if (n > 250) Fuzz::Fail("a packet longer than 250 bytes went out");
                    aired.insert(aired.end(), packet, packet + n);
                }
                if (aired != toBytes(block)) Fuzz::Fail("a send reported as done aired other bytes");
            }
            break;
        }
        case 4: {
            const QByteArray packet = in.bytes(255);
            const bool crcError = in.byte() & 1;
            // The expectation changes only when the simulator takes the packet. One with a CRC
            // error leaves it empty, which turns off the comparison in step 5.
            if (SimFtdi_InjectPacket(reinterpret_cast<const unsigned char*>(packet.constData()),
                                     unsigned(packet.size()), crcError ? 1 : 0) == 1)
                injected = crcError ? std::vector<std::uint8_t>() : toBytes(packet);
            break;
        }
        case 5: {
            // The last 16 of the 272 bytes are a guard that must keep the value 0xA5. The count
            // starts at 0xFFFF, so a call that leaves it unset fails the check below.
            std::vector<std::uint8_t> buffer(256 + 16, 0xA5);
            std::uint16_t count = 0xFFFF;
            const std::uint8_t result = lib.Wireless_Receive(buffer.data(), &count);
            if (count > 255) Fuzz::Fail("receive reported more than 255 bytes");
            for (std::size_t i = 256; i < buffer.size(); ++i)
                if (buffer[i] != 0xA5) Fuzz::Fail("receive wrote past 256 bytes");
            if (result == 0 && count > 0 && !faults && !injected.empty() &&
                std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + count) != injected)
                Fuzz::Fail("receive handed over another packet than the radio received");
            // A packet handed over is used up, so a later receive must not be compared with it.
            if (result == 0 && count > 0) injected.clear();
            break;
        }
        case 6:
            SimFtdi_FailCall(driverCalls[in.byte() % 7], in.byte() % 8, 1 + in.byte() % 3);
            faults = true;
            break;
        case 7:
            SimFtdi_SetTxBusyReads(in.byte() % 4);
            break;
        }
    }
    lib.Wireless_Close();
    return 0;
}
