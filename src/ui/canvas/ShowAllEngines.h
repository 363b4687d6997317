#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The card's "Show all" switch: every engine's drawing on the canvases, and Dice, Morph, Clear and
// the gesture edits acting on all four. A root property of the processor's state tree, read where
// it is used and written without undo. Message thread (the playheads read it at paint time).
namespace ShowAllEngines
{
// "showAllEngines".
const juce::Identifier& propertyID();

// A missing property reads as off; reading never creates it.
bool read (const juce::ValueTree& tree);
} // namespace ShowAllEngines
