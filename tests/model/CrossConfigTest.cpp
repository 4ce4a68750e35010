// The settings object against its file: defaults, reading rules, golden saves, failed saves.
#include "FileLayer.h"
#include "FileSizeLimit.h"
#include "IniCrossConfigStaticClass.h"
#include "IniFile.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Drives TIniCrossConfigOptions through load, change and save, and checks both its getters and the
// bytes on disk. A usual test creates a TempProgramFolder, writes CrossConfig.ini into it, loads,
// sets or checks values, saves, and reads the file back. The folder object comes first because
// CrossConfigFileName() resolves inside it. Failures are provoked by scoped helpers: FileSizeLimit
// for writing, FileLayer::ScopedOperations for reading. Golden files come in through reference(),
// which answers "(missing reference)" for one it cannot open, so the comparison fails with a
// readable text instead of matching an empty file.
QByteArray reference(const char* name) {
    QFile f(QStringLiteral(ORVELLE_TESTDATA "/ini/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing reference)");
}

TEST(CrossConfig, MissingFileGivesTheDefaults) {
    TempProgramFolder folder;
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.Nor_BrightnessValue(), 3);
    EXPECT_EQ(o.Spe_BrightnessValue(), 3);
    for (const QString& day :
         {o.Nor_WorkingHourSunValue(), o.Nor_WorkingHourMonValue(), o.Nor_WorkingHourTueValue(),
          o.Nor_WorkingHourWedValue(), o.Nor_WorkingHourThuValue(), o.Nor_WorkingHourFriValue(),
          o.Nor_WorkingHourSatValue()})
        EXPECT_EQ(day, "09:00,12:00,14:00,18:00");
    EXPECT_EQ(o.Nor_WorkingHourNonStopCheckedValue(), "1,1,1,1,1,1,1");
    EXPECT_TRUE(o.Nor_WorkingHourPowerCheckedValue());
    EXPECT_EQ(o.Nor_WorkingHourPowerOnTimeValue(), "08:00");
    EXPECT_EQ(o.Nor_WorkingHourPowerOFFTimeValue(), "21:00");
    EXPECT_EQ(o.Spe_WorkingHourNonStopCheckedValue(), "1,1,1,1,1,1,1");
    EXPECT_EQ(o.Spe_WorkingHourTimeValue1(), "21-02-2013 14:00,21-02-2013 18:00");
    EXPECT_EQ(o.Spe_WorkingHourTimeValue2(), "21-02-2013 14:00,21-02-2013 18:00");
    EXPECT_EQ(o.Spe_WorkingHourTimeValue3(), "21-02-2013 14:00,21-02-2013 18:00");
    EXPECT_EQ(o.MasterCrossValue(), "QX207-0001");
    EXPECT_TRUE(o.MasterCrossEnable());
    EXPECT_EQ(o.TempeCorrectValue(), -10);
    EXPECT_EQ(o.LanguageValue(), "English");
    EXPECT_EQ(o.ContourValue(), 1);
    EXPECT_FALSE(QFile::exists(folder.file("CrossConfig.ini"))); // loading never creates the file
}

TEST(CrossConfig, FirstSaveWritesAll22KeysInTableOrder) {
    TempProgramFolder folder;
    TIniCrossConfigOptions o;
    // The load is what fills in the defaults, even with no file there: as NullIniDoesNothing
    // shows, an object that has loaded nothing holds 0 for the brightness, not 3.
    o.LoadFromFile(CrossConfigFileName());
    QString error;
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName(), &error)) << error.toStdString();
    // Compared as raw bytes, so key order, spacing and line ends count as much as the values.
    EXPECT_EQ(folder.read("CrossConfig.ini"), reference("expected/write-settings-fresh.ini"));
}

