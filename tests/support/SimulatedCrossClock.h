// A fake clock for Delay and WaitAck that drives the simulated cross: time moves only when the code
// under test waits, jumping straight to the next reply that falls due (or to the end of the wait),
// and before a wait returns, every report that is due has gone through the link's read thread to its
// receive handler. So a test of 5-second timeouts runs in milliseconds and sees replies in order.
#pragma once

#include "SimulatedCross.h"
#include "dataTypelib.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <functional>
#include <map>

class SimulatedCrossClock final : public EventClock {
  public:
    // deliveredReports: how many input reports the receive handler has been given so far.
    SimulatedCrossClock(SimulatedCross& sim, std::function<std::uint64_t()> deliveredReports,
                        std::uint32_t startTick = 1000)
        : sim_(sim), delivered_(std::move(deliveredReports)), start_(startTick) {
        sim_.setClock([this] { return static_cast<std::int64_t>(now_); });
        SetEventClock(this);
    }
    ~SimulatedCrossClock() override {
        SetEventClock(nullptr);
        sim_.setClock({});
    }
    SimulatedCrossClock(const SimulatedCrossClock&) = delete;
    SimulatedCrossClock& operator=(const SimulatedCrossClock&) = delete;

    // Runs fn when the code under test waits and the fake time reaches atMs (from the start).
    void at(std::uint64_t atMs, std::function<void()> fn) { events_.emplace(atMs, std::move(fn)); }

    std::uint64_t elapsed() const { return now_; }
    int waits() const { return waits_; }

    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(start_ + now_); }

    void waitForEvents(std::uint32_t maxMs) override {
        ++waits_;
        if (settle()) return;
        if (maxMs == 0) return;
        std::uint64_t next = now_ + maxMs;
        if (!events_.empty()) next = std::min(next, events_.begin()->first);
        const std::int64_t due = sim_.nextDue();
        if (due >= 0) next = std::min<std::uint64_t>(next, std::max<std::int64_t>(due, now_));
        now_ = next;
        sim_.clockAdvanced();
        settle();
    }

    // Runs the scheduled events that are due and hands every due report to the receive handler.
    // True when anything happened.
    bool settle() {
        bool happened = false;
        while (!events_.empty() && events_.begin()->first <= now_) {
            auto fn = std::move(events_.begin()->second);
            events_.erase(events_.begin());
            fn();
            happened = true;
        }
        const std::uint64_t before = delivered_();
        QElapsedTimer guard;
        guard.start();
        // The read thread runs on real time: wait until it has taken every due report and the GUI
        // thread has handed each to the handler. That is a matter of milliseconds, but on a loaded
        // machine the thread may not run for seconds, so the limit is far beyond that.
        for (;;) {
            QCoreApplication::processEvents();
            if (!sim_.replyDue() && sim_.reportsTaken() <= delivered_() + dropped_) break;
            if (guard.elapsed() > ReadThreadLimitMs) {
                // Reports taken but never handed over (the device was checked in meanwhile).
                dropped_ = sim_.reportsTaken() - delivered_();
                break;
            }
            QThread::usleep(100);
        }
        return happened || delivered_() != before;
    }

  private:
    static constexpr int ReadThreadLimitMs = 30000;

    SimulatedCross& sim_;
    std::function<std::uint64_t()> delivered_;
    std::uint32_t start_;
    std::uint64_t now_ = 0;
    std::multimap<std::uint64_t, std::function<void()>> events_;
    int waits_ = 0;
    std::uint64_t dropped_ = 0;
};
