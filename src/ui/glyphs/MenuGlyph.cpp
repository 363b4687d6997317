/*
 * Wraps a glyph painter as a fixed-size drawable and picks the colour for it afresh at each paint.
 */
#include "MenuGlyph.h"

MenuGlyph::MenuGlyph (GlyphPainter painterToUse, std::optional<juce::Colour> fixedColourToUse)
    : painter (std::move (painterToUse))
    , fixedColour (fixedColourToUse)
{
    setSize (size, size);
}

juce::Colour MenuGlyph::paintColour() const
{
    if (isColourSpecified (overrideColourId))
        return findColour (overrideColourId);

    if (fixedColour)
        return *fixedColour;

    return isColourSpecified (tintColourId) ? findColour (tintColourId) : juce::Colours::white;
}

void MenuGlyph::paint (juce::Graphics& g)
{
    // Calling an empty std::function would throw.
    if (! painter)
        return;

    painter (g, getLocalBounds().toFloat(), paintColour());
}

std::unique_ptr<juce::Drawable> MenuGlyph::createCopy() const
{
    // The copy takes the painter and the fixed colour; tint and override colours set on this
    // component are not carried over.
    return std::make_unique<MenuGlyph> (painter, fixedColour);
}

juce::Path MenuGlyph::getOutlineAsPath() const
{
    return {};
}

juce::Rectangle<float> MenuGlyph::getDrawableBounds() const
{
    return { 0.0f, 0.0f, static_cast<float> (size), static_cast<float> (size) };
}
