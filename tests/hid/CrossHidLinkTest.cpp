// The link's real code against the simulated cross, on a fake clock: report splitting, tries and
// progress, reply recognition after unstuffing, hardware versions, plug events and the log lines.
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "LinkWindows.h"
#include "Payloads.h"
#include "SendRoad.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "dataTypelib.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using Cmd = TProgramSendCmd;
using Reply = SimulatedCross::Reply;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
QByteArray bytes(int n, int first = 1) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(first + i));
    return b;
}

class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateAckMutex();
        AckReceived = false;
        SendInProgress = false;
        HardVersion = 0;
        Sending = "Sending...";
        AnswerError = "The cross does not answer.";
        IniCrossConfigOptions.setMasterCrossValue("AB123-4567");
        IniCrossConfigOptions.setLanguageValue("ENGLISH");
        QObject::connect(tips.ProgressBar1, &QProgressBar::valueChanged,
                         [this](int v) { progress.push_back(v); });
        ConnectLinkWindows(link, &tips, &monitor);
        link.HidCtl().poll();
        ASSERT_NE(link.CrossHidDevice(), nullptr);
        ASSERT_TRUE(sim.isOpen(sim.crossPath()));
    }
    void TearDown() override {
        CloseAckMutex();
        SendInProgress = false;
        QLocale::setDefault(QLocale::c());
    }

    // A sender's steps: clear the flag, build the frame, mark the send, write with tries.
    bool send(Cmd cmd, const QByteArray& payload = {}, const QByteArray& serial = "AB123-4567") {
        AckReceived = false;
        const QByteArray frame = Protocol::Decode(payload, cmd, TProgramSendDirection::TPC2Device, serial);
        SendInProgress = true;
        return link.WriteToLed(frame, static_cast<std::uint16_t>(frame.size()));
    }
    // The cross stays silent through all five tries of the next frame; only these reports, 100 ms
    // into its first try, can answer it.
    void onlyReports(const std::vector<QByteArray>& reports) {
        sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        clock.at(clock.elapsed() + 100, [this, reports] {
            for (const QByteArray& r : reports)
                sim.injectReport(sim.crossPath(), r);
        });
    }
    std::vector<std::uint8_t> sentCommands() const {
        std::vector<std::uint8_t> c;
        for (const auto& cmd : sim.commands())
            c.push_back(cmd.command);
        return c;
    }

    SimulatedCross sim;
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    CrossHidLink link{sim};
    // The upgrade's block senders write through the one writer on the link.
    CrossWriter writer = CrossWriter::On(link);
    SimulatedCrossClock clock{sim, [this] { return link.ReportsReceived(); }};
    std::vector<int> progress;
};

} // namespace

TEST_F(LinkTest, FramesAreCutIntoZeroPaddedReportsEachFrameStartingFresh) {
    struct Case {
        int size;
        int reports;
    };
    for (const Case c : {Case{0, 0}, Case{64, 1}, Case{65, 2}, Case{70, 2}}) {
        sim.clearRecords();
        const QByteArray frame = bytes(c.size);
        link.WriteData(frame, static_cast<std::uint16_t>(frame.size()));
        const auto reports = sim.outputReports();
        ASSERT_EQ(static_cast<int>(reports.size()), c.reports) << c.size;
        QByteArray joined;
        for (const QByteArray& r : reports) {
            ASSERT_EQ(r.size(), 65);
            EXPECT_EQ(r[0], '\0');
            joined += r.mid(1);
        }
        EXPECT_EQ(joined.left(c.size), frame) << c.size;
        EXPECT_EQ(joined.mid(c.size), QByteArray(joined.size() - c.size, '\0')) << c.size;
    }
    // The 70-byte case by hand: 00 + bytes 0-63, then 00 + bytes 64-69 + 58 zeros.
    const auto reports = sim.outputReports();
    EXPECT_EQ(reports[0], QByteArray(1, '\0') + bytes(64));
    EXPECT_EQ(reports[1], QByteArray(1, '\0') + bytes(6, 65) + QByteArray(58, '\0'));
}

TEST_F(LinkTest, AcknowledgedFrameOnTheFirstTry) {
    sim.setReplyDelay(120);
    EXPECT_TRUE(send(Cmd::TCmd_Nor_Bright, hex("03")));
    EXPECT_EQ(sentCommands(), (std::vector<std::uint8_t>{0xC2}));
    EXPECT_TRUE(sim.commands()[0].crcOk);
    EXPECT_TRUE(sim.commands()[0].startedInFreshReport);
    EXPECT_EQ(clock.elapsed(), 120u);
    EXPECT_EQ(progress, (std::vector<int>{100}));
    EXPECT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.Label1->text(), Sending);
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), 0x008000u);
    EXPECT_FALSE(tips.Button1->isEnabled());
}

