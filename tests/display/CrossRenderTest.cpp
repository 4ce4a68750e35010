// Content rendering, dot fonts, the picture's geometry, the mini cross and colour order.
#include "CrossTestSupport.h"
#include "FontLib.h"

#include <QLocale>

namespace {

// Checks what the cross engine builds and paints as soon as an item is started; the step timer is
// not ticked here. The content tests play a CrossItem through CrossHarness, which sets the module
// width N and the item's properties before starting, then read the engine's public matrices and
// sizes as ASCII art. The picture tests mostly drive a CrossEngine directly and sample single
// pixels, relying on a dot pitch of four pixels and a cross three modules wide and high. The font
// tests ask the glyph tables for single dots, and the last test compares date and time separators
// with those of the locales.
CrossItem TimeItem(TProgramFontSizeAAA size = TProgramFontSizeAAA::mbsmall) {
    CrossItem item;
    item.Kind = TProgram::TTime;
    item.Style = 3;
    item.Size = size;
    return item;
}

// The four digits take 5 columns each and the colon only 4, so 4 * 5 + 4 = 24 columns, just the
// width of the band at N = 8 (3 * 8). A colon of full width would make 25 and no longer fit.
TEST(CrossRender, TimeAtN8IsTwentyFourColumnsWithTheColonNarrowed) {
    CrossHarness h;
    h.Clock.Now.Hour = 9;
    h.Clock.Now.Minute = 5;
    h.Play(TimeItem());
    // An assertion that ends the test here keeps the MyArray[0] below from indexing an empty
    // matrix.
    ASSERT_EQ(h.Engine.MyArray.size(), 8u);
    // The matrix is wider than the shown text: two cells for each of the 5 characters give 50
    // columns, and a text with a colon gets 10 more. With "." as separator the same time has 50,
    // as a later test checks.
    EXPECT_EQ(h.Engine.MyArray[0].size(), 60u);
    EXPECT_EQ(h.Engine.longTextShow, 24);
    // This is the width of a digit's cell; the narrower colon does not change it.
    EXPECT_EQ(h.Engine.CharCellWidth, 5);
    //                     0     9    :    0     5
    EXPECT_EQ(ArtOf(h.Engine.MyArray, 8, 0, 25), Art({
                                                     ".XXX. .XXX. .... .XXX. XXXXX .",
                                                     "X...X X...X .XX. X...X X.... .",
                                                     "X..XX X...X .XX. X..XX X.... .",
                                                     "X.X.X .XXXX .... X.X.X XXXX. .",
                                                     "X.X.X ....X .... X.X.X ....X .",
                                                     "XX..X ....X .XX. XX..X ....X .",
                                                     "X...X X...X .XX. X...X X...X .",
                                                     ".XXX. .XXX. .... .XXX. .XXX. .",
                                                 }));
    // pingmu is made blank, 3N x 6N.
    ASSERT_EQ(h.Engine.pingmu.size(), 24u);
    EXPECT_EQ(h.Engine.pingmu[0].size(), 48u);
}

// Big cells are 6 columns wide and the colon is not narrowed, so the text takes 5 * 6 = 30
// columns, more than the 24 of the band. The sixth column of each cell is blank and keeps
// neighbouring digits apart.
TEST(CrossRender, BigTimeAtN8KeepsEveryCellWhole) {
    CrossHarness h;
    h.Clock.Now.Hour = 9;
    h.Clock.Now.Minute = 5;
    h.Play(TimeItem(TProgramFontSizeAAA::mbbig));
    EXPECT_EQ(h.Engine.longTextShow, 30);
    // The sum is the one for the small size with cells of 6: 5 * 2 * 6 = 60, and 12 more for the
    // colon.
    EXPECT_EQ(h.Engine.MyArray[0].size(), 72u);
    EXPECT_EQ(ArtOf(h.Engine.MyArray, 8, 0, 30), Art({
                                                     ".XXX.. .XXX.. ...... .XXX.. XXXXX.",
                                                     "X...X. X...X. .XX... X...X. X.....",
                                                     "X..XX. X...X. .XX... X..XX. X.....",
                                                     "X.X.X. .XXXX. ...... X.X.X. XXXX..",
                                                     "X.X.X. ....X. ...... X.X.X. ....X.",
                                                     "XX..X. ....X. .XX... XX..X. ....X.",
                                                     "X...X. X...X. .XX... X...X. X...X.",
                                                     ".XXX.. .XXX.. ...... .XXX.. .XXX..",
                                                 }));
}

// The text is four characters of 6 columns, so it fills the 24 band columns exactly, and the
// matrix has twice that, 48. The test sets no temperature, so the 25 in the art is what a fresh
// harness supplies.
TEST(CrossRender, TemperatureShowsDegreeRingAndC) {
    CrossHarness h;
    CrossItem item;
    item.Kind = TProgram::TTem;
    item.Style = 3;
    h.Play(item);
    EXPECT_EQ(h.Engine.MyArray[0].size(), 48u);
    EXPECT_EQ(h.Engine.longTextShow, 24);
    EXPECT_EQ(ArtOf(h.Engine.MyArray, 8, 0, 24), Art({
                                                     ".XXX.. XXXXX. ..X... .XXX..",
                                                     "X...X. X..... .X.X.. X...X.",
                                                     "....X. X..... ..X... X.....",
                                                     "....X. XXXX.. ...... X.....",
                                                     "...X.. ....X. ...... X.....",
                                                     "..X... ....X. ...... X.....",
                                                     ".X.... X...X. ...... X...X.",
                                                     "XXXXX. .XXX.. ...... .XXX..",
                                                 }));
}

// The slash appears only in the drawing. The width is that of three ordinary characters, 3 * 12 =
// 36, without the extra columns a date with a real "/" gets.
TEST(CrossRender, HyphenInTextShowsAsSlash) {
    CrossHarness h;
    CrossItem item;
    item.Kind = TProgram::TText1;
    item.Style = 3;
    item.Content = QStringLiteral("1-2");
    h.Play(item);
    EXPECT_EQ(h.Engine.MyArray[0].size(), 36u);
    EXPECT_EQ(h.Engine.longTextShow, 18);
    EXPECT_EQ(ArtOf(h.Engine.MyArray, 8, 0, 18), Art({
                                                     "..X... ....X. .XXX..",
                                                     ".XX... ...X.. X...X.",
                                                     "..X... ...X.. ....X.",
                                                     "..X... ..X... ....X.",
                                                     "..X... ..X... ...X..",
                                                     "..X... .X.... ..X...",
                                                     "..X... .X.... .X....",
                                                     ".XXX.. X..... XXXXX.",
                                                 }));
}

// Text at N = 8 uses cells of 6 columns and a matrix of two cells per character. "HELLO" gives 5 *
// 6 = 30 shown columns and 5 * 12 = 60 in the matrix, and "A\r\nB" counts as two characters.
TEST(CrossRender, TextSizesAndLineBreaks) {
    struct Case {
        const char* content;
        std::size_t columns;
        int longText;
    };
    const Case cases[] = {
        {"", 12, 6},        // an empty text is one space
        {"\r\n", 0, 0},     // only line breaks: not empty when tested, empty once removed
        {"A\r\nB", 24, 12}, // the breaks go, the text becomes one line
        {"HELLO", 60, 30},
    };
    for (const Case& c : cases) {
        // Each case gets a new harness, so that no content or width of the case before can make
        // the next one pass.
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TText1;
        item.Style = 1;
        item.Content = QString::fromLatin1(c.content);
        h.Play(item);
        SCOPED_TRACE(c.content);
        ASSERT_EQ(h.Engine.MyArray.size(), 8u);
        EXPECT_EQ(h.Engine.MyArray[0].size(), c.columns);
        EXPECT_EQ(h.Engine.longTextShow, c.longText);
    }
}

// The matrix has two cells per character, plus two more when the text holds a "/" at the time it
// is sized. Small "16/12" gives 5 * 10 + 10 = 60 columns and big "16/12/2026" gives 10 * 12 + 12 =
// 132: the extra is added once, although the long date has two slashes.
TEST(CrossRender, DatesBySizeAndSeparator) {
    struct Case {
        TProgramFontSizeAAA size;
        char16_t sep;
        std::size_t columns;
        int longText;
        int cell;
    };
    const Case cases[] = {
        {TProgramFontSizeAAA::mbsmall, u'/', 60, 24, 5},
        {TProgramFontSizeAAA::mbbig, u'/', 132, 60, 6},  // 16/12/2026
        {TProgramFontSizeAAA::mbsmall, u'-', 50, 24, 5}, // no "/" in the text when sized
        {TProgramFontSizeAAA::mbsmall, u'.', 50, 24, 5},
        {TProgramFontSizeAAA::mbbig, u'.', 120, 60, 6}, // both separators are the regional one
    };
    for (const Case& c : cases) {
        CrossHarness h;
        // The separator must be set before Play, because the date text is rendered and sized while
        // the item starts.
        h.Clock.DateSep = QChar(c.sep);
        CrossItem item;
        item.Kind = TProgram::TDate;
        item.Style = 1;
        item.Size = c.size;
        h.Play(item);
        EXPECT_EQ(h.Engine.MyArray[0].size(), c.columns);
        // The small date shows 24 columns with every separator tried here, 4 * 5 + 4, so the
        // narrowing of the separator does not depend on the "/" that decides the matrix width.
        EXPECT_EQ(h.Engine.longTextShow, c.longText);
        EXPECT_EQ(h.Engine.CharCellWidth, c.cell);
    }
    // A "-" separator is drawn as a slash: "16-12" shows 1, 6, /, 1, 2; the slash's fifth column
    // (its top dot) lies under the first column of the next digit.
    CrossHarness h;
    h.Clock.DateSep = u'-';
    CrossItem item;
    item.Kind = TProgram::TDate;
    item.Style = 1;
    h.Play(item);
    // Two digits of 5 columns come first, so the narrowed separator starts at column 10 and the
    // next digit at column 14. The top row of the art is blank because the slash's dot there would
    // be in column 14.
    EXPECT_EQ(ArtOf(h.Engine.MyArray, 8, 10, 14),
              Art({"....", "...X", "...X", "..X.", "..X.", ".X..", ".X..", "X..."}));
}

// Hours, days and months are padded to two digits and the year to four, as the year 999 shows. The
// small size gives day and month only, the big size adds the year.
TEST(CrossRender, TimeAndDateTextsOnTheTwentyFourHourClock) {
    struct Case {
        CrossLocalTime now;
        const char* time;
        const char* date;
        const char* longDate;
    };
    const Case cases[] = {
        {{2026, 1, 2, 0, 0}, "00:00", "02/01", "02/01/2026"},
        {{2026, 12, 31, 13, 7}, "13:07", "31/12", "31/12/2026"},
        {{999, 7, 9, 23, 59}, "23:59", "09/07", "09/07/0999"},
    };
    for (const Case& c : cases) {
        CrossHarness h;
        // The text functions are called without Play, so the width has to be set by hand. A new
        // engine has 72 grid columns, which is N = 24, and at that width characters have no cells.
        h.Engine.SetModeWidth(8);
        h.Clock.Now = c.now;
        EXPECT_EQ(h.Engine.RenderTime(h.Engine.GetCharCell(TProgram::TTime)), QLatin1String(c.time));
        EXPECT_EQ(h.Engine.RenderDate(h.Engine.GetCharCell(TProgram::TDate)), QLatin1String(c.date));
        h.Engine.SetProgramFontSize(TProgramFontSizeAAA::mbbig);
        // The cell is fetched again because it depends on the font size, which has just changed.
        EXPECT_EQ(h.Engine.RenderDate(h.Engine.GetCharCell(TProgram::TDate)), QLatin1String(c.longDate));
    }
}

// The matrix loses the 10 extra columns, 5 * 10 = 50, but the shown length stays 24. The
// separator's narrow cell is therefore independent of the character, while the extra matrix width
// is tied to the colon.
TEST(CrossRender, TimeWithOtherSeparatorIsSizedWithoutTheColonRule) {
    CrossHarness h;
    h.Clock.TimeSep = u'.';
    h.Play(TimeItem());
    EXPECT_EQ(h.Engine.MyArray[0].size(), 50u);
    EXPECT_EQ(h.Engine.longTextShow, 24);
}

// Small and mid characters are 8 columns wide at N = 16, big ones 16. The blocks differ in where a
// glyph sits vertically and in what happens to a character the chosen font lacks.
TEST(CrossRender, N16SmallMidAndBigCells) {
    {
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TText1;
        item.Style = 1;
        item.N = 16;
        item.Content = QStringLiteral("0");
        h.Play(item);
        EXPECT_EQ(h.Engine.longTextShow, 8);
        // The small digit is lit in rows 4 to 10 only, which places it around the middle of the 16
        // rows.
        EXPECT_EQ(ArtOf(h.Engine.MyArray, 16, 0, 8), Art({
                                                         "........",
                                                         "........",
                                                         "........",
                                                         "........",
                                                         ".XXXXX..",
                                                         "XX..XXX.",
                                                         "XX.XXXX.",
                                                         "XXXX.XX.",
                                                         "XXX..XX.",
                                                         "XX...XX.",
                                                         ".XXXXX..",
                                                         "........",
                                                         "........",
                                                         "........",
                                                         "........",
                                                         "........",
                                                     }));
    }
    {
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TText1;
        item.Style = 1;
        item.N = 16;
        item.Size = TProgramFontSizeAAA::mbmid;
        item.Content = QStringLiteral("A");
        h.Play(item);
        // Rows 1..15 carry glyph rows 0..14; row 0 is unlit.
        EXPECT_EQ(ArtOf(h.Engine.MyArray, 16, 0, 8), Art({
                                                         "........",
                                                         "........",
                                                         "........",
                                                         "...X....",
                                                         "..XXX...",
                                                         ".XX.XX..",
                                                         "XX...XX.",
                                                         "XX...XX.",
                                                         "XXXXXXX.",
                                                         "XX...XX.",
                                                         "XX...XX.",
                                                         "XX...XX.",
                                                         "XX...XX.",
                                                         "........",
                                                         "........",
                                                         "........",
                                                     }));
    }
    {
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TText1;
        item.Style = 1;
        item.N = 16;
        item.Size = TProgramFontSizeAAA::mbbig;
        item.Content = QStringLiteral(":A"); // a letter has no glyph in the digit font
        h.Play(item);
        // The letter still takes its full cell, 2 * 16 = 32 columns, although nothing is drawn in
        // it. A missing glyph must not shift the characters after it.
        EXPECT_EQ(h.Engine.longTextShow, 32);
        EXPECT_EQ(ArtOf(h.Engine.MyArray, 16, 0, 32), Art({
                                                          "................ ................",
                                                          "................ ................",
                                                          "................ ................",
                                                          "......XX........ ................",
                                                          ".....XXXX....... ................",
                                                          ".....XXXX....... ................",
                                                          "......XX........ ................",
                                                          "................ ................",
                                                          "................ ................",
                                                          "......XX........ ................",
                                                          ".....XXXX....... ................",
                                                          ".....XXXX....... ................",
                                                          "......XX........ ................",
                                                          "................ ................",
                                                          "................ ................",
                                                          "................ ................",
                                                      }));
    }
}

TEST(CrossRender, CharactersOutsideAFontAreBlank) {
    // "€" and a code above 255 at N = 8, a code above 126 at N = 16: blank cells, nothing read
    // outside the tables (the sanitizers watch the reads).
    for (const int n : {8, 16}) {
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TText1;
        item.Style = 1;
        item.N = n;
        // The code 200 is added only at N = 16. The narrow font used at N = 8 is looked up by
        // codes up to 255, so a blank cell cannot be expected for it there.
        item.Content = QString(QChar(0x20AC)) + QChar(0x1234) + QChar(0xFFFF) +
                       (n == 16 ? QString(QChar(200)) : QString());
        h.Play(item);
        for (const auto& row : h.Engine.MyArray)
            for (const auto v : row)
                EXPECT_EQ(v, 0);
    }
    // These codes lie directly beside the end of a table, where a bound that is off by one would
    // show: 256 after 255, 127 after 126, 31 before the space at 32.
    EXPECT_FALSE(FontLib::Narrow8Dot(256, 0, 0));
    EXPECT_FALSE(FontLib::Font8x8Dot(127, 0, 0));
    EXPECT_FALSE(FontLib::Font8x16Dot(31, 0, 0));
    // The digit font holds the codes 47 to 58, from "/" to ":", so 46 and 59 are its two outer
    // neighbours. Row 3, column 6 is a place where the big colon above is lit.
    EXPECT_FALSE(FontLib::Digits16Dot(46, 3, 6));
    EXPECT_FALSE(FontLib::Digits16Dot(59, 3, 6));
}

TEST(CrossRender, EveryPrintableCharacterHasAGlyph) {
    // The loop starts at 33 because 32 is the space, which has no dots to find.
    for (std::uint32_t code = 33; code < 127; ++code) {
        bool narrow = false, small = false, mid = false;
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b) {
                // One loop of 16 rows serves all three fonts, so the two fonts of 8 rows are also
                // asked for rows 8 to 15 and have to accept them.
                narrow |= FontLib::Narrow8Dot(code, r, b);
                small |= FontLib::Font8x8Dot(code, r, b);
                mid |= FontLib::Font8x16Dot(code, r, b);
            }
        EXPECT_TRUE(narrow && small && mid) << "code " << code;
    }
    for (std::uint32_t code = 47; code <= 58; ++code) {
        int lit = 0;
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 16; ++b)
                lit += FontLib::Digits16Dot(code, r, b);
        // Each lit dot adds one to the count. The limit of 10 rules out glyphs with a few stray
        // dots and still leaves room for a sparse one: the colon has two blobs of 2 + 4 + 4 + 2 =
        // 12 dots, 24 in all.
        EXPECT_GT(lit, 10) << "code " << code;
    }
    // The cell rules: narrow glyphs keep to their five high dots; in the two 8-dot fonts every
    // glyph but "*" and "_" leaves its last column blank (those two may reach across the cell), and
    // every 8x16 glyph leaves its last row blank.
    for (std::uint32_t code = 32; code < 127; ++code) {
        // Dot 0 is the leftmost. Small dates and times use cells of 5 columns, so a lit dot 5 or
        // higher would not fit in its own cell.
        for (int r = 0; r < 8; ++r)
            for (int b = 5; b < 8; ++b)
                EXPECT_FALSE(FontLib::Narrow8Dot(code, r, b)) << code << " row " << r;
        if (code != '*' && code != '_') {
            for (int r = 0; r < 8; ++r)
                EXPECT_FALSE(FontLib::Font8x8Dot(code, r, 7)) << code << " row " << r;
            for (int r = 0; r < 16; ++r)
                EXPECT_FALSE(FontLib::Font8x16Dot(code, r, 7)) << code << " row " << r;
        }
        // Mid characters are drawn one row down, glyph row 0 in content row 1, so glyph row 15
        // would need a seventeenth row. It may be dropped only because it is blank in every glyph.
        for (int b = 0; b < 8; ++b)
            EXPECT_FALSE(FontLib::Font8x16Dot(code, 15, b)) << code;
    }
}

