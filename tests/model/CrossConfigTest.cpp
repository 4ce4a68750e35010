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

#include <gtest/gtest.h>

namespace {

QByteArray reference(const char* name) {
    QFile f(QStringLiteral(ORVELLE_SHARED_TESTDATA "/ini/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing reference)");
}

TEST(CrossConfig, MissingFileGivesTheDefaults) {
    TempProgramFolder folder;
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.Nor_BrightnessValue(), 3);
    EXPECT_EQ(o.Spe_BrightnessValue(), 3);
    for (const QString& day : {o.Nor_WorkingHourSunValue(), o.Nor_WorkingHourMonValue(), o.Nor_WorkingHourTueValue(),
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
    o.LoadFromFile(CrossConfigFileName());
    QString error;
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName(), &error)) << error.toStdString();
    EXPECT_EQ(folder.read("CrossConfig.ini"), reference("expected/write-settings-fresh.ini"));
}

TEST(CrossConfig, SaveReplacesValuesInPlaceAndKeepsForeignLines) {
    TempProgramFolder folder;
    folder.write("CrossConfig.ini", reference("fixtures/settings_hand.ini"));
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.LanguageValue(), "FRANCAIS");
    EXPECT_EQ(o.Nor_BrightnessValue(), 5);
    EXPECT_FALSE(o.Nor_WorkingHourPowerCheckedValue());
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName()));
    EXPECT_EQ(folder.read("CrossConfig.ini"), reference("expected/write-settings-resave.ini"));

    // A changed value replaces its line; the comment and every other line stay.
    o.setTempeCorrectValue(-5);
    ASSERT_TRUE(o.SaveToFile(CrossConfigFileName()));
    QByteArray expected = reference("expected/write-settings-resave.ini");
    expected.replace("[TempeCorrect]\r\nValue=-10\r\n", "[TempeCorrect]\r\nValue=-5\r\n");
    EXPECT_EQ(folder.read("CrossConfig.ini"), expected);
    TIniCrossConfigOptions back;
    back.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(back.TempeCorrectValue(), -5);
}

TEST(CrossConfig, ReadsNumbersAndBooleansAsWindowsDoes) {
    TempProgramFolder folder;
    folder.write("CrossConfig.ini", "[Nor_Brightness]\r\nValue=0x10\r\n[Nor_WorkingHour]\r\nPowerCheckedValue=True\r\n"
                                    "[MasterCross]\r\nEnable=2\r\nValue=\r\n[Contour]\r\nValue=two\r\n");
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.Nor_BrightnessValue(), 16);
    EXPECT_TRUE(o.Nor_WorkingHourPowerCheckedValue());
    EXPECT_TRUE(o.MasterCrossEnable());
    EXPECT_EQ(o.MasterCrossValue(), ""); // shorter than 10 stays as written
    EXPECT_EQ(o.ContourValue(), 1);

    folder.write("CrossConfig.ini", "[Nor_WorkingHour]\r\nPowerCheckedValue=0\r\n");
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_FALSE(o.Nor_WorkingHourPowerCheckedValue());
}

TEST(CrossConfig, LanguageThatIsNoPlainFolderNameReadsAsEnglish) {
    TempProgramFolder folder;
    const struct { const char* stored; const char* loaded; } rows[] = {
        {"FRANCAIS", "FRANCAIS"}, {"..", "English"}, {"..\\..\\etc", "English"}, {"a/b", "English"},
        {"ENGLISH\\x", "English"}, {"Neder..lands", "English"}, {"ITALIANO", "ITALIANO"}};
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
    EXPECT_EQ(o.Nor_BrightnessValue(), 0);
}

TEST(CrossConfig, FailedSaveLeavesTheOldFileIntactAndSaysWhy) {
    TempProgramFolder folder;
    const QByteArray old = "; mine\r\n[Contour]\r\nValue=2\r\n";
    folder.write("CrossConfig.ini", old);
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    o.setMasterCrossValue("AB123-4567");
    QString error;
    {
        FileSizeLimit limit(100); // the new file needs more than 600 bytes
        EXPECT_FALSE(o.SaveToFile(CrossConfigFileName(), &error));
    }
    EXPECT_TRUE(error.contains("CrossConfig.ini")) << error.toStdString();
    EXPECT_EQ(folder.read("CrossConfig.ini"), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"CrossConfig.ini"});
}

// A settings file that exists but cannot be read gives the defaults; saving those over it would
// lose the master serial and every foreign section, so the save fails and says why.
TEST(CrossConfig, FileThatCouldNotBeReadIsNotOverwrittenWithDefaults) {
    TempProgramFolder folder;
    const QByteArray old = "[MasterCross]\r\nValue=AB123-4567\r\n[Mine]\r\nkeep=1\r\n";
    folder.write("CrossConfig.ini", old);
    FileLayer::Operations ops; // as a file without read permission for the user (root reads anything)
    ops.openRead = [](const QByteArray&, int*) { return EACCES; };
    FileLayer::ScopedOperations unreadable(ops);
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    EXPECT_EQ(o.MasterCrossValue(), "QX207-0001");
    QString error;
    EXPECT_FALSE(o.SaveToFile(CrossConfigFileName(), &error));
    EXPECT_TRUE(error.contains("CrossConfig.ini")) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << error.toStdString();
    EXPECT_EQ(folder.read("CrossConfig.ini"), old);
}

TEST(CrossConfig, SaveWhereTheFileCannotBeCreatedFails) {
    TempProgramFolder folder;
    QDir(folder.path()).mkdir("CrossConfig.ini");
    TIniCrossConfigOptions o;
    o.LoadFromFile(CrossConfigFileName());
    QString error;
    EXPECT_FALSE(o.SaveToFile(CrossConfigFileName(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(o.SaveToFile(folder.file("no/such/folder/CrossConfig.ini"), &error));
}

TEST(CrossConfig, FileNameIsInTheProgramFolder) {
    TempProgramFolder folder;
    EXPECT_EQ(QFileInfo(CrossConfigFileName()).absoluteFilePath(),
              QFileInfo(folder.file("CrossConfig.ini")).absoluteFilePath());
    LoadCrossConfigOptions();
    EXPECT_EQ(IniCrossConfigOptions.MasterCrossValue(), "QX207-0001");
}

} // namespace
