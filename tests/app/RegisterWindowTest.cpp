// The registration window end to end: serials typed into the boxes, the frames the simulated cross
// receives, the registration state and master serial that follow, and the list files byte for byte.
#include "CrossHidLink.h"
#include "FrmDATAMonitor.h"
#include "FrmRegister.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "LinkWindows.h"
#include "SaveFailures.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using Reply = SimulatedCross::Reply;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
QByteArray utf16le(const QByteArray& ascii) {
    QByteArray b("\xFF\xFE", 2);
    for (const char c : ascii)
        b.append(c).append('\0');
    return b;
}

void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}
void backspace(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(box, &press);
}

struct Sent {
    std::uint8_t command;
    QByteArray address;
    QByteArray payload;
    bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << std::hex << int(s.command) << " " << s.address.constData() << " "
              << s.payload.toHex().constData();
}

class RegisterWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        IniCrossConfigOptions.setMasterCrossValue(QString());
        CreateAckMutex();
        AckReceived = false;
        SendInProgress = false;
        DeleteALL = "Delete?";
        SystemMSG = "System";
        Sending = "Sending...";
        SendingOk = "Sent.";
        AnswerError = "No answer.";
        frmTipsWnd = &tips;
        link.HidCtl().poll();
        ASSERT_NE(link.CrossHidDevice(), nullptr);
        // Thursday 17 December 2026, 21:30:45.
        useClock([] { return QDateTime(QDate(2026, 12, 17), QTime(21, 30, 45)); });
        wnd.AskQuestion = [this](const QString& text, const QString& caption) {
            questions.append(caption + ": " + text);
            return answer;
        };
        wnd.ReportError = [this](const QString& message) { errors.append(message); };
        QDir().mkpath(folder.file("Register"));
    }
    void TearDown() override {
        frmTipsWnd = nullptr;
        CloseAckMutex();
        SendInProgress = false;
        IniCrossConfigOptions = saved_;
    }

    // The window's writer on the link, with the PC clock its clock frames carry.
    void useClock(CrossWriter::Clock now) {
        wnd.Writer = CrossWriter(
            [this](const CrossWriter::FrameSource& frameForTry) {
                EXPECT_TRUE(SendInProgress);
                opacityWhileSending.push_back(wnd.windowOpacity());
                return link.WriteToLed(frameForTry);
            },
            [this] { link.FinishSequence(); }, std::move(now));
    }
    void enterSlave(const QString& a, const QString& b, const QString& c) {
        wnd.Edit4->setText(a);
        wnd.Edit5->setText(b);
        wnd.Edit6->setText(c);
        wnd.Button2Click();
    }
    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (const auto& c : sim.commands()) {
            EXPECT_TRUE(c.crcOk);
            out.push_back({c.command, c.address, c.payload});
        }
        return out;
    }
    QStringList rows(TNextGrid* grid) const {
        QStringList out;
        for (const QStringList& r : grid->Rows())
            out.append(r.join(u','));
        return out;
    }
    QString savedMaster() const {
        TIniCrossConfigOptions fromFile;
        fromFile.LoadFromFile(CrossConfigFileName());
        return fromFile.MasterCrossValue();
    }

    TempProgramFolder folder;
    SimulatedCross sim;
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    CrossHidLink link{sim};
    const bool windowsConnected = (ConnectLinkWindows(link, &tips, &monitor), true);
    SimulatedCrossClock clock{sim, [this] { return link.ReportsReceived(); }};
    TfrmRegisterWnd wnd;
    std::vector<double> opacityWhileSending;
    QStringList questions;
    QStringList errors;
    bool answer = false;

  private:
    TIniCrossConfigOptions saved_;
};

const QByteArray ClockPayload = hex("45 30 21 04 17 12 26"); // BCD: s, min, h, weekday, day, month, year

} // namespace

