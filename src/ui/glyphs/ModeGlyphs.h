#pragma once

#include <juce_graphics/juce_graphics.h>

// The two engine types as pictures: a pen scribble for Tovrel engines and one sine cycle for LFO
// engines. Painted by the engine tabs and their type menu. Message thread (paint calls).
namespace ModeGlyphs
{
// Tovrel: the scribble fitted inside the area less 1.5 px, ending in a dot where the pen stopped.
void drawGesture (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// LFO: a faint centre line and a sine cycle that rises first and peaks 2 px inside the area.
void drawWaveform (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace ModeGlyphs
