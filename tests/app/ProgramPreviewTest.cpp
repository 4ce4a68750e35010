// The program preview window: the endless loop over the list, animation items timed by their
// stay, and the stop on a click. The cross runs on a fake clock; its steps and the window's
// timers are driven by hand.
#include "AppPaths.h"
#include "Cross.h"
#include "FakeCrossClock.h"
#include "FrmPreView.h"
#include "StandaloneProgramList.h"
#include "TempFolder.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QMovie>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray SampleGif() {
    QFile f(QStringLiteral(ORVELLE_SOURCE_DIR "/data/videos/Animation/White/1.gif"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Release(QWidget* target) {
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

class ProgramPreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimNumbers = {12, 14, 15};
        const QByteArray gif = SampleGif();
        ASSERT_FALSE(gif.isEmpty());
        for (const char* name : {"videos/Animation/White/12.gif", "videos/Animation/Green/12.gif",
                                 "videos/Animation/White/14.gif", "videos/Animation/Green/15.gif"})
            folder.write(QLatin1String(name), gif);
        window = std::make_unique<TfrmPlayProgram>(nullptr, clock);
        window->Program = &program;
    }
    void TearDown() override {
        window.reset();
        AnimNumbers.clear();
    }

    // Opens the window and lets its one-shot timer start the first item.
    void open() {
        window->show();
        EXPECT_TRUE(window->Timer1->isActive());
        window->Timer1Timer();
    }
    // Lets the cross's item run for ms and takes one step.
    void step(std::uint32_t ms) {
        clock.Advance(ms);
        window->crsld1->StepTimerTick();
    }
    QString playing() const {
        const QMovie* movie = window->ShockwaveFlash1->Movie();
        return movie ? movie->fileName().section(QLatin1Char('/'), -2) : QString();
    }
    bool crossShown() const { return !window->crsld1->isHidden(); }
    bool animationShown() const { return !window->ShockwaveFlash1->isHidden(); }

    TempProgramFolder folder;
    FakeCrossClock clock;
    StandaloneProgramList program;
    std::unique_ptr<TfrmPlayProgram> window;
};

TEST_F(ProgramPreviewTest, PlaysEveryItemInOrderAndLoops) {
    program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 1));       // stays 2000 ms
    program.add(AnimationItem(1, QStringLiteral("Heart"), 3, 1));                   // 60 ms ticks, 2000 ms
    program.add(CrossItem(TProgram::TText1, QStringLiteral("HI"), 1, 3, 2), false); // unchecked, 6000 ms
    open();

    EXPECT_EQ(window->Panel1->pos(), QPoint(312, 228));
    EXPECT_FALSE(window->Timer1->isActive());
    ASSERT_EQ(window->ProgramIndex, 0);
    EXPECT_TRUE(crossShown());
    EXPECT_EQ(window->crsld1->ProgramStyle(), TProgram::TTime);
    EXPECT_EQ(window->crsld1->ProgramSpeed(), 3); // codes, not levels
    EXPECT_EQ(window->crsld1->ProgramDelay(), 1);
    EXPECT_TRUE(window->crsld1->Start());

    step(1999);
    EXPECT_EQ(window->ProgramIndex, 0);
    step(1);
    ASSERT_EQ(window->ProgramIndex, 1);
    EXPECT_FALSE(crossShown());
    EXPECT_TRUE(animationShown());
    EXPECT_EQ(playing(), "White/12.gif");
    EXPECT_EQ(window->ShockwaveFlash1->Movie()->speed(), 153);
    EXPECT_TRUE(window->AnimTimer->isActive());
    EXPECT_EQ(window->AnimTimer->interval(), 60);

    for (int i = 0; i < 33; ++i)
        window->AnimTimerTimer(); // 1980 ms
    EXPECT_EQ(window->ProgramIndex, 1);
    window->AnimTimerTimer(); // 2040 ms
    ASSERT_EQ(window->ProgramIndex, 2);
    // The text item is on the cross; the animation picture is out of the way.
    EXPECT_FALSE(window->AnimTimer->isActive());
    EXPECT_TRUE(crossShown());
    EXPECT_FALSE(animationShown());
    EXPECT_EQ(window->crsld1->ProgramStyle(), TProgram::TText1);
    EXPECT_EQ(window->crsld1->ProgramContent(), "HI");
    EXPECT_EQ(window->crsld1->ProgramDelay(), 3);

    step(6000);
    EXPECT_EQ(window->ProgramIndex, 0);
    EXPECT_EQ(window->crsld1->ProgramStyle(), TProgram::TTime);
}

TEST_F(ProgramPreviewTest, AnimationTimerFollowsSpeedAndStayLevels) {
    struct Case {
        std::uint8_t speed, delay;
        int interval, ticks;
    };
    // ticks: the first count whose nominal time reaches the stay time.
    const Case cases[] = {{1, 1, 120, 17}, {2, 2, 90, 67}, {3, 3, 60, 167}, {4, 4, 45, 312}, {5, 5, 30, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << int(c.speed) << " delay " << int(c.delay));
        program.list.clear();
        program.add(AnimationItem(2, QStringLiteral("Star"), c.speed, c.delay));
        window->ProgramIndex = 0;
        window->StartPlay(0);
        EXPECT_EQ(window->AnimTimer->interval(), c.interval);
        for (int i = 0; i < c.ticks - 1; ++i)
            window->AnimTimerTimer();
        EXPECT_EQ(window->AnimElapsed(), (c.ticks - 1) * c.interval);
        // A program of one item starts it again: the elapsed time begins anew.
        window->AnimTimerTimer();
        EXPECT_EQ(window->ProgramIndex, 0);
        EXPECT_EQ(window->AnimElapsed(), 0);
        EXPECT_TRUE(window->AnimTimer->isActive());
    }
}