TEST_F(LinkTest, NoReplyFiveTimesGivesTheProgressStepsAndAnswerError) {
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    EXPECT_FALSE(send(Cmd::TCmd_Over));
    EXPECT_EQ(sim.commands().size(), 5u);
    EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 80, 100}));
    EXPECT_EQ(clock.elapsed(), 25000u);
    EXPECT_LT(clock.waits(), 50); // the waits sleep; they do not spin
    EXPECT_EQ(tips.Label1->text(), AnswerError);
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), 0x0000FFu);
    EXPECT_TRUE(tips.Panel1->isVisible());
    EXPECT_TRUE(tips.pnl2->isVisible());
    EXPECT_FALSE(tips.pnl1->isVisible());
}

TEST_F(LinkTest, RefusalThenAcknowledgementInsideTheWindowSucceeds) {
    sim.queueReplies({Reply::Refuse});
    clock.at(3000, [this] {
        sim.injectReport(sim.crossPath(), SimulatedCross::replyFrame("AB123-4567", 0xD7, hex("00")));
    });
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    EXPECT_EQ(sim.commands().size(), 1u);
    EXPECT_EQ(clock.elapsed(), 3000u);
    EXPECT_EQ(progress, (std::vector<int>{100}));
}

TEST_F(LinkTest, ReplyAfterTheWindowDoesNotCountForItsTry) {
    sim.setLateDelay(5001);
    sim.queueReplies({Reply::Late, Reply::None});
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    // Try 1 ends at 5000 without its reply; the late reply lands inside try 2's window.
    EXPECT_EQ(sim.commands().size(), 2u);
    EXPECT_EQ(progress, (std::vector<int>{20, 100}));
    EXPECT_EQ(clock.elapsed(), 5001u);
}

