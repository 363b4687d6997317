#include "KeycapHint.h"

#include "ui/style/Theme.h"

KeycapHint::KeycapHint() { setInterceptsMouseClicks (false, false); }

KeycapHint::~KeycapHint() = default;

void KeycapHint::setLine (std::vector<Segment> newLine)
{
    if (newLine == line)
        return;

    line = std::move (newLine);
    repaint();
}

void KeycapHint::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    auto area = getLocalBounds();
    const auto font = Theme::sansAtPoint (11.0f, false);
    g.setFont (font);

    for (const auto& segment : line)
    {
        const auto text = (segment.keys.joinIntoString (" ") + " " + segment.text).trim();
        const int width = juce::roundToInt (juce::GlyphArrangement::getStringWidth (font, text)) + 12;
        g.setColour (segment.secondary ? palette.textDim : palette.text);
        g.drawText (text, area.removeFromLeft (width), juce::Justification::centredLeft, true);
    }
}