TEST_F(RegisterWindowTest, SlaveRegistrationSendsClockAndCloseAndRecordsTheAnswer) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        std::vector<std::uint8_t> commands;
        const char* state;
    };
    const Case cases[] = {
        {"both acknowledged", {}, {0xC1, 0xD7}, "1"},
        {"clock frame unanswered: no closing frame",
         {Reply::None, Reply::None, Reply::None, Reply::None, Reply::None},
         {0xC1, 0xC1, 0xC1, 0xC1, 0xC1},
         "0"},
        {"closing frame refused",
         {Reply::Ack, Reply::Refuse, Reply::Refuse, Reply::Refuse, Reply::Refuse, Reply::Refuse},
         {0xC1, 0xD7, 0xD7, 0xD7, 0xD7, 0xD7},
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRecords();
        wnd.NextGrid2->ClearRows();
        IniCrossConfigOptions.setMasterCrossValue(QString());
        for (Reply r : c.replies)
            sim.queueReplies({r});

        enterSlave("QX", "207", "0001");

        std::vector<std::uint8_t> commands;
        for (const Sent& s : sent()) {
            commands.push_back(s.command);
            EXPECT_EQ(s.address, "QX207-0001");
            EXPECT_EQ(s.payload, s.command == 0xC1 ? ClockPayload : QByteArray());
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(rows(wnd.NextGrid2), QStringList{QString("1,QX207-0001,0,%1,0,1").arg(c.state)});
        EXPECT_FALSE(SendInProgress); // message 2671 reached the progress window
        EXPECT_TRUE(wnd.Edit4->text().isEmpty() && wnd.Edit5->text().isEmpty() &&
                    wnd.Edit6->text().isEmpty());
        EXPECT_EQ(wnd.windowOpacity(), 1.0);
        for (double o : opacityWhileSending)
            EXPECT_EQ(o, 0.0);
        const QString master = std::string(c.state) == "1" ? "QX207-0001" : "";
        EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), master);
        // Done is said in words once every frame was acknowledged.
        EXPECT_EQ(tips.Label1->text(), std::string(c.state) == "1" ? SendingOk : AnswerError);
    }
    EXPECT_EQ(savedMaster(), "QX207-0001");
}

// Opened from the menu the window runs modally; the progress window shown for its send is not blocked
// by it: after a registration no cross answered, a click on its OK, delivered as the window system
// delivers it (a blocked window would not get it), closes it.
TEST_F(RegisterWindowTest, ProgressWindowOverTheModalWindowCanBeClosed) {
    bool ran = false;
    QTimer::singleShot(0, &wnd, [this, &ran] {
        ran = true;
        EXPECT_TRUE(wnd.isModal());
        sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
        wnd.Edit4->setText("QX");
        wnd.Edit5->setText("207");
        wnd.Edit6->setText("0001");
        QTest::mouseClick(wnd.Button2, Qt::LeftButton);
        EXPECT_TRUE(tips.isVisible());
        EXPECT_EQ(tips.Label1->text(), AnswerError);
        EXPECT_EQ(QGuiApplication::modalWindow(), tips.windowHandle()); // above the registration window
        QTest::mouseClick(tips.windowHandle(), Qt::LeftButton, {}, tips.Button1->geometry().center());
        EXPECT_FALSE(tips.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &wnd);
        wnd.reject();
    });
    wnd.exec();
    EXPECT_TRUE(ran);
    EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,QX207-0001,0,0,0,1"});
}

// Opened without modality at start-up, the window can be used while another window sends: it says
// so, and lists and sends nothing.
TEST_F(RegisterWindowTest, RefusesToRegisterWhileAnotherSendRuns) {
    {
        const TSendSequence otherSend;
        ASSERT_TRUE(otherSend.Started());
        enterSlave("QX", "207", "0001");
        EXPECT_EQ(errors, QStringList{TSendSequence::BusyText()});
        EXPECT_EQ(rows(wnd.NextGrid2), QStringList{});
        EXPECT_TRUE(sim.commands().empty());
        EXPECT_EQ(wnd.Edit4->text(), "QX"); // kept for when the send has finished
    }
    enterSlave("QX", "207", "0001");
    EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,QX207-0001,0,1,0,1"});
}

