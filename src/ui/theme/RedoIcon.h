#pragma once

#include <juce_graphics/juce_graphics.h>

// The redo icon: the undo icon mirrored left to right about the area's centre, so the pair always
// match. The header's redo button holds it as its painter. Message thread (paint calls).
namespace RedoIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace RedoIcon
