#pragma once

#include <juce_graphics/juce_graphics.h>

// The engine card's Morph button icon: a faint plain wave and, over it, the wave it morphs into.
// Message thread (paint calls).
namespace MorphIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace MorphIcon
