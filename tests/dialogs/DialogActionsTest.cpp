// The main window's actions open the settings and contact windows, and the dialogs' frames go
// through the main window's link to the sign (all windows made by the start-up).
#include "CrossHidLink.h"
#include "FrmAbout.h"
#include "FrmBrightness.h"
#include "FrmCorrectionTemp.h"
#include "FrmRegister.h"
#include "FrmTips.h"
#include "FrmWorkingHour.h"
#include "HidController.h"
#include "IniCrossConfigStaticClass.h"
#include "LanguageFiles.h"
#include "MainForm.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "Startup.h"
#include "TempFolder.h"
#include "URLLabel.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFrmContour.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the program's own start-up on a simulated cross, triggers the main window's actions and
// compares the frames the cross recorded. A modal dialog keeps its action from returning until it
// closes, so the tests queue the user's steps with a zero timer first and the dialog's event loop
// runs them. The settings, the selection and the message texts are globals shared by all forms, so
// the fixture restores or empties them after each test.
class DialogActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        LoadCrossConfigOptions();
        // Must follow the load, which would otherwise replace it. The contour and working hour
        // test expects this value as the address of its frames.
        IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("MA111-0001"));
        Startup::CreateForms(&sim);
        MainFrm->HidCtl->poll();
        ASSERT_NE(MainFrm->CrossHidDevice(), nullptr);
        clock =
            std::make_unique<SimulatedCrossClock>(sim, [] { return MainFrm->HidLink->ReportsReceived(); });
    }
    void TearDown() override {
        // Goes first because its callback reaches through MainFrm, which the next call takes down.
        clock.reset();
        Startup::DestroyForms();
        SendInProgress = false;
        SelectedSNList.clear();
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
        IniCrossConfigOptions = saved_;
    }
    // Tools > entry, picked with the mouse. A modal window it opens runs before this returns: inside
    // is what the user does there.
    static void chooseFromTools(QAction* entry, const std::function<void()>& inside) {
        QMenuBar* bar = MainFrm->mm1;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(MainFrm->Tools->menuAction()).center());
        // A failed assertion leaves only this helper, not the calling test; the entry is then not
        // clicked and inside does not run.
        ASSERT_TRUE(QTest::qWaitFor([] { return MainFrm->Tools->isVisible(); }, 30000));
        // Queued only after the wait above, since waiting processes events and would run inside
        // before any dialog exists. Queued before the click below, since that click does not
        // return while a modal window is open.
        QTimer::singleShot(0, inside);
        QTest::mouseClick(MainFrm->Tools, Qt::LeftButton, {}, MainFrm->Tools->actionGeometry(entry).center());
    }
    std::vector<int> commands() const {
        std::vector<int> c;
        for (const auto& cmd : sim.commands())
            c.push_back(cmd.command);
        return c;
    }

    TempProgramFolder folder;
    SimulatedCross sim;
    std::unique_ptr<SimulatedCrossClock> clock;

  private:
    TIniCrossConfigOptions saved_;
};

TEST_F(DialogActionsTest, BrightnessActionOpensTheModalDialogWhoseFramesGoThroughTheMainWindow) {
    // Stands in for the selection window: it picks one cross and reports success, so no second
    // window waits for input.
    frmBrightnessWnd->ShowCrossSelection = [] {
        SelectedSNList = "AB123-4567";
        return true;
    };
    // Noted while the dialog is open, because Button1 closes it and nothing could be seen of its
    // modality once trigger() returns.
    bool modal = false;
    QTimer::singleShot(0, frmBrightnessWnd, [&] {
        modal = frmBrightnessWnd->isModal() && frmBrightnessWnd->isVisible();
        frmBrightnessWnd->RzToolButton2->click();
        frmBrightnessWnd->Button1->click();
    });
    MainFrm->actBrightness->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(frmBrightnessWnd->isVisible());
    EXPECT_EQ(commands(), (std::vector<int>{0xC2, 0xD7}));
    EXPECT_EQ(sim.commands()[0].payload, QByteArray(1, '\x01'));
    EXPECT_FALSE(SendInProgress);
    EXPECT_TRUE(frmTipsWnd->Button1->isEnabled());
}

