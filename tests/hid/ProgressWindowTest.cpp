// The progress window's states (hidden, busy, finished) against closing, OK and message 2671, its
// reset at the start of each sequence, its place among the other windows, and its choice of
// troubleshooting panel.
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "SendRoad.h"
#include "dataTypelib.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

class TipsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SendInProgress = false;
        IniCrossConfigOptions.setLanguageValue("ENGLISH");
    }
    void TearDown() override { SendInProgress = false; }

    // What a sender does before its first frame.
    void startSequence() {
        SendInProgress = true;
        tips.BeginSending("Sending");
    }
    bool onTop() const {
        return tips.windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               tips.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }
    bool notOnTop() const {
        return !tips.windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               !tips.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }
    QFrame* visiblePanel() {
        QFrame* shown = nullptr;
        for (QFrame* p : {tips.pnl1, tips.pnl2, tips.pnl3, tips.pnl4})
            if (!p->isHidden()) {
                if (shown) return nullptr; // more than one
                shown = p;
            }
        return shown;
    }

    TfrmTipsWnd tips;
};

} // namespace

TEST_F(TipsTest, ComponentsCarryTheirNames) {
    for (const char* name : {"Label1", "Button1", "ProgressBar1", "Panel1", "pnl1", "pnl2", "pnl3", "pnl4",
                             "lblzhta1", "lblzhta2", "lblzhta3", "lblzhta4", "lbl1", "lbl2", "lbl3", "lbl4"})
        EXPECT_NE(tips.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(tips.findChild<QFrame*>("pnl2")->parentWidget(), tips.Panel1);
    EXPECT_EQ(tips.lblzhta3->parentWidget(), tips.pnl2);
    EXPECT_EQ(tips.lbl2->parentWidget(), tips.pnl2);
    EXPECT_TRUE(tips.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tips.size(), QSize(617, 203));
    TfrmDataMonitorWnd monitor;
    EXPECT_NE(monitor.findChild<QPlainTextEdit*>("RichEdit1"), nullptr);
}

TEST_F(TipsTest, BusyWindowRefusesToCloseUntilMessage2671) {
    EXPECT_FALSE(tips.isVisible());
    startSequence();
    EXPECT_TRUE(tips.isVisible());
    EXPECT_EQ(tips.Label1->text(), "Sending");
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::SendingColor);
    EXPECT_FALSE(tips.Button1->isEnabled());

    // Busy: neither the close box nor OK closes it.
    tips.close();
    EXPECT_TRUE(tips.isVisible());
    tips.Button1Click();
    EXPECT_TRUE(tips.isVisible());

    tips.WM_SENDFINISHED();
    EXPECT_FALSE(SendInProgress);
    EXPECT_TRUE(tips.Button1->isEnabled());
    EXPECT_TRUE(tips.isVisible());
}

TEST_F(TipsTest, FinishedWindowClosesByCloseBoxOrOk) {
    for (const bool byButton : {false, true}) {
        startSequence();
        tips.WM_SENDFINISHED();
        ASSERT_TRUE(tips.isVisible());
        if (byButton)
            tips.Button1->click();
        else
            tips.close();
        EXPECT_FALSE(tips.isVisible()) << byButton;
    }
}

TEST_F(TipsTest, Message2671WithoutASendLeavesTheButtonAlone) {
    startSequence();
    SendInProgress = false; // cleared elsewhere
    tips.WM_SENDFINISHED();
    EXPECT_FALSE(tips.Button1->isEnabled());
}

