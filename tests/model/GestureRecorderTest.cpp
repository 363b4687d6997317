/*
 * Drives the recorder that turns a held pen into one gesture sample per millisecond. beginStroke
 * takes the existing gesture and adds the pen-down sample, each timer tick appends the samples
 * owed by the clock at the cursor's current position, and endStroke hands the finished gesture to
 * onStrokeFinished. A gesture that fills up stops recording by itself and hands over through an
 * async update instead. Most tests call the timer callback directly and move a fake clock, so
 * their sample counts are exact.
 */
#include "model/GestureRecorder.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

namespace
{
// The default position differs from the cursor positions the tests compare, which lets them tell
// old samples from recorded ones.
GestureData gestureOf (int samples, float x = 0.1f, float y = 0.2f)
{
    GestureData g;
    g.reserve (samples);
    for (int i = 0; i < samples; ++i)
        g.append (x, y, i == 0);
    return g;
}

// The recorder on a clock the test sets. The real timer still runs once a stroke begins, but it
// reads the same clock, so whichever thread ticks, the samples owed depend only on the test's time.
class GestureRecorderTest : public ::testing::Test
{
protected:
    GestureRecorderTest()
    {
        // Counting the calls as well as keeping the gesture exposes a stroke that is handed over
        // twice.
        recorder.onStrokeFinished = [this] (GestureData g) { handedOver = std::move (g); ++handOvers; };
    }

    void setNow (double ms) { now.store (ms); }

    LiveCursor cursor;
    // Atomic because the recorder's timer thread may read it while the test writes it. It is
    // declared before the recorder, whose clock reads it, so it is also destroyed after it.
    std::atomic<double> now { 1000.0 };
    GestureRecorder recorder { cursor, [this] { return now.load(); } };
    std::optional<GestureData> handedOver;
    int handOvers = 0;
};
} // namespace

TEST_F (GestureRecorderTest, StillPenRecordsOneSamplePerElapsedMillisecond)
{
    cursor.setPosition (0.3f, 0.7f);
    const auto initial = gestureOf (5);
    ASSERT_TRUE (recorder.beginStroke (initial));
    EXPECT_TRUE (cursor.recording.load());

    // 2000 ms after pen-down at 1000. If the real timer ticks first it takes the same samples, and
    // the direct call then finds nothing owed.
    setNow (3000.0);
    recorder.hiResTimerCallback();
    recorder.endStroke();

    ASSERT_EQ (handOvers, 1);
    const auto& g = *handedOver;
    ASSERT_EQ (g.size(), 5 + 2001); // the pen-down sample and one per millisecond

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (g.x[(size_t) i], 0.1f);

    for (int i = 5; i < g.size(); ++i)
    {
        ASSERT_EQ (g.x[(size_t) i], 0.3f) << i;
        ASSERT_EQ (g.y[(size_t) i], 0.7f) << i;
        ASSERT_EQ (g.strokeStarts[(size_t) i] != 0, i == 5) << i;
    }

    EXPECT_FALSE (recorder.isStrokeActive());
    EXPECT_FALSE (recorder.isTimerRunning());
    EXPECT_FALSE (cursor.recording.load());
}

TEST_F (GestureRecorderTest, LateTickCatchesUpAtThePositionItReadsAndEarlyTickAddsNothing)
{
    cursor.setPosition (0.2f, 0.2f);
    ASSERT_TRUE (recorder.beginStroke ({}));

    setNow (1001.0);
    recorder.hiResTimerCallback();
    EXPECT_EQ (recorder.samplesRecorded(), 2);

    // The cursor has to move before the clock does. A real timer tick between the two lines then
    // owes nothing; in the opposite order it could record the five samples at the old position.
    cursor.setPosition (0.9f, 0.4f);
    setNow (1006.0); // 5 ms after the last tick
    recorder.hiResTimerCallback();
    EXPECT_EQ (recorder.samplesRecorded(), 7);

    // 6.9 ms have passed since pen-down, which counts as 6 whole milliseconds plus the pen-down
    // sample, so 7 stays right.
    setNow (1006.9); // not yet the next millisecond
    recorder.hiResTimerCallback();
    EXPECT_EQ (recorder.samplesRecorded(), 7);

    recorder.endStroke();
    ASSERT_TRUE (handedOver.has_value());
    const auto& g = *handedOver;
    ASSERT_EQ (g.size(), 7);
    EXPECT_EQ (g.x[1], 0.2f);
    for (size_t i = 2; i < 7; ++i)
    {
        EXPECT_EQ (g.x[i], 0.9f);
        EXPECT_EQ (g.y[i], 0.4f);
    }
    EXPECT_EQ (g.strokeStartIndices(), std::vector<int> { 0 });
}

