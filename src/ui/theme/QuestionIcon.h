#pragma once

#include <juce_graphics/juce_graphics.h>

// The header's help button icon: a question mark in a ring, on the icon grid. Message thread
// (paint calls).
namespace QuestionIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace QuestionIcon
