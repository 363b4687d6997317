#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's frame: one 33 ms clock for every poll and animation that need not follow each
// refresh of the display (the canvases' playheads, the cards' polls, the engine tabs' pulse, the
// loop window's playhead), so that what they repaint reaches the screen as one frame. While a
// window of the editor is on the display, the display's refreshes deliver the frames: the window
// paints in those callbacks anyway, and a clock of its own would wake the message thread 30 times
// a second more, playing or not. Without one (no window yet, tests) a 33 ms timer does. The clock
// runs while any subscription exists, and calls the running ones once a frame. Shared by every
// editor of the process; message thread only.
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

// Lets the refreshes of the display showing the component deliver the frames, as long as it is on
// one; a frame falls on the first refresh at or after its time. Frames come from the clock's timer
// again within a fraction of a second after the refreshes stop (the window closed or hidden).
class DisplayLink final
{
public:
    explicit DisplayLink (juce::Component& shown);
    ~DisplayLink();

private:
    juce::VBlankAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (DisplayLink)
};

// Frames delivered since the clock was made; polls that run every few frames keep their phase to
// it, so that polls of one period fall on the same frame.
juce::uint64 frameNumber();

// Starts the clock's period again from now, so that it ticks in the same timer callback as the
// timers started at this moment. Nothing when the clock does not run or follows a display.
void restartInStep();

// Whether the clock runs (some subscription exists).
bool isTicking();

// Whether a display delivers the frames (else the clock's own timer does).
bool followsDisplay();

// Tests only: one frame to every running subscription, as the clock delivers it, so that a series
// of frames can be stepped without a message loop.
void tickForTests();
} // namespace FrameClock
