/*
 * Recolours the text buttons and combo boxes of a card from the current skin palette, walking the
 * component tree from the card downwards. A component that carries the opt-out property keeps its
 * colours.
 */
#include "FamilyTint.h"

#include "Theme.h"

namespace FamilyTint
{
const juce::Identifier& keepsOwnColourProperty()
{
    static const juce::Identifier id ("keepsOwnColour");
    return id;
}

void tintControl (juce::Component& component)
{
    // Presence alone counts, so even a stored false opts out; applyToCard still goes on to this
    // component's children.
    if (component.getProperties().contains (keepsOwnColourProperty()))
        return;

    const auto& palette = Theme::skinPalette;

    // The project's own buttons derive from these framework types, so their cases go first.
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

    for (int i = 0; i < card.getNumChildComponents(); ++i)
        if (auto* child = card.getChildComponent (i))
            applyToCard (*child);
}
} // namespace FamilyTint
