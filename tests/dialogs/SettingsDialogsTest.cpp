// The brightness, contour and temperature correction dialogs: what they show, what they store
// and write to CrossConfig.ini, and the frames that reach the simulated cross.
#include "DialogTestSupport.h"
#include "FileLayer.h"
#include "FrmBrightness.h"
#include "FrmCorrectionTemp.h"
#include "FrmWorkingHour.h"
#include "IniFile.h"
#include "VclControls.h"
#include "uFrmContour.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <memory>

namespace {

using Reply = SimulatedCross::Reply;

class BrightnessTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        wnd.Writer = writer;
        wnd.ReportError = [this](const QString& e) { errors.append(e); };
        wnd.ShowCrossSelection = [this] {
            ++selectionShown;
            SelectedSNList = selection;
            return selectionOk;
        };
    }
    std::vector<int> pictures() const {
        std::vector<int> p;
        for (const QToolButton* b :
             {wnd.RzToolButton1, wnd.RzToolButton2, wnd.RzToolButton3, wnd.RzToolButton4})
            p.push_back(TfrmBrightnessWnd::ShownPicture(b));
        return p;
    }

    TfrmBrightnessWnd wnd;
    QByteArray selection = "AB123-4567";
    bool selectionOk = true;
    int selectionShown = 0;
};

TEST_F(BrightnessTest, ShowsTheStoredLevelAndOffersLevelsOneToThree) {
    wnd.show();
    EXPECT_EQ(wnd.ChosenLevel(), 3);
    EXPECT_EQ(pictures(), (std::vector<int>{4, 5, 6, 3})); // the fourth button chosen
    EXPECT_TRUE(wnd.RzToolButton1->isHidden());
    for (const QToolButton* b : {wnd.RzToolButton2, wnd.RzToolButton3, wnd.RzToolButton4})
        EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(wnd.ImageList1.size(), 8);

    wnd.RzToolButton2->click();
    EXPECT_EQ(wnd.ChosenLevel(), 1);
    EXPECT_EQ(pictures(), (std::vector<int>{4, 1, 6, 7}));
    // A stored level outside 0-3 shows no button chosen.
    IniCrossConfigOptions.setNor_BrightnessValue(7);
    wnd.FormShow();
    EXPECT_EQ(pictures(), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_FALSE(settingsFileExists()); // choosing stores nothing
}

TEST_F(BrightnessTest, UnchangedLevelWritesNoFileButStillAsksAndSends) {
    wnd.show();
    wnd.Button1->click();
    EXPECT_FALSE(settingsFileExists());
    EXPECT_EQ(selectionShown, 1);
    EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xC2, hex("03")}, {"AB123-4567", 0xD7, {}}}));
    EXPECT_TRUE(sequenceFinished());
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
    EXPECT_FALSE(wnd.isVisible());
}

TEST_F(BrightnessTest, ChangedLevelIsSavedBeforeSendingToEveryChosenCross) {
    selection = "AB123-4567CD890-1234EF555-0000xyz"; // a rest shorter than 10 is ignored
    wnd.show();
    wnd.RzToolButton3->click();
    wnd.Button1->click();
    const QByteArray expected =
        freshSettings({{"[Nor_Brightness]\r\nValue=3", "[Nor_Brightness]\r\nValue=2"}});
    EXPECT_EQ(settingsFile(), expected);
    EXPECT_EQ(settingsAtFirstFrame, expected);
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2);
    EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xC2, hex("02")},
                                         {"AB123-4567", 0xD7, {}},
                                         {"CD890-1234", 0xC2, hex("02")},
                                         {"CD890-1234", 0xD7, {}},
                                         {"EF555-0000", 0xC2, hex("02")},
                                         {"EF555-0000", 0xD7, {}}}));
    EXPECT_TRUE(sequenceFinished());
}

TEST_F(BrightnessTest, ACrossThatDoesNotAnswerEndsTheSequence) {
    selection = "AB123-4567CD890-1234EF555-0000";
    sim.queueReplies(
        {Reply::Ack, Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    wnd.show();
    wnd.Button1->click();
    const Sent second{"CD890-1234", 0xC2, hex("03")};
    EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xC2, hex("03")},
                                         {"AB123-4567", 0xD7, {}},
                                         second,
                                         second,
                                         second,
                                         second,
                                         second})); // five tries, then nothing
    EXPECT_EQ(tips.Label1->text(), AnswerError);
    EXPECT_TRUE(sequenceFinished());
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
}

