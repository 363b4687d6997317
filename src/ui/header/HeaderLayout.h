#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where every control of the header bar goes, as a pure function of the bar's size and the
// wordmark's width, so the placement can be checked without fonts or components. Slices are cut
// from a free run that starts 8 px in from both ends: the brand and the tool buttons from the
// left, then the page slots, the files and save buttons from the right, and the presets group takes
// the right end of what is left. Nothing is ever hidden: on a narrow bar the slices shrink to what
// is left, 26 px buttons keep their size and may overlap, and the presets button and its arrows
// shrink down to nothing. Message thread (called by HeaderBar::resized).
namespace HeaderLayout
{
inline constexpr int buttonSize = 26;
inline constexpr int slotCount = 8;

struct Bounds
{
    juce::Rectangle<float> logoPlate;
    juce::Rectangle<int> wordmarkArea, logoButton;
    juce::Rectangle<int> undo, redo, copy, paste, keyboard, question;
    juce::Rectangle<int> separator1, separator2, separator3;
    juce::Rectangle<int> back, presets, next, random;
    juce::Rectangle<int> save, files;
    std::array<juce::Rectangle<int>, slotCount> slots;

    bool operator== (const Bounds&) const = default;
};

// `width` and `height` are the bar's; `wordmarkWidth` is the width the wordmark needs (whole px).
Bounds compute (int width, int height, int wordmarkWidth);
} // namespace HeaderLayout
