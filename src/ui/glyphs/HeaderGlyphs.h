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

// The files button's badge while a Live set is too big to save in full: an exclamation mark in a
// 12 px disc whose top left is at `at`, set off from what lies under it by a 1.5 px ring.
void drawWarningBadge (juce::Graphics& g, juce::Point<float> at, juce::Colour ring, juce::Colour disc, juce::Colour mark);

// The dashed frame just inside a page slot marked for copying.
void drawCopiedPageFrame (juce::Graphics& g, juce::Rectangle<float> slot, juce::Colour colour);
} // namespace HeaderGlyphs