TEST_F(BrightnessTest, AnUnansweredClosingFrameDoesNotStopTheNextCross) {
    selection = "AB123-4567CD890-1234";
    sim.queueReplies({Reply::Ack, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    wnd.show();
    wnd.Button1->click();
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[6], (Sent{"CD890-1234", 0xC2, hex("03")}));
    EXPECT_EQ(frames[7], (Sent{"CD890-1234", 0xD7, {}}));
}

TEST_F(BrightnessTest, NoCrossChosenKeepsTheDialogOpenWithTheLevelStored) {
    struct Case {
        bool ok;
        QByteArray list;
    };
    for (const Case& c : {Case{false, "AB123-4567"}, Case{true, "AB123-456"}, Case{true, ""}}) {
        selectionOk = c.ok;
        selection = c.list;
        wnd.show();
        wnd.setResult(QDialog::Rejected);
        wnd.RzToolButton2->click();
        wnd.Button1->click();
        EXPECT_TRUE(wnd.isVisible());
        EXPECT_EQ(wnd.result(), QDialog::Rejected);
        EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 1);
        EXPECT_EQ(settingsFile(),
                  freshSettings({{"[Nor_Brightness]\r\nValue=3", "[Nor_Brightness]\r\nValue=1"}}));
        IniCrossConfigOptions.setNor_BrightnessValue(3);
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(SendInProgress);
}

TEST_F(BrightnessTest, FailedSaveIsReportedAndNothingIsSent) {
    blockSettingsFile();
    wnd.show();
    wnd.RzToolButton2->click();
    wnd.Button1->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("CrossConfig.ini")) << errors[0].toStdString();
    EXPECT_EQ(selectionShown, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(wnd.isVisible());
}

// A settings file that the save would make larger than the reader takes is not written: OK says
// why, the file stays as it was (and readable), and nothing is sent.
TEST_F(BrightnessTest, SaveThatWouldMakeTheSettingsFileTooLargeIsRefused) {
    const QByteArray head = "[MasterCross]\r\nValue=AB123-4567\r\n[Notes]\r\n";
    QByteArray file = head;
    for (int i = 0; file.size() < IniFile::MaxFileSize - 200; ++i)
        file += "Note" + QByteArray::number(i) + "=kept\r\n";
    folder.write("CrossConfig.ini", file);
    LoadCrossConfigOptions();
    wnd.show();
    wnd.RzToolButton2->click();
    wnd.Button1->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("CrossConfig.ini")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("more than the %1 bytes").arg(IniFile::MaxFileSize)))
        << errors[0].toStdString();
    EXPECT_EQ(settingsFile(), file);
    EXPECT_EQ(selectionShown, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_EQ(IniFile(folder.file("CrossConfig.ini")).readString("MasterCross", "Value", "none"),
              "AB123-4567");
}

