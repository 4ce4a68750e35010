// The start-up sequence: units, start window, windows in order, the loop, restart and shut-down.
#include "Startup.h"
#include "AnimaIni.h"
#include "CRC8_16_32.h"
#include "FrmAbout.h"
#include "FrmAnima.h"
#include "FrmBrightness.h"
#include "FrmCorrectionTemp.h"
#include "FrmCrossSnList.h"
#include "FrmDATAMonitor.h"
#include "FrmLanguage.h"
#include "FrmPreView.h"
#include "FrmRegister.h"
#include "FrmTips.h"
#include "FrmWorkingHour.h"
#include "HidController.h"
#include "IniCrossConfigStaticClass.h"
#include "IniUpdataAnimation.h"
#include "MainForm.h"
#include "SimulatedCross.h"
#include "Start.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "UpGrade.h"
#include "dataTypelib.h"
#include "uFrmContour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// One recorded request to start a process; the tests never start a real one.
struct Launch {
    QString program;
    QStringList arguments;
};

// Gives each test a program folder of its own, replaceable start-up steps and a record of what
// they were asked. The forms and settings are globals, so whatever a test leaves behind is cleared
// in TearDown.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        // One valid entry, enough for the start-up to find an animation list. Without the file a
        // problem is reported in a message box, as a later test shows.
        folder.write(QStringLiteral("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\n");
    }
    void TearDown() override {
        // Runs even when a failed ASSERT left the test early, and again after tests that destroyed
        // the forms themselves. The folder is a member, so it still exists while the windows
        // close.
        Startup::DestroyForms();
        IniCrossConfigOptions = saved_;
    }

    // Replaces only the wait and the process start; the transport and the message loop are left to
    // each test. The functions hold a pointer to the fixture, so the result must not be kept
    // beyond the test.
    Startup::Seams fakes() {
        Startup::Seams seams;
        // Returns at once instead of waiting, and notes the length asked for and which windows
        // existed at that moment.
        seams.delay = [this](std::uint32_t ms) {
            delays.push_back(ms);
            startWindowShown = frmStart && frmStart->isVisible();
            mainWindowDuringDelay = MainFrm;
        };
        seams.launch = [this](const QString& program, const QStringList& arguments) {
            launches.push_back({program, arguments});
            return true;
        };
        return seams;
    }

    TempProgramFolder folder;
    std::vector<std::uint32_t> delays;
    std::vector<Launch> launches;
    bool startWindowShown = false;
    // Starts as an address that is not null and is never followed. A null found after the run
    // therefore proves that the delay was called and saw no main window, which a null start value
    // could not show.
    TMainFrm* mainWindowDuringDelay = reinterpret_cast<TMainFrm*>(1);

  private:
    TIniCrossConfigOptions saved_;
};

