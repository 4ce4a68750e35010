// The cross selection window: what it offers from the registration list and the saved choice,
// how checks drive the synchronisation group and OK, and what OK publishes and writes; and how
// the main window reaches the registration window.
#include "CrossHidLink.h"
#include "FileLayer.h"
#include "FrmCrossSnList.h"
#include "FrmRegister.h"
#include "HidController.h"
#include "IniCrossConfigStaticClass.h"
#include "IniFile.h"
#include "MainForm.h"
#include "SaveFailures.h"
#include "Serials.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "Startup.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray utf16le(const QByteArray& ascii) {
    QByteArray b("\xFF\xFE", 2);
    for (const char c : ascii)
        b.append(c).append('\0');
    return b;
}

// Three registered crosses and one whose registration failed.
const QByteArray SlaveList =
    utf16le("1,AA111-0001,0,1,0,1\r\n2,BB222-0002,0,0,0,1\r\n3,CC333-0003,0,1,0,1\r\n"
            "4,DD444-0004,0,1,0,1\r\n");

class CrossSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        savedList_ = SelectedSNList;
        IniCrossConfigOptions.setMasterCrossValue("OLD00-0000");
        IniCrossConfigOptions.setMasterCrossEnable(false);
        wnd.ReportError = [this](const QString& message) { errors.append(message); };
    }
    void TearDown() override {
        IniCrossConfigOptions = saved_;
        SelectedSNList = savedList_;
    }

    QStringList offered() const {
        QStringList out;
        for (int row = 0; row < wnd.NextGrid1->RowCount(); ++row)
            out.append((wnd.NextGrid1->CellAsBoolean(0, row) ? "x " : "- ") +
                       wnd.NextGrid1->CellAsString(1, row));
        return out;
    }
    // What a click on a row's check box does.
    void toggle(int row) {
        QTableWidgetItem* item = wnd.NextGrid1->item(row, 0);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    TempProgramFolder folder;
    TFrmCrossSnListWnd wnd;
    QStringList errors;

  private:
    TIniCrossConfigOptions saved_;
    QByteArray savedList_;
};

} // namespace

TEST_F(CrossSelectionTest, OfferedCrossesAndTheirChecksFollowBothFiles) {
    struct Case {
        const char* name;
        QByteArray selection;
        QStringList offered;
    };
    const Case cases[] = {
        {"selection without rows: every registered cross checked",
         utf16le(""),
         {"x AA111-0001", "x CC333-0003", "x DD444-0004"}},
        {"saved choice adds to the first line's cross",
         utf16le("False,AA111-0001,0,1,0,1\r\nTrue,DD444-0004,0,1,0,1\r\n"),
         {"x AA111-0001", "- CC333-0003", "x DD444-0004"}},
        {"nothing checked in the choice: the first line's cross only",
         utf16le("False,CC333-0003,0,1,0,1\r\n"),
         {"x AA111-0001", "- CC333-0003", "- DD444-0004"}},
        {"serials compared with their letter case",
         utf16le("True,cc333-0003,0,1,0,1\r\n"),
         {"x AA111-0001", "- CC333-0003", "- DD444-0004"}},
        {"an unregistered cross in the choice is not offered",
         utf16le("True,BB222-0002,0,0,0,1\r\n"),
         {"x AA111-0001", "- CC333-0003", "- DD444-0004"}},
    };
    for (const Case& c : cases) {
        folder.write("Register/RegisterSlave.txt", SlaveList);
        folder.write("Register/RegisterSelectSlave.txt", c.selection);
        wnd.FormShow();
        EXPECT_EQ(offered(), c.offered) << c.name;
        // The hidden columns carry the rest of the registration line.
        EXPECT_EQ(wnd.NextGrid1->Rows().value(0), (QStringList{"True", "AA111-0001", "0", "1", "0", "1"}))
            << c.name;
    }
    EXPECT_EQ(wnd.LabeledEdit1->edit()->text(), "OLD00-0000");

    // Before any choice was saved (no selection file) every registered cross is offered, checked.
    QFile::remove(folder.file("Register/RegisterSelectSlave.txt"));
    folder.write("Register/RegisterSlave.txt", utf16le("1,ZZ999-9999,0,1,0,1\r\n2,YY888-8888,0,1,0,1\r\n"));
    wnd.FormShow();
    EXPECT_EQ(offered(), (QStringList{"x ZZ999-9999", "x YY888-8888"}));

    // Without the registration list the list of the previous showing stays.
    QFile::remove(folder.file("Register/RegisterSlave.txt"));
    wnd.FormShow();
    EXPECT_EQ(offered(), (QStringList{"x ZZ999-9999", "x YY888-8888"}));
}

