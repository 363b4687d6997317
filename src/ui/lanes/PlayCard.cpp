#include "PlayCard.h"

#include "ui/style/Theme.h"

PlayCard::PlayCard (EditorServices&)
{
    fold.onToggle = [this]
    {
        resized();

        if (onFoldChanged)
            onFoldChanged();
    };
}

PlayCard::~PlayCard() = default;

void PlayCard::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    Theme::drawPanelFrame (g, getLocalBounds().toFloat(), 6.0f, true, palette.accent);
    g.setColour (palette.textDim);
    g.setFont (Theme::sansAtPoint (12.0f, true));
    g.drawText ("Play", getLocalBounds().withTrimmedLeft (30).withHeight (26), juce::Justification::centredLeft, false);
}

void PlayCard::resized() { fold.layout (getLocalBounds()); }
