// The main window: its layout and names, the first showing, the start-up check and the help action.
#include "MainForm.h"
#include "Cross.h"
#include "CrossHidLink.h"
#include "FrameProtocol.h"
#include "FrmDATAMonitor.h"
#include "FrmLanguage.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "LinkWindows.h"
#include "Payloads.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "TempFolder.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the main window from construction through first showing, start-up check, menu actions and
// frame sending. Each test runs in a temporary program folder with known settings, and create()
// builds the window with callbacks that write to errors, documents and registrationShown. Language
// files and settings have to be in place before show(), because the first showing reads them and
// starts Timer1. Work that the window queues or times is set off by hand through RunQueuedCalls()
// and FireTimer(), so results don't depend on real time.
class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings object is global, so a copy is kept here and TearDown puts it back for the
        // next test.
        saved_ = IniCrossConfigOptions;
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
        // Ten characters long, which is just enough for the start-up check not to open the
        // registration window.
        IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("QX207-0001"));
        // Three of the four rows end in 1 and reach the animation tables: second field into
        // AnimNumbers (12, 14, 15), fourth into AnimParams (3, 5, 6). The row ending in 0 is left
        // out.
        folder.write(QStringLiteral("language/ENGLISH/Animation.txt"),
                     "Heart,12,x,3,1\r\nHidden,13,x,4,0\r\nStar,14,x,5,1\r\nRain,15,x,6,1\r\n");
    }
    void TearDown() override {
        // The window goes first, while the test's settings and the lists its callbacks write to
        // still exist.
        window.reset();
        IniCrossConfigOptions = saved_;
        // The message texts are global and keep what a language file put in them, so a text such
        // as StartPreview would otherwise carry over into the next test.
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
        AnimNumbers.clear();
        AnimParams.clear();
    }

    // Creates the window with its seams recording instead of opening anything.
    TMainFrm* create() {
        // On a second call, as in the serial number loop, the new window is constructed before the
        // assignment destroys the previous one.
        window = std::make_unique<TMainFrm>();
        window->ReportError = [this](const QString& message) { errors.append(message); };
        window->ShowRegisterWindow = [this] { ++registrationShown; };
        window->OpenDocument = [this](const QString& path) { documents.append(path); };
        // The fixture keeps ownership; the pointer is good until window is reset or create() is
        // called again.
        return window.get();
    }

    // Declared before window, so member destruction would also remove the folder after the window.
    TempProgramFolder folder;
    std::unique_ptr<TMainFrm> window;
    // Filled by callbacks that capture the fixture. Members declared after window are destroyed
    // before it, which is one more reason for TearDown to reset the window explicitly.
    QStringList errors;
    QStringList documents;
    int registrationShown = 0;

  private:
    TIniCrossConfigOptions saved_;
};

