// The list files beside each language file: reading, and the animation list's fields.
#include "LanguageFiles.h"
#include "TempFolder.h"
#include "dataTypelib.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
    const char* name;
    // Held as bytes with a length, as the UTF-16 cases contain zeros that would end a plain
    // literal. The little-endian case is 10 bytes: 2 for the mark and 2 for each of "a", CR, LF
    // and "é".
    QByteArray bytes;
    QStringList lines;
};

TEST(ListFiles, LinesAndEncodings) {
    TempProgramFolder folder;
    // A final break ends the last line and does not open another: "a\r\nb\r\n" gives two lines,
    // "a\n\n" gives "a" and an empty one. The literals are split after a hex escape because "\xBF"
    // followed by "caf" would be read as one long escape.
    const ListCase cases[] = {
        {"crlf with final break", "a\r\nb\r\n", {"a", "b"}},
        {"lf and cr mixed", "a\nb\rc", {"a", "b", "c"}},
        {"empty line between", "a\r\n\r\nb", {"a", "", "b"}},
        {"two breaks at the end", "a\n\n", {"a", ""}},
        {"empty file", "", {}},
        {"windows-1252", "caf\xE9 cr\xE8me\r\n\x80", {QStringLiteral("café crème"), QStringLiteral("€")}},
        {"utf-8 mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         {QStringLiteral("café")}},
        {"utf-16le mark",
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0\xE9\0",
                    10),
         {"a", QStringLiteral("é")}},
        {"utf-16be mark", QByteArray("\xFE\xFF\0a\0\n\0b", 8), {"a", "b"}},
        // A U+FEFF after the mark is the first character of the text, not a second mark.
        {"utf-8 mark and U+FEFF",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         {QChar(0xFEFF) + QStringLiteral("a")}},
        {"utf-16le mark and U+FEFF",
         QByteArray("\xFF\xFE\xFF\xFE"
                    "a\0",
                    6),
         {QChar(0xFEFF) + QStringLiteral("a")}},
        {"utf-16be mark and U+FEFF",
         QByteArray("\xFE\xFF\xFE\xFF\0a", 6),
         {QChar(0xFEFF) + QStringLiteral("a")}},
    };
    for (const ListCase& c : cases) {
        folder.write(QStringLiteral("list.txt"), c.bytes);
        // Starts with an old entry, so a successful load must replace the list and not append to
        // it. For the empty file this means an empty result.
        QStringList lines{QStringLiteral("stale")};
        QString error;
        ASSERT_TRUE(Language::LoadListFile(folder.file(QStringLiteral("list.txt")), &lines, &error))
            << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(ListFiles, UnreadableFileKeepsTheListAndSaysWhich) {
    TempProgramFolder folder;
    QStringList lines{QStringLiteral("kept")};
    QString error;
    // Time.txt was never written. The failure must leave the caller's list untouched and name the
    // file in the message.
    EXPECT_FALSE(Language::LoadListFile(folder.file(QStringLiteral("Time.txt")), &lines, &error));
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(error.contains(QStringLiteral("Time.txt"))) << error.toStdString();
}

TEST(ListFiles, ShowStyleListsAreFoundWithoutRegardToCase) {
    TempProgramFolder folder;
    folder.write(QStringLiteral("language/ITALIANO/time.TXT"), "Fisso\r\nScorrevole\r\n");
    QStringList lines;
    ASSERT_TRUE(Language::LoadListFile(
        Language::LanguageListPath(QStringLiteral("Italiano"), QStringLiteral("Time.txt")), &lines, nullptr));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Fisso"), QStringLiteral("Scorrevole")}));
}

TEST(AnimationList, OnlyOfferedLinesTakeNumbers) {
    const QStringList lines = {
        QStringLiteral("Heart,12,x,3,1"),           QStringLiteral("Hidden,13,x,4,0"),
        QStringLiteral("\"Star, big\",300,x,-1,1"), // quoted name with a comma; low bytes kept
        QStringLiteral("Rain, 7,x, 9,1"),           // blanks before a number are allowed
        QStringLiteral("Later,99,x,1,2,extra"),     // any other integer hides the line
    };
    // The second field is the number, the fourth the parameter, and a fifth field of 1 offers the
    // line. Names, numbers and parameters run in parallel, so the index of an offered name leads
    // to its two values.
    Language::AnimationList list;
    int bad = -1;
    QString why;
    ASSERT_TRUE(Language::ParseAnimationList(lines, &list, &bad, &why)) << why.toStdString();
    EXPECT_EQ(list.names,
              (QStringList{QStringLiteral("Heart"), QStringLiteral("Star, big"), QStringLiteral("Rain")}));
    // Only the low byte is kept: 300 is 256 + 44 and becomes 44. In the parameters below, -1
    // becomes 0xFF.
    EXPECT_EQ(list.numbers, (std::vector<std::uint8_t>{12, 44, 7}));
    EXPECT_EQ(list.params, (std::vector<std::uint8_t>{3, 0xFF, 9}));
    // The raw lines stay complete, including the two hidden ones, so their indexes do not match
    // those of the three lists above.
    EXPECT_EQ(list.lines, lines);
}

TEST(AnimationList, BadLinesAreReportedByNumber) {
    struct Bad {
        const char* line;
        const char* reason;
    };
    const Bad cases[] = {
        {"Heart,12,x,3", "fifth"},  // four fields
        {"Heart,12,x,3,", "fifth"}, // empty flag
        {"Heart,12,x,3,yes", "fifth"},
        {"Heart,12,x,3,1 ", "fifth"}, // a blank after the number is not a number
        {"Heart,twelve,x,3,1", "second"},
        {"Heart,12,x,,1", "fourth"},
    };
    for (const Bad& c : cases) {
        Language::AnimationList list;
        // A marker value: a failed parse must leave the list as it was, even though a good line
        // was read before the bad one.
        list.numbers = {5};
        int bad = -1;
        QString why;
        // The bad line is the third. The expected number 3 shows that counting starts at one and
        // includes hidden lines.
        const QStringList lines = {QStringLiteral("Ok,1,x,1,1"), QStringLiteral("Off,2,x,2,0"),
                                   QLatin1String(c.line)};
        EXPECT_FALSE(Language::ParseAnimationList(lines, &list, &bad, &why)) << c.line;
        EXPECT_EQ(bad, 3) << c.line;
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << c.line << ": " << why.toStdString();
        EXPECT_EQ(list.numbers, std::vector<std::uint8_t>{5}) << c.line;
    }
    // A hidden line needs no animation number.
    Language::AnimationList list;
    // The flag is 0, so "none" is never read as a number. The null pointers show that a caller may
    // do without the line number and the reason.
    EXPECT_TRUE(Language::ParseAnimationList({QStringLiteral("Off,none,x,none,0")}, &list, nullptr, nullptr));
    EXPECT_TRUE(list.numbers.empty());
}

TEST(AnimationList, SharedTablesChangeOnlyWhenTheWholeFileIsGood) {
    TempProgramFolder folder;
    // These tables are global. The known values let the test show that a file failing on its third
    // line changes neither table, although its first two lines are good.
    AnimNumbers = {1, 2};
    AnimParams = {3, 4};

    folder.write(QStringLiteral("language/ENGLISH/Animation.txt"),
                 "A,10,x,20,1\r\nB,11,x,21,1\r\nbroken\r\n");
    QStringList lines;
    QString error;
    EXPECT_FALSE(Language::LoadAnimationTables(QStringLiteral("English"), &lines, &error));
    EXPECT_EQ(AnimNumbers, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(AnimParams, (std::vector<std::uint8_t>{3, 4}));
    EXPECT_TRUE(error.contains(QStringLiteral("Animation.txt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
    // The lines that were read are handed back even when parsing fails; only the tables are held
    // back.
    EXPECT_EQ(lines.size(), 3);

    folder.write(QStringLiteral("language/ENGLISH/Animation.txt"),
                 "A,10,x,20,1\r\nB,11,x,21,0\r\nC,12,x,22,1\r\n");
    EXPECT_TRUE(Language::LoadAnimationTables(QStringLiteral("English"), &lines, &error));
    // Line B has flag 0 and is skipped, so 12 moves up to index 1 and its parameter 22 moves with
    // it.
    EXPECT_EQ(AnimNumbers, (std::vector<std::uint8_t>{10, 12}));
    EXPECT_EQ(AnimParams, (std::vector<std::uint8_t>{20, 22}));

    // Empties the global tables so that later tests do not start with these values.
    AnimNumbers.clear();
    AnimParams.clear();
}

TEST(ReadInteger, AsThePlatformReadsThem) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // "$" and "0x" both introduce hexadecimal: $1F is 31. All 32 bits may be used there, so
    // $FFFFFFFF reads as -1, while decimal 2147483648 is one past the limit and fails. Blanks are
    // accepted before a number but not after it.
    const Case cases[] = {
        {"1", true, 1},
        {"  42", true, 42},
        {"-7", true, -7},
        {"+3", true, 3},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},
        {" ", false, 0},
        {"1 ", false, 0},
        {"1.0", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        // Beyond 32 bits is no number, in hexadecimal too: it must not wrap to a small one.
        {"$100000000", false, 0},
        {"0x1000000FF", false, 0},
        {"$FFFFFFFF", true, -1},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(Language::ReadInteger(QLatin1String(c.text), &value), c.ok) << c.text;
        // The value is compared only for accepted texts; what is left in it after a refusal is not
        // laid down here.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