// A stored brightness that no button stands for is no choice of the user's: OK asks for a level,
// stores and sends nothing (also for COMPLETE MY PROGRAM), and the level then chosen is what the
// file and the cross get.
TEST_F(BrightnessTest, StoredLevelWithoutAButtonIsNeverSentAndOkAsksForALevel) {
    // Level 0 has a button, but it is never shown: the user cannot have chosen it either.
    for (const char* stored : {"999", "256", "-1", "4", "0"}) {
        SCOPED_TRACE(stored);
        const QByteArray file =
            QByteArray("[Nor_Brightness]\r\nValue=") + stored + "\r\n[MasterCross]\r\nValue=AB123-4567\r\n";
        folder.write("CrossConfig.ini", file);
        LoadCrossConfigOptions();
        errors.clear();
        wnd.show();
        for (const QToolButton* b : {wnd.RzToolButton2, wnd.RzToolButton3, wnd.RzToolButton4})
            EXPECT_GE(TfrmBrightnessWnd::ShownPicture(b), 4); // no level shown as chosen
        if (QByteArray(stored) != "0") {
            EXPECT_EQ(pictures(), (std::vector<int>{4, 5, 6, 7}));
        }

        wnd.Button1->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("level")) << errors[0].toStdString();
        EXPECT_EQ(settingsFile(), file);
        EXPECT_EQ(selectionShown, 0);
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(wnd.isVisible());

        SendingProgram = true;
        wnd.Button1->click();
        EXPECT_TRUE(wnd.isVisible());
        EXPECT_EQ(settingsFile(), file);
        SendingProgram = false;

        wnd.RzToolButton3->click();
        wnd.Button1->click();
        const IniFile saved(folder.file("CrossConfig.ini"));
        EXPECT_EQ(saved.readString("Nor_Brightness", "Value", "none"), "2");
        EXPECT_EQ(saved.readString("MasterCross", "Value", "none"), "AB123-4567");
        EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xC2, hex("02")}, {"AB123-4567", 0xD7, {}}}));
        EXPECT_EQ(wnd.result(), QDialog::Accepted);
        sim.clearRecords();
        selectionShown = 0;
    }
}

// A settings file that could not be read at start-up is never overwritten with the defaults:
// saves are refused while it cannot be read, and once it can, it keeps what it holds and takes
// the user's change.
TEST_F(BrightnessTest, SettingsFileUnreadableAtStartKeepsItsSettingsOnceReadable) {
    const QByteArray file =
        "[Nor_Brightness]\r\nValue=1\r\n[Nor_WorkingHour]\r\nMonValue=10:00,12:00,13:00,19:00\r\n"
        "[MasterCross]\r\nValue=AB123-4567\r\n[Language]\r\nValue=Francais\r\n";
    folder.write("CrossConfig.ini", file);
    {
        const auto seam = unreadableSettingsFile();
        LoadCrossConfigOptions();
        EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "QX207-0001"); // the defaults meanwhile
        wnd.show();
        wnd.RzToolButton3->click();
        wnd.Button1->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("CrossConfig.ini")) << errors[0].toStdString();
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(settingsFile(), file);
    }
    // The user has mended the permissions; the next OK saves.
    errors.clear();
    wnd.Button1->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const IniFile saved(folder.file("CrossConfig.ini"));
    EXPECT_EQ(saved.readString("Nor_Brightness", "Value", "none"), "2");
    EXPECT_EQ(saved.readString("Nor_WorkingHour", "MonValue", "none"), "10:00,12:00,13:00,19:00");
    EXPECT_EQ(saved.readString("MasterCross", "Value", "none"), "AB123-4567");
    EXPECT_EQ(saved.readString("Language", "Value", "none"), "Francais");
    // The settings in use are the file's now, with the user's level.
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "AB123-4567");
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2);
    EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xC2, hex("02")}, {"AB123-4567", 0xD7, {}}}));
}

// Shown while the settings file could not be read, the level is the default: OK on it is no choice,
// so once the file can be read it keeps its level, and the crosses get that one. The shown level
// clicked is the user's choice.
TEST_F(BrightnessTest, LevelShownWhileTheSettingsWereUnreadableIsNoChoice) {
    struct Case {
        const char* about;
        bool clicksTheShownLevel;
        const char* stored;
        const char* payload;
    };
    const Case cases[] = {{"OK alone", false, "1", "01"}, {"the shown level clicked", true, "3", "03"}};
    const QByteArray file = "[Nor_Brightness]\r\nValue=1\r\n[MasterCross]\r\nValue=AB123-4567\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        {
            const auto seam = startWithSettingsUnreadable(file);
            wnd.show();
            EXPECT_EQ(wnd.ChosenLevel(), 3); // the default meanwhile
            if (c.clicksTheShownLevel) QTest::mouseClick(wnd.RzToolButton4, Qt::LeftButton);
            QTest::mouseClick(wnd.Button1, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_EQ(settingsFile(), file);
            EXPECT_TRUE(sent().empty());
        }
        errors.clear();
        QTest::mouseClick(wnd.Button1, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const IniFile saved(folder.file("CrossConfig.ini"));
        EXPECT_EQ(saved.readString("Nor_Brightness", "Value", "none"), c.stored);
        EXPECT_EQ(sent(),
                  (std::vector<Sent>{{"AB123-4567", 0xC2, hex(c.payload)}, {"AB123-4567", 0xD7, {}}}));
        EXPECT_FALSE(wnd.isVisible());
    }
}

