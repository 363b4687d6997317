#pragma once

#include "Motion.h"

// The colour cross-fade of one button: its fill and accent follow their targets over 90 ms,
// easing out. The look-and-feel keeps one per button (shared, in its fade registry) and steps it
// each time it paints the button; the fade repaints the button while it moves. Message thread.
class StateFade final
{
public:
    explicit StateFade (juce::Component& button);

    struct Colours
    {
        juce::Colour fill;
        juce::Colour accent;

        bool operator== (const Colours&) const = default;
    };

    // The colours to paint now for target fill and accent colours. The first call, or a snap,
    // jumps to them; a change of either starts a fade from the colours shown at that moment.
    Colours advance (juce::Colour fill, juce::Colour accent, bool snap);

    bool isFading() const noexcept { return ticker.isRunning(); }

    // Tests deliver ticks through it.
    Motion::Ticker& getTicker() noexcept { return ticker; }

private:
    Colours shownAt (double now) const;
    void tick();

    juce::Component::SafePointer<juce::Component> button;
    juce::Colour fillFrom, fillTo, accentFrom, accentTo;
    bool started = false;
    double startMs = 0.0;
    Motion::Ticker ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateFade)
};
