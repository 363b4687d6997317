/*
 * Paints logo text in two ways, as a run of separately coloured letters that reports where it
 * ended, and as outlined capitals that a caller can start from that end.
 */
#include "ZarovaLettering.h"

#include "ui/style/Theme.h"

#include <algorithm>

namespace ZarovaLettering
{
float drawCoatedRun (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                     std::initializer_list<juce::Colour> colours, juce::Point<float> position)
{
    g.setFont (font);
    // Rounded once for the whole run, so every letter stands on the same pixel row.
    const auto baseline = juce::roundToInt (position.y);
    auto x = position.x;

    if (colours.size() == 0)
        return x;

    const auto lastColour = static_cast<int> (colours.size()) - 1;
    int index = 0;

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++index)
    {
        const juce::String one = juce::String::charToString (t.getAndAdvance());
        g.setColour (*(colours.begin() + std::min (index, lastColour)));
        // Letter by letter on purpose: each keeps its own colour, so pair kerning cannot apply.
        g.drawSingleLineText (one, juce::roundToInt (x), baseline, juce::Justification::left);
        // Adds the unrounded width: from x = 10 with letters 6.4 wide, they are drawn at 10, 16
        // and 23.
        x += juce::GlyphArrangement::getStringWidth (font, one);
    }

    return x;
}

void drawOutlinedCaps (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                       juce::Point<float> position, float strokeWidth)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, position.x, position.y);

    juce::Path outline;
    glyphs.createPath (outline);

    // The stroke goes first. After the fill, its inner half would cover the letters' edges and
    // make them look thinner.
    g.setColour (Theme::zarovaPaperEdge);
    g.strokePath (outline, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Theme::zarovaPaper);
    g.fillPath (outline);
}
} // namespace ZarovaLettering
