#pragma once

#include "Motion.h"

// A level that follows its target over 90 ms, easing out, for paint code: the component asks for
// the level to paint with the target it wants, and the fade keeps repaints coming while it moves.
// A member of the component it repaints; message thread.
class LevelFade final
{
public:
    explicit LevelFade (juce::Component& owner);

    // The level to paint now. The first call, or a snap, jumps to the target; a new target starts
    // a fade from the level shown at that moment. Any change counts, a NaN target included.
    float advance (float target, bool snap);

    bool isFading() const noexcept { return ticker.isRunning(); }

    // Tests deliver ticks through it.
    Motion::Ticker& getTicker() noexcept { return ticker; }

private:
    float levelAt (double now) const;
    void tick();

    juce::Component::SafePointer<juce::Component> owner;
    float from = 0.0f;
    float to = 0.0f;
    bool started = false;
    double startMs = 0.0;
    Motion::Ticker ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelFade)
};