TEST_F(RegisterWindowTest, RetriedClockFrameCarriesTheTimeOfItsOwnTry) {
    // The window's clock follows the fake clock the waits run on: each unanswered try costs 5 s.
    useClock([this] {
        return QDateTime(QDate(2026, 12, 17), QTime(21, 30, 45)).addMSecs(qint64(clock.elapsed()));
    });
    sim.queueReplies({Reply::None, Reply::None, Reply::Ack});
    enterSlave("QX", "207", "0001");
    QStringList seconds;
    for (const Sent& s : sent())
        if (s.command == 0xC1) seconds.append(QString::number(std::uint8_t(s.payload.at(0)), 16));
    EXPECT_EQ(seconds, (QStringList{"45", "50", "55"}));
    EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,QX207-0001,0,1,0,1"});
}

TEST_F(RegisterWindowTest, FirstRegisteredSlaveStaysMasterAndResendChangesOneRow) {
    enterSlave("AA", "111", "0001");
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    enterSlave("BB", "222", "0002");
    enterSlave("CC", "333", "0003");
    EXPECT_EQ(rows(wnd.NextGrid2),
              (QStringList{"1,AA111-0001,0,1,0,1", "2,BB222-0002,0,0,0,1", "3,CC333-0003,0,1,0,1"}));
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "AA111-0001");

    // Re-send the middle row with a click on its re-send cell.
    sim.clearRecords();
    emit wnd.NextGrid2->CellClick(TfrmRegisterWnd::ColResend, 1);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].address, "BB222-0002");
    EXPECT_EQ(rows(wnd.NextGrid2),
              (QStringList{"1,AA111-0001,0,1,0,1", "2,BB222-0002,0,1,0,1", "3,CC333-0003,0,1,0,1"}));
    EXPECT_EQ(savedMaster(), "AA111-0001");

    // A click on the delete cell removes the row at once; other columns do nothing.
    sim.clearRecords();
    emit wnd.NextGrid2->CellClick(TfrmRegisterWnd::ColState, 0);
    emit wnd.NextGrid2->CellClick(TfrmRegisterWnd::ColDelete, 0);
    EXPECT_EQ(rows(wnd.NextGrid2), (QStringList{"1,BB222-0002,0,1,0,1", "2,CC333-0003,0,1,0,1"}));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(RegisterWindowTest, OfflineSerialRegistersWithoutAFrame) {
    enterSlave("31", "415", "2653");
    EXPECT_TRUE(sim.outputReports().empty());
    EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,31415-2653,0,1,0,1"});
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "31415-2653");
    EXPECT_FALSE(SendInProgress);
}

TEST_F(RegisterWindowTest, SerialsNotTakenAreNeitherListedNorSent) {
    enterSlave("QX", "207", "00ab");
    sim.clearRecords();
    struct Case {
        const char* name;
        QString a, b, c;
    };
    const Case cases[] = {
        {"too short", "QX", "20", "0001"},
        {"last part in other letter case", "QX", "207", "00AB"},
        {"beginning of a listed serial", "QX", "207", "00"},
        {"a bar would come back as a line break", "QX", "207", "00|1"},
        {"control character", "QX", "207", "00\t1"},
    };
    for (const Case& c : cases) {
        wnd.NextGrid2->SetSelectedRow(-1);
        enterSlave(c.a, c.b, c.c);
        EXPECT_EQ(wnd.NextGrid2->RowCount(), 1) << c.name;
    }
    EXPECT_TRUE(sim.commands().empty());
    // A duplicate becomes the selected row.
    wnd.NextGrid2->SetSelectedRow(-1);
    enterSlave("qx", "207", "00AB");
    EXPECT_EQ(wnd.NextGrid2->SelectedRow(), 0);

    // A serial of the master list counts as listed too.
    const int row = wnd.NextGrid1->AddRow();
    wnd.NextGrid1->SetCellAsString(TfrmRegisterWnd::ColSerial, row, "MM100-0001");
    enterSlave("MM", "100", "0001");
    EXPECT_EQ(wnd.NextGrid2->RowCount(), 1);
    EXPECT_EQ(wnd.NextGrid1->SelectedRow(), 0);
}