TEST_F(CrossSelectionTest, ChecksDriveTheSynchronisationGroupTheMasterAndOk) {
    folder.write("Register/RegisterSlave.txt", SlaveList);
    folder.write("Register/RegisterSelectSlave.txt", utf16le("False,AA111-0001,0,1,0,1\r\n"));
    wnd.FormShow();
    ASSERT_EQ(offered(), (QStringList{"x AA111-0001", "- CC333-0003", "- DD444-0004"}));
    EXPECT_FALSE(wnd.grp1->isEnabled() && wnd.rg1->isEnabled()); // as designed
    const auto groupEnabled = [this] {
        return wnd.grp1->isEnabled() && wnd.rg1->isEnabled() && wnd.lbl1->isEnabled() &&
               wnd.edt1->isEnabled();
    };
    const auto groupDisabled = [this] {
        return !wnd.grp1->isEnabled() && !wnd.rg1->isEnabled() && !wnd.lbl1->isEnabled() &&
               !wnd.edt1->isEnabled();
    };

    toggle(2); // two checked
    EXPECT_TRUE(groupEnabled());
    EXPECT_EQ(wnd.rg1->itemIndex(), 1);
    EXPECT_TRUE(wnd.edt1->isHidden());
    EXPECT_EQ(wnd.edt1->text(), "AA111-0001");
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "AA111-0001");
    EXPECT_TRUE(wnd.Button1->isEnabled());

    wnd.rg1->setItemIndex(0); // "yes" shows the master
    EXPECT_FALSE(wnd.edt1->isHidden());

    toggle(0); // one checked: the master follows, "no" again
    EXPECT_TRUE(groupDisabled());
    EXPECT_EQ(wnd.rg1->itemIndex(), 1);
    EXPECT_TRUE(wnd.edt1->isHidden());
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "DD444-0004");
    EXPECT_TRUE(wnd.Button1->isEnabled());

    toggle(2); // none
    EXPECT_TRUE(groupDisabled());
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "");
    EXPECT_FALSE(wnd.Button1->isEnabled());
}

TEST_F(CrossSelectionTest, OkPublishesTheChoiceAndWritesItDown) {
    folder.write("Register/RegisterSlave.txt", SlaveList);
    folder.write("Register/RegisterSelectSlave.txt", utf16le(""));
    wnd.FormShow();
    toggle(1);
    toggle(1); // back to three checked; the master follows the first
    wnd.rg1->setItemIndex(0);
    wnd.Button1Click();

    EXPECT_EQ(wnd.result(), QDialog::Accepted);
    EXPECT_EQ(SelectedSNList, "AA111-0001CC333-0003DD444-0004");
    EXPECT_TRUE(IniCrossConfigOptions.MasterCrossEnable());
    EXPECT_EQ(folder.read("Register/RegisterSelectSlave.txt"),
              utf16le("True,AA111-0001,0,1,0,1\r\nTrue,CC333-0003,0,1,0,1\r\nTrue,DD444-0004,0,1,0,1\r\n"));
    TIniCrossConfigOptions fromFile;
    fromFile.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(fromFile.MasterCrossValue(), "AA111-0001");
    EXPECT_TRUE(fromFile.MasterCrossEnable());

    // The next showing restores the choice and the synchronisation.
    wnd.NextGrid1->ClearRows();
    wnd.FormShow();
    EXPECT_EQ(offered(), (QStringList{"x AA111-0001", "x CC333-0003", "x DD444-0004"}));
    EXPECT_EQ(wnd.rg1->itemIndex(), 0);
    EXPECT_FALSE(wnd.edt1->isHidden());
    EXPECT_EQ(wnd.edt1->text(), "AA111-0001");

    // Unchecked rows are written as False and left out of the list.
    toggle(1);
    wnd.Button1Click();
    EXPECT_EQ(SelectedSNList, "AA111-0001DD444-0004");
    EXPECT_FALSE(IniCrossConfigOptions.MasterCrossEnable());
    EXPECT_EQ(folder.read("Register/RegisterSelectSlave.txt"),
              utf16le("True,AA111-0001,0,1,0,1\r\nFalse,CC333-0003,0,1,0,1\r\nTrue,DD444-0004,0,1,0,1\r\n"));
}