// A reply carries no sequence number: a reply that comes after its try's wait must not be taken for
// the acknowledgement of a later frame with the same command and address.
TEST_F(LinkTest, LateReplyIsNotTakenForTheNextFrameOfTheSameCommand) {
    sim.setLateDelay(6000);
    // Try 1 of the first item is answered late, try 2 at once; the second item never reaches the cross.
    sim.queueReplies(
        {Reply::Late, Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    EXPECT_TRUE(send(Cmd::TCmd_Program, hex("01")));
    EXPECT_FALSE(send(Cmd::TCmd_Program, hex("02")));
    const auto commands = sim.commands();
    ASSERT_EQ(commands.size(), 7u);
    for (std::size_t i = 2; i < commands.size(); ++i)
        EXPECT_EQ(commands[i].payload, hex("02"));
    // The failure is told.
    EXPECT_EQ(tips.Label1->text(), AnswerError);
    EXPECT_TRUE(tips.Panel1->isVisible());
    EXPECT_TRUE(
        monitor.Lines().contains("Ignored: a late reply to an earlier try of a frame already answered"));
}

TEST_F(LinkTest, SignAnsweringEveryFrameLateHasEachFrameAcknowledgedByItsOwnReply) {
    sim.setReplyDelay(5200);
    // Two items answered (each on its second try, by the reply to its first), the third never received.
    sim.queueReplies({Reply::Ack, Reply::Ack, Reply::Ack, Reply::Ack, Reply::None, Reply::None, Reply::None,
                      Reply::None, Reply::None});
    for (const char* item : {"01", "02"}) {
        const std::uint64_t sentAt = clock.elapsed();
        EXPECT_TRUE(send(Cmd::TCmd_Program, hex(item))) << item;
        // Acknowledged by a reply the frame itself brought, not earlier than the sign answers.
        EXPECT_GE(clock.elapsed(), sentAt + 5200) << item;
    }
    // The second item went out as soon as the reply owed to the first one's second try was in
    // (10,200 ms), not after the whole wait for it.
    EXPECT_EQ(clock.elapsed(), 10200u + 5200u);
    EXPECT_FALSE(send(Cmd::TCmd_Program, hex("03")));
    std::vector<QByteArray> payloads;
    for (const auto& c : sim.commands())
        payloads.push_back(c.payload);
    EXPECT_EQ(payloads, (std::vector<QByteArray>{hex("01"), hex("01"), hex("02"), hex("02"), hex("03"),
                                                 hex("03"), hex("03"), hex("03"), hex("03")}));
}

TEST_F(LinkTest, AfterALostFirstTryLaterFramesAreAcknowledgedOnTheirFirstTry) {
    sim.setReplyDelay(50);
    sim.queueReplies({Reply::None});
    EXPECT_TRUE(send(Cmd::TCmd_Program, hex("01")));
    EXPECT_EQ(clock.elapsed(), 5050u);
    for (const char* item : {"02", "03", "04"})
        EXPECT_TRUE(send(Cmd::TCmd_Program, hex(item))) << item;
    // One try each; only the frame after the lost try waited for the reply still owed: the one
    // acknowledgement does not tell which try it answered, so until a reply timeout and a second
    // after the later try went out.
    EXPECT_EQ(sim.commands().size(), 5u);
    EXPECT_EQ(clock.elapsed(), 5000u + 6000u + 3 * 50u);
    // A frame of another command does not wait for them at all.
    sim.clearRecords();
    sim.queueReplies({Reply::None});
    const std::uint64_t before = clock.elapsed();
    EXPECT_TRUE(send(Cmd::TCmd_Program, hex("05")));
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    EXPECT_EQ(clock.elapsed(), before + 5050u + 50u);
}

// The upgrade's blocks follow one another with the same command and address: a block the cross
// never received is not acknowledged by the reply to the one before it.
TEST_F(LinkTest, BlockFramesGetTheSameGuarantee) {
    FileFrames.assign(3, FileFrameRecord{});
    TransferFileSize = 3 * 238;
    const std::function<bool(int)> senders[] = {
        [this](int b) { return writer.SendTransferFileFrame(b, 0, "AB123-4567"); },
        [this](int b) { return writer.SendTransferaAnmiFrame("AB123-4567", b, 7, 2, 1); },
    };
    for (const auto& sendBlock : senders) {
        sim.clearRecords();
        sim.setReplyDelay(5200);
        sim.queueReplies({Reply::Ack, Reply::Ack, Reply::Ack, Reply::Ack, Reply::None, Reply::None,
                          Reply::None, Reply::None, Reply::None});
        EXPECT_TRUE(sendBlock(0));
        EXPECT_TRUE(sendBlock(1));
        EXPECT_FALSE(sendBlock(2));
        EXPECT_EQ(sim.commands().size(), 9u);
        tips.WM_SENDFINISHED();
        // What the lost block's tries still owed is waited out before the next table row starts.
        sim.setReplyDelay(0);
        clock.at(clock.elapsed() + 6000, [] {});
        Delay(6000);
    }
    FileFrames.clear();
    TransferFileSize = 0;
}

TEST_F(LinkTest, RepliesAreReadAfterUnstuffing) {
    // A serial with a "U" has a stuffed byte in every reply's address.
    struct Case {
        const char* name;
        Reply reply;
        bool acknowledged;
    };
    for (const Case c : {Case{"ack", Reply::Ack, true}, Case{"refusal", Reply::Refuse, false},
                         Case{"zeros", Reply::ZeroReport, false}, Case{"split", Reply::Split, false}}) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        progress.clear();
        for (int i = 0; i < (c.acknowledged ? 1 : 5); ++i)
            sim.queueReplies({c.reply});
        EXPECT_EQ(send(Cmd::TCmd_Over, {}, "AU123-4567"), c.acknowledged);
        EXPECT_EQ(sim.commands().size(), c.acknowledged ? 1u : 5u);
        EXPECT_EQ(sim.commands()[0].address, QByteArray("AU123-4567"));
        tips.WM_SENDFINISHED();
    }
}

TEST_F(LinkTest, AllZeroReportAmongRepliesDoesNotAcknowledge) {
    // Zeros, then the cross's refusal; the zeros alone would read as status 00 at a fixed place.
    sim.injectReport(sim.crossPath(), QByteArray(64, '\0'));
    sim.queueReplies({Reply::ZeroReport, Reply::None, Reply::None, Reply::None, Reply::None});
    EXPECT_FALSE(send(Cmd::TCmd_Over));
    EXPECT_FALSE(AckReceived);
    // Padding is no frame at all: logged as received, without an "Ignored" line.
    const QString zeros = CrossHidLink::FormatHexBytes(QByteArray(64, '\0'));
    for (const QString& line : monitor.Lines())
        EXPECT_TRUE(line.startsWith(QLatin1String("Send->>>>")) || line == zeros) << line.toStdString();
}

TEST_F(LinkTest, HardwareVersionBytesGiveHardVersionInAnyLocale) {
    struct Case {
        std::array<std::uint8_t, 4> version;
        double expected;
        bool acknowledged;
    };
    const Case cases[] = {
        {{0x01, 0x02, 0x03, 0x04}, 10203.4, true},  {{0x00, 0x01, 0x00, 0x07}, 100.7, true},
        {{0x00, 0x55, 0x00, 0x7E}, 5500.126, true}, // stuffed bytes among the version bytes
        {{0x00, 0x00, 0x00, 0xFF}, 0.255, true},    {{0xFF, 0x12, 0x34, 0x56}, 0, true},
        {{0x00, 0x0A, 0x00, 0x01}, -1, false}, // a hex digit A-F is no version: dropped
    };
    for (const char* locale : {"C", "de_DE", "fr_FR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.version[1]));
            HardVersion = -1;
            sim.setVersionBytes(c.version);
            if (!c.acknowledged)
                sim.queueReplies({Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None});
            EXPECT_EQ(send(Cmd::TCmd_ShowHardVersion, hex("00")), c.acknowledged);
            EXPECT_DOUBLE_EQ(HardVersion, c.expected);
            tips.WM_SENDFINISHED();
        }
    }
}

TEST_F(LinkTest, OfflineMasterSerialWritesNothingAndCountsEveryFrameAcknowledged) {
    IniCrossConfigOptions.setMasterCrossValue(OfflineMasterSerial);
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    EXPECT_TRUE(sim.outputReports().empty());
    EXPECT_EQ(monitor.Lines().size(), 1);
    EXPECT_EQ(clock.elapsed(), 0u);
}

TEST_F(LinkTest, LogLinesHaveTheirExactFormats) {
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    const QStringList lines = monitor.Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Send->>>>7E 01 41 42 31 32 33 2D 34 35 36 37 D7 00 00 B7 40 7E ");
    EXPECT_EQ(lines[1],
              "7E 02 41 42 31 32 33 2D 34 35 36 37 D7 00 01 00 47 28 7E" + QString(" 00").repeated(45));
    EXPECT_EQ(CrossHidLink::FormatHexBytes(hex("00 0a ff")), "00 0A FF");
    EXPECT_EQ(CrossHidLink::FormatHexBytes({}), "");
    EXPECT_EQ(CrossHidLink::SendLogLine(hex("7e 55"), 1), "Send->>>>7E ");
}

TEST_F(LinkTest, NoDeviceHeldWritesNothingAndFailsAfterFiveFullWaits) {
    sim.unplug(sim.crossPath());
    link.HidCtl().poll();
    ASSERT_EQ(link.CrossHidDevice(), nullptr);
    EXPECT_FALSE(send(Cmd::TCmd_Over));
    EXPECT_TRUE(sim.outputReports().empty());
    EXPECT_EQ(clock.elapsed(), 25000u);
    EXPECT_EQ(monitor.Lines().size(), 5);
}

TEST_F(LinkTest, OnlyTheHeldDevicesOwnRemovalForgetsIt) {
    HidDevice* held = link.CrossHidDevice();
    const QString keyboard = sim.addOtherDevice(0x046D, 0xC31C, "Keyboard");
    const QString decoy = sim.addDecoy();
    const QString second = sim.addCross();
    link.HidCtl().poll();
    EXPECT_EQ(link.CrossHidDevice(), held);
    EXPECT_FALSE(sim.isOpen(second)); // not opened over the held one
    EXPECT_FALSE(sim.isOpen(decoy));
    for (const QString& path : {keyboard, decoy, second})
        sim.unplug(path);
    link.HidCtl().poll();
    EXPECT_EQ(link.CrossHidDevice(), held);
    EXPECT_TRUE(sim.isOpen(sim.crossPath()));
    EXPECT_TRUE(send(Cmd::TCmd_Over)); // still reading
    tips.WM_SENDFINISHED();

    // Its own removal forgets it and closes it; plugged in again, it is held and opened again.
    sim.unplug(sim.crossPath());
    link.HidCtl().poll();
    EXPECT_EQ(link.CrossHidDevice(), nullptr);
    EXPECT_FALSE(sim.isOpen(sim.crossPath()));
    sim.plug(sim.crossPath());
    link.HidCtl().poll();
    ASSERT_NE(link.CrossHidDevice(), nullptr);
    EXPECT_TRUE(sim.isOpen(sim.crossPath()));
    EXPECT_TRUE(send(Cmd::TCmd_Over));
}

TEST_F(LinkTest, SecondSignTakesOverWhenTheHeldOneIsRemoved) {
    const QString second = sim.addCross();
    link.HidCtl().poll();
    sim.unplug(sim.crossPath());
    link.HidCtl().poll();
    ASSERT_NE(link.CrossHidDevice(), nullptr);
    EXPECT_EQ(link.CrossHidDevice()->Path(), second);
    EXPECT_TRUE(sim.isOpen(second));
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    EXPECT_EQ(sim.commands().back().devicePath, second);
}

TEST_F(LinkTest, DecoyDoesNotTakeOverWhenTheHeldSignIsRemoved) {
    const QString decoy = sim.addDecoy();
    link.HidCtl().poll();
    sim.unplug(sim.crossPath());
    link.HidCtl().poll();
    EXPECT_EQ(link.CrossHidDevice(), nullptr);
    EXPECT_FALSE(sim.isOpen(decoy));
}

TEST(LinkDecoy, DeviceWithTheSignsIdsButAnotherNameIsNeverHeldAndItsReportsIgnored) {
    CreateAckMutex();
    SimulatedCross sim;
    sim.unplug(sim.crossPath());
    const QString decoy = sim.addDecoy("KESTRANE ");
    const QString lower = sim.addDecoy("kestrane");
    // The sign's product string with another vendor id, or another product id.
    const QString vendor = sim.addOtherDevice(0x0484, 0x5750, "KESTRANE");
    const QString product = sim.addOtherDevice(0x0483, 0x5751, "KESTRANE");
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    CrossHidLink link(sim);
    ConnectLinkWindows(link, &tips, &monitor);
    link.HidCtl().poll();
    EXPECT_EQ(link.CrossHidDevice(), nullptr);
    for (const QString& path : {decoy, lower, vendor, product})
        EXPECT_FALSE(sim.isOpen(path)) << path.toStdString();

    // With the sign plugged in after the decoys, the sign itself is opened, not a decoy.
    sim.plug(sim.crossPath());
    link.HidCtl().poll();
    ASSERT_NE(link.CrossHidDevice(), nullptr);
    EXPECT_EQ(link.CrossHidDevice()->Path(), sim.crossPath());
    EXPECT_FALSE(sim.isOpen(decoy));

    // A decoy's report handed to the receive handler changes nothing and is not logged.
    HidDevice* decoyDevice = nullptr;
    for (HidDevice* d : link.HidCtl().devices())
        if (d->Path() == decoy) decoyDevice = d;
    ASSERT_NE(decoyDevice, nullptr);
    AckReceived = false;
    const QByteArray reply = SimulatedCross::replyFrame("AB123-4567", 0xD7, hex("00"));
    link.ReceiveData(decoyDevice, 0, reply + QByteArray(64 - reply.size(), '\0'), 64);
    EXPECT_FALSE(AckReceived);
    EXPECT_TRUE(monitor.Lines().isEmpty());
    CloseAckMutex();
}

TEST_F(LinkTest, BlockSendersFrameEachBlockOfTheSharedFileToTheSerial) {
    // A file of 503 bytes: two full firmware blocks and one of a single byte.
    FileFrames.assign(3, FileFrameRecord{});
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < 251; ++i)
            FileFrames[b].FFArray[i] = static_cast<std::uint8_t>(b * 251 + i);
    TransferFileSize = 503;
    // While a block waits for its reply the send is under way: the progress window cannot be closed.
    sim.setReplyDelay(100);
    std::vector<bool> closable;
    const auto tryToClose = [&] {
        tips.close();
        closable.push_back(!tips.isVisible());
    };
    for (int block = 0; block < 3; ++block) {
        SendInProgress = false;
        clock.at(clock.elapsed() + 50, tryToClose);
        EXPECT_TRUE(writer.SendTransferFileFrame(block, block == 1 ? 0x01 : 0x00, "AB123-4567"));
    }
    SendInProgress = false;
    clock.at(clock.elapsed() + 50, tryToClose);
    EXPECT_TRUE(writer.SendTransferaAnmiFrame("AU123-4567", 1, 7, 2, 1));
    EXPECT_EQ(closable, std::vector<bool>(4, false));
    const auto commands = sim.commands();
    ASSERT_EQ(commands.size(), 4u);
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(commands[block].command, 0xD4);
        EXPECT_TRUE(commands[block].crcOk);
        EXPECT_EQ(commands[block].payload,
                  Protocol::FirmwareBlockPayload(block, block == 1 ? 0x01 : 0x00).Payload);
    }
    EXPECT_EQ(commands[1].payload.left(5), hex("01 00 00 00 FB"));
    EXPECT_EQ(commands[2].payload, hex("00 00 00 01 F6") + QByteArray(1, char(502 & 0xFF)));
    EXPECT_EQ(commands[3].command, 0xE7);
    EXPECT_EQ(commands[3].address, QByteArray("AU123-4567"));
    EXPECT_EQ(commands[3].payload, Protocol::AnimationBlockPayload(1, 7, 2, 1).Payload);

    // A block outside the file sends nothing.
    sim.clearRecords();
    QString error;
    EXPECT_FALSE(writer.SendTransferFileFrame(3, 0, "AB123-4567", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(sim.outputReports().empty());
    FileFrames.clear();
    TransferFileSize = 0;
}

// The one writer sends to a serial number or to every cross, and to nothing else: an address that is
// neither is refused, named in the error, before anything goes out.
TEST_F(LinkTest, WriterRefusesAnAddressThatIsNoSerial) {
    struct Case {
        const char* name;
        CrossAddress address;
        bool sent;
    };
    const Case cases[] = {
        {"a serial", QByteArray("AB123-4567"), true},
        {"a serial read as text", QStringLiteral("AB123-4567"), true},
        {"every cross", QByteArray("FFFFFFFFFF"), true},
        {"empty", QString(), false},
        {"a character outside the 8-bit set", QStringLiteral("AB123-456\u0100"), false},
        {"too short", QByteArray("AB123-456"), false},
        {"too long", QByteArray("AB123-45678"), false},
        {"a control character", QByteArray("AB123-45\t7"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        SendInProgress = false;
        const qsizetype logged = monitor.Lines().size();
        QString error;
        EXPECT_EQ(writer.Write({Cmd::TCmd_Over, c.address}, &error), c.sent);
        EXPECT_EQ(writer.Check({Cmd::TCmd_Over, c.address}).Ok, c.sent);
        if (c.sent) {
            EXPECT_TRUE(error.isEmpty());
            ASSERT_EQ(sim.commands().size(), 1u);
            EXPECT_EQ(sim.commands()[0].address, c.address.Text().toLatin1());
        } else {
            EXPECT_TRUE(error.contains(QLatin1Char('"') + c.address.Text() + QLatin1Char('"')))
                << error.toStdString();
            EXPECT_TRUE(sim.outputReports().empty());
            EXPECT_EQ(monitor.Lines().size(), logged); // not even a try in the log
            EXPECT_FALSE(SendInProgress);
        }
        tips.WM_SENDFINISHED();
    }
}

// Only the reply to the frame in flight answers it: the frame's command and address echoed (any
// address for a frame to every cross), in the sign's direction, with a sound check sum.
TEST_F(LinkTest, ReplyCasesAnswerOnlyTheFrameInFlight) {
    const QByteArray serial = "AB123-4567";
    const QByteArray broadcast = "FFFFFFFFFF";
    const auto reply = [](const QByteArray& address, std::uint8_t command) {
        return SimulatedCross::replyFrame(address, command, hex("00"));
    };
    QByteArray brokenSum = reply(serial, 0xC4);
    brokenSum[brokenSum.size() - 2] = char(brokenSum[brokenSum.size() - 2] ^ 0x01);
    // A reply whose length field says one byte while two follow, its check sum over what was sent.
    QByteArray misfit = QByteArray(1, '\x02') + serial + char(0xC4) + hex("00 01 00 00");
    const std::uint16_t misfitSum = Protocol::FrameCrc(misfit);
    misfit = Protocol::Escape('\x7E' + misfit + char(misfitSum >> 8) + char(misfitSum & 0xFF) + '\x7E');
    // The host's own frame echoed back: direction 01, everything else right.
    const QByteArray echo =
        Protocol::Decode(hex("00"), Cmd::TCmd_Nor_WorkingHour, TProgramSendDirection::TPC2Device, serial);
    // A sound check sum over a length field that claims two payload bytes where there is one.
    const QByteArray body = QByteArray(1, '\x02') + serial + hex("C4 00 02 00");
    const std::uint16_t bodyCrc = Protocol::FrameCrc(body);
    const QByteArray wrongLength =
        Protocol::Escape(hex("7E") + body + char(bodyCrc >> 8) + char(bodyCrc & 0xFF) + hex("7E"));
    struct Case {
        const char* name;
        QByteArray to;     // the frame in flight: TCmd_Nor_WorkingHour to this address
        QByteArray report; // what arrives 100 ms into its first try
        bool acknowledged;
    };
    const Case cases[] = {
        {"its own reply", serial, reply(serial, 0xC4), true},
        {"a late reply to the brightness frame before it", serial, reply(serial, 0xC2), false},
        {"another cross's reply", serial, reply("CD890-1234", 0xC4), false},
        {"a reply to another command from the same cross", serial, reply(serial, 0xD7), false},
        {"a version reply while a setting waits", serial,
         SimulatedCross::replyFrame(serial, 0xD3, hex("00 01 00 07")), false},
        {"a broken check sum", serial, brokenSum, false},
        {"a reply without its status byte", serial, SimulatedCross::replyFrame(serial, 0xC4, {}), false},
        {"a length field that does not fit the frame", serial, misfit, false},
        {"the other direction", serial, echo, false},
        {"a length field that does not match the frame", serial, wrongLength, false},
        {"a frame to every cross answered by one of them", broadcast, reply(serial, 0xC4), true},
        {"a frame to every cross answered to another command", broadcast, reply(serial, 0xC2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        progress.clear();
        const int linesBefore = int(monitor.Lines().size());
        // The cross itself stays silent; only the report below can answer.
        for (int i = 0; i < (c.acknowledged ? 1 : 5); ++i)
            sim.queueReplies({Reply::None});
        const std::uint64_t start = clock.elapsed();
        clock.at(start + 100, [&] { sim.injectReport(sim.crossPath(), c.report); });
        const bool ok = send(Cmd::TCmd_Nor_WorkingHour, hex("00"), c.to);
        EXPECT_EQ(ok, c.acknowledged);
        EXPECT_EQ(sim.commands().size(), c.acknowledged ? 1u : 5u);
        EXPECT_EQ(progress.back(), 100);
        EXPECT_EQ(tips.Label1->text(), c.acknowledged ? Sending : AnswerError);
        // The ignored report is in the log with the reason it was not taken.
        const QStringList lines = monitor.Lines().mid(linesBefore);
        const bool noted = std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(QLatin1String("Ignored: "));
        });
        EXPECT_EQ(noted, !c.acknowledged);
        tips.WM_SENDFINISHED();
        tips.hide();
    }
}

// Only status 00 acknowledges: any other status byte is a refusal, and the frame is tried again.
TEST_F(LinkTest, EveryStatusButZeroIsARefusal) {
    for (const std::uint8_t status : {0x01, 0x02, 0x7E, 0x80, 0xFF, 0x00}) {
        SCOPED_TRACE(int(status));
        const bool acknowledged = status == 0x00;
        sim.clearRecords();
        for (int i = 0; i < (acknowledged ? 1 : 5); ++i)
            sim.queueReplies({Reply::None});
        clock.at(clock.elapsed() + 100, [&] {
            sim.injectReport(sim.crossPath(),
                             SimulatedCross::replyFrame("AB123-4567", 0xC2, QByteArray(1, char(status))));
        });
        EXPECT_EQ(send(Cmd::TCmd_Nor_Bright, hex("03")), acknowledged);
        EXPECT_EQ(sim.commands().size(), acknowledged ? 1u : 5u);
        tips.WM_SENDFINISHED();
    }
}

// A version reply too short to hold its four bytes gives no version and no acknowledgement: what
// lies after its status byte is the check sum, not a version.
TEST_F(LinkTest, VersionReplyWithoutItsFourBytesIsIgnored) {
    for (const char* payload : {"00", "FF", "FF 00 00", "00 01 00"}) {
        SCOPED_TRACE(payload);
        HardVersion = -1;
        sim.clearRecords();
        const int linesBefore = int(monitor.Lines().size());
        sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        clock.at(clock.elapsed() + 100, [&] {
            sim.injectReport(sim.crossPath(), SimulatedCross::replyFrame("AB123-4567", 0xD3, hex(payload)));
        });
        EXPECT_FALSE(send(Cmd::TCmd_ShowHardVersion, hex("00")));
        EXPECT_DOUBLE_EQ(HardVersion, -1);
        EXPECT_EQ(sim.commands().size(), 5u);
        const QStringList lines = monitor.Lines().mid(linesBefore);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const QString& l) { return l.startsWith(QLatin1String("Ignored: ")); }));
        tips.WM_SENDFINISHED();
    }
}