// Even without cells the matrix keeps its N rows, each of them empty, so code that loops over the
// rows still finds them. Code that reads columns has to check the row's size first.
TEST(CrossRender, OtherModuleWidthsBuildAnEmptyContent) {
    for (const int n : {24, 32, 5}) {
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TText1;
        item.Style = 1;
        item.N = n;
        item.Content = QStringLiteral("HELLO");
        h.Play(item);
        EXPECT_EQ(h.Engine.CharCellWidth, 0);
        ASSERT_EQ(h.Engine.MyArray.size(), static_cast<std::size_t>(n));
        EXPECT_TRUE(h.Engine.MyArray[0].empty());
        EXPECT_TRUE(h.Engine.pingmu.empty());
        EXPECT_EQ(h.Engine.longTextShow, 0);
    }
}

// ---- Picture ----------------------------------------------------------------------------

constexpr std::uint32_t kBlack = 0xFF000000;
// Pixels are compared as 0xAARRGGBB with full opacity, so the top byte must be FF in each of these
// constants.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kLime = 0xFF00FF00;

// The picture is as large as the widest case here, N = 24: 3 * 24 dots of 4 pixels make 288. A
// smaller module width uses only the upper left part of it, 96 pixels at N = 8.
TEST(CrossPicture, ConstructionAndModeWidth) {
    FakeCrossClock clock;
    CrossEngine e(clock);
    EXPECT_EQ(e.Width(), 288);
    EXPECT_EQ(e.PictureWidth(), 288);
    EXPECT_EQ(e.PixelAt(0, 0), kWhite);
    EXPECT_EQ(e.PixelAt(95, 95), kWhite);
    EXPECT_EQ(e.PixelAt(96, 0), kBlack); // the cross starts at 96
    EXPECT_EQ(e.PixelAt(287, 287), kWhite);
    EXPECT_EQ(e.GridColumns, 72);

    e.SetBackGroundColor(0x123456);
    // Red is none of the colours the engine resets to, so a colour that survived the change of
    // width would be noticed.
    e.SetTextColor(clRed);
    e.SetMiniCrossColor(clRed);
    e.SetCornerColor(clRed);
    e.SetModeWidth(8);
    // The width resets all four colours: a form's stored colours before it are overwritten.
    EXPECT_EQ(e.BackGroundColor(), clBlack);
    EXPECT_EQ(e.TextColor(), clLime);
    EXPECT_EQ(e.MiniCrossColor(), clLime);
    EXPECT_EQ(e.CornerColor(), clWhite);
    EXPECT_EQ(e.Width(), 96);
    EXPECT_EQ(e.PictureWidth(), 288); // the picture keeps its size
    EXPECT_EQ(e.GridColumns, 24);
    // The middle module covers the dots N to 2N - 1, here 8 to 15, counted over the whole grid of
    // 24.
    EXPECT_EQ(e.MidFirst, 8);
    EXPECT_EQ(e.MidLast, 15);
    EXPECT_EQ(e.CircleCentreBetween(), 4);
    // The whole shown picture: 32-pixel white corner squares, a black cross of unlit dots.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // At N = 8 a module is 32 pixels wide, so a pixel belongs to a corner when both its
            // coordinates lie outside 32 to 63. Everything else is part of the cross.
            const bool corner = (x < 32 || x >= 64) && (y < 32 || y >= 64);
            ASSERT_EQ(e.PixelAt(x, y), corner ? kWhite : kBlack) << x << "," << y;
        }
}

