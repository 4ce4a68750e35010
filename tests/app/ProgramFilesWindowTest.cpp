// The main window's program files: the dialogs it shows, saving and reopening the program list,
// the settings an opened file brings, and files that must change nothing.
#include "IniCrossConfigStaticClass.h"
#include "MainForm.h"
#include "ProgramFile.h"
#include "ProgramList.h"
#include "SaveFailures.h"
#include "TempFolder.h"
#include "VclControls.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Saves and opens program files through the main window, with the file dialogs replaced by a
// callback that records the dialog and returns the path in chosen. The tests fill the list, take a
// snapshot with records() and settings, run SaveData() or OpenData(), and compare list, settings,
// files on disk and reported errors with what was there before. An empty chosen stands for a
// cancelled dialog. The callback also moves the process to another folder, so the tests can check
// that the window returns to the program folder.
TCrossProgramData item(TProgram kind, const QString& name, const QString& content, bool checked) {
    TCrossProgramData d;
    d.ProgramStyle = kind;
    d.ProgramName = name;
    d.ProgramContent = content;
    // The fields from here on are fixed, apart from the check mark, so records differ only in what
    // the caller passes.
    d.ProgramSpeed = 2;
    d.ProgramDelay = 4;
    d.TextColor = clLime;
    // The damaged-colour test searches the encoded file for this colour's name, so changing it
    // here means changing that test.
    d.MiniCrossColor = clWhite;
    d.MiniCrossVisible = true;
    d.ProgramFontSize = TProgramFontSizeAAA::mbmid;
    d.ProramShowStyle = 5;
    d.ProgramChecked = checked;
    return d;
}

// Settings that differ from day to day; times is the first opening time "HH:MM".
ProgramFile::ProgramSettings settings(int brightness, const QString& times, bool power) {
    ProgramFile::ProgramSettings s;
    // The last time depends on the day, which exposes swapped days: with "08:00", day 0 gives
    // "08:00,12:00,13:00,10:00" and day 6 ends in "16:00". arg() applies to the literal alone, not
    // to times.
    auto day = [&](int n) { return times + QStringLiteral(",12:00,13:00,1%1:00").arg(n); };
    s.Nor_BrightnessValue = brightness;
    s.Nor_WorkingHourSunValue = day(0);
    s.Nor_WorkingHourMonValue = day(1);
    s.Nor_WorkingHourTueValue = day(2);
    s.Nor_WorkingHourWedValue = day(3);
    s.Nor_WorkingHourThuValue = day(4);
    s.Nor_WorkingHourFriValue = day(5);
    s.Nor_WorkingHourSatValue = day(6);
    // Depends on power too, so two settings with a different power value also differ in this
    // field.
    s.Nor_WorkingHourNonStopCheckedValue =
        power ? QStringLiteral("0,0,0,0,0,0,0") : QStringLiteral("1,1,1,1,1,1,1");
    s.Nor_WorkingHourPowerCheckedValue = power;
    // The opening hour serves as the minutes: "09:00" gives "06:09" here and "23:09" below. times
    // therefore has to start with two digits.
    s.Nor_WorkingHourPowerOnTimeValue = QStringLiteral("06:") + times.left(2);
    s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("23:") + times.left(2);
    return s;
}

class ProgramFilesWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        // The current folder belongs to the whole process, and the dialog callback changes it, so
        // TearDown has to restore it.
        startFolder_ = QDir::currentPath();
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
        // Settings as the settings file gives them; a program file carries them.
        settings(3, QStringLiteral("08:00"), true).ApplyTo(IniCrossConfigOptions);
        // The start folder that the tests pass as "Data\\"; it must exist for the canonical path
        // recorded by the callback not to be empty.
        QDir(folder.path()).mkdir(QStringLiteral("Data"));
        window = std::make_unique<TMainFrm>();
        window->ReportError = [this](const QString& message) { errors.append(message); };
        // Takes the place of running the dialog, so no test waits for a user.
        window->RunFileDialog = [this](QFileDialog* dialog) {
            shownDialogs.append(dialog);
            // Canonical paths are compared throughout, because a temporary folder may be reached
            // through a symbolic link. It is read now, while the dialog still has the folder the
            // window gave it.
            shownFolders.append(QDir(dialog->directory()).canonicalPath());
            // The process may be anywhere when the dialog closes; the window must come back.
            QDir::setCurrent(QDir::tempPath());
            // Empty means that the user cancelled.
            return chosen;
        };
    }
    void TearDown() override {
        // The window is destroyed before the settings and the current folder are put back.
        window.reset();
        IniCrossConfigOptions = saved_;
        QDir::setCurrent(startFolder_);
    }

    // Three items: the middle one unchecked.
    void fillList() {
        const TCrossProgramData items[] = {
            item(TProgram::TText1, QStringLiteral("Text.0"), QStringLiteral("Welcome"), true),
            item(TProgram::TAnimation, QStringLiteral("3"), QStringLiteral("Heart"), false),
            item(TProgram::TTime, QStringLiteral("Time"), QStringLiteral("Time"), true),
        };
        // Each item is a copy that ends with its loop pass, so the pointer is good only during the
        // call.
        for (TCrossProgramData d : items)
            window->OpenData_AddToList(&d);
    }
    QStringList labels() const {
        QStringList out;
        for (int i = 0; i < window->chklst1->count(); ++i)
            out.append(window->chklst1->item(i)->text());
        return out;
    }
    // Returns copies, so a snapshot stays as it was while the window's own records change.
    std::vector<TCrossProgramData> records() const {
        std::vector<TCrossProgramData> out;
        for (const TCrossProgramData& r : window->Program->Records())
            out.push_back(r);
        return out;
    }
    bool backInProgramFolder() const {
        return QDir::current().canonicalPath() == QDir(folder.path()).canonicalPath();
    }

    TempProgramFolder folder;
    std::unique_ptr<TMainFrm> window;
    QString chosen;
    QStringList errors;
    // Only pointers for comparison with SaveDialog1 and OpenDialog1; the fixture doesn't own the
    // dialogs.
    QList<QFileDialog*> shownDialogs;
    QStringList shownFolders;

  private:
    TIniCrossConfigOptions saved_;
    QString startFolder_;
};

