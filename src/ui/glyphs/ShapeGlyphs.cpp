/*
 * Turns gesture and wave presets into paths, and wraps such paths in painters for menus. A
 * painter's path is made once in a unit square and lives inside the returned callable. Each paint
 * places a copy in the area it is given, less fixed margins, and only then strokes it, so the line
 * width does not scale with the shape.
 */
#include "ShapeGlyphs.h"

#include "GlyphGeometry.h"
#include "model/GestureShapes.h"
#include "model/WaveShape.h"

#include <algorithm>

namespace ShapeGlyphs
{
namespace
{
constexpr int outlinePoints = 160;
constexpr int curveSegments = 96;
// Both builders pass this one constant, so the seed never makes two pictures of the same preset
// differ.
constexpr std::int64_t glyphSeed = 1;

const juce::Rectangle<float> unitArea { 0.0f, 0.0f, 1.0f, 1.0f };

// The path was made in the unit square: stretch it to the inner area (never to a negative size)
// and stroke it.
GlyphPainter stroking (juce::Path unitPath, float insetX, float insetY)
{
    return [path = std::move (unitPath), insetX, insetY] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        if (! GlyphGeometry::isFinite (area))
            return;

        auto placed = path;
        // Width and height scale apart, so an area that is not square changes the shape's
        // proportion. With a width of 20 and a margin of 1 the factor is 18, and a unit x of 0.5
        // lands 10 px from the left edge.
        placed.applyTransform (juce::AffineTransform::scale (std::max (area.getWidth() - 2.0f * insetX, 0.0f),
                                                             std::max (area.getHeight() - 2.0f * insetY, 0.0f))
                                   .translated (area.getX() + insetX, area.getY() + insetY));
        g.setColour (colour);
        g.strokePath (placed, GlyphGeometry::roundedStroke (1.25f));
    };
}
} // namespace

juce::Path gestureOutline (GestureShapePreset preset, juce::Rectangle<float> area)
{
    auto points = GestureShapes::fineOutline (preset, glyphSeed);

    if (points.empty())
        return {};

    const auto [minX, maxX, minY, maxY] = GestureShapes::extentOf (points);

    // The larger extent spans -1..1 and the other keeps its proportion.
    const juce::Point<float> middle ((minX + maxX) / 2.0f, (minY + maxY) / 2.0f);
    // For extents of 4 by 2 this is 2, giving x from -1 to 1 and y from -0.5 to 0.5. The floor
    // avoids a division by zero when all the points coincide.
    const auto halfExtent = std::max (std::max (maxX - minX, maxY - minY) / 2.0f, 1.0e-6f);
    for (auto& p : points)
        p = (p - middle) / halfExtent;

    const auto closed = GestureShapes::isClosed (preset);
    const auto even = GestureShapes::resampleEvenly (points, outlinePoints, closed);

    const auto c = area.getCentre();
    const auto half = GlyphGeometry::smallerSide (area) / 2.0f;

    juce::Path path;
    for (std::size_t i = 0; i < even.size(); ++i)
    {
        // The catalogue's y points up, the screen's down.
        const juce::Point<float> q (c.x + even[i].x * half, c.y - even[i].y * half);
        if (i == 0)
            path.startNewSubPath (q);
        else
            path.lineTo (q);
    }

    if (closed && ! path.isEmpty())
        path.closeSubPath();

    return path;
}

juce::Path waveformCurve (ShapePreset preset, juce::Rectangle<float> area)
{
    const auto wave = WaveShape::makePreset (preset, glyphSeed, 16);

    juce::Path path;
    // The loop includes its upper bound, so the curve is also evaluated at t = 1 and reaches the
    // right edge.
    for (int i = 0; i <= curveSegments; ++i)
    {
        const auto t = static_cast<double> (i) / curveSegments;
        const auto v = wave.evaluate (t);
        const juce::Point<float> q (area.getX() + static_cast<float> (t) * area.getWidth(), area.getBottom() - v * area.getHeight());
        if (i == 0)
            path.startNewSubPath (q);
        else
            path.lineTo (q);
    }
    return path;
}

GlyphPainter menuGlyph (GestureShapePreset preset)
{
    return stroking (gestureOutline (preset, unitArea), 1.0f, 1.0f);
}

GlyphPainter menuGlyph (ShapePreset preset)
{
    // The wave keeps 3 px above and below, where a full-height wave would touch the item's edges.
    return stroking (waveformCurve (preset, unitArea), 1.0f, 3.0f);
}
} // namespace ShapeGlyphs
