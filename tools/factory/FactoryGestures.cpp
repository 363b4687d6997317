/*
 * Builds the factory XY gestures from formulas and returns them as ready FactoryEntry values. Each
 * category function describes its shapes as paths over one cycle, samples them through loop() or
 * strokes(), and pairs each result with its texts; all() joins the categories in order. Paths work
 * in doubles with 0..1 as the page, and clamping and rounding happen once, as strokes() stores
 * each sample. Random shapes take fixed seeds, so changing a seed, a harmonic range or the order
 * of draws changes the preset. A gesture's total length is 2048, 3072 or 4096 samples.
 */
#include "FactoryGestures.h"

#include "model/DiceComposer.h"
#include "model/GeometricOutlines.h"
#include "model/GestureShapes.h"
#include "model/SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

namespace FactoryGestures
{
namespace
{
using Point = juce::Point<double>;
using Path = std::function<Point (double)>; // position at 0 <= u < 1 along one stroke

constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// One pen-down stretch. The sample count is also its duration in milliseconds, so raising it slows
// the stroke as well as refining it. It must be positive for the stroke to add anything.
struct Stroke
{
    int samples;
    Path at;
};

// One sample per millisecond: stroke k's sample i sits at u = i / samples of its path.
GestureData strokes (const std::vector<Stroke>& list)
{
    GestureData gesture;

    for (const auto& stroke : list)
    {
        for (int i = 0; i < stroke.samples; ++i)
        {
            // The last sample sits one step short of u = 1: with 4096 samples it is 4095 / 4096. A
            // closed path therefore doesn't store its starting point twice, which would show as a
            // one-sample stall at the loop point.
            const auto p = stroke.at (static_cast<double> (i) / static_cast<double> (stroke.samples));
            // The flag is true for the first sample of each stroke and false for the rest, which
            // keeps separate strokes apart in the one gesture. factoryValue clamps to 0..1, so a
            // path that overshoots is flattened at the edge instead of being stored out of range.
            gesture.append (factoryValue (p.x), factoryValue (p.y), i == 0);
        }
    }

    return gesture;
}

// The one-stroke case of strokes(). The path is sampled before this returns, so nothing it
// captures has to live longer than the call.
GestureData loop (int samples, Path at)
{
    return strokes ({ { samples, std::move (at) } });
}

// Ease curve with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5. The clamp is part of
// the contract, since visiting() and the clave pass values beyond 1 and rely on getting a steady 1
// back.
double smooth (double x)
{
    x = std::clamp (x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// A bump that is 1 at its centre and about 0.61 one width away, so a factor in front is directly
// its height. It doesn't wrap round the cycle, so centres need to sit several widths from 0 and 1
// for the loop to join.
double gauss (double u, double centre, double width)
{
    const auto d = (u - centre) / width;
    return std::exp (-0.5 * d * d);
}

// 0 -> 1 -> 0 over one period.
double triangle (double u)
{
    // Taking the fraction lets callers pass several periods at once or add an offset: 1.3 gives f
    // = 0.3 and so 0.6, and -0.25 gives f = 0.75 and so 0.5.
    const auto f = u - std::floor (u);
    return f < 0.5 ? 2.0 * f : 2.0 - 2.0 * f;
}

// f is not limited here: 0 gives a, 1 gives b, and anything outside continues along the line, so
// callers ease or clamp it first.
Point lerp (Point a, Point b, double f)
{
    return a + (b - a) * f;
}

// A smooth loop in -1..1: a few harmonics of the cycle with seeded amplitudes and phases, so it
// joins itself at the loop point.
class LoopNoise
{
public:
    // Whole-number harmonics are what make the noise repeat exactly after one cycle. A low range
    // gives a slow wander, a high one a tremor.
    LoopNoise (std::int64_t seed, int firstHarmonic, int lastHarmonic)
    {
        auto random = SeededRandom::fromSeed (seed);

        for (int k = firstHarmonic; k <= lastHarmonic; ++k)
        {
            // Dividing by k makes higher harmonics weaker: harmonic 2 gets 0.25 to 0.5, harmonic
            // 10 gets 0.05 to 0.1. The amplitude is drawn before the phase, and swapping these
            // draws would give another curve for the same seed.
            harmonics.push_back (k);
            amplitudes.push_back ((0.5 + 0.5 * random.nextDouble()) / static_cast<double> (k));
            phases.push_back (twoPi * random.nextDouble());
        }

        // The sum's height depends on the seed, so it is measured over one cycle and scaled to a
        // peak of 1. This lets callers treat the factor they multiply by as the real reach of the
        // movement. The tiny starting value keeps the division defined if the sum is zero
        // throughout.
        double peak = 1.0e-9;
        for (int i = 0; i < 4096; ++i)
            peak = std::max (peak, std::abs (raw (static_cast<double> (i) / 4096.0)));

        scale = 1.0 / peak;
    }

    double operator() (double u) const { return raw (u) * scale; }

private:
    double raw (double u) const
    {
        double sum = 0.0;

        for (std::size_t k = 0; k < harmonics.size(); ++k)
            sum += amplitudes[k] * std::sin (twoPi * harmonics[k] * u + phases[k]);

        return sum;
    }

    // Parallel lists: index k describes the same harmonic in all three, so they must grow
    // together.
    std::vector<int> harmonics;
    std::vector<double> amplitudes, phases;
    double scale = 1.0;
};

// Re-times a path so that its speed follows weight (any positive function of u): the pen lingers
// where weight is small and hurries where it is large.
Path retimed (Path path, const std::function<double (double)>& weight, int resolution = 4096)
{
    // Entry i holds the time needed to reach position i / resolution, starting from 0, hence one
    // entry more than there are slices.
    std::vector<double> cumulative (static_cast<std::size_t> (resolution) + 1, 0.0);

    // Each slice costs 1 / speed, with the weight read at its middle. The lower limit on the
    // weight keeps a zero from producing an infinite time that would swallow the whole cycle.
    for (int i = 0; i < resolution; ++i)
        cumulative[static_cast<std::size_t> (i) + 1] = cumulative[static_cast<std::size_t> (i)]
                                                     + 1.0 / std::max (1.0e-6, weight ((i + 0.5) / resolution));

    // Time spent is the sum of 1 / speed; invert it so equal time steps give the new positions.
    const auto total = cumulative.back();

    // The table is captured by value because the returned path outlives this call. The weight
    // function itself is not needed after this point.
    return [path = std::move (path), cumulative, total, resolution] (double u)
    {
        // With two slices of weight 1 and 3 the table is 0, 1, 1.333. At u = 0.75 the target is 1,
        // so the pen has only reached the middle: the slow half takes three quarters of the time.
        const auto target = u * total;
        const auto it = std::upper_bound (cumulative.begin(), cumulative.end(), target);
        // upper_bound finds the first entry past the target, so the slice begins one before it.
        // The clamp covers u = 1, where no entry is greater and the search returns the end.
        const auto index = std::clamp (static_cast<int> (it - cumulative.begin()) - 1, 0, resolution - 1);
        const auto a = cumulative[static_cast<std::size_t> (index)];
        const auto b = cumulative[static_cast<std::size_t> (index) + 1];
        const auto f = b > a ? (target - a) / (b - a) : 0.0;
        return path ((index + f) / resolution);
    };
}

// Moves from each vertex to the next in the first part of its step, eased, and holds there for
// the rest: a step sequence in two dimensions. Vertex 0 is reached at the end of step 0.
Path visiting (std::vector<Point> vertices, double hold)
{
    // Needs at least one vertex, and a hold below 1, because the moving part of the step, 1 -
    // hold, is a divisor below.
    return [vertices = std::move (vertices), hold] (double u)
    {
        const auto count = static_cast<int> (vertices.size());
        const auto position = u * count;
        const auto k = std::clamp (static_cast<int> (std::floor (position)), 0, count - 1);
        const auto tau = position - k;
        // Adding count - 1 before the remainder gives the previous vertex and wraps step 0 back to
        // the last one. The gesture thus starts on the last vertex, and the loop closes without a
        // jump.
        const auto& from = vertices[static_cast<std::size_t> ((k + count - 1) % count)];
        const auto& to = vertices[static_cast<std::size_t> (k)];
        // With a hold of 0.75 the move fills the first quarter of the step: tau = 0.125 is
        // halfway, and from 0.25 on the ratio is 1 or more, which smooth() turns into standing
        // still on the vertex.
        return lerp (from, to, smooth (tau / (1.0 - hold)));
    };
}

// step is how many corners to advance each time. With 5 sides, 1 walks the pentagon, while 2 goes
// 90, 234, 378, 522, 666 degrees and draws the star. step and sides must share no factor, or some
// corners repeat and others are missed.
std::vector<Point> polygonVertices (int sides, int step, double radius, double startDegrees)
{
    std::vector<Point> vertices;

    for (int k = 0; k < sides; ++k)
    {
        // 360.0 comes first so that the whole product is done in doubles; k * step / sides by
        // itself would be an integer division and collapse most angles.
        const auto angle = (startDegrees + 360.0 * k * step / sides) * pi / 180.0;
        vertices.push_back ({ 0.5 + radius * std::cos (angle), 0.5 + radius * std::sin (angle) });
    }

    return vertices;
}

// A polyline stretched onto a box, then resampled evenly to n points.
std::vector<Point> fitted (const std::vector<juce::Point<float>>& outline, juce::Rectangle<float> box, int n, bool closed)
{
    if (outline.empty())
        return {};

    // Width and height are scaled separately, so the outline fills the box on both axes and its
    // own proportions are not kept.
    auto bounds = juce::Rectangle<float>::findAreaContainingPoints (outline.data(), static_cast<int> (outline.size()));
    std::vector<juce::Point<float>> placed;

    for (const auto& p : outline)
    {
        // An outline with no extent on an axis has nothing to scale, so it goes to the middle of
        // the box there, avoiding a division by zero.
        const auto fx = bounds.getWidth() > 0.0f ? (p.x - bounds.getX()) / bounds.getWidth() : 0.5f;
        const auto fy = bounds.getHeight() > 0.0f ? (p.y - bounds.getY()) / bounds.getHeight() : 0.5f;
        placed.push_back ({ box.getX() + fx * box.getWidth(), box.getY() + fy * box.getHeight() });
    }

    std::vector<Point> result;
    // Resampling comes after the stretch because uneven scaling changes the distances between
    // points; the other way round, the pen's speed would vary along the outline.
    for (const auto& p : GestureShapes::resampleEvenly (placed, n, closed))
        result.push_back ({ static_cast<double> (p.x), static_cast<double> (p.y) });

    return result;
}

// Steps through the list without interpolating. It is meant for a list as long as the stroke has
// samples, so that sample i reads point i; a shorter list would repeat points and move in stairs.
// The list must hold at least one point, as an element is read for whatever u comes in.
Path alongPoints (std::vector<Point> points)
{
    return [points = std::move (points)] (double u)
    {
        const auto index = std::clamp (static_cast<std::size_t> (u * static_cast<double> (points.size())), std::size_t { 0 }, points.size() - 1);
        return points[index];
    };
}

// n should equal the sample count given to loop(), as it does for both shapes that use this, so
// that each sample gets a point of its own.
Path catalogueOutline (GestureShapePreset preset, juce::Rectangle<float> box, int n)
{
    std::vector<Point> points;

    for (const auto& p : GestureShapes::trace (preset, box, n, 1))
        points.push_back ({ static_cast<double> (p.x), static_cast<double> (p.y) });

    return alongPoints (std::move (points));
}

// Leaves a margin of 0.1 on each side: shapes placed in it run from 0.1 to 0.9.
const juce::Rectangle<float> centreBox { 0.1f, 0.1f, 0.8f, 0.8f };

//==============================================================================
std::vector<FactoryEntry> orbits()
{
    const auto halo = loop (4096, [] (double u)
    {
        return Point { 0.5 + 0.4 * std::cos (twoPi * u), 0.5 + 0.4 * std::sin (twoPi * u) };
    });

    const auto lissajous = loop (4096, catalogueOutline (GestureShapePreset::lissajous32, centreBox, 4096));

    // Fast through the crossing, slow round the far ends of the two loops.
    const auto figureEight = loop (4096, [] (double u)
    {
        // The pace of w is 1 + 0.6 * cos (4 * pi * u): 1.6 at the crossings, u = 0 and 0.5, and
        // 0.4 at the far ends, u = 0.25 and 0.75. The factor must stay below 1, or w would run
        // backwards at the ends.
        const auto w = u + 0.6 * std::sin (2.0 * twoPi * u) / (2.0 * twoPi);
        return Point { 0.5 + 0.4 * std::sin (twoPi * w), 0.5 + 0.3 * std::sin (2.0 * twoPi * w) };
    });

    // A Kepler orbit: equal time steps in mean anomaly, so it whips round the near end.
    const auto comet = loop (4096, [] (double u)
    {
        constexpr double e = 0.75;
        const auto mean = twoPi * u;
        auto eccentric = mean;

        // Newton's method on Kepler's equation, E - e * sin E = M, which has no closed solution
        // for E. The divisor can't fall below 1 - e = 0.25, so the step is always defined.
        for (int i = 0; i < 30; ++i)
            eccentric -= (eccentric - e * std::sin (eccentric) - mean) / (1.0 - e * std::cos (eccentric));

        // Keep the orbit's own proportions: 0.9 across for the long axis.
        const auto x = std::cos (eccentric) - e; // -1 - e .. 1 - e
        // The short axis is sqrt (1 - e * e) = 0.66 of the long one. Scaled by the same 0.45 as X,
        // it gives Y from about 0.2 to 0.8 while X runs from 0.05 to 0.95. The fast near end is at
        // X = 0.95, where the loop starts.
        const auto y = std::sqrt (1.0 - e * e) * std::sin (eccentric);
        return Point { 0.05 + 0.45 * (x + 1.0 + e), 0.5 + 0.45 * y };
    });

    const auto moonPhase = loop (3072, catalogueOutline (GestureShapePreset::crescentMoon, centreBox, 3072));

    const auto weave = loop (4096, [] (double u)
    {
        // Whole numbers of swings on both axes bring the pen back to its start at u = 1. The same
        // holds for the other sine-built loops.
        return Point { 0.5 + 0.4 * std::sin (2.0 * twoPi * u), 0.5 + 0.35 * std::sin (5.0 * twoPi * u) };
    });

    const auto epicycle = loop (4096, [] (double u)
    {
        const auto a = twoPi * u;
        // The radii add up to 0.4 at the farthest and leave 0.16 at the nearest, so the curve
        // stays inside 0.1..0.9 and never reaches the centre.
        return Point { 0.5 + 0.28 * std::cos (a) + 0.12 * std::cos (6.0 * a), 0.5 + 0.28 * std::sin (a) + 0.12 * std::sin (6.0 * a) };
    });

    // A narrow ellipse run six times while its axis turns once.
    const auto precession = loop (4096, [] (double u)
    {
        // (ex, ey) is the pen's place on an upright ellipse, which the next line turns by the
        // angle a. Both 6 and 1 are whole turns, so the ellipse and its axis are back in place
        // together at the loop point.
        const auto a = twoPi * u;
        const auto ex = 0.4 * std::cos (6.0 * a);
        const auto ey = 0.12 * std::sin (6.0 * a);
        return Point { 0.5 + ex * std::cos (a) - ey * std::sin (a), 0.5 + ex * std::sin (a) + ey * std::cos (a) };
    });

    // Each row follows FactoryEntry's field order. The sampled gesture is the first member of the
    // drawing, and the other members stay empty or zero, here and in the other categories.
    return {
        { "Halo", "Tovrels", "Orbits", "An even circle: X and Y a quarter apart, for a filter and a pan together.", TovrelMode::tovrel, { halo, {}, 0, 0 } },
        { "Lissajous 3:2", "Tovrels", "Orbits", "X swings three times while Y swings twice, for two controls that weave in and out of step.", TovrelMode::tovrel, { lissajous, {}, 0, 0 } },
        { "Figure Eight Glide", "Tovrels", "Orbits", "An eight that slows at its outer ends and rushes through the crossing, for a pan that lingers at the sides.", TovrelMode::tovrel, { figureEight, {}, 0, 0 } },
        { "Comet", "Tovrels", "Orbits", "A long orbit that creeps far out and whips round the near end, for a filter with a sudden bright sweep.", TovrelMode::tovrel, { comet, {}, 0, 0 } },
        { "Moon Phase", "Tovrels", "Orbits", "A crescent traced once round, for a wavetable position on X and a filter on Y.", TovrelMode::tovrel, { moonPhase, {}, 0, 0 } },
        { "Weave", "Tovrels", "Orbits", "Y crosses five times for every two sweeps of X, for a pan woven against a tremolo depth.", TovrelMode::tovrel, { weave, {}, 0, 0 } },
        { "Epicycle", "Tovrels", "Orbits", "A circle with six small loops riding on it, for a slow pan with a quick shimmer on a second control.", TovrelMode::tovrel, { epicycle, {}, 0, 0 } },
        { "Precession", "Tovrels", "Orbits", "A narrow ellipse that turns once as it repeats, for two controls that slowly trade their roles.", TovrelMode::tovrel, { precession, {}, 0, 0 } },
    };
}

std::vector<FactoryEntry> pulses()
{
    // A monitor trace: X sweeps across while Y beats once.
    const auto heartbeat = loop (3072, [] (double u)
    {
        // Five bumps on a resting level of 0.32, the tallest reaching about 0.92 at u = 0.225.
        // They have all but died out at both ends of the cycle, so Y joins itself even though X
        // jumps back from right to left.
        const auto y = 0.32 + 0.06 * gauss (u, 0.12, 0.025) - 0.07 * gauss (u, 0.205, 0.006) + 0.6 * gauss (u, 0.225, 0.008)
                     - 0.14 * gauss (u, 0.25, 0.008) + 0.13 * gauss (u, 0.42, 0.04);
        return Point { 0.1 + 0.8 * u, y };
    });

    // Three hoof beats, the last the strongest, then the body floats, moving along all the while.
    const auto gallop = loop (3072, [] (double u)
    {
        struct Hit { double start, length, height; };
        constexpr Hit hits[] { { 0.0, 0.12, 0.3 }, { 0.12, 0.12, 0.42 }, { 0.24, 0.34, 0.68 } };
        auto y = 0.16;

        // The hits share borders, at 0.12 and 0.24, but each half sine is zero at its own ends, so
        // Y touches 0.16 between them without a step. The last one peaks at 0.84, and from u =
        // 0.58 Y rests.
        for (const auto& hit : hits)
            if (u >= hit.start && u < hit.start + hit.length)
                y += hit.height * std::sin (pi * (u - hit.start) / hit.length);

        return Point { 0.15 + 0.7 * u, y };
    });

    // Round a box, each side taken in four stuttering pushes that slip back a little.
    const auto stutterBox = loop (4096, [] (double u)
    {
        const Point corners[] { { 0.2, 0.2 }, { 0.8, 0.2 }, { 0.8, 0.8 }, { 0.2, 0.8 } };
        const auto position = u * 4.0;
        const auto side = std::clamp (static_cast<int> (position), 0, 3);
        const auto tau = position - side;
        // The speed along a side swings between about 3 and -1 times the average, and the negative
        // part is the slip back. With a factor below 1 / (8 * pi), about 0.04, the pen would only
        // slow down and never reverse.
        const auto s = std::clamp (tau + 0.08 * std::sin (4.0 * twoPi * tau), 0.0, 1.0);
        return lerp (corners[side], corners[(side + 1) % 4], s);
    });

    // Four bounces, each lower and shorter, while the ball rolls across.
    const auto bounce = loop (4096, [] (double u)
    {
        constexpr double heights[] { 1.0, 0.6, 0.36, 0.2 };
        double durations[4], total = 0.0;

        // A ball's time in the air grows with the square root of its height. The roots 1, 0.775,
        // 0.6 and 0.447 add up to 2.82, so after dividing by the total the bounces take about
        // 0.35, 0.27, 0.21 and 0.16 of the cycle.
        for (int k = 0; k < 4; ++k)
            total += (durations[k] = std::sqrt (heights[k]));

        auto start = 0.0;
        // The floor is also the answer if rounding in the summed lengths leaves the last instant
        // outside every bounce.
        auto y = 0.1;

        for (int k = 0; k < 4; ++k)
        {
            const auto length = durations[k] / total;

            if (u >= start && u < start + length)
            {
                const auto tau = (u - start) / length;
                // The parabola is 0 at take-off and landing and 1 midway, so the peaks are 0.9 for
                // the first bounce and 0.26 for the last.
                y = 0.1 + 0.8 * heights[k] * (1.0 - (2.0 * tau - 1.0) * (2.0 * tau - 1.0));
            }

            start += length;
        }

        return Point { 0.1 + 0.8 * u, y };
    });

    // Two quick hops forward, then a rest while the pen eases back.
    const auto skip = loop (2048, [] (double u)
    {
        auto y = 0.15;
        if (u < 0.15)
            y += 0.6 * std::sin (pi * u / 0.15);
        else if (u >= 0.2 && u < 0.35)
            y += 0.4 * std::sin (pi * (u - 0.2) / 0.15);

        // X shares its borders with the hops on Y: it moves during each hop, waits at 0.5 between
        // them, and returns from 0.7 to the starting 0.3 over the rest. Changing a time in one
        // place means changing it in both.
        const auto x = u < 0.15   ? 0.3 + 0.2 * smooth (u / 0.15)
                     : u < 0.2    ? 0.5
                     : u < 0.35   ? 0.5 + 0.2 * smooth ((u - 0.2) / 0.15)
                                  : 0.7 - 0.4 * smooth ((u - 0.35) / 0.65);
        return Point { x, y };
    });

    // Straight across and back twice, a little arc on each crossing and a sharp turn at each bat.
    const auto pingPong = loop (4096, [] (double u)
    {
        // Two periods of the triangle make four crossings, and this counts through the same four
        // quarters, so each arc starts and ends exactly at a turn. The arc lifts Y from 0.2 to
        // 0.7.
        const auto crossing = u * 4.0 - std::floor (u * 4.0);
        return Point { 0.1 + 0.8 * triangle (2.0 * u), 0.2 + 0.5 * 4.0 * crossing * (1.0 - crossing) };
    });

    // The 3-2 son clave on a sixteen-step grid: a struck Y and a new held X on every hit.
    const auto clave = loop (3072, [] (double u)
    {
        constexpr int hits[] { 0, 3, 6, 10, 12 };
        constexpr double places[] { 0.2, 0.8, 0.5, 0.3, 0.7 };
        const auto step = u * 16.0;
        // The last hit at or before the current step wins, which needs the hits in rising order.
        // The first one at step 0 means there is always a hit to measure from.
        auto last = 0;

        for (int k = 0; k < 5; ++k)
            if (step >= hits[k])
                last = k;

        const auto since = (step - hits[last]) / 16.0;
        // Adding 4 modulo 5 is one hit back, so the first hit glides in from the last place, 0.7,
        // and the loop joins.
        const auto from = places[(last + 4) % 5];
        // The glide takes 0.012 of the cycle, about 37 samples, then smooth() stays at 1 and X
        // holds. It is short against a grid step of 192 samples, so it sounds as a jump without
        // being a one-sample break.
        const auto x = from + (places[last] - from) * smooth (since / 0.012);
        return Point { x, 0.2 + 0.7 * std::exp (-since / 0.02) };
    });

    // Eight clicks up, each with a small overshoot, then one fast release.
    const auto ratchet = loop (2048, [] (double u)
    {
        // The release starts at 0.85, where the eighth click ends, and falls to 0.15, where the
        // first one begins, so both joins are level.
        if (u >= 0.9)
        {
            const auto f = smooth ((u - 0.9) / 0.1);
            return Point { 0.5, 0.85 - 0.7 * f };
        }

        const auto position = u / 0.9 * 8.0;
        const auto tick = std::floor (position);
        const auto tau = position - tick;
        // A damped swing that starts at 0, passes 1 by about 6 percent near tau = 0.22 and has
        // settled on 1 by the end of the click. Each click raises Y by 0.0875.
        const auto settle = 1.0 - std::exp (-tau / 0.08) * std::cos (tau * 14.0);
        const auto y = 0.15 + 0.7 * (tick + std::clamp (settle, 0.0, 1.2)) / 8.0;
        // Even clicks kick X to the right and odd ones to the left; the kick fades before the next
        // click.
        const auto side = static_cast<int> (tick) % 2 == 0 ? 1.0 : -1.0;
        return Point { 0.5 + side * 0.12 * std::exp (-tau / 0.15), y };
    });

    return {
        { "Heartbeat", "Tovrels", "Pulses", "One beat of a heart on Y while X sweeps like a monitor trace, for a level that thumps.", TovrelMode::tovrel, { heartbeat, {}, 0, 0 } },
        { "Gallop", "Tovrels", "Pulses", "Three hoof beats with the strongest last, for a filter that surges on every bar.", TovrelMode::tovrel, { gallop, {}, 0, 0 } },
        { "Stutter Box", "Tovrels", "Pulses", "Round a square in stuttering pushes, for two controls that jitter forward together.", TovrelMode::tovrel, { stutterBox, {}, 0, 0 } },
        { "Bounce", "Tovrels", "Pulses", "A ball bouncing lower and faster as it rolls across, for a delay feedback on Y and a pan on X.", TovrelMode::tovrel, { bounce, {}, 0, 0 } },
        { "Skip", "Tovrels", "Pulses", "Two quick hops and a rest, for a cutoff that jumps twice and breathes out.", TovrelMode::tovrel, { skip, {}, 0, 0 } },
        { "Ping Pong", "Tovrels", "Pulses", "Straight across and back with a sharp turn at each side, for a pan that bats between speakers.", TovrelMode::tovrel, { pingPong, {}, 0, 0 } },
        { "Clave", "Tovrels", "Pulses", "The 3-2 son clave: Y strikes on each hit and X jumps to a new place, for accents and a pan.", TovrelMode::tovrel, { clave, {}, 0, 0 } },
        { "Ratchet", "Tovrels", "Pulses", "Eight clicks upwards and one release, for a resonance that winds up and lets go.", TovrelMode::tovrel, { ratchet, {}, 0, 0 } },
    };
}

std::vector<FactoryEntry> drifts()
{
    // X and Y take different seeds so that the axes move independently; with the same seed and
    // range they would trace a diagonal line. Harmonics 6 to 11 put quick ripples on a swell that
    // runs once.
    const LoopNoise rippleX (101, 6, 11), rippleY (102, 6, 11);
    const auto tide = loop (4096, [=] (double u)
    {
        return Point { 0.5 + 0.25 * std::sin (twoPi * u - 1.0) + 0.04 * rippleX (u), 0.5 + 0.33 * std::sin (twoPi * u) + 0.05 * rippleY (u) };
    });

    // In over four tenths, a short hold, out over four tenths, a short rest.
    const auto breath = loop (4096, [] (double u)
    {
        const auto lung = u < 0.4 ? smooth (u / 0.4) : u < 0.5 ? 1.0 : u < 0.9 ? 1.0 - smooth ((u - 0.5) / 0.4) : 0.0;
        // Subtracting the floor wraps the delayed time into 0..1: at u = 0.02 it is 0.94, still in
        // the previous breath's rest. The delay is about 328 of the 4096 samples.
        const auto v = u - 0.08 - std::floor (u - 0.08); // the belly follows a little later
        const auto belly = v < 0.4 ? smooth (v / 0.4) : v < 0.5 ? 1.0 : v < 0.9 ? 1.0 - smooth ((v - 0.5) / 0.4) : 0.0;
        return Point { 0.25 + 0.5 * belly, 0.2 + 0.6 * lung };
    });

    const LoopNoise wanderX (111, 1, 5), wanderY (112, 1, 5);
    // The weight is about 7 at three points and 1 elsewhere, giving the darts. Its argument is the
    // position along the path, not the time, so 0.2, 0.55 and 0.8 say where the darts happen and
    // not exactly when.
    const auto firefly = loop (4096, retimed ([=] (double u) { return Point { 0.5 + 0.38 * wanderX (u), 0.5 + 0.38 * wanderY (u) }; },
                                              [] (double u) { return 1.0 + 6.0 * (gauss (u, 0.2, 0.015) + gauss (u, 0.55, 0.015) + gauss (u, 0.8, 0.015)); }));

    // A drop falls, then its ring spreads in widening, slowing circles.
    const auto inkDrop = loop (4096, [] (double u)
    {
        if (u < 0.1)
        {
            // Squaring f makes the drop speed up as it falls. It arrives at the centre, where the
            // ring starts with radius 0, so the two parts meet.
            const auto f = u / 0.1;
            return Point { 0.5, 0.95 - 0.45 * f * f };
        }

        const auto tau = (u - 0.1) / 0.9;
        const auto radius = 0.4 * (1.0 - std::exp (-4.0 * tau));
        // Dividing by the value at tau = 1 makes the slowing angle end on exactly three turns.
        // Without it the last turn would stop short.
        const auto angle = twoPi * 3.0 * (1.0 - std::exp (-2.0 * tau)) / (1.0 - std::exp (-2.0));
        return Point { 0.5 + radius * std::sin (angle), 0.5 - radius * std::cos (angle) * 0.9 };
    });

    // A plume rises, curling wider as it slows, then settles back down.
    const LoopNoise curl (121, 2, 6);
    const auto smoke = loop (4096, [=] (double u)
    {
        if (u < 0.8)
        {
            const auto tau = u / 0.8;
            const auto width = 0.02 + 0.28 * tau;
            return Point { 0.5 + width * std::sin (twoPi * 3.0 * tau + 1.5 * curl (u)), 0.1 + 0.8 * (1.0 - (1.0 - tau) * (1.0 - tau)) };
        }

        const auto f = smooth ((u - 0.8) / 0.2);
        // top repeats the rising formula at u = 0.8 and the target below repeats it at u = 0, with
        // widths 0.3 and 0.02. The sink thus leaves from and arrives at points on the plume; a
        // change to the rise has to be carried over to both.
        const auto top = Point { 0.5 + 0.3 * std::sin (twoPi * 3.0 + 1.5 * curl (0.8)), 0.9 };
        return lerp (top, { 0.5 + 0.02 * std::sin (1.5 * curl (0.0)), 0.1 }, f);
    });

    // Three quick contractions that lift the bell, each followed by a glide, then a slow sink.
    const auto jellyfish = loop (4096, [] (double u)
    {
        auto y = 0.2;

        if (u < 0.7)
        {
            const auto position = u / 0.7 * 3.0;
            const auto pulse = std::floor (position);
            const auto tau = position - pulse;
            // The divisor makes each contraction climb exactly 0.2 by its end. The exponential
            // alone would fall slightly short and leave a small step where the next pulse begins.
            y = 0.2 + 0.2 * pulse + 0.2 * (1.0 - std::exp (-tau / 0.12)) / (1.0 - std::exp (-1.0 / 0.12));
        }
        else
        {
            y = 0.8 - 0.6 * smooth ((u - 0.7) / 0.3);
        }

        // The quick sway completes three whole periods by u = 0.7, so it is at zero when the
        // condition switches it off and X doesn't jump.
        return Point { 0.5 + 0.12 * std::sin (twoPi * 3.0 * u / 0.7) * (u < 0.7 ? 1.0 : 0.0) + 0.05 * std::sin (twoPi * u), y };
    });

    // Only the lowest harmonics, so each axis turns few times in a cycle. The scaled noise keeps
    // the fog within about 0.22 of the middle.
    const LoopNoise fogX (131, 1, 3), fogY (132, 1, 3);
    const auto fog = loop (4096, [=] (double u) { return Point { 0.5 + 0.22 * fogX (u), 0.5 + 0.22 * fogY (u) }; });

    const LoopNoise lavaX (141, 1, 3), lavaY (142, 1, 2);
    const auto lavaLamp = loop (4096, [=] (double u) { return Point { 0.5 + 0.2 * lavaX (u), 0.5 + 0.38 * lavaY (u) }; });

    return {
        { "Tide", "Tovrels", "Drifts", "One slow swell with small ripples on top, for a long filter sweep that never sits still.", TovrelMode::tovrel, { tide, {}, 0, 0 } },
        { "Breath", "Tovrels", "Drifts", "In, hold, out and rest, for a pad's level or a reverb mix that breathes.", TovrelMode::tovrel, { breath, {}, 0, 0 } },
        { "Firefly", "Tovrels", "Drifts", "A slow wander broken by three quick darts, for a pan and a brightness that flicker.", TovrelMode::tovrel, { firefly, {}, 0, 0 } },
        { "Ink Drop", "Tovrels", "Drifts", "A drop falls and spreads in widening rings, for a reverb size on Y and a width on X.", TovrelMode::tovrel, { inkDrop, {}, 0, 0 } },
        { "Smoke", "Tovrels", "Drifts", "A plume that rises and curls wider as it slows, for a filter with a growing swirl of pan.", TovrelMode::tovrel, { smoke, {}, 0, 0 } },
        { "Jellyfish", "Tovrels", "Drifts", "Three soft contractions lift it before it sinks, for a level that pulses upwards.", TovrelMode::tovrel, { jellyfish, {}, 0, 0 } },
        { "Fog", "Tovrels", "Drifts", "A small, slow wander round the middle, for a gentle movement on any two controls.", TovrelMode::tovrel, { fog, {}, 0, 0 } },
        { "Lava Lamp", "Tovrels", "Drifts", "Slow blobs rising and sinking, for a deep filter drift with a lazy pan.", TovrelMode::tovrel, { lavaLamp, {}, 0, 0 } },
    };
}

std::vector<FactoryEntry> builds()
{
    const auto spiralOut = loop (4096, [] (double u)
    {
        // Five whole turns while the radius grows from 0.02 to 0.4, so the end lies on the same
        // ray as the start and the restart is a jump in X alone.
        const auto radius = 0.02 + 0.38 * u;
        return Point { 0.5 + radius * std::cos (twoPi * 5.0 * u), 0.5 + radius * std::sin (twoPi * 5.0 * u) };
    });

    // Zig-zag upwards, then slide back to the foot.
    const auto climb = loop (3072, [] (double u)
    {
        if (u < 0.92)
        {
            const auto tau = u / 0.92;
            return Point { 0.2 + 0.6 * triangle (3.0 * tau), 0.1 + 0.8 * tau };
        }

        // Three zig-zags end where they began, at the left.
        return Point { 0.2, 0.9 - 0.8 * smooth ((u - 0.92) / 0.08) };
    });

    const auto swellRelease = loop (4096, [] (double u)
    {
        // The square keeps the circles small for long: halfway through the growth the radius is
        // about 0.13 of a final 0.42. The collapse returns to the starting 0.03, and six whole
        // turns close the loop.
        const auto radius = u < 0.75 ? 0.03 + 0.39 * (u / 0.75) * (u / 0.75)
                                     : 0.42 - 0.39 * smooth ((u - 0.75) / 0.25);
        return Point { 0.5 + radius * std::cos (twoPi * 6.0 * u), 0.5 + radius * std::sin (twoPi * 6.0 * u) };
    });

    // High harmonics, a little different on each axis, turn the noise into a tremor.
    const LoopNoise rumbleX (201, 20, 30), rumbleY (202, 24, 36);
    const auto liftOff = loop (4096, [=] (double u)
    {
        if (u < 0.4)
            return Point { 0.5 + 0.03 * rumbleX (u), 0.12 + 0.025 * rumbleY (u) };

        // The exponent of 2.5 delays the climb: at tau = 0.5 Y has covered only about 18 percent
        // of its 0.8. The tremor fades in step, so the pen is steady at the top.
        const auto tau = (u - 0.4) / 0.6;
        const auto shake = 0.03 * (1.0 - tau);
        return Point { 0.5 + 0.1 * tau * tau + shake * rumbleX (u), 0.12 + 0.8 * std::pow (tau, 2.5) + shake * rumbleY (u) };
    });

    const auto spiralIn = loop (4096, [] (double u)
    {
        const auto radius = 0.4 - 0.38 * u;
        return Point { 0.5 + radius * std::cos (twoPi * 5.0 * u), 0.5 + radius * std::sin (twoPi * 5.0 * u) };
    });

    // Four laps of a square that grows ever faster.
    const auto zoom = loop (4096, [] (double u)
    {
        // The half width keeps growing during a side, so the laps don't close but wind outwards
        // from 0.04 to 0.42. The corners below are unit signs that this value scales.
        const auto half = 0.04 + 0.38 * std::pow (u, 1.5);
        const auto lap = u * 4.0 - std::floor (u * 4.0);
        const auto side = std::clamp (static_cast<int> (lap * 4.0), 0, 3);
        const auto tau = lap * 4.0 - side;
        const Point corners[] { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        const auto p = lerp (corners[side], corners[(side + 1) % 4], tau);
        return Point { 0.5 + half * p.x, 0.5 + half * p.y };
    });

    // A leaf: down the page, swaying, gliding slower at each turn.
    const auto descent = loop (3072, [] (double u)
    {
        // The fall's speed swings between about 1.75 and 0.25 times the average, slowest at the
        // outer points of the sway, which has half that frequency. It stays above zero, so the
        // leaf never rises.
        return Point { 0.5 + 0.3 * std::sin (twoPi * 3.0 * u), 0.92 - 0.84 * (u + 0.02 * std::sin (twoPi * 6.0 * u)) };
    });

    // A tremor that grows wider and faster, then snaps back to rest.
    const auto tension = loop (4096, [] (double u)
    {
        const auto amplitude = 0.02 + 0.33 * u * u;
        // The pace of this phase is 4 + 12 * u turns per cycle, from 4 up to 16, adding up to 10.
        // Y runs half as fast again and makes 15, so both end on whole turns and only the
        // amplitude snaps back.
        const auto phase = twoPi * (4.0 * u + 6.0 * u * u);
        return Point { 0.5 + amplitude * std::sin (phase), 0.5 + amplitude * std::sin (1.5 * phase + 0.7) };
    });

    return {
        { "Spiral Out", "Tovrels", "Builds", "Five turns from the middle outwards, for a filter and a pan that open up together.", TovrelMode::tovrel, { spiralOut, {}, 0, 0 } },
        { "Climb", "Tovrels", "Builds", "A zig-zag up to the top and a slide back down, for a riser on Y with a pan on X.", TovrelMode::tovrel, { climb, {}, 0, 0 } },
        { "Swell & Release", "Tovrels", "Builds", "Circles that grow slowly and collapse fast, for a build-up of filter and width before a drop.", TovrelMode::tovrel, { swellRelease, {}, 0, 0 } },
        { "Lift-off", "Tovrels", "Builds", "A low rumble, then a rise that keeps speeding up, for a riser's cutoff or pitch.", TovrelMode::tovrel, { liftOff, {}, 0, 0 } },
        { "Spiral In", "Tovrels", "Builds", "Five turns from the edge into the middle, for two controls that narrow down to a point.", TovrelMode::tovrel, { spiralIn, {}, 0, 0 } },
        { "Zoom", "Tovrels", "Builds", "Four laps of a square that grows ever faster, for a stereo width and a brightness that widen.", TovrelMode::tovrel, { zoom, {}, 0, 0 } },
        { "Descent", "Tovrels", "Builds", "A falling leaf that sways down the page, for a cutoff that sinks while the pan swings.", TovrelMode::tovrel, { descent, {}, 0, 0 } },
        { "Tension", "Tovrels", "Builds", "A tremor that grows wider and faster, for a resonance or a drive that winds up.", TovrelMode::tovrel, { tension, {}, 0, 0 } },
    };
}

std::vector<FactoryEntry> handDrawn()
{
    // Cursive loops along a line, then the pen lifts for a quick underline back.
    const LoopNoise heights (301, 1, 4);
    // 3400 and 696 samples make 4096 together. In the first stroke the sideways swing is faster
    // than the advance, so X runs backwards for part of every turn; that is what closes the
    // cursive loops.
    const auto signature = strokes ({
        { 3400, [=] (double u)
          {
              const auto h = 0.16 + 0.06 * heights (u);
              return Point { 0.08 + 0.84 * u - 0.045 * std::sin (twoPi * 7.0 * u), 0.55 + h * std::cos (twoPi * 7.0 * u) };
          } },
        { 696, [] (double u)
          {
              const auto f = smooth (u);
              return Point { 0.88 - 0.76 * f, 0.2 + 0.04 * std::sin (pi * f) };
          } },
    });

    const auto ribbon = loop (3072, [] (double u)
    {
        return Point { 0.5 + 0.38 * std::sin (twoPi * u), 0.5 + 0.3 * std::sin (2.0 * twoPi * u + 0.8) + 0.05 * std::sin (6.0 * twoPi * u) };
    });

    // Four brush strokes, each slow at its ends and quick through its middle.
    const auto eased = [] (Path path) { return [path = std::move (path)] (double u) { return path (smooth (u)); }; };
    // Four strokes of 1024 samples. Each starts away from the end of the one before, so they have
    // to stay separate strokes. Easing the input of a path changes its timing but not its shape.
    const auto calligraphy = strokes ({
        { 1024, eased ([] (double u) { return Point { 0.15 + 0.1 * std::sin (pi * u), 0.15 + 0.75 * std::sin (pi * u * 0.5) }; }) },
        { 1024, eased ([] (double u) { return Point { 0.42 - 0.1 * std::sin (twoPi * u), 0.45 + 0.18 * std::cos (twoPi * u) }; }) },
        { 1024, eased ([] (double u) { return Point { 0.58 + 0.22 * u, 0.75 - 0.5 * u + 0.15 * std::sin (twoPi * u) }; }) },
        { 1024, eased ([] (double u) { return Point { 0.88 - 0.05 * std::sin (pi * u), 0.3 + 0.12 * u - 0.1 * std::sin (pi * u) }; }) },
    });

    // The kind is set before the parameters are drawn, and the fixed seed keeps the choice of
    // scribble repeatable.
    DiceComposer::ElementParams loopy;
    loopy.kind = DiceComposer::ElementKind::scribbleLoop;
    auto random = SeededRandom::fromSeed (7);
    DiceComposer::bakeElementParams (loopy, random);
    // The scribble is treated as open, so no line is added from its end to its start. 3072 points
    // match the 3072 samples.
    const auto scribble = loop (3072, alongPoints (fitted (DiceComposer::pathForElement (loopy, 1.0f), centreBox, 3072, false)));

    // A hand waving from the wrist, each wave a little smaller, with a small lift at each turn.
    const auto waveGoodbye = loop (3072, [] (double u)
    {
        // The swing is an angle in radians that shrinks from 0.7 towards 0.455. Its sine and
        // cosine put the hand on an arc, highest near the middle: the first waves reach about 0.15
        // and 0.85 on X.
        const auto swing = 0.7 * (1.0 - 0.35 * u) * std::sin (twoPi * 4.0 * u);
        return Point { 0.5 + 0.55 * std::sin (swing), 0.3 + 1.6 * (std::cos (swing) - 0.76) + 0.1 * std::sin (twoPi * 8.0 * u) };
    });

    const LoopNoise wobbleX (311, 9, 17), wobbleY (312, 9, 17);
    // Closed, so the resampling includes the side from the last point back to the first. The box
    // runs from 0.12 to 0.88, which leaves room for the wobble of 0.015 added to each axis.
    const auto starPath = alongPoints (fitted (GeometricOutlines::starPolygon (5, 2), { 0.12f, 0.12f, 0.76f, 0.76f }, 3072, true));
    const auto doodleStar = loop (3072, [=] (double u)
    {
        const auto p = starPath (u);
        return Point { p.x + 0.015 * wobbleX (u), p.y + 0.015 * wobbleY (u) };
    });

    const auto loopDeLoop = loop (4096, [] (double u)
    {
        // The slow cosine carries the pen across and back once while the quick pair draws ten
        // loops on it. X stays between 0.09 and 0.91.
        return Point { 0.5 - 0.34 * std::cos (twoPi * u) + 0.07 * std::sin (twoPi * 10.0 * u), 0.55 + 0.2 * std::cos (twoPi * 10.0 * u) };
    });

    // Two swooshes, each from a standstill to speed, with the pen held still after.
    const auto underline = strokes ({
        { 1024, [] (double u)
          {
              // f reaches 1 at u = 0.6, after about 614 samples, and the minimum holds the pen at
              // the end for the other 410. Squaring gives the start from a standstill; the second
              // stroke does the same in 0.45 of its time.
              const auto f = std::min (1.0, u / 0.6);
              const auto s = f * f;
              return Point { 0.12 + 0.76 * s, 0.32 + 0.05 * std::sin (pi * s) };
          } },
        { 1024, [] (double u)
          {
              const auto f = std::min (1.0, u / 0.45);
              const auto s = f * f;
              return Point { 0.2 + 0.62 * s, 0.22 + 0.03 * std::sin (pi * s) };
          } },
    });

    return {
        { "Signature", "Tovrels", "Hand-drawn", "Cursive loops across the page and a quick underline back, for two controls with a written feel.", TovrelMode::tovrel, { signature, {}, 0, 0 } },
        { "Ribbon", "Tovrels", "Hand-drawn", "A ribbon that twists as it flows, for a pan with a filter that folds over it.", TovrelMode::tovrel, { ribbon, {}, 0, 0 } },
        { "Calligraphy", "Tovrels", "Hand-drawn", "Four brush strokes, each slow at its ends, for phrases of movement with a pause between.", TovrelMode::tovrel, { calligraphy, {}, 0, 0 } },
        { "Scribble", "Tovrels", "Hand-drawn", "A loose, loopy scribble, for restless movement on an effect's mix and tone.", TovrelMode::tovrel, { scribble, {}, 0, 0 } },
        { "Wave Goodbye", "Tovrels", "Hand-drawn", "A hand waving, each wave a little smaller, for a pan that swings and tires.", TovrelMode::tovrel, { waveGoodbye, {}, 0, 0 } },
        { "Doodle Star", "Tovrels", "Hand-drawn", "A five-pointed star drawn in one wobbly line, for sharp turns on two controls.", TovrelMode::tovrel, { doodleStar, {}, 0, 0 } },
        { "Loop-de-loop", "Tovrels", "Hand-drawn", "Ten loops on a run across and back, for a pan with a quick tremolo riding on it.", TovrelMode::tovrel, { loopDeLoop, {}, 0, 0 } },
        { "Underline", "Tovrels", "Hand-drawn", "Two swooshes from a standstill, each held after, for a sweep that fires twice and waits.", TovrelMode::tovrel, { underline, {}, 0, 0 } },
    };
}

std::vector<FactoryEntry> sequences()
{
    // Squares and polygons start at the top; stars are drawn in their one-line order.
    const auto triangle3 = loop (3072, visiting (polygonVertices (3, 1, 0.4, 90.0), 0.75));
    // Starting at 45 degrees makes the sides level and puts the corners near 0.2 and 0.8. Each
    // step is 1024 samples, 256 moving and 768 held.
    const auto square4 = loop (4096, visiting (polygonVertices (4, 1, 0.42, 45.0), 0.75));
    const auto star5 = loop (4096, visiting (polygonVertices (5, 2, 0.42, 90.0), 0.7));
    const auto hexagon6 = loop (3072, visiting (polygonVertices (6, 1, 0.42, 90.0), 0.7));
    const auto octagon8 = loop (4096, visiting (polygonVertices (8, 1, 0.42, 90.0), 0.65));
    // In this order the moves from top to bottom and from left to right change one axis only,
    // while the two between them change both.
    const auto cross4 = loop (4096, visiting ({ { 0.5, 0.9 }, { 0.5, 0.1 }, { 0.1, 0.5 }, { 0.9, 0.5 } }, 0.7));

    // A point bouncing off the walls of a box: three round trips of X for two of Y close the path.
    const auto bounceBox = loop (4096, [] (double u)
    {
        // Whole multiples of u close the path. The unequal offsets matter too: without them both
        // axes would turn at the same moment in a corner, and the pen would retrace its own line
        // backwards.
        return Point { 0.1 + 0.8 * triangle (3.0 * u + 0.1), 0.1 + 0.8 * triangle (2.0 * u + 0.3) };
    });

    // Corners of a square spiral, turning inwards.
    std::vector<Point> corners;
    // The half width falls from 0.42 to 0.06 over nine corners while the signs go round from the
    // top left. The ninth is again a top left corner, so the move that restarts the loop runs
    // straight out along the diagonal.
    for (int k = 0; k < 9; ++k)
    {
        const auto half = 0.42 - 0.045 * k;
        const Point signs[] { { -1, 1 }, { 1, 1 }, { 1, -1 }, { -1, -1 } };
        const auto s = signs[k % 4];
        corners.push_back ({ 0.5 + half * s.x, 0.5 + half * s.y });
    }
    const auto squareSpiral = loop (4096, visiting (corners, 0.6));

    return {
        { "Triangle 3", "Tovrels", "Sequences", "Three held corners with quick moves between, for a three-step sequence on two controls.", TovrelMode::tovrel, { triangle3, {}, 0, 0 } },
        { "Square 4", "Tovrels", "Sequences", "Four corners held in turn, for a four-step pattern of filter and pan.", TovrelMode::tovrel, { square4, {}, 0, 0 } },
        { "Star 5", "Tovrels", "Sequences", "The five points of a star in its drawing order, for a sequence that leaps across.", TovrelMode::tovrel, { star5, {}, 0, 0 } },
        { "Hexagon 6", "Tovrels", "Sequences", "Six corners of a hexagon held in turn, for a six-step pattern against a bar of four.", TovrelMode::tovrel, { hexagon6, {}, 0, 0 } },
        { "Octagon 8", "Tovrels", "Sequences", "Eight corners held in turn, for an eighth-note sequence of two controls.", TovrelMode::tovrel, { octagon8, {}, 0, 0 } },
        { "Cross 4", "Tovrels", "Sequences", "Top, bottom, left and right held in turn, for Y steps and X steps that take turns.", TovrelMode::tovrel, { cross4, {}, 0, 0 } },
        { "Bounce Box", "Tovrels", "Sequences", "A point bouncing off the walls of a box, for two straight ramps that meet out of step.", TovrelMode::tovrel, { bounceBox, {}, 0, 0 } },
        { "Square Spiral", "Tovrels", "Sequences", "Nine held corners turning inwards, for a sequence whose steps get smaller.", TovrelMode::tovrel, { squareSpiral, {}, 0, 0 } },
    };
}
} // namespace

// Returns the entries in list order, category by category and as each function lists them. Every
// call samples all the gestures afresh, so a caller that needs them repeatedly should keep the
// result.
std::vector<FactoryEntry> all()
{
    std::vector<FactoryEntry> entries;

    for (auto&& category : { orbits(), pulses(), drifts(), builds(), handDrawn(), sequences() })
        entries.insert (entries.end(), category.begin(), category.end());

    return entries;
}
} // namespace FactoryGestures