TEST_F(ProgramFilesWindowTest, SaveThenOpenRestoresTheProgramAndTheSettings) {
    // A settings file on disk, which opening a program must not touch.
    folder.write(QStringLiteral("CrossConfig.ini"), "[Nor_Brightness]\r\nValue=2\r\n");
    fillList();
    // Differs from the settings of SetUp, so finding these values again can't be explained by the
    // starting state.
    const ProgramFile::ProgramSettings saved = settings(5, QStringLiteral("09:00"), true);
    saved.ApplyTo(IniCrossConfigOptions);

    chosen = folder.file(QStringLiteral("Data/week.db"));
    EXPECT_TRUE(window->SaveData(QStringLiteral("Data\\")));
    ASSERT_EQ(shownDialogs.size(), 1);
    EXPECT_EQ(shownDialogs[0], window->SaveDialog1);
    EXPECT_EQ(shownFolders[0], QDir(folder.file(QStringLiteral("Data"))).canonicalPath());
    EXPECT_EQ(window->SaveDialog1->nameFilters(), QStringList{QStringLiteral("*.db")});
    // Both dialog settings leave the work to the window: it is not the dialog that asks before
    // overwriting or adds ".db".
    EXPECT_TRUE(window->SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(window->SaveDialog1->defaultSuffix().isEmpty());
    EXPECT_TRUE(backInProgramFolder());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Taken after saving, as the state that opening the file has to bring back.
    const std::vector<TCrossProgramData> before = records();

    // Something else in the window and in the settings, then open the file.
    window->chklst1->clear();
    TCrossProgramData other = item(TProgram::TDate, QStringLiteral("DATE"), QStringLiteral("DATE"), true);
    window->OpenData_AddToList(&other);
    // Brightness, times and power all differ from the saved values, so each of them has to come
    // from the file.
    settings(1, QStringLiteral("11:11"), false).ApplyTo(IniCrossConfigOptions);

    EXPECT_TRUE(window->OpenData(QStringLiteral("Data\\")));
    ASSERT_EQ(shownDialogs.size(), 2);
    EXPECT_EQ(shownDialogs[1], window->OpenDialog1);
    EXPECT_EQ(shownFolders[1], QDir(folder.file(QStringLiteral("Data"))).canonicalPath());
    EXPECT_EQ(window->OpenDialog1->nameFilters(), QStringList{QStringLiteral("*.db")});
    EXPECT_TRUE(backInProgramFolder());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Numbering starts at 1. The animation is listed by its content, "Heart", and not by its name,
    // "3".
    EXPECT_EQ(labels(),
              (QStringList{QStringLiteral("1:Text.0"), QStringLiteral("2:Heart"), QStringLiteral("3:Time")}));
    // Compares complete records, which also covers the fields that the labels don't show.
    EXPECT_EQ(records(), before);
    EXPECT_EQ(window->chklst1->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(window->chklst1->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window->chklst1->item(2)->checkState(), Qt::Checked);
    // After opening, the last item is the current one.
    EXPECT_EQ(window->chklst1->currentRow(), 2);
    // The area is disabled in a new window; a list with items makes it usable.
    EXPECT_TRUE(window->Area_C->isEnabled());
    for (QPushButton* b : {window->btnlist1, window->btnlist2, window->btnlist3, window->btnlist4,
                           window->btnlist5, window->btnlist6})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // The file's settings are in memory; the settings file keeps its own until a dialog saves.
    EXPECT_EQ(ProgramFile::ProgramSettings::From(IniCrossConfigOptions), saved);
    // Still brightness 2, although the opened file brought 5 into memory.
    EXPECT_EQ(folder.read(QStringLiteral("CrossConfig.ini")), "[Nor_Brightness]\r\nValue=2\r\n");
}

TEST_F(ProgramFilesWindowTest, CancelWritesNothingAndKeepsTheList) {
    fillList();
    const std::vector<TCrossProgramData> before = records();
    // Cancels both dialogs below.
    chosen.clear();
    // Cancelling counts as success; false is kept for a save or open that failed.
    EXPECT_TRUE(window->SaveData(QStringLiteral("Data\\")));
    EXPECT_TRUE(backInProgramFolder());
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files).isEmpty());

    EXPECT_TRUE(window->OpenData(QStringLiteral("Data\\")));
    EXPECT_TRUE(backInProgramFolder());
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ProgramFilesWindowTest, FilesThatCannotBeReadChangeNothing) {
    // A good file to damage, and a Paradox table that is no program.
    std::vector<TCrossProgramData> three = {
        item(TProgram::TText1, QStringLiteral("Text.0"), QStringLiteral("a"), true),
        item(TProgram::TText1, QStringLiteral("Text.1"), QStringLiteral("b"), true),
        item(TProgram::TText1, QStringLiteral("Text.2"), QStringLiteral("c"), true)};
    const QByteArray good =
        *ProgramFile::Encode(three, settings(4, QStringLiteral("08:00"), true), QStringLiteral("g.db"));
    Paradox::Table other;
    other.Fields = {{QStringLiteral("index"), Paradox::FieldType::Alpha, 2},
                    {QStringLiteral("Name"), Paradox::FieldType::Alpha, 20}};
    // One well-formed row, so what makes this table unusable is its set of fields and not damage.
    other.Rows = {{QStringLiteral("0"), QStringLiteral("x")}};
    QByteArray badColour = good;
    // Seven characters replace seven, so size and positions in the file stay the same and only the
    // colour name is wrong.
    badColour.replace(badColour.indexOf("clWhite"), 7, "bright!");

    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty.db", QByteArray()},
        {"text.db", QByteArray("index,MiniCrossColor\r\n0,clLime\r\n")},
        {"cut-in-header.db", good.left(0x300)},
        {"cut-in-rows.db", good.left(good.size() - 4096 - 1000)},
        {"other-table.db", *Paradox::Write(other)},
        {"bad-colour.db", badColour},
    };
    // The list and settings must not be empty or at their starting values, or a partly applied
    // file could go unnoticed.
    fillList();
    const ProgramFile::ProgramSettings current = settings(2, QStringLiteral("10:00"), false);
    current.ApplyTo(IniCrossConfigOptions);
    const std::vector<TCrossProgramData> before = records();
    const QStringList beforeLabels = labels();

    for (const auto& f : files) {
        folder.write(QStringLiteral("Data/") + QLatin1String(f.name), f.bytes);
        chosen = folder.file(QStringLiteral("Data/") + QLatin1String(f.name));
        // Lets the check below demand exactly one message for each file.
        errors.clear();
        EXPECT_FALSE(window->OpenData(QStringLiteral("Data\\"))) << f.name;
        ASSERT_EQ(errors.size(), 1) << f.name;
        // The message has to name the file that was chosen.
        EXPECT_TRUE(errors[0].contains(QLatin1String(f.name))) << errors[0].toStdString();
        EXPECT_EQ(records(), before) << f.name;
        EXPECT_EQ(labels(), beforeLabels) << f.name;
        // The check mark lives in the list widget as well as in the record, so it is checked there
        // too.
        EXPECT_EQ(window->chklst1->item(1)->checkState(), Qt::Unchecked) << f.name;
        EXPECT_EQ(ProgramFile::ProgramSettings::From(IniCrossConfigOptions), current) << f.name;
        EXPECT_TRUE(backInProgramFolder()) << f.name;
    }

    // A file that is not there.
    chosen = folder.file(QStringLiteral("Data/gone.db"));
    errors.clear();
    EXPECT_FALSE(window->OpenData(QStringLiteral("Data\\")));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(records(), before);
}

