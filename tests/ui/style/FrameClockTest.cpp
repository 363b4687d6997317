#include "ui/style/FrameClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST (FrameClock, RunsWhileAnySubscriptionExistsAndCallsOnlyTheRunningOnes)
{
    ASSERT_FALSE (FrameClock::isTicking());
    int first = 0, second = 0;

    {
        FrameClock::Subscription a ([&] { ++first; });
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
        EXPECT_TRUE (FrameClock::isTicking());
    }

    EXPECT_FALSE (FrameClock::isTicking());
    FrameClock::restartInStep(); // without a clock: nothing to start
    EXPECT_FALSE (FrameClock::isTicking());
}

TEST (FrameClock, AFrameThatEndsAnotherSubscriptionDoesNotCallIt)
{
    std::unique_ptr<FrameClock::Subscription> later;
    int laterCalls = 0, earlierCalls = 0;

    FrameClock::Subscription earlier ([&] { ++earlierCalls; later.reset(); });
    later = std::make_unique<FrameClock::Subscription> ([&] { ++laterCalls; });
    earlier.start();
    later->start();

    FrameClock::tickForTests();
    EXPECT_EQ (earlierCalls, 1);
    EXPECT_EQ (laterCalls, 0);
    EXPECT_EQ (later, nullptr);
}
} // namespace