// The address list is cut every ten characters: a serial of another length would shift every
// later address, so frames would go to crosses made of two serials. Such a row is not offered,
// and the user is told.
TEST_F(CrossSelectionTest, SerialsOfAnotherLengthThanTenAreNeverAddressed) {
    folder.write("Register/RegisterSlave.txt",
                 utf16le("1,AA111-001,0,1,0,1\r\n2,BB222-0002,0,1,0,1\r\n3,CC333-00033,0,1,0,1\r\n"
                         "4,,0,1,0,1\r\n5,DD444-0004,0,1,0,1\r\n"));
    wnd.show();
    EXPECT_EQ(offered(), (QStringList{"x BB222-0002", "x DD444-0004"}));
    ASSERT_EQ(errors.size(), 1);
    for (const char* serial : {"\"AA111-001\"", "\"CC333-00033\"", "\"\""})
        EXPECT_TRUE(errors[0].contains(serial)) << serial << " " << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("RegisterSlave.txt")) << errors[0].toStdString();
    wnd.Button1->click();
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
    EXPECT_EQ(SelectedSNList, "BB222-0002DD444-0004");

    // Whatever the rows hold, the list is made of ten-character serials only.
    QStringList skipped;
    EXPECT_EQ(Serials::Join({"AA111-001", "BB222-0002", "CC333-00033", "DD444-0004"}, &skipped),
              "BB222-0002DD444-0004");
    EXPECT_EQ(skipped, (QStringList{"AA111-001", "CC333-00033"}));
}

// OK cannot save the choice (the selection file or the settings file): the user reads which file
// and why, the files stay as they were, and the window stays open with its checks for another
// try; Escape then leaves without a choice.
TEST_F(CrossSelectionTest, ChoiceThatCannotBeSavedIsReportedAndTheWindowStays) {
    const QByteArray oldSelection = utf16le("True,AA111-0001,0,1,0,1\r\n");
    const QByteArray oldSettings = "[MasterCross]\r\nValue=OL000-0001\r\n";
    for (const char* target : {"Register/RegisterSelectSlave.txt", "CrossConfig.ini"}) {
        for (const SaveFailureCase& c : AllSaveFailures) {
            SCOPED_TRACE(std::string(target) + ": " + c.about);
            folder.write("Register/RegisterSlave.txt", SlaveList);
            folder.write("Register/RegisterSelectSlave.txt", oldSelection);
            folder.write("CrossConfig.ini", oldSettings);
            errors.clear();
            wnd.show();
            toggle(1); // AA111-0001 and CC333-0003
            const QString file = folder.file(QString::fromLatin1(target));
            {
                ArmedSaveFailure armed(c.failure, QFileInfo(file).absolutePath(), file);
                wnd.Button1->click();
                ASSERT_EQ(errors.size(), 1);
                EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(file))) << errors[0].toStdString();
                EXPECT_TRUE(errors[0].contains(armed.reason())) << errors[0].toStdString();
            }
            // The message tells which of the two files was written, as the disk has it.
            const bool choiceWritten = folder.read("Register/RegisterSelectSlave.txt") != oldSelection &&
                                       !QFileInfo(folder.file("Register/RegisterSelectSlave.txt")).isDir();
            const bool settingsWritten = folder.read("CrossConfig.ini") != oldSettings &&
                                         !QFileInfo(folder.file("CrossConfig.ini")).isDir();
            ASSERT_FALSE(choiceWritten && settingsWritten);
            const char* told = choiceWritten     ? "crosses chosen were saved"
                               : settingsWritten ? "synchronisation were saved"
                                                 : "choice was not saved";
            EXPECT_TRUE(errors[0].contains(told)) << errors[0].toStdString();
            EXPECT_TRUE(wnd.isVisible());
            EXPECT_EQ(offered(), (QStringList{"x AA111-0001", "x CC333-0003", "- DD444-0004"}));
            if (c.failure == SaveFailure::FolderInPlace) {
                EXPECT_TRUE(QFileInfo(file).isDir());
                QDir(file).removeRecursively();
            } else if (std::string(target) == "CrossConfig.ini") {
                EXPECT_EQ(folder.read("CrossConfig.ini"), oldSettings);
            } else {
                EXPECT_EQ(folder.read("Register/RegisterSelectSlave.txt"), oldSelection);
            }
            EXPECT_EQ(LeftoverFiles(folder.path()) + LeftoverFiles(folder.file("Register")), QStringList{});

            // Once the cause is gone, OK saves and closes.
            errors.clear();
            wnd.Button1->click();
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            EXPECT_EQ(wnd.result(), QDialog::Accepted);
            EXPECT_FALSE(wnd.isVisible());
            EXPECT_EQ(SelectedSNList, "AA111-0001CC333-0003");
            EXPECT_EQ(
                folder.read("Register/RegisterSelectSlave.txt"),
                utf16le(
                    "True,AA111-0001,0,1,0,1\r\nTrue,CC333-0003,0,1,0,1\r\nFalse,DD444-0004,0,1,0,1\r\n"));
        }
    }

    // After a failed save Escape leaves with no choice; before one it does nothing.
    wnd.show();
    wnd.reject();
    EXPECT_TRUE(wnd.isVisible());
    {
        ArmedSaveFailure armed(SaveFailure::DataSyncFails, folder.path(), folder.file("CrossConfig.ini"));
        wnd.Button1->click();
    }
    wnd.reject();
    EXPECT_FALSE(wnd.isVisible());
    EXPECT_EQ(wnd.result(), QDialog::Rejected);
}