// COMPLETE MY PROGRAM opens the dialog with SendingProgram set: OK stores the level and closes
// with Accepted at once; the program's sending carries the brightness.
TEST_F(BrightnessTest, FromCompleteMyProgramOkOnlyStoresTheLevel) {
    SendingProgram = true;
    QTimer::singleShot(0, &wnd, [this] {
        wnd.RzToolButton4->click();
        wnd.RzToolButton3->click();
        wnd.Button1->click();
    });
    EXPECT_EQ(wnd.exec(), QDialog::Accepted);
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2);
    EXPECT_EQ(settingsFile(),
              freshSettings({{"[Nor_Brightness]\r\nValue=3", "[Nor_Brightness]\r\nValue=2"}}));
    EXPECT_EQ(selectionShown, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(SendInProgress);
    EXPECT_TRUE(SendingProgram); // the caller clears it

    // Closed without OK: Rejected, nothing stored. A failed save: Rejected too.
    QTimer::singleShot(0, &wnd, [this] {
        wnd.RzToolButton2->click();
        wnd.close();
    });
    EXPECT_EQ(wnd.exec(), QDialog::Rejected);
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2);
    QFile::remove(folder.file("CrossConfig.ini"));
    blockSettingsFile();
    QTimer::singleShot(0, &wnd, [this] {
        wnd.RzToolButton2->click();
        wnd.Button1->click();
        EXPECT_EQ(errors.size(), 1);
        wnd.close();
    });
    EXPECT_EQ(wnd.exec(), QDialog::Rejected);
}

class ContourTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        wnd.Writer = writer;
        wnd.ReportError = [this](const QString& e) { errors.append(e); };
        wnd.ShowCrossSelection = [this] {
            SelectedSNList = selection;
            return true;
        };
    }
    TfrmContour wnd;
    QByteArray selection = "AB123-4567CD890-1234";
};

TEST_F(ContourTest, AnimateIsStoredAsTwoAndSentAsThree) {
    wnd.show();
    EXPECT_EQ(wnd.rgContour->itemIndex(), 1);
    EXPECT_EQ(wnd.rgContour->count(), 3);
    wnd.rgContour->setItemIndex(2);
    wnd.Button1->click();
    EXPECT_EQ(IniCrossConfigOptions.ContourValue(), 2);
    EXPECT_EQ(settingsFile(), freshSettings({{"[Contour]\r\nValue=1", "[Contour]\r\nValue=2"}}));
    EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xD8, hex("03")},
                                         {"AB123-4567", 0xD7, {}},
                                         {"CD890-1234", 0xD8, hex("03")},
                                         {"CD890-1234", 0xD7, {}}}));
    EXPECT_TRUE(sequenceFinished());
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
}

TEST_F(ContourTest, UnchangedModeIsSentWithoutWritingAndProgramSendingOnlyStores) {
    wnd.show();
    wnd.Button1->click();
    EXPECT_FALSE(settingsFileExists());
    EXPECT_EQ(sent().size(), 4u);
    EXPECT_EQ(sent()[0].payload, hex("02"));

    sim.clearRecords();
    SendingProgram = true;
    wnd.show();
    wnd.rgContour->setItemIndex(0);
    wnd.Button1->click();
    EXPECT_EQ(IniCrossConfigOptions.ContourValue(), 0);
    EXPECT_EQ(settingsFile(), freshSettings({{"[Contour]\r\nValue=1", "[Contour]\r\nValue=0"}}));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
}

