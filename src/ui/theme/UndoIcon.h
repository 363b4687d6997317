#pragma once

#include <juce_graphics/juce_graphics.h>

// The undo icon: an arc over the top with an arrow head at its left end. The header's undo button
// holds it as its painter; RedoIcon draws its mirror image. Message thread (paint calls).
namespace UndoIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace UndoIcon
