/*
 * Copies a font's description into a plain key and gives that key equality and a hash. Both cover
 * the same six fields, so equal keys hash alike; a new field belongs in both.
 */
#include "FontKey.h"

#include <functional>

FontKey FontKey::of (const juce::Font& font)
{
    return { font.getTypefaceName(), font.getTypefaceStyle(), font.getHeight(), font.getHorizontalScale(), font.getExtraKerningFactor(),
             font.isUnderlined() };
}

bool FontKey::operator== (const FontKey& other) const noexcept
{
    // Exact: a size a hair apart lays out apart.
    return juce::exactlyEqual (height, other.height) && juce::exactlyEqual (horizontalScale, other.horizontalScale)
           && juce::exactlyEqual (kerning, other.kerning) && underlined == other.underlined && name == other.name && style == other.style;
}

std::size_t FontKey::hash() const noexcept
{
    auto h = name.hash() * 31u + style.hash();

    for (const auto v : { height, horizontalScale, kerning })
        h = h * 31u + std::hash<float>() (v);

    // Doubling frees the lowest bit for the underline flag.
    return h * 2u + (underlined ? 1u : 0u);
}