TEST(CrossPicture, DotSquaresAreThreeByThreeWithOneGap) {
    CrossHarness h;
    h.Engine.SetModeWidth(8);
    CrossItem item;
    item.Kind = TProgram::TText1;
    item.Style = 1;
    // Four cells of 6 columns fill the 24 band columns without a gap. The code is above 126, so
    // the rule that leaves the last dots of a narrow glyph blank is not checked for it.
    item.Content = QString(4, QChar(0xDB)); // code page 437 full block: every dot lit
    h.Play(item);
    // Band dot (c, j) is grid (c, 8 + j): x 4c+1 .. 4c+3, y 32+4j .. 34+4j.
    for (int c : {0, 5, 23})
        for (int j : {0, 7}) {
            // A dot's gap is at its left and at its bottom. For c = 5 and j = 7 the origin is (20,
            // 60): the lit square runs from (21, 60) to (23, 62), while column 20 and row 63 stay
            // black.
            const int x = 4 * c, y = 32 + 4 * j;
            EXPECT_EQ(h.Engine.PixelAt(x, y), kBlack) << c;
            EXPECT_EQ(h.Engine.PixelAt(x + 1, y), kLime) << c;
            EXPECT_EQ(h.Engine.PixelAt(x + 3, y + 2), kLime) << c;
            EXPECT_EQ(h.Engine.PixelAt(x + 1, y + 3), kBlack) << c;
        }
}

