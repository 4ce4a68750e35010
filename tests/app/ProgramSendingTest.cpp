// COMPLETE MY PROGRAM and setting the clock, end to end against the simulated cross on its fake clock:
// the frames each cross gets, byte for byte, where a sequence stops, the offline serial, refused
// payloads, and the main window's road of dialogs and questions around the sending.
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FrmBrightness.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "LinkWindows.h"
#include "MainForm.h"
#include "ProgramList.h"
#include "ProgramSender.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "TempFolder.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Reply = SimulatedCross::Reply;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Items whose payloads are known answers.
TCrossProgramData timeItem() {
    TCrossProgramData r;
    r.ProgramStyle = TProgram::TTime;
    r.ProgramName = QStringLiteral("Time");
    r.ProgramContent = QStringLiteral("Time");
    r.ProgramChecked = true;
    r.ProramShowStyle = 1;
    r.ProgramSpeed = 3;
    r.ProgramDelay = 3;
    r.ProgramFontSize = TProgramFontSizeAAA::mbmid;
    r.MiniCrossVisible = true;
    r.MiniCrossColor = clLime;
    r.TextColor = clLime;
    return r;
}
TCrossProgramData textItem() {
    TCrossProgramData r;
    r.ProgramStyle = TProgram::TText1;
    r.ProgramName = QStringLiteral("HI");
    r.ProgramContent = QStringLiteral("HI");
    r.ProgramChecked = false; // a cleared check box is sent like the others
    r.ProramShowStyle = 3;
    r.ProgramSpeed = 3;
    r.ProgramDelay = 3;
    r.ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    r.MiniCrossVisible = false;
    r.TextColor = clWhite;
    return r;
}
TCrossProgramData animationItem(const QString& position = QStringLiteral("2")) {
    TCrossProgramData r;
    r.ProgramStyle = TProgram::TAnimation;
    r.ProgramName = position;
    r.ProgramContent = QStringLiteral("Star");
    r.ProgramChecked = true;
    r.ProramShowStyle = 1;
    r.ProgramSpeed = 3;
    r.ProgramDelay = 3;
    r.MiniCrossVisible = true;
    r.MiniCrossColor = clLime;
    r.TextColor = clLime;
    return r;
}
const std::vector<TCrossProgramData> kItems = {timeItem(), textItem(), animationItem()};

// The payloads of kItems at positions 1, 2, 3 (AnimNumbers {12, 14}, AnimParams {3, 5}).
const char* const kItemPayloads[] = {
    "01 00 01 01 00 00 03 05 02 01 F3 01 00 000000000000000000000000000000 0000",
    "02 01 FF FF 00 00 03 05 01 00 F5 02 00 000000000000000000000000000000 0002 4849",
    "03 00 01 01 01 00 03 05 01 01 F1 01 05 000000000000000000000000000000 0002 000E",
};

// Wednesday 13 October 2021, 14:05:09.
const QDateTime kNow(QDate(2021, 10, 13), QTime(14, 5, 9));

// One frame as the cross saw it: "address command payload" in hex.
std::string describe(const SimulatedCross::Command& c, bool withPayload) {
    QByteArray s = c.address + ' ' + QByteArray(1, char(c.command)).toHex().toUpper();
    if (withPayload) s += ' ' + c.payload.toHex().toUpper();
    return s.toStdString();
}

// A frame a cross should get: its command byte written out, and the command that builds it.
struct Expected {
    QByteArray serial;
    const char* code;
    TProgramSendCmd cmd;
    QByteArray payload;

    std::string text() const {
        return serial.toStdString() + " " + code + " " + payload.toHex().toUpper().toStdString();
    }
    QByteArray wire() const {
        return Protocol::Decode(payload, cmd, TProgramSendDirection::TPC2Device, serial);
    }
};
std::vector<std::string> texts(const std::vector<Expected>& frames) {
    std::vector<std::string> s;
    for (const Expected& f : frames)
        s.push_back(f.text());
    return s;
}