TEST_F(RegisterWindowTest, EntryBoxesFilterKeysAndMoveTheFocus) {
    struct Case {
        char16_t key;
        bool first, second;
    };
    for (const Case c : {Case{u'a', true, false}, Case{u'Z', true, false}, Case{u'7', true, true},
                         Case{8, true, true}, Case{u'-', false, false}, Case{u' ', false, false},
                         Case{0xE9, false, false}, Case{0x4E2D, false, false}, Case{13, false, false}}) {
        char16_t k1 = c.key, k2 = c.key, k3 = c.key;
        wnd.Edit4KeyPress(k1);
        wnd.Edit5KeyPress(k2);
        wnd.Edit6KeyPress(k3);
        EXPECT_EQ(k1, c.first ? c.key : 0) << int(c.key);
        EXPECT_EQ(k2, c.second ? c.key : 0) << int(c.key);
        EXPECT_EQ(k3, c.key) << int(c.key);
    }

    wnd.show();
    QApplication::setActiveWindow(&wnd);
    wnd.Edit4->setFocus();
    type(wnd.Edit4, "q-x");
    EXPECT_EQ(wnd.Edit4->text(), "QX"); // upper case, the dash discarded
    EXPECT_TRUE(wnd.Edit5->hasFocus());
    type(wnd.Edit5, "2a07");
    EXPECT_EQ(wnd.Edit5->text(), "207");
    EXPECT_TRUE(wnd.Edit6->hasFocus());
    type(wnd.Edit6, "x,\"1");
    EXPECT_EQ(wnd.Edit6->text(), "x,\"1");

    // Backspace in an empty box goes back to the one before, caret at its end.
    wnd.Edit6->clear();
    backspace(wnd.Edit6);
    EXPECT_TRUE(wnd.Edit5->hasFocus());
    EXPECT_EQ(wnd.Edit5->cursorPosition(), 3);
    EXPECT_FALSE(wnd.Edit5->hasSelectedText());
    EXPECT_EQ(wnd.Edit5->text(), "207");

    // Tab moves on from a box whose filter would discard the character.
    wnd.Edit4->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(wnd.Edit4, &tab);
    EXPECT_FALSE(wnd.Edit4->hasFocus());

    // Pasted text obeys the boxes too.
    wnd.Edit4->clear();
    wnd.Edit4->insert("a,");
    EXPECT_EQ(wnd.Edit4->text(), "");
    wnd.Edit4->insert("ab");
    EXPECT_EQ(wnd.Edit4->text(), "AB");
}

TEST_F(RegisterWindowTest, ASerialTypedInOneGoIsSplitOverTheBoxesAndRegistered) {
    // Each key goes where the focus is, as the user's keyboard does: the boxes move it on.
    wnd.show();
    QApplication::setActiveWindow(&wnd);
    wnd.Edit4->setFocus();
    for (const QChar c : QStringLiteral("qx2070001")) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focused, &press);
    }
    EXPECT_EQ(wnd.Edit4->text(), "QX");
    EXPECT_EQ(wnd.Edit5->text(), "207");
    EXPECT_EQ(wnd.Edit6->text(), "0001");

    QTest::mouseClick(wnd.Button2, Qt::LeftButton);
    EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,QX207-0001,0,1,0,1"});
    ASSERT_FALSE(sent().empty());
    for (const Sent& s : sent())
        EXPECT_EQ(s.address, "QX207-0001");
}

TEST_F(RegisterWindowTest, ClosingWritesBothListsAndShowingReadsThem) {
    enterSlave("QX", "207", "0001");
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    enterSlave("AB", "123", "4,\"7");
    wnd.show();
    EXPECT_TRUE(wnd.close());
    EXPECT_EQ(folder.read("Register/RegisterMast.txt"), hex("FFFE"));
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"),
              utf16le("1,QX207-0001,0,1,0,1\r\n2,\"AB123-4,\"\"7\",0,0,0,1\r\n"));

    // The next showing reads the files: a list edited meanwhile comes back as saved.
    wnd.NextGrid2->DeleteRow(0);
    wnd.show();
    EXPECT_EQ(rows(wnd.NextGrid2), (QStringList{"1,QX207-0001,0,1,0,1", "2,AB123-4,\"7,0,0,0,1"}));
    EXPECT_EQ(wnd.NextGrid1->RowCount(), 0);

    // An empty list is written as the byte-order mark alone, and such a file leaves the list in
    // memory as it is at the next showing.
    wnd.NextGrid2->ClearRows();
    EXPECT_TRUE(wnd.close());
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), hex("FFFE"));
    wnd.NextGrid2->AddRow();
    wnd.show();
    EXPECT_EQ(wnd.NextGrid2->RowCount(), 1);
}

