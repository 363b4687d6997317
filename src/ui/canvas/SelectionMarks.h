#pragma once

#include <juce_graphics/juce_graphics.h>

// The marks both canvases' select tools draw in the palette's overlay ink: a marquee, lasso or
// selection box filled faintly and outlined dashed, and the idle box's grips (the tilt or rotate
// knob on its stem and the eight scale handles). Stateless; message thread, from paint.
namespace SelectionMarks
{
// fillAlpha is a byte: 20 for a marquee or lasso, 10 for the selection box.
void paintOutline (juce::Graphics& g, const juce::Path& outline, int fillAlpha);

// The knob at `knob` joined to the box's top edge, or its bottom edge when the knob is below the
// box; then a 9 x 9 handle at each corner and edge midpoint.
void paintGrips (juce::Graphics& g, juce::Rectangle<float> box, juce::Point<float> knob);
} // namespace SelectionMarks