// A selection file that could not be read when the window was shown is never replaced unread:
// OK says so and which file was written; once it can be read, OK writes the choice.
TEST_F(CrossSelectionTest, SelectionFileThatCouldNotBeReadIsNotReplaced) {
    const QByteArray oldSelection = utf16le("True,AA111-0001,0,1,0,1\r\n");
    folder.write("Register/RegisterSlave.txt", SlaveList);
    folder.write("Register/RegisterSelectSlave.txt", oldSelection);
    FileLayer::Operations ops; // a file without read permission (root reads any file)
    ops.openRead = [](const QByteArray& path, int* fd) {
        if (path.endsWith("RegisterSelectSlave.txt")) return EACCES;
        return FileLayer::SystemOperations().openRead(path, fd);
    };
    {
        FileLayer::ScopedOperations unreadable(ops);
        errors.clear();
        wnd.show();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("RegisterSelectSlave.txt")) << errors[0].toStdString();
        errors.clear();
        wnd.Button1->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("not replaced")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("synchronisation were saved")) << errors[0].toStdString();
        EXPECT_EQ(folder.read("Register/RegisterSelectSlave.txt"), oldSelection);
        EXPECT_TRUE(wnd.isVisible());
    }
    errors.clear();
    toggle(2);
    wnd.Button1->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(wnd.result(), QDialog::Accepted);
    EXPECT_NE(folder.read("Register/RegisterSelectSlave.txt"), oldSelection);
}

// Shown while CrossConfig.ini could not be read, the synchronisation switch stands at its default
// "yes", greyed. OK on it is no choice: once the file can be read, the save keeps the file's
// switch (and master), and the settings in use become the file's. A "yes" the user clicked is a
// choice and goes into the file.
TEST_F(CrossSelectionTest, SynchronisationShownWhileTheSettingsWereUnreadableIsNoChoice) {
    struct Case {
        const char* about;
        bool userChoosesYes; // checks crosses, then clicks "yes"
        const char* enable;  // in the file after the save
        const char* master;
    };
    const Case cases[] = {
        {"OK alone", false, "0", "AB123-4567"},
        {"the user checks crosses and clicks yes", true, "1", "AA111-0001"},
    };
    const QByteArray settings = "[MasterCross]\r\nValue=AB123-4567\r\nEnable=0\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        folder.write("Register/RegisterSlave.txt", SlaveList);
        folder.write("Register/RegisterSelectSlave.txt", utf16le(""));
        folder.write("CrossConfig.ini", settings);
        errors.clear();
        {
            const UnreadableFile unreadable("CrossConfig.ini");
            LoadCrossConfigOptions();
            wnd.show();
            EXPECT_EQ(wnd.rg1->itemIndex(), 0); // the default meanwhile
            EXPECT_FALSE(wnd.rg1->isEnabled());
            if (c.userChoosesYes) {
                toggle(1);
                toggle(1); // back to three checked; the switch falls back to "no"
                QRadioButton* yes = wnd.rg1->findChildren<QRadioButton*>().at(0);
                // On its indicator: the rest of the stretched button takes no click.
                QTest::mouseClick(yes, Qt::LeftButton, {}, QPoint(8, yes->height() / 2));
                EXPECT_EQ(wnd.rg1->itemIndex(), 0);
            }
            QTest::mouseClick(wnd.Button1, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains("CrossConfig.ini")) << errors[0].toStdString();
            EXPECT_EQ(folder.read("CrossConfig.ini"), settings);
            EXPECT_TRUE(wnd.isVisible());
        }
        // The file can be read again: OK saves.
        errors.clear();
        QTest::mouseClick(wnd.Button1, Qt::LeftButton);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(wnd.result(), QDialog::Accepted);
        const IniFile saved(folder.file("CrossConfig.ini"));
        EXPECT_EQ(saved.readString("MasterCross", "Enable", "none"), c.enable);
        EXPECT_EQ(saved.readString("MasterCross", "Value", "none"), c.master);
        EXPECT_EQ(IniCrossConfigOptions.MasterCrossEnable(), QByteArray(c.enable) == "1");
        EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), c.master);
    }
}

