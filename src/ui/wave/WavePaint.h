#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The small drawing helpers the waveform editor and its tools share when they paint over the
// wave: alpha by byte or factor, 0..127 readouts in the 8 pt mono face and their boxes, and
// many discs or rings filled as one path. Message thread.
namespace WavePaint
{
juce::Colour withByte (juce::Colour c, int alpha);
juce::Colour timesAlpha (juce::Colour c, float factor);

// Halves to even.
int to127 (float share);
float textWidth (const juce::String& text);

// A readout box beside a point: above right, flipped left past `right` and below past `top`,
// then kept inside `inside`.
juce::Rectangle<float> readoutBeside (juce::Point<float> at, float width, float right, float top, juce::Rectangle<float> inside);

// Many discs of one colour, or rings (even-odd between two radii), as one path: a 256-point wave
// costs one fill, not 256.
void fillDiscs (juce::Graphics& g, const std::vector<juce::Point<float>>& centres, float radius, juce::Colour colour);
void fillRings (juce::Graphics& g, const std::vector<juce::Point<float>>& centres, float radius, float thickness, juce::Colour colour);
} // namespace WavePaint
