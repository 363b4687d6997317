/*
 * Finds the nearly straight runs in a gesture's strokes and bends a run, or a whole stroke, into a
 * circular arc that follows a drag. Each stroke is split at its farthest sample until the pieces
 * lie close to their chords, and the pieces that are long enough become runs. Both bends get their
 * circle from arcFor and work on a copy, which comes back unchanged when there is no usable arc.
 * The circle is built with x multiplied by xScale, so new positions are divided by it again before
 * they are stored.
 */
#include "GestureBend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace GestureBend
{
namespace
{
// Distance of sample i from the segment a-b (the projection clamped to the segment).
double distanceToChord (const GestureData& g, int i, int a, int b)
{
    const auto px = static_cast<double> (g.x[static_cast<std::size_t> (i)]);
    const auto py = static_cast<double> (g.y[static_cast<std::size_t> (i)]);
    const auto ax = static_cast<double> (g.x[static_cast<std::size_t> (a)]);
    const auto ay = static_cast<double> (g.y[static_cast<std::size_t> (a)]);
    const auto dx = static_cast<double> (g.x[static_cast<std::size_t> (b)]) - ax;
    const auto dy = static_cast<double> (g.y[static_cast<std::size_t> (b)]) - ay;
    const auto lengthSquared = dx * dx + dy * dy;

    // The ends coincide, as they can in a closed stroke, so there is no direction to project on
    // and the distance to that one point counts.
    if (lengthSquared <= 0.0)
        return std::hypot (px - ax, py - ay);

    auto u = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
    // Samples beyond an end are measured to that end: on a chord from (0, 0) to (1, 0), a sample
    // at (1.5, 0) is 0.5 away, so overshoot counts as deviation.
    u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
    return std::hypot (px - (ax + u * dx), py - (ay + u * dy));
}

void collectStroke (const GestureData& g, int start, int end, const Limits& limits, std::vector<Run>& runs)
{
    // Index pairs still to be examined, both ends included. An explicit stack keeps a long,
    // winding stroke from nesting calls deeply.
    std::vector<std::pair<int, int>> stack { { start, end } };
    std::vector<std::pair<int, int>> candidates;

    while (! stack.empty())
    {
        const auto [a, b] = stack.back();
        stack.pop_back();

        double farthest = 0.0;
        int h = a;

        for (int i = a + 1; i < b; ++i)
        {
            const auto d = distanceToChord (g, i, a, b);

            // The strict comparison keeps the first of equally far samples and leaves h at a when
            // all of them lie on the chord.
            if (d > farthest)
            {
                farthest = d;
                h = i;
            }
        }

        // h == a: no inner sample leaves the chord, so there is nothing to split at (this also
        // keeps a negative or NaN limit from splitting forever).
        if (h == a || farthest <= static_cast<double> (limits.maxDeviation))
        {
            candidates.emplace_back (a, b);
            continue;
        }

        // The far half goes under the near one, so candidates come out in stroke order.
        stack.emplace_back (h, b);
        // h lies strictly between a and b, so both halves are shorter and the loop ends. They
        // share sample h, which lets neighbouring runs meet in one sample.
        stack.emplace_back (a, h);
    }

    for (const auto& [a, b] : candidates)
    {
        const auto length = std::hypot (static_cast<double> (g.x[static_cast<std::size_t> (b)]) - g.x[static_cast<std::size_t> (a)],
                                        static_cast<double> (g.y[static_cast<std::size_t> (b)]) - g.y[static_cast<std::size_t> (a)]);

        // Pieces that fail either limit are dropped, not joined to a neighbour, so runs need not
        // cover the stroke. The sample count includes both ends.
        if (b - a + 1 >= limits.minSamples && length >= static_cast<double> (limits.minLength))
            runs.push_back ({ a, b });
    }
}
// The circle through A and B (x scaled) whose arc's middle lies s across the chord's midpoint.
struct Arc
{
    double ax = 0, ay = 0, bx = 0, by = 0; // the ends, scaled
    double ux = 0, uy = 0;                 // along the chord
    double mx = 0, my = 0;                 // the chord's midpoint
    double sagitta = 0, radius = 0, halfAngle = 0;

    // t 0..1 from A to B along the arc.
    std::pair<double, double> at (double t) const
    {
        // phi runs from -halfAngle at A to +halfAngle at B, with 0 at the arc's middle.
        const auto phi = (2.0 * t - 1.0) * halfAngle;
        const auto along = radius * std::sin (phi);
        const auto half = std::sin (phi * 0.5);
        // 2 * radius * half^2 equals radius * (1 - cos phi), without subtracting two nearly equal
        // numbers when the arc is flat. It is 0 in the middle, giving the full sagitta, and equals
        // the sagitta's size at the ends, giving 0.
        const auto across = (sagitta > 0.0 ? 1.0 : -1.0) * (std::abs (sagitta) - 2.0 * radius * half * half);
        return { mx + along * ux - across * uy, my + along * uy + across * ux }; // the left normal is (-uy, ux)
    }

    // The same t on the straight chord.
    std::pair<double, double> onChord (double t) const { return { ax + t * (bx - ax), ay + t * (by - ay) }; }
};

std::optional<Arc> arcFor (const GestureData& g, Run run, juce::Point<float> drag, float xScale)
{
    // A run needs at least one sample between its ends, since the ends never move. The negated
    // comparison also turns away a NaN scale.
    if (run.first < 0 || run.last >= g.size() || run.last - run.first < 2 || ! (xScale > 0.0f))
        return std::nullopt;

    const auto s = static_cast<double> (xScale);
    Arc arc;
    arc.ax = g.x[static_cast<std::size_t> (run.first)] * s;
    arc.ay = g.y[static_cast<std::size_t> (run.first)];
    arc.bx = g.x[static_cast<std::size_t> (run.last)] * s;
    arc.by = g.y[static_cast<std::size_t> (run.last)];

    const auto chord = std::hypot (arc.bx - arc.ax, arc.by - arc.ay);

    if (! (chord > 0.0))
        return std::nullopt;

    arc.ux = (arc.bx - arc.ax) / chord;
    arc.uy = (arc.by - arc.ay) / chord;
    // This is the part of the drag along the left normal (-uy, ux); movement along the chord has
    // no effect. drag.x is scaled like the samples.
    arc.sagitta = arc.ux * drag.y - arc.uy * (drag.x * s);

    // The radius below divides by the bulge, so a drag of almost nothing gives no arc. NaN fails
    // this test too.
    if (! (std::abs (arc.sagitta) >= 0.00001))
        return std::nullopt;

    const auto a = chord * 0.5;
    const auto bulge = std::abs (arc.sagitta);
    // A chord of 2 with a bulge of 0.5 gives radius 1.25 and a half angle of about 0.927. A bulge
    // of half the chord gives a half circle, and a larger one more than that.
    arc.radius = (a * a + bulge * bulge) / (2.0 * bulge);
    arc.halfAngle = 2.0 * std::atan (bulge / a);
    arc.mx = (arc.ax + arc.bx) * 0.5;
    arc.my = (arc.ay + arc.by) * 0.5;
    return arc;
}

// Samples pushed outside 0..1 by a wide bend are held at the border.
float clampUnit (double v) { return static_cast<float> (std::clamp (v, 0.0, 1.0)); }
} // namespace

// i must be a valid sample index. Sample 0 begins a stroke whether or not it is flagged, and the
// returned last is inclusive.
Run strokeOf (const GestureData& gesture, int i)
{
    Run stroke { i, i };

    while (stroke.first > 0 && gesture.strokeStarts[static_cast<std::size_t> (stroke.first)] == 0)
        --stroke.first;

    while (stroke.last + 1 < gesture.size() && gesture.strokeStarts[static_cast<std::size_t> (stroke.last + 1)] == 0)
        ++stroke.last;

    return stroke;
}

std::vector<Run> findStraightRuns (const GestureData& gesture, const Limits& limits)
{
    std::vector<Run> runs;
    const auto n = gesture.size();

    for (int start = 0; start < n;)
    {
        // Starting one past start steps over that stroke's own flag, so each pass takes in at
        // least one sample.
        auto end = start + 1;
        while (end < n && gesture.strokeStarts[static_cast<std::size_t> (end)] == 0)
            ++end;

        collectStroke (gesture, start, end - 1, limits, runs);
        start = end;
    }

    return runs;
}

GestureData bentRun (const GestureData& gesture, Run run, juce::Point<float> drag, float xScale)
{
    auto result = gesture;
    const auto arc = arcFor (gesture, run, drag, xScale);

    if (! arc)
        return result;

    const auto span = static_cast<double> (run.last - run.first);

    for (int i = run.first + 1; i < run.last; ++i)
    {
        // Inner samples are spread evenly by index and their old positions are discarded, which
        // removes small wiggles. In a run of 5 samples they land at t = 0.25, 0.5 and 0.75.
        const auto [x, y] = arc->at (static_cast<double> (i - run.first) / span);
        result.x[static_cast<std::size_t> (i)] = clampUnit (x / static_cast<double> (xScale));
        result.y[static_cast<std::size_t> (i)] = clampUnit (y);
    }

    return result;
}

// Unlike bentRun, this shifts each sample by the gap between arc and chord at its t, so the stroke
// keeps its own detail. The gap is 0 at both ends, which is why they can stay as they are.
GestureData bentStroke (const GestureData& gesture, Run stroke, juce::Point<float> drag, float xScale)
{
    auto result = gesture;
    const auto arc = arcFor (gesture, stroke, drag, xScale);

    if (! arc)
        return result;

    const auto s = static_cast<double> (xScale);
    const auto scaled = [&] (int i)
    {
        return std::pair { gesture.x[static_cast<std::size_t> (i)] * s, static_cast<double> (gesture.y[static_cast<std::size_t> (i)]) };
    };

    // Path length from the stroke's start to each sample, in scaled units like the arc. Steps of 1
    // and 3 give 0, 1, 4, so the middle sample gets t = 0.25 however the samples are spaced.
    std::vector<double> lengths (static_cast<std::size_t> (stroke.last - stroke.first + 1), 0.0);

    for (int i = stroke.first + 1; i <= stroke.last; ++i)
    {
        const auto [x0, y0] = scaled (i - 1);
        const auto [x1, y1] = scaled (i);
        const auto k = static_cast<std::size_t> (i - stroke.first);
        lengths[k] = lengths[k - 1] + std::hypot (x1 - x0, y1 - y0);
    }

    const auto total = lengths.back(); // at least the chord, so above 0

    for (int i = stroke.first + 1; i < stroke.last; ++i)
    {
        const auto t = lengths[static_cast<std::size_t> (i - stroke.first)] / total;
        const auto [arcX, arcY] = arc->at (t);
        const auto [chordX, chordY] = arc->onChord (t);
        // Reads the original gesture and not the result, so samples already moved do not affect
        // later ones.
        const auto [x, y] = scaled (i);
        result.x[static_cast<std::size_t> (i)] = clampUnit ((x + arcX - chordX) / s);
        result.y[static_cast<std::size_t> (i)] = clampUnit (y + arcY - chordY);
    }

    return result;
}
} // namespace GestureBend