TEST(CrossConfig, SaveReplacesValuesInPlaceAndKeepsForeignLines) {
    TempProgramFolder folder;
    folder.write("CrossConfig.ini", reference("fixtures/settings_hand.ini"));
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    // These three differ from the defaults (English, 3, true), so they prove that the hand-written
    // file was really read before the save is judged.
    EXPECT_EQ(o.LanguageValue(), "FRANCAIS");
    EXPECT_EQ(o.Nor_BrightnessValue(), 5);
    EXPECT_FALSE(o.Nor_WorkingHourPowerCheckedValue());
    // Nothing was set between load and save, so the reference shows what a save on its own makes
    // of a hand-written file.
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName()));
    EXPECT_EQ(folder.read("CrossConfig.ini"), reference("expected/write-settings-resave.ini"));

    // A changed value replaces its line; the comment and every other line stay.
    o.setTempeCorrectValue(-5);
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName()));
    QByteArray expected = reference("expected/write-settings-resave.ini");
    // The section header is part of the pattern because several sections have a key named Value; a
    // bare "Value=-10" could also match elsewhere. Should the pattern not be found, replace()
    // changes nothing and the comparison below fails.
    expected.replace("[TempeCorrect]\r\nValue=-10\r\n", "[TempeCorrect]\r\nValue=-5\r\n");
    EXPECT_EQ(folder.read("CrossConfig.ini"), expected);
    // A second object has to take the number from the disk, which shows that the minus sign
    // survives writing and reading; the first would only return what was set.
    TIniCrossConfigOptions back;
    back.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(back.TempeCorrectValue(), -5);
}

// Every key holds a value of its own, none of them a default: a key read into the wrong field, a
// value bent on the way in, or a field written under another key shows here. A fresh save of
// what was read gives the same file byte for byte.
TEST(CrossConfig, EveryKeyIsReadIntoItsFieldAndWrittenBackUnderItsKey) {
    TempProgramFolder folder;
    // The minutes number the days, from 07:00 for Sunday to 07:06 for Saturday, so two swapped
    // days show up as a wrong minute. Sections, keys and CRLF line ends stand exactly as a fresh
    // save writes them, because the same text is the expected output at the end. A key added to
    // the settings has to be added here at its place in that order.
    const QByteArray file = "[Nor_Brightness]\r\nValue=5\r\n"
                            "[Spe_Brightness]\r\nValue=2\r\n"
                            "[Nor_WorkingHour]\r\n"
                            "SunValue=07:00,11:00,13:00,17:00\r\n"
                            "MonValue=07:01,11:01,13:01,17:01\r\n"
                            "TueValue=07:02,11:02,13:02,17:02\r\n"
                            "WedValue=07:03,11:03,13:03,17:03\r\n"
                            "ThuValue=07:04,11:04,13:04,17:04\r\n"
                            "FriValue=07:05,11:05,13:05,17:05\r\n"
                            "SatValue=07:06,11:06,13:06,17:06\r\n"
                            "NonStopCheckedValue=0,1,0,1,0,1,0\r\n"
                            "PowerCheckedValue=0\r\n"
                            "PowerOnTimeValue=06:45\r\n"
                            "PowerOFFTimeValue=22:30\r\n"
                            "[Spe_WorkingHour]\r\n"
                            "NonStopCheckedValue=0,0,1,1,0,0,1\r\n"
                            "TimeValue1=01-03-2024 10:00,01-03-2024 12:00\r\n"
                            "TimeValue2=02-04-2025 11:00,02-04-2025 13:00\r\n"
                            "TimeValue3=03-05-2026 12:00,03-05-2026 14:00\r\n"
                            "[MasterCross]\r\nValue=AB123-4567\r\nEnable=0\r\n"
                            "[TempeCorrect]\r\nValue=7\r\n"
                            "[Language]\r\nValue=NEDERLANDS\r\n"
                            "[Contour]\r\nValue=2\r\n";
    folder.write("CrossConfig.ini", file);
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.Nor_BrightnessValue(), 5);
    EXPECT_EQ(o.Spe_BrightnessValue(), 2);
    EXPECT_EQ(o.Nor_WorkingHourSunValue(), "07:00,11:00,13:00,17:00");
    EXPECT_EQ(o.Nor_WorkingHourMonValue(), "07:01,11:01,13:01,17:01");
    EXPECT_EQ(o.Nor_WorkingHourTueValue(), "07:02,11:02,13:02,17:02");
    EXPECT_EQ(o.Nor_WorkingHourWedValue(), "07:03,11:03,13:03,17:03");
    EXPECT_EQ(o.Nor_WorkingHourThuValue(), "07:04,11:04,13:04,17:04");
    EXPECT_EQ(o.Nor_WorkingHourFriValue(), "07:05,11:05,13:05,17:05");
    EXPECT_EQ(o.Nor_WorkingHourSatValue(), "07:06,11:06,13:06,17:06");
    EXPECT_EQ(o.Nor_WorkingHourNonStopCheckedValue(), "0,1,0,1,0,1,0");
    EXPECT_FALSE(o.Nor_WorkingHourPowerCheckedValue());
    EXPECT_EQ(o.Nor_WorkingHourPowerOnTimeValue(), "06:45");
    EXPECT_EQ(o.Nor_WorkingHourPowerOFFTimeValue(), "22:30");
    EXPECT_EQ(o.Spe_WorkingHourNonStopCheckedValue(), "0,0,1,1,0,0,1");
    EXPECT_EQ(o.Spe_WorkingHourTimeValue1(), "01-03-2024 10:00,01-03-2024 12:00");
    EXPECT_EQ(o.Spe_WorkingHourTimeValue2(), "02-04-2025 11:00,02-04-2025 13:00");
    EXPECT_EQ(o.Spe_WorkingHourTimeValue3(), "03-05-2026 12:00,03-05-2026 14:00");
    EXPECT_EQ(o.MasterCrossValue(), "AB123-4567");
    EXPECT_FALSE(o.MasterCrossEnable());
    EXPECT_EQ(o.TempeCorrectValue(), 7);
    EXPECT_EQ(o.LanguageValue(), "NEDERLANDS");
    EXPECT_EQ(o.ContourValue(), 2);

    // Saved under a name that does not exist yet, so every line has to be built from the fields.
    // Saving over CrossConfig.ini would replace values in place, and lines already there could
    // hide a wrong order or a key that is never written.
    ASSERT_TRUE(o.SaveToFile(folder.file("fresh.ini")));
    EXPECT_EQ(folder.read("fresh.ini"), file);
}