TEST_F(ContourTest, StoredModeOutsideTheEntriesShowsAsThePlatformsRadioGroupDoes) {
    struct Case {
        int stored;
        int shown;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{5, 2}, Case{-1, -1}, Case{-3, -1}}) {
        IniCrossConfigOptions.setContourValue(c.stored);
        wnd.FormShow();
        EXPECT_EQ(wnd.rgContour->itemIndex(), c.shown) << c.stored;
    }
    // Shown as the last entry and confirmed: stored and sent as that entry.
    IniCrossConfigOptions.setContourValue(5);
    wnd.show();
    wnd.Button1->click();
    EXPECT_EQ(IniCrossConfigOptions.ContourValue(), 2);
    EXPECT_EQ(sent()[0].payload, hex("03"));
}

TEST_F(ContourTest, FirstCrossNotAnsweringLeavesTheSecondAlone) {
    sim.queueReplies({Reply::Refuse, Reply::Refuse, Reply::Refuse, Reply::Refuse, Reply::Refuse});
    wnd.show();
    wnd.Button1->click();
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 5u);
    for (const Sent& s : frames)
        EXPECT_EQ(s, (Sent{"AB123-4567", 0xD8, hex("02")}));
    EXPECT_TRUE(sequenceFinished());
}

// A stored mode with no entry (-1) confirmed as it is: its byte cannot be sent, the user is told why,
// nothing goes out and the dialog stays open.
TEST_F(ContourTest, ModeThatCannotBeSentIsReportedAndKeepsTheDialogOpen) {
    IniCrossConfigOptions.setContourValue(-1);
    wnd.show();
    wnd.Button1->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("-1"))) << errors[0].toStdString();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(wnd.isVisible());
    EXPECT_NE(wnd.result(), QDialog::Accepted);
    EXPECT_FALSE(tips.isVisible());
}

// Unreadable at start-up, the file is not judged by the defaults in memory: OK on the mode shown
// tries to save (refused while the file cannot be read, nothing sent). Once the file can be read,
// the mode only confirmed as shown is no choice: the file keeps its own, and that is what the
// crosses get. The shown mode clicked is the user's choice and goes into the file.
TEST_F(ContourTest, SettingsFileUnreadableAtStartIsNeverPassedOver) {
    struct Case {
        const char* about;
        bool clicksTheShownMode;
        const char* stored;
        const char* payload;
    };
    const Case cases[] = {{"OK alone", false, "2", "03"}, {"the shown mode clicked", true, "1", "02"}};
    const QByteArray file = "[MasterCross]\r\nValue=AB123-4567\r\n[Contour]\r\nValue=2\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        {
            const auto seam = startWithSettingsUnreadable(file);
            wnd.show();
            EXPECT_EQ(wnd.rgContour->itemIndex(), 1); // the default meanwhile
            if (c.clicksTheShownMode) {
                QRadioButton* shown = wnd.rgContour->findChildren<QRadioButton*>().at(1);
                // On its indicator: the rest of the stretched button takes no click.
                QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(8, shown->height() / 2));
            }
            QTest::mouseClick(wnd.Button1, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains("CrossConfig.ini")) << errors[0].toStdString();
            EXPECT_TRUE(sent().empty());
            EXPECT_EQ(settingsFile(), file);
        }
        errors.clear();
        QTest::mouseClick(wnd.Button1, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const IniFile saved(folder.file("CrossConfig.ini"));
        EXPECT_EQ(saved.readString("MasterCross", "Value", "none"), "AB123-4567");
        EXPECT_EQ(saved.readString("Contour", "Value", "none"), c.stored);
        ASSERT_FALSE(sent().empty());
        EXPECT_EQ(sent().front(), (Sent{"AB123-4567", 0xD8, hex(c.payload)}));
        EXPECT_FALSE(wnd.isVisible());
    }
}

class CorrectionTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("MA111-0001"));
        wnd.Writer = writer;
        wnd.ReportError = [this](const QString& e) { errors.append(e); };
    }
    TfrmCorrectionTempWnd wnd;
};

