#pragma once

#include <juce_graphics/juce_graphics.h>

// The trash can of the engine card's clear buttons, drawn on the icon grid. Message thread (paint
// calls).
namespace TrashIcon
{
void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace TrashIcon
