#include "model/SnapshotExchange.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

namespace
{
std::unique_ptr<ShapeSnapshot> snapshotTagged (int tag)
{
    auto s = std::make_unique<ShapeSnapshot>();
    s->activeEngine = tag % 4;
    s->sequences[0].steps = tag;
    return s;
}

// Publishes and remembers the address, so a test can follow a snapshot through the exchange.
const ShapeSnapshot* publishTagged (SnapshotExchange& exchange, int tag)
{
    auto s = snapshotTagged (tag);
    const auto* p = s.get();
    exchange.publish (std::move (s));
    return p;
}
} // namespace

TEST (SnapshotExchange, StartsEmpty)
{
    SnapshotExchange exchange;
    EXPECT_EQ (exchange.takePending(), nullptr);
    EXPECT_EQ (exchange.getLatest(), nullptr);
    EXPECT_EQ (exchange.getRetired(), nullptr);

    exchange.collectGarbage();
    EXPECT_EQ (exchange.getLatest(), nullptr);
}

TEST (SnapshotExchange, TwoPublishesBetweenBlocksFreeTheFirstUnseen)
{
    SnapshotExchange exchange;
    const auto* a = publishTagged (exchange, 1);
    ASSERT_EQ (exchange.takePending(), a);

    const auto* b = publishTagged (exchange, 2);
    EXPECT_EQ (exchange.getRetired(), a);

    const auto* c = publishTagged (exchange, 3);
    EXPECT_EQ (exchange.getLatest(), c); // b was never taken and is gone
    EXPECT_EQ (exchange.getRetired(), a); // still what the audio thread reads
    EXPECT_NE (b, nullptr);

    const auto* taken = exchange.takePending();
    ASSERT_EQ (taken, c);
    EXPECT_EQ (taken->sequences[0].steps, 3);
    EXPECT_EQ (exchange.takePending(), nullptr); // a second take in one block finds nothing new
}

TEST (SnapshotExchange, PublishTakePublishRetiresTheTakenOne)
{
    SnapshotExchange exchange;
    const auto* a = publishTagged (exchange, 1);
    ASSERT_EQ (exchange.takePending(), a);

    const auto* b = publishTagged (exchange, 2);
    EXPECT_EQ (exchange.getLatest(), b);
    EXPECT_EQ (exchange.getRetired(), a);
    EXPECT_EQ (a->sequences[0].steps, 1); // alive while the audio thread may still read it

    // Nothing is freed while b waits.
    exchange.collectGarbage();
    EXPECT_EQ (exchange.getLatest(), b);
    EXPECT_EQ (exchange.getRetired(), a);

    ASSERT_EQ (exchange.takePending(), b);
    exchange.collectGarbage();
    EXPECT_EQ (exchange.getLatest(), nullptr);
    EXPECT_EQ (exchange.getRetired(), b); // a is freed

    exchange.collectGarbage();
    EXPECT_EQ (exchange.getLatest(), nullptr);
    EXPECT_EQ (exchange.getRetired(), b);
}

TEST (SnapshotExchange, PublishAfterCollectKeepsTheOneBeingRead)
{
    SnapshotExchange exchange;
    const auto* a = publishTagged (exchange, 1);
    ASSERT_EQ (exchange.takePending(), a);
    exchange.collectGarbage();
    ASSERT_EQ (exchange.getRetired(), a);

    // The audio thread still reads a; with no latest to retire, a must stay.
    const auto* b = publishTagged (exchange, 2);
    EXPECT_EQ (exchange.getLatest(), b);
    EXPECT_EQ (exchange.getRetired(), a);

    ASSERT_EQ (exchange.takePending(), b);
    const auto* c = publishTagged (exchange, 3);
    EXPECT_EQ (exchange.getLatest(), c);
    EXPECT_EQ (exchange.getRetired(), b);
}

TEST (SnapshotExchange, NullPublishChangesNothing)
{
    // Publishing nothing must not drop the snapshot the audio thread is about to take.
    SnapshotExchange exchange;
    const auto* a = publishTagged (exchange, 1);
    exchange.publish (nullptr);
    EXPECT_EQ (exchange.getLatest(), a);
    EXPECT_EQ (exchange.takePending(), a);
}

