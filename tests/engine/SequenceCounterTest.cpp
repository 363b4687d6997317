#include "engine/SequenceCounter.h"

#include <gtest/gtest.h>

TEST (SequenceCounterTest, ReadSucceedsOnlyOutsideAWrite)
{
    SequenceCounter counter;
    int copies = 0;

    EXPECT_TRUE (counter.read ([&] { ++copies; }));
    EXPECT_EQ (copies, 1);

    counter.beginWrite();
    EXPECT_EQ (counter.get(), 1u);

    // A writer stopped halfway: every attempt sees the odd value and nothing is copied.
    copies = 0;
    EXPECT_FALSE (counter.read ([&] { ++copies; }));
    EXPECT_EQ (copies, 0);

    counter.endWrite();
    EXPECT_EQ (counter.get(), 2u);
    EXPECT_TRUE (counter.read ([&] { ++copies; }));
}

TEST (SequenceCounterTest, ACopyOverlappedByEveryAttemptIsRefused)
{
    SequenceCounter counter;
    int copies = 0;

    // The "writer" completes a whole write during each copy, so the counter never matches.
    const auto ok = counter.read ([&]
    {
        ++copies;
        counter.beginWrite();
        counter.endWrite();
    });

    EXPECT_FALSE (ok);
    EXPECT_EQ (copies, SequenceCounter::maxReadAttempts);
}
