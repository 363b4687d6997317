#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The box round a selection on either canvas and what a pointer over it grabs: the rotate knob
// 22 px above it (below where above would leave the plot), the eight scale handles at its corners
// and edge midpoints, or the box itself. The two canvases' selection tools share it; where their
// boxes differ it takes the difference as a setting. Pure functions; message thread.
namespace SelectionBox
{
// A scale handle in screen terms: dx -1 left edge, 1 right; dy -1 top edge, 1 bottom.
struct Handle
{
    int dx = 0;
    int dy = 0;

    bool operator== (const Handle&) const = default;
};

enum Hit : int
{
    hitNothing = 0,
    hitBody = 1,
    hitHandle = 2,
    hitKnob = 3
};

// Where the knob goes when above the box would leave the plot.
struct KnobRule
{
    float clearance = 0.0f;           // px of knob that must stay inside the plot
    bool insideWhenBelowLeaves = false; // below the box would leave it too: inside the box's top
};

juce::Point<float> knobOf (juce::Rectangle<float> box, juce::Rectangle<float> plot, KnobRule rule);
juce::Point<float> handlePoint (juce::Rectangle<float> box, Handle handle);

// Corners first, then edge midpoints, each within 6 px.
std::optional<Handle> handleAt (juce::Point<float> p, juce::Rectangle<float> box);

// The knob within 7 px first, then a handle, then the box grown by bodyMargin; nothing for an
// empty box. A handle hit is written to handle.
Hit hitTest (juce::Point<float> p, juce::Rectangle<float> box, juce::Rectangle<float> plot, KnobRule rule,
             float bodyMargin, Handle& handle);
} // namespace SelectionBox