TEST(CrossConfig, ReadsNumbersAndBooleansAsWindowsDoes) {
    TempProgramFolder folder;
    // One load covers several reading rules. 0x10 is taken as hexadecimal and gives 16, any of
    // "True" and 2 gives true, an empty value that is present stays empty instead of becoming
    // QX207-0001, and "two", which is no number, gives the default 1.
    folder.write("CrossConfig.ini",
                 "[Nor_Brightness]\r\nValue=0x10\r\n[Nor_WorkingHour]\r\nPowerCheckedValue=True\r\n"
                 "[MasterCross]\r\nEnable=2\r\nValue=\r\n[Contour]\r\nValue=two\r\n");
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.Nor_BrightnessValue(), 16);
    EXPECT_TRUE(o.Nor_WorkingHourPowerCheckedValue());
    EXPECT_TRUE(o.MasterCrossEnable());
    EXPECT_EQ(o.MasterCrossValue(), ""); // shorter than 10 stays as written
    EXPECT_EQ(o.ContourValue(), 1);

    // The default of this key is true and the load before also gave true, so false can only come
    // from the 0 in the file. Using the same object again also shows that a second load replaces
    // what the first one left.
    folder.write("CrossConfig.ini", "[Nor_WorkingHour]\r\nPowerCheckedValue=0\r\n");
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_FALSE(o.Nor_WorkingHourPowerCheckedValue());
}

TEST(CrossConfig, LanguageThatIsNoPlainFolderNameReadsAsEnglish) {
    TempProgramFolder folder;
    // The refused rows hold a parent folder, a backslash path, a slash path and two dots inside an
    // otherwise plain name; each falls back to English. The two plain names, first and last, show
    // that the rule does not simply refuse everything but English.
    const struct {
        const char* stored;
        const char* loaded;
    } rows[] = {{"FRANCAIS", "FRANCAIS"}, {"..", "English"},         {"..\\..\\etc", "English"},
                {"a/b", "English"},       {"ENGLISH\\x", "English"}, {"Neder..lands", "English"},
                {"ITALIANO", "ITALIANO"}};
    for (const auto& r : rows) {
        folder.write("CrossConfig.ini", QByteArray("[Language]\r\nValue=") + r.stored + "\r\n");
        TIniCrossConfigOptions o;
        o.LoadFromFile(CrossConfigFileName());
        EXPECT_EQ(o.LanguageValue(), QString::fromLatin1(r.loaded)) << r.stored;
    }
}