TEST_F (GestureRecorderTest, FullGestureStopsItselfAndHandsOverThroughTheAsyncUpdate)
{
    ASSERT_TRUE (recorder.beginStroke (gestureOf (59990)));

    setNow (1100.0); // owes 100 samples, room for 10
    recorder.hiResTimerCallback();

    EXPECT_EQ (recorder.samplesRecorded(), 10); // the pen-down sample and 9 more
    // Sampling has stopped, but the stroke stays active until its gesture is handed over. A caller
    // that needs to know whether a stroke is outstanding must ask isStrokeActive, not isRecording.
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_FALSE (cursor.recording.load());
    EXPECT_TRUE (recorder.isStrokeActive());
    EXPECT_TRUE (recorder.isUpdatePending());
    EXPECT_EQ (handOvers, 0); // the hand-over waits for the message thread

    setNow (1200.0);
    recorder.hiResTimerCallback(); // a stopped recording takes nothing more
    EXPECT_EQ (recorder.samplesRecorded(), 10);

    // Runs the pending update on this thread, so the test needs no message loop.
    recorder.handleUpdateNowIfNeeded();
    ASSERT_EQ (handOvers, 1);
    EXPECT_EQ (handedOver->size(), GestureData::maxSamples);
    EXPECT_EQ (handedOver->strokeStarts[59990], 1);
    EXPECT_FALSE (recorder.isStrokeActive());
    EXPECT_FALSE (recorder.isTimerRunning());

    recorder.endStroke(); // already handed over
    EXPECT_EQ (handOvers, 1);
}

TEST_F (GestureRecorderTest, PenUpBeforeTheAsyncUpdateHandsOverOnce)
{
    // The pen-down sample takes the last free place, so the next tick finds the gesture full.
    ASSERT_TRUE (recorder.beginStroke (gestureOf (59999)));
    setNow (1005.0);
    recorder.hiResTimerCallback();
    ASSERT_TRUE (recorder.isUpdatePending());

    // Pen-up gets in ahead of the pending update: it hands over at once and cancels the update, so
    // the call below has nothing left to run.
    recorder.endStroke();
    EXPECT_FALSE (recorder.isUpdatePending());
    recorder.handleUpdateNowIfNeeded();

    ASSERT_EQ (handOvers, 1);
    EXPECT_EQ (handedOver->size(), GestureData::maxSamples);
}

TEST_F (GestureRecorderTest, ClickHandsOverOneFlaggedSample)
{
    cursor.setPosition (0.25f, 0.75f);
    ASSERT_TRUE (recorder.beginStroke (gestureOf (3)));
    // No time has passed, so the stroke is just the pen-down sample at index 3, flagged as a
    // start.
    recorder.endStroke();

    ASSERT_EQ (handOvers, 1);
    ASSERT_EQ (handedOver->size(), 4);
    EXPECT_EQ (handedOver->strokeStartIndices(), (std::vector<int> { 0, 3 }));
    EXPECT_EQ (handedOver->x[3], 0.25f);
}

TEST_F (GestureRecorderTest, RefusedStrokesRecordNothing)
{
    // A full gesture has no room for even the pen-down sample: no timer, no hand-over.
    EXPECT_FALSE (recorder.beginStroke (gestureOf (GestureData::maxSamples)));
    EXPECT_FALSE (recorder.isStrokeActive());
    EXPECT_FALSE (recorder.isTimerRunning());
    EXPECT_FALSE (cursor.recording.load());
    recorder.endStroke();
    EXPECT_EQ (handOvers, 0);

    // A second pen-down while a stroke is held must not restart it.
    ASSERT_TRUE (recorder.beginStroke (gestureOf (2)));
    setNow (1003.0);
    recorder.hiResTimerCallback();
    // The refused call must leave the held stroke and its starting gesture alone. The result has
    // the first call's 2 samples plus 4 recorded ones (pen-down and 3 ms), with nothing from the
    // 50.
    EXPECT_FALSE (recorder.beginStroke (gestureOf (50)));
    recorder.endStroke();
    ASSERT_EQ (handOvers, 1);
    EXPECT_EQ (handedOver->size(), 2 + 4);
}

TEST_F (GestureRecorderTest, TheLiveStrokeIsTheGestureSoFar)
{
    cursor.setPosition (0.6f, 0.4f);
    ASSERT_TRUE (recorder.beginStroke (gestureOf (3)));
    setNow (1004.0);
    recorder.hiResTimerCallback();

    // The copy includes the 3 samples from before the stroke, then the pen-down sample and 4 more.
    const auto live = recorder.copyLiveStroke();
    ASSERT_EQ (live.size(), 3 + 5);
    EXPECT_EQ (live.x.front(), 0.1f);
    EXPECT_EQ (live.x.back(), 0.6f);
    EXPECT_NE (live.strokeStarts[3], 0);

    recorder.endStroke();
    EXPECT_TRUE (recorder.copyLiveStroke().empty());
    EXPECT_EQ (handedOver->size(), live.size()) << "the copy took nothing away";
}

