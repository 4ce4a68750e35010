// The frames between an item's start and its end: the band after chosen steps of every moving
// style, compared with pictures worked out from the movement rules; the long date in style 4; the
// fade at N = 16; colours and reversal changed while an item plays.
#include "CrossTestSupport.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <map>

namespace {

using Size = TProgramFontSizeAAA;

// The band as painted, lit dots as X: a dot is lit when it shows the text colour.
std::vector<std::string> Band(const CrossEngine& e, TColor lit) {
    const int n = e.ModeWidth();
    std::vector<std::string> out;
    for (int r = 0; r < n; ++r) {
        std::string line;
        for (int c = 0; c < 3 * n; ++c)
            line += e.PixelAt(4 * c + 1, 4 * (n + r)) == CrossEngine::ToRgb32(lit) ? 'X' : '.';
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Band(const CrossEngine& e) {
    return Band(e, e.TextColor());
}

// The content the pictures are worked from: the first and the last content column lit in every
// row, so nothing that enters or leaves at an edge can hide, and diagonals that light one dot in
// every column and tell the rows apart. Columns past the content width stay 0, as the renderer
// leaves them.
void FillTestPattern(TMyArray& content, int width) {
    const int rows = static_cast<int>(content.size());
    for (int r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < content[r].size(); ++c) {
            const int col = static_cast<int>(c);
            const bool lit = col < width && (col == 0 || col == width - 1 || (col + 3 * r) % rows == 5);
            content[r][c] = lit ? 1 : 0;
        }
}

struct Frame {
    std::string kind;
    int style = 0;
    int n = 0;
    int after = 0;
    std::vector<std::string> rows;
};

// data/BandFrames.txt (worked out by tools/band_frames.py): a header "<kind> style <s> N <n> after
// <steps>", then the band's rows.
std::vector<Frame> LoadFrames() {
    std::vector<Frame> frames;
    QFile file(QStringLiteral(ORVELLE_SOURCE_DIR "/tests/display/data/BandFrames.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return frames;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.contains(QLatin1String("style"))) {
            const QStringList words = line.split(u' ');
            Frame f;
            f.kind = words.value(0).toStdString();
            f.style = words.value(2).toInt();
            f.n = words.value(4).toInt();
            f.after = words.value(6).toInt();
            frames.push_back(f);
        } else if (!frames.empty()) {
            frames.back().rows.push_back(line.toStdString());
        }
    }
    return frames;
}

TEST(CrossFrames, MovingStylesMatchTheWorkedPictures) {
    const std::vector<Frame> frames = LoadFrames();
    ASSERT_FALSE(frames.empty());
    // Every moving style at both widths has pictures: entering, leaving, and in the next cycle.
    std::map<std::pair<int, int>, int> perStyle;
    for (const Frame& f : frames)
        if (f.kind == "time") ++perStyle[{f.style, f.n}];
    for (const int n : {8, 16})
        for (int style = 3; style <= 17; ++style) {
            if (style != 16) {
                EXPECT_GE((perStyle[{style, n}]), 3) << "style " << style << " N " << n;
            }
        }
    // The temperature's own forms: the split of style 7, its 6-column character windows and the
    // reveal by 6-column cells.
    for (const int style : {7, 13, 14, 15}) {
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [style](const Frame& f) { return f.kind == "tem" && f.style == style; }))
            << "temperature style " << style;
    }

    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message()
                     << f.kind << " style " << f.style << " N " << f.n << " after " << f.after);
        CrossHarness h;
        CrossItem item;
        item.Kind = f.kind == "date" ? TProgram::TDate : f.kind == "tem" ? TProgram::TTem : TProgram::TTime;
        item.Size = f.kind == "date" ? Size::mbbig : Size::mbsmall;
        item.Style = f.style;
        item.N = f.n;
        h.Play(item);
        // The content width the renderer worked with: "HH:nn" in 24 columns at N = 8, "25*C" in
        // four 6-dot cells, five 8-dot cells at N = 16, the long date's ten 6-dot cells.
        const int width = f.kind == "date" ? 60 : (f.n == 8 ? 24 : 40);
        FillTestPattern(h.Engine.MyArray, width);
        for (int i = 0; i < f.after; ++i)
            h.Tick();
        ASSERT_EQ(f.rows.size(), static_cast<std::size_t>(f.n));
        EXPECT_EQ(Band(h.Engine), f.rows);
    }
}

