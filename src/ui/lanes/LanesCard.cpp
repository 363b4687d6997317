#include "LanesCard.h"

#include "ui/style/Theme.h"

LanesCard::LanesCard (EditorServices&)
{
    fold.onToggle = [this]
    {
        resized();

        if (onFoldChanged)
            onFoldChanged();
    };
}

LanesCard::~LanesCard() = default;

void LanesCard::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    Theme::drawPanelFrame (g, getLocalBounds().toFloat(), 6.0f, true, palette.accent);
    g.setColour (palette.textDim);
    g.setFont (Theme::sansAtPoint (12.0f, true));
    g.drawText ("Lanes", getLocalBounds().withTrimmedLeft (30).withHeight (26), juce::Justification::centredLeft, false);
}

void LanesCard::resized() { fold.layout (getLocalBounds()); }
