/*
 * Turns a figure, three parameters and a morph position into a polyline. pathForFigure clamps its
 * inputs and branches on the kind: circle and lissajous are sampled here through traced, while the
 * polygon and the rectangle are handed to GeometricOutlines and DiceLinework. Only a polygon needs
 * random draws, and polygonFigure bakes them into the figure beforehand, so drawing at another t
 * gives the same shape at another stage.
 */
#include "DiceFigures.h"

#include "DiceLinework.h"

#include <algorithm>
#include <cmath>

namespace DiceFigures
{
namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr auto twoPi = juce::MathConstants<float>::twoPi;

// Samples segments + 1 angles from 0 to 2 pi inclusive, so a periodic pointAt ends where it began.
// segments must be above 0.
template <typename PointAt>
std::vector<Point> traced (int segments, PointAt pointAt)
{
    std::vector<Point> path;
    path.reserve (static_cast<std::size_t> (segments + 1));

    for (int i = 0; i <= segments; ++i)
        path.push_back (pointAt (twoPi * static_cast<float> (i) / static_cast<float> (segments)));

    return path;
}

struct LissajousRow
{
    float a, b, phi;
};

// Whole-number frequencies make each curve close after one turn.
constexpr LissajousRow lissajousRows[] = {
    { 1.0f, 2.0f, pi / 4.0f },
    { 3.0f, 2.0f, pi / 2.0f },
    { 2.0f, 3.0f, pi / 4.0f },
    { 1.0f, 3.0f, pi / 2.0f },
};
} // namespace

const char* nameOf (FigureKind kind)
{
    switch (kind)
    {
        case FigureKind::polygon:   return "polygon";
        case FigureKind::lissajous: return "lissajous";
        case FigureKind::rectangle: return "rectangle";
        case FigureKind::circle:    break;
    }

    return "circle";
}

Figure polygonFigure (juce::Random& rng)
{
    Figure figure;
    figure.kind = FigureKind::polygon;
    figure.polygon = GeometricOutlines::bakeRandomPolygon (rng);
    return figure;
}

std::vector<Point> pathForFigure (const Figure& figure, const std::array<float, 3>& params, float t, int segments)
{
    t = std::clamp (t, 0.0f, 1.0f);
    segments = std::clamp (segments, 64, 300);
    // Named copies rather than a structured binding: lambdas below capture them, which not every
    // compiler accepts of bindings.
    const auto p0 = params[0], p1 = params[1], p2 = params[2];

    switch (figure.kind)
    {
        case FigureKind::circle:
        {
            // A true circle at t = 0 that grows 3 to 6 lobes as t rises.
            const auto lobes = std::floor (4.0f * p0) + 3.0f;
            // At t = 1 the depth lies between 0.14 and 0.40, so the radius stays at about 0.6 or
            // more and the outline never reaches the centre.
            const auto depth = (0.14f + 0.26f * p2) * t;

            return traced (segments, [&] (float th)
                           {
                               // lobes is whole, so the outline closes: p0 = 0.5 gives floor (2) +
                               // 3 = 5 lobes. p1 only shifts them round.
                               const auto r = 1.0f + depth * std::sin (lobes * th + twoPi * p1);
                               return Point (r * std::cos (th), r * std::sin (th));
                           });
        }

        case FigureKind::lissajous:
        {
            // Four equal bands of p0 pick the row: 0.6 gives 2.4, so row 2.
            const auto& row = lissajousRows[std::clamp (static_cast<int> (4.0f * p0), 0, 3)];
            const auto wobble = (0.1f + 0.2f * p2) * t;

            return traced (segments, [&] (float th)
                           { return Point (std::sin (row.a * th + row.phi),
                                           std::sin (row.b * th) + wobble * std::sin ((row.a + 1.0f) * th + twoPi * p1)); });
        }

        case FigureKind::polygon:
            // An empty polygon (never baked) would have nothing to draw from.
            if (figure.polygon.order.empty())
                return {};

            return GeometricOutlines::randomPolygonPathAt (figure.polygon, t);

        case FigureKind::rectangle:
        {
            // A long rectangle, horizontal or vertical, that flattens as t rises.
            const auto r = (0.6f + 0.4f * p1) * (1.0f - 0.4f * t);
            // p2 = 0.3 gives 2.4, so start 2, a mid-side start with six points.
            const auto start = std::clamp (static_cast<int> (8.0f * p2), 0, 7);
            return p0 < 0.5f ? DiceLinework::rectangle (1.0f, r, start) : DiceLinework::rectangle (r, 1.0f, start);
        }
    }

    // Reached only by a value outside the enum.
    return {};
}
} // namespace DiceFigures