// A registration list that cannot be read offers no registered crosses (none at the first
// showing, the previous showing's after that): OK keeps the saved choice and the settings as they
// are, says why, and the window stays for Escape. Once the list can be read, the saved choice
// comes back.
TEST_F(CrossSelectionTest, UnreadableRegistrationListKeepsTheSavedChoice) {
    const QByteArray savedChoice = utf16le("True,CC333-0003,0,1,0,1\r\n");
    const QByteArray settings = "[MasterCross]\r\nValue=CC333-0003\r\nEnable=1\r\n";
    folder.write("Register/RegisterSlave.txt", SlaveList);
    folder.write("Register/RegisterSelectSlave.txt", savedChoice);
    folder.write("CrossConfig.ini", settings);
    LoadCrossConfigOptions();
    SelectedSNList = "CC333-0003";

    const auto okIsRefused = [&](const QStringList& offeredMeanwhile) {
        QStringList shownErrors;
        {
            const UnreadableFile unreadable("RegisterSlave.txt");
            errors.clear();
            wnd.show();
            shownErrors = errors;
            EXPECT_EQ(offered(), offeredMeanwhile);
            errors.clear();
            QTest::mouseClick(wnd.Button1, Qt::LeftButton);
        }
        ASSERT_EQ(shownErrors.size(), 1);
        EXPECT_TRUE(shownErrors[0].contains("RegisterSlave.txt")) << shownErrors[0].toStdString();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(folder.file("Register/RegisterSlave.txt"))))
            << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("choice saved before is kept")) << errors[0].toStdString();
        EXPECT_EQ(folder.read("Register/RegisterSelectSlave.txt"), savedChoice);
        EXPECT_EQ(folder.read("CrossConfig.ini"), settings);
        EXPECT_EQ(SelectedSNList, "CC333-0003");
        EXPECT_TRUE(wnd.isVisible());
        QTest::keyClick(&wnd, Qt::Key_Escape);
        EXPECT_FALSE(wnd.isVisible());
        EXPECT_EQ(wnd.result(), QDialog::Rejected);
    };
    okIsRefused({}); // the first showing: nothing offered

    errors.clear();
    wnd.show();
    EXPECT_EQ(offered(), (QStringList{"x AA111-0001", "x CC333-0003", "- DD444-0004"}));
    QTest::mouseClick(wnd.Button1, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(SelectedSNList, "AA111-0001CC333-0003");
    const QByteArray chosen = folder.read("Register/RegisterSelectSlave.txt");
    const QByteArray settingsNow = folder.read("CrossConfig.ini");

    // Unreadable again, the rows of this showing stay on screen; they are still not the list.
    SelectedSNList = "CC333-0003";
    folder.write("Register/RegisterSelectSlave.txt", savedChoice);
    folder.write("CrossConfig.ini", settings);
    okIsRefused({"x AA111-0001", "x CC333-0003", "- DD444-0004"});
    EXPECT_NE(chosen, savedChoice);
    EXPECT_NE(settingsNow, QByteArray());
}

// ------------------------------------------------------------------ main window

class RegisterFromMainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        Startup::CreateForms(&cross);
    }
    void TearDown() override {
        Startup::DestroyForms();
        IniCrossConfigOptions = saved_;
    }
    TempProgramFolder folder;
    SimulatedCross cross;

  private:
    TIniCrossConfigOptions saved_;
};

