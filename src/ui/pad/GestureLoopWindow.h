#pragma once

#include "PadToolHost.h"
#include "ui/canvas/LoopHandles.h"
#include "ui/canvas/LoopOverlay.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

// The active engine's loop window on its gesture as the pad shows it: where its two ends sit,
// the loop-end fraction a drag of the loop handles asks for, and the samples outside the window
// faded, both ends marked, with halos and percent tags while the window is narrower than the
// loop. Owned by the pad, whose loop handles it reads; message thread.
class GestureLoopWindow final
{
public:
    GestureLoopWindow (PadToolHost& pad, const LoopHandles& handles);

    // Where the loop ends sit on the gesture; none while the window spans the whole loop.
    std::optional<std::array<LoopOverlay::EndSpot, 2>> endSpots() const;

    // The loop-end fraction a drag to the pointer asks for: the crossing nearest in time to current.
    double fractionAt (juce::Point<float> pointer, double current) const;

    void paint (juce::Graphics& g, juce::Rectangle<float> plot) const;

private:
    // The shade over the samples outside the window, as an outline to fill.
    struct ShadeCache
    {
        int revision = -1;
        int engine = -1;
        int first = -1, last = -1;
        juce::Rectangle<float> plot;
        juce::Path outline;
    };

    PadToolHost& pad;
    const LoopHandles& handles;
    mutable ShadeCache shadeCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureLoopWindow)
};