TEST_F(TipsTest, NewSequenceAfterAFailureStartsClean) {
    startSequence();
    tips.SetProgress(100);
    tips.ShowAnswerError("No answer");
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::ErrorColor);
    EXPECT_TRUE(tips.Panel1->isVisible());

    // Within the same sequence the next frame leaves the failure showing.
    tips.BeginSending("Sending");
    EXPECT_EQ(tips.Label1->text(), "No answer");
    // Until the frame that failed is acknowledged on a later try: then the sequence may end as sent.
    tips.FailureMadeGood("Sending");
    EXPECT_EQ(tips.Label1->text(), "Sending");
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::SendingColor);
    EXPECT_FALSE(tips.Panel1->isVisible());
    tips.WM_SENDFINISHED();
    EXPECT_EQ(tips.Label1->text(), SendingOk);
    tips.ShowAnswerError("No answer");

    // The window stays open across sequences; the next sequence still starts clean.
    tips.WM_SENDFINISHED();
    startSequence();
    EXPECT_EQ(tips.Label1->text(), "Sending");
    EXPECT_EQ(TfrmTipsWnd::TextColor(tips.Label1), TfrmTipsWnd::SendingColor);
    EXPECT_EQ(tips.ProgressBar1->value(), 0);
    EXPECT_FALSE(tips.Panel1->isVisible());
    EXPECT_FALSE(tips.Button1->isEnabled());

    // Closed and shown again: the panel is hidden by the showing itself.
    tips.ShowAnswerError("No answer");
    tips.WM_SENDFINISHED();
    tips.close();
    SendInProgress = true;
    tips.show();
    EXPECT_FALSE(tips.Panel1->isVisible());
    EXPECT_FALSE(tips.Button1->isEnabled());
}

// On top while its sequence runs, and no longer once it has ended, so that a window opened later
// comes in front of it left open. Modal over a modal window that started the send while that one is
// open, so that its OK works there; once that one has closed, it blocks nothing and stays as it was.
TEST_F(TipsTest, OnTopOnlyWhileASequenceRunsAndModalOnlyOverTheOpenWindowThatSent) {
    struct Case {
        const char* name;
        bool fromModal;    // sent from a modal dialog run with exec()
        bool openerCloses; // which closes after its send, as the settings dialogs do
    };
    for (const Case c :
         {Case{"from the main window", false, false}, Case{"from a modal dialog left open", true, false},
          Case{"from a modal dialog that closes", true, true}}) {
        QDialog opener;
        bool sent = false;
        QPoint place;
        auto send = [&] {
            startSequence();
            EXPECT_TRUE(onTop()) << c.name;
            EXPECT_EQ(QGuiApplication::modalWindow(), c.fromModal ? tips.windowHandle() : nullptr) << c.name;
            tips.ShowAnswerError("No answer");
            tips.WM_SENDFINISHED();
            sent = true;
            place = tips.pos();
            EXPECT_TRUE(tips.isVisible()) << c.name;
            EXPECT_TRUE(notOnTop()) << c.name;
            if (!c.fromModal) return;
            if (c.openerCloses) {
                opener.accept();
                return;
            }
            // Still modal over the open dialog: OK, clicked as the window system delivers it, works.
            EXPECT_EQ(QGuiApplication::modalWindow(), tips.windowHandle()) << c.name;
            QTest::mouseClick(tips.windowHandle(), Qt::LeftButton, {}, tips.Button1->geometry().center());
            EXPECT_FALSE(tips.isVisible()) << c.name;
            opener.reject();
        };
        if (c.fromModal) {
            QTimer::singleShot(0, &opener, send);
            opener.exec();
        } else {
            send();
        }
        ASSERT_TRUE(sent) << c.name;
        // Nothing is blocked by it; left open, it shows what it showed, where it was.
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << c.name;
        EXPECT_EQ(tips.windowModality(), Qt::NonModal) << c.name;
        if (tips.isVisible()) {
            EXPECT_EQ(tips.pos(), place) << c.name;
            EXPECT_TRUE(tips.Panel1->isVisible()) << c.name;
            EXPECT_TRUE(tips.Button1->isEnabled()) << c.name;
        }
        // The next sequence is on top again.
        startSequence();
        EXPECT_TRUE(onTop()) << c.name;
        tips.WM_SENDFINISHED();
        tips.close();
    }
}

TEST_F(TipsTest, LanguagePanelIsChosenIgnoringLetterCase) {
    struct Case {
        const char* language;
        QFrame* TfrmTipsWnd::*panel;
    };
    const Case cases[] = {
        {"FRANCAIS", &TfrmTipsWnd::pnl1},
        {"English", &TfrmTipsWnd::pnl2},
        {"nederlands", &TfrmTipsWnd::pnl3},
        {"Italiano", &TfrmTipsWnd::pnl4},
    };
    for (const Case& c : cases) {
        IniCrossConfigOptions.setLanguageValue(c.language);
        tips.show();
        EXPECT_EQ(visiblePanel(), tips.*c.panel) << c.language;
        EXPECT_EQ((tips.*c.panel)->pos(), QPoint(0, 0)) << c.language; // at the top of Panel1
        tips.close();
    }
    // An unknown language keeps the last choice.
    IniCrossConfigOptions.setLanguageValue("DEUTSCH");
    tips.show();
    EXPECT_EQ(visiblePanel(), tips.pnl4);
}