TEST_F(StartupTest, WindowsAreCreatedInOrderMainWindowFirst) {
    SimulatedCross cross;
    const QList<QWidget*> created = Startup::CreateForms(&cross);
    ASSERT_NE(MainFrm, nullptr);
    // The expected order of construction after the main window. The same list serves as the filter
    // for the main window's children below.
    const QList<QWidget*> others{frmPlayProgram,    frmRegisterWnd,    frmBrightnessWnd, frmWorkingHourWnd,
                                 FrmCrossSnListWnd, frmDataMonitorWnd, frmTipsWnd,       frmCorrectionTempWnd,
                                 frmAboutWnd,       frmAnimationWnd,   frmLanguageWnd,   frmUpgrade,
                                 frmContour};
    // The order observed, not the order of a list: every other window is made with the main window
    // as its parent, so the main window came first, and each joins the main window's children as
    // it is constructed, so their order among its children is the order of construction.
    QList<QWidget*> observed{MainFrm};
    for (QWidget* w : others) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), MainFrm) << w->metaObject()->className();
    }
    // The main window's children also include its own controls, so only the windows listed above
    // are picked out, in the order in which they stand.
    for (QObject* child : MainFrm->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && others.contains(w)) observed.append(w);
    }
    QStringList classes;
    for (QWidget* w : observed)
        classes.append(QLatin1String(w->metaObject()->className()));
    // Class names are compared instead of pointers so that a failure shows which window is out of
    // place.
    EXPECT_EQ(classes, (QStringList{"TMainFrm", "TfrmPlayProgram", "TfrmRegisterWnd", "TfrmBrightnessWnd",
                                    "TfrmWorkingHourWnd", "TFrmCrossSnListWnd", "TfrmDataMonitorWnd",
                                    "TfrmTipsWnd", "TfrmCorrectionTempWnd", "TfrmAboutWnd",
                                    "TfrmAnimationWnd", "TfrmLanguageWnd", "TfrmUpgrade", "TfrmContour"}));
    // And the list returned tells that same order.
    EXPECT_EQ(created, observed);
    for (QWidget* w : created)
        EXPECT_FALSE(w->isVisible());
    EXPECT_NE(AckMutex, nullptr); // made by the main window's creation
    // The upgrade dialog keeps its fixed English texts.
    QList<QWidget*> translated(created.begin(), created.end());
    translated.removeAll(frmUpgrade);
    // Both the members and their order must agree: the windows that follow the language are the
    // created ones without the upgrade dialog.
    EXPECT_EQ(translated, LanguageAwareWindows());
    // The preview and the chooser work on the main window's list and open from its buttons.
    EXPECT_NE(frmPlayProgram->Program, nullptr);
    EXPECT_EQ(frmAnimationWnd->Program, frmPlayProgram->Program);
    // The hook has to be set before the next line can call it, hence ASSERT.
    ASSERT_TRUE(MainFrm->PlayProgramWnd);
    EXPECT_EQ(MainFrm->PlayProgramWnd(), frmPlayProgram);
    EXPECT_TRUE(MainFrm->ShowAnimationWnd);

    // The HID link is attached, and its first enumeration waits for the message loop.
    ASSERT_NE(MainFrm->HidCtl, nullptr);
    EXPECT_EQ(MainFrm->HidCtl->objectName(), "HidCtl");
    EXPECT_TRUE(MainFrm->HidCtl->isPolling());
    // The cross is plugged in while polling is already on, but no events are processed in this
    // test, so the timer has had no chance to find it and the device stays null.
    cross.addCross();
    EXPECT_EQ(MainFrm->CrossHidDevice(), nullptr);

    // Called before the test ends because the simulated cross is a local that would be gone by the
    // time TearDown runs. Every form pointer must be null afterwards, so that no code can reach a
    // deleted window through its global.
    Startup::DestroyForms();
    EXPECT_EQ(MainFrm, nullptr);
    EXPECT_EQ(frmLanguageWnd, nullptr);
    EXPECT_EQ(frmRegisterWnd, nullptr);
    EXPECT_EQ(FrmCrossSnListWnd, nullptr);
    EXPECT_EQ(frmTipsWnd, nullptr);
    EXPECT_EQ(frmDataMonitorWnd, nullptr);
    EXPECT_EQ(frmUpgrade, nullptr);
    EXPECT_EQ(frmBrightnessWnd, nullptr);
    EXPECT_EQ(frmWorkingHourWnd, nullptr);
    EXPECT_EQ(frmCorrectionTempWnd, nullptr);
    EXPECT_EQ(frmAboutWnd, nullptr);
    EXPECT_EQ(frmContour, nullptr);
    EXPECT_EQ(frmPlayProgram, nullptr);
    EXPECT_EQ(frmAnimationWnd, nullptr);
    EXPECT_EQ(AckMutex, nullptr);
}

TEST_F(StartupTest, RestartOnlyWhenAsked) {
    std::vector<Launch> calls;
    auto launch = [&](const QString& program, const QStringList& arguments) {
        calls.push_back({program, arguments});
        // The result of the launch does not change the answer: RestartIfRequested returns true
        // because a restart was asked for, not because it succeeded.
        return false; // a failed restart goes unnoticed
    };
    EXPECT_FALSE(Startup::RestartIfRequested(false, launch));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Startup::RestartIfRequested(true, launch));
    ASSERT_EQ(calls.size(), 1u);
    // The restart runs the same executable again, with one argument that tells it from a normal
    // start.
    EXPECT_EQ(calls[0].program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(calls[0].arguments, QStringList{"Restar"});
}