TEST_F(CorrectionTest, StoresAlwaysSendsToTheMasterAndStaysOpen) {
    wnd.show();
    EXPECT_FALSE(wnd.isModal());
    EXPECT_EQ(wnd.SpinEdit1->value(), -10);
    EXPECT_EQ(wnd.SpinEdit1->minimum(), -10);
    EXPECT_EQ(wnd.SpinEdit1->maximum(), 10);
    EXPECT_FALSE(wnd.rdcom->isEnabled());
    EXPECT_EQ(wnd.rdcom->itemIndex(), 0);

    wnd.Button2->click(); // unchanged: written all the same
    EXPECT_EQ(settingsFile(),
              freshSettings({{"[MasterCross]\r\nValue=QX207-0001", "[MasterCross]\r\nValue=MA111-0001"}}));
    EXPECT_EQ(sent(), (std::vector<Sent>{{"MA111-0001", 0xCA, hex("F6")}}));
    EXPECT_TRUE(sequenceFinished());
    EXPECT_TRUE(wnd.isVisible());

    struct Case {
        int value;
        const char* text;
        const char* payload;
    };
    for (const Case c :
         {Case{-5, "-5", "FB"}, Case{-1, "-1", "FF"}, Case{10, "10", "0A"}, Case{0, "0", "00"}}) {
        sim.clearRecords();
        wnd.SpinEdit1->setValue(c.value);
        wnd.Button2->click();
        EXPECT_EQ(IniCrossConfigOptions.TempeCorrectValue(), c.value);
        EXPECT_TRUE(settingsFile().contains(QByteArray("[TempeCorrect]\r\nValue=") + c.text + "\r\n"))
            << c.value;
        EXPECT_EQ(sent(), (std::vector<Sent>{{"MA111-0001", 0xCA, hex(c.payload)}})) << c.value;
    }
    // Program sending does not matter here.
    sim.clearRecords();
    SendingProgram = true;
    wnd.Button2->click();
    EXPECT_EQ(sent().size(), 1u);
}

// A stored correction outside the box's range is no choice of the user's: the box shows none, and
// "℃" asks for one, stores and sends nothing; the correction the user then makes the box show is
// what the file and the master get.
TEST_F(CorrectionTest, StoredCorrectionOutsideTheRangeIsNeverStoredOrSent) {
    struct Case {
        const char* stored;
        const char* typed; // nullptr: the down arrow, which first brings back the nearest end
        const char* chosen;
        const char* payload;
    };
    for (const Case c :
         {Case{"99", "7", "7", "07"}, Case{"-11", "-3", "-3", "FD"}, Case{"99", nullptr, "10", "0A"}}) {
        SCOPED_TRACE(c.stored);
        const QByteArray file =
            QByteArray("[TempeCorrect]\r\nValue=") + c.stored + "\r\n[MasterCross]\r\nValue=AB123-4567\r\n";
        folder.write("CrossConfig.ini", file);
        LoadCrossConfigOptions();
        errors.clear();
        wnd.show();
        EXPECT_EQ(wnd.SpinEdit1->text(), QString()); // no correction shown as chosen

        wnd.Button2->click();
        wnd.Button2->click();
        ASSERT_EQ(errors.size(), 2);
        EXPECT_TRUE(errors[0].contains(c.stored)) << errors[0].toStdString();
        EXPECT_EQ(settingsFile(), file);
        EXPECT_TRUE(sent().empty());

        if (c.typed)
            QTest::keyClicks(wnd.SpinEdit1, c.typed);
        else
            QTest::keyClick(wnd.SpinEdit1, Qt::Key_Down);
        EXPECT_EQ(wnd.SpinEdit1->text(), c.chosen);
        wnd.Button2->click();
        EXPECT_EQ(errors.size(), 2) << errors.join('\n').toStdString();
        const IniFile saved(folder.file("CrossConfig.ini"));
        EXPECT_EQ(saved.readString("TempeCorrect", "Value", "none"), c.chosen);
        EXPECT_EQ(saved.readString("MasterCross", "Value", "none"), "AB123-4567");
        EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xCA, hex(c.payload)}}));
        wnd.hide();
        sim.clearRecords();
    }
}

