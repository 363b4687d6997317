/*
 * Turns a shape preset into evenly spaced gesture samples inside a target rectangle. trace drives
 * the path: fineOutline builds a dense outline in whatever coordinates suit the shape, extentOf
 * measures it, each axis is scaled to the rectangle separately, and resampleEvenly walks the
 * result at equal arc length. An outline comes from a point list (generated) or, when that returns
 * nothing, from a function of t (parametric). Resampling expects a closed outline to end on its
 * first point. The menu queries read one constant catalogue, partly through tables built on first
 * use.
 */
#include "GestureShapes.h"

#include "GeometricOutlines.h"
#include "GestureData.h"
#include "SeededRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace GestureShapes
{
namespace
{
using GeometricOutlines::unitCirclePoint;

constexpr float pi = 3.14159265f;
constexpr float twoPi = 6.2831855f;

// Casts an index for the containers; a negative one would wrap to a huge value, so callers pass 0
// or more.
std::size_t at (int i) noexcept { return static_cast<std::size_t> (i); }

// Plain pointers keep a row usable in the constexpr catalogue. That array has a fixed size: a row
// too many fails to compile, but a row too few would leave a last entry with id 0 (square) and
// null texts.
struct Row
{
    GestureShapePreset id;
    const char* name;
    const char* category;
};

// Menu order; the names and categories are the menu's own texts.
constexpr std::array<Row, numGestureShapePresets> catalogue { {
    { GestureShapePreset::square, "Square", "Basic" },
    { GestureShapePreset::triangle, "Triangle", "Basic" },
    { GestureShapePreset::circle, "Circle", "Basic" },
    { GestureShapePreset::diamond, "Diamond", "Basic" },
    { GestureShapePreset::star, "Star", "Basic" },
    { GestureShapePreset::heart, "Heart", "Basic" },
    { GestureShapePreset::randomPolygon, "Random Polygon", "Basic" },
    { GestureShapePreset::figureEight, "Figure-8", "Curves" },
    { GestureShapePreset::infinity, "Infinity", "Curves" },
    { GestureShapePreset::lissajous32, "Lissajous 3:2", "Curves" },
    { GestureShapePreset::rose3, "Rose (3-petal)", "Curves" },
    { GestureShapePreset::rose5, "Rose (5-petal)", "Curves" },
    { GestureShapePreset::spirograph, "Spirograph", "Curves" },
    { GestureShapePreset::trefoil, "Trefoil", "Curves" },
    { GestureShapePreset::spiral, "Spiral", "Curves" },
    { GestureShapePreset::doubleSpiral, "Double Spiral", "Curves" },
    { GestureShapePreset::zigZag, "Zig-Zag", "Curves" },
    { GestureShapePreset::spring, "Spring", "Curves" },
    { GestureShapePreset::flower, "Flower", "Symbols" },
    { GestureShapePreset::teardrop, "Teardrop", "Symbols" },
    { GestureShapePreset::crescentMoon, "Crescent Moon", "Symbols" },
    { GestureShapePreset::cloud, "Cloud", "Symbols" },
    { GestureShapePreset::lightningBolt, "Lightning Bolt", "Symbols" },
    { GestureShapePreset::arrow, "Arrow", "Symbols" },
    { GestureShapePreset::helix, "Helix", "Symbols" },
    { GestureShapePreset::flyingSaucer, "Flying Saucer", "Symbols" },
    { GestureShapePreset::pentagon, "Pentagon", "Geometric" },
    { GestureShapePreset::hexagon, "Hexagon", "Geometric" },
    { GestureShapePreset::octagon, "Octagon", "Geometric" },
    { GestureShapePreset::pentagram, "Pentagram", "Geometric" },
    { GestureShapePreset::hexagramUnicursal, "Hexagram (Unicursal)", "Geometric" },
    { GestureShapePreset::heptagram, "Heptagram", "Geometric" },
    { GestureShapePreset::octagram, "Octagram", "Geometric" },
    { GestureShapePreset::astroid, "Astroid", "Geometric" },
    { GestureShapePreset::deltoid, "Deltoid", "Geometric" },
    { GestureShapePreset::cardioid, "Cardioid", "Geometric" },
    { GestureShapePreset::nephroid, "Nephroid", "Geometric" },
    { GestureShapePreset::squircle, "Squircle", "Geometric" },
    { GestureShapePreset::gear, "Gear", "Geometric" },
    { GestureShapePreset::cube, "Cube", "Geometric" },
    { GestureShapePreset::squareSpiral, "Square Spiral", "Patterns" },
    { GestureShapePreset::greekKey, "Greek Key", "Patterns" },
    { GestureShapePreset::kochSnowflake, "Koch Snowflake", "Patterns" },
    { GestureShapePreset::hilbertCurve, "Hilbert Curve", "Patterns" },
    { GestureShapePreset::sierpinskiArrowhead, "Sierpinski Arrowhead", "Patterns" },
    { GestureShapePreset::nestedTriangles, "Nested Triangles", "Patterns" },
} };

// Built once from the catalogue on the first call and kept for the life of the program, so infoFor
// can hand out references into it.
const std::vector<Info>& infoTable()
{
    static const std::vector<Info> table = []
    {
        std::vector<Info> rows;
        rows.reserve (catalogue.size());
        for (const auto& row : catalogue)
            rows.push_back ({ row.id, row.name, row.category });
        return rows;
    }();
    return table;
}

//==============================================================================
// Parametric outlines: a point for each t in 0..1, sampled at 2001 points.

using PointFunction = Point (*) (float t);

// Also what fineOutline falls back to for a preset that neither switch names.
Point circlePoint (float t)
{
    const auto th = twoPi * t;
    return { std::cos (th), std::sin (th) };
}

// Starts in the notch at (0, 5) and reaches the lower tip (0, -17) at t = 0.5. Such large values
// are fine here, since trace scales an outline by its measured extent.
Point heartPoint (float t)
{
    const auto th = twoPi * t;
    const auto s = std::sin (th);
    return { 16.0f * s * s * s,
             13.0f * std::cos (th) - 5.0f * std::cos (2.0f * th) - 2.0f * std::cos (3.0f * th) - std::cos (4.0f * th) };
}

// x swings twice while y swings once, so the path crosses the centre at t = 0 and again at t =
// 0.5, with one lobe on each side in y.
Point figureEightPoint (float t)
{
    const auto th = twoPi * t;
    return { 0.5f * std::sin (2.0f * th), std::sin (th) };
}

Point infinityPoint (float t)
{
    const auto th = twoPi * t;
    const auto s = std::sin (th);
    const auto c = std::cos (th);
    // Stays between 1 and 2, so the divisions below cannot hit 0.
    const auto d = 1.0f + s * s;
    return { c / d, s * c / d };
}

Point lissajousPoint (float t)
{
    const auto th = twoPi * t;
    return { std::cos (3.0f * th), std::sin (2.0f * th) };
}

// Half a turn is enough for an odd petal count, because a negative radius draws the petals on the
// opposite side; an even count would need the full turn. The half-pi shift puts one petal straight
// along +y and makes the path start and end at the centre.
template <int petals>
Point rosePoint (float t)
{
    const auto phi = pi * t;
    const auto r = std::cos (static_cast<float> (petals) * (phi - 0.5f * pi));
    return { r * std::cos (phi), r * std::sin (phi) };
}

Point spirographPoint (float t)
{
    // Three turns of u make exactly two turns of 2u / 3, so both terms are back at their start at
    // t = 1 and the curve closes.
    const auto u = 3.0f * twoPi * t;
    return { 5.0f * std::sin (2.0f * u / 3.0f) - 2.0f * std::sin (u),
             2.0f * std::cos (u) + 5.0f * std::cos (2.0f * u / 3.0f) };
}

Point trefoilPoint (float t)
{
    const auto th = twoPi * t;
    return { std::sin (th) + 2.0f * std::sin (2.0f * th), 2.0f * std::cos (2.0f * th) - std::cos (th) };
}

Point spiralPoint (float t)
{
    // Two and a half turns while the radius grows from 0 to 1, so the path ends at (-1, 0).
    const auto a = 2.5f * twoPi * t;
    return { t * std::cos (a), t * std::sin (a) };
}

Point doubleSpiralPoint (float t)
{
    // s runs from -1 to 1 and the angle depends only on its size, so the two arms are point
    // reflections of each other and join at the centre at t = 0.5.
    const auto s = 2.0f * t - 1.0f;
    const auto a = 1.6f * std::abs (s) * twoPi;
    return { s * std::cos (a), s * std::sin (a) };
}

Point springPoint (float t)
{
    // Runs from pi / 2 to 15 pi, seven and a quarter turns. Where cos (a) exceeds 0.2 / 0.45, x
    // moves backwards, and that makes the loops of the coil.
    const auto a = 45.553093f * t + 0.5f * pi;
    return { 0.2f * a - 0.45f * std::sin (a), -1.1f * std::cos (a) };
}

Point flowerPoint (float t)
{
    const auto th = twoPi * t;
    // The absolute value repeats every 72 degrees, which gives five petals with sharp creases
    // between them. The radius stays within 0.68 to 1, and the shift points one petal along +y.
    const auto r = 0.68f + 0.32f * std::abs (std::cos (2.5f * (th - 0.5f * pi)));
    return { r * std::cos (th), r * std::sin (th) };
}

// The half-angle factor never turns negative over the turn and vanishes at both ends, which
// pinches the curve into a point at (0, 1) and leaves the other end round.
Point teardropPoint (float t)
{
    const auto th = twoPi * t;
    return { 0.8f * std::sin (th) * std::sin (0.5f * th), std::cos (th) };
}

Point crescentPoint (float t)
{
    if (t < 0.5f)
    {
        // The outer arc, from 60 degrees round the left to 300.
        const auto a = 2.0f * t * 4.1887903f + 1.0471976f;
        return { std::cos (a), std::sin (a) };
    }

    // The inner arc back up, through the outer arc's two ends.
    const auto r = std::hypot (0.08f, 0.86602545f);
    // The outer arc ends at (0.5, +-0.866), 0.08 to the right of this arc's centre at x = 0.42, so
    // r is about 0.87. The angle falls from about 275 degrees to about 85, passing the left side
    // at x = -0.45.
    const auto a = 4.804504f - 2.0f * (t - 0.5f) * 3.3258224f;
    return { 0.42f + r * std::cos (a), r * std::sin (a) };
}

// The cloud as a yes or no test: everything below the flat base at y = -0.38 is out, then a point
// counts when it lies in one of four disks or in the slab that joins them. cloudPoint finds the
// edge by probing this.
bool insideCloud (Point p) noexcept
{
    if (p.y < -0.38f)
        return false;

    struct Disk
    {
        float x, y, radiusSquared;
    };

    static constexpr std::array<Disk, 4> puffs { { { -0.62f, -0.05f, 0.1089f },
                                                   { -0.18f, 0.22f, 0.2116f },
                                                   { 0.34f, 0.18f, 0.16f },
                                                   { 0.7f, -0.08f, 0.09f } } };

    for (const auto& d : puffs)
    {
        const auto dx = p.x - d.x;
        const auto dy = p.y - d.y;
        if (dx * dx + dy * dy <= d.radiusSquared)
            return true;
    }

    // The two middle disks end above the base, at about -0.24 and -0.22; this slab fills the space
    // under them.
    return p.x >= -0.62f && p.x <= 0.7f && p.y <= 0.0f;
}

Point cloudPoint (float t)
{
    const Point centre { 0.04f, -0.02f };
    const auto th = twoPi * t;
    const Point direction { std::cos (th), std::sin (th) };

    // Walk in from outside to the first inside point, then bisect the step that crossed the edge.
    auto inside = 0.0f;
    // Probes from radius 1.6 down to 0 in steps of 0.02. Coming from outside finds the outermost
    // edge even where a ray leaves one puff and enters another. The centre itself lies in the
    // slab, so a ray finds an inside point at the latest there.
    for (int k = 0; k <= 80; ++k)
    {
        const auto r = 1.6f - 0.02f * static_cast<float> (k);
        if (insideCloud (centre + direction * r))
        {
            inside = r;
            break;
        }
    }

    // The probe before the hit was outside, so the edge lies between the two radii. Each round
    // keeps one end on either side and halves the gap; 16 rounds shrink 0.02 to about 0.0000003.
    auto outside = inside + 0.02f;
    for (int round = 0; round < 16; ++round)
    {
        const auto middle = 0.5f * (inside + outside);
        if (insideCloud (centre + direction * middle))
            inside = middle;
        else
            outside = middle;
    }

    return centre + direction * inside;
}

// One strand goes from x = -1 to 1 over two sine waves, and the second returns with the sign
// flipped. The sine is 0 at both ends, so the strands meet there and the outline closes.
Point helixPoint (float t)
{
    if (t < 0.5f)
    {
        const auto u = 4.0f * t - 1.0f;
        return { u, 0.32f * std::sin (twoPi * (1.0f + u)) };
    }

    const auto u = 3.0f - 4.0f * t;
    return { u, -0.32f * std::sin (twoPi * (1.0f + u)) };
}

Outline sampled (PointFunction pointAt)
{
    constexpr int steps = 2000;
    Outline points;
    points.reserve (steps + 1);

    // The upper bound is included so that t reaches exactly 1; without it a closed curve would
    // miss its last piece and an open one its end.
    for (int i = 0; i <= steps; ++i)
        points.push_back (pointAt (static_cast<float> (i) / static_cast<float> (steps)));

    return points;
}

//==============================================================================
// Generated outlines.

Outline onUnitCircle (std::initializer_list<float> degrees)
{
    Outline points;
    points.reserve (degrees.size());
    for (const auto d : degrees)
        points.push_back (unitCirclePoint (d));
    return points;
}

// Repeats the first point so that the last edge becomes a real segment with its own length. An
// empty list stays empty, as it has no front to copy.
Outline closedLoop (Outline points)
{
    if (! points.empty())
        points.push_back (points.front());
    return points;
}

Outline star()
{
    Outline points;
    // Ten corners 36 degrees apart, starting at 90: even ones are tips at radius 1, odd ones
    // notches at 0.4.
    for (int i = 0; i < 10; ++i)
        points.push_back (unitCirclePoint (36.0f * static_cast<float> (i) + 90.0f) * (i % 2 == 0 ? 1.0f : 0.4f));
    return closedLoop (std::move (points));
}

Outline zigZag()
{
    Outline points;
    for (int i = 0; i <= 12; ++i)
    {
        // The heights repeat as 0, 1, 0, -1, so the 13 points make three full waves, beginning and
        // ending at 0.
        const auto y = i % 2 == 0 ? 0.0f : (i % 4 == 1 ? 1.0f : -1.0f);
        points.push_back ({ static_cast<float> (i) / 6.0f - 1.0f, y });
    }
    return points;
}

Outline gear()
{
    Outline points;
    points.reserve (51);

    for (int i = 0; i < 10; ++i)
    {
        const auto a = 36.0f * static_cast<float> (i) + 90.0f;
        points.push_back (unitCirclePoint (a - 10.8f) * 0.8f);
        points.push_back (unitCirclePoint (a - 6.12f));
        points.push_back (unitCirclePoint (a + 6.12f));
        points.push_back (unitCirclePoint (a + 10.8f) * 0.8f);
        points.push_back (unitCirclePoint (a + 18.0f) * 0.8f);
    }

    return closedLoop (std::move (points));
}

// Six outer corners and the centre give the nine visible edges in one stroke. Four of those points
// join three edges each, so a single stroke has to repeat one: the edge from the centre to 270
// degrees is drawn twice. The path ends at 30 degrees rather than at its start, hence its place
// among the open shapes.
Outline cube()
{
    const Point centre { 0.0f, 0.0f };
    return { unitCirclePoint (150.0f), unitCirclePoint (90.0f), unitCirclePoint (30.0f), centre,
             unitCirclePoint (270.0f), unitCirclePoint (210.0f), unitCirclePoint (150.0f), centre,
             unitCirclePoint (270.0f), unitCirclePoint (330.0f), unitCirclePoint (30.0f) };
}

Outline squareSpiral()
{
    Outline points { { -1.0f, -1.0f } };
    auto lo = -1.0f;
    auto hi = 1.0f;

    // Each pass draws one ring and stops its last side 0.25 short of the ring's start, level with
    // the next ring. The width goes 2, 1.5, 1, 0.5, 0, so there are four passes and the closing
    // point below is (0, 0). Quarters are exact in float, so the test does not depend on rounding.
    do
    {
        points.push_back ({ hi, lo });
        points.push_back ({ hi, hi });
        points.push_back ({ lo, hi });
        points.push_back ({ lo, lo + 0.25f });
        lo += 0.25f;
        hi -= 0.25f;
    } while (hi - lo > 0.375f);

    points.push_back ({ hi, lo });
    return points;
}

// Three hooks of six points, each 4 units after the last; the step from (a + 1, 0) to the next a
// runs along the base line. The two points after the loop add a final upright at x = 12.
Outline greekKey()
{
    Outline points;
    for (int i = 0; i < 3; ++i)
    {
        const auto a = 4.0f * static_cast<float> (i);
        points.insert (points.end(), { { a, 0.0f }, { a, 3.0f }, { a + 3.0f, 3.0f }, { a + 3.0f, 1.0f }, { a + 1.0f, 1.0f }, { a + 1.0f, 0.0f } });
    }
    points.push_back ({ 12.0f, 0.0f });
    points.push_back ({ 12.0f, 3.0f });
    return points;
}

// The cell of index d along the Hilbert curve on a side x side grid (side a power of two).
std::pair<int, int> hilbertCell (int side, int d) noexcept
{
    auto x = 0;
    auto y = 0;

    // Reads d two bits at a time, lowest first, each pair choosing a quadrant of a square of side
    // 2s. Indices 0, 1, 2, 3 give (0, 0), (0, 1), (1, 1), (1, 0). The loop runs on when d has
    // reached 0, because the swaps of the larger squares still have to be applied.
    for (int s = 1; s < side; s *= 2)
    {
        const auto rx = 1 & (d / 2);
        const auto ry = 1 & (d ^ rx);

        // Two of the four quadrants hold a turned copy of the smaller curve. Turning it before the
        // quadrant offset is added is what keeps neighbouring indices in neighbouring cells.
        if (ry == 0)
        {
            if (rx == 1)
            {
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap (x, y);
        }

        x += s * rx;
        y += s * ry;
        d /= 4;
    }

    return { x, y };
}

// Visits the 64 cells of an 8 x 8 grid from (0, 0) to (7, 0), left in grid units for trace to
// scale.
Outline hilbertCurve()
{
    Outline points;
    points.reserve (64);
    for (int d = 0; d < 64; ++d)
    {
        const auto [x, y] = hilbertCell (8, d);
        points.push_back ({ static_cast<float> (x), static_cast<float> (y) });
    }
    return points;
}

// Each triangle returns to its own apex, so the stroke moves to the next smaller one straight down
// x = 0. It ends at (0, 0.4), not at the start.
Outline nestedTriangles()
{
    Outline points;
    points.reserve (16);
    for (const auto r : { 1.0f, 0.8f, 0.6f, 0.4f })
    {
        points.push_back (Point (0.0f, 1.0f) * r);
        points.push_back (Point (-0.8660254f, -0.5f) * r);
        points.push_back (Point (0.8660254f, -0.5f) * r);
        points.push_back (Point (0.0f, 1.0f) * r);
    }
    return points;
}

// Half an ellipse, as is the top below. The max keeps the root from going NaN when rounding puts x
// just beyond 1.
float saucerUnderside (float x) noexcept { return -0.28f * std::sqrt (std::max (0.0f, 1.0f - x * x)); }
float saucerTop (float x) noexcept { return 0.22f * std::sqrt (std::max (0.0f, 1.0f - x * x)); }

// One loop from (-1, 0): the underside to the right, the top back to the left with the dome in the
// middle. The reserved count is the exact total: 1 start, 3 x 128 for the lights and the hull
// before them, 2 x 64, 64 for the dome and 64 for the last stretch, 641 in all.
Outline flyingSaucer()
{
    Outline points;
    points.reserve (641);

    auto profile = [&points] (float (*height) (float) noexcept, float from, float to)
    {
        // Starts at 1 because the point at `from` is already in the list; a repeat would add a
        // segment of no length.
        for (int k = 1; k <= 64; ++k)
        {
            const auto x = from + static_cast<float> (k) * (to - from) / 64.0f;
            points.push_back ({ x, height (x) });
        }
    };

    constexpr float lightRadius = 0.08f;
    constexpr float domeBase = 0.20163332f; // the top profile's height at x = +-0.4

    points.push_back ({ -1.0f, 0.0f });

    // The underside, with three lights hanging below it as half circles.
    auto a = -1.0f;
    for (const auto c : { -0.48f, 0.0f, 0.48f })
    {
        profile (saucerUnderside, a, c - lightRadius);

        // The half circle hangs from the hull's height at the light's centre, while the hull
        // curves. The point after the loop therefore uses the height at the light's right edge,
        // which puts the path back on the profile.
        const auto hull = saucerUnderside (c);
        for (int i = 1; i <= 63; ++i)
        {
            const auto phi = pi + static_cast<float> (i) * pi / 64.0f;
            points.push_back ({ c + lightRadius * std::cos (phi), hull + lightRadius * std::sin (phi) });
        }

        points.push_back ({ c + lightRadius, saucerUnderside (c + lightRadius) });
        a = c + lightRadius;
    }

    // 0.56 is the right edge of the last light, 0.48 + 0.08.
    profile (saucerUnderside, 0.56f, 1.0f);
    profile (saucerTop, 1.0f, 0.4f);

    for (int i = 1; i <= 63; ++i)
    {
        const auto phi = static_cast<float> (i) * pi / 64.0f;
        points.push_back ({ 0.4f * std::cos (phi), domeBase + 0.44f * std::sin (phi) });
    }
    points.push_back ({ -0.4f, domeBase });

    profile (saucerTop, -0.4f, -1.0f);
    return points;
}

// The one outline that uses the seed; the other presets ignore it.
Outline randomPolygon (std::int64_t seed)
{
    auto random = SeededRandom::fromSeed (seed);
    const auto polygon = GeometricOutlines::bakeRandomPolygon (random);
    return GeometricOutlines::randomPolygonPathAt (polygon, 1.0f);
}

// The outlines built from lists and the shared geometry; empty for the parametric ones.
Outline generated (GestureShapePreset preset, std::int64_t seed)
{
    using P = GestureShapePreset;

    // An empty result tells fineOutline to sample a function instead. A preset given a point list
    // here needs no entry in parametric, but one left out of both switches is drawn as a circle.
    switch (preset)
    {
        case P::square: return { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 }, { -1, -1 } };
        case P::triangle: return closedLoop (onUnitCircle ({ 90.0f, 210.0f, 330.0f }));
        case P::diamond: return { { 0, 1 }, { -0.72f, 0 }, { 0, -1 }, { 0.72f, 0 }, { 0, 1 } };
        case P::star: return star();
        case P::zigZag: return zigZag();
        case P::lightningBolt:
            return { { 0.15f, 1 }, { 0.62f, 1 }, { 0.22f, 0.18f }, { 0.58f, 0.18f }, { -0.38f, -1 }, { -0.06f, -0.1f }, { -0.42f, -0.1f }, { 0.15f, 1 } };
        case P::arrow:
            return { { -1, -0.22f }, { 0.25f, -0.22f }, { 0.25f, -0.58f }, { 1, 0 }, { 0.25f, 0.58f }, { 0.25f, 0.22f }, { -1, 0.22f }, { -1, -0.22f } };
        case P::randomPolygon: return randomPolygon (seed);
        case P::pentagon: return GeometricOutlines::regularPolygon (5, 90.0f);
        case P::hexagon: return GeometricOutlines::regularPolygon (6, 0.0f);
        case P::octagon: return GeometricOutlines::regularPolygon (8, 22.5f);
        case P::pentagram: return GeometricOutlines::starPolygon (5, 2);
        // Joining every second corner of six would fall apart into two triangles. This order
        // includes two diameters (210 to 30 and 150 to 330) and so visits all six corners in one
        // closed stroke.
        case P::hexagramUnicursal: return closedLoop (onUnitCircle ({ 90.0f, 210.0f, 30.0f, 270.0f, 150.0f, 330.0f }));
        case P::heptagram: return GeometricOutlines::starPolygon (7, 3);
        case P::octagram: return GeometricOutlines::starPolygon (8, 3);
        case P::astroid: return GeometricOutlines::astroid();
        case P::deltoid: return GeometricOutlines::deltoid();
        case P::cardioid: return GeometricOutlines::cardioid();
        case P::nephroid: return GeometricOutlines::nephroid();
        case P::squircle: return GeometricOutlines::squircle();
        case P::gear: return gear();
        case P::cube: return cube();
        case P::squareSpiral: return squareSpiral();
        case P::greekKey: return greekKey();
        case P::kochSnowflake: return GeometricOutlines::kochSnowflake();
        case P::hilbertCurve: return hilbertCurve();
        case P::sierpinskiArrowhead: return GeometricOutlines::sierpinskiArrowhead();
        case P::nestedTriangles: return nestedTriangles();
        case P::flyingSaucer: return flyingSaucer();

        case P::circle:
        case P::figureEight:
        case P::spiral:
        case P::heart:
        case P::lissajous32:
        case P::rose3:
        case P::rose5:
        case P::spirograph:
        case P::trefoil:
        case P::infinity:
        case P::doubleSpiral:
        case P::flower:
        case P::teardrop:
        case P::crescentMoon:
        case P::cloud:
        case P::spring:
        case P::helix:
        default:
            return {};
    }
}

PointFunction parametric (GestureShapePreset preset)
{
    using P = GestureShapePreset;

    switch (preset)
    {
        case P::heart: return heartPoint;
        case P::figureEight: return figureEightPoint;
        case P::infinity: return infinityPoint;
        case P::lissajous32: return lissajousPoint;
        case P::rose3: return rosePoint<3>;
        case P::rose5: return rosePoint<5>;
        case P::spirograph: return spirographPoint;
        case P::trefoil: return trefoilPoint;
        case P::spiral: return spiralPoint;
        case P::doubleSpiral: return doubleSpiralPoint;
        case P::spring: return springPoint;
        case P::flower: return flowerPoint;
        case P::teardrop: return teardropPoint;
        case P::crescentMoon: return crescentPoint;
        case P::cloud: return cloudPoint;
        case P::helix: return helixPoint;

        case P::circle:
        case P::square:
        case P::triangle:
        case P::diamond:
        case P::star:
        case P::zigZag:
        case P::lightningBolt:
        case P::arrow:
        case P::randomPolygon:
        case P::pentagon:
        case P::hexagon:
        case P::octagon:
        case P::pentagram:
        case P::hexagramUnicursal:
        case P::heptagram:
        case P::octagram:
        case P::astroid:
        case P::deltoid:
        case P::cardioid:
        case P::nephroid:
        case P::squircle:
        case P::gear:
        case P::cube:
        case P::squareSpiral:
        case P::greekKey:
        case P::kochSnowflake:
        case P::hilbertCurve:
        case P::sierpinskiArrowhead:
        case P::nestedTriangles:
        case P::flyingSaucer:
        default:
            return circlePoint;
    }
}

// Clamps to 0..1 and sends NaN to 0, so a bad rectangle cannot put NaN into a gesture.
float unitClamp (float v) noexcept { return v > 0.0f ? std::min (v, 1.0f) : 0.0f; }
} // namespace

// The ids in menu order, which differs from the order of their values.
const std::vector<GestureShapePreset>& allPresets()
{
    static const std::vector<GestureShapePreset> ids = []
    {
        std::vector<GestureShapePreset> list;
        list.reserve (catalogue.size());
        for (const auto& row : catalogue)
            list.push_back (row.id);
        return list;
    }();
    return ids;
}

// An id that the catalogue lacks gets the first row, Square, so the returned reference is valid in
// that case too.
const Info& infoFor (GestureShapePreset preset)
{
    const auto& table = infoTable();
    const auto found = std::find_if (table.begin(), table.end(), [preset] (const Info& row) { return row.id == preset; });
    return found != table.end() ? *found : table.front();
}

// These texts match the category column of the catalogue letter for letter; a renamed or added
// category has to change in both places.
const juce::StringArray& categories()
{
    static const juce::StringArray names { "Basic", "Curves", "Symbols", "Geometric", "Patterns" };
    return names;
}

bool isClosed (GestureShapePreset preset)
{
    using P = GestureShapePreset;
    // Lists the exceptions, so an unlisted preset counts as closed. The array size must match the
    // list: a spare slot would hold value 0 and turn the square into an open shape.
    static constexpr std::array<P, 10> open { P::spiral, P::zigZag, P::doubleSpiral, P::spring, P::cube,
                                              P::squareSpiral, P::greekKey, P::hilbertCurve,
                                              P::sierpinskiArrowhead, P::nestedTriangles };
    return std::find (open.begin(), open.end(), preset) == open.end();
}

Outline fineOutline (GestureShapePreset preset, std::int64_t seed)
{
    auto points = generated (preset, seed);

    if (! points.empty())
        return points;

    return sampled (parametric (preset));
}

// Starts from the first point so that the origin is not drawn into the box. No points give a
// default Extent.
Extent extentOf (const Outline& points)
{
    if (points.empty())
        return {};

    Extent box { points.front().x, points.front().x, points.front().y, points.front().y };
    for (const auto& p : points)
    {
        box.minX = std::min (box.minX, p.x);
        box.maxX = std::max (box.maxX, p.x);
        box.minY = std::min (box.minY, p.y);
        box.maxY = std::max (box.maxY, p.y);
    }
    return box;
}

// Stretches the outline to fill the target on both axes, so its own proportions are not kept. With
// a target from x = 0.25 and 0.5 wide, the square's -1..1 gives sx = 0.25, and its right side
// lands at 0.25 + 2 x 0.25 = 0.75.
Outline trace (GestureShapePreset preset, juce::Rectangle<float> target, int n, std::int64_t seed)
{
    if (n <= 0)
        return {};

    auto points = fineOutline (preset, seed);
    const auto [minX, maxX, minY, maxY] = extentOf (points);

    // An axis without extent collapses onto the rectangle's minimum rather than dividing by 0.
    const auto sx = maxX - minX > 0.000001f ? target.getWidth() / (maxX - minX) : 0.0f;
    const auto sy = maxY - minY > 0.000001f ? target.getHeight() / (maxY - minY) : 0.0f;

    // Done before resampling, so that the spacing is even in the stretched and clamped shape.
    // Parts of a target outside 0..1 are flattened onto the border.
    for (auto& p : points)
        p = { unitClamp (target.getX() + (p.x - minX) * sx), unitClamp (target.getY() + (p.y - minY) * sy) };

    return resampleEvenly (points, n, isClosed (preset));
}

// Places n samples at equal distances along the polyline. A running sum gives the length up to
// each point, and one forward pass finds the segment that holds each distance. Asking for more
// than GestureData::maxSamples yields that many.
Outline resampleEvenly (const Outline& polyline, int n, bool closed)
{
    if (n <= 0 || polyline.empty())
        return {};

    n = std::min (n, GestureData::maxSamples);

    // Relies on the empty check above, since size() - 1 would wrap. A single point gives 0
    // segments and a total of 0, and returns before any segment is read.
    const auto segments = polyline.size() - 1;
    std::vector<float> cumulative (polyline.size(), 0.0f);
    for (std::size_t i = 1; i < polyline.size(); ++i)
        cumulative[i] = cumulative[i - 1] + polyline[i].getDistanceFrom (polyline[i - 1]);

    const auto total = cumulative.back();
    Outline result (at (n), polyline.front());

    // Also catches a NaN length, so bad input gives a still point rather than a scatter.
    if (! (total > 0.000001f))
        return result;

    std::size_t segment = 0;
    for (int i = 0; i < n; ++i)
    {
        // A closed shape stops one step short, so that its start is not sampled twice when the
        // gesture repeats; an open one reaches both ends. The square with perimeter 8 and n = 4
        // gives the distances 0, 2, 4, 6, its four corners. An open line of length 8 needs n = 5
        // for the same step. A single open sample sits at the start.
        const auto u = closed ? static_cast<float> (i) / static_cast<float> (n)
                              : (n > 1 ? static_cast<float> (i) / static_cast<float> (n - 1) : 0.0f);
        const auto distance = u * total;

        // Forward only: the distances rise with i, so the search never looks back.
        while (segment + 1 < segments && cumulative[segment + 1] < distance)
            ++segment;

        const auto& a = polyline[segment];
        const auto& b = polyline[segment + 1];
        const auto length = cumulative[segment + 1] - cumulative[segment];

        // Reached when the polyline begins with repeated points and the distance is 0; the
        // division below would be 0 / 0.
        if (length <= 0.0f)
        {
            result[at (i)] = a;
            continue;
        }

        // For a segment from 2 to 4, distance 2.5 gives f = 0.25, a quarter of the way from a to
        // b. The clamp absorbs rounding in u * total, so no sample overshoots a segment.
        const auto f = std::clamp ((distance - cumulative[segment]) / length, 0.0f, 1.0f);
        result[at (i)] = a * (1.0f - f) + b * f;
    }

    return result;
}
} // namespace GestureShapes