TEST(CrossPicture, StaticBandCentresOrClamps) {
    struct Case {
        int width;
        bool clamped;
        int first; // the content column shown in band column 0
    };
    // 30 columns centred show 3..26, clamped 0..23; 23 columns start at band column 0 with the
    // last band column unlit; 21 columns start at band column 1.
    const Case cases[] = {{30, false, 3}, {30, true, 0}, {23, false, 0}, {21, false, -1}};
    // Centring halves the free space and drops the fraction: for 23 columns (24 - 23) / 2 gives 0,
    // for 21 columns 3 / 2 gives 1, hence a first column of -1.
    for (const Case& c : cases) {
        FakeCrossClock clock;
        CrossEngine e(clock);
        e.SetModeWidth(8);
        // Content row r is lit in the columns k with k mod 8 = r, so every column is recognisable.
        e.MyArray.assign(8, std::vector<std::uint8_t>(40, 0));
        // The matrix is filled by hand instead of by Play, so the test does not depend on fonts.
        // The diagonal repeats every 8 columns, which means that a shift by one column changes
        // every row.
        for (int r = 0; r < 8; ++r)
            for (int k = r; k < c.width; k += 8)
                e.MyArray[r][k] = 1;
        if (c.clamped)
            e.DrawStaticBandClamped(c.width);
        else
            e.DrawStaticBand(c.width);
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 24; ++b) {
                // For 21 columns, band column 0 maps to k = -1 and band column 22 to k = 21, and
                // both must be unlit. The range is tested before k % 8, so a negative k never
                // reaches the remainder.
                const int k = b + c.first;
                const bool want = k >= 0 && k < c.width && k % 8 == r;
                EXPECT_EQ(e.PixelAt(4 * b + 1, 32 + 4 * r) == kLime, want)
                    << "width " << c.width << " row " << r << " band column " << b;
            }
    }
}

