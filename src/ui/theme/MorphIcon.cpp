#include "MorphIcon.h"

#include "GlyphGeometry.h"

#include <algorithm>

namespace MorphIcon
{
namespace
{
using Point = juce::Point<float>;

// Three cubic segments from (0, 0.5) through (0.3, 0.5) and (0.66, 0.5) to (1, 0.5); the control
// points are the only difference between the plain and the morphed wave.
juce::Path wave (juce::Rectangle<float> square, const Point (&controls)[6])
{
    auto p = [square] (Point q)
    { return GlyphGeometry::at (square, q.x, q.y); };

    juce::Path path;
    path.startNewSubPath (p ({ 0.0f, 0.5f }));
    path.cubicTo (p (controls[0]), p (controls[1]), p ({ 0.3f, 0.5f }));
    path.cubicTo (p (controls[2]), p (controls[3]), p ({ 0.66f, 0.5f }));
    path.cubicTo (p (controls[4]), p (controls[5]), p ({ 1.0f, 0.5f }));
    return path;
}
} // namespace

void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto side = GlyphGeometry::smallerSide (area);

    if (! (side >= 8.0f) || ! GlyphGeometry::isFinite (area))
        return;

    // A 1.5 px margin on every side keeps the strokes inside the area.
    const auto d = std::max (side - 3.0f, 0.0f);
    const auto square = juce::Rectangle<float> (d, d).withCentre (area.getCentre());

    static constexpr Point plain[6] { { 0.08f, 0.3f }, { 0.22f, 0.3f }, { 0.38f, 0.7f }, { 0.58f, 0.7f }, { 0.76f, 0.3f }, { 0.9f, 0.3f } };
    static constexpr Point morphed[6] { { 0.08f, -0.05f }, { 0.22f, -0.05f }, { 0.38f, 0.45f }, { 0.58f, 0.45f }, { 0.76f, 0.75f }, { 0.9f, 0.75f } };

    g.setColour (colour.withMultipliedAlpha (0.4f));
    g.strokePath (wave (square, plain), GlyphGeometry::roundedStroke (1.2f));

    g.setColour (colour);
    g.strokePath (wave (square, morphed), GlyphGeometry::roundedStroke (1.5f));
}
} // namespace MorphIcon
