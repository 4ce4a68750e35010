// A scripted clock for Delay and WaitAck: time moves only when the code under test waits, and
// events (a reply from the sign, say) run at the fake time they are scheduled for.
#pragma once

#include "dataTypelib.h"

#include <cstdint>
#include <functional>
#include <map>

class FakeEventClock final : public EventClock {
  public:
    // Installs itself as the current clock; the tick count starts at startTick (try values just
    // below 2^32 to cover the wrap-around).
    explicit FakeEventClock(std::uint32_t startTick = 1000) : start_(startTick) { SetEventClock(this); }
    ~FakeEventClock() override { SetEventClock(nullptr); }
    FakeEventClock(const FakeEventClock&) = delete;
    FakeEventClock& operator=(const FakeEventClock&) = delete;

    // Runs fn when the code under test waits and the fake time reaches atMs (from the start).
    void at(std::uint64_t atMs, std::function<void()> fn) { events_.emplace(atMs, std::move(fn)); }

    // Milliseconds since the start.
    std::uint64_t elapsed() const { return now_; }
    // How often the code under test waited; a spinning wait would show thousands.
    int waits() const { return waits_; }
    int eventsRun() const { return eventsRun_; }

    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(start_ + now_); }

    void waitForEvents(std::uint32_t maxMs) override {
        ++waits_;
        if (runDue()) return;
        if (maxMs == 0) return;
        if (!events_.empty() && events_.begin()->first <= now_ + maxMs) {
            now_ = events_.begin()->first;
            runDue();
        } else {
            now_ += maxMs;
        }
    }

  private:
    bool runDue() {
        bool ran = false;
        while (!events_.empty() && events_.begin()->first <= now_) {
            auto fn = std::move(events_.begin()->second);
            events_.erase(events_.begin());
            fn();
            ++eventsRun_;
            ran = true;
        }
        return ran;
    }

    std::uint32_t start_;
    std::uint64_t now_ = 0;
    std::multimap<std::uint64_t, std::function<void()>> events_;
    int waits_ = 0;
    int eventsRun_ = 0;
};
