#pragma once

#include <juce_graphics/juce_graphics.h>

// The header's shortcuts button icon: a keyboard with two rows of keys and a space bar, on the
// icon grid. Message thread (paint calls).
namespace KeyboardIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace KeyboardIcon
