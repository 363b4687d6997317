#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

// The two-part logo lettering: a word drawn letter by letter in its own colours, then a short
// capitalised suffix in white letters with a grey outline. The credits panel draws the maker's
// logo with it and the header bar the product's. Keeps no state. Message thread (paint calls).
namespace ZarovaLettering
{
// Draws `text` with its baseline starting at `position`, letter i in colours[min (i, count - 1)],
// and returns the x where the run ends. Each letter sits on its own whole-pixel x while the
// running x stays exact, so rounding never adds up along the word. Leaves `font` set on `g` and
// the last letter's colour current. An empty colour list draws nothing.
float drawCoatedRun (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                     std::initializer_list<juce::Colour> colours, juce::Point<float> position);

// Draws `text` as one line of white letters outlined in a light grey, its baseline starting at
// `position`. The fill covers the inner half of the stroke, so only the outer half shows.
void drawOutlinedCaps (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                       juce::Point<float> position, float strokeWidth);
} // namespace ZarovaLettering