TEST_F (GestureRecorderTest, ClearDiscardsTheStrokeAndEndStrokeWhenIdleDoesNothing)
{
    recorder.endStroke();
    EXPECT_EQ (handOvers, 0);

    ASSERT_TRUE (recorder.beginStroke (gestureOf (10)));
    setNow (1050.0);
    recorder.hiResTimerCallback();
    // Drops the stroke without calling onStrokeFinished, so the endStroke below has nothing to
    // hand over.
    recorder.clear();

    EXPECT_FALSE (recorder.isStrokeActive());
    EXPECT_FALSE (recorder.isTimerRunning());
    EXPECT_FALSE (cursor.recording.load());
    EXPECT_EQ (recorder.samplesRecorded(), 0);
    recorder.endStroke();
    EXPECT_EQ (handOvers, 0);
}

TEST_F (GestureRecorderTest, NonFiniteCursorIsStoredInsideTheUnitRange)
{
    cursor.setPosition (std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    ASSERT_TRUE (recorder.beginStroke ({}));
    recorder.endStroke();

    ASSERT_EQ (handedOver->size(), 1);
    // NaN is stored as the middle of the range, while infinity is clamped to its upper end.
    EXPECT_EQ (handedOver->x[0], 0.5f);
    EXPECT_EQ (handedOver->y[0], 1.0f);
}

TEST_F (GestureRecorderTest, TicksAppendWithoutAllocating)
{
    ASSERT_TRUE (recorder.beginStroke (gestureOf (1000)));
    recorder.stopTimer(); // only this thread ticks, so the counter sees every append

    std::int64_t allocations = 0;
    // 51 ticks of up to 997 samples each reach 50851, giving 49852 recorded samples. With the 1000
    // already there the gesture stays below its limit, so no tick runs into the full case.
    for (double t = 1001.0; t <= 1000.0 + 50000.0; t += 997.0)
    {
        setNow (t);
        // Lives only around the callback, so allocations made by beginStroke are not counted. The
        // storage has to be there before the first tick.
        const AllocationCounter counter;
        recorder.hiResTimerCallback();
        allocations += counter.allocations();
    }

    // Without this the test could pass with ticks that append nothing.
    EXPECT_GT (recorder.samplesRecorded(), 49000);
    EXPECT_EQ (allocations, 0);
    recorder.endStroke();
}

TEST (GestureRecorderRealTimer, RecordsOnItsOwnThread)
{
    LiveCursor cursor;
    cursor.setPosition (0.6f, 0.4f);
    GestureRecorder recorder { cursor };
    std::optional<GestureData> handedOver;
    recorder.onStrokeFinished = [&] (GestureData g) { handedOver = std::move (g); };

    // Read before pen-down, so the measured time is at least as long as the stroke and the upper
    // limit below holds.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (recorder.beginStroke ({}));
    EXPECT_TRUE (recorder.isTimerRunning());

    // Bounded wait for the timer thread; a loaded machine only makes it slower.
    for (int i = 0; i < 5000 && recorder.samplesRecorded() < 20; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    recorder.endStroke();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    ASSERT_TRUE (handedOver.has_value());
    EXPECT_GE (handedOver->size(), 20);
    EXPECT_LE (handedOver->size(), static_cast<int> (elapsed) + 1); // never ahead of the clock
    EXPECT_EQ (handedOver->strokeStartIndices(), std::vector<int> { 0 });
    EXPECT_EQ (handedOver->x.back(), 0.6f);
    EXPECT_FALSE (recorder.isTimerRunning());
    EXPECT_FALSE (cursor.recording.load());
}

TEST (GestureRecorderTestClock, RecordersMadeWhileItIsSetReadIt)
{
    std::atomic<double> testNow { 500.0 };
    GestureRecorder::setClockForTests ([&] { return testNow.load(); });
    LiveCursor cursor;
    GestureRecorder recorder (cursor);
    // Taken away straight after construction to show that a recorder keeps the clock it was made
    // with. It also stops the lambda, which refers to a local variable, from reaching recorders
    // made later.
    GestureRecorder::setClockForTests ({});

    GestureData handedOver;
    recorder.onStrokeFinished = [&] (GestureData g) { handedOver = std::move (g); };
    EXPECT_EQ (recorder.now(), 500.0);

    ASSERT_TRUE (recorder.beginStroke ({}));
    testNow.store (700.0);
    recorder.hiResTimerCallback();
    recorder.endStroke();
    EXPECT_EQ (handedOver.size(), 201) << "200 ms of the test's time, without waiting for them";

    LiveCursor other;
    EXPECT_NE (GestureRecorder (other).now(), 700.0) << "a recorder made afterwards runs on the system's clock";
}
