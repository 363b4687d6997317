#include "GestureRecorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// The pad clamps what it writes; a stray NaN or infinity must still not reach a stored gesture.
float penCoordinate (float v) noexcept
{
    return std::isnan (v) ? 0.5f : std::clamp (v, 0.0f, 1.0f);
}

GestureRecorder::Clock& testClock()
{
    static GestureRecorder::Clock clock;
    return clock;
}

// Copied into each recorder at construction, so its timer thread never reads the shared one.
GestureRecorder::Clock defaultClock()
{
    if (testClock())
        return testClock();

    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
} // namespace

GestureRecorder::GestureRecorder (LiveCursor& liveCursor, Clock millisecondClock)
    : cursor (liveCursor)
    , clock (millisecondClock ? std::move (millisecondClock) : defaultClock())
{
}

void GestureRecorder::setClockForTests (Clock clock) { testClock() = std::move (clock); }

GestureRecorder::~GestureRecorder()
{
    stopRecording();
    cancelPendingUpdate();
}

bool GestureRecorder::beginStroke (const GestureData& initial)
{
    if (strokeActive || initial.size() >= maxSamples)
        return false;

    {
        const juce::ScopedLock sl (lock);
        buffer = initial;
        buffer.reserve (maxSamples); // appends on the timer thread must never reallocate
        buffer.append (penCoordinate (cursor.getX()), penCoordinate (cursor.getY()), true);
        samplesWritten = 1;
        startMs = clock();
    }

    strokeActive = true;
    recording.store (true);
    cursor.recording.store (true);
    startTimer (1);
    return true;
}

void GestureRecorder::hiResTimerCallback()
{
    if (! recording.load())
        return;

    // One reading serves every sample this tick owes: a late tick repeats where the pen is now.
    const auto x = penCoordinate (cursor.getX());
    const auto y = penCoordinate (cursor.getY());

    const juce::ScopedLock sl (lock);

    // Bounded before the cast, so a clock that jumps cannot overflow the conversion.
    const auto elapsedMs = std::clamp (clock() - startMs, -1.0, static_cast<double> (maxSamples) + 1.0);
    const auto elapsed = static_cast<int> (elapsedMs);

    while (samplesWritten <= elapsed)
    {
        if (buffer.size() >= maxSamples)
        {
            recording.store (false);
            cursor.recording.store (false);
            triggerAsyncUpdate(); // the hand-over belongs to the message thread
            break;
        }

        buffer.append (x, y, false);
        ++samplesWritten;
    }
}

void GestureRecorder::endStroke()
{
    if (! strokeActive)
        return;

    stopRecording();
    cancelPendingUpdate();
    finishStroke();
}

void GestureRecorder::handleAsyncUpdate()
{
    if (! strokeActive)
        return;

    stopRecording();
    finishStroke();
}

void GestureRecorder::clear()
{
    stopRecording();
    cancelPendingUpdate();
    strokeActive = false;

    const juce::ScopedLock sl (lock);
    buffer = GestureData();
    samplesWritten = 0;
}

int GestureRecorder::samplesRecorded() const
{
    const juce::ScopedLock sl (lock);
    return samplesWritten;
}

GestureData GestureRecorder::copyLiveStroke() const
{
    const juce::ScopedLock sl (lock);
    return buffer;
}

void GestureRecorder::finishStroke()
{
    strokeActive = false;

    GestureData stroke;
    {
        const juce::ScopedLock sl (lock);

        if (samplesWritten == 0)
            return;

        stroke = buffer;
        buffer = GestureData(); // the reserved room is not needed until the next stroke
        samplesWritten = 0;
    }

    if (onStrokeFinished)
        onStrokeFinished (std::move (stroke));
}

void GestureRecorder::stopRecording()
{
    recording.store (false);
    cursor.recording.store (false);
    stopTimer(); // waits for a tick that is running, so none touches the recorder afterwards
}
