// Shared helpers of the cross display tests: an engine on a fake clock, item setup, ticking, and
// dot matrices as ASCII art.
#pragma once

#include "CrossEngine.h"
#include "FakeCrossClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CrossItem {
    TProgram Kind = TProgram::TTime;
    int Style = 1;
    int N = 8;
    TProgramFontSizeAAA Size = TProgramFontSizeAAA::mbsmall;
    QString Content;
    std::uint8_t Speed = 1;
    std::uint8_t Delay = 0;
    bool Reversed = false;
};

class CrossHarness {
  public:
    FakeCrossClock Clock;
    CrossEngine Engine{Clock};
    int Reports = 0;
    int Ticks = 0;

    CrossHarness() {
        Engine.SetOnReceiveState([this](CrossEngine&, bool state) {
            EXPECT_TRUE(state);
            ++Reports;
        });
    }

    // As the owners do it: stop, set the item's properties, start.
    void Play(const CrossItem& item) {
        if (Engine.ModeWidth() != item.N) Engine.SetModeWidth(static_cast<std::uint16_t>(item.N));
        Engine.SetStop(true);
        Engine.SetProgramStyle(item.Kind);
        Engine.SetProramShowStyle(item.Style);
        Engine.SetProgramFontSize(item.Size);
        Engine.SetProgramContent(item.Content);
        Engine.SetProgramSpeed(item.Speed);
        Engine.SetProgramDelay(item.Delay);
        Engine.SetProgramReversed(item.Reversed);
        Engine.SetStart(true);
    }

    // One tick of the step timer: the clock moves on by one interval, then the step runs.
    void Tick() {
        Clock.Advance(Engine.StepTimer().Interval);
        ++Ticks;
        Engine.StepTimerTick();
    }

    // Ticks until the next report; the tick count since the call, or -1 after `limit` ticks.
    int TicksToReport(int limit = 5000) {
        const int before = Reports;
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (Reports != before) return i;
        }
        return -1;
    }
};

// Rows of a matrix as strings of 'X' (non-zero) and '.', columns [from, to).
inline std::vector<std::string> ArtOf(const TMyArray& m, int rows, int from, int to) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = from; c < to; ++c) {
            const bool lit =
                r < static_cast<int>(m.size()) && c < static_cast<int>(m[r].size()) && m[r][c] != 0;
            line += lit ? 'X' : '.';
        }
        out.push_back(line);
    }
    return out;
}

// Drops the blanks used to separate character cells in hand-drawn art.
inline std::vector<std::string> Art(std::initializer_list<const char*> rows) {
    std::vector<std::string> out;
    for (const char* row : rows) {
        std::string line;
        for (const char* p = row; *p; ++p)
            if (*p != ' ') line += *p;
        out.push_back(line);
    }
    return out;
}
