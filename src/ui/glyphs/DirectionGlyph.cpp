/*
 * Turns a play direction into strokes, dice or bars placed by pixel offsets from the area's
 * centre. The straight directions share one shaft and differ only in their arrow heads, while the
 * dice are handed on to DiceIcon. The area's size is not used, only its centre.
 */
#include "DirectionGlyph.h"

#include "DiceIcon.h"
#include "GlyphGeometry.h"

#include <cmath>

namespace DirectionGlyph
{
namespace
{
constexpr auto halfLength = 5.5f;
constexpr auto headSize = 3.0f;

// pointing is 1 for right and -1 for left. A right tip at x = 5.5 from the centre gets its two
// barbs at x = 2.5, 3 px above and below.
void arrowHead (juce::Path& path, juce::Point<float> tip, float pointing)
{
    path.startNewSubPath (tip.x - pointing * headSize, tip.y - headSize);
    path.lineTo (tip);
    path.lineTo (tip.x - pointing * headSize, tip.y + headSize);
}
} // namespace

void draw (juce::Graphics& g, juce::Rectangle<float> area, PlayDirection direction, juce::Colour colour)
{
    if (! GlyphGeometry::isFinite (area))
        return;

    const auto c = area.getCentre();
    const auto left = c.x - halfLength;
    const auto right = c.x + halfLength;
    const auto stroke = GlyphGeometry::roundedStroke (1.5f);

    g.setColour (colour);

    juce::Path path;
    switch (direction)
    {
        case LaneDirection::forward:
        case LaneDirection::back:
        case LaneDirection::pingPong:
            path.startNewSubPath (left, c.y);
            path.lineTo (right, c.y);
            // Each test leaves out one direction, so pingPong passes both and gets two heads.
            if (direction != LaneDirection::back)
                arrowHead (path, { right, c.y }, 1.0f);
            if (direction != LaneDirection::forward)
                arrowHead (path, { left, c.y }, -1.0f);
            g.strokePath (path, stroke);
            break;

        case LaneDirection::meander:
        {
            // One and a half turns outwards from the centre.
            constexpr int segments = 48;
            path.startNewSubPath (c);
            for (int i = 1; i <= segments; ++i)
            {
                // Angle and radius grow together, so the turns are evenly spaced. Each step turns
                // 11.25 degrees, and the last point is at 3 pi, 5.5 px left of the centre.
                const auto t = static_cast<float> (i) / static_cast<float> (segments);
                const auto angle = 3.0f * juce::MathConstants<float>::pi * t;
                const auto radius = halfLength * t;
                path.lineTo (c.x + radius * std::cos (angle), c.y + radius * std::sin (angle));
            }
            g.strokePath (path, stroke);
            break;
        }

        case LaneDirection::random:
            // The dice keep a margin inside their square, so 13 px brings them to about the size
            // of the other glyphs.
            DiceIcon::draw (g, juce::Rectangle<float> (13.0f, 13.0f).withCentre (c), colour, 0, 1.5f);
            break;

        case LaneDirection::stepSequence:
        {
            // Bars 2 px wide at a 3 px pitch span 3 * 3 + 2 = 11 px, and the tallest is 11 px too.
            constexpr float heights[] { 4.0f, 8.0f, 6.0f, 11.0f };
            const auto floor = c.y + halfLength;
            for (int k = 0; k < 4; ++k)
                g.fillRect (juce::Rectangle<float> (left + 3.0f * static_cast<float> (k), floor - heights[k], 2.0f, heights[k]));
            break;
        }

        default:
            break;
    }
}
} // namespace DirectionGlyph