// Goes through Run from the start window to the clean-up. The windows are gone when Run returns,
// so what concerns them is noted inside the replaced delay and loop and checked afterwards.
TEST_F(StartupTest, WholeRunWithRestartAndNothingSaved) {
    const QByteArray settings = "[MasterCross]\r\nValue=AB123-4567\r\n[Language]\r\nValue=english\r\n";
    folder.write(QStringLiteral("CrossConfig.ini"), settings);
    folder.write(QStringLiteral("language/ENGLISH/english.ini"), "[Message]\r\nStartPreview=PREVIEW\r\n");
    // Cleared first, so that the value found after the run must have been set by the start-up and
    // not left over from an earlier test.
    CRC8_16_32::Crc16Polynomial = 0;

    SimulatedCross cross;
    Startup::Seams seams = fakes();
    seams.transport = &cross;
    bool visibleInLoop = false;
    QString previewText;
    bool animationObjectsEmpty = false;
    // Stands in for the message loop: it is called once everything is built and shown, and when it
    // returns the shut-down begins.
    seams.exec = [&] {
        // Created by the unit initialisations, with nothing loaded.
        animationObjectsEmpty =
            AnmiIniOptions && IniOptionsUpAnmi && AnmiIniOptions->FsettingStaticFrame == 0 &&
            AnmiIniOptions->FCountryENGLISH.isEmpty() && IniOptionsUpAnmi->FConfigLine == 0;
        visibleInLoop = MainFrm && MainFrm->isVisible();
        previewText = MainFrm->btnlist5->text();
        MainFrm->RestartProgram = true; // as a completed upgrade leaves it
        MainFrm->close();
        // A value other than 0, so that the check on Run's result shows the loop's exit code being
        // passed through.
        return 3;
    };
    EXPECT_EQ(Startup::Run(seams), 3);

    // Exactly one wait, of 3.5 seconds, is asked for in the whole run.
    EXPECT_EQ(delays, std::vector<std::uint32_t>{3500});
    EXPECT_TRUE(startWindowShown);
    EXPECT_EQ(mainWindowDuringDelay, nullptr); // no window but the start window during the wait
    EXPECT_EQ(frmStart, nullptr);
    EXPECT_TRUE(visibleInLoop);
    // PREVIEW stands only in the language file written above, so the button shows that the file
    // was read and applied before the loop began.
    EXPECT_EQ(previewText, "PREVIEW");
    EXPECT_EQ(CRC8_16_32::Crc16Polynomial, 0x1021);
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "AB123-4567");
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Register"))).exists());

    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, QStringList{"Restar"});
    EXPECT_EQ(MainFrm, nullptr);
    EXPECT_EQ(AckMutex, nullptr);
    EXPECT_TRUE(StartPreview.isEmpty()); // shared texts released
    EXPECT_TRUE(animationObjectsEmpty);
    EXPECT_EQ(AnmiIniOptions, nullptr);
    EXPECT_EQ(IniOptionsUpAnmi, nullptr);
    // The comparison is byte for byte, so even rewriting the same settings with another layout
    // would fail.
    EXPECT_EQ(folder.read(QStringLiteral("CrossConfig.ini")), settings); // not saved at the end
}

TEST_F(StartupTest, NoRestartWithoutTheRequest) {
    SimulatedCross cross;
    Startup::Seams seams = fakes();
    seams.transport = &cross;
    // Leaves RestartProgram as the start-up set it, which must mean no restart.
    seams.exec = [] { return 0; };
    EXPECT_EQ(Startup::Run(seams), 0);
    EXPECT_TRUE(launches.empty());
    // There was no settings file to begin with, and neither the start nor the shut-down may create
    // one.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("CrossConfig.ini"))));
}

// What a message box showed, and what stood behind it.
struct ShownBox {
    QString caption;
    QString text;
    // Both pointers are looked at only after Run has destroyed the windows, so they may be
    // compared with each other but never followed.
    QWidget* owner = nullptr;
    QWidget* mainWindow = nullptr;
    bool mainWindowOnScreen = false;
};

