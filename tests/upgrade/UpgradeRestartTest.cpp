// The end of a completed upgrade inside the real message loop: the user's clicks reach the modal
// upgrade dialog, the messages are real message boxes closed with Enter, and the application's own
// quit ends the loop. Only the start of the new process is replaced.
#include "AppPaths.h"
#include "CrossHidLink.h"
#include "HidController.h"
#include "IniCrossConfigStaticClass.h"
#include "MainForm.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "Startup.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "UpGrade.h"
#include "UpgradeTestSupport.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(UpgradeRestart, AfterCompleteTheProgramEndsAndStartsItselfAgain) {
    const TIniCrossConfigOptions savedSettings = IniCrossConfigOptions;
    TempProgramFolder folder;
    folder.write("CrossConfig.ini", "[MasterCross]\r\nValue=AB123-4567\r\n");
    folder.write("language/ENGLISH/Animation.txt", "Heart,12,x,3,1\r\n");
    folder.write("Register/RegisterSlave.txt",
                 TextGridFormat::Encode({{"1", "AB123-4567", "0", "1", "0", "1"}}));
    const QString package = folder.file("Pack.cross");
    ASSERT_TRUE(MakeZip(package, {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}}));

    SimulatedCross cross;
    cross.setVersionBytes({0x00, 0x00, 0x01, 0x0B});
    std::vector<QStringList> launches;
    QStringList boxes;
    bool stuck = false;
    bool dialogClosedBeforeTheEnd = false;

    Startup::Seams seams;
    seams.delay = [](std::uint32_t) {};
    seams.launch = [&](const QString&, const QStringList& arguments) {
        launches.push_back(arguments);
        return true;
    };
    seams.transport = &cross;
    seams.exec = [&] {
        MainFrm->HidCtl->poll();
        SimulatedCrossClock clock(cross, [] { return MainFrm->HidLink->ReportsReceived(); });
        frmUpgrade->ChoosePackage = [&] { return package; };

        // The user reads each message and presses OK (Enter).
        QTimer boxReader;
        QObject::connect(&boxReader, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                QTest::keyClick(box, Qt::Key_Enter);
            }
        });
        boxReader.start(1);
        // Only when the end never comes: the loop is left by force, and the test fails. The three
        // steps take a second or two; the limit leaves room for a loaded machine.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        QObject::connect(&failsafe, &QTimer::timeout, [&] {
            stuck = true;
            QCoreApplication::exit(99);
        });
        failsafe.start(60000);

        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                // Inside the modal dialog: the three steps, each by its button.
                QTest::mouseClick(frmUpgrade->btn1, Qt::LeftButton);
                QTest::mouseClick(frmUpgrade->btn2, Qt::LeftButton);
                QTest::mouseClick(frmUpgrade->btn3, Qt::LeftButton);
            });
            MainFrm->actUpgrade->trigger(); // modal: returns when the dialog closes
            dialogClosedBeforeTheEnd = !frmUpgrade->isVisible();
        });
        const int result = QApplication::exec();
        failsafe.stop();
        boxReader.stop();
        return result;
    };
    const int result = Startup::Run(seams);
    IniCrossConfigOptions = savedSettings;

    EXPECT_FALSE(stuck) << "the program stayed open after the upgrade; messages: "
                        << boxes.join('|').toStdString();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dialogClosedBeforeTheEnd);
    EXPECT_EQ(boxes, (QStringList{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText}));
    EXPECT_EQ(launches, std::vector<QStringList>{QStringList{Startup::RestartParameter}});
    EXPECT_EQ(MainFrm, nullptr);
}

} // namespace