TEST_F(ProgramPreviewTest, ColourVariantAndUnplayableAnimations) {
    program.add(AnimationItem(1, QStringLiteral("Heart"), 3, 1, /*reversed*/ true));
    program.add(AnimationItem(3, QStringLiteral("Rain"), 3, 1, true));
    program.add(AnimationItem(3, QStringLiteral("Rain"), 3, 1, false)); // White/15 does not exist
    program.add(AnimationItem(9, QStringLiteral("Gone"), 3, 1));        // not an offered animation
    open();
    EXPECT_EQ(playing(), "Green/12.gif");
    window->StartPlay(window->ProgramIndex = 1);
    EXPECT_EQ(playing(), "Green/15.gif");
    // No picture, but the item still lasts its stay time.
    for (int index : {2, 3}) {
        window->StartPlay(window->ProgramIndex = index);
        EXPECT_EQ(window->ShockwaveFlash1->Movie(), nullptr);
        EXPECT_TRUE(window->AnimTimer->isActive());
        for (int i = 0; i < 34; ++i)
            window->AnimTimerTimer();
        EXPECT_EQ(window->ProgramIndex, (index + 1) % 4);
    }
}

TEST_F(ProgramPreviewTest, ItemsWithoutPlayerEndByTheRunningAnimationTimer) {
    program.add(AnimationItem(1, QStringLiteral("Heart"), 3, 1)); // 2000 ms
    TCrossProgramData none = CrossItem(TProgram::TNone, QStringLiteral("?"), 1, 3, 2);
    program.add(none);
    open();
    for (int i = 0; i < 34; ++i)
        window->AnimTimerTimer(); // 2040 ms
    ASSERT_EQ(window->ProgramIndex, 1);
    // Nothing was reset: the picture stays and the elapsed time keeps growing against this
    // item's stay time (6000 ms).
    EXPECT_EQ(playing(), "White/12.gif");
    EXPECT_EQ(window->AnimElapsed(), 2040);
    for (int i = 0; i < 65; ++i)
        window->AnimTimerTimer(); // 5940 ms
    EXPECT_EQ(window->ProgramIndex, 1);
    window->AnimTimerTimer();
    EXPECT_EQ(window->ProgramIndex, 0);
}

TEST_F(ProgramPreviewTest, ClickOnTheCrossClosesOnlyOnceAnAnimationHasStarted) {
    program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 1));
    program.add(AnimationItem(1, QStringLiteral("Heart"), 3, 1));
    open();
    Release(window->crsld1);
    Release(window->Panel2);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->HoldsMouseCapture());
    EXPECT_TRUE(program.clickedRows.isEmpty());

    step(2000);
    ASSERT_EQ(window->ProgramIndex, 1);
    EXPECT_TRUE(window->HoldsMouseCapture());
    program.list.setCurrentRow(1);
    Release(window->ShockwaveFlash1);
    EXPECT_FALSE(window->isVisible());
    // Entry 0 is selected and opened in its editor.
    EXPECT_EQ(program.clickedRows, QList<int>{0});
    EXPECT_EQ(program.list.currentRow(), 0);
    // Nothing plays any more.
    EXPECT_FALSE(window->AnimTimer->isActive());
    EXPECT_FALSE(window->crsld1->StepTimer().isActive());
    EXPECT_FALSE(window->HoldsMouseCapture());
}

TEST_F(ProgramPreviewTest, ClickOnPictureOrBackgroundAlwaysCloses) {
    program.add(CrossItem(TProgram::TTime, QStringLiteral("Time"), 1, 3, 1));
    for (int target = 0; target < 2; ++target) {
        program.clickedRows.clear();
        open();
        ASSERT_TRUE(window->crsld1->StepTimer().isActive());
        Release(target == 0 ? static_cast<QWidget*>(window->Image1) : static_cast<QWidget*>(window.get()));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(program.clickedRows, QList<int>{0}) << target;
        EXPECT_FALSE(window->crsld1->StepTimer().isActive());
        // The cross's next tick changes nothing: the item was stopped.
        step(5000);
        EXPECT_EQ(window->ProgramIndex, 0);
    }
}

TEST_F(ProgramPreviewTest, EmptiedListStopsTheLoopSafely) {
    open(); // empty: nothing starts
    EXPECT_EQ(window->CurrentItem(), nullptr);
    EXPECT_FALSE(window->AnimTimer->isActive());

    program.add(AnimationItem(1, QStringLiteral("Heart"), 3, 1));
    program.add(AnimationItem(2, QStringLiteral("Star"), 3, 1));
    window->StartPlay(window->ProgramIndex = 1);
    // The list loses its entries while the item plays; its stay time is still known.
    program.list.clear();
    for (int i = 0; i < 34; ++i)
        window->AnimTimerTimer();
    EXPECT_EQ(window->ProgramIndex, 0);
    EXPECT_EQ(window->CurrentItem()->ProgramName, "2");
    Release(window.get());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(program.clickedRows.isEmpty());
}

} // namespace
