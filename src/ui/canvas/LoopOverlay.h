#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <utility>

class EditorServices;

// What the canvases and the play card's loop window sliders share about an engine's loop window:
// its ends read as cycle fractions, the value tag under a loop end, and the areas of a canvas that
// grab an end. Free functions; message thread (read takes the parameters' atomic values, so paint
// code may call it).
namespace LoopOverlay
{
// The areas that grab one loop end on a canvas: its marker and its value tag.
struct EndSpot
{
    juce::Rectangle<float> marker;
    juce::Rectangle<float> tag;

    bool operator== (const EndSpot&) const = default;
};

// The engine's loop start and end as fractions of its cycle (percent x 0.01), each 0 when its
// parameter is missing. The end may lie below the start: the engine then plays backwards.
std::pair<double, double> read (const EditorServices& processor, int engine);

// The engine's loop start (end 0) or loop end (end 1) parameter; null for an engine outside 0..3.
juce::RangedAudioParameter* endParameter (EditorServices& processor, int engine, int end);

// A value tag centred on x with its top at y, kept inside `bounds` (its left edge wins when the
// tag is wider). Filled tags take the colour and show their text in the palette's background;
// open ones take the panel colour with a softer outline.
void paintTag (juce::Graphics& g, float x, float y, const juce::String& text, juce::Colour colour, bool filled,
               juce::Rectangle<float> bounds);

// The tag's area for that text, as paintTag places it.
juce::Rectangle<float> tagBounds (float x, float y, const juce::String& text, juce::Rectangle<float> bounds);

// The colour a sixth of the way to white in each channel, its alpha kept: a lit end and its text.
juce::Colour lightenedBySixth (juce::Colour colour);
} // namespace LoopOverlay