// Shown while the settings file could not be read, the correction is the default -10: "℃" on it
// is no choice, so once the file can be read it keeps its correction, the master gets that one and
// the box shows it. Stepping away and back is the user's choice.
TEST_F(CorrectionTest, CorrectionShownWhileTheSettingsWereUnreadableIsNoChoice) {
    struct Case {
        const char* about;
        bool stepsUpAndDown;
        int stored;
        const char* payload;
    };
    const Case cases[] = {{"the button alone", false, 5, "05"},
                          {"stepped up and down again", true, -10, "F6"}};
    const QByteArray file = "[TempeCorrect]\r\nValue=5\r\n[MasterCross]\r\nValue=AB123-4567\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        {
            const auto seam = startWithSettingsUnreadable(file);
            wnd.show();
            EXPECT_EQ(wnd.SpinEdit1->value(), -10); // the default meanwhile
            if (c.stepsUpAndDown) {
                QTest::keyClick(wnd.SpinEdit1, Qt::Key_Up);
                QTest::keyClick(wnd.SpinEdit1, Qt::Key_Down);
            }
            QTest::mouseClick(wnd.Button2, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_EQ(settingsFile(), file);
            EXPECT_TRUE(sent().empty());
        }
        errors.clear();
        QTest::mouseClick(wnd.Button2, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const IniFile saved(folder.file("CrossConfig.ini"));
        EXPECT_EQ(saved.readInteger("TempeCorrect", "Value", 99), c.stored);
        EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", 0xCA, hex(c.payload)}}));
        EXPECT_EQ(wnd.SpinEdit1->value(), c.stored);
        wnd.hide();
    }
}

TEST_F(CorrectionTest, UnansweredFrameStillEndsTheSequenceAndKeepsTheValue) {
    sim.queueReplies({Reply::None, Reply::None, Reply::None, Reply::None, Reply::None});
    wnd.show();
    wnd.SpinEdit1->setValue(4);
    wnd.Button2->click();
    EXPECT_EQ(sent().size(), 5u);
    EXPECT_EQ(IniCrossConfigOptions.TempeCorrectValue(), 4);
    EXPECT_TRUE(sequenceFinished());
    EXPECT_TRUE(wnd.isVisible());
}

TEST_F(CorrectionTest, FailedSaveIsReportedAndNothingSent) {
    blockSettingsFile();
    wnd.show();
    wnd.Button2->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(SendInProgress);
}

// While another window's send runs, every settings window that can still be used refuses to send
// with the one message, asks for no crosses, sends nothing and stays open; once that send has
// ended the same click sends.
TEST_F(DialogTest, EverySettingsWindowRefusesWhileAnotherSendRunsWithTheOneMessage) {
    IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("MA111-0001"));
    TfrmBrightnessWnd brightness;
    TfrmContour contour;
    TfrmCorrectionTempWnd correction;
    TfrmWorkingHourWnd hours;
    int crossesAsked = 0;
    const auto choose = [&] {
        ++crossesAsked;
        SelectedSNList = "AB123-4567";
        return true;
    };
    const auto report = [this](const QString& e) { errors.append(e); };
    brightness.Writer = contour.Writer = correction.Writer = hours.Writer = writer;
    brightness.ReportError = contour.ReportError = correction.ReportError = hours.ReportError = report;
    brightness.ShowCrossSelection = contour.ShowCrossSelection = choose;
    struct Case {
        const char* window;
        QWidget* shown;
        QPushButton* ok;
    };
    const Case cases[] = {
        {"brightness", &brightness, brightness.Button1},
        {"contour", &contour, contour.Button1},
        {"temperature correction", &correction, correction.Button2},
        {"working hours", &hours, hours.btnOK},
    };
    for (const Case& c : cases) {
        errors.clear();
        sim.clearRecords();
        crossesAsked = 0;
        c.shown->show();
        {
            const TSendSequence otherSend;
            ASSERT_TRUE(otherSend.Started());
            QTest::mouseClick(c.ok, Qt::LeftButton);
            EXPECT_EQ(errors, QStringList{TSendSequence::BusyText()}) << c.window;
            EXPECT_EQ(crossesAsked, 0) << c.window;
            EXPECT_TRUE(sent().empty()) << c.window;
            EXPECT_TRUE(c.shown->isVisible()) << c.window;
        }
        QTest::mouseClick(c.ok, Qt::LeftButton);
        EXPECT_EQ(errors, QStringList{TSendSequence::BusyText()}) << c.window;
        EXPECT_FALSE(sent().empty()) << c.window;
        c.shown->hide();
    }
}

} // namespace
