#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The product's logo glyph: a short lead-in, two loops (the first growing into the second) and a
// rising tail, drawn as one line that changes colour three times. The header bar paints it on the
// logo plate. The point list is built once per process and shared by every instance. Message
// thread (paint calls).
namespace TovrelLogo
{
inline constexpr int pointCount = 113;

// The 113 points in drawing order, in a unit space whose y grows downward (negative y is up).
std::vector<juce::Point<float>> makeTovrel();

// makeTovrel's list and its bounding box, made on first use and kept.
const std::vector<juce::Point<float>>& points();
juce::Rectangle<float> extent();

// The glyph centred in the plate's inner area with its proportions kept, stroked h * 1.9 / 26 wide
// in the four lettering colours.
void drawLogoGlyph (juce::Graphics& g, juce::Rectangle<float> plate);
} // namespace TovrelLogo