// Every frame a cross gets from a sending of items that succeeds, with the default settings.
std::vector<Expected> wholeSequence(const QByteArray& serial, const QByteArray& master = "QX207-0001",
                                    int items = 3) {
    using Cmd = TProgramSendCmd;
    std::vector<Expected> s = {
        {serial, "C9", Cmd::TCmd_MasterSN, master},
        {serial, "C1", Cmd::TCmd_SyncTime, hex("09 05 14 03 13 10 21")},
        {serial, "C2", Cmd::TCmd_Nor_Bright, hex("03")},
        {serial, "C4", Cmd::TCmd_Nor_WorkingHour, hex("00 00 23 59 23 59 00 00").repeated(7)},
        {serial, "C7", Cmd::TCmd_Nor_PowerOffTime, hex("21 00")},
        {serial, "C6", Cmd::TCmd_Nor_PowerOnTime, hex("08 00")},
    };
    for (int i = 0; i < items; ++i)
        s.push_back({serial, "C8", Cmd::TCmd_Program, hex(kItemPayloads[i])});
    s.push_back({serial, "D7", Cmd::TCmd_Over, {}});
    return s;
}
std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The commands of frames as "address command", each repeated for its tries.
std::vector<std::string> tries(const char* serial,
                               std::initializer_list<std::pair<const char*, int>> commands) {
    std::vector<std::string> s;
    for (const auto& [command, count] : commands)
        for (int i = 0; i < count; ++i)
            s.push_back(std::string(serial) + " " + command);
    return s;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ProgramSendingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        LoadCrossConfigOptions(); // no settings file in the folder: the defaults
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("ENGLISH"));
        Sending = QStringLiteral("Sending...");
        AnswerError = QStringLiteral("The cross does not answer.");
        SendingOk = QStringLiteral("Sent.");
        Savehint = QStringLiteral("Save the program?");
        Sendhint = QStringLiteral("Send the program?");
        PortOpenError = QStringLiteral("No cross is connected.");
        SendInProgress = false;
        SendingProgram = false;
        SelectedSNList = "AB123-4567CD890-1234";

        window = std::make_unique<TMainFrm>(); // creates the acknowledgement mutex
        {
            auto* link = new CrossHidLink(sim);
            ConnectLinkWindows(*link, &tips, &monitor);
            window->AttachHidLink(link);
        }
        defaultAskQuestion = window->AskQuestion;
        window->ReportError = [this](const QString& m) { errors.append(m); };
        window->ShowNotice = [this](const QString& m) { notices.append(m); };
        window->AskQuestion = [this](const QString& q, const QString& caption, unsigned flags) {
            EXPECT_EQ(caption, SystemMSG);
            EXPECT_EQ(flags, 0x124u); // question icon, "No" the default
            questions.append(q);
            seenSending.push_back(SendingProgram);
            return answers.empty() ? false : answers.takeFirst();
        };
        window->ShowBrightnessDialog = [this] {
            ++brightnessShown;
            seenSending.push_back(SendingProgram);
            return brightnessOk;
        };
        // As SaveData does: a failed save is told to the user and answered with false.
        window->SaveProgramData = [this](const QString& folder) {
            saved.append(folder);
            if (saveFails) window->ReportError(QStringLiteral("The folder Data is not writable."));
            return !saveFails;
        };
        frmTipsWnd = &tips;
        clock =
            std::make_unique<SimulatedCrossClock>(sim, [this] { return window->HidLink->ReportsReceived(); });
        AnimNumbers = {12, 14};
        AnimParams = {3, 5};
    }
    void TearDown() override {
        clock.reset();
        window.reset();
        frmTipsWnd = nullptr;
        IniCrossConfigOptions = saved_;
        SelectedSNList.clear();
        SendInProgress = false;
        SendingProgram = false;
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
        AnimNumbers.clear();
        AnimParams.clear();
    }

    void holdTheCross() {
        window->HidCtl->poll();
        ASSERT_NE(window->CrossHidDevice(), nullptr);
    }
    // The main window's writer, with the PC clock held at kNow.
    CrossWriter writer(CrossWriter::Clock now = [] { return kNow; }) {
        return CrossWriter(
            [this](const CrossWriter::FrameSource& f) { return window->HidLink->WriteToLed(f); },
            [this] { window->HidLink->FinishSequence(); }, std::move(now));
    }
    TProgramSender sender() { return TProgramSender(writer()); }
    std::vector<std::string> sent(bool withPayload) const {
        std::vector<std::string> s;
        for (const auto& c : sim.commands())
            s.push_back(describe(c, withPayload));
        return s;
    }
    void fillList() {
        for (const TCrossProgramData& r : kItems)
            window->Program->OpenData_AddToList(r);
    }
    // The sequence has ended: message 2671 has reached the progress window.
    void expectFinished() {
        EXPECT_FALSE(SendInProgress);
        EXPECT_TRUE(tips.Button1->isEnabled());
    }

    TempProgramFolder folder;
    std::function<bool(const QString&, const QString&, unsigned)> defaultAskQuestion;
    SimulatedCross sim;
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    std::unique_ptr<TMainFrm> window;
    std::unique_ptr<SimulatedCrossClock> clock;

    QStringList errors, notices, questions, saved;
    QList<bool> answers;
    std::vector<bool> seenSending;
    int brightnessShown = 0;
    bool brightnessOk = true;
    bool saveFails = false;

  private:
    TIniCrossConfigOptions saved_;
};

} // namespace

