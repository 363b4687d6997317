#include "TextWidth.h"

#include <map>

namespace TextWidth
{
float of (const juce::Font& font, const juce::String& text)
{
    // The font is told by its description rather than kept, so no typeface outlives the framework.
    static std::map<juce::String, float> measured;

    const auto key = font.getTypefaceName() + ";" + font.getTypefaceStyle() + ";" + juce::String (font.getHeight(), 4) + ";"
                     + juce::String (font.getHorizontalScale(), 4) + ";" + juce::String (font.getExtraKerningFactor(), 4) + "\n"
                     + text;

    if (const auto found = measured.find (key); found != measured.end())
        return found->second;

    // Readouts take a few hundred texts at most; a full cache starts afresh rather than grow.
    if (measured.size() >= 1024)
        measured.clear();

    const auto width = juce::GlyphArrangement::getStringWidth (font, text);
    measured.emplace (key, width);
    return width;
}
} // namespace TextWidth