// The 8 x 8 mini cross as drawn in the design, lit dots as X.
const std::vector<std::string> kMiniCross8 = {
    "..XXXX..", "..X..X..", "XXX..XXX", "X......X", "X......X", "XXX..XXX", "..X..X..", "..XXXX..",
};

// Reads an n by n block of the middle modules, with firstRow 0 for the upper arm and 2n for the
// lower one. It samples one pixel of each dot, the upper left one of its square, and counts any
// colour other than lit as unlit.
std::vector<std::string> MiniCrossShown(const CrossEngine& e, int n, int firstRow, std::uint32_t lit) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string line;
        for (int k = 0; k < n; ++k) {
            const int c = n + k, r = firstRow + i;
            line += e.PixelAt(4 * c + 1, 4 * r) == lit ? 'X' : '.';
        }
        out.push_back(line);
    }
    return out;
}

TEST(CrossPicture, MiniCrossMatchesThePictureInBothArms) {
    for (const int n : {8, 16, 24}) {
        FakeCrossClock clock;
        CrossEngine e(clock);
        e.SetModeWidth(static_cast<std::uint16_t>(n));
        e.DrawMiniCross();
        // 16 and 24 are the 8 x 8 shape with every dot doubled or tripled.
        std::vector<std::string> expected;
        // Each character is repeated scale times and each row pushed scale times. At 16 the first
        // row becomes "....XXXXXXXX...." and appears twice.
        const int scale = n / 8;
        for (const auto& row : kMiniCross8) {
            std::string line;
            for (char ch : row)
                line += std::string(scale, ch);
            for (int s = 0; s < scale; ++s)
                expected.push_back(line);
        }
        EXPECT_EQ(MiniCrossShown(e, n, 0, kLime), expected) << n;
        EXPECT_EQ(MiniCrossShown(e, n, 2 * n, kLime), expected) << n;
    }
}

