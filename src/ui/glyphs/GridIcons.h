#pragma once

#include <juce_graphics/juce_graphics.h>

// The small icons of single buttons, drawn on the 16-unit icon grid or in the square of the area's
// smaller side: the header's undo, redo, help and shortcuts buttons, and the engine card's clear
// and Morph buttons. Each is a GlyphPainterFunction; a too small or non-finite area draws nothing.
// Message thread (paint calls).
namespace GridIcons
{
// An arc over the top with an arrow head at its left end.
void drawUndo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// The undo icon mirrored left to right about the area's centre, so the pair always match.
void drawRedo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// A trash can.
void drawTrash (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// A faint plain wave and, over it, the wave it morphs into.
void drawMorph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// A question mark in a ring.
void drawQuestion (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

// A keyboard with two rows of keys and a space bar.
void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
} // namespace GridIcons