TEST_F(ProgramFilesWindowTest, SavingPlacesAndReplacesFilesWhole) {
    fillList();
    // A name typed without an extension gets ".db".
    chosen = folder.file(QStringLiteral("Data/noext"));
    EXPECT_TRUE(window->SaveData(QStringLiteral("Data\\")));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Data/noext.db"))));
    // The extension is added to the name, and no second file appears under the name as typed.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Data/noext"))));
    // The same name typed in the open dialog finds the file saving made; a file that really has
    // no extension is opened as it is.
    const std::vector<TCrossProgramData> three = records();
    // A trailing dot counts as no extension: both spellings lead to noext.db.
    for (const char* typed : {"Data/noext", "Data/noext."}) {
        // Emptied first, so that the records compared below can only come from the file.
        window->chklst1->clear();
        chosen = folder.file(QLatin1String(typed));
        EXPECT_TRUE(window->OpenData(QStringLiteral("Data\\"))) << typed;
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(records(), three) << typed;
    }
    // This one exists without an extension, so ".db" must not be added before opening it.
    folder.write(QStringLiteral("Data/bare"), QByteArray("not a table"));
    chosen = folder.file(QStringLiteral("Data/bare"));
    EXPECT_FALSE(window->OpenData(QStringLiteral("Data\\")));
    ASSERT_EQ(errors.size(), 1);
    // Named as it is, not as "bare.db".
    EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(chosen) + QLatin1Char(' ')))
        << errors[0].toStdString();
    EXPECT_EQ(records(), three);
    errors.clear();

    // A file outside Data is written where chosen, replacing what was there, with no leftovers.
    folder.write(QStringLiteral("elsewhere/old.db"), QByteArray(100000, 'x'));
    chosen = folder.file(QStringLiteral("elsewhere/old.db"));
    EXPECT_TRUE(window->SaveData(QStringLiteral("Data\\")));
    // Reads the file without going through the window, so the check doesn't lean on OpenData().
    const std::optional<ProgramFile::ProgramFileContent> back = ProgramFile::Load(chosen);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Items, records());
    // A temporary file left beside the target would make this list longer.
    EXPECT_EQ(QDir(folder.file(QStringLiteral("elsewhere"))).entryList(QDir::Files),
              QStringList{QStringLiteral("old.db")});

    // A place that cannot be written is reported; the caller learns that saving failed.
    chosen = folder.file(QStringLiteral("missing-folder/p.db"));
    EXPECT_FALSE(window->SaveData(QStringLiteral("Data\\")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("p.db"))) << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(backInProgramFolder());
}