TEST_F(RegisterWindowTest, ClosingDuringASendIsRefused) {
    wnd.show();
    SendInProgress = true;
    EXPECT_FALSE(wnd.close());
    wnd.reject(); // Escape
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder.file("Register/RegisterSlave.txt")));
    SendInProgress = false;
    EXPECT_TRUE(wnd.close());
    EXPECT_FALSE(wnd.isVisible());
    EXPECT_TRUE(QFileInfo::exists(folder.file("Register/RegisterSlave.txt")));
}

// Escape closes the window from whichever box the keyboard is in, the first one included, where the
// window opens with the cursor; it is closed as by its close box, so the lists are saved.
TEST_F(RegisterWindowTest, EscapeClosesTheWindowFromEveryBox) {
    const QString slaveFile = folder.file("Register/RegisterSlave.txt");
    for (QLineEdit* TfrmRegisterWnd::*box :
         {&TfrmRegisterWnd::Edit4, &TfrmRegisterWnd::Edit5, &TfrmRegisterWnd::Edit6}) {
        const std::string name = (wnd.*box)->objectName().toStdString();
        QFile::remove(slaveFile);
        QWidget* focused = nullptr;
        QTimer::singleShot(0, &wnd, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return wnd.focusWidget() != nullptr; }, 30000));
            if (box != &TfrmRegisterWnd::Edit4) (wnd.*box)->setFocus();
            focused = wnd.focusWidget();
            // Keys as the keyboard gives them: to the window, which hands them to its focus.
            QTest::keyClick(wnd.windowHandle(), Qt::Key_1);
            QTest::keyClick(wnd.windowHandle(), Qt::Key_Escape);
        });
        EXPECT_EQ(wnd.exec(), QDialog::Rejected) << name;
        EXPECT_EQ(focused, wnd.*box) << name;
        EXPECT_EQ((wnd.*box)->text(), "1") << name;
        EXPECT_TRUE(QFileInfo::exists(slaveFile)) << name;
        (wnd.*box)->clear();
    }
}

TEST_F(RegisterWindowTest, MasterListTakesOneCrossWithTheClockFrameOnly) {
    wnd.Edit1->setText("MA");
    wnd.Edit2->setText("100");
    wnd.Edit3->setText("0001");
    wnd.Button1Click();
    EXPECT_EQ(sent(), (std::vector<Sent>{{0xC1, "MA100-0001", ClockPayload}}));
    EXPECT_EQ(rows(wnd.NextGrid1), QStringList{"1,MA100-0001,0,1,0,1"});
    EXPECT_EQ(savedMaster(), "MA100-0001");
    EXPECT_FALSE(SendInProgress);

    // A second master is ignored.
    sim.clearRecords();
    wnd.Edit1->setText("MB");
    wnd.Edit2->setText("200");
    wnd.Edit3->setText("0002");
    wnd.Button1Click();
    EXPECT_EQ(wnd.NextGrid1->RowCount(), 1);
    EXPECT_TRUE(sent().empty());

    // Re-send that fails: state 0, the stored master stays.
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    emit wnd.NextGrid1->CellClick(TfrmRegisterWnd::ColResend, 0);
    EXPECT_EQ(sent().size(), 5u);
    EXPECT_EQ(rows(wnd.NextGrid1), QStringList{"1,MA100-0001,0,0,0,1"});
    EXPECT_EQ(savedMaster(), "MA100-0001");

    // Deleting asks first; No keeps everything.
    emit wnd.NextGrid1->CellClick(TfrmRegisterWnd::ColDelete, 0);
    EXPECT_EQ(questions, QStringList{"System: Delete?"});
    EXPECT_EQ(wnd.NextGrid1->RowCount(), 1);
    answer = true;
    emit wnd.NextGrid1->CellClick(TfrmRegisterWnd::ColDelete, 0);
    EXPECT_EQ(wnd.NextGrid1->RowCount(), 0);
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "");
    EXPECT_EQ(savedMaster(), "");
}