// Looks at the window as constructed and never shown, so nothing from the language files or the
// first showing has been applied yet.
TEST_F(MainFormTest, LayoutNamesAndDesignTimeState) {
    TMainFrm* w = create();
    // The constructor also publishes the window through the global MainFrm.
    EXPECT_EQ(MainFrm, w);
    EXPECT_EQ(w->windowTitle(), "ORVELLE");
    EXPECT_EQ(w->centralWidget()->size(), QSize(714, 515));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()); // fixed size
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->font().family(), "Tahoma");
    EXPECT_EQ(w->font().pixelSize(), 11);

    // Every component the language files address, by its name.
    for (const char* name : {"pnlBackGround",
                             "Panel1",
                             "Panel2",
                             "Panel3",
                             "Panel4",
                             "pnl1",
                             "pnl2",
                             "pnl3",
                             "pnl13",
                             "btn1",
                             "btn2",
                             "btn3",
                             "btnfunc1",
                             "btnfunc2",
                             "btnfunc3",
                             "btnfunc4",
                             "btnfunc5",
                             "btnfunc6",
                             "btnlist1",
                             "btnlist2",
                             "btnlist3",
                             "btnlist4",
                             "btnlist5",
                             "btnlist6",
                             "Tools",
                             "actRegisteration1",
                             "actBrightness1",
                             "actContour1",
                             "actworkingHour1",
                             "actSetTime1",
                             "actPort1",
                             "actFAQ1",
                             "actUpgrade1",
                             "actContact1",
                             "actExit1",
                             "Language1",
                             "ComboBox1",
                             "chklst1",
                             "Area_A",
                             "Area_B",
                             "Area_C",
                             "crsld1",
                             "ShockwaveFlash1",
                             "imglogo",
                             "Timer1",
                             "actmgr1",
                             "mm1",
                             "SaveDialog1",
                             "OpenDialog1"})
        EXPECT_NE(w->findChild<QObject*>(QLatin1String(name)), nullptr) << name;

    // The areas stand side by side: 0 + 218 = 218 and 218 + 269 = 487. A change to one width moves
    // the left edge of the areas after it.
    EXPECT_EQ(w->Area_A->geometry(), QRect(0, 0, 218, 515));
    EXPECT_EQ(w->Area_B->geometry(), QRect(218, 0, 269, 515));
    EXPECT_EQ(w->Area_C->geometry(), QRect(487, 0, 218, 515));
    EXPECT_EQ(w->crsld1->geometry(), QRect(61, 181, 96, 96));
    // Exactly the rectangle of crsld1, so the two have to be moved and resized together.
    EXPECT_EQ(w->ShockwaveFlash1->geometry(), QRect(61, 181, 96, 96));
    EXPECT_EQ(w->crsld1->ModeWidth(), 8);
    EXPECT_EQ(w->crsld1->CircleCentreBetween(), 4);
    EXPECT_EQ(w->crsld1->DotRadius(), 1);
    EXPECT_EQ(w->crsld1->ProramShowStyle(), -1);
    EXPECT_EQ(w->crsld1->ProgramStyle(), TProgram::TNone);
    EXPECT_EQ(w->crsld1->ProgramName(), "None");
    EXPECT_EQ(w->crsld1->CornerColor(), clWhite);
    EXPECT_EQ(w->crsld1->TextColor(), clLime);
    EXPECT_TRUE(w->crsld1->Stop());
    EXPECT_FALSE(w->crsld1->Start());
    EXPECT_EQ(w->ShockwaveFlash1->Movie(), nullptr);
    // The far corner is 125 + 32 = 157 and 245 + 32 = 277, the same numbers as for crsld1 (61 + 96
    // and 181 + 96).
    EXPECT_EQ(w->Panel4->geometry(), QRect(125, 245, 32, 32));
    EXPECT_EQ(w->imglogo->geometry(), QRect(20, 392, 177, 48));
    EXPECT_EQ(w->btn1->size(), QSize(218, 48));
    EXPECT_EQ(w->btnlist6->size(), QSize(218, 48));
    EXPECT_EQ(w->btnfunc6->size(), QSize(81, 25));
    EXPECT_EQ(w->btnlist1->size(), QSize(24, 24));
    EXPECT_EQ(w->btn1->font().family(), "Comic Sans MS");
    EXPECT_EQ(w->pnl13->caption(), "SELECT A FUNCTION");
    EXPECT_EQ(w->pnl3->caption(), "MY PROGRAM");

    EXPECT_FALSE(w->Area_B->isEnabled());
    EXPECT_FALSE(w->Area_C->isEnabled());
    // isEnabled() is also false when a parent is disabled, so this proves that the buttons can't
    // be used, not which widget disables them.
    for (QPushButton* b : {w->btnfunc1, w->btnfunc2, w->btnfunc3, w->btnfunc4, w->btnfunc5, w->btnfunc6,
                           w->btnlist1, w->btnlist2, w->btnlist3, w->btnlist4, w->btnlist5, w->btnlist6})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // isHidden() is used because the window isn't shown yet: isVisible() would be false for every
    // child, while isHidden() is true only for those hidden on purpose.
    EXPECT_TRUE(w->btn3->isHidden());
    EXPECT_TRUE(w->ComboBox1->isHidden());
    // The interval is already set, but only the first showing starts the timer.
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 200);
    EXPECT_TRUE(w->FCurrentfrmClassName.isEmpty());
    EXPECT_EQ(w->FCurrentfrm, nullptr);
    // The mutex exists as soon as the window is constructed and is null again once the window is
    // destroyed.
    EXPECT_NE(AckMutex, nullptr);
    EXPECT_FALSE(SendingProgram);
}