TEST_F(ProgramFilesWindowTest, EveryFailedSaveIsReportedAndLeavesTheOldFile) {
    fillList();
    chosen = folder.file(QStringLiteral("Data/shop.db"));
    // Writes the good file that every failure below has to leave alone.
    ASSERT_TRUE(window->SaveData(QStringLiteral("Data\\")));
    const QByteArray old = folder.read(QStringLiteral("Data/shop.db"));
    window->chklst1->item(0)->setCheckState(Qt::Unchecked); // something to save
    for (const SaveFailureCase& c : AllSaveFailures) {
        SCOPED_TRACE(c.about);
        errors.clear();
        QString reason;
        {
            // The failure is in force only inside this block; it ends before the files are
            // inspected and before the next case.
            ArmedSaveFailure armed(c.failure, folder.file(QStringLiteral("Data")), chosen);
            // Copied out, because armed is gone when the message is checked.
            reason = armed.reason();
            EXPECT_FALSE(window->SaveData(QStringLiteral("Data\\")));
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QLatin1String("shop.db"))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(reason)) << errors[0].toStdString() << " / " << reason.toStdString();
        // In this case a folder stands where the file was, so there is no old file to compare. The
        // folder is removed and the old bytes are written back for the next case.
        if (c.failure == SaveFailure::FolderInPlace) {
            EXPECT_TRUE(QFileInfo(chosen).isDir());
            QDir(chosen).removeRecursively();
            folder.write(QStringLiteral("Data/shop.db"), old);
            continue;
        }
        EXPECT_EQ(folder.read(QStringLiteral("Data/shop.db")), old);
        // Hidden files are listed too, so that a temporary file with a leading dot would also be
        // found.
        EXPECT_EQ(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("shop.db")});
    }
}

TEST_F(ProgramFilesWindowTest, OpensMoreThanTheEditorsLimitAndEmptyTables) {
    std::vector<TCrossProgramData> many;
    // Even numbers are checked. Item 59 is therefore unchecked, and its label is "60:Text.59",
    // since labels count from 1.
    for (int i = 0; i < 60; ++i)
        many.push_back(item(TProgram::TText1, QStringLiteral("Text.%1").arg(i),
                            QStringLiteral("line %1").arg(i), i % 2 == 0));
    // Saved directly, because the file holds more items than the editor allows.
    ASSERT_TRUE(ProgramFile::Save(folder.file(QStringLiteral("many.db")), many,
                                  settings(3, QStringLiteral("12:00"), true)));
    chosen = folder.file(QStringLiteral("many.db"));
    EXPECT_TRUE(window->OpenData(QStringLiteral("Data\\")));
    ASSERT_EQ(window->chklst1->count(), 60);
    EXPECT_EQ(window->chklst1->item(59)->text(), "60:Text.59");
    EXPECT_EQ(window->chklst1->item(59)->checkState(), Qt::Unchecked);
    EXPECT_EQ(records(), many);

    // A table without rows empties the list and leaves the settings.
    ASSERT_TRUE(ProgramFile::Save(folder.file(QStringLiteral("none.db")), {},
                                  settings(1, QStringLiteral("01:00"), false)));
    chosen = folder.file(QStringLiteral("none.db"));
    EXPECT_TRUE(window->OpenData(QStringLiteral("Data\\")));
    EXPECT_EQ(window->chklst1->count(), 0);
    // With the list empty, the area is disabled again, as in a new window.
    EXPECT_FALSE(window->Area_C->isEnabled());
    // The 3 comes from many.db, opened just before; the 1 given for none.db must not appear.
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 3);
    // An empty table is a valid program, so it isn't reported.
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
