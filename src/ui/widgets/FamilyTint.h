#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives controls their skin colours by type, from the active palette. The editor runs it over its
// cards when it is built and after every skin switch. Message thread.
namespace FamilyTint
{
// "keepsOwnColour": a component carrying this property, whatever its value, is left alone.
const juce::Identifier& keepsOwnColourProperty();

// Colours one control according to its type; types it does not know stay as they are.
void tintControl (juce::Component& component);

// tintControl on a component and then on all its descendants, parents before children.
void applyToCard (juce::Component& card);
} // namespace FamilyTint