// The progress window of a finished send, left open, gives way to the windows opened next: the
// brightness is sent from its modal dialog, which closes; the main window is usable at once, and the
// registration window opened from the menu is the one above it that gets the keyboard.
TEST_F(DialogActionsTest, FinishedProgressWindowLeftOpenGivesWayToTheNextWindow) {
    MainFrm->ReportError = [](const QString&) {}; // this folder has no animation list
    MainFrm->show();
    frmBrightnessWnd->ShowCrossSelection = [] {
        SelectedSNList = "AB123-4567";
        return true;
    };
    {
        chooseFromTools(MainFrm->actBrightness1, [] {
            QTest::mouseClick(frmBrightnessWnd->RzToolButton2, Qt::LeftButton);
            QTest::mouseClick(frmBrightnessWnd->Button1, Qt::LeftButton);
        });
    }
    EXPECT_EQ(commands(), (std::vector<int>{0xC2, 0xD7}));
    // The rest of the test depends on this window still being open; were it closed, the checks on
    // giving way would pass without proving anything.
    ASSERT_TRUE(frmTipsWnd->isVisible());
    EXPECT_TRUE(frmTipsWnd->Button1->isEnabled());
    EXPECT_FALSE(frmTipsWnd->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // A modal window left behind would block the main window's menu, which is used again below.
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);

    bool opened = false;
    chooseFromTools(MainFrm->actRegisteration1, [&] {
        // Focus arrives from the window system some time after the window is shown, so it is
        // waited for. The result is checked after the menu helper returns, which also catches the
        // case where this function never ran.
        opened = QTest::qWaitFor(
            [] { return QGuiApplication::focusWindow() == frmRegisterWnd->windowHandle(); }, 30000);
        EXPECT_EQ(QGuiApplication::modalWindow(), frmRegisterWnd->windowHandle());
        // Either outcome is accepted: the progress window is gone, or it is still visible but no
        // longer kept on top.
        EXPECT_FALSE(frmTipsWnd->isVisible() &&
                     frmTipsWnd->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        // The keyboard, as the window system delivers it: into the first box, then Escape closes.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Q);
        // The key went to the focus window and not to a named box, so the text landing here shows
        // that Edit4 holds the focus.
        EXPECT_EQ(frmRegisterWnd->Edit4->text(), "Q");
        // Also ends the modal loop; without it chooseFromTools would not return.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(frmRegisterWnd->isVisible());
}

TEST_F(DialogActionsTest, ContourAndWorkingHourActionsAreModal) {
    bool contourModal = false;
    QTimer::singleShot(0, frmContour, [&] {
        contourModal = frmContour->isModal() && frmContour->isVisible();
        frmContour->close();
    });
    MainFrm->actContour->trigger();
    EXPECT_TRUE(contourModal);

    bool hoursModal = false;
    QTimer::singleShot(0, frmWorkingHourWnd, [&] {
        hoursModal = frmWorkingHourWnd->isModal() && frmWorkingHourWnd->isVisible();
        frmWorkingHourWnd->btnOK->click();
    });
    MainFrm->actworkingHour->trigger();
    EXPECT_TRUE(hoursModal);
    // Nothing clears the record between the two dialogs, so this is the full list for both, in the
    // order sent.
    EXPECT_EQ(commands(), (std::vector<int>{0xC4, 0xC7, 0xC6}));
    for (const auto& c : sim.commands())
        EXPECT_EQ(c.address, "MA111-0001");
}

TEST_F(DialogActionsTest, CorrectionAndContactWindowsOpenWithoutModality) {
    // No timer is needed here: the window is not modal, so trigger() returns while it is still
    // open and the test can go on using it.
    MainFrm->actPort->trigger();
    EXPECT_TRUE(frmCorrectionTempWnd->isVisible());
    EXPECT_FALSE(frmCorrectionTempWnd->isModal());
    frmCorrectionTempWnd->Button2->click();
    EXPECT_EQ(commands(), (std::vector<int>{0xCA}));
    EXPECT_TRUE(frmCorrectionTempWnd->isVisible());

    // Set before the action, because the contact window picks its panel from this setting when it
    // is shown.
    IniCrossConfigOptions.setLanguageValue(QStringLiteral("italiano"));
    MainFrm->actContact->trigger();
    EXPECT_TRUE(frmAboutWnd->isVisible());
    EXPECT_FALSE(frmAboutWnd->isModal());
    EXPECT_FALSE(frmAboutWnd->pnl4->isHidden());
    EXPECT_TRUE(frmAboutWnd->pnl2->isHidden());
}

TEST_F(DialogActionsTest, TheLanguageReachesTheDialogs) {
    // The fixture's own folder is a temporary one, so the language texts are taken from the source
    // tree's data folder until the end of the test.
    AppPaths::setProgramFolder(QStringLiteral(ORVELLE_SOURCE_DIR "/data"));
    MainFrm->SetLanguage(QStringLiteral("ENGLISH"));
    EXPECT_EQ(frmBrightnessWnd->windowTitle(), "Brightness");
    EXPECT_EQ(frmBrightnessWnd->RzToolButton4->toolTip(), "High brightness");
    EXPECT_EQ(frmWorkingHourWnd->findChild<QLabel*>("Label1")->text(), "Monday");
    EXPECT_EQ(frmWorkingHourWnd->chk1->text(), "Switch the cross off at");
    EXPECT_EQ(frmWorkingHourWnd->btnOK->text(), "Confirm");
    QAction* n9 = nullptr;
    for (QAction* a : frmWorkingHourWnd->pm1->actions())
        if (a->objectName() == "N9") n9 = a;
    ASSERT_NE(n9, nullptr);
    EXPECT_EQ(n9->text(), "09");
    EXPECT_EQ(frmContour->rgContour->itemText(2), "Animated");
    // Items count from 0, so index 5 is the sixth entry, Com6.
    EXPECT_EQ(frmCorrectionTempWnd->rdcom->itemText(5), "Com6");
    EXPECT_EQ(frmAboutWnd->URLLabel[7]->text(), "Download the remote support tool");
    EXPECT_FALSE(AskTimeClose.isEmpty());
    MainFrm->SetLanguage(QStringLiteral("FRANCAIS"));
    // Checks only that the text changed, which shows that a second SetLanguage() replaces what the
    // first one put in place.
    EXPECT_NE(frmWorkingHourWnd->findChild<QLabel*>("Label1")->text(), "Monday");
    AppPaths::setProgramFolder(folder.path());
}

} // namespace
