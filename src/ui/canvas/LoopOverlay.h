#pragma once

#include <juce_graphics/juce_graphics.h>

#include <utility>

class EditorServices;

// An engine's loop window as both canvases and the loop window slider show it: the window read as
// fractions of the cycle, the two hit areas of one loop end on a canvas, and the small value tag
// of an end. Message thread (read may be called at paint time: it reads atomics only).
namespace LoopOverlay
{
// The areas on a canvas that grab one loop end: its marker and its value tag.
struct EndSpot
{
    juce::Rectangle<float> marker;
    juce::Rectangle<float> tag;

    bool operator== (const EndSpot&) const = default;
};

// (start, end) of the engine's window: its loop start and loop end in percent × 0.01, each 0 when
// the parameter does not exist. The end may lie below the start.
std::pair<double, double> read (const EditorServices& services, int engine);

// A value tag centred on x with its top at y, kept inside bounds (bounds.x wins when the tag is
// wider); filled in the colour, or drawn as an outline on the panel colour.
void paintTag (juce::Graphics& g, float x, float y, const juce::String& text, juce::Colour colour, bool filled,
               juce::Rectangle<float> bounds);
} // namespace LoopOverlay
