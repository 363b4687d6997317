/*
 * Checks the shared frame clock: who gets called on a frame, what drives the frames, and how polls
 * are spread over them. The clock is static state that exists while some subscription does, so a
 * test must let go of its subscriptions before the next one starts. Frames come from
 * tickForTests(), from a window refreshed by hand under a test clock, or from the real timer
 * through the message queue.
 */
#include "ui/support/RepaintWindow.h"
#include "ui/support/UiTestSupport.h"
#include "ui/style/FrameClock.h"
#include "ui/style/FramePoll.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
TEST (FrameClock, RunsWhileAnySubscriptionExistsAndCallsOnlyTheRunningOnes)
{
    ASSERT_FALSE (FrameClock::isTicking());
    int first = 0, second = 0;

    {
        FrameClock::Subscription a ([&] { ++first; });
        // Held by pointer so that the test can destroy it while the other one lives on.
        auto b = std::make_unique<FrameClock::Subscription> ([&] { ++second; });
        EXPECT_TRUE (FrameClock::isTicking()) << "idle subscriptions keep the clock's phase";

        FrameClock::tickForTests();
        EXPECT_EQ (first + second, 0) << "nothing started yet";

        a.start();
        b->start();
        FrameClock::tickForTests();
        EXPECT_EQ (first, 1);
        EXPECT_EQ (second, 1);

        a.stop();
        FrameClock::tickForTests();
        EXPECT_EQ (first, 1);
        EXPECT_EQ (second, 2);

        b.reset();
        FrameClock::tickForTests();
        EXPECT_EQ (second, 2);
        // The first subscription is stopped but not destroyed, and that is enough to keep the
        // clock.
        EXPECT_TRUE (FrameClock::isTicking());
    }

    EXPECT_FALSE (FrameClock::isTicking());
    FrameClock::restartInStep(); // without a clock: nothing to start
    EXPECT_FALSE (FrameClock::isTicking());
}

TEST (FrameClock, AFrameThatEndsAnotherSubscriptionDoesNotCallIt)
{
    // Declared before the subscription whose callback resets it, so the captured reference stays
    // valid for that callback's whole life.
    std::unique_ptr<FrameClock::Subscription> later;
    int laterCalls = 0, earlierCalls = 0;

    // Started first and called first, it destroys the other one in the middle of the tick. The
    // clock must notice this before it goes on, or it would call a dead object.
    FrameClock::Subscription earlier ([&] { ++earlierCalls; later.reset(); });
    later = std::make_unique<FrameClock::Subscription> ([&] { ++laterCalls; });
    earlier.start();
    later->start();

    FrameClock::tickForTests();
    EXPECT_EQ (earlierCalls, 1);
    EXPECT_EQ (laterCalls, 0);
    EXPECT_EQ (later, nullptr);
}

// A window on a display the test refreshes by hand, with the editor's link to it.
struct ShownClock
{
    ShownClock() { content.setSize (40, 30); }

    // Refreshes at the given rate for the given time; returns the test clock's time of every frame.
    std::vector<double> refresh (double hz, double ms)
    {
        std::vector<double> frames;
        // Lives only for this call, so the captured list cannot be written to after it is
        // returned.
        FrameClock::Subscription counter ([&] { frames.push_back (clock.now); });
        counter.start();

        for (double t = 0.0; t < ms; t += 1000.0 / hz)
        {
            clock.now += 1000.0 / hz;
            // The test clock counts milliseconds, while the display is refreshed with a time in
            // seconds.
            window.refreshDisplay (clock.now / 1000.0);
        }

        return frames;
    }

    UiTest::ScopedClock clock;
    // Never started. It keeps the clock alive between calls of refresh(), when the counter is
    // gone.
    FrameClock::Subscription keepsTheClock { [] {} };
    juce::Component content;
    UiTest::RepaintWindow window { content };
    // Declared last and so destroyed first, while the component it is tied to still exists.
    FrameClock::DisplayLink link { content };
};

TEST (FrameClock, TheDisplaysRefreshesDeliverAFrameEvery33MsWhateverTheirRate)
{
    for (const double hz : { 60.0, 100.0, 144.0 })
    {
        SCOPED_TRACE (hz);
        ShownClock shown;
        EXPECT_FALSE (FrameClock::followsDisplay()) << "no refresh yet: the timer delivers the frames";

        const auto frames = shown.refresh (hz, 1000.0);
        EXPECT_TRUE (FrameClock::followsDisplay());
        EXPECT_NEAR ((double) frames.size(), 1000.0 / FrameClock::periodMs, 1.0);

        // Never two frames in one period: at most one refresh early, never a refresh late.
        for (size_t i = 1; i < frames.size(); ++i)
        {
            // Frames can only fall on refreshes. At 100 Hz and a period of 33 ms the gaps are 30
            // or 40 ms, within the limits of 23 and 43.5.
            EXPECT_GT (frames[i] - frames[i - 1], FrameClock::periodMs - 1000.0 / hz);
            EXPECT_LT (frames[i] - frames[i - 1], FrameClock::periodMs + 1000.0 / hz + 0.5);
        }
    }
}

TEST (FrameClock, TheTimerDeliversTheFramesAgainWhenTheDisplayStopsRefreshing)
{
    ShownClock shown;
    shown.refresh (60.0, 200.0);
    ASSERT_TRUE (FrameClock::followsDisplay());

    int frames = 0;
    FrameClock::Subscription counter ([&] { ++frames; });
    counter.start();

    // The window hidden: no refresh comes, and the clock's watch finds the display quiet.
    shown.clock.now += 1000.0;
    // The deadline is in real time, because the timer's messages arrive in real time and the test
    // clock stands still here.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1500.0;

    while (frames < 3 && juce::Time::getMillisecondCounterHiRes() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (false);

    EXPECT_FALSE (FrameClock::followsDisplay());
    EXPECT_GE (frames, 3) << "frames come from the timer";
}

TEST (FrameClock, APollRunsEveryFewFramesInStepWithTheOthersOfItsPeriod)
{
    struct Poll final : FramePoll
    {
        // Records the frame's number, so that two polls can be compared by the frames they ran on
        // and not just by count.
        void timerCallback() override { calls.push_back (FrameClock::frameNumber()); }
        std::vector<juce::uint64> calls;
    };

    Poll header, playCard, canvas;
    header.startTimer (100);
    FrameClock::tickForTests();
    playCard.startTimer (100); // a frame later
    canvas.startTimer (33);
    EXPECT_EQ (header.getTimerInterval(), 100);

    for (int i = 0; i < 9; ++i)
        FrameClock::tickForTests();

    EXPECT_EQ (canvas.calls.size(), 9u);
    ASSERT_EQ (header.calls.size(), 3u) << "100 ms: every third frame";
    // The second poll started one frame later, yet its calls match. Due frames therefore follow
    // the shared frame count and not the moment a poll was started.
    EXPECT_EQ (playCard.calls, header.calls) << "polls of one period fall on the same frames";

    header.stopTimer();
    EXPECT_FALSE (header.isTimerRunning());
    EXPECT_EQ (header.getTimerInterval(), 0);

    for (int i = 0; i < 3; ++i)
        FrameClock::tickForTests();

    EXPECT_EQ (header.calls.size(), 3u);
    // Three more frames contain exactly one due frame for a 100 ms poll, and the stopped poll
    // misses it.
    EXPECT_EQ (playCard.calls.size(), 4u);
}
} // namespace
