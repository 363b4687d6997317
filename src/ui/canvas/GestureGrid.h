#pragma once

#include "GestureGridSetting.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// The gesture pad's grid, kept as three root properties of the processor's state tree: the snap
// switch and the X and Y divisions. Read by the pad's pen, shapes, selection and painting, by Dice
// and Morph and by the gesture Grid button; written by the gesture grid menu without undo. Message
// thread.
namespace GestureGrid
{
// The divisions the menu offers, in its order; 0 is no lines on that axis.
inline constexpr std::array<int, 10> divisionChoices { 0, 2, 3, 4, 6, 8, 12, 16, 24, 32 };

// "gestureSnap", "gestureGridX" and "gestureGridY".
const juce::Identifier& snapID();
const juce::Identifier& gridXID();
const juce::Identifier& gridYID();

// Missing properties read as {off, 0, 0}; a division count the menu does not offer reads as 0.
// Reading never creates a property.
GestureGridSetting read (const juce::ValueTree& tree);

// "Off" without lines, else X × Y with "–" for an axis without lines (4×8, –×8, 16×–).
juce::String buttonText (const GestureGridSetting& grid);
} // namespace GestureGrid
