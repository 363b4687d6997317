#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The editor's frame: one 33 ms clock for the animations that need not follow every refresh of the
// display (the engine tabs' pulse, the loop window's playhead). The editor starts it again together
// with the canvases' own 33 ms timers, so that these animations repaint in the frames the canvases
// paint anyway, not in frames of their own: a software-painted editor pays for every frame, however
// little changed in it. The clock runs while any subscription exists, and calls the running ones
// once a frame. Shared by every editor of the process; message thread only.
namespace FrameClock
{
constexpr int periodMs = 33;

class Subscription final
{
public:
    // Idle until start().
    explicit Subscription (std::function<void()> onFrame);
    ~Subscription();

    void start() noexcept { running = true; }
    void stop() noexcept { running = false; }
    bool isRunning() const noexcept { return running; }

    // One frame, as the clock delivers it; tests call it without a running message loop.
    void frame();

private:
    std::function<void()> onFrame;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Subscription)
};

// Starts the clock's period again from now, so that it ticks in the same timer callback as the
// timers started at this moment. Nothing when the clock does not run.
void restartInStep();

// Whether the clock runs (some subscription exists).
bool isTicking();

// Tests only: one frame to every running subscription, as the clock delivers it, so that a series
// of frames can be stepped without a message loop.
void tickForTests();
} // namespace FrameClock
