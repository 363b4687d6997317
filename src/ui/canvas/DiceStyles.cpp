/*
 * Supplies the property's name and turns its stored text into a style through
 * DiceStyleText::fromText.
 */
#include "DiceStyles.h"

namespace DiceStyles
{
const juce::Identifier& propertyID()
{
    static const juce::Identifier id { "diceStyle" };
    return id;
}

DiceStyle read (const juce::ValueTree& tree) { return DiceStyleText::fromText (tree.getProperty (propertyID()).toString()); }
} // namespace DiceStyles
