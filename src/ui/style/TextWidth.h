#pragma once

#include <juce_graphics/juce_graphics.h>

// Widths of short texts, measured once each. Measuring shapes the text, which costs more than
// painting the overlays a canvas redraws every frame, and those frames ask again and again for the
// same few readouts. Message thread only.
namespace TextWidth
{
// What juce::GlyphArrangement::getStringWidth gives for the text in the font.
float of (const juce::Font& font, const juce::String& text);
} // namespace TextWidth