TEST(CrossConfig, NullIniDoesNothing) {
    TIniCrossConfigOptions o;
    o.LoadSettings(nullptr);
    o.SaveSettings(nullptr);
    // Had either call filled in defaults, the brightness would be 3.
    EXPECT_EQ(o.Nor_BrightnessValue(), 0);
}

TEST(CrossConfig, FailedSaveLeavesTheOldFileIntactAndSaysWhy) {
    TempProgramFolder folder;
    // 28 bytes, well under the limit set below, so only the new and longer content runs into it.
    const QByteArray old = "; mine\r\n[Contour]\r\nValue=2\r\n";
    folder.write("CrossConfig.ini", old);
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    o.setMasterCrossValue("AB123-4567");
    QString error;
    {
        // The block ends the limit before the checks that follow, so it covers the save and
        // nothing else.
        FileSizeLimit limit(100); // the new file needs more than 600 bytes
        EXPECT_FALSE(o.SaveToFile(CrossConfigFileName(), &error));
    }
    EXPECT_TRUE(error.contains("CrossConfig.ini")) << error.toStdString();
    EXPECT_EQ(folder.read("CrossConfig.ini"), old);
    // A partly written or temporary file left behind by the failed save would show as a second
    // entry.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"CrossConfig.ini"});
}

// A settings file that exists but cannot be read gives the defaults; saving those over it would
// lose the master serial and every foreign section, so the save fails and says why.
TEST(CrossConfig, FileThatCouldNotBeReadIsNotOverwrittenWithDefaults) {
    TempProgramFolder folder;
    const QByteArray old = "[MasterCross]\r\nValue=AB123-4567\r\n[Mine]\r\nkeep=1\r\n";
    folder.write("CrossConfig.ini", old);
    FileLayer::Operations ops; // as a file without read permission for the user (root reads anything)
    // Only the opening for reading is replaced; it reports failure by returning an errno value,
    // which has to reach the error text checked below.
    ops.openRead = [](const QByteArray&, int*) { return EACCES; };
    // Held by pointer so that reset() can end the override halfway through the test, while the
    // options object made after it lives on with its failed load.
    auto unreadable = std::make_unique<FileLayer::ScopedOperations>(ops);
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_TRUE(o.ReadFailed());
    // This is the default and not the serial in the file: written out as it stands, it would
    // replace AB123-4567.
    EXPECT_EQ(o.MasterCrossValue(), "QX207-0001");
    o.setTempeCorrectValue(4); // the user's change
    QString error;
    EXPECT_FALSE(o.SaveToFile(CrossConfigFileName(), &error));
    EXPECT_TRUE(error.contains("CrossConfig.ini")) << error.toStdString();
    // The name alone would not tell the user what to repair, so the system's own text for the
    // error number must be in the message too.
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << error.toStdString();
    EXPECT_EQ(folder.read("CrossConfig.ini"), old);

    // Readable again: the file keeps what it holds and gets the change, and so do the settings.
    unreadable.reset();
    // The test does not load again: the save itself has to read the file, now that it can, and put
    // the pending change on top before writing.
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName(), &error)) << error.toStdString();
    EXPECT_FALSE(o.ReadFailed());
    // The default held in memory gives way to the file's serial, while the 4 set during the
    // failure stays, because the setter called without a second argument counted it as the user's
    // change.
    EXPECT_EQ(o.MasterCrossValue(), "AB123-4567");
    EXPECT_EQ(o.TempeCorrectValue(), 4);
    // Read through IniFile, so the result on disk is judged without the options object that wrote
    // it.
    const IniFile saved(CrossConfigFileName());
    EXPECT_EQ(saved.readString("MasterCross", "Value", ""), "AB123-4567");
    EXPECT_EQ(saved.readString("Mine", "keep", ""), "1");
    EXPECT_EQ(saved.readInteger("TempeCorrect", "Value", 0), 4);
    EXPECT_EQ(saved.readInteger("Nor_Brightness", "Value", 0), 3); // a default the file lacked
}