TEST_F(StartupTest, StartUpProblemsAreToldInFrontOfTheShownMainWindow) {
    struct Case {
        const char* name;
        // Damages a folder that was in order, so each case differs from a good start only by its
        // own fault.
        std::function<void(TempProgramFolder&)> spoil;
        QStringList expected;
    };
    const auto noList = [](TempProgramFolder& f) {
        QFile::remove(f.file(QStringLiteral("language/ENGLISH/Animation.txt")));
    };
    // A plain file takes the name Register, so the folder of that name cannot be created.
    const auto fileForRegister = [](TempProgramFolder& f) { f.write(QStringLiteral("Register"), "a file"); };
    const Case cases[] = {
        {"no animation list", noList, {"Animation.txt"}},
        {"Register cannot be made", fileForRegister, {"Cannot Create "}},
        // Several problems share one box.
        {"both",
         [&](TempProgramFolder& f) {
             noList(f);
             fileForRegister(f);
         },
         {"These problems came up when the program started:\nCannot Create ", "Animation.txt"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the damage of one from reaching the next.
        TempProgramFolder caseFolder;
        caseFolder.write(QStringLiteral("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\n");
        c.spoil(caseFolder);

        // Whatever box opens is looked at and closed from inside its own loop.
        std::vector<ShownBox> boxes;
        // A message box blocks its caller in a loop of its own, so only something driven by events
        // can reach it. A timer with interval 0 fires on each pass of that loop too.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // windowHandle() is null until the native window has been created, so it is tested
            // before its visibility is asked.
            boxes.push_back({box->windowTitle(), box->text(), box->parentWidget(), MainFrm,
                             MainFrm && MainFrm->windowHandle() && MainFrm->windowHandle()->isVisible()});
            // Ends the box's own loop, so that the start-up can go on.
            box->done(QMessageBox::Ok);
        });
        watch.start();

        SimulatedCross cross;
        Startup::Seams seams = fakes();
        seams.transport = &cross;
        seams.exec = [&] {
            // Lets the events run until a box has been seen, but for 20 passes at most, so that a
            // missing box fails the check below instead of hanging the test.
            for (int i = 0; i < 20 && boxes.empty(); ++i)
                QCoreApplication::processEvents();
            MainFrm->close();
            return 0;
        };
        Startup::Run(seams);

        // Also covers the case with two faults, which must give one box and not two. ASSERT guards
        // the accesses to boxes[0].
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(boxes[0].mainWindowOnScreen) << c.name;
        EXPECT_EQ(boxes[0].owner, boxes[0].mainWindow) << c.name;
        EXPECT_EQ(boxes[0].caption, "ORVELLE") << c.name;
        for (const QString& expected : c.expected)
            EXPECT_TRUE(boxes[0].text.contains(expected)) << c.name << ": " << boxes[0].text.toStdString();
    }
}

TEST_F(StartupTest, RegistrationFromTheMenuMakesTheWindowOpenedAtStartModal) {
    // No master serial yet: the start-up check opens the registration window without modality.
    IniCrossConfigOptions.setMasterCrossValue(QString());
    IniCrossConfigOptions.setLanguageValue(QStringLiteral("ENGLISH"));
    SimulatedCross cross;
    Startup::CreateForms(&cross);
    MainFrm->show();
    QCoreApplication::processEvents();
    // Called directly instead of waiting for the timer to fire.
    MainFrm->Timer1Timer();
    ASSERT_TRUE(frmRegisterWnd->isVisible());
    ASSERT_FALSE(frmRegisterWnd->isModal());

    // A cross entered meanwhile must survive the reopening.
    QTest::keyClicks(frmRegisterWnd->Edit4, QStringLiteral("31"));
    QTest::keyClicks(frmRegisterWnd->Edit5, QStringLiteral("415"));
    QTest::keyClicks(frmRegisterWnd->Edit6, QStringLiteral("2653"));
    // Turns the serial typed in three parts into one row of the list, which is the state that must
    // survive.
    QTest::mouseClick(frmRegisterWnd->Button2, Qt::LeftButton);
    ASSERT_EQ(frmRegisterWnd->NextGrid2->RowCount(), 1);

    QStringList warnings;
    // Qt takes a plain function as message handler, so the lambda cannot capture anything. This
    // static pointer is its way to the local list.
    static QStringList* captured = nullptr;
    captured = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (captured) captured->append(m);
        });

    // looks counts the ticks with the registration window modal in front, ticks the others. The -1
    // in rowsWhileModal remains if the window was never seen modal, which no real row count could
    // be mistaken for.
    int looks = 0;
    int ticks = 0;
    bool modalInFront = false;
    int rowsWhileModal = -1;
    QTimer watch;
    watch.setInterval(0);
    // Drives the test from inside the window's modal loop: the first look records the state and
    // asks for the window again, the second closes it. Two ticks are needed so that the effect of
    // the second request can show.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != frmRegisterWnd) {
            // Never modal: close it so that whatever loop runs it ends.
            if (++ticks > 50) {
                // Gives up on the 51st tick without modality, so that a failure ends the test
                // instead of leaving it in a loop.
                watch.stop();
                frmRegisterWnd->reject();
            }
            return;
        }
        ++looks;
        if (looks == 1) {
            modalInFront = frmRegisterWnd->isVisible() && frmRegisterWnd->isModal();
            rowsWhileModal = frmRegisterWnd->NextGrid2->RowCount();
            MainFrm->actRegisteration1->trigger(); // asked again: brought forward, no second loop
            return;
        }
        watch.stop();
        // Escape rejects the dialog and ends its loop, which lets the outer trigger() return.
        QTest::keyClick(frmRegisterWnd, Qt::Key_Escape);
    });
    watch.start();
    // Does not return until the modal window is closed, so the timer has to be running already. Qt
    // ignores a change of modality on a visible window, so the one opened at start has to be
    // hidden and shown again to become modal.
    MainFrm->actRegisteration1->trigger();

    // The former handler is back before the pointer is cleared, so no message arrives in between
    // with nowhere to go.
    qInstallMessageHandler(previous);
    captured = nullptr;
    EXPECT_TRUE(modalInFront);
    EXPECT_EQ(rowsWhileModal, 1);
    EXPECT_FALSE(frmRegisterWnd->isVisible());
    EXPECT_FALSE(frmRegisterWnd->isModal()) << "the next start-up check opens it without modality again";
    // Qt warns of a recursive call when exec() is entered on a dialog whose loop is already
    // running. The absence of that warning shows that the second request started no loop.
    EXPECT_FALSE(warnings.join('\n').contains(QLatin1String("Recursive")))
        << warnings.join('\n').toStdString();
    EXPECT_TRUE(folder.read(QStringLiteral("Register/RegisterSlave.txt")).size() > 4);
    Startup::DestroyForms(); // before the simulated cross goes
}

} // namespace
