#pragma once

#include <juce_graphics/juce_graphics.h>

// Two overlapping dice, the back one kept clear of the front one by a small gap. Drawn by the
// dice drag button, the Random play-direction glyph and the header's random preset button.
// Message thread (paint calls).
namespace DiceIcon
{
// The int is part of the painter's signature that callers share and does not change the drawing.
// strokeWidth is the outline's thickness in pixels; NaN or a negative width counts as 0.
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int, float strokeWidth);
} // namespace DiceIcon
