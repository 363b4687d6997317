#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// A font told by its description, to key what is measured or laid out in it: the framework's fonts
// have no order or hash of their own, and keeping one would keep its typeface past the framework's
// end. Message thread.
struct FontKey
{
    juce::String name, style;
    float height = 0.0f, horizontalScale = 1.0f, kerning = 0.0f;
    bool underlined = false;

    static FontKey of (const juce::Font& font);

    bool operator== (const FontKey& other) const noexcept;
    std::size_t hash() const noexcept;
};
