#include "KeycapHint.h"

#include "ui/style/Theme.h"

KeycapHint::KeycapHint() { setInterceptsMouseClicks (false, false); }

KeycapHint::~KeycapHint() = default;

juce::String KeycapHint::spokenLine (const std::vector<Segment>& segments)
{
    const auto spoken = [] (const juce::String& k) -> juce::String
    {
        if (k == option()) return "Option";
        if (k == command()) return "Command";
        if (k == shift()) return "Shift";
        if (k == deleteKey()) return "Delete";
        if (k == escape()) return "Esc";
        return k;
    };

    juce::StringArray parts;

    for (const auto& segment : segments)
    {
        juce::StringArray words;
        for (const auto& k : segment.keys)
            words.add (spoken (k));
        words.add (segment.text);
        words.removeEmptyStrings (true);

        if (! words.isEmpty())
            parts.add (words.joinIntoString (" "));
    }

    return parts.joinIntoString (". ");
}

void KeycapHint::setLine (std::vector<Segment> newLine)
{
    const auto title = spokenLine (newLine);
    line = std::move (newLine);

    // An equal spoken line keeps the picture: no repaint.
    if (title != getTitle())
    {
        setTitle (title);
        repaint();
    }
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
