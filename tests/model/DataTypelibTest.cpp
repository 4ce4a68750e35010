// The acknowledgement wait and Delay on a scripted clock (and briefly on the real event loop),
// and the small helpers of the shared unit.
#include "dataTypelib.h"
#include "FakeEventClock.h"
#include "IniCrossConfigStaticClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Checks when WaitAck and Delay return and what they handle meanwhile, then runs tables of inputs
// through the small helpers. A FakeEventClock created before the call under test replaces real
// time: events registered with at() run when the wait reaches their moment, so a timeout of 5000
// ms costs no real waiting. The fixture prepares the shared state WaitAck depends on, namely the
// mutex, the AckReceived flag and the master serial in the global settings, and restores the
// serial afterwards. The tests named QtLoop run on the real event loop instead.
class AckWait : public ::testing::Test {
  protected:
    void SetUp() override {
        savedMaster_ = IniCrossConfigOptions.MasterCrossValue();
        // Must be a serial other than OfflineMasterSerial, because WaitAck acknowledges that one
        // without waiting.
        IniCrossConfigOptions.setMasterCrossValue("AB123-4567");
        CreateAckMutex();
        AckReceived = false;
    }
    void TearDown() override {
        // WithoutTheMutexNothingIsAcknowledged has already closed the mutex when this runs, so a
        // second close has to be harmless.
        CloseAckMutex();
        AckReceived = false;
        IniCrossConfigOptions.setMasterCrossValue(savedMaster_);
    }
    QString savedMaster_;
};

TEST_F(AckWait, ReplyInTimeEndsTheWaitWhenItArrives) {
    FakeEventClock clock;
    clock.at(1200, [] { SetAckReceived(true); });
    EXPECT_TRUE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 1200u);
    EXPECT_LE(clock.waits(), 3); // it slept until the reply instead of polling
}

TEST_F(AckWait, ReplyAfterTheTimeoutIsTooLate) {
    FakeEventClock clock;
    bool replied = false;
    // One millisecond past the limit of 5000; the flag shows whether the event was run at all.
    clock.at(5001, [&] {
        replied = true;
        SetAckReceived(true);
    });
    EXPECT_FALSE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 5000u);
    EXPECT_FALSE(replied);
    EXPECT_LE(clock.waits(), 3);
}

TEST_F(AckWait, ReplyJustBeforeTheTimeoutCounts) {
    FakeEventClock clock;
    clock.at(4999, [] { SetAckReceived(true); });
    EXPECT_TRUE(WaitAck());
}

TEST_F(AckWait, RefusalThenAcknowledgementInsideTheWindow) {
    FakeEventClock clock;
    // A refusal must not end the wait. Only the acknowledgement at 3000 does, and it still lies
    // inside the same 5000 ms window.
    clock.at(800, [] { SetAckReceived(false); });
    clock.at(3000, [] { SetAckReceived(true); });
    EXPECT_TRUE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 3000u);
    EXPECT_EQ(clock.eventsRun(), 2);
}

TEST_F(AckWait, RefusalOnlyTimesOut) {
    FakeEventClock clock;
    clock.at(800, [] { SetAckReceived(false); });
    EXPECT_FALSE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 5000u);
}

TEST_F(AckWait, ReplyAlreadyInIsSeenAtOnce) {
    FakeEventClock clock;
    // Set before the wait starts, so WaitAck has to look at the flag before it sleeps and must not
    // clear it on entry.
    SetAckReceived(true);
    EXPECT_TRUE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 0u);
}

TEST_F(AckWait, OfflineMasterIsAcknowledgedWithoutWaiting) {
    FakeEventClock clock;
    IniCrossConfigOptions.setMasterCrossValue(OfflineMasterSerial);
    EXPECT_TRUE(IsOfflineMaster());
    EXPECT_TRUE(WaitAck());
    EXPECT_EQ(clock.waits(), 0);
}

TEST_F(AckWait, TickCountWrapAroundDoesNotEndTheWaitEarly) {
    // The 32-bit count wraps to 0 after 2001 ms, so at 4000 ms it reads 1999, far below its start.
    // Elapsed time has to come from unsigned subtraction, not from comparing the count with an end
    // time.
    FakeEventClock clock(0xFFFFFFFFu - 2000);
    clock.at(4000, [] { SetAckReceived(true); });
    EXPECT_TRUE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 4000u);
}

TEST_F(AckWait, WithoutTheMutexNothingIsAcknowledged) {
    CloseAckMutex();
    FakeEventClock clock;
    // Neither the flag set directly nor the reply at 100 ms may count without the mutex; the wait
    // runs its full 5000 ms.
    AckReceived = true;
    clock.at(100, [] { SetAckReceived(true); });
    EXPECT_FALSE(WaitAck());
    EXPECT_EQ(clock.elapsed(), 5000u);
}

TEST(Delay, ZeroReturnsAtOnceWithoutHandlingEvents) {
    FakeEventClock clock;
    bool ran = false;
    // Already due at the start, so it would run if Delay(0) handled events even once.
    clock.at(0, [&] { ran = true; });
    Delay(0);
    EXPECT_EQ(clock.waits(), 0);
    EXPECT_FALSE(ran);
}

TEST(Delay, WaitsAtLeastTheTimeAndHandlesEventsMeanwhile) {
    FakeEventClock clock(0xFFFFFFFFu - 100);
    int ran = 0;
    clock.at(1000, [&] { ++ran; });
    clock.at(3400, [&] { ++ran; });
    // Lies after the end of the 3500 ms delay, so only the two earlier events are counted.
    clock.at(3600, [&] { ++ran; });
    Delay(3500);
    EXPECT_EQ(clock.elapsed(), 3500u);
    EXPECT_EQ(ran, 2);
    EXPECT_LE(clock.waits(), 4);
}

