#pragma once

#include "model/DiceStyle.h"

#include <juce_data_structures/juce_data_structures.h>

// The dice style the card's Dice and Morph use, kept by name as a root property of the processor's
// state tree and written by the dice style menu without undo. Message thread.
namespace DiceStyles
{
// "diceStyle".
const juce::Identifier& propertyID();

// The stored name, matched exactly ("Curves", not "curves"); anything else, and a missing property,
// reads as Mix. Reading never creates the property.
DiceStyle read (const juce::ValueTree& tree);
} // namespace DiceStyles
