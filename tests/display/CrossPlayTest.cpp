// Show-style sequencing and band movement: worked counts, timing, reports, the mends.
#include "CrossTestSupport.h"

namespace {

using Size = TProgramFontSizeAAA;

CrossItem Item(TProgram kind, int style, int n = 8, Size size = Size::mbsmall, const char* content = "") {
    CrossItem item;
    item.Kind = kind;
    item.Style = style;
    item.N = n;
    item.Size = size;
    item.Content = QString::fromLatin1(content);
    return item;
}

struct Cycle {
    int hold = -1;   // tick of the cycle after which the item first holds (-1: never)
    int report = -1; // tick of the cycle that reports
    bool operator==(const Cycle&) const = default;
};

Cycle MeasureCycle(CrossHarness& h) {
    Cycle c;
    const int before = h.Reports;
    for (int i = 1; i <= 5000; ++i) {
        const std::uint8_t phase = h.Engine.TimeDisplay_Flag;
        h.Tick();
        if (c.hold < 0 && phase != 1 && h.Engine.TimeDisplay_Flag == 1) c.hold = i;
        if (h.Reports != before) {
            c.report = i;
            break;
        }
    }
    return c;
}

// With stay code 0 every hold lasts one step, so a cycle is: moves to the hold, one hold step,
// moves to the report.
TEST(CrossPlay, WorkedCountsPerStyleAndKind) {
    struct Case {
        CrossItem item;
        Cycle cycle;
    };
    const Case cases[] = {
        {Item(TProgram::TTime, 3), {12, 12 + 1 + 14}},
        {Item(TProgram::TTime, 4), {12, 12 + 1 + 14}},
        {Item(TProgram::TTime, 5), {8, 8 + 1 + 17}},
        {Item(TProgram::TTime, 6), {8, 26}},
        {Item(TProgram::TTime, 9), {8, 26}},
        {Item(TProgram::TTime, 10), {8, 26}},
        {Item(TProgram::TTime, 11), {8, 26}},
        {Item(TProgram::TTime, 12), {8, 26}},
        {Item(TProgram::TTime, 7), {12, 12 + 1 + 36}},
        {Item(TProgram::TTime, 8), {12, 49}},
        {Item(TProgram::TTime, 17), {24, 24 + 1 + 49}},
        {Item(TProgram::TTime, 13), {80, 80 + 1 + 80 + 1}},
        {Item(TProgram::TTime, 14), {80, 162}},
        {Item(TProgram::TTime, 15), {5, 5 + 1 + 5}},
        {Item(TProgram::TTem, 3), {12, 27}},
        {Item(TProgram::TTem, 7), {12, 49}},
        {Item(TProgram::TTem, 13), {80, 162}},
        {Item(TProgram::TTem, 15), {6, 6 + 1 + 6}},
        {Item(TProgram::TTime, 3, 8, Size::mbbig), {-1, 29}}, // len 30: no hold, pos 58 > 56
        {Item(TProgram::TText1, 3, 8, Size::mbsmall, "HELLO"), {-1, 29}},
        {Item(TProgram::TText1, 4, 8, Size::mbsmall, "HELLO"), {-1, 29}},
        {Item(TProgram::TDate, 3, 8, Size::mbbig), {-1, 44}}, // the long date: pos 88 > 86
        {Item(TProgram::TDate, 4, 8, Size::mbbig), {12, 12 + 1 + 32}},
        {Item(TProgram::TTime, 3, 16), {21, 21 + 1 + 24}},
        {Item(TProgram::TTime, 4, 16), {21, 46}},
        {Item(TProgram::TTime, 5, 16), {16, 16 + 1 + 17}},
        {Item(TProgram::TTime, 7, 16), {24, 24 + 1 + 24}},
        {Item(TProgram::TTime, 8, 16), {20, 20 + 1 + 28}},
        {Item(TProgram::TTime, 17, 16), {48, 48 + 1 + 49}},
        {Item(TProgram::TTime, 13, 16), {80, 162}},
        {Item(TProgram::TTime, 15, 16), {8, 17}},
        {Item(TProgram::TText1, 3, 16, Size::mbsmall, "HI"), {21, 21 + 1 + 12}},
        {Item(TProgram::TTime, 1), {-1, 1}},
        {Item(TProgram::TText1, 2, 8, Size::mbsmall, "HI"), {-1, 1}},
    };
    for (const Case& c : cases) {
        CrossHarness h;
        h.Play(c.item);
        SCOPED_TRACE(testing::Message() << "kind " << int(c.item.Kind) << " style " << c.item.Style << " N "
                                        << c.item.N << " size " << int(c.item.Size));
        const Cycle first = MeasureCycle(h);
        EXPECT_EQ(first.hold, c.cycle.hold);
        EXPECT_EQ(first.report, c.cycle.report);
        if (c.item.Style > 2) {
            EXPECT_EQ(MeasureCycle(h), first); // the item plays on, cycle after cycle
        } else {
            EXPECT_EQ(MeasureCycle(h).report, 1); // static and blinking items report at every tick
        }
        EXPECT_TRUE(h.Engine.StepTimer().Enabled);
    }
}

TEST(CrossPlay, StepIntervalsAndStayTime) {
    const std::uint8_t codes[] = {7, 5, 3, 2, 1};
    const std::uint32_t x19[] = {133, 95, 57, 38, 19};
    const std::uint32_t x10[] = {70, 50, 30, 20, 10};
    const std::uint32_t x5[] = {35, 25, 15, 10, 5};
    for (int i = 0; i < 5; ++i) {
        for (int style = 1; style <= 17; ++style) {
            CrossHarness h;
            CrossItem item = Item(TProgram::TTime, style);
            item.Speed = codes[i];
            item.Delay = 3;
            h.Play(item);
            const std::uint32_t want = (style >= 5 && style <= 12)                   ? x10[i]
                                       : (style == 13 || style == 14 || style == 17) ? x5[i]
                                                                                     : x19[i];
            EXPECT_EQ(h.Engine.StepTimer().Interval, want) << "style " << style;
            EXPECT_TRUE(h.Engine.StepTimer().Enabled);
            EXPECT_EQ(h.Engine.TimeDisplay_StayTime, 6000);
        }
    }
    // Every kind keeps the stay time in every style it starts: temperature, date and text as time.
    const CrossItem others[] = {
        Item(TProgram::TTem, 1),
        Item(TProgram::TTem, 2),
        Item(TProgram::TTem, 3),
        Item(TProgram::TTem, 7),
        Item(TProgram::TTem, 13),
        Item(TProgram::TTem, 17),
        Item(TProgram::TDate, 1),
        Item(TProgram::TDate, 3, 8, Size::mbbig),
        Item(TProgram::TTime, 3, 8, Size::mbbig),
        Item(TProgram::TText1, 1, 8, Size::mbsmall, "A"),
        Item(TProgram::TText1, 2, 8, Size::mbsmall, "A"),
        Item(TProgram::TText1, 3, 8, Size::mbsmall, "A"),
        Item(TProgram::TText1, 4, 8, Size::mbsmall, "A"),
    };
    for (CrossItem other : others) {
        CrossHarness h;
        other.Delay = 7;
        h.Play(other);
        EXPECT_EQ(h.Engine.TimeDisplay_StayTime, 14000)
            << "kind " << int(other.Kind) << " style " << other.Style;
    }
    // Style 1 with stay code 1 at 19 ms a step reports at the first tick 2000 ms after the start.
    CrossHarness h;
    CrossItem item = Item(TProgram::TTime, 1);
    item.Delay = 1;
    h.Play(item);
    EXPECT_EQ(h.TicksToReport(), 106); // 106 x 19 = 2014
    // A moving style holds for the stay time: style 3 holds after 12 steps, then 106 hold steps.
    CrossHarness m;
    item.Style = 3;
    m.Play(item);
    EXPECT_EQ(m.TicksToReport(), 12 + 106 + 14);
}

TEST(CrossPlay, StayTimeHasPassedWhenTheElapsedTimeEqualsIt) {
    // Style 5 at speed code 2 steps every 20 ms; a stay code of 1 is 2000 ms, reached exactly
    // at the 100th hold step, which ends the hold. Style 1 at 19 ms a step on a stay of 0 reports at
    // once, and a style 1 whose clock has not moved at all reports too.
    CrossHarness h;
    CrossItem item = Item(TProgram::TTime, 5);
    item.Speed = 2;
    item.Delay = 1;
    h.Play(item);
    EXPECT_EQ(h.TicksToReport(), 8 + 100 + 17);
    EXPECT_EQ(h.TicksToReport(), 8 + 100 + 17);

    CrossHarness still;
    still.Play(Item(TProgram::TTime, 1));
    still.Engine.StepTimerTick(); // no time has passed since the start
    EXPECT_EQ(still.Reports, 1);
}

TEST(CrossPlay, StayTimeCountsAcrossTheTickCountWrap) {
    CrossHarness h;
    h.Clock.Tick = 0xFFFFFFFFu - 500;
    CrossItem item = Item(TProgram::TTime, 1);
    item.Delay = 1;
    h.Play(item);
    EXPECT_EQ(h.TicksToReport(), 106);
}

TEST(CrossPlay, ItemsThatNeverReport) {
    const CrossItem cases[] = {
        Item(TProgram::TDate, 3), // the short date takes only style 1
        Item(TProgram::TText1, 5, 8, Size::mbsmall, "A"),
        Item(TProgram::TTime, -1),
        Item(TProgram::TTime, 0),
        Item(TProgram::TTime, 18),
        Item(TProgram::TAnimation, 1),
        Item(TProgram::TText2, 1),
        Item(TProgram::TNone, 1),
        Item(TProgram::TTime, 3, 24),
        Item(TProgram::TTime, 3, 16, Size::mbbig),
    };
    for (const CrossItem& item : cases) {
        CrossHarness h;
        h.Play(item);
        for (int i = 0; i < 400; ++i)
            h.Tick();
        EXPECT_EQ(h.Reports, 0) << "kind " << int(item.Kind) << " style " << item.Style << " N " << item.N;
    }
    // Speed code 0: interval 0, and the timer is not started (it would spin).
    CrossHarness h;
    CrossItem item = Item(TProgram::TTime, 1);
    item.Speed = 0;
    h.Play(item);
    EXPECT_EQ(h.Engine.StepTimer().Interval, 0u);
    EXPECT_FALSE(h.Engine.StepTimer().Enabled);
}

TEST(CrossPlay, KindsWithoutStartLeaveAnUnlitCross) {
    for (const TProgram kind : {TProgram::TAnimation, TProgram::TText2, TProgram::TNone}) {
        CrossHarness h;
        h.Engine.SetModeWidth(8);
        FakeCrossClock clock;
        CrossEngine blank(clock);
        blank.SetModeWidth(8);
        h.Play(Item(kind, 1));
        EXPECT_FALSE(h.Engine.StepTimer().Enabled);
        EXPECT_TRUE(std::equal(h.Engine.Pixels(), h.Engine.Pixels() + 288 * 288, blank.Pixels()));
    }
}

// After the entering phase the content stands where the band shows it: content column c in
// buffer column c + offset, rows 0..N-1.
TEST(CrossPlay, ContentLandsInPlaceAfterEntering) {
    struct Case {
        int style;
        int n;
        int offset;
    };
    const Case cases[] = {
        {3, 8, 0},   {4, 8, 0},    {5, 8, 0},    {6, 8, 0},   {7, 8, 0},   {8, 8, 0},   {9, 8, 0},
        {10, 8, 0},  {11, 8, 7},   {12, 8, 7},   {13, 8, 0},  {14, 8, 0},  {15, 8, 0},  {17, 8, 0},
        {3, 16, 4},  {4, 16, 4},   {5, 16, 4},   {6, 16, 4},  {7, 16, 4},  {8, 16, 4},  {9, 16, 4},
        {10, 16, 4}, {11, 16, 15}, {12, 16, 15}, {13, 16, 0}, {14, 16, 0}, {15, 16, 0}, {17, 16, 0},
    };
    for (const Case& c : cases) {
        CrossHarness h;
        h.Clock.Now.Hour = 23;
        h.Clock.Now.Minute = 58;
        h.Play(Item(TProgram::TTime, c.style, c.n));
        int guard = 0;
        while (h.Engine.TimeDisplay_Flag != 1 && guard++ < 500)
            h.Tick();
        SCOPED_TRACE(testing::Message() << "style " << c.style << " N " << c.n);
        const int shown = (c.n == 16 && (c.style >= 13 && c.style != 16)) ? 44 : 3 * c.n;
        for (int r = 0; r < c.n; ++r)
            for (int col = 0; col < shown; ++col) {
                const int k = col - c.offset;
                const int want =
                    (k >= 0 && k < static_cast<int>(h.Engine.MyArray[r].size())) ? h.Engine.MyArray[r][k] : 0;
                ASSERT_EQ(h.Engine.pingmu[r][col] != 0, want != 0) << "row " << r << " column " << col;
            }
    }
}

// The band as painted, lit dots as X.
std::vector<std::string> Band(const CrossEngine& e) {
    const int n = e.ModeWidth();
    std::vector<std::string> out;
    for (int r = 0; r < n; ++r) {
        std::string line;
        for (int c = 0; c < 3 * n; ++c)
            line += e.PixelAt(4 * c + 1, 4 * (n + r)) == CrossEngine::ToRgb32(e.TextColor()) ? 'X' : '.';
        out.push_back(line);
    }
    return out;
}

TEST(CrossPlay, ContentHasLeftTheBandWhenTheCycleReports) {
    // Every moving style but the reveal (15) ends its cycle with a blank band, at the first
    // report and at every later one.
    for (const int n : {8, 16})
        for (int style = 3; style <= 17; ++style) {
            if (style == 15 || style == 16) continue;
            CrossHarness h;
            h.Clock.Now.Hour = 18;
            h.Clock.Now.Minute = 48;
            h.Play(Item(TProgram::TTime, style, n));
            for (int cycle = 0; cycle < 2; ++cycle) {
                ASSERT_GT(h.TicksToReport(), 0);
                const auto blank = std::vector<std::string>(n, std::string(3 * n, '.'));
                EXPECT_EQ(ArtOf(h.Engine.pingmu, n, 0, 3 * n), blank) << "style " << style << " N " << n;
                EXPECT_EQ(Band(h.Engine), blank) << "style " << style << " N " << n;
            }
        }
}

TEST(CrossPlay, BandShowsTheTimeWhileHolding) {
    CrossHarness h;
    h.Play(Item(TProgram::TTime, 3));
    for (int i = 0; i < 12; ++i)
        h.Tick();
    EXPECT_EQ(h.Engine.TimeDisplay_Flag, 1);
    EXPECT_EQ(Band(h.Engine), Art({
                                  ".XXX. .XXX. .... .XXX. XXXXX",
                                  "X...X X...X .XX. X...X X....",
                                  "X..XX X...X .XX. X..XX X....",
                                  "X.X.X .XXXX .... X.X.X XXXX.",
                                  "X.X.X ....X .... X.X.X ....X",
                                  "XX..X ....X .XX. XX..X ....X",
                                  "X...X X...X .XX. X...X X...X",
                                  ".XXX. .XXX. .... .XXX. .XXX.",
                              }));
}

TEST(CrossPlay, StyleThirteenSettlesCharacterByCharacter) {
    CrossHarness h;
    h.Play(Item(TProgram::TTime, 13));
    std::vector<std::string> at40;
    for (int i = 1; i <= 80; ++i) {
        h.Tick();
        if (i == 8) {
            // The first window (the first digit) has settled; the rest is blank.
            const auto band = Band(h.Engine);
            EXPECT_EQ(band[0], std::string(".XXX.") + std::string(19, '.'));
        }
        if (i == 40) at40 = Band(h.Engine);
        if (i > 40) {
            EXPECT_EQ(Band(h.Engine), at40) << i;
        }
    }
    EXPECT_EQ(h.Engine.TimeDisplay_Flag, 1);
}

TEST(CrossPlay, BlinkShowsAndHidesAndReverses) {
    CrossHarness h;
    CrossItem item = Item(TProgram::TTime, 2);
    item.Delay = 5;
    h.Play(item);
    h.Tick();
    const auto shown = Band(h.Engine);
    EXPECT_EQ(shown[0], Art({".XXX. .XXX. .... .XXX. XXXXX"})[0]);
    h.Tick();
    EXPECT_EQ(Band(h.Engine), std::vector<std::string>(8, std::string(24, '.')));
    h.Tick();
    EXPECT_EQ(Band(h.Engine), shown);
    EXPECT_EQ(h.Reports, 0);

    item.Reversed = true;
    h.Play(item);
    h.Tick();
    auto inverse = shown;
    for (auto& row : inverse)
        for (auto& ch : row)
            ch = ch == 'X' ? '.' : 'X';
    EXPECT_EQ(Band(h.Engine), inverse);
    h.Tick();
    EXPECT_EQ(Band(h.Engine), std::vector<std::string>(8, std::string(24, 'X')));
}

TEST(CrossPlay, FadeReportsAfterOneFadeAndThenAtEveryMoveStep) {
    CrossHarness h;
    h.Play(Item(TProgram::TTime, 16));
    const Cycle first = MeasureCycle(h);
    EXPECT_EQ(first.hold, 18);   // 17 painted steps down to full brightness, then the hold
    EXPECT_EQ(first.report, 36); // hold step, 16 steps up to dark, the step that reports
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(h.TicksToReport(), 1);
}

TEST(CrossPlay, FadeSubtractsPerChannel) {
    struct Case {
        TColor text;
        TColor faded240; // the colour of a lit dot on the first step, F = 240
    };
    const Case cases[] = {
        {clLime, 0x000F00},
        {clWhite, 0x0F0F0F},
        {clRed, 0x00000F},
        {0x10FF80, 0x000F00 | 0x00 | 0x000000}, // red 0x80 - 240 and blue 0x10 - 240 stop at 0
        {0x204000, 0x200000},                   // no red: only green fades, stopping at 0
    };
    for (const Case& c : cases) {
        CrossHarness h;
        h.Play(Item(TProgram::TTime, 16));
        h.Engine.SetTextColor(c.text);
        h.Tick();
        // Band column 1, row 0 is a lit dot of "0".
        EXPECT_EQ(h.Engine.PixelAt(4 * 1 + 1, 32), CrossEngine::ToRgb32(c.faded240)) << std::hex << c.text;
    }
}

TEST(CrossPlay, HandlerThatStartsAnotherItemFromTheReport) {
    CrossHarness h;
    int reports = 0;
    h.Engine.SetOnReceiveState([&](CrossEngine& sender, bool state) {
        EXPECT_TRUE(state);
        ++reports;
        ++h.Reports;
        if (reports == 1) {
            // As the preview window does it: stop, set the next item, start.
            sender.SetStop(true);
            sender.SetProgramStyle(TProgram::TTem);
            sender.SetProramShowStyle(5);
            sender.SetProgramSpeed(2);
            sender.SetStart(true);
        }
    });
    h.Play(Item(TProgram::TTime, 3));
    while (reports == 0)
        h.Tick();
    // The new item stands as freshly started: nothing of the old step was written afterwards.
    EXPECT_EQ(h.Engine.flagTextShow, 0);
    EXPECT_EQ(h.Engine.TimeDisplay_Flag, 0);
    EXPECT_EQ(h.Engine.longTextShow, 8);
    EXPECT_EQ(h.Engine.StepTimer().Interval, 20u);
    EXPECT_TRUE(h.Engine.StepTimer().Enabled);

    FakeCrossClock clock;
    CrossEngine fresh(clock);
    fresh.SetModeWidth(8);
    fresh.SetProgramStyle(TProgram::TTem);
    fresh.SetProramShowStyle(5);
    fresh.SetProgramSpeed(2);
    fresh.SetStart(true);
    fresh.DrawMiniCross(); // the tick that reported ends with the mini cross
    EXPECT_EQ(h.Engine.MyArray, fresh.MyArray);
    EXPECT_EQ(h.Engine.pingmu, fresh.pingmu);
    EXPECT_TRUE(std::equal(h.Engine.Pixels(), h.Engine.Pixels() + 288 * 288, fresh.Pixels()));
    // And the new item plays its own cycle.
    const Cycle next = MeasureCycle(h);
    EXPECT_EQ(next, (Cycle{8, 26}));
}

// Every start begins from the reset state, whatever the item before it left in the counters: the
// long date and the other big items, which prepare only their timing, play exactly as on a fresh
// component. (The character windows of styles 13 and 14 are no part of the reset: a big item in
// those styles walks whatever windows the last start set.)
TEST(CrossPlay, AStartAfterAHalfPlayedItemPlaysAsOnAFreshComponent) {
    struct Case {
        CrossItem before;
        int ticks; // how far the item before has played
        CrossItem next;
    };
    const Case cases[] = {
        {Item(TProgram::TTime, 3), 7, Item(TProgram::TDate, 3, 8, Size::mbbig)},
        {Item(TProgram::TTime, 4), 12, Item(TProgram::TDate, 4, 8, Size::mbbig)}, // holding
        {Item(TProgram::TTime, 12), 9, Item(TProgram::TTime, 3, 8, Size::mbbig)},
        {Item(TProgram::TTime, 2), 3, Item(TProgram::TTime, 2, 8, Size::mbbig)},
        {Item(TProgram::TTime, 16), 20, Item(TProgram::TTime, 16, 8, Size::mbbig)},
        {Item(TProgram::TTime, 15), 7, Item(TProgram::TTime, 15, 8, Size::mbbig)},
        {Item(TProgram::TTime, 13), 85, Item(TProgram::TTime, 16, 8, Size::mbbig)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after style " << c.before.Style << ", kind " << int(c.next.Kind)
                                        << " style " << c.next.Style);
        CrossHarness used;
        used.Play(c.before);
        for (int i = 0; i < c.ticks; ++i)
            used.Tick();
        used.Reports = 0;
        used.Play(c.next);
        CrossHarness fresh;
        fresh.Play(c.next);
        for (int i = 1; i <= 300; ++i) {
            used.Tick();
            fresh.Tick();
            ASSERT_EQ(used.Reports, fresh.Reports) << "tick " << i;
            ASSERT_TRUE(
                std::equal(fresh.Engine.Pixels(), fresh.Engine.Pixels() + 288 * 288, used.Engine.Pixels()))
                << "tick " << i;
        }
    }
}

// A still item stands from the start: "HH:nn", "DD/MM" and "25*C" fill the band from column 0
// (the 25-column time and date overhang by one blank column, dropped on the right), a short
// text is centred.
TEST(CrossPlay, StillItemsStandCentredFromTheStart) {
    struct Case {
        CrossItem item;
        int offset; // band column of content column 0
    };
    const Case cases[] = {
        {Item(TProgram::TTime, 1), 0},
        {Item(TProgram::TDate, 1), 0},
        {Item(TProgram::TTem, 1), 0},
        {Item(TProgram::TText1, 1, 8, Size::mbsmall, "HI"), 6},
        {Item(TProgram::TText1, 1, 8, Size::mbsmall, "ABC"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.item.Kind));
        CrossHarness h;
        h.Play(c.item);
        std::vector<std::string> want;
        for (int r = 0; r < 8; ++r) {
            std::string line;
            for (int col = 0; col < 24; ++col) {
                const int k = col - c.offset;
                line += k >= 0 && k < static_cast<int>(h.Engine.MyArray[r].size()) && h.Engine.MyArray[r][k]
                            ? 'X'
                            : '.';
            }
            want.push_back(line);
        }
        EXPECT_EQ(Band(h.Engine), want);
        EXPECT_NE(want, std::vector<std::string>(8, std::string(24, '.')));
    }
}

// A text wider than the band shows its first 3N columns standing still and blinking at N = 8
// (the width is limited to the band); blinking at N = 16 shows its middle.
TEST(CrossPlay, TextWiderThanTheBand) {
    struct Case {
        int style;
        int n;
        int firstColumn; // the content column shown in band column 0
    };
    const Case cases[] = {{1, 8, 0}, {2, 8, 0}, {1, 16, 0}, {2, 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " N " << c.n);
        CrossHarness h;
        h.Play(Item(TProgram::TText1, c.style, c.n, Size::mbsmall, "ABCDEFGHIJ")); // 60 or 80 columns
        if (c.style == 2) h.Tick();
        std::vector<std::string> want;
        for (int r = 0; r < c.n; ++r) {
            std::string line;
            for (int col = 0; col < 3 * c.n; ++col)
                line += h.Engine.MyArray[r][col + c.firstColumn] ? 'X' : '.';
            want.push_back(line);
        }
        EXPECT_EQ(Band(h.Engine), want);
    }
}

// A date item takes styles 1 to 4 only, even when its style is changed while it plays: from then
// on its steps do nothing, the band keeps its picture and no report comes.
TEST(CrossPlay, DateStyleChangedBeyondFourWhilePlaying) {
    for (int style = 5; style <= 18; ++style) {
        CrossHarness h;
        h.Play(Item(TProgram::TDate, 3, 8, Size::mbbig));
        for (int i = 0; i < 10; ++i)
            h.Tick();
        const auto band = Band(h.Engine);
        const TMyArray buffer = h.Engine.pingmu;
        h.Engine.SetProramShowStyle(style);
        for (int i = 0; i < 300; ++i)
            h.Tick();
        EXPECT_EQ(h.Reports, 0) << "style " << style;
        EXPECT_EQ(Band(h.Engine), band) << "style " << style;
        EXPECT_EQ(h.Engine.pingmu, buffer) << "style " << style;
    }
}

TEST(CrossPlay, EachEngineKeepsItsOwnGridAndWindows) {
    // One engine plays a time in style 13 at N = 8 while another starts and plays an item at
    // N = 16; the first plays exactly as it does alone.
    const auto run = [](bool withOther) {
        FakeCrossClock clock;
        CrossEngine a(clock);
        CrossEngine b(clock);
        a.SetModeWidth(8);
        a.SetProgramStyle(TProgram::TTime);
        a.SetProramShowStyle(13);
        a.SetProgramSpeed(1);
        a.SetStart(true);
        std::vector<TMyArray> frames;
        for (int i = 0; i < 170; ++i) {
            if (withOther && i % 20 == 5) {
                b.SetModeWidth(16);
                b.SetProgramStyle(TProgram::TTem);
                b.SetProramShowStyle(i % 40 == 5 ? 14 : 7);
                b.SetProgramSpeed(1);
                b.SetStart(true);
            }
            clock.Advance(5);
            a.StepTimerTick();
            if (withOther) b.StepTimerTick();
            frames.push_back(a.pingmu);
        }
        return std::make_tuple(frames, a.GridColumns, a.CharCellWidth, a.CharWindowFrom, a.CharWindowTo);
    };
    EXPECT_TRUE(run(false) == run(true));
}

TEST(CrossPlay, BlinkAndFadeStayInsideTheBand) {
    // A content far wider than the band (negative pad) at N = 16 and a width changed mid-item:
    // only band dots change; the corners and the mini cross arms keep their pixels.
    for (const int style : {2, 16}) {
        CrossHarness h;
        CrossItem item = Item(TProgram::TText1, 2, 16, Size::mbsmall, "");
        item.Content = QString(900, QLatin1Char('W'));
        h.Play(item);
        h.Engine.SetProramShowStyle(style);
        h.Engine.DrawMiniCross();
        std::vector<std::uint32_t> before(h.Engine.Pixels(), h.Engine.Pixels() + 288 * 288);
        for (int i = 0; i < 40; ++i) {
            h.Tick();
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 192; ++x) {
                    if (y >= 64 && y < 128) continue; // the band
                    ASSERT_EQ(h.Engine.PixelAt(x, y), before[y * 288 + x]) << style << " " << x << "," << y;
                }
        }
        h.Engine.SetModeWidth(8); // the matrices stay as N = 16 made them
        for (int i = 0; i < 40; ++i)
            h.Tick();
    }
}