TEST_F(RegisterWindowTest, DoubleClickSpotAsksEveryCrossForItsSerial) {
    wnd.show();
    const QPointF at(5, 5);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, wnd.img1->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wnd.img1, &click);
    EXPECT_EQ(sent(), (std::vector<Sent>{{0xCB, "FFFFFFFFFF", QByteArray()}}));
    EXPECT_FALSE(SendInProgress);
    EXPECT_EQ(wnd.NextGrid2->RowCount(), 0);
}

namespace {

// A failed save of a list at closing: the user reads which file and why, the old file stays, and
// the list stays in the window, is not replaced by the old file at the next showing, and is
// written by the next close that can write.
TEST_F(RegisterWindowTest, ListsThatCannotBeSavedAreReportedAndKeptForTheNextClose) {
    const QByteArray old = utf16le("1,OL000-0001,0,1,0,1\r\n");
    for (const SaveFailureCase& c : AllSaveFailures) {
        SCOPED_TRACE(c.about);
        folder.write("Register/RegisterSlave.txt", old);
        wnd.show();
        wnd.Edit4->setText("QX");
        wnd.Edit5->setText("207");
        wnd.Edit6->setText("0001");
        wnd.Button2->click();
        ASSERT_EQ(rows(wnd.NextGrid2), (QStringList{"1,OL000-0001,0,1,0,1", "2,QX207-0001,0,1,0,1"}));
        errors.clear();
        const QString file = folder.file("Register/RegisterSlave.txt");
        {
            ArmedSaveFailure armed(c.failure, folder.file("Register"), file);
            EXPECT_TRUE(wnd.close());
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(file))) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(armed.reason())) << errors[0].toStdString();
        }
        if (c.failure == SaveFailure::FolderInPlace) {
            EXPECT_TRUE(QFileInfo(file).isDir());
            QDir(file).removeRecursively();
        } else {
            EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), old);
        }
        EXPECT_EQ(LeftoverFiles(folder.file("Register")), QStringList{});
        EXPECT_FALSE(wnd.isVisible());

        errors.clear();
        wnd.show(); // the rows not saved are newer than the file: they stay
        EXPECT_EQ(rows(wnd.NextGrid2), (QStringList{"1,OL000-0001,0,1,0,1", "2,QX207-0001,0,1,0,1"}));
        EXPECT_TRUE(wnd.close());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(folder.read("Register/RegisterSlave.txt"),
                  utf16le("1,OL000-0001,0,1,0,1\r\n2,QX207-0001,0,1,0,1\r\n"));
        wnd.NextGrid2->ClearRows();
    }
}

// The stored master serial of a new registration cannot be saved: the user is told, the settings
// file stays as it was, and the registration itself stands.
TEST_F(RegisterWindowTest, MasterSerialThatCannotBeSavedIsReported) {
    const QByteArray old = "[MasterCross]\r\nValue=OL000-0001\r\n";
    for (const SaveFailureCase& c : AllSaveFailures) {
        SCOPED_TRACE(c.about);
        folder.write("CrossConfig.ini", old);
        wnd.NextGrid2->ClearRows();
        errors.clear();
        const QString file = folder.file("CrossConfig.ini");
        {
            ArmedSaveFailure armed(c.failure, folder.path(), file);
            enterSlave("QX", "207", "0001");
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(file))) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(armed.reason())) << errors[0].toStdString();
        }
        EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,QX207-0001,0,1,0,1"});
        if (c.failure == SaveFailure::FolderInPlace) {
            EXPECT_TRUE(QFileInfo(file).isDir());
            QDir(file).removeRecursively();
        } else {
            EXPECT_EQ(folder.read("CrossConfig.ini"), old);
        }
        EXPECT_EQ(LeftoverFiles(folder.path()), QStringList{});
    }
}