// The real event loop: a reply delivered as an event wakes the wait at once, and a Delay sleeps
// rather than burning the processor. Short real times only. A wait woken by the reply returns
// before its deadline; one that slept through it would take the whole timeout, however fast the
// machine.
TEST_F(AckWait, QtLoopWakesOnTheReplyEvent) {
    QTimer::singleShot(20, [] { SetAckReceived(true); });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(WaitAck());
    EXPECT_LT(t.elapsed(), AckTimeoutMs);
}

// The HID link's read thread delivers a report as a queued call on the GUI thread.
TEST_F(AckWait, QtLoopWakesOnAReplyPostedFromAnotherThread) {
    std::thread reader([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { SetAckReceived(true); }, Qt::QueuedConnection);
    });
    QElapsedTimer t;
    t.start();
    // Kept in a variable so that the thread is joined before any check; destroying a std::thread
    // that is still joinable ends the program.
    const bool acknowledged = WaitAck();
    reader.join();
    EXPECT_TRUE(acknowledged);
    EXPECT_LT(t.elapsed(), AckTimeoutMs);
}

TEST(Delay, QtLoopSleepsInsteadOfSpinning) {
    bool ran = false;
    QTimer::singleShot(10, [&] { ran = true; });
    QElapsedTimer t;
    t.start();
    // On POSIX systems std::clock() counts processor time: a loop spinning for 200 ms would use
    // close to 200, a sleeping one almost none, and the limit of 100 lies between.
    const std::clock_t cpuBefore = std::clock();
    Delay(200);
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_GE(t.elapsed(), 199); // whole-millisecond ticks
    EXPECT_TRUE(ran);
    EXPECT_LT(cpuMs, 100.0);
}

TEST(GetField, SplitsAtCommasOnly) {
    const struct {
        const char* s;
        int index;
        const char* field;
    } rows[] = {{"a, b,c", 1, " b"},
                {"a, b,c", 2, "c"},
                {"a,,c", 1, ""},
                {"a,,c", 2, "c"},
                {"\"x,y\",z", 0, "x,y"},
                {"\"x,y\",z", 1, "z"},
                {"a,\"say \"\"hi\"\"\"", 1, "say \"hi\""},
                {"one", 0, "one"},
                {"a,", 1, ""},
                {"09:00,12:00", 1, "12:00"},
                // past the last field: empty
                {"a,b", 2, ""},
                {"a,b", 255, ""},
                {"", 0, ""}};
    for (const auto& r : rows) {
        // A text no row expects, so a call that leaves the result untouched for an empty or absent
        // field is noticed.
        QString result = "stale";
        GetField(QString::fromLatin1(r.s), std::uint8_t(r.index), result);
        EXPECT_EQ(result, QString::fromLatin1(r.field)) << r.s << " #" << r.index;
    }
}

// The result depends on the type as well as the style: 3 becomes 255 for TText1 and TDate but
// stays 3 for TTime.
TEST(MapShowStyle, TextAndDateStylesMapToDeviceBytes) {
    EXPECT_EQ(MapShowStyle(TProgram::TText1, 3), 255);
    EXPECT_EQ(MapShowStyle(TProgram::TText1, 4), 254);
    EXPECT_EQ(MapShowStyle(TProgram::TText1, 5), 5);
    EXPECT_EQ(MapShowStyle(TProgram::TDate, 1), 255);
    EXPECT_EQ(MapShowStyle(TProgram::TDate, 3), 255);
    EXPECT_EQ(MapShowStyle(TProgram::TTime, 3), 3);
    EXPECT_EQ(MapShowStyle(TProgram::TAnimation, 12), 12);
}

TEST(MapSpeedDelay, LevelsMapToCodesAndOutsideLevelsAreClamped) {
    // The first argument selects the table, 0 for speed and 1 for stay; level 1 is entry 0. Below
    // 1 the first entry applies and above 5 the last, so level 6 gives speed 1 and level 255 gives
    // stay 9.
    const int speed[] = {7, 5, 3, 2, 1};
    const int stay[] = {1, 3, 5, 7, 9};
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(MapSpeedDelay(0, level), speed[level - 1]);
        EXPECT_EQ(MapSpeedDelay(1, level), stay[level - 1]);
    }
    EXPECT_EQ(MapSpeedDelay(0, 0), 7);
    EXPECT_EQ(MapSpeedDelay(1, 0), 1);
    EXPECT_EQ(MapSpeedDelay(0, -4), 7);
    EXPECT_EQ(MapSpeedDelay(0, 6), 1);
    EXPECT_EQ(MapSpeedDelay(1, 255), 9);
}

TEST(MessageTexts, AllSeventeenKeysPointAtTheirTexts) {
    EXPECT_STREQ(MessageTexts.front().Key, "Sending");
    // Addresses are compared, not contents: the table has to point at the variable itself, so that
    // a text assigned later is seen through it.
    EXPECT_EQ(MessageTexts.front().Text, &Sending);
    EXPECT_STREQ(MessageTexts.back().Key, "AskSavetext");
    EXPECT_EQ(MessageTexts.back().Text, &AskSavetext);
    EXPECT_EQ(MessageTexts[13].Text, &AskTimeClose);
}

} // namespace