// Reversal applies to the final dots: a hidden mini cross turns into a fully lit block, and a
// visible one into its negative.
TEST(CrossPicture, MiniCrossVisibilityReversalAndWidthsWithoutPicture) {
    const std::vector<std::string> none(8, "........");
    const std::vector<std::string> all(8, "XXXXXXXX");
    FakeCrossClock clock;
    CrossEngine e(clock);
    e.SetModeWidth(8);
    e.SetMiniCrossVisible(false);
    EXPECT_EQ(MiniCrossShown(e, 8, 0, kLime), none);
    e.SetProgramReversed(true);
    e.DrawMiniCross();
    EXPECT_EQ(MiniCrossShown(e, 8, 16, kLime), all);
    // No draw call follows, so the setter has to repaint the mini cross itself.
    e.SetMiniCrossVisible(true); // reversed picture: the X and . swap
    std::vector<std::string> swapped = kMiniCross8;
    for (auto& row : swapped)
        for (auto& ch : row)
            ch = ch == 'X' ? '.' : 'X';
    EXPECT_EQ(MiniCrossShown(e, 8, 0, kLime), swapped);

    // A second engine is used because the first one is still reversed, which would hide whether
    // the lit blocks come from the width alone.
    CrossEngine f(clock);
    f.SetModeWidth(5); // no picture for this width: both blocks lit
    f.DrawMiniCross();
    EXPECT_EQ(MiniCrossShown(f, 5, 0, kLime), std::vector<std::string>(5, "XXXXX"));
}

