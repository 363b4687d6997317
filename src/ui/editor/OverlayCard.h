#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the editor's overlay panels (shortcuts, credits, and the tour's card) share: the dimmed canvas, the centred card
// with its soft shadow and frame, and the plain Escape that closes them. Message thread.
namespace OverlayCard
{
// The card centred on the canvas: at most maxWidth x maxHeight, and 20 in from every edge.
juce::Rectangle<int> centredCard (juce::Rectangle<int> canvas, int maxWidth, int maxHeight);

// Dims the whole canvas, then, when the canvas is larger than 40 x 40, draws the card.
void paintBackdrop (juce::Graphics& g, juce::Rectangle<int> canvas, juce::Rectangle<int> card);

// The card alone: its soft shadow in skins that draw panel shadows, then its frame.
void paintCard (juce::Graphics& g, juce::Rectangle<int> card);

// Escape with no modifier key.
bool isPlainEscape (const juce::KeyPress& key);
} // namespace OverlayCard
