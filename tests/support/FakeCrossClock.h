// A clock for the cross display that moves only when a test moves it.
#pragma once

#include "CrossClock.h"

class FakeCrossClock : public CrossClock {
  public:
    std::uint32_t Tick = 1000;
    CrossLocalTime Now{2026, 12, 16, 9, 5};
    QChar TimeSep = u':';
    QChar DateSep = u'/';

    std::uint32_t TickCount() override { return Tick; }
    CrossLocalTime LocalNow() override { return Now; }
    QChar TimeSeparator() override { return TimeSep; }
    QChar DateSeparator() override { return DateSep; }
    void Advance(std::uint32_t ms) { Tick += ms; }
};