TEST_F(MainFormTest, MenuShowsOnlyTheReachableEntries) {
    TMainFrm* w = create();
    QStringList shown;
    for (QAction* a : w->Tools->actions())
        if (a->isVisible()) shown.append(a->objectName());
    // Compares names and order. The other five of the ten actions stay in the menu and are merely
    // invisible, as the count below confirms.
    EXPECT_EQ(shown,
              (QStringList{"actRegisteration1", "actBrightness1", "actUpgrade1", "actContact1", "actExit1"}));
    QStringList all;
    for (QAction* a : w->Tools->actions())
        all.append(a->objectName());
    EXPECT_EQ(all.size(), 10);
    const QList<QAction*> bar = w->mm1->actions();
    // Fatal on failure, because the next lines index both entries.
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->menu(), w->Tools);
    // Tools opens a menu, while Language1 sits on the bar as a plain action that is triggered
    // directly.
    EXPECT_EQ(bar[1], w->Language1);
    for (QAction* a : w->Tools->actions())
        EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST_F(MainFormTest, FirstShowingAppliesLanguageCreatesRegisterAndFillsTables) {
    // Has to be written before show(). btnlist5 gets a caption here and a message text as well, to
    // settle which of the two is applied last.
    folder.write(QStringLiteral("language/ENGLISH/ENGLISH.ini"),
                 "[VCL]\r\nMainFrm.Caption=ORVELLE 4.8\r\nMainFrm.btn1.Caption=NEW\r\n"
                 "MainFrm.btnlist5.Caption=never shown\r\nMainFrm.Tools.Caption=Tools!\r\n"
                 "[Message]\r\nStartPreview=PREVIEW IT\r\n");
    TMainFrm* w = create();
    // Set by hand to show that the first showing clears it.
    w->RestartProgram = true;
    w->show();

    EXPECT_FALSE(w->RestartProgram);
    EXPECT_EQ(w->windowTitle(), "ORVELLE 4.8");
    EXPECT_EQ(w->btn1->text(), "NEW");
    EXPECT_EQ(w->Tools->title(), "Tools!");
    EXPECT_EQ(w->btnlist5->text(), "PREVIEW IT"); // the message text wins over the button's key
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Register"))).exists());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->ComboBox1->count(), 4);
    // The two tables run in parallel: an index taken from one must fit the other, so a skipped row
    // has to be missing from both.
    EXPECT_EQ(AnimNumbers, (std::vector<std::uint8_t>{12, 14, 15}));
    EXPECT_EQ(AnimParams, (std::vector<std::uint8_t>{3, 5, 6}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The showing happens once: a second show does not apply anything again.
    w->btn1->setText(QStringLiteral("changed"));
    w->hide();
    w->show();
    EXPECT_EQ(w->btn1->text(), "changed");
}

// Runs the calls queued for the message loop, and nothing else: unlike processEvents(), it fires no
// timer, so the start-up check's tick cannot come first however long the machine takes to get here.
void RunQueuedCalls() {
    // A null receiver means every object of this thread, and the event type limits delivery to
    // queued calls.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

TEST_F(MainFormTest, RegisterFolderThatCannotBeCreatedIsReportedAndStartUpGoesOn) {
    // A plain file with this name makes it impossible to create the folder.
    folder.write(QStringLiteral("Register"), "a file where the folder should be");
    TMainFrm* w = create();
    w->show();
    EXPECT_TRUE(errors.isEmpty()) << "told from the message loop, once the window is on the screen";
    RunQueuedCalls();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot Create "))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Register")));
    EXPECT_TRUE(w->Timer1->isActive());
    // The animation tables are still filled, so the failure stops neither this step nor the timer.
    EXPECT_EQ(AnimNumbers.size(), 3u);
}

