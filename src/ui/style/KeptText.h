#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Short texts drawn frame after frame, kept laid out. The framework lays out what
// juce::Graphics::drawText draws and keeps the last 128 layouts; a canvas's readout and the lanes'
// meters alone show more numbers than that while they move, so each frame laid them out anew.
// Message thread.
namespace KeptText
{
// As g.drawText (text, area, justification, useEllipses) with the context's font: the same glyphs
// in the same places, laid out once for each font, text, size and justification.
void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification,
           bool useEllipses);
} // namespace KeptText