// Colours go in with red in the lowest byte and come out with red above green and blue, so the two
// outer bytes change places: 0xFF0000 becomes 0xFF0000FF. Green stays in the middle and cannot
// reveal a missing swap, which is why red and blue are tested too.
TEST(CrossPicture, ColourBytesRedLowest) {
    EXPECT_EQ(CrossEngine::ToRgb32(clRed), 0xFFFF0000u);
    EXPECT_EQ(CrossEngine::ToRgb32(0xFF0000), 0xFF0000FFu); // blue
    EXPECT_EQ(CrossEngine::ToRgb32(0x00FF00), kLime);
    FakeCrossClock clock;
    CrossEngine e(clock);
    e.SetModeWidth(8);
    // The pixel is read straight after the setter, so a colour change must repaint the corners at
    // once.
    e.SetCornerColor(clRed);
    EXPECT_EQ(e.PixelAt(0, 0), 0xFFFF0000u);
    e.SetMiniCrossColor(0xFF0000);
    // Grid column 10 is the third column of the middle module, 8 + 2, and so the first lit dot of
    // that row.
    EXPECT_EQ(e.PixelAt(4 * 10 + 1, 0), 0xFF0000FFu); // top row of the mini cross: ..XXXX..
}

} // namespace

namespace {

// The system clock takes the separators from the short formats of the regional settings.
TEST(CrossClockSeparators, TakenFromTheLocaleFormats) {
    struct Case {
        const char* locale;
        char16_t time;
        char16_t date;
    };
    // The expected characters follow the locale data that comes with Qt. The messages below print
    // the format actually found, which tells a changed format from a wrong choice of separator.
    const Case cases[] = {
        {"en_US", u':', u'/'}, // h:mm AP, M/d/yy
        {"de_DE", u':', u'.'}, // HH:mm, dd.MM.yy
        {"fi_FI", u'.', u'.'}, // H.mm, d.M.yyyy
        {"nl_NL", u':', u'-'}, // HH:mm, dd-MM-yyyy
        {"ko_KR", u':', u'.'}, // a h:mm, yy. M. d.: the space before the separator is not one
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(TimeSeparatorOf(locale), QChar(c.time))
            << c.locale << " " << locale.timeFormat(QLocale::ShortFormat).toStdString();
        EXPECT_EQ(DateSeparatorOf(locale), QChar(c.date))
            << c.locale << " " << locale.dateFormat(QLocale::ShortFormat).toStdString();
    }
    // The regional settings of the machine running the test are not known, so the clock is
    // compared with the helper functions instead of with fixed characters.
    SystemCrossClock system;
    EXPECT_EQ(system.TimeSeparator(), TimeSeparatorOf(QLocale::system()));
    EXPECT_EQ(system.DateSeparator(), DateSeparatorOf(QLocale::system()));
}

} // namespace
