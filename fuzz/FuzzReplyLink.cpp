// Reply handling on the link: while a frame waits for its answer, any report from the device
// acknowledges it exactly when it is a sound reply to that frame (reply direction, same command,
// same address, a length and check sum that fit, status 00), as a model written apart from the
// link decides; anything else leaves the frame unanswered.
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FuzzSupport.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "dataTypelib.h"

#include <QCoreApplication>

namespace {

// The stuffing codes, as the frame format lists them.
std::optional<std::uint8_t> unstuffed(std::uint8_t code) {
    switch (code) {
    case 0xE1: return 0x7D;
    case 0xE2: return 0x7E;
    case 0xE3: return 0x55;
    case 0xE4: return 0xFF;
    case 0xE5: return 0xF0;
    case 0xE6: return 0xA5;
    case 0xE7: return 0xA6;
    default: return 0x00; // an unknown code stands for 00
    }
}

std::uint16_t crc16(const QByteArray& bytes) {
    std::uint16_t crc = 0;
    for (char c : bytes) {
        crc ^= std::uint16_t(std::uint8_t(c) << 8);
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

// True when report acknowledges the frame with this command sent to address.
bool acknowledges(const QByteArray& report, std::uint8_t command, const QByteArray& address) {
    if (report.isEmpty() || std::uint8_t(report[0]) != 0x7E) return false;
    const qsizetype end = report.indexOf(char(0x7E), 1);
    if (end < 0) return false;
    QByteArray u; // direction .. check sum
    bool pending = false; // a 7D was read: the next byte other than 7D is a code
    for (qsizetype i = 1; i < end; ++i) {
        const auto b = std::uint8_t(report[i]);
        if (b == 0x7D) {
            pending = true;
        } else if (pending) {
            u.append(char(*unstuffed(b)));
            pending = false;
        } else {
            u.append(char(b));
        }
    }
    if (u.size() < 1 + 10 + 1 + 2 + 1 + 2) return false;
    const int length = (std::uint8_t(u[12]) << 8) | std::uint8_t(u[13]);
    if (u.size() != 1 + 10 + 1 + 2 + length + 2) return false;
    const std::uint16_t crc = std::uint16_t((std::uint8_t(u[u.size() - 2]) << 8) | std::uint8_t(u[u.size() - 1]));
    if (crc16(u.left(u.size() - 2)) != crc) return false;
    return std::uint8_t(u[0]) == 0x02 && u.mid(1, 10) == address && std::uint8_t(u[11]) == command &&
           std::uint8_t(u[14]) == 0x00;
}

struct Setup {
    Setup() {
        static int argc = 1;
        static char name[] = "fuzz_reply_link";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        (void)app;
        CreateAckMutex();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size < 1 || size > 65) return -1;
    // The first byte picks the frame and whether its answer comes early or after a while; the
    // rest is one input report from the device.
    using Cmd = TProgramSendCmd;
    const Cmd commands[] = {Cmd::TCmd_SyncTime, Cmd::TCmd_Nor_Bright, Cmd::TCmd_Over, Cmd::TCmd_MasterSN};
    const Cmd cmd = commands[data[0] % 4];
    const std::uint64_t at = (data[0] & 0x10) ? 4900 : 10;
    const QByteArray report(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray address = (data[0] & 0x20) ? QByteArray("AB123-U7E}") : QByteArray("AB123-4567");

    SimulatedCross sim;
    CrossHidLink link(sim);
    SimulatedCrossClock clock{sim, [&link] { return link.ReportsReceived(); }};
    link.HidCtl().poll();
    if (!link.CrossHidDevice()) Fuzz::Fail("the simulated cross is not held");
    sim.queueReplies({SimulatedCross::Reply::None, SimulatedCross::Reply::None, SimulatedCross::Reply::None,
                      SimulatedCross::Reply::None, SimulatedCross::Reply::None});
    clock.at(at, [&] { sim.injectReport(sim.crossPath(), report); });

    AckReceived = false;
    const QByteArray frame = Protocol::Decode(QByteArray(1, '\x05'), cmd, TProgramSendDirection::TPC2Device, address);
    SendInProgress = true;
    const bool acknowledged = link.WriteToLed(frame, std::uint16_t(frame.size()));
    const bool expected = acknowledges(report, Protocol::GetCmd2Byte(cmd), address);
    if (acknowledged != expected)
        Fuzz::Fail(acknowledged ? "a report that answers another frame acknowledged this one"
                                : "the reply to the frame in flight was not taken",
                   QString::fromLatin1(report.toHex(' ')));
    return 0;
}
