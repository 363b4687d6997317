#include "TextWidth.h"

#include <map>
#include <tuple>

namespace TextWidth
{
namespace
{
// The font is told by its description rather than kept, so no typeface outlives the framework.
// Compared field by field: formatting the sizes into one text cost more than the measuring saved.
using Key = std::tuple<juce::String, juce::String, float, float, float, juce::String>;
} // namespace

float of (const juce::Font& font, const juce::String& text)
{
    static std::map<Key, float> measured;

    Key key { font.getTypefaceName(), font.getTypefaceStyle(), font.getHeight(), font.getHorizontalScale(),
              font.getExtraKerningFactor(), text };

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
