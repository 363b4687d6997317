/*
 * Finds a control's type by trying casts in turn, and the first match sets the colour and ends the
 * search. Icon and dice buttons hold their tint by value, so they keep the old palette's colour
 * until this runs again. applyToCard repeats the step down the component tree.
 */
#include "FamilyTint.h"

#include "CardDisclosureButton.h"
#include "DiceDragButton.h"
#include "IconActionButton.h"
#include "PowerToggleButton.h"
#include "ui/style/Theme.h"

namespace FamilyTint
{
const juce::Identifier& keepsOwnColourProperty()
{
    // Built on the first call and shared afterwards, so no other static initialiser can meet it
    // unbuilt.
    static const juce::Identifier id ("keepsOwnColour");
    return id;
}

void tintControl (juce::Component& component)
{
    if (component.getProperties().contains (keepsOwnColourProperty()))
        return;

    const auto& palette = Theme::skinPalette;

    if (auto* icon = dynamic_cast<IconActionButton*> (&component))
    {
        icon->tint = palette.icon;
        icon->repaint();
        return;
    }

    if (auto* dice = dynamic_cast<DiceDragButton*> (&component))
    {
        dice->tint = palette.icon;
        dice->repaint();
        return;
    }

    if (auto* power = dynamic_cast<PowerToggleButton*> (&component))
    {
        power->setOnColour (palette.accent);
        return;
    }

    if (auto* disclosure = dynamic_cast<CardDisclosureButton*> (&component))
    {
        disclosure->setTint (palette.textDim);
        return;
    }

    // Menu tool, slot and pill buttons are text buttons too.
    if (auto* button = dynamic_cast<juce::TextButton*> (&component))
    {
        button->setColour (juce::TextButton::buttonOnColourId, palette.controlHover);
        return;
    }

    if (auto* combo = dynamic_cast<juce::ComboBox*> (&component))
        combo->setColour (juce::ComboBox::arrowColourId, palette.textDim);
}

void applyToCard (juce::Component& card)
{
    tintControl (card);

    // The recursion does not look at the property, so the children of a component that keeps its
    // own colour are still tinted unless they carry the property themselves.
    for (int i = 0; i < card.getNumChildComponents(); ++i)
        if (auto* child = card.getChildComponent (i))
            applyToCard (*child);
}
} // namespace FamilyTint