// A registration file that is not read (beyond any real list: 100 KB of line feeds would make
// 100,000 rows; or one the user may not read) is left alone: the user is told, and closing the
// window does not replace it with the list in memory.
TEST_F(RegisterWindowTest, RegistrationFileThatIsNotReadIsReportedAndKept) {
    struct Case {
        const char* about;
        QByteArray bytes;
        bool unreadable;
        const char* told;
    };
    const Case cases[] = {
        {"beyond any real list", QByteArray(100 * 1024, '\n'), false, "not read"},
        {"no read permission", utf16le("1,QX207-0001,0,1,0,1\r\n"), true, std::strerror(EACCES)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        folder.write("Register/RegisterSlave.txt", c.bytes);
        errors.clear();
        {
            FileLayer::Operations ops; // root reads any file: the refusal comes from the layer
            ops.openRead = [](const QByteArray& path, int* fd) {
                if (path.endsWith("RegisterSlave.txt")) return EACCES;
                return FileLayer::SystemOperations().openRead(path, fd);
            };
            std::unique_ptr<FileLayer::ScopedOperations> unreadable;
            if (c.unreadable) unreadable = std::make_unique<FileLayer::ScopedOperations>(ops);
            wnd.show();
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains("RegisterSlave.txt")) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(c.told)) << errors[0].toStdString();
            EXPECT_EQ(wnd.NextGrid2->RowCount(), 0);
            errors.clear();
            EXPECT_TRUE(wnd.close());
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("not replaced")) << errors[0].toStdString();
        EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), c.bytes);
        EXPECT_EQ(folder.read("Register/RegisterMast.txt"), hex("FFFE"));

        // Once the user has moved it away, the list is written again.
        QFile::rename(folder.file("Register/RegisterSlave.txt"), folder.file("Register/moved.txt"));
        errors.clear();
        wnd.show();
        EXPECT_TRUE(wnd.close());
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), hex("FFFE"));
        QFile::remove(folder.file("Register/moved.txt"));
    }
}

} // namespace

namespace {

// A registration list that could not be read when the window was shown is read again: a cross
// registered meanwhile does not become the master because the list looked empty, closing while
// it still cannot be read says so truly and replaces nothing, and once it can be read, the rows
// entered meanwhile join the file's rows (a row deleted meanwhile stays deleted).
TEST_F(RegisterWindowTest, ListThatCouldNotBeReadIsReadAgainAndKeepsTheNewRows) {
    const QByteArray file =
        utf16le("1,AA111-0001,0,1,0,1\r\n2,CC333-0003,0,1,0,1\r\n3,DD444-0004,0,1,0,1\r\n");
    folder.write("Register/RegisterSlave.txt", file);
    IniCrossConfigOptions.setMasterCrossValue("AA111-0001");
    ASSERT_TRUE(IniCrossConfigOptions.SaveToFile(CrossConfigFileName()));
    FileLayer::Operations ops; // a file without read permission (root reads any file)
    ops.openRead = [](const QByteArray& path, int* fd) {
        if (path.endsWith("RegisterSlave.txt")) return EACCES;
        return FileLayer::SystemOperations().openRead(path, fd);
    };
    {
        FileLayer::ScopedOperations unreadable(ops);
        wnd.show();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("RegisterSlave.txt")) << errors[0].toStdString();
        type(wnd.Edit4, "BB");
        type(wnd.Edit5, "222");
        type(wnd.Edit6, "0002");
        QTest::mouseClick(wnd.Button2, Qt::LeftButton);
        EXPECT_EQ(rows(wnd.NextGrid2), QStringList{"1,BB222-0002,0,1,0,1"});
        EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "AA111-0001");
        EXPECT_EQ(savedMaster(), "AA111-0001");
        // The file is not read yet: a close replaces nothing, and says why without claiming more.
        errors.clear();
        EXPECT_TRUE(wnd.close());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("not replaced")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(std::strerror(EACCES))) << errors[0].toStdString();
        EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), file);
    }
    // The user has mended the permissions: the next showing reads the file and keeps the new row.
    errors.clear();
    wnd.show();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QStringList four = {"1,AA111-0001,0,1,0,1", "2,CC333-0003,0,1,0,1", "3,DD444-0004,0,1,0,1",
                              "4,BB222-0002,0,1,0,1"};
    EXPECT_EQ(rows(wnd.NextGrid2), four);
    EXPECT_TRUE(wnd.close());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), utf16le(four.join("\r\n").toLatin1() + "\r\n"));
    EXPECT_EQ(savedMaster(), "AA111-0001");

    // Unreadable again at a showing: a row deleted here does not come back from the file.
    {
        FileLayer::ScopedOperations unreadable(ops);
        wnd.show();
        EXPECT_EQ(rows(wnd.NextGrid2), four); // the rows of the last showing stay
        wnd.NextGrid2CellClick(TfrmRegisterWnd::ColDelete, 2);
    }
    errors.clear();
    EXPECT_TRUE(wnd.close());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"),
              utf16le("1,AA111-0001,0,1,0,1\r\n2,CC333-0003,0,1,0,1\r\n3,BB222-0002,0,1,0,1\r\n"));
}

