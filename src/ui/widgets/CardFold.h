#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Paints a foldable card's caption: on an open card the spine along the left edge with the caption
// written upwards in it, on a folded one the caption across the bar after the chevron. Called by
// the cards from their paint(); message thread.
namespace CardFold
{
// Only the size of `bounds` counts (cards pass their local bounds). Without a tint the caption
// takes the palette's textDim.
void paintCaption (juce::Graphics& g, const juce::String& caption, juce::Rectangle<int> bounds, bool folded,
                   std::optional<juce::Colour> tint);
} // namespace CardFold
