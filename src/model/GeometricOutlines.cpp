/*
 * Computes polylines point by point, as new lists or appended to the caller's own, and keeps no
 * state between calls. The loops hand a point function to one shared sampler, while the Koch and
 * arrowhead curves enter through a function that clamps the depth before an unchecked recursion
 * does the work. A random polygon takes two stages: baking picks one of five families and fills
 * the per-vertex lists from the generator, then drawing blends those lists at a position without
 * using the generator. The sequence of random draws decides the shape, so adding, dropping or
 * moving one changes what a seed bakes.
 */
#include "GeometricOutlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace GeometricOutlines
{
namespace
{
constexpr float twoPi = 6.2831855f;

// The deepest recursion we unfold: far beyond what the catalogue uses (depth 3, order 4), and
// small enough that a stray argument cannot ask for millions of points.
constexpr int maxKochDepth = 8;
// At these limits one arrowhead takes 3^10 = 59049 steps and one Koch side 4^8 = 65536 points.
constexpr int maxArrowheadOrder = 10;

// Does not check i: a negative value would become a huge index, so randomPolygonPathAt tests for
// that before calling it.
std::size_t at (int i) noexcept { return static_cast<std::size_t> (i); }

template <typename PointFunction>
Outline sampledLoop (PointFunction&& pointAt)
{
    constexpr int steps = 1440;
    Outline points;
    points.reserve (steps + 1);

    // The <= samples the full turn as well as 0, so the loop closes by evaluation and its two ends
    // may differ by float rounding.
    for (int i = 0; i <= steps; ++i)
        points.push_back (pointAt (static_cast<float> (i) * twoPi / static_cast<float> (steps)));

    return points;
}

// Takes the root of the size and puts the sign back, so -0.25 gives -0.5. Zero and NaN both give
// 0.
float signedRoot (float v) noexcept
{
    const auto root = std::sqrt (std::abs (v));
    return v > 0.0f ? root : (v < 0.0f ? -root : 0.0f);
}

// Each call appends only its end point, so the start must already be in the list and the joints
// between the four parts appear once.
void kochSideUnchecked (Outline& points, Point a, Point b, int depth)
{
    if (depth <= 0)
    {
        points.push_back (b);
        return;
    }

    const auto d = (b - a) / 3.0f;
    const auto p1 = a + d;
    const auto p3 = a + d * 2.0f;
    // The offset from p1 is d turned 60 degrees clockwise: d = (1, 0) gives (0.5, -0.866), to the
    // right of travel. Swapping the signs of the two 0.866 terms would put the peaks on the other
    // side.
    const auto peak = p1 + Point (0.5f * d.x + 0.86602545f * d.y, -0.86602545f * d.x + 0.5f * d.y);

    kochSideUnchecked (points, a, p1, depth - 1);
    kochSideUnchecked (points, p1, peak, depth - 1);
    kochSideUnchecked (points, peak, p3, depth - 1);
    kochSideUnchecked (points, p3, b, depth - 1);
}

// Reads points.back(), so the list must not be empty; arrowhead makes sure of that before the
// recursion starts.
void forward (Turtle& turtle, float length)
{
    const auto heading = turtle.heading * radiansPerDegree;
    turtle.points.push_back (turtle.points.back() + Point (std::cos (heading), std::sin (heading)) * length);
}

// Joins three half-length copies, the outer two mirrored by the negated turn. At order 1 with
// heading 0 and turn 60, the steps head 0, 60 and 120 degrees. The heading is not restored: an odd
// order leaves it 2 * turn further on, an even one where it began, and the copy that follows
// builds on that.
void arrowheadUnchecked (Turtle& turtle, int order, float length, float turn)
{
    if (order <= 0)
    {
        forward (turtle, length);
        return;
    }

    arrowheadUnchecked (turtle, order - 1, length / 2.0f, -turn);
    turtle.heading += turn;
    arrowheadUnchecked (turtle, order - 1, length / 2.0f, turn);
    turtle.heading += turn;
    arrowheadUnchecked (turtle, order - 1, length / 2.0f, -turn);
}

// Fills angles and the all-1 start radii; the caller has sized nothing yet.
void placeVertices (RandomPolygon& polygon, int count, float rotation)
{
    // Every list gets count entries here, with end radii equal to the start radii and no drift. A
    // bake that leaves one of them alone therefore gets vertices that do not change in that
    // respect.
    polygon.order.resize (at (count));
    std::iota (polygon.order.begin(), polygon.order.end(), 0);
    polygon.angles.resize (at (count));
    polygon.startRadii.assign (at (count), 1.0f);
    polygon.endRadii.assign (at (count), 1.0f);
    polygon.angleDrift.assign (at (count), 0.0f);

    for (int i = 0; i < count; ++i)
        polygon.angles[at (i)] = static_cast<float> (i) * 360.0f / static_cast<float> (count) + rotation;
}

void bakeIrregular (RandomPolygon& polygon, juce::Random& random)
{
    const auto count = random.nextInt (6) + 4;
    placeVertices (polygon, count, random.nextFloat() * 360.0f);

    // Drift stays within a quarter of the vertex spacing either way, so neighbours cannot swap
    // places. With 4 vertices the spacing is 90 degrees, the drift at most 22.5, and two
    // neighbours stay at least 45 apart.
    const auto driftRange = (360.0f / static_cast<float> (count)) * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        polygon.endRadii[at (i)] = random.nextFloat() * 0.45f + 0.55f;
        polygon.angleDrift[at (i)] = (random.nextFloat() - 0.5f) * driftRange;
    }
}

void bakeSpikyStar (RandomPolygon& polygon, juce::Random& random)
{
    // Gives an even count from 10 to 18, which the alternation of outer and inner vertices needs
    // to close without two outer ones meeting.
    const auto count = 2 * random.nextInt (5) + 10;
    const auto inner = random.nextFloat() * 0.35f + 0.35f;
    placeVertices (polygon, count, random.nextFloat() * 360.0f + 90.0f);

    const auto driftRange = (360.0f / static_cast<float> (count)) * 0.15f;
    for (int i = 0; i < count; ++i)
    {
        // Even vertices end near 1 and odd ones near inner, each moved by up to 0.03, so a tip can
        // reach slightly beyond the unit circle.
        polygon.endRadii[at (i)] = (random.nextFloat() - 0.5f) * 0.06f + (i % 2 != 0 ? inner : 1.0f);
        polygon.angleDrift[at (i)] = (random.nextFloat() - 0.5f) * driftRange;
    }
}

void bakeStar (RandomPolygon& polygon, juce::Random& random)
{
    static constexpr std::array<int, 4> counts { 5, 7, 8, 9 };
    const auto count = counts[at (random.nextInt (4))];

    // Only steps that share no factor with count are kept, because others would return to vertex 0
    // before visiting every vertex. 7 points allow 2 and 3, and 9 points allow 2 and 4.
    std::vector<int> steps;
    for (int j = 2; j <= std::max (2, count / 2); ++j)
        if (std::gcd (j, count) == 1)
            steps.push_back (j);

    // The step is drawn even when only one fits (5 and 8 points): the draw keeps the generator in
    // the same place for every count, and stored polygons depend on it.
    const auto step = steps[at (random.nextInt (static_cast<int> (steps.size())))];

    placeVertices (polygon, count, random.nextFloat() * 360.0f + 90.0f);

    // With 5 points and step 2 the order is 0, 2, 4, 1, 3. The order applies at every position, so
    // the outline is already a star at position 0.
    for (int i = 0; i < count; ++i)
        polygon.order[at (i)] = (i * step) % count;

    for (int i = 0; i < count; ++i)
        polygon.endRadii[at (i)] = (random.nextFloat() - 0.5f) * 0.12f + 1.0f;
}

void bakeSymmetric (RandomPolygon& polygon, juce::Random& random)
{
    // Drawn before the branch, so both kinds of symmetry take their rotation from the same draw.
    const auto rotation = random.nextFloat() * 360.0f;

    if (random.nextBool())
    {
        // Mirror-symmetric: vertex k and vertex count - k share a level.
        const auto a = random.nextInt (4);
        const auto count = 2 * a + 6;

        // The mirror needs count / 2 + 1 levels, which is a + 4. For a = 0 there are 6 vertices
        // and 4 levels, used as 0, 1, 2, 3, 2, 1.
        std::vector<float> levels (at (a + 4));
        for (auto& level : levels)
            level = random.nextFloat() * 0.45f + 0.55f;

        placeVertices (polygon, count, rotation);
        for (int k = 0; k < count; ++k)
            polygon.endRadii[at (k)] = levels[at (std::min (k, count - k))];
    }
    else
    {
        // Rotationally symmetric: a pattern of period radii repeated lobes times.
        const auto period = random.nextInt (3) + 2;
        const auto lobes = random.nextInt (4) + 3;
        const auto count = lobes * period;

        std::vector<float> pattern (at (period));
        for (auto& value : pattern)
            value = random.nextFloat() * 0.5f + 0.5f;

        placeVertices (polygon, count, rotation);
        // count is a whole multiple of period, so the pattern also continues unbroken from the
        // last vertex to the first.
        for (int k = 0; k < count; ++k)
            polygon.endRadii[at (k)] = pattern[at (k % period)];
    }
}

void bakeAlternating (RandomPolygon& polygon, juce::Random& random)
{
    static constexpr std::array<int, 5> counts { 3, 5, 6, 7, 8 };
    const auto count = counts[at (random.nextInt (5))];
    const auto inner = random.nextFloat() * 0.45f + 0.15f;
    placeVertices (polygon, count, random.nextFloat() * 360.0f);

    // With an odd count the last vertex and the first are both outer ones.
    for (int i = 0; i < count; ++i)
        polygon.endRadii[at (i)] = i % 2 != 0 ? inner : 1.0f;
}
} // namespace

