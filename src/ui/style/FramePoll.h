#pragma once

#include "FrameClock.h"

// A poll on the editor's frame, in the shape of a juce::Timer: a period of n × 33 ms calls
// timerCallback every n-th frame of the frame clock, on the frames whose number n divides, so
// that every poll of one period falls on the same frame and all of them on the canvases' frames.
// A period is rounded to whole frames (100 ms is every third, 99 ms). Message thread only.
class FramePoll
{
public:
    FramePoll();
    virtual ~FramePoll();

    virtual void timerCallback() = 0;

    void startTimer (int intervalMs) noexcept;
    void stopTimer() noexcept;
    bool isTimerRunning() const noexcept { return frames.isRunning(); }

    // The period asked for, 0 while stopped (as a juce::Timer tells it).
    int getTimerInterval() const noexcept { return isTimerRunning() ? periodMs : 0; }

private:
    void frame();

    FrameClock::Subscription frames;
    int periodMs = 0;
    juce::uint64 everyFrames = 1;

    JUCE_DECLARE_NON_COPYABLE (FramePoll)
};
