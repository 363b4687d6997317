#pragma once

#include <juce_graphics/juce_graphics.h>

// The header bar's own button pictures: previous and next preset, random preset, save, preset
// files, copy and paste, on the icon grid. Only the header bar paints them. Message thread (paint
// calls).
namespace HeaderGlyphs
{
// A chevron: direction -1 points left (previous), +1 right (next).
void drawStepGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float direction);
void drawBackGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawNextGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

void drawRandomGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawSaveGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// Draws nothing once 72 % of the smaller side is below 8 px, where the folder's tab would blur.
void drawFilesGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

void drawCopyGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
void drawPasteGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace HeaderGlyphs