// Each block sender clears the acknowledgement left by the block before (a stale one must not
// answer this block) and marks the send, so the progress window stays open until the upgrade ends.
TEST_F(LinkTest, BlockSendersClearTheLastAcknowledgementAndMarkTheSend) {
    FileFrames.assign(2, FileFrameRecord{});
    TransferFileSize = 2 * 251;
    const std::pair<const char*, std::function<bool()>> senders[] = {
        {"firmware block", [this] { return writer.SendTransferFileFrame(1, 0, "AB123-4567"); }},
        {"animation block", [this] { return writer.SendTransferaAnmiFrame("AB123-4567", 1, 7, 2, 1); }},
    };
    for (const auto& [name, sendBlock] : senders) {
        SCOPED_TRACE(name);
        sim.clearRecords();
        AckReceived = true; // the block before was acknowledged
        SendInProgress = false;
        sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        EXPECT_FALSE(sendBlock());
        EXPECT_EQ(sim.commands().size(), 5u);
        EXPECT_TRUE(SendInProgress);
        EXPECT_EQ(tips.Label1->text(), AnswerError);
        tips.WM_SENDFINISHED();
        EXPECT_FALSE(SendInProgress);
    }
    FileFrames.clear();
    TransferFileSize = 0;
}

// A reply that comes after its frame's window lands in the next frame's wait, and must not count for it.
TEST_F(LinkTest, LateReplyToTheBrightnessFrameDoesNotAnswerTheOpeningHours) {
    sim.setLateDelay(5500);
    // Brightness: try 1 unanswered in its window, its reply at 5.5 s answers try 2; try 2's own reply
    // comes at 10.5 s, inside the opening hours' wait. The opening hours are never answered.
    sim.queueReplies(
        {Reply::Late, Reply::Late, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    EXPECT_TRUE(send(Cmd::TCmd_Nor_Bright, hex("03")));
    EXPECT_EQ(sim.commands().size(), 2u);
    EXPECT_FALSE(send(Cmd::TCmd_Nor_WorkingHour, hex("00")));
    EXPECT_EQ(sentCommands(), (std::vector<std::uint8_t>{0xC2, 0xC2, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4}));
    EXPECT_EQ(tips.Label1->text(), AnswerError);
}

// A version reply answers only a version query, to the address it went to (or from any cross for
// "FFFFFFFFFF").
TEST_F(LinkTest, VersionReplyIsMatchedLikeAnyOther) {
    HardVersion = -1;
    onlyReports({SimulatedCross::replyFrame("CD890-1234", 0xD3, hex("00 01 00 07"))});
    EXPECT_FALSE(send(Cmd::TCmd_ShowHardVersion, hex("00")));
    EXPECT_DOUBLE_EQ(HardVersion, -1);
    tips.WM_SENDFINISHED();

    sim.queueReplies({Reply::None});
    clock.at(clock.elapsed() + 100, [this] {
        sim.injectReport(sim.crossPath(), SimulatedCross::replyFrame("CD890-1234", 0xD3, hex("00 01 00 07")));
    });
    EXPECT_TRUE(send(Cmd::TCmd_ShowHardVersion, hex("00"), "FFFFFFFFFF"));
    EXPECT_DOUBLE_EQ(HardVersion, 100.7);
}

// The last word counts: an acknowledgement followed at once by a refusal leaves the frame unanswered.
TEST_F(LinkTest, RefusalRightAfterAnAcknowledgementWithdrawsIt) {
    onlyReports({SimulatedCross::replyFrame("AB123-4567", 0xD7, hex("00")),
                 SimulatedCross::replyFrame("AB123-4567", 0xD7, hex("01"))});
    EXPECT_FALSE(send(Cmd::TCmd_Over));
    EXPECT_EQ(sim.commands().size(), 5u);
    EXPECT_EQ(tips.Label1->text(), AnswerError);
}

// A sender that starts while a frame waits for its reply is refused: nothing written, and the waiting
// frame keeps its own reply.
TEST_F(LinkTest, FrameWrittenInsideAnotherFramesWaitIsRefused) {
    sim.setReplyDelay(200);
    bool nested = true;
    clock.at(clock.elapsed() + 100, [&] { nested = send(Cmd::TCmd_Over, {}, "CD890-1234"); });
    EXPECT_TRUE(send(Cmd::TCmd_Nor_Bright, hex("03")));
    EXPECT_FALSE(nested);
    EXPECT_EQ(sentCommands(), (std::vector<std::uint8_t>{0xC2}));
}

// A sign that fails while its node stays listed is looked for again and opened afresh.
TEST_F(LinkTest, FailedSignIsLookedForAgainAndOpenedAfresh) {
    // A failed write during a send (reading still works, or fails too): the frame's next try goes to
    // the sign opened again.
    for (const bool writesOnly : {true, false}) {
        SCOPED_TRACE(writesOnly ? "writes fail" : "reads and writes fail");
        HidDevice* before = link.CrossHidDevice();
        sim.clearRecords();
        progress.clear();
        sim.breakHandles(sim.crossPath(), writesOnly);
        EXPECT_TRUE(send(Cmd::TCmd_Over));
        EXPECT_EQ(sentCommands(), (std::vector<std::uint8_t>{0xD7}));
        EXPECT_EQ(progress.back(), 100);
        ASSERT_NE(link.CrossHidDevice(), nullptr);
        EXPECT_NE(link.CrossHidDevice(), before);
        EXPECT_TRUE(link.CrossHidDevice()->IsCheckedOut());
        tips.WM_SENDFINISHED();
    }

    // A failed read with nothing being sent: found again all the same, and its replies are read.
    HidDevice* before = link.CrossHidDevice();
    sim.breakHandles(sim.crossPath());
    // The read thread notices within one read of 50 ms, when the machine lets it run.
    QElapsedTimer waited;
    waited.start();
    while (link.CrossHidDevice() == before && waited.elapsed() < 30000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_NE(link.CrossHidDevice(), before);
    ASSERT_NE(link.CrossHidDevice(), nullptr);
    sim.clearRecords();
    EXPECT_TRUE(send(Cmd::TCmd_Over));
    EXPECT_EQ(sim.commands().size(), 1u); // the first try
}