TEST_F(ProgramSendingTest, TwoCrossesGetTheWholeSequenceByteForByte) {
    holdTheCross();
    sim.setReplyDelay(40);
    const SendResult result = sender().SendProgram(SelectedSNList, kItems);
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(result.Error.isEmpty());
    EXPECT_EQ(sent(true), texts(wholeSequence("AB123-4567") + wholeSequence("CD890-1234")));
    for (const auto& c : sim.commands())
        EXPECT_TRUE(c.crcOk);
    EXPECT_EQ(clock->elapsed(), 20u * 40u); // one try each
    expectFinished();
    // Every frame acknowledged: done is said in words, not as "Sending" at 100.
    EXPECT_EQ(tips.Label1->text(), SendingOk);
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::SendingColor);
}

TEST_F(ProgramSendingTest, CrossesAreTheWholeTenCharacterPiecesOfTheSelection) {
    holdTheCross();
    IniCrossConfigOptions.setMasterCrossEnable(false);
    // 25 characters: two crosses, the rest ignored; every cross is told "00000-0000".
    sender().SendProgram("AB123-4567CD890-1234EF567", {});
    EXPECT_EQ(sent(true), texts(wholeSequence("AB123-4567", "00000-0000", 0) +
                                wholeSequence("CD890-1234", "00000-0000", 0)));

    // Fewer than 10 characters: nothing goes out, and the progress window is still told the end.
    sim.clearRecords();
    SendInProgress = true;
    tips.Button1->setEnabled(false);
    EXPECT_TRUE(sender().SendProgram("AB123-456", kItems).Ok);
    EXPECT_TRUE(sim.commands().empty());
    expectFinished();
}