TEST_F(MainFormTest, BadAnimationListIsReportedAndLeavesTheTablesAlone) {
    // Replaces the list from SetUp. The first row is valid and the second has three fields instead
    // of five.
    folder.write(QStringLiteral("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\nStar,14,x\r\n");
    // Values that don't occur in the file. Had the valid first row been stored before the second
    // was refused, 12 and 3 would show up here.
    AnimNumbers = {99};
    AnimParams = {98};
    TMainFrm* w = create();
    w->show();
    RunQueuedCalls();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Animation.txt"))) << errors[0].toStdString();
    // Lines are counted from 1 in the message.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("line 2"))) << errors[0].toStdString();
    EXPECT_EQ(AnimNumbers, std::vector<std::uint8_t>{99});
    EXPECT_EQ(AnimParams, std::vector<std::uint8_t>{98});
    EXPECT_TRUE(w->Timer1->isActive());
}

// Fires a running QTimer now, as the event loop does when its interval has passed: the timer's
// own timer event, so no real time goes by.
void FireTimer(QTimer* timer) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(timer->isActive());
    // QTimer reacts only to an event that carries its own timer id, so the id is taken from the
    // running timer.
    QTimerEvent event(timer->timerId());
    // Delivered synchronously: the timeout handler has finished when this returns.
    QCoreApplication::sendEvent(timer, &event);
}

TEST_F(MainFormTest, StartUpCheckOpensRegistrationForAShortMasterSerial) {
    struct Case {
        const char* serial;
        int opened;
    };
    // The limit lies at ten characters: 0 and 9 open the registration window, 10 and 11 don't.
    for (const Case& c : {Case{"", 1}, Case{"QX207-000", 1}, Case{"QX207-0001", 0}, Case{"QX207-00012", 0}}) {
        // All cases share one fixture, so the count of the previous case has to go.
        registrationShown = 0;
        IniCrossConfigOptions.setMasterCrossValue(QLatin1String(c.serial));
        TMainFrm* w = create();
        w->show();
        ASSERT_TRUE(w->Timer1->isActive());
        EXPECT_EQ(w->Timer1->interval(), 200);
        EXPECT_EQ(registrationShown, 0) << "nothing opens before the tick";
        FireTimer(w->Timer1);
        EXPECT_EQ(registrationShown, c.opened) << c.serial;
        EXPECT_FALSE(w->Timer1->isActive()) << "one tick only";
    }
}

TEST_F(MainFormTest, HelpDocumentFollowsTheLanguage) {
    // The samples mix upper and lower case on purpose; the spelling of the language name must not
    // matter.
    EXPECT_EQ(FaqDocumentFor(QStringLiteral("English")), "FAQ\\FAQ_en.pdf");
    EXPECT_EQ(FaqDocumentFor(QStringLiteral("FRANCAIS")), "FAQ\\FAQ_fr.pdf");
    EXPECT_EQ(FaqDocumentFor(QStringLiteral("nederlands")), "FAQ\\FAQ_hol.pdf");
    EXPECT_EQ(FaqDocumentFor(QStringLiteral("Italiano")), "FAQ\\FAQ_it.pdf");
    // A language without a document gives an empty name, and the action then opens nothing.
    EXPECT_EQ(FaqDocumentFor(QStringLiteral("DEUTSCH")), "");

    // The case differs from "FAQ\\FAQ_en.pdf". The action must find the file all the same and pass
    // on the path as it is spelled on disk.
    folder.write(QStringLiteral("faq/faq_EN.pdf"), "%PDF");
    TMainFrm* w = create();
    w->actFAQ->trigger();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0], folder.file(QStringLiteral("faq/faq_EN.pdf")));

    IniCrossConfigOptions.setLanguageValue(QStringLiteral("DEUTSCH"));
    w->actFAQ->trigger();
    // Still the one document from the English run.
    EXPECT_EQ(documents.size(), 1);
}

TEST_F(MainFormTest, LanguageMenuShowsTheLanguageWindowAndExitCloses) {
    TMainFrm* w = create();
    // A child of the main window, so resetting the window destroys it too; the test must not
    // delete it.
    auto* languages = new TfrmLanguageWnd(w);
    frmLanguageWnd = languages;
    languages->ReportError = [this](const QString& message) { errors.append(message); };
    w->show();
    w->Language1->trigger();
    EXPECT_TRUE(languages->isVisible());

    int closed = 0;
    // The lambda holds a reference to closed, which stays valid because the window is destroyed
    // before the test returns.
    QObject::connect(w, &TMainFrm::closed, [&] { ++closed; });
    w->actExit1->trigger();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w->isVisible());
    // Reset here rather than in TearDown, so that the globals can be checked afterwards; the later
    // reset then finds nothing to do.
    window.reset();
    EXPECT_EQ(frmLanguageWnd, nullptr);
    EXPECT_EQ(AckMutex, nullptr);
}