// The rows entered while a list could not be read are saved when the program ends, once the
// file can be read; the window need not be open.
TEST_F(RegisterWindowTest, RowsEnteredWhileTheListWasUnreadAreSavedAtTheEnd) {
    folder.write("Register/RegisterSlave.txt", utf16le("1,AA111-0001,0,1,0,1\r\n"));
    FileLayer::Operations ops;
    ops.openRead = [](const QByteArray& path, int* fd) {
        if (path.endsWith("RegisterSlave.txt")) return EACCES;
        return FileLayer::SystemOperations().openRead(path, fd);
    };
    {
        FileLayer::ScopedOperations unreadable(ops);
        wnd.show();
        enterSlave("BB", "222", "0002");
        EXPECT_TRUE(wnd.close());
    }
    EXPECT_TRUE(wnd.HasUnsavedRows());
    errors.clear();
    wnd.SaveBeforeExit();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"),
              utf16le("1,AA111-0001,0,1,0,1\r\n2,BB222-0002,0,1,0,1\r\n"));
    EXPECT_FALSE(wnd.HasUnsavedRows());
}

// The one rule for a serial: a character the 8-bit set lacks is refused when typed, never
// stored as "?" and addressed.
// A registration list is outside input: a row that is no serial number is never re-sent, least of
// all to the address its characters would become as bytes.
TEST_F(RegisterWindowTest, ResendingARowThatIsNoSerialSendsNothingAndSaysWhy) {
    // Ten characters, one of them outside the 8-bit set; and a serial too short.
    const QString text =
        QStringLiteral("1,QX207-0001,0,1,0,1\r\n2,AB123-45\u20AC6,0,0,0,1\r\n3,AB123,0,0,0,1\r\n");
    folder.write("Register/RegisterSlave.txt",
                 hex("FFFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    wnd.show();
    ASSERT_EQ(wnd.NextGrid2->RowCount(), 3);
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        errors.clear();
        emit wnd.NextGrid2->CellClick(TfrmRegisterWnd::ColResend, row);
        EXPECT_TRUE(sim.outputReports().empty());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(
            errors[0].startsWith("Nothing was sent to \"" + wnd.NextGrid2->CellAsString(1, row) + "\""))
            << errors[0].toStdString();
    }
    // A row that is a serial is sent as before.
    emit wnd.NextGrid2->CellClick(TfrmRegisterWnd::ColResend, 0);
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0].address, "QX207-0001");
    EXPECT_TRUE(wnd.close());
}

TEST_F(RegisterWindowTest, SerialWithACharacterOutsideTheEightBitSetIsRefused) {
    wnd.show();
    type(wnd.Edit4, "QX");
    type(wnd.Edit5, "207");
    type(wnd.Edit6, QStringLiteral("00\u20AC1"));
    QTest::mouseClick(wnd.Button2, Qt::LeftButton);
    EXPECT_EQ(wnd.NextGrid2->RowCount(), 0);
    EXPECT_TRUE(sent().empty());
}

} // namespace
