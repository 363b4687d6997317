/*
 * Styles a map button and fits a target's name into it. apply picks the text from the armed and
 * mapped flags and takes the pulse from blinkColour; fitLabel is a separate step that a caller
 * runs first to make the label. Nothing is kept between calls, so a blink advances only as often
 * as apply is called again.
 */
#include "MapButtonLook.h"

#include "ui/style/Motion.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

float widthOf (const juce::Font& font, const juce::String& text) { return TextWidth::of (font, text); }
} // namespace

namespace MapButtonLook
{
juce::Colour blinkColour (juce::Colour colour, double nowMs)
{
    // At 300 ms the period is 1 and the colour fades to alpha 0x59, about 35 %; at 600 ms it is 2
    // and full again.
    const auto period = (juce::int64) std::floor (nowMs / (double) blinkPeriodMs);
    return period % 2 == 0 ? colour : colour.withAlpha ((juce::uint8) 0x59);
}

void apply (juce::TextButton& button, juce::Colour colour, bool armed, bool mapped, const juce::String& label)
{
    const juce::String text = armed ? juce::String ("Click...") : (mapped ? label : juce::String ("Map"));

    if (button.getButtonText() != text)
        button.setButtonText (text);

    const auto blink = armed ? blinkColour (colour, Motion::nowMs()) : colour;
    // Mapped, the button wears the plain button face; unmapped, the lane colour marks its edge.
    button.setColour (juce::TextButton::buttonColourId, mapped ? Theme::skinPalette.control : colour);
    button.setColour (juce::TextButton::buttonOnColourId, blink);
    button.setColour (juce::TextButton::textColourOnId, blink);
    button.setColour (juce::TextButton::textColourOffId, colour);
}

juce::String fitLabel (const juce::Font& font, float room, const juce::String& name, const juce::String& suffix)
{
    // With no room at all, as before the first layout, the whole text is returned rather than a
    // bare ellipsis.
    if (room <= 0.0f || widthOf (font, name + suffix) <= room)
        return name + suffix;

    auto t = name;

    while (t.isNotEmpty())
    {
        // Trimmed on each pass, so a cut just after a space does not leave a gap before the
        // ellipsis.
        const auto candidate = t.trimEnd() + ellipsis + suffix;

        if (widthOf (font, candidate) <= room)
            return candidate;

        t = t.dropLastCharacters (1);
    }

    return ellipsis + suffix;
}

juce::String fitLabel (juce::TextButton& button, const juce::String& name, const juce::String& suffix)
{
    const auto font = button.getLookAndFeel().getTextButtonFont (button, button.getHeight());
    return fitLabel (font, (float) button.getWidth() - 12.0f, name, suffix);
}
} // namespace MapButtonLook
