/*
 * Names the switch's stored property in one place and reads it from a given tree.
 */
#include "ShowAllEngines.h"

namespace ShowAllEngines
{
const juce::Identifier& propertyID()
{
    static const juce::Identifier id { "showAllEngines" };
    return id;
}

bool read (const juce::ValueTree& tree) { return static_cast<bool> (tree.getProperty (propertyID(), false)); }
} // namespace ShowAllEngines