Point unitCirclePoint (float degrees) noexcept
{
    const auto radians = degrees * radiansPerDegree;
    return { std::cos (radians), std::sin (radians) };
}

Outline regularPolygon (int n, float startDegrees)
{
    if (n < 1)
        return {};

    Outline points;
    points.reserve (at (n + 1));

    for (int i = 0; i < n; ++i)
        points.push_back (unitCirclePoint (static_cast<float> (i) * 360.0f / static_cast<float> (n) + startDegrees));

    // Copying the first point closes the outline exactly, where evaluating it again 360 degrees on
    // could differ by rounding.
    points.push_back (points.front());
    return points;
}

// A step that shares a factor with n retraces a smaller figure: n = 6 with step 2 goes round one
// triangle twice.
Outline starPolygon (int n, int step)
{
    if (n < 1)
        return {};

    Outline points;
    points.reserve (at (n + 1));

    for (int k = 0; k < n; ++k)
        points.push_back (unitCirclePoint (static_cast<float> (k) * static_cast<float> (step) * 360.0f / static_cast<float> (n) + 90.0f));

    points.push_back (points.front());
    return points;
}

Outline astroid()
{
    return sampledLoop ([] (float th)
                        {
                            const auto c = std::cos (th);
                            const auto s = std::sin (th);
                            return Point (c * c * c, s * s * s);
                        });
}