TEST_F(ProgramSendingTest, StopRules) {
    holdTheCross();
    const auto all = [](const char* serial) {
        return tries(
            serial, {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 3}, {"D7", 1}});
    };
    // Three crosses, three items; the crosses answer a number of frames and then fall silent for five tries.
    struct Case {
        const char* name;
        int answered;
        std::vector<std::string> expected;
        bool ok;
    };
    const Case cases[] = {
        {"the second frame of the first cross fails: nothing more to anyone", 1,
         tries("AB123-4567", {{"C9", 1}, {"C1", 5}}), false},
        {"an item fails: the items stop, no closing frame, no later cross", 7,
         tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 6}}),
         false},
        {"a failed closing frame lets the next crosses go on", 9,
         tries("AB123-4567",
               {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 3}, {"D7", 5}}) +
             all("CD890-1234") + all("EF567-8901"),
         true},
        {"a cross that never answers: the crosses after it get nothing", 10,
         all("AB123-4567") + tries("CD890-1234", {{"C9", 5}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        for (int i = 0; i < c.answered; ++i)
            sim.queueReplies({Reply::Ack});
        sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        const SendResult result = sender().SendProgram("AB123-4567CD890-1234EF567-8901", kItems);
        EXPECT_EQ(result.Ok, c.ok);
        EXPECT_EQ(sent(false), c.expected);
        expectFinished();
        EXPECT_EQ(tips.Label1->text(), AnswerError);
        EXPECT_TRUE(tips.Panel1->isVisible());
    }
}

// The progress window's last word is that of the sequence that ended last: "sent" after a sequence
// whose every frame was acknowledged, also when the one before it failed in the same open window.
TEST_F(ProgramSendingTest, ProgressWindowSaysSentAfterAFailureWhenTheNextSendingSucceeds) {
    holdTheCross();
    fillList();
    window->show();
    // The first press: the cross falls silent at the clock frame. The progress window stays open.
    sim.queueReplies({Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    answers = {false, true};
    QTest::mouseClick(window->btnlist6, Qt::LeftButton);
    EXPECT_EQ(sim.commands().size(), 6u);
    EXPECT_EQ(tips.Label1->text(), AnswerError);
    ASSERT_TRUE(tips.isVisible());
    expectFinished();

    // The second press: every frame to both crosses acknowledged.
    sim.clearRecords();
    answers = {false, true};
    QTest::mouseClick(window->btnlist6, Qt::LeftButton);
    EXPECT_EQ(sim.commands().size(), 20u);
    expectFinished();
    EXPECT_EQ(tips.Label1->text(), SendingOk);
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::SendingColor);
    EXPECT_FALSE(tips.Panel1->isVisible());
}

// An item's first try leaves a reply still to come when its second try is acknowledged at once: the
// first try answered after its wait, or refused at once and acknowledged 5.5 s later. The next item
// never reaches the cross. The reply still to come is not taken for that item's acknowledgement: the
// sending fails and says so, in red, and the closing frame and the next cross get nothing.
TEST_F(ProgramSendingTest, ReplyStillOwedToAnItemDoesNotAcknowledgeTheNextItem) {
    holdTheCross();
    sim.setLateDelay(5500);
    struct Case {
        const char* name;
        int item; // the item whose first try leaves a reply to come
        Reply firstTry;
        bool acknowledgedLater; // the refused try is acknowledged 5.5 s after it went out
    };
    const Case cases[] = {
        {"the first item's first try answered late", 1, Reply::Late, false},
        {"the second item's first try refused, then acknowledged late", 2, Reply::Refuse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        // The six settings frames and the items before it, each acknowledged at once.
        for (int i = 0; i < 6 + c.item - 1; ++i)
            sim.queueReplies({Reply::Ack});
        sim.queueReplies(
            {c.firstTry, Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        if (c.acknowledgedLater) {
            clock->at(clock->elapsed() + 5500, [this] {
                sim.injectReport(sim.crossPath(), SimulatedCross::replyFrame("AB123-4567", 0xC8, hex("00")));
            });
        }
        const SendResult result = sender().SendProgram("AB123-4567CD890-1234", kItems);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(sent(false), tries("AB123-4567", {{"C9", 1},
                                                    {"C1", 1},
                                                    {"C2", 1},
                                                    {"C4", 1},
                                                    {"C7", 1},
                                                    {"C6", 1},
                                                    {"C8", c.item - 1},
                                                    {"C8", 2},
                                                    {"C8", 5}}));
        expectFinished();
        EXPECT_EQ(tips.Label1->text(), AnswerError);
        EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::ErrorColor);
        EXPECT_TRUE(tips.Panel1->isVisible());
        // What the failed item's tries may still bring is waited out before the next case.
        clock->at(clock->elapsed() + 6000, [] {});
        Delay(6000);
    }
}

// Every payload is checked before the first frame: a value that cannot be sent leaves every cross untouched.
TEST_F(ProgramSendingTest, PayloadThatCannotBeBuiltStopsTheSendingBeforeAnythingIsWritten) {
    holdTheCross();
    // The fourth item is an animation that is no longer offered.
    const std::vector<TCrossProgramData> fourItems = {timeItem(), textItem(), animationItem(),
                                                      animationItem(QStringLiteral("3"))};
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* inError;
    };
    const Case cases[] = {
        {"a switch-off time that is no HH:MM",
         [] { IniCrossConfigOptions.setNor_WorkingHourPowerOFFTimeValue(QStringLiteral("2x:00")); }, "2x:00"},
        {"the fourth payload: a day's opening time from a program file",
         [] {
             IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0,1,1,1,1,1,1"));
             IniCrossConfigOptions.setNor_WorkingHourMonValue(QStringLiteral("09:00,12:00,14:00,1800"));
         },
         "1800"},
        {"the fourth item: an animation no longer offered", [] {}, "Star"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadCrossConfigOptions();
        c.spoil();
        sim.clearRecords();
        tips.hide();
        const SendResult result = sender().SendProgram(SelectedSNList, fourItems);
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.inError))) << result.Error.toStdString();
        // Nothing to either cross, not even the frames before the wrong one.
        EXPECT_TRUE(sim.outputReports().empty());
        EXPECT_TRUE(monitor.Lines().isEmpty());
        EXPECT_FALSE(tips.isVisible());
        expectFinished();
    }
}

TEST_F(ProgramSendingTest, OfflineSerialWritesNothingAndLogsEveryFrame) {
    holdTheCross();
    IniCrossConfigOptions.setMasterCrossValue(QString::fromLatin1(OfflineMasterSerial));
    const SendResult result = sender().SendProgram(SelectedSNList, kItems);
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(sim.outputReports().empty());
    EXPECT_EQ(clock->elapsed(), 0u);

    // The log holds each frame once, in order; the master serial goes to every cross.
    QStringList expected;
    for (const Expected& f :
         wholeSequence("AB123-4567", OfflineMasterSerial) + wholeSequence("CD890-1234", OfflineMasterSerial))
        expected.append(CrossHidLink::SendLogLine(f.wire(), int(f.wire().size())));
    EXPECT_EQ(monitor.Lines(), expected);
    expectFinished();
}

TEST_F(ProgramSendingTest, SetTimeSendsTheClockToTheMasterCross) {
    holdTheCross();
    IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("QX207-0001"));
    window->actSetTime->trigger();
    ASSERT_EQ(sim.commands().size(), 1u);
    EXPECT_EQ(sim.commands()[0].address, QByteArray("QX207-0001"));
    EXPECT_EQ(sim.commands()[0].command, 0xC1);
    EXPECT_EQ(sim.commands()[0].payload.size(), 7);
    expectFinished();

    // The clock frame's bytes, and a master that does not answer: five tries, then the end all the same.
    sim.clearRecords();
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    EXPECT_FALSE(sender().SendClock("QX207-0001").Ok);
    const Expected clockFrame = wholeSequence("QX207-0001")[1];
    EXPECT_EQ(sent(true), std::vector<std::string>(5, clockFrame.text()));
    expectFinished();
}