TEST(CrossPlay, ShiftBandEdges) {
    CrossHarness h;
    h.Play(Item(TProgram::TTime, 13));
    auto& e = h.Engine;
    // A window partly past the buffer: columns 44..47 move, 48 does not exist.
    for (auto& row : e.pingmu)
        std::fill(row.begin(), row.end(), 1);
    e.CharWindowFrom = 44;
    e.CharWindowTo = 48;
    e.ShiftBand(8, 1, 13); // Mode 1: moves down, row 0 blank
    EXPECT_EQ(e.pingmu[0][43], 1);
    EXPECT_EQ(e.pingmu[0][44], 0);
    EXPECT_EQ(e.pingmu[0][47], 0);
    // A window wholly left of the buffer changes nothing.
    const TMyArray before = e.pingmu;
    e.CharWindowFrom = -5;
    e.CharWindowTo = -1;
    e.ShiftBand(0, 0, 13);
    EXPECT_EQ(e.pingmu, before);
    // Style 16, a date in style 5 and width 24 leave the buffer as it is.
    e.ShiftBand(0, 0, 16);
    EXPECT_EQ(e.pingmu, before);
    e.SetProgramStyle(TProgram::TDate);
    e.ShiftBand(0, 0, 5);
    EXPECT_EQ(e.pingmu, before);
    // Style 15 in Mode 1 blanks whatever the position.
    e.SetProgramStyle(TProgram::TTime);
    e.ShiftBand(3, 1, 15);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 24; ++c)
            EXPECT_EQ(e.pingmu[r][c], 0);
    // Style 4 at Position = L feeds two blank columns.
    for (auto& row : e.pingmu)
        std::fill(row.begin(), row.end(), 1);
    e.longTextShow = 24;
    e.ShiftBand(24, 0, 4);
    EXPECT_EQ(e.pingmu[3][0], 0);
    EXPECT_EQ(e.pingmu[3][1], 0);
    EXPECT_EQ(e.pingmu[3][2], 1);
    // Style 17 blanks from the left while leaving.
    e.ShiftBand(24 + 5, 1, 17);
    EXPECT_EQ(e.pingmu[0][5], 0);
    EXPECT_EQ(e.pingmu[0][6], 1);
}

TEST(CrossPlay, StopAndStartFalse) {
    CrossHarness h;
    h.Engine.SetModeWidth(8);
    std::vector<std::uint32_t> before(h.Engine.Pixels(), h.Engine.Pixels() + 288 * 288);
    h.Engine.SetStop(true); // before any start: nothing changes
    EXPECT_TRUE(std::equal(before.begin(), before.end(), h.Engine.Pixels()));

    h.Play(Item(TProgram::TTime, 3));
    for (int i = 0; i < 5; ++i)
        h.Tick();
    h.Engine.SetStop(true);
    EXPECT_FALSE(h.Engine.StepTimer().Enabled);
    EXPECT_TRUE(h.Engine.MyArray.empty());
    EXPECT_TRUE(h.Engine.pingmu.empty());

    // Start := False only clears the flag; the running item keeps running and Stop then refuses.
    h.Play(Item(TProgram::TTime, 3));
    h.Engine.SetStart(false);
    h.Engine.SetStop(true);
    EXPECT_TRUE(h.Engine.StepTimer().Enabled);
    EXPECT_EQ(h.TicksToReport(), 27);
}

} // namespace
