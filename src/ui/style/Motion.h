#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's animation tools: easing curves, a ticker that follows the refresh of the display
// showing its component, and a tween of one value built on it. Components own their tickers and
// tweens as members. Message thread only.
namespace Motion
{
// Cubic curves over [0, 1]; inputs outside are clamped, so the ends are exact.
float easeOut (float x);
float easeIn (float x);
float easeInOut (float x);

// The system's accessibility request for less motion, asked afresh on every call.
bool reduceMotionEnabled();

// Whether the component and every parent are visible inside a window. Component::isShowing also
// asks the window system whether the window is minimised, a round trip to the display server on
// Linux: too dear for a poll that runs many times a second.
bool inShownWindow (const juce::Component& component);

// Milliseconds on the high-resolution counter, the clock of every tween and fade.
double nowMs();

// Tests only: replaces the clock (an empty function restores the counter), so that animations can
// be stepped without waiting.
void setClockForTests (std::function<double()> clock);

// Calls onTick once per refresh of the display that shows the owner, and every 33 ms while the
// owner is not on screen. Idle until start(); an animation stops it as soon as it has finished, so
// an idle editor gets no frame callbacks.
class Ticker final : private juce::Timer
{
public:
    Ticker (juce::Component& owner, std::function<void()> onTick);
    ~Ticker() override;

    // Starts ticking unless already running.
    void start();

    // Makes the display link if there is none; while the owner is not on screen the 33 ms timer
    // ticks as well (restarted from now).
    void attachToDisplay();

    // Stops ticking. From inside a tick the display link whose callback is running is released
    // later from the message loop, else at once.
    void stop();

    bool isRunning() const noexcept { return running; }
    bool hasDisplayLink() const noexcept { return vblank != nullptr; }
    bool isReleasePending() const noexcept { return releasePending; }
    using juce::Timer::isTimerRunning;

    // The 33 ms timer's tick; public so that tests can deliver one without a running message loop.
    void timerCallback() override;

private:
    // Drops the display link when the owner dies first, as the link must not outlive it.
    struct OwnerWatch final : juce::ComponentListener
    {
        explicit OwnerWatch (Ticker& t) : ticker (t) {}
        void componentBeingDeleted (juce::Component&) override;
        Ticker& ticker;
    };

    void tick();
    // The deferred release, run from the message loop with the flag of the ticker that posted it.
    static void scheduleRelease (Ticker* ticker, const std::shared_ptr<bool>& alive);
    void watchOwner (bool watch);

    juce::Component::SafePointer<juce::Component> owner;
    std::function<void()> onTick;
    bool running = false;
    bool inTick = false;
    bool releasePending = false;
    std::shared_ptr<bool> alive;
    std::unique_ptr<juce::VBlankAttachment> vblank;
    OwnerWatch ownerWatch { *this };
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ticker)
};

// Animates one float from a start to a target over a duration, easing as asked, and reports
// every new value. With reduced motion, or a duration under 1 ms, it jumps to the target at once.
class Tween final
{
public:
    explicit Tween (juce::Component& owner);

    // Told every value shown, and once when the animation reaches its end.
    std::function<void (float)> onValue;
    std::function<void()> onDone;

    // Animates from `from` to `to`; equal values or no duration report the end at once. No easing
    // means easeOut.
    void start (float from, float to, int ms, float (*easing) (float) = easeOut);

    // Heads for `to` from the value shown now, without a jump. A running tween already heading for
    // `to` goes on with its own duration and easing.
    void start (float to, int ms, float (*easing) (float) = easeOut);

    bool isRunning() const noexcept { return ticker.isRunning(); }
    float getTarget() const noexcept { return to; }
    float valueShown() const;

    // Tests deliver ticks through it.
    Ticker& getTicker() noexcept { return ticker; }

private:
    float progress (double now) const;
    void advance();

    float from = 0.0f;
    float to = 0.0f;
    int durationMs = 1;
    float (*easing) (float) = easeOut;
    double startMs = 0.0;
    Ticker ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tween)
};
} // namespace Motion
