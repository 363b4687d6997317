#pragma once

#include "ui/style/Motion.h"

// The position one slider's thumb is drawn at. It follows a drag exactly and glides to any other
// new value, covering about 63 % of the remaining way every 40 ms whatever the frame rate, and
// lands on the value once within a snap distance. Positions are in the caller's units (pixels along
// a track, or the 0..1 proportion of a rotary range). Kept per slider by SliderPosFollowRegistry;
// message thread only.
class SliderPosFollow final
{
public:
    explicit SliderPosFollow (juce::Component& slider);

    // The position to draw for value now. The first call, a jump, or a value or position that is
    // not finite goes straight to the value; anything else glides towards it, and the ticker keeps
    // repainting the slider until the glide lands.
    float advance (float value, bool jump, float snapDistance);

    bool isGliding() const noexcept { return ticker.isRunning(); }
    bool isOrphaned() const noexcept { return component == nullptr; }
    float displayedPosition() const noexcept { return displayed; }

    // Tests deliver ticks through it.
    Motion::Ticker& getTicker() noexcept { return ticker; }

private:
    void stepTowardsTarget (double now);
    void landIfClose();
    void tick();

    juce::Component::SafePointer<juce::Component> component;
    float timeConstantMs = 40.0f;
    float displayed = 0.0f;
    float target = 0.0f;
    bool started = false;
    float snapDistance = 0.001f;
    double lastMs = 0.0;
    Motion::Ticker ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderPosFollow)
};
