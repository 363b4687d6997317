/*
 * Draws one handle into a cached image and stamps it at each visible centre. paint picks the
 * display scale and asks sprite for the image, which is rebuilt only when the scale or either
 * palette colour has changed. Painting is const, so the cache is mutable.
 */
#include "WaveHandleStamp.h"

#include "WavePaint.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace
{
// Logical size of the stamp: a 7 px handle with 1 px spare all round.
constexpr float side = 9.0f;
} // namespace

const juce::Image& WaveHandleStamp::sprite (float scale) const
{
    const auto& palette = Theme::skinPalette;
    if (! image.isValid() || ! juce::exactlyEqual (imageScale, scale) || fill != palette.scopeTop || ring != palette.text)
    {
        // Rounded up so the edge is not cut off: 9 at scale 1.5 needs 14 pixels.
        const auto pixels = juce::roundToInt (std::ceil (side * scale));
        image = juce::Image (juce::Image::ARGB, pixels, pixels, true);
        juce::Graphics stamp (image);
        stamp.addTransform (juce::AffineTransform::scale (scale));
        const juce::Point<float> centre { side / 2.0f, side / 2.0f };
        WavePaint::fillDiscs (stamp, { centre }, 3.5f, palette.scopeTop);
        WavePaint::fillRings (stamp, { centre }, 2.75f, 1.5f, palette.text);
        imageScale = scale;
        fill = palette.scopeTop;
        ring = palette.text;
    }
    return image;
}

void WaveHandleStamp::paint (juce::Graphics& g, const std::vector<juce::Point<float>>& centres) const
{
    const auto scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto& stamp = sprite (scale);
    for (const auto& c : centres)
    {
        // A tick repaints only round the playheads: handles elsewhere are not even looked at.
        if (! g.clipRegionIntersects (juce::Rectangle<float> (side + 2.0f, side + 2.0f).withCentre (c).getSmallestIntegerContainer()))
            continue;
        // Snapped to whole physical pixels to keep the stamp sharp: x = 10.3 at scale 2 gives
        // 11.6, rounded to 12, which is 6 in logical units.
        const auto x = std::round ((c.x - side / 2.0f) * scale), y = std::round ((c.y - side / 2.0f) * scale);
        g.drawImageTransformed (stamp, juce::AffineTransform::scale (1.0f / scale).translated (x / scale, y / scale));
    }
}
