// Program item defaults, the copy between its two forms, and the program-folder paths.
#include "AppPaths.h"
#include "DataClass.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(DataClass, FreshItemHasTheDocumentedDefaults) {
    TDataClass item;
    EXPECT_EQ(item.MiniCrossColor(), 0x00FF00u);
    EXPECT_EQ(item.TextColor(), 0x00FF00u);
    EXPECT_EQ(item.ProgramStyle(), TProgram::TNone);
    EXPECT_EQ(item.ProgramName(), QStringLiteral("None"));
    EXPECT_TRUE(item.MiniCrossVisible());
    EXPECT_FALSE(item.ProgramReversed());
    EXPECT_EQ(item.ProramShowStyle(), -1);
    EXPECT_EQ(item.ProgramSpeed(), 0);
    EXPECT_EQ(item.ProgramDelay(), 0);
    EXPECT_TRUE(item.ProgramContent().isEmpty());
    EXPECT_EQ(item.ProgramFontSize(), TProgramFontSizeAAA::mbsmall);
    EXPECT_TRUE(item.ProgramChecked());
}

TEST(DataClass, RecordRoundTripKeepsAllTwelveMembers) {
    TCrossProgramData r;
    r.MiniCrossColor = clWhite;
    r.MiniCrossVisible = false;
    r.TextColor = clRed;
    r.ProgramStyle = TProgram::TText1;
    r.ProgramName = QStringLiteral("Text.3");
    r.ProgramFontSize = TProgramFontSizeAAA::mbbig;
    r.ProgramReversed = true;
    r.ProramShowStyle = 17;
    r.ProgramSpeed = 4;
    r.ProgramDelay = 2;
    r.ProgramContent = QStringLiteral("Caf\u00e9, ouvert");
    r.ProgramChecked = false;
    TDataClass item;
    item.assignFrom(r);
    EXPECT_EQ(item.toRecord(), r);
}

TEST(AppPaths, ResolvesWindowsStylePathsIgnoringCase) {
    TempProgramFolder folder;
    folder.write(QStringLiteral("language/ENGLISH/English.ini"), "x");
    const QString found = AppPaths::resolve(QStringLiteral("Language\\english\\ENGLISH.INI"));
    EXPECT_EQ(found, folder.file(QStringLiteral("language/ENGLISH/English.ini")));
    // Missing components are kept as given so callers can create them.
    EXPECT_EQ(AppPaths::resolve(QStringLiteral("LANGUAGE\\New\\a.txt")),
              folder.file(QStringLiteral("language/New/a.txt")));
    EXPECT_EQ(AppPaths::programFolder(), folder.path() + QLatin1Char('/'));
}

#include "TimeText.h"

// One rule for a time of day: the settings window, the program-file reader and the payload
// builder all ask it, so its edges are pinned here once.
TEST(TimeText, AcceptsTheDayAndMidnightAsTwentyFourHundred) {
    struct Case {
        const char* text;
        bool valid;
        int hour, minute;
    };
    const Case cases[] = {
        {"00:00", true, 0, 0},  {"09:05", true, 9, 5},  {"23:59", true, 23, 59}, {"24:00", true, 24, 0},
        {"24:01", false, 0, 0}, {"25:00", false, 0, 0}, {"12:60", false, 0, 0},  {"9:05", false, 0, 0},
        {"09:5", false, 0, 0},  {"9::", false, 0, 0},   {"09-05", false, 0, 0},  {" 9:05", false, 0, 0},
        {"09:05 ", false, 0, 0}, {"", false, 0, 0},     {"+9:05", false, 0, 0},  {"\xd9\xa1\xd9\xa2:00", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto t = TimeText::Parse(QString::fromUtf8(c.text));
        EXPECT_EQ(t.has_value(), c.valid) << c.text;
        if (t && c.valid) {
            EXPECT_EQ(t->Hour, c.hour) << c.text;
            EXPECT_EQ(t->Minute, c.minute) << c.text;
        }
    }
}