TEST (SnapshotExchange, TheAudioSideTakeNeitherAllocatesNorFrees)
{
    SnapshotExchange exchange;
    auto state = TovrelState::makeDefault();
    for (auto& drawing : state.drawings)
        for (int i = 0; i < 60000; ++i)
            drawing.gesture.append (0.5f, 0.5f, i == 0);

    exchange.publish (ShapeSnapshot::fromState (state, 0));
    const ShapeSnapshot* current = nullptr;

    {
        AllocationCounter counter;
        if (const auto* taken = exchange.takePending())
            current = taken;
        if (const auto* taken = exchange.takePending()) // nothing pending: keeps the current one
            current = taken;

        EXPECT_EQ (counter.allocations(), 0);
        EXPECT_EQ (counter.frees(), 0);
    }

    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->curves[3].x.size(), 60000u);
}

TEST (SnapshotExchange, StressPublishingAgainstAReadingAudioThread)
{
    // The publisher plays the message thread; the reader plays the audio thread and reads every
    // sample of every snapshot it takes. Under the sanitizers a premature free shows up as a
    // use-after-free and a lost snapshot as a leak.
    constexpr int publishes = 3000;
    auto exchange = std::make_unique<SnapshotExchange>();
    std::atomic<bool> publisherDone { false };
    std::atomic<int> inconsistencies { 0 };
    std::atomic<int> snapshotsSeen { 0 };
    std::atomic<int> lastTagSeen { 0 };
    std::atomic<std::int64_t> readerAllocations { -1 }, readerFrees { -1 };

    std::thread reader ([&]
    {
        AllocationCounter counter;
        const ShapeSnapshot* current = nullptr;
        int seen = 0, bad = 0;

        for (;;)
        {
            const auto finished = publisherDone.load();

            if (const auto* taken = exchange->takePending())
            {
                current = taken;
                ++seen;
            }

            if (current != nullptr)
            {
                // Every sample of a snapshot carries its tag; a torn or freed one would not.
                const auto tag = static_cast<float> (current->sequences[0].steps);
                for (const auto& curves : current->curves)
                {
                    if (! juce::exactlyEqual (curves.xRange.min, tag) || ! juce::exactlyEqual (curves.xRange.max, tag))
                        ++bad;
                    for (std::size_t i = 0; i < curves.x.size(); ++i)
                        if (! juce::exactlyEqual (curves.x[i], tag) || ! juce::exactlyEqual (curves.y[i], -tag))
                            ++bad;
                }
            }

            if (finished)
                break;
        }

        lastTagSeen = current != nullptr ? current->sequences[0].steps : 0;
        inconsistencies = bad;
        snapshotsSeen = seen;
        readerAllocations = counter.allocations();
        readerFrees = counter.frees();
    });

    std::thread publisher ([&]
    {
        TovrelState state;
        for (int tag = 1; tag <= publishes; ++tag)
        {
            const auto length = 1 + (tag * 37) % 3000;
            for (auto& drawing : state.drawings)
            {
                drawing.gesture.x.assign (static_cast<std::size_t> (length), static_cast<float> (tag));
                drawing.gesture.y.assign (static_cast<std::size_t> (length), -static_cast<float> (tag));
                drawing.gesture.strokeStarts.assign (static_cast<std::size_t> (length), 0);
            }
            state.sequences[0].steps = tag;

            exchange->publish (ShapeSnapshot::fromState (state, tag));

            if (tag % 5 == 0)
                exchange->collectGarbage();
        }

        publisherDone = true;
    });

    publisher.join();
    reader.join();

    EXPECT_EQ (inconsistencies.load(), 0);
    EXPECT_GT (snapshotsSeen.load(), 0);
    EXPECT_EQ (readerAllocations.load(), 0);
    EXPECT_EQ (readerFrees.load(), 0);

    // The reader's last take came after the final publish, so it plays the final snapshot.
    EXPECT_EQ (lastTagSeen.load(), publishes);
    EXPECT_FALSE (exchange->hasPending());
    exchange.reset();
}