// The distance from the origin runs between 1 and 3, with a cusp at (0, 3) for th = 0.
Outline deltoid()
{
    return sampledLoop ([] (float th)
                        { return Point (std::sin (2.0f * th) - 2.0f * std::sin (th),
                                        2.0f * std::cos (th) + std::cos (2.0f * th)); });
}

// The cusp sits at the origin and the lowest point at (0, -2), so this loop is not centred.
Outline cardioid()
{
    return sampledLoop ([] (float th)
                        {
                            const auto r = 1.0f - std::sin (th);
                            return Point (r * std::cos (th), r * std::sin (th));
                        });
}

Outline nephroid()
{
    return sampledLoop ([] (float th)
                        { return Point (3.0f * std::cos (th) - std::cos (3.0f * th),
                                        3.0f * std::sin (th) - std::sin (3.0f * th)); });
}

Outline squircle()
{
    return sampledLoop ([] (float th)
                        { return Point (signedRoot (std::cos (th)), signedRoot (std::sin (th))); });
}

void kochSide (Outline& points, Point a, Point b, int depth)
{
    kochSideUnchecked (points, a, b, std::clamp (depth, 0, maxKochDepth));
}

// The corners run counter-clockwise, which makes the right-hand peaks point outwards. Each side
// ends on the exact corner it was given, so the last point equals the first.
Outline kochSnowflake()
{
    const auto top = unitCirclePoint (90.0f);
    const auto left = unitCirclePoint (210.0f);
    const auto right = unitCirclePoint (330.0f);

    Outline points { top };
    points.reserve (1 + 3 * 64);
    kochSide (points, top, left, 3);
    kochSide (points, left, right, 3);
    kochSide (points, right, top, 3);
    return points;
}

void arrowhead (Turtle& turtle, int order, float length, float turnDegrees)
{
    if (turtle.points.empty())
        turtle.points.push_back ({});

    arrowheadUnchecked (turtle, std::clamp (order, 0, maxArrowheadOrder), length, turnDegrees);
}

Outline sierpinskiArrowhead()
{
    Turtle turtle;
    turtle.points.reserve (82);
    turtle.points.push_back ({ 0.0f, 0.0f });
    arrowhead (turtle, 4, 1.0f, 60.0f);
    // A member of a local is not moved by a plain return, so without std::move the points would be
    // copied.
    return std::move (turtle.points);
}

// The first draw picks the family, so reordering the cases would change the polygon a given
// generator state yields.
RandomPolygon bakeRandomPolygon (juce::Random& random)
{
    RandomPolygon polygon;

    switch (random.nextInt (5))
    {
        case 0: bakeIrregular (polygon, random); break;
        case 1: bakeSpikyStar (polygon, random); break;
        case 2: bakeStar (polygon, random); break;
        case 3: bakeSymmetric (polygon, random); break;
        default: bakeAlternating (polygon, random); break;
    }

    return polygon;
}

Outline randomPolygonPathAt (const RandomPolygon& polygon, float t)
{
    // Any comparison with NaN is false, which sends it to 0.
    t = t > 0.0f ? std::min (t, 1.0f) : 0.0f;

    // The shortest list sets the limit, so lists of unequal length are never read past their end.
    const auto vertices = std::min ({ polygon.angles.size(), polygon.startRadii.size(),
                                      polygon.endRadii.size(), polygon.angleDrift.size() });
    Outline points;
    points.reserve (polygon.order.size() + 1);

    for (const auto k : polygon.order)
    {
        if (k < 0 || at (k) >= vertices)
            continue;

        const auto i = at (k);
        const auto angle = (polygon.angles[i] + polygon.angleDrift[i] * t) * radiansPerDegree;
        // A vertex going from 1 to 0.6 has radius 0.8 at t = 0.5.
        const auto radius = polygon.startRadii[i] + (polygon.endRadii[i] - polygon.startRadii[i]) * t;
        points.push_back (Point (std::cos (angle), std::sin (angle)) * radius);
    }

    if (! points.empty())
        points.push_back (points.front());

    return points;
}
} // namespace GeometricOutlines