TEST_F(RegisterFromMainWindowTest, StartUpCheckShowsTheWindowAndTheMenuOpensItModally) {
    ASSERT_NE(frmRegisterWnd, nullptr);
    ASSERT_NE(FrmCrossSnListWnd, nullptr);
    EXPECT_TRUE(LanguageAwareWindows().contains(frmRegisterWnd));
    EXPECT_TRUE(LanguageAwareWindows().contains(FrmCrossSnListWnd));

    IniCrossConfigOptions.setMasterCrossValue("QX207-000");
    MainFrm->Timer1Timer();
    EXPECT_TRUE(frmRegisterWnd->isVisible());
    EXPECT_FALSE(frmRegisterWnd->isModal());
    frmRegisterWnd->close();

    bool modal = false;
    QTimer::singleShot(0, [&] {
        modal = frmRegisterWnd->isVisible() && frmRegisterWnd->isModal();
        frmRegisterWnd->close();
    });
    MainFrm->actRegisterationExecute();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(frmRegisterWnd->isVisible());
}

TEST_F(RegisterFromMainWindowTest, ClosingTheProgramWritesTheOpenRegistrationWindowsLists) {
    MainFrm->ReportError = [](const QString&) {}; // this folder has no animation list
    MainFrm->show();
    frmRegisterWnd->show();
    const int row = frmRegisterWnd->NextGrid2->AddRow();
    frmRegisterWnd->NextGrid2->SetCellAsString(1, row, QStringLiteral("AB123-4567"));

    // A send under way keeps both windows open and writes nothing yet.
    SendInProgress = true;
    EXPECT_FALSE(MainFrm->close());
    EXPECT_TRUE(frmRegisterWnd->isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder.file("Register/RegisterSlave.txt")));

    SendInProgress = false;
    EXPECT_TRUE(MainFrm->close());
    EXPECT_FALSE(frmRegisterWnd->isVisible());
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"), utf16le("1,AB123-4567,0,0,0,0\r\n"));
}

TEST_F(RegisterFromMainWindowTest, RegistrationFramesGoThroughTheMainWindowsLink) {
    MainFrm->HidCtl->poll();
    ASSERT_NE(MainFrm->CrossHidDevice(), nullptr);
    SimulatedCrossClock clock{cross, [] { return MainFrm->HidLink->ReportsReceived(); }};
    IniCrossConfigOptions.setMasterCrossValue(QString());
    frmRegisterWnd->Edit4->setText("QX");
    frmRegisterWnd->Edit5->setText("207");
    frmRegisterWnd->Edit6->setText("0001");
    frmRegisterWnd->Button2Click();
    std::vector<std::uint8_t> commands;
    for (const auto& c : cross.commands())
        commands.push_back(c.command);
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0xC1, 0xD7}));
    EXPECT_EQ(frmRegisterWnd->NextGrid2->CellAsString(TfrmRegisterWnd::ColState, 0), "1");
    EXPECT_FALSE(SendInProgress); // the progress window created at start-up got message 2671
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "QX207-0001");
}

namespace {

// Crosses entered while the registration list could not be read are not lost when the program
// ends with the window closed: the list is read again and saved with them.
TEST_F(RegisterFromMainWindowTest, ClosingTheProgramSavesRowsEnteredWhileTheListWasUnread) {
    MainFrm->ReportError = [](const QString&) {}; // this folder has no animation list
    QStringList told;
    frmRegisterWnd->ReportError = [&](const QString& message) { told.append(message); };
    folder.write("Register/RegisterSlave.txt", utf16le("1,AA111-0001,0,1,0,1\r\n"));
    MainFrm->show();
    {
        FileLayer::Operations ops; // a file without read permission (root reads any file)
        ops.openRead = [](const QByteArray& path, int* fd) {
            if (path.endsWith("RegisterSlave.txt")) return EACCES;
            return FileLayer::SystemOperations().openRead(path, fd);
        };
        FileLayer::ScopedOperations unreadable(ops);
        frmRegisterWnd->show();
        // The offline cross registers without a frame.
        frmRegisterWnd->Edit4->setText("31");
        frmRegisterWnd->Edit5->setText("415");
        frmRegisterWnd->Edit6->setText("2653");
        QTest::mouseClick(frmRegisterWnd->Button2, Qt::LeftButton);
        EXPECT_TRUE(frmRegisterWnd->close());
        EXPECT_EQ(told.size(), 2); // unread at the showing, not replaced at the close
    }
    told.clear();
    EXPECT_TRUE(MainFrm->close());
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_EQ(folder.read("Register/RegisterSlave.txt"),
              utf16le("1,AA111-0001,0,1,0,1\r\n2,31415-2653,0,1,0,1\r\n"));
}

} // namespace