// The long date "16/12/2026" in style 4 at N = 8: two columns enter per step from the end of the
// date, columns 0 and 1 stay blank; after 12 steps it holds with content columns 36 .. 57 in
// band columns 2 .. 23: "2", "0", "2" and the first four columns of "6".
TEST(CrossFrames, LongDateInStyleFour) {
    CrossHarness h;
    h.Clock.Now = {2026, 12, 16, 9, 5};
    CrossItem item;
    item.Kind = TProgram::TDate;
    item.Size = Size::mbbig;
    item.Style = 4;
    h.Play(item);
    // The first step feeds the fifth dot column of the closing "6" into column 2 and its blank
    // sixth into column 3; the second its third and fourth dots, the first pair moving on by two.
    h.Tick();
    EXPECT_EQ(Band(h.Engine), Art({
                                  ".... ....................",
                                  "..X. ....................",
                                  ".... ....................",
                                  ".... ....................",
                                  "..X. ....................",
                                  "..X. ....................",
                                  "..X. ....................",
                                  ".... ....................",
                              }));
    h.Tick();
    EXPECT_EQ(Band(h.Engine), Art({
                                  "..XX .. ..................",
                                  ".... X. ..................",
                                  ".... .. ..................",
                                  "..XX .. ..................",
                                  ".... X. ..................",
                                  ".... X. ..................",
                                  ".... X. ..................",
                                  "..XX .. ..................",
                              }));
    for (int i = 2; i < 12; ++i)
        h.Tick();
    EXPECT_EQ(h.Engine.TimeDisplay_Flag, 1);
    EXPECT_EQ(Band(h.Engine), Art({
                                  ".. .XXX.. .XXX.. .XXX.. .XXX",
                                  ".. X...X. X...X. X...X. X...",
                                  ".. ....X. X..XX. ....X. X...",
                                  ".. ....X. X.X.X. ....X. XXXX",
                                  ".. ...X.. X.X.X. ...X.. X...",
                                  ".. ..X... XX..X. ..X... X...",
                                  ".. .X.... X...X. .X.... X...",
                                  ".. XXXXX. .XXX.. XXXXX. .XXX",
                              }));
}

// Style 16 at N = 16 paints the content centred: "25*C" is four 8-dot cells, 32 columns, so
// 8 columns stand on each side; reversed, those side columns take the faded colour too.
TEST(CrossFrames, FadeAtSixteenCentresAndReverses) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "plain");
        CrossHarness h;
        CrossItem item;
        item.Kind = TProgram::TTem;
        item.Style = 16;
        item.N = 16;
        item.Reversed = reversed;
        h.Play(item);
        ASSERT_EQ(h.Engine.FlagTimeLenghth, 32);
        FillTestPattern(h.Engine.MyArray, 32);
        h.Tick(); // F = 240
        const TColor faded = 0x000F00;
        const auto band = Band(h.Engine, faded);
        std::vector<std::string> want;
        for (int r = 0; r < 16; ++r) {
            std::string line;
            for (int c = 0; c < 48; ++c) {
                const bool content = c >= 8 && c < 40;
                const bool value = content && h.Engine.MyArray[r][c - 8] != 0;
                line += (content ? value != reversed : reversed) ? 'X' : '.';
            }
            want.push_back(line);
        }
        EXPECT_EQ(band, want);
        // The pattern's first and last columns, lit in every row, stand in band columns 8 and 39.
        EXPECT_EQ(band[5].substr(6, 4), reversed ? "XX.X" : "..X.");
        EXPECT_EQ(band[5].substr(38, 4), reversed ? "X.XX" : ".X..");
        // Every dot not in the faded colour is the background.
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 48; ++c) {
                if (band[r][c] == '.') {
                    ASSERT_EQ(h.Engine.PixelAt(4 * c + 1, 4 * (16 + r)), CrossEngine::ToRgb32(clBlack))
                        << r << "," << c;
                }
            }
    }
}

// The steps read the text colour and the reversal afresh: a change while the item plays shows at
// the next step, and the movement carries on from where it stood.
TEST(CrossFrames, ColourAndReversalChangedWhilePlaying) {
    CrossItem item;
    item.Kind = TProgram::TTime;
    item.Style = 3;
    CrossHarness plain;
    plain.Play(item);
    CrossHarness changed;
    changed.Play(item);
    for (int i = 0; i < 6; ++i) {
        plain.Tick();
        changed.Tick();
    }
    changed.Engine.SetTextColor(clRed);
    changed.Engine.SetProgramReversed(true);
    plain.Tick();
    changed.Tick();
    EXPECT_EQ(changed.Engine.flagTextShow, plain.Engine.flagTextShow);
    EXPECT_EQ(changed.Engine.pingmu, plain.Engine.pingmu);
    auto inverse = Band(plain.Engine);
    for (auto& row : inverse)
        for (auto& ch : row)
            ch = ch == 'X' ? '.' : 'X';
    EXPECT_EQ(Band(changed.Engine, clRed), inverse);
    // The mini cross of the same tick is reversed too: its unlit dots now show the mini cross
    // colour (top arm, column N, row 0 is an unlit dot of the picture).
    EXPECT_EQ(plain.Engine.PixelAt(4 * 8 + 2, 1), CrossEngine::ToRgb32(clBlack));
    EXPECT_EQ(changed.Engine.PixelAt(4 * 8 + 2, 1), CrossEngine::ToRgb32(clLime));

    // Back to plain lime: the next step paints as the unchanged item does.
    changed.Engine.SetTextColor(clLime);
    changed.Engine.SetProgramReversed(false);
    plain.Tick();
    changed.Tick();
    EXPECT_TRUE(
        std::equal(plain.Engine.Pixels(), plain.Engine.Pixels() + 288 * 288, changed.Engine.Pixels()));
}

} // namespace
