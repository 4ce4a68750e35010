// Reply handling on the link: while a frame waits for its answer, any report from the device
// acknowledges it exactly when it is a sound reply to that frame (reply direction, same command,
// same address, a length and check sum that fit, status 00), as the test support's own frame
// reader (written apart from the link) decides; anything else leaves the frame unanswered.
#include "CrossFrames.h"
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FuzzSupport.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "dataTypelib.h"

#include <QCoreApplication>

namespace {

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
    const QByteArray frame =
        Protocol::Decode(QByteArray(1, '\x05'), cmd, TProgramSendDirection::TPC2Device, address);
    SendInProgress = true;
    const bool acknowledged = link.WriteToLed(frame, std::uint16_t(frame.size()));
    const bool expected = CrossFrames::Acknowledges(report, Protocol::GetCmd2Byte(cmd), address);
    if (acknowledged != expected)
        Fuzz::Fail(acknowledged ? "a report that answers another frame acknowledged this one"
                                : "the reply to the frame in flight was not taken",
                   QString::fromLatin1(report.toHex(' ')));
    return 0;
}
