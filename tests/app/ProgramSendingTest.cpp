// COMPLETE MY PROGRAM and setting the clock, end to end against the simulated cross on its fake clock:
// the frames each cross gets, byte for byte, where a sequence stops, the offline serial, refused
// payloads, and the main window's road of dialogs and questions around the sending.
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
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
#include <QMessageBox>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Reply = SimulatedCross::Reply;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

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

    std::string text() const { return serial.toStdString() + " " + code + " " + payload.toHex().toUpper().toStdString(); }
    QByteArray wire() const { return Protocol::Decode(payload, cmd, TProgramSendDirection::TPC2Device, serial); }
};
std::vector<std::string> texts(const std::vector<Expected>& frames) {
    std::vector<std::string> s;
    for (const Expected& f : frames) s.push_back(f.text());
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
    for (int i = 0; i < items; ++i) s.push_back({serial, "C8", Cmd::TCmd_Program, hex(kItemPayloads[i])});
    s.push_back({serial, "D7", Cmd::TCmd_Over, {}});
    return s;
}
std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The commands of frames as "address command", each repeated for its tries.
std::vector<std::string> tries(const char* serial, std::initializer_list<std::pair<const char*, int>> commands) {
    std::vector<std::string> s;
    for (const auto& [command, count] : commands)
        for (int i = 0; i < count; ++i) s.push_back(std::string(serial) + " " + command);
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
        Savehint = QStringLiteral("Save the program?");
        Sendhint = QStringLiteral("Send the program?");
        PortOpenError = QStringLiteral("No cross is connected.");
        SendInProgress = false;
        SendingProgram = false;
        SelectedSNList = "AB123-4567CD890-1234";

        window = std::make_unique<TMainFrm>(); // creates the acknowledgement mutex
        window->AttachHidLink(new CrossHidLink(sim, &tips, &monitor));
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
        clock = std::make_unique<SimulatedCrossClock>(sim, [this] { return window->HidLink->ReportsReceived(); });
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
        for (const TMessageText& m : MessageTexts) m.Text->clear();
        AnimNumbers.clear();
        AnimParams.clear();
    }

    void holdTheCross() {
        window->HidCtl->poll();
        ASSERT_NE(window->CrossHidDevice(), nullptr);
    }
    TProgramSender sender() {
        return TProgramSender([this](const QByteArray& f) { return window->WriteToLed(f, std::uint16_t(f.size())); },
                              &tips, [] { return kNow; });
    }
    std::vector<std::string> sent(bool withPayload) const {
        std::vector<std::string> s;
        for (const auto& c : sim.commands()) s.push_back(describe(c, withPayload));
        return s;
    }
    void fillList() {
        for (const TCrossProgramData& r : kItems) ProgramList::Append(window->chklst1, r, r.ProgramChecked);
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
    const TProgramSender::Result result = sender().SendProgram(SelectedSNList, kItems);
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(result.Error.isEmpty());
    EXPECT_EQ(sent(true), texts(wholeSequence("AB123-4567") + wholeSequence("CD890-1234")));
    for (const auto& c : sim.commands()) EXPECT_TRUE(c.crcOk);
    EXPECT_EQ(clock->elapsed(), 20u * 40u); // one try each
    expectFinished();
    EXPECT_EQ(tips.Label1->text(), Sending);
}

TEST_F(ProgramSendingTest, CrossesAreTheWholeTenCharacterPiecesOfTheSelection) {
    holdTheCross();
    IniCrossConfigOptions.setMasterCrossEnable(false);
    // 25 characters: two crosses, the rest ignored; every cross is told "00000-0000".
    sender().SendProgram("AB123-4567CD890-1234EF567", {});
    EXPECT_EQ(sent(true),
              texts(wholeSequence("AB123-4567", "00000-0000", 0) + wholeSequence("CD890-1234", "00000-0000", 0)));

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
        return tries(serial, {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 3}, {"D7", 1}});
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
         tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 6}}), false},
        {"a failed closing frame lets the next crosses go on", 9,
         tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 3}, {"D7", 5}}) +
             all("CD890-1234") + all("EF567-8901"),
         true},
        {"a cross that never answers: the crosses after it get nothing", 10,
         all("AB123-4567") + tries("CD890-1234", {{"C9", 5}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        for (int i = 0; i < c.answered; ++i) sim.queueReplies({Reply::Ack});
        sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        const TProgramSender::Result result = sender().SendProgram("AB123-4567CD890-1234EF567-8901", kItems);
        EXPECT_EQ(result.Ok, c.ok);
        EXPECT_EQ(sent(false), c.expected);
        expectFinished();
        EXPECT_EQ(tips.Label1->text(), AnswerError);
        EXPECT_TRUE(tips.Panel1->isVisible());
    }
}

TEST_F(ProgramSendingTest, RefusedPayloadIsReportedAndEndsTheSequence) {
    holdTheCross();
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::vector<std::string> expected;
        const char* inError;
    };
    const Case cases[] = {
        {"a switch-off time that is no HH:MM",
         [] { IniCrossConfigOptions.setNor_WorkingHourPowerOFFTimeValue(QStringLiteral("2x:00")); },
         tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}}), "2x:00"},
        {"a day's opening time from a program file",
         [] {
             IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0,1,1,1,1,1,1"));
             IniCrossConfigOptions.setNor_WorkingHourMonValue(QStringLiteral("09:00,12:00,14:00,1800"));
         },
         tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}}), "1800"},
        {"an animation no longer offered", [] { AnimNumbers = {12}; AnimParams = {3}; },
         tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}, {"C6", 1}, {"C8", 2}}), "Star"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadCrossConfigOptions();
        AnimNumbers = {12, 14};
        AnimParams = {3, 5};
        c.spoil();
        sim.clearRecords();
        const TProgramSender::Result result = sender().SendProgram(SelectedSNList, kItems);
        EXPECT_FALSE(result.Ok);
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.inError))) << result.Error.toStdString();
        EXPECT_EQ(sent(false), c.expected);
        expectFinished();
    }
}

TEST_F(ProgramSendingTest, OfflineSerialWritesNothingAndLogsEveryFrame) {
    holdTheCross();
    IniCrossConfigOptions.setMasterCrossValue(QString::fromLatin1(OfflineMasterSerial));
    const TProgramSender::Result result = sender().SendProgram(SelectedSNList, kItems);
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(sim.outputReports().empty());
    EXPECT_EQ(clock->elapsed(), 0u);

    // The log holds each frame once, in order; the master serial goes to every cross.
    QStringList expected;
    for (const Expected& f : wholeSequence("AB123-4567", OfflineMasterSerial) +
                                 wholeSequence("CD890-1234", OfflineMasterSerial))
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
        {"brightness not confirmed: nothing saved or sent", true, true, false, {true, true}, 1, {}, 0, false, {}},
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

TEST_F(ProgramSendingTest, RefusedPayloadReachesTheUserAndTheProgressWindowCloses) {
    holdTheCross();
    fillList();
    IniCrossConfigOptions.setNor_WorkingHourPowerOnTimeValue(QStringLiteral("8:00"));
    answers = {false, true};
    window->btnlist6Click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("8:00"))) << errors[0].toStdString();
    EXPECT_EQ(sent(false), tries("AB123-4567", {{"C9", 1}, {"C1", 1}, {"C2", 1}, {"C4", 1}, {"C7", 1}}));
    EXPECT_FALSE(SendingProgram);
    expectFinished();
    tips.Button1->click();
    EXPECT_FALSE(tips.isVisible());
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