// A master serial in the settings file that is no serial: emptied, or holding a character outside
// the 8-bit set. Setting the clock is refused and told; nothing goes out, not even as "?".
TEST_F(ProgramSendingTest, SetTimeRefusesAMasterSerialThatIsNoSerial) {
    holdTheCross();
    for (const QString& master : {QString(), QStringLiteral("AB123-456\u0141")}) {
        SCOPED_TRACE(master.toStdString());
        IniCrossConfigOptions.setMasterCrossValue(master);
        errors.clear();
        window->actSetTime->trigger();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QLatin1Char('"') + master + QLatin1Char('"')))
            << errors[0].toStdString();
        EXPECT_TRUE(sim.outputReports().empty());
        expectFinished();
    }
}

// --- COMPLETE MY PROGRAM in the main window ---

TEST_F(ProgramSendingTest, CompleteMyProgramAsksThenSendsTheList) {
    holdTheCross();
    fillList();
    answers = {true, true};
    window->Area_C->setEnabled(true); // as the first item added leaves them
    window->btnlist6->setEnabled(true);
    window->btnlist6->click();

    EXPECT_EQ(brightnessShown, 1);
    EXPECT_EQ(questions, (QStringList{Savehint, Sendhint}));
    EXPECT_EQ(saved, QStringList{QStringLiteral("Data\\")});
    EXPECT_EQ(seenSending, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(SendingProgram);
    // The list's records, in list order, the cleared check box as 01; the clock is the real one here.
    std::vector<std::string> got;
    for (SimulatedCross::Command c : sim.commands()) {
        if (c.command == 0xC1) {
            EXPECT_EQ(c.payload.size(), 7);
            c.payload = hex("09 05 14 03 13 10 21");
        }
        got.push_back(describe(c, true));
    }
    EXPECT_EQ(got, texts(wholeSequence("AB123-4567") + wholeSequence("CD890-1234")));
    EXPECT_TRUE(errors.isEmpty());
    expectFinished();
}

TEST_F(ProgramSendingTest, CompleteMyProgramRoads) {
    struct Case {
        const char* name;
        bool items;
        bool held;
        bool brightnessOk;
        QList<bool> answers;
        int brightnessShown;
        QStringList questions;
        int saves;
        bool sends;
        QStringList notices;
    };
    const Case cases[] = {
        {"empty list: nothing at all", false, true, true, {true, true}, 0, {}, 0, false, {}},
        {"brightness not confirmed: nothing saved or sent",
         true,
         true,
         false,
         {true, true},
         1,
         {},
         0,
         false,
         {}},
        {"no save, no send", true, true, true, {false, false}, 1, {"save?", "send?"}, 0, false, {}},
        {"saved, not sent", true, true, true, {true, false}, 1, {"save?", "send?"}, 1, false, {}},
        {"not saved, sent", true, true, true, {false, true}, 1, {"save?", "send?"}, 0, true, {}},
        {"no cross connected", true, false, true, {false, true}, 1, {"save?", "send?"}, 0, false, {"port"}},
    };
    Savehint = QStringLiteral("save?");
    Sendhint = QStringLiteral("send?");
    PortOpenError = QStringLiteral("port");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->chklst1->clear();
        if (c.items) fillList();
        if (c.held && !window->CrossHidDevice()) holdTheCross();
        if (!c.held && window->CrossHidDevice()) {
            sim.unplug(sim.crossPath());
            window->HidCtl->poll();
            ASSERT_EQ(window->CrossHidDevice(), nullptr);
        }
        sim.clearRecords();
        questions.clear();
        saved.clear();
        notices.clear();
        brightnessShown = 0;
        brightnessOk = c.brightnessOk;
        answers = c.answers;
        window->btnlist6Click();
        EXPECT_EQ(brightnessShown, c.brightnessShown);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(saved.size(), c.saves);
        EXPECT_EQ(sim.commands().size(), c.sends ? 20u : 0u);
        EXPECT_EQ(notices, c.notices);
        EXPECT_FALSE(SendingProgram);
    }
}