TEST_F(TipsTest, SequenceSendsMessage2671OnEveryWayOut) {
    const CrossWriter writer({}, [this] { tips.WM_SENDFINISHED(); });
    auto sequence = [this, &writer](bool fail) {
        const CrossWriter::Sequence claimed(writer);
        startSequence();
        if (fail) throw std::runtime_error("payload conversion failed");
    };
    EXPECT_THROW(sequence(true), std::runtime_error);
    EXPECT_FALSE(SendInProgress);
    tips.close();
    EXPECT_FALSE(tips.isVisible());
    sequence(false);
    EXPECT_FALSE(SendInProgress);
    EXPECT_TRUE(tips.Button1->isEnabled());
}

TEST(DataMonitor, LinesAppearInOrderInTheEdit) {
    TfrmDataMonitorWnd monitor;
    monitor.AppendLine("one");
    monitor.AppendLine("two");
    EXPECT_EQ(monitor.Lines(), (QStringList{"one", "two"}));
    monitor.AppendLine("three");
    monitor.show();
    EXPECT_EQ(monitor.RichEdit1->toPlainText(), "one\ntwo\nthree");
}

// A long transfer logs far more frames than anyone reads: only the latest lines are kept, hidden or
// shown, in their formats and order.
TEST(DataMonitor, KeepsTheLatestLinesOnly) {
    TfrmDataMonitorWnd monitor;
    const int extra = 10;
    for (int i = 0; i < TfrmDataMonitorWnd::KeptLines + extra; ++i) {
        const QByteArray frame = QByteArray::number(i, 16).rightJustified(4, '0');
        if (i % 2 == 0)
            monitor.AppendFrameWritten(frame);
        else
            monitor.AppendReportReceived(frame);
    }
    const QStringList lines = monitor.Lines();
    ASSERT_EQ(lines.size(), TfrmDataMonitorWnd::KeptLines);
    // Line 10 (a frame written: 0x000A) is now the oldest; 0x000B was received.
    EXPECT_EQ(lines.first(), "Send->>>>30 30 30 61 ");
    EXPECT_EQ(lines[1], "30 30 30 62");
    monitor.AppendNote("a broken check sum");
    EXPECT_EQ(monitor.Lines().last(), "Ignored: a broken check sum");
    EXPECT_EQ(monitor.Lines().size(), TfrmDataMonitorWnd::KeptLines);
    monitor.show();
    EXPECT_EQ(monitor.RichEdit1->document()->blockCount(), TfrmDataMonitorWnd::KeptLines);
    EXPECT_EQ(monitor.RichEdit1->document()->firstBlock().text(), "30 30 30 62");
    // Lines logged while it is shown do not grow it either.
    for (int i = 0; i < extra; ++i)
        monitor.AppendNote(QStringLiteral("shown %1").arg(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor.RichEdit1->document()->blockCount(), TfrmDataMonitorWnd::KeptLines);
    EXPECT_EQ(monitor.RichEdit1->document()->lastBlock().text(), "Ignored: shown 9");
}

TEST(TipsPlacement, OpensCentredOnTheMainWindowAndOnTheScreen) {
    SendInProgress = false;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(area.left() + 150, area.top() + 150, 500, 300);
    main.show();
    // Where it fits, centred on the main window; near the screen's left edge, kept on the screen.
    struct Case {
        QPoint at;
        bool centred;
    };
    for (const Case c :
         {Case{area.topLeft() + QPoint(150, 150), true}, Case{area.topLeft() + QPoint(0, 150), false}}) {
        main.move(c.at);
        TfrmTipsWnd tips(&main);
        SendInProgress = true;
        tips.BeginSending("Sending");
        ASSERT_TRUE(tips.isVisible());
        const QRect own = tips.frameGeometry();
        const QPoint offset = own.center() - main.frameGeometry().center();
        EXPECT_LE(std::abs(offset.y()), 1);
        if (c.centred)
            EXPECT_LE(std::abs(offset.x()), 1);
        else
            EXPECT_EQ(own.left(), area.left());
        tips.WM_SENDFINISHED();
    }
    SendInProgress = false;
}
