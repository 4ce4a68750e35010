// Program item defaults, the copy between its two forms, and the program-folder paths.
#include "AppPaths.h"
#include "DataClass.h"
#include "FileTexts.h"
#include "TempFolder.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DataClass, FreshItemIsACheckedLimeItemOfNoKind) {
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

// Every member must survive both copies. A member that a copy drops keeps the default of the
// side it lands on, so each value differs from the record's defaults and from a fresh item's; a
// Boolean cannot differ from both (the record starts False, the item True for two of them), so
// two records with opposite Booleans go round.
TEST(DataClass, RecordRoundTripKeepsAllTwelveMembers) {
    const TCrossProgramData recordDefaults;
    const TCrossProgramData itemDefaults = TDataClass().toRecord();

    TCrossProgramData a;
    a.MiniCrossColor = clWhite;
    a.MiniCrossVisible = false;
    a.TextColor = clRed;
    a.ProgramStyle = TProgram::TText1;
    a.ProgramName = QStringLiteral("Text.3");
    a.ProgramFontSize = TProgramFontSizeAAA::mbbig;
    a.ProgramReversed = true;
    a.ProramShowStyle = 17;
    a.ProgramSpeed = 4;
    a.ProgramDelay = 2;
    a.ProgramContent = QStringLiteral("Caf\u00e9, ouvert");
    a.ProgramChecked = false;

    TCrossProgramData b;
    b.MiniCrossColor = 0x123456;
    b.MiniCrossVisible = true;
    b.TextColor = 0xFF0000;
    b.ProgramStyle = TProgram::TDate;
    b.ProgramName = QStringLiteral("Date.1");
    b.ProgramFontSize = TProgramFontSizeAAA::mbmid;
    b.ProgramReversed = false;
    b.ProramShowStyle = 3;
    b.ProgramSpeed = 7;
    b.ProgramDelay = 9;
    b.ProgramContent = QStringLiteral("x");
    b.ProgramChecked = true;

    // Each non-Boolean member of both records differs from both defaults; each Boolean member
    // differs from the record's default in one record and from the item's in the other.
    const auto differs = [](const TCrossProgramData& r, const TCrossProgramData& d) {
        return std::vector<bool>{
            r.MiniCrossColor != d.MiniCrossColor,   r.TextColor != d.TextColor,
            r.ProgramStyle != d.ProgramStyle,       r.ProgramName != d.ProgramName,
            r.ProgramFontSize != d.ProgramFontSize, r.ProramShowStyle != d.ProramShowStyle,
            r.ProgramSpeed != d.ProgramSpeed,       r.ProgramDelay != d.ProgramDelay,
            r.ProgramContent != d.ProgramContent};
    };
    for (const TCrossProgramData* r : {&a, &b})
        for (const TCrossProgramData* d : {&recordDefaults, &itemDefaults})
            EXPECT_EQ(differs(*r, *d), std::vector<bool>(9, true));
    for (const TCrossProgramData* d : {&recordDefaults, &itemDefaults}) {
        EXPECT_TRUE(a.MiniCrossVisible != d->MiniCrossVisible || b.MiniCrossVisible != d->MiniCrossVisible);
        EXPECT_TRUE(a.ProgramReversed != d->ProgramReversed || b.ProgramReversed != d->ProgramReversed);
        EXPECT_TRUE(a.ProgramChecked != d->ProgramChecked || b.ProgramChecked != d->ProgramChecked);
    }

    for (const TCrossProgramData* r : {&a, &b}) {
        TDataClass item;
        item.assignFrom(*r);
        EXPECT_EQ(item.toRecord(), *r) << r->ProgramName.toStdString();
    }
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
        {"00:00", true, 0, 0},   {"09:05", true, 9, 5},
        {"23:59", true, 23, 59}, {"24:00", true, 24, 0},
        {"24:01", false, 0, 0},  {"25:00", false, 0, 0},
        {"12:60", false, 0, 0},  {"9:05", false, 0, 0},
        {"09:5", false, 0, 0},   {"9::", false, 0, 0},
        {"09-05", false, 0, 0},  {" 9:05", false, 0, 0},
        {"09:05 ", false, 0, 0}, {"", false, 0, 0},
        {"+9:05", false, 0, 0},  {"\xd9\xa1\xd9\xa2:00", false, 0, 0},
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

#include "Serials.h"
#include "SettingRules.h"

// One rule for what can address a cross, whether the serial comes as text (a list file, the entry
// boxes) or as the bytes of an address (the settings' master serial on its way to the sign).
TEST(Serials, OneRuleForWhatCanAddressACross) {
    struct Case {
        QString serial;
        bool valid;
    };
    const Case cases[] = {
        {QStringLiteral("AB123-4567"), true},
        {QStringLiteral("31415-2653"), true},
        {QStringLiteral("AB123-456"), false},
        {QStringLiteral("AB123-45678"), false},
        {QString(), false},
        {QStringLiteral("AB123|4567"), false},
        {QStringLiteral("AB123-456\n"), false},
        {QStringLiteral("AB123-456\u00E9"), true},
        {QStringLiteral("AB123-456\u0133"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serials::IsValid(c.serial), c.valid) << c.serial.toStdString();
        // As bytes: a character beyond the 8-bit set has no byte of its own.
        if (QString::fromLatin1(c.serial.toLatin1()) == c.serial) {
            EXPECT_EQ(Serials::IsValid(c.serial.toLatin1()), c.valid) << c.serial.toStdString();
        }
    }
}

// The day flags split at commas and blanks alike, as the sign reads them; anything but seven is
// refused by name.
TEST(SettingRules, DayFlagsSplitAtCommasAndBlanksAlike) {
    struct Case {
        const char* text;
        int flags;
    };
    const Case cases[] = {
        {"1,1,1,1,1,1,1", 7},       {"1 1 1 1 1 1 1", 7},
        {"1\t1\t1\t1\t1\t1\t1", 7}, {"1, 1, 1, 1, 1, 1, 0", 7},
        {" 0,1,1,1,1,1,1 ", 7},     {"1,,1,1,1,1,1", 7},
        {"1,1,1,1,1,1,", 7},        {"1,1,1", 3},
        {"1 1 1 1 1 1 1 1", 8},     {"", 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(SettingRules::SplitDayFlags(text).size(), c.flags) << c.text;
        EXPECT_EQ(SettingRules::DayFlagsProblem(text).isEmpty(), c.flags == SettingRules::DayCount) << c.text;
    }
    EXPECT_FALSE(SettingRules::DayFlagsProblem(QStringLiteral("1,1,1\n1,1,1,1")).isEmpty());
}

// A run that ends puts the English words back: the next run (a test, or a language file that
// lacks a key) starts from them, not from the language last read.
TEST(TextTables, ResetPutsEveryTextBackToEnglish) {
    for (TextTable* table : TextTables::All())
        for (int i = 0; i < table->Count(); ++i)
            table->SetText(i, QStringLiteral("translated %1").arg(i));
    TextTables::ResetAll();
    for (TextTable* table : TextTables::All()) {
        SCOPED_TRACE(table->Section());
        for (int i = 0; i < table->Count(); ++i)
            EXPECT_EQ(table->Text(i), table->English(i)) << table->KeyName(i);
    }
    EXPECT_EQ(FileTexts::Text(FileTexts::CannotWrite), QStringLiteral("Cannot write %1: %2"));
}