// A sender's frames written through the main window's writer: payload, frame, then the link. The simulated
// cross receives the bytes on the wire and decodes them.
TEST_F(MainFormTest, FrameFunctionsPutTheirFramesOnTheCross) {
    // These three are declared before closeFirst and so outlive the window, which is needed
    // because the link uses them.
    SimulatedCross sim;
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    TMainFrm* w = create();
    // The window and its link go before the cross and the windows the link writes to.
    struct CloseFirst {
        std::unique_ptr<TMainFrm>& window;
        // Runs on every way out of the test, including a failed ASSERT. The clock is declared
        // later and is gone by then, so its callback can't touch a destroyed window.
        ~CloseFirst() { window.reset(); }
    } closeFirst{window};
    {
        // Its windows are connected before it is handed to the main window; nothing in the test
        // deletes it afterwards.
        auto* link = new CrossHidLink(sim);
        ConnectLinkWindows(*link, &tips, &monitor);
        w->AttachHidLink(link);
    }
    SimulatedCrossClock clock(sim, [w] { return w->HidLink->ReportsReceived(); });
    // The device is looked for after this poll, and without one the frames below would have
    // nowhere to go.
    w->HidCtl->poll();
    ASSERT_NE(w->CrossHidDevice(), nullptr);

    const auto hex = [](const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); };
    struct Case {
        TProgramSendCmd cmd;
        const char* serial;
        int level; // the normal brightness the payload carries
        const char* wire;
    };
    // A frame is 7E, 01, ten serial bytes, the command, two bytes that read 00 00 without a
    // payload and 00 01 with one byte, the payload, two CRC bytes and 7E.
    const Case cases[] = {
        // Nothing to stuff.
        {TProgramSendCmd::TCmd_Over, "AB123-4567", 0,
         "7E 01 41 42 31 32 33 2D 34 35 36 37 D7 00 00 B7 40 7E"},
        // The "U" of the address is 55: stuffed, while the CRC covers the plain byte.
        {TProgramSendCmd::TCmd_Over, "AU123-4567", 0,
         "7E 01 41 7D E3 31 32 33 2D 34 35 36 37 D7 00 00 88 5B 7E"},
        // A payload built from the settings.
        {TProgramSendCmd::TCmd_Nor_Bright, "AB123-4567", 3,
         "7E 01 41 42 31 32 33 2D 34 35 36 37 C2 00 01 03 33 8C 7E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        // Leaves only this case's command to be found, as the size check below expects.
        sim.clearRecords();
        // Must come before both DataDecode and Write, since the brightness payload is built from
        // this setting: level 3 becomes the byte 03.
        IniCrossConfigOptions.setNor_BrightnessValue(c.level);
        const QByteArray serial(c.serial);
        // Built separately from the writer, as the value to compare with what the cross decoded.
        const Protocol::PayloadResult payload = Protocol::DataDecode(std::monostate{}, c.cmd, 0);
        ASSERT_TRUE(payload.Error.isEmpty()) << payload.Error.toStdString();
        EXPECT_TRUE(w->Writer.Write({c.cmd, serial}));
        const auto received = sim.commands();
        ASSERT_EQ(received.size(), 1u);
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(received[0].wire.toHex(' ').toStdString(), hex(c.wire).toHex(' ').toStdString());
        EXPECT_TRUE(received[0].crcOk);
        EXPECT_EQ(received[0].address, serial);
        EXPECT_EQ(received[0].command, Protocol::GetCmd2Byte(c.cmd));
        EXPECT_EQ(received[0].payload, payload.Payload);
        // Unstuffing what went on the wire gives the frame before stuffing back.
        const QByteArray plain = Protocol::Escape_Anti(received[0].wire);
        // 1 + 1 + 10 + 1 + 2 + 2 + 1 = 18 bytes surround the payload. The second case has 19 on
        // the wire, because 7D E3 stands for the single byte 55.
        EXPECT_EQ(plain.size(), 18 + payload.Payload.size());
        // Holds for the whole frame, so the 7E at either end must come through both directions
        // unchanged.
        EXPECT_EQ(Protocol::Escape(plain), received[0].wire);
    }
}

} // namespace