// Each of the 22 settings changed on its own while the file was unreadable: the save that follows
// the repair writes that one change into the file and keeps every other value the file holds;
// the same value set as no change of the user's leaves the file's.
TEST(CrossConfig, ChangeMadeWhileUnreadableIsTheOnlyOneTheRepairedFileGets) {
    using Options = TIniCrossConfigOptions;
    // One row for each setting: where it stands in the file, what the file holds, and what the
    // setter is given. The chosen text must differ from the one in the file, or the check could
    // not tell which of them survived. For Nor_Brightness the three possible outcomes stay apart:
    // 2 from the file, 1 chosen, 3 the default.
    struct Setting {
        const char* section;
        const char* key;
        const char* inFile; // none of these is the default
        const char* chosen;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*choose)(Options&, bool userChange);
    };
    // Both boolean rows choose 1, which equals the default. A change back to the default must
    // still be written over the 0 in the file, so a save that looked for changes by comparing with
    // the defaults would fail here.
    const Setting settings[] = {
        {"Nor_Brightness", "Value", "2", "1",
         [](Options& o, bool userChange) { o.setNor_BrightnessValue(1, userChange); }},
        {"Spe_Brightness", "Value", "2", "1",
         [](Options& o, bool userChange) { o.setSpe_BrightnessValue(1, userChange); }},
        {"Nor_WorkingHour", "SunValue", "10:00,11:00,12:00,13:00", "07:00,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             // The literal repeats the row's chosen text, since the saved text is compared with
             // that column; the two have to be edited together.
             o.setNor_WorkingHourSunValue("07:00,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "MonValue", "10:01,11:00,12:00,13:00", "07:01,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourMonValue("07:01,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "TueValue", "10:02,11:00,12:00,13:00", "07:02,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourTueValue("07:02,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "WedValue", "10:03,11:00,12:00,13:00", "07:03,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourWedValue("07:03,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "ThuValue", "10:04,11:00,12:00,13:00", "07:04,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourThuValue("07:04,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "FriValue", "10:05,11:00,12:00,13:00", "07:05,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourFriValue("07:05,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "SatValue", "10:06,11:00,12:00,13:00", "07:06,08:00,09:00,10:00",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourSatValue("07:06,08:00,09:00,10:00", userChange);
         }},
        {"Nor_WorkingHour", "NonStopCheckedValue", "0,0,0,0,0,0,0", "0,1,0,1,0,1,0",
         [](Options& o, bool userChange) {
             o.setNor_WorkingHourNonStopCheckedValue("0,1,0,1,0,1,0", userChange);
         }},
        {"Nor_WorkingHour", "PowerCheckedValue", "0", "1",
         [](Options& o, bool userChange) { o.setNor_WorkingHourPowerCheckedValue(true, userChange); }},
        {"Nor_WorkingHour", "PowerOnTimeValue", "06:30", "05:15",
         [](Options& o, bool userChange) { o.setNor_WorkingHourPowerOnTimeValue("05:15", userChange); }},
        {"Nor_WorkingHour", "PowerOFFTimeValue", "22:30", "23:15",
         [](Options& o, bool userChange) { o.setNor_WorkingHourPowerOFFTimeValue("23:15", userChange); }},
        {"Spe_WorkingHour", "NonStopCheckedValue", "0,0,0,0,0,0,1", "1,0,0,0,0,0,0",
         [](Options& o, bool userChange) {
             o.setSpe_WorkingHourNonStopCheckedValue("1,0,0,0,0,0,0", userChange);
         }},
        {"Spe_WorkingHour", "TimeValue1", "01-03-2024 10:00,01-03-2024 12:00",
         "02-04-2025 08:00,02-04-2025 09:00",
         [](Options& o, bool userChange) {
             o.setSpe_WorkingHourTimeValue1("02-04-2025 08:00,02-04-2025 09:00", userChange);
         }},
        {"Spe_WorkingHour", "TimeValue2", "01-05-2024 10:00,01-05-2024 12:00",
         "02-06-2025 08:00,02-06-2025 09:00",
         [](Options& o, bool userChange) {
             o.setSpe_WorkingHourTimeValue2("02-06-2025 08:00,02-06-2025 09:00", userChange);
         }},
        {"Spe_WorkingHour", "TimeValue3", "01-07-2024 10:00,01-07-2024 12:00",
         "02-08-2025 08:00,02-08-2025 09:00",
         [](Options& o, bool userChange) {
             o.setSpe_WorkingHourTimeValue3("02-08-2025 08:00,02-08-2025 09:00", userChange);
         }},
        {"MasterCross", "Value", "AB123-4567", "CD765-4321",
         [](Options& o, bool userChange) { o.setMasterCrossValue("CD765-4321", userChange); }},
        {"MasterCross", "Enable", "0", "1",
         [](Options& o, bool userChange) { o.setMasterCrossEnable(true, userChange); }},
        {"TempeCorrect", "Value", "5", "-3",
         [](Options& o, bool userChange) { o.setTempeCorrectValue(-3, userChange); }},
        {"Language", "Value", "French", "German",
         [](Options& o, bool userChange) { o.setLanguageValue("German", userChange); }},
        {"Contour", "Value", "2", "0", [](Options& o, bool userChange) { o.setContourValue(0, userChange); }},
    };
    QByteArray file; // the table lists each section's keys together
    for (std::size_t i = 0; i < std::size(settings); ++i) {
        const Setting& s = settings[i];
        // A header is written when the section differs from that of the row before; testing i == 0
        // first keeps settings[-1] from being read. Rows 0 and 1 each get their own header, while
        // rows 2 to 12 share a single [Nor_WorkingHour].
        if (i == 0 || std::strcmp(settings[i - 1].section, s.section) != 0)
            file += QByteArray("[") + s.section + "]\r\n";
        file += QByteArray(s.key) + "=" + s.inFile + "\r\n";
    }
    FileLayer::Operations ops;
    ops.openRead = [](const QByteArray&, int*) { return EACCES; };

    // A value a window only confirms as it showed it is kept in memory but is no change: the
    // repaired file keeps its own.
    for (const bool userChange : {true, false}) {
        for (const Setting& changed : settings) {
            SCOPED_TRACE(std::string(changed.section) + "/" + changed.key +
                         (userChange ? "" : " (confirmed)"));
            // A new folder and a new options object for each pass, so that no change carries over
            // into the next row's result.
            TempProgramFolder folder;
            folder.write("CrossConfig.ini", file);
            TIniCrossConfigOptions o;
            {
                // Covers the load only. When the save runs, the file can be read again, which is
                // the repair this test is about.
                const FileLayer::ScopedOperations unreadable(ops);
                o.LoadFromFile(CrossConfigFileName());
            }
            // Without a failed load the rest would only test an ordinary save.
            ASSERT_TRUE(o.ReadFailed());
            changed.choose(o, userChange);
            QString error;
            ASSERT_TRUE(o.SaveToFile(CrossConfigFileName(), &error)) << error.toStdString();
            const IniFile saved(CrossConfigFileName());
            // All 22 keys are read back after each single change. The row is recognised by its
            // address, so both loops must take references; a copy would match no row. With
            // Nor_Brightness changed by the user it must read 1 and the other 21 their file
            // values; when it is only confirmed, it must read 2 as well.
            for (const Setting& s : settings)
                EXPECT_EQ(saved.readString(s.section, s.key, "(missing)").toStdString(),
                          &s == &changed && userChange ? s.chosen : s.inFile)
                    << s.section << "/" << s.key;
        }
    }
}

TEST(CrossConfig, SaveWhereTheFileCannotBeCreatedFails) {
    TempProgramFolder folder;
    // A folder of that name can be neither opened for writing nor replaced by a file, whatever
    // rights the user running the test has.
    QDir(folder.path()).mkdir("CrossConfig.ini");
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    QString error;
    EXPECT_FALSE(o.SaveToFile(CrossConfigFileName(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The parent folders do not exist either, and a save is expected to fail rather than create
    // them.
    EXPECT_FALSE(o.SaveToFile(folder.file("no/such/folder/CrossConfig.ini"), &error));
}

TEST(CrossConfig, FileNameIsInTheProgramFolder) {
    TempProgramFolder folder;
    // Both sides are made absolute, so only the place counts and not how the path is spelled.
    EXPECT_EQ(QFileInfo(CrossConfigFileName()).absoluteFilePath(),
              QFileInfo(folder.file("CrossConfig.ini")).absoluteFilePath());
    // Fills the global object, whose values outlive this test. The folder has no settings file, so
    // the default serial is expected.
    LoadCrossConfigOptions();
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "QX207-0001");
}

} // namespace