TEST_F(ProgramSendingTest, FailedSaveEndsTheRoadAndClearsTheSendingFlag) {
    holdTheCross();
    fillList();
    answers = {true, true};
    saveFails = true;
    window->btnlist6Click();
    EXPECT_EQ(errors, QStringList{QStringLiteral("The folder Data is not writable.")});
    EXPECT_EQ(questions, QStringList{Savehint});
    EXPECT_TRUE(sim.commands().empty());
    EXPECT_FALSE(SendingProgram);
}

// A setting the sign cannot take as it is: a switch-on time that is no HH:MM, or a master serial
// that is no serial number (emptied when the master was deleted, or cut short in the file) while
// the crosses are synchronised to it.
TEST_F(ProgramSendingTest, RefusedPayloadReachesTheUserAndTheProgressWindowCloses) {
    struct Case {
        const char* about;
        std::function<void()> set;
        const char* named;
    };
    const Case cases[] = {
        {"switch-on time",
         [] { IniCrossConfigOptions.setNor_WorkingHourPowerOnTimeValue(QStringLiteral("8:00")); }, "8:00"},
        {"empty master serial", [] { IniCrossConfigOptions.setMasterCrossValue(QString()); }, "\"\""},
        {"short master serial", [] { IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("AB123")); },
         "\"AB123\""},
        // Named as the file holds it, not read as a mark of the sentence it is put in.
        {"master serial with a %", [] { IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("AB%2")); },
         "\"AB%2\""},
        // A chosen cross that is no serial: not even the crosses before it get anything.
        {"chosen cross with a control character", [] { SelectedSNList = "AB123-4567CD890-12\t4"; },
         "\"CD890-12\t4\""},
    };
    holdTheCross();
    fillList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        LoadCrossConfigOptions();
        SelectedSNList = "AB123-4567CD890-1234";
        c.set();
        errors.clear();
        answers = {false, true};
        window->btnlist6Click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.named))) << errors[0].toStdString();
        EXPECT_TRUE(sim.outputReports().empty());
        EXPECT_FALSE(SendingProgram);
        expectFinished();
        tips.Button1->click();
        EXPECT_FALSE(tips.isVisible());
    }
}

TEST_F(ProgramSendingTest, SecondPressWhileSendingStartsNothing) {
    holdTheCross();
    fillList();
    sim.setReplyDelay(100);
    // Pressed again while the first frame waits for its reply.
    clock->at(50, [this] {
        answers = {true, true};
        window->btnlist6Click();
    });
    answers = {false, true};
    window->btnlist6Click();
    EXPECT_EQ(brightnessShown, 1);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(sim.commands().size(), 20u);
    EXPECT_FALSE(SendingProgram);
}

