#include "KeptText.h"

#include <map>
#include <tuple>

namespace KeptText
{
namespace
{
// The font is told by its description, as the framework's fonts have no order of their own.
using Key = std::tuple<juce::String, juce::String, float, float, float, bool, juce::String, float, float, int, bool>;
} // namespace

void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification,
           bool useEllipses)
{
    if (text.isEmpty() || ! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    static std::map<Key, juce::GlyphArrangement> laidOut;

    const auto& font = g.getCurrentFont();
    Key key { font.getTypefaceName(), font.getTypefaceStyle(), font.getHeight(), font.getHorizontalScale(), font.getExtraKerningFactor(),
              font.isUnderlined(), text, area.getWidth(), area.getHeight(), justification.getFlags(),
              useEllipses };
    auto found = laidOut.find (key);

    if (found == laidOut.end())
    {
        // A few hundred texts at most; a full store starts afresh rather than grow.
        if (laidOut.size() >= 1024)
            laidOut.clear();

        juce::GlyphArrangement arrangement;
        arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), useEllipses);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), 0.0f, 0.0f, area.getWidth(), area.getHeight(), justification);
        found = laidOut.emplace (std::move (key), std::move (arrangement)).first;
    }

    found->second.draw (g, juce::AffineTransform::translation (area.getX(), area.getY()));
}
} // namespace KeptText
