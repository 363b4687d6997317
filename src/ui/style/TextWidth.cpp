#include "TextWidth.h"

#include "FontKey.h"

#include <unordered_map>

namespace TextWidth
{
namespace
{
struct Key
{
    FontKey font;
    juce::String text;

    bool operator== (const Key& other) const noexcept { return text == other.text && font == other.font; }
};

// Hashed: a sorted store compared the fonts' names and sizes at every step of every look-up.
struct KeyHash
{
    std::size_t operator() (const Key& k) const noexcept { return k.font.hash() * 31u + k.text.hash(); }
};
} // namespace

float of (const juce::Font& font, const juce::String& text)
{
    static std::unordered_map<Key, float, KeyHash> measured;

    Key key { FontKey::of (font), text };

    if (const auto found = measured.find (key); found != measured.end())
        return found->second;

    // Readouts take a few hundred texts at most; a full cache starts afresh rather than grow.
    if (measured.size() >= 1024)
        measured.clear();

    const auto width = juce::GlyphArrangement::getStringWidth (font, text);
    measured.emplace (std::move (key), width);
    return width;
}
} // namespace TextWidth