TEST_F(ProgramSendingTest, QuestionsAreYesNoCaptionedWithSystemMsgAndNoAsDefault) {
    SystemMSG = QStringLiteral("System message");
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    for (const bool yes : {false, true}) {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                    box->standardButton(box->defaultButton())};
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(defaultAskQuestion(QStringLiteral("Send the program?"), SystemMSG, 0x124), yes);
        EXPECT_EQ(seen.title, SystemMSG);
        EXPECT_EQ(seen.text, QStringLiteral("Send the program?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    }
}

// --- one sender at a time ---

TEST_F(ProgramSendingTest, OtherSendersAreRefusedWhileTheProgramIsSent) {
    holdTheCross();
    fillList();
    window->Area_C->setEnabled(true);
    window->btnlist6->setEnabled(true);
    sim.setReplyDelay(100);
    int fileDialogs = 0;
    window->RunFileDialog = [&](QFileDialog*) {
        ++fileDialogs;
        return QString();
    };
    // The brightness dialog, as the user has it open beside the main window.
    TfrmBrightnessWnd brightness;
    brightness.Writer = window->Writer;
    int crossesAsked = 0;
    brightness.ShowCrossSelection = [&] {
        ++crossesAsked;
        return true;
    };
    QStringList brightnessErrors;
    brightness.ReportError = [&](const QString& m) { brightnessErrors.append(m); };
    // The menu entries that are shown, and the actions of the hidden ones.
    QAction* const entries[] = {
        window->actRegisteration1, window->actBrightness1, window->actUpgrade1, window->actContour,
        window->actworkingHour,    window->actSetTime,     window->actPort};
    QPushButton* const buttons[] = {window->btn1, window->btn2, window->btnlist6};
    std::vector<bool> enabledDuring;
    bool okLockedAfterwards = false;
    int entriesRun = 0;
    for (QAction* a :
         {static_cast<QAction*>(window->actRegisteration), static_cast<QAction*>(window->actBrightness),
          static_cast<QAction*>(window->actUpgrade)})
        QObject::connect(a, &QAction::triggered, [&] { ++entriesRun; });
    // While the program's first frame waits for its reply:
    clock->at(50, [&] {
        for (QAction* a : entries)
            enabledDuring.push_back(a->isEnabled());
        for (QPushButton* b : buttons)
            enabledDuring.push_back(b->isEnabled());
        for (QPushButton* b : buttons)
            QTest::mouseClick(b, Qt::LeftButton);
        // The Tools menu's Registration, Brightness and Upgrade entries, chosen with the mouse.
        for (QAction* entry : {window->actRegisteration1, window->actBrightness1, window->actUpgrade1}) {
            window->Tools->popup(window->mapToGlobal(QPoint(10, 10)));
            QTest::mouseClick(window->Tools, Qt::LeftButton, {},
                              window->Tools->actionGeometry(entry).center());
            window->Tools->hide();
        }
        window->actSetTimeExecute(); // a sender called directly, not through its entry
        brightness.show();
        QTest::mouseClick(brightness.Button1, Qt::LeftButton);
        okLockedAfterwards = !tips.Button1->isEnabled();
    });
    const SendResult result = sender().SendProgram(SelectedSNList, kItems);

    EXPECT_TRUE(result.Ok);
    EXPECT_EQ(enabledDuring, std::vector<bool>(std::size(entries) + std::size(buttons), false));
    // Nothing else started: no question, no file dialog, no cross chosen, and the program's frames as ever.
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(fileDialogs, 0);
    EXPECT_EQ(crossesAsked, 0);
    EXPECT_EQ(entriesRun, 0);
    EXPECT_EQ(brightnessShown, 0);
    // The senders that could be reached said why they sent nothing, with the one message.
    EXPECT_EQ(errors, QStringList{TSendSequence::BusyText()});
    EXPECT_EQ(brightnessErrors, QStringList{TSendSequence::BusyText()});
    EXPECT_EQ(sent(true), texts(wholeSequence("AB123-4567") + wholeSequence("CD890-1234")));
    EXPECT_EQ(clock->elapsed(), 20u * 100u);
    // The refused sender did not end the running sequence's progress window.
    EXPECT_TRUE(okLockedAfterwards);
    expectFinished();
    // Afterwards every entry and button is as it was.
    for (QAction* a : entries)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QPushButton* b : buttons)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // And once it has ended, the clock can be sent again.
    sim.clearRecords();
    window->actSetTime->trigger();
    EXPECT_EQ(sim.commands().size(), 1u);
}

TEST_F(ProgramSendingTest, SecondSequenceStartedInsideTheFirstSendsNothing) {
    holdTheCross();
    sim.setReplyDelay(100);
    SendResult nested;
    clock->at(50, [&] { nested = sender().SendProgram("EF567-8901", kItems); });
    EXPECT_TRUE(sender().SendClock("QX207-0001").Ok);
    EXPECT_FALSE(nested.Ok);
    EXPECT_TRUE(nested.Busy);
    EXPECT_EQ(sent(false), std::vector<std::string>{"QX207-0001 C1"});
}

// --- the clock frame ---

TEST_F(ProgramSendingTest, RetriedClockFrameCarriesTheTimeOfEachTry) {
    holdTheCross();
    // The PC clock moves on with the fake time.
    TProgramSender timed(writer([this] { return kNow.addMSecs(qint64(clock->elapsed())); }));
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::Ack});
    EXPECT_TRUE(timed.SendClock("QX207-0001").Ok);
    std::vector<std::string> payloads;
    for (const auto& c : sim.commands())
        payloads.push_back(c.payload.toHex(' ').toUpper().toStdString());
    EXPECT_EQ(payloads, (std::vector<std::string>{"09 05 14 03 13 10 21", "14 05 14 03 13 10 21",
                                                  "19 05 14 03 13 10 21", "24 05 14 03 13 10 21",
                                                  "29 05 14 03 13 10 21"}));

    // The same inside the program's sending: the clock frame's second try is 5 s later than its first.
    sim.clearRecords();
    sim.queueReplies({Reply::Ack, Reply::None});
    const std::uint64_t start = clock->elapsed();
    EXPECT_TRUE(timed.SendProgram("AB123-4567", {}).Ok);
    const auto commands = sim.commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(
        commands[1].payload,
        Protocol::DataDecode({}, TProgramSendCmd::TCmd_SyncTime, 0, kNow.addMSecs(qint64(start))).Payload);
    EXPECT_EQ(commands[2].payload,
              Protocol::DataDecode({}, TProgramSendCmd::TCmd_SyncTime, 0, kNow.addMSecs(qint64(start) + 5000))
                  .Payload);
}

