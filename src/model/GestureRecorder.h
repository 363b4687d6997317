#pragma once

#include "GestureData.h"
#include "LiveCursor.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// Turns the pen into a gesture at exactly one sample per millisecond, pauses of a still pen
// included. While a stroke is held, a 1 ms high-resolution timer reads the shared LiveCursor and
// appends one sample for every millisecond elapsed since the pen went down, catching up after a
// late tick. The stroke goes to onStrokeFinished on the message thread: at once when the pen goes
// up (endStroke), or through the asynchronous update when the gesture fills up.
// Owned by the editing controller. hiResTimerCallback runs on the timer thread and touches the
// buffer only under `lock`; everything else is message thread.
class GestureRecorder final : public juce::HighResolutionTimer
                            , public juce::AsyncUpdater
{
public:
    // Milliseconds of a monotonic clock with sub-millisecond resolution. Called on both threads.
    using Clock = std::function<double()>;

    // Without a clock of its own the recorder takes the test clock (below) or the system's.
    explicit GestureRecorder (LiveCursor& cursor, Clock millisecondClock = {});
    ~GestureRecorder() override;

    // Takes a stroke on top of `initial` (the engine's gesture) and starts the timer. Refused, with
    // nothing changed, while a stroke is held or when `initial` is already full: such a stroke could
    // add nothing and would only leave an empty undo step behind. Message thread.
    bool beginStroke (const GestureData& initial);

    // The pen went up (or an edit must come first): stops recording and hands the stroke over.
    // Nothing when no stroke is held. Message thread.
    void endStroke();

    // Stops recording and discards the stroke without handing it over. Message thread.
    void clear();

    // Appends the samples due since the pen went down. Timer thread (tests may call it directly).
    void hiResTimerCallback() override;

    // Ends a stroke that the timer stopped because the gesture was full. Message thread.
    void handleAsyncUpdate() override;

    // The recorder's clock now, in ms: the times of the pad's live ink. Any thread.
    double now() const { return clock(); }

    // The clock of every recorder made from now on without one of its own, so that tests set the
    // time a stroke lasts; empty for the system's again. Message thread, before the recorders exist.
    static void setClockForTests (Clock clock);

    bool isStrokeActive() const noexcept { return strokeActive; }
    bool isRecording() const noexcept { return recording.load(); }

    // Samples taken since the pen went down, the pen-down sample included. Any thread.
    int samplesRecorded() const;

    // The gesture as recorded so far (the engine's gesture with the stroke appended), copied under
    // the lock, which is let go at once; empty while no stroke is held. Message thread.
    GestureData copyLiveStroke() const;

    // Called with the whole recorded gesture (the initial gesture followed by the new samples).
    std::function<void (GestureData)> onStrokeFinished;

private:
    void finishStroke();
    void stopRecording();

    LiveCursor& cursor;
    const int maxSamples = GestureData::maxSamples;
    const Clock clock;

    juce::CriticalSection lock;
    GestureData buffer;     // guarded by lock
    int samplesWritten = 0; // guarded by lock
    double startMs = 0.0;   // guarded by lock

    std::atomic<bool> recording { false };
    bool strokeActive = false; // message thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureRecorder)
};