// --- closing the program during a send ---

TEST_F(ProgramSendingTest, ClosingTheWindowDuringASendAsks) {
    holdTheCross();
    window->show();
    int closedSignals = 0;
    QObject::connect(window.get(), &TMainFrm::closed, [&] { ++closedSignals; });
    struct Case {
        const char* name;
        bool stop;   // the user's answer
        bool silent; // the frame in flight is never answered
        std::vector<std::string> sent;
        std::uint64_t elapsed;
    };
    const Case cases[] = {
        {"go on: everything is sent and the window stays", false, false, std::vector<std::string>(),
         20u * 100u},
        {"stop: the answered frame in flight is the last", true, false, {"AB123-4567 C9"}, 100u},
        {"stop: an unanswered frame ends with its try", true, true, {"AB123-4567 C9"}, 5000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        questions.clear();
        closedSignals = 0;
        window->show();
        sim.setReplyDelay(100);
        if (c.silent) sim.queueReplies({Reply::None});
        const std::uint64_t start = clock->elapsed();
        clock->at(start + 50, [&] {
            answers = {c.stop};
            window->close();
        });
        const SendResult result = sender().SendProgram(SelectedSNList, kItems);
        QCoreApplication::processEvents();
        EXPECT_EQ(questions, QStringList{TMainFrm::StopSendingQuestion});
        EXPECT_EQ(clock->elapsed() - start, c.elapsed);
        if (c.stop) {
            // Not sent is not reported as sent.
            EXPECT_FALSE(result.Ok);
            EXPECT_TRUE(result.Stopped);
            EXPECT_EQ(sent(false), c.sent);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(closedSignals, 1);
            // Nor does the progress window say it was.
            EXPECT_NE(tips.Label1->text(), SendingOk);
        } else {
            EXPECT_TRUE(result.Ok);
            EXPECT_EQ(sim.commands().size(), 20u);
            EXPECT_EQ(tips.Label1->text(), SendingOk);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(closedSignals, 0);
        }
        expectFinished();
        if (c.silent) sim.queueReplies({});
    }
}

// A shop open until midnight: "24:00" goes to the cross as 24 00.
TEST_F(ProgramSendingTest, MidnightClosingTimeReachesTheCross) {
    holdTheCross();
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0,1,1,1,1,1,1"));
    IniCrossConfigOptions.setNor_WorkingHourMonValue(QStringLiteral("09:00,12:00,14:00,24:00"));
    IniCrossConfigOptions.setNor_WorkingHourPowerCheckedValue(true);
    IniCrossConfigOptions.setNor_WorkingHourPowerOFFTimeValue(QStringLiteral("24:00"));
    const SendResult result = sender().SendProgram("AB123-4567", kItems);
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    const auto commands = sim.commands();
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[3].payload.left(8), hex("09 00 12 00 14 00 24 00"));
    EXPECT_EQ(commands[4].payload, hex("24 00"));
}
