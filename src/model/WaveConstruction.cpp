/*
 * Turns functions, existing curves and seeds into breakpoint lists in which a breakpoint's c bends
 * the segment that starts at it. The function fits end in fitSegmentsAt, which samples the values
 * and asks curveThroughMidpoint for the bend that meets the function halfway; fitSegments hands it
 * even positions, fitSmooth positions crowded where the function bends. pointOnCurveAt uses the
 * same midpoint solution to split a segment, while rdpKeepMask works on plain pairs and only marks
 * what to keep. Nothing is remembered between calls.
 */
#include "WaveConstruction.h"

#include "WaveShape.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace WaveConstruction
{
namespace
{
constexpr int fitResolution = 4096;       // fitSmooth samples the function at j / 4096
constexpr float sameTimeTolerance = 0.00001f;
constexpr float flatRiseTolerance = 0.00001f;

// Shape of the curve law of WaveShape::evaluate at fraction s, for a segment of curve c.
double curveShape (double s, double c) noexcept
{
    // c = 0.5 gives the exponent 0.5 and c = -0.5 the exponent 2; close to c = 0 the exponent is
    // almost 1, so the straight line stands in.
    if (std::abs (c) >= 0.001)
        return std::pow (s, std::exp2 (-2.0 * c));

    return s;
}
} // namespace

std::vector<Breakpoint> flatLine()
{
    return { { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } };
}

float curveThroughMidpoint (double e) noexcept
{
    // f^(2^(-2c)) = e at f = 0.5 gives c = ln (ln e / -ln 2) / (-2 ln 2).
    if (! (e > 0.0 && e < 1.0))
        return 0.0f;

    // e = 0.25 gives ln 2 / -1.3862944 = -0.5, the square law, and 0.5 squared is 0.25 again. The
    // clamp holds the exponent within 0.25..4, so an e below 0.0625 or above about 0.84 is only
    // approached.
    const auto c = std::log (std::log (e) / -0.6931472) / -1.3862944;
    return static_cast<float> (std::clamp (c, -1.0, 1.0));
}

int pointOnCurveAt (std::vector<Breakpoint>& points, float x)
{
    // std::clamp would hand a NaN back unchanged, so it is caught first.
    x = std::isnan (x) ? 0.0f : std::clamp (x, 0.0f, 1.0f);

    // Finds the first point strictly later than x, so where several points share a time, the last
    // of them starts the segment being cut.
    const auto place = std::upper_bound (points.begin(), points.end(), x,
                                         [] (float value, const Breakpoint& p) { return value < p.t; });
    const auto index = static_cast<int> (place - points.begin());

    if (place != points.begin() && std::abs ((place - 1)->t - x) <= sameTimeTolerance)
        return index - 1;

    const auto value = WaveShape (points).evaluate (static_cast<double> (x));
    auto curve = 0.0f;

    if (place != points.begin() && place != points.end())
    {
        const auto& a = *(place - 1);
        const auto& b = *place;
        const auto ac = static_cast<double> (std::clamp (a.c, -1.0f, 1.0f));

        // A power curve cut at f keeps its first part; the second part needs a curve of its own
        // that passes through the old curve at its middle.
        if (std::abs (ac) >= static_cast<double> (std::numeric_limits<float>::min()))
        {
            // The search left a.t <= x < b.t, so the divisor is positive.
            const auto f = std::clamp ((static_cast<double> (x) - a.t) / (static_cast<double> (b.t) - a.t), 0.0, 1.0);
            const auto gf = curveShape (f, ac);
            const auto remaining = 1.0 - gf;

            // With almost no rise left after the cut, the division below would magnify rounding,
            // so the second part stays straight.
            if (remaining >= 0.000001)
            {
                // r is the middle of the second part and u the share of the remaining rise reached
                // there. With ac = -0.5 and f = 0.5, gf is 0.25, r is 0.75 and u is (0.5625 -
                // 0.25) / 0.75, about 0.417, which needs a curve of about -0.17.
                const auto r = std::clamp (f + (1.0 - f) * 0.5, 0.0, 1.0);
                const auto u = (curveShape (r, ac) - gf) / remaining;

                if (u > 0.0 && u < 1.0)
                    curve = curveThroughMidpoint (u);
            }
        }
    }

    points.insert (place, Breakpoint { x, value, curve });
    return index;
}

std::vector<bool> rdpKeepMask (const std::vector<std::pair<float, float>>& points, float tolerance)
{
    const auto n = points.size();
    std::vector<bool> keep (n, false);

    if (n == 0)
        return keep;

    // A single point is both front and back, and its span (0, 0) is dropped at once in the loop.
    keep.front() = true;
    keep.back() = true;

    // Spans still to be examined wait here instead of in recursive calls, so a long stroke does
    // not deepen the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    stack.emplace_back (0, n - 1);

    while (! stack.empty())
    {
        const auto [a, b] = stack.back();
        stack.pop_back();

        if (a + 1 >= b)
            continue;

        const auto ax = static_cast<double> (points[a].first), ay = static_cast<double> (points[a].second);
        const auto dx = static_cast<double> (points[b].first) - ax;
        const auto dy = static_cast<double> (points[b].second) - ay;
        const auto length = std::hypot (dx, dy);

        auto farthest = a + 1;
        auto farthestDistance = -1.0;

        for (auto i = a + 1; i < b; ++i)
        {
            const auto px = static_cast<double> (points[i].first), py = static_cast<double> (points[i].second);
            // A span whose ends coincide, as in a closed stroke, has no chord direction, so the
            // distance to the shared end counts; otherwise the cross product over the length is
            // the perpendicular distance.
            const auto distance = length < 1e-9
                                      ? std::hypot (px - ax, py - ay)
                                      : std::abs ((ax - px) * dy - (ay - py) * dx) / length;

            if (distance > farthestDistance)
            {
                farthest = i;
                farthestDistance = distance;
            }
        }

        // The farthest point splits the span and both halves are examined again. A span within
        // tolerance loses all its inner points.
        if (farthestDistance > static_cast<double> (tolerance))
        {
            keep[farthest] = true;
            stack.emplace_back (a, farthest);
            stack.emplace_back (farthest, b);
        }
    }

    return keep;
}

std::vector<Breakpoint> fitSegmentsAt (const Function& function, const std::vector<float>& positions)
{
    std::vector<float> values;
    values.reserve (positions.size());

    for (auto t : positions)
        values.push_back (function (t));

    std::vector<Breakpoint> result;
    result.reserve (positions.size());

    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        // The last breakpoint starts no segment and keeps 0.
        auto curve = 0.0f;

        if (i + 1 < positions.size())
        {
            const auto rise = static_cast<double> (values[i + 1]) - values[i];

            // A power curve stays between its end values, so a segment with equal ends cannot
            // follow a hump between them and is left straight; this also avoids dividing by almost
            // zero.
            if (std::abs (rise) > static_cast<double> (flatRiseTolerance))
            {
                const auto middle = function ((positions[i] + positions[i + 1]) * 0.5f);
                // From 0.2 to 0.6 with 0.3 in the middle, e is 0.25 and the curve -0.5. The clamp
                // matters when the middle lies outside the two ends: curveThroughMidpoint would
                // answer 0 there, where a strong bend is nearer.
                const auto e = std::clamp ((static_cast<double> (middle) - values[i]) / rise, 0.02, 0.98);
                curve = curveThroughMidpoint (e);
            }
        }

        result.push_back ({ positions[i], values[i], curve });
    }

    return result;
}

std::vector<Breakpoint> fitSegments (const Function& function)
{
    std::vector<float> positions;
    positions.reserve (25);

    for (int i = 0; i <= 24; ++i)
        positions.push_back (static_cast<float> (i) / 24.0f);

    return fitSegmentsAt (function, positions);
}

std::vector<Breakpoint> fitSmooth (const Function& function, int n)
{
    n = std::clamp (n, 1, fitResolution);
    constexpr auto samples = static_cast<std::size_t> (fitResolution) + 1;
    constexpr auto scale = static_cast<double> (fitResolution);

    std::vector<double> y (samples);
    for (std::size_t j = 0; j < samples; ++j)
        y[j] = static_cast<double> (function (static_cast<float> (j) / static_cast<float> (fitResolution)));

    // Curvature weight: second derivative over first derivative plus one.
    std::vector<double> k (samples);
    // Starting above zero keeps the division by `largest` defined for a straight line, whose
    // weights are all 0.
    auto largest = 1e-12;

    for (std::size_t j = 0; j < samples; ++j)
    {
        // Central differences need a sample on both sides, so the two end samples borrow their
        // neighbour's weight.
        const auto m = std::clamp<std::size_t> (j, 1, samples - 2);
        const auto bend = std::abs ((y[m + 1] - 2.0 * y[m] + y[m - 1]) * scale * scale);
        const auto slope = std::abs ((y[m + 1] - y[m - 1]) * scale * 0.5);
        const auto weight = bend / (slope + 1.0);

        // A function that is NaN or infinite somewhere gets no extra density there.
        k[j] = std::isfinite (weight) ? weight : 0.0;
        largest = std::max (largest, k[j]);
    }

    // The floor of 0.1 keeps flat stretches from being skipped.
    std::vector<double> density (samples);
    // A running total of the normalised weights: each step adds 0.1 to 1.1, so it rises strictly
    // and can be inverted below.
    density[0] = 0.0;
    for (std::size_t j = 1; j < samples; ++j)
        density[j] = density[j - 1] + (k[j - 1] + k[j]) * 0.5 / largest + 0.1;

    const auto total = density.back();
    const auto count = static_cast<std::size_t> (n);

    std::vector<double> positions;
    positions.reserve (count + 1);
    positions.push_back (0.0);

    std::size_t j = 0;
    // Cuts the total into n equal shares and finds where each is reached. For a straight line and
    // n = 4 the total is about 409.6, so the first level, 102.4, falls near j = 1024, position
    // 0.25. Levels rise, so j never has to go back.
    for (std::size_t i = 1; i < count; ++i)
    {
        const auto level = static_cast<double> (i) * total / static_cast<double> (n);

        while (j < samples - 2 && density[j + 1] < level)
            ++j;

        const auto span = density[j + 1] - density[j];
        const auto fraction = span > 0.0 ? (level - density[j]) / span : 0.0;
        positions.push_back ((static_cast<double> (j) + fraction) / scale);
    }

    positions.push_back (1.0);

    // Peaks and troughs land exactly on breakpoints: each takes the interior position nearest to it
    // (the earlier one on a tie). The positions stay sorted, since a value replaced by one nearer to
    // it than to its neighbours cannot pass them.
    if (count >= 2)
    {
        // The ends 0 and 1 are left out, so no peak can pull them inwards.
        const auto interiorBegin = positions.begin() + 1;
        const auto interiorEnd = positions.end() - 1;

        for (std::size_t e = 1; e + 1 < samples; ++e)
        {
            // Written as a negated test so that a NaN slope is no extreme.
            if (! ((y[e + 1] - y[e]) * (y[e] - y[e - 1]) < 0.0))
                continue;

            const auto p = static_cast<double> (e) / scale;
            auto nearest = std::lower_bound (interiorBegin, interiorEnd, p);

            // With positions 0.25 and 0.5, a peak at 0.3 finds 0.5 first but steps back to the
            // nearer 0.25.
            if (nearest == interiorEnd || (nearest != interiorBegin && p - *(nearest - 1) <= *nearest - p))
                --nearest;

            *nearest = p;
        }
    }

    std::sort (positions.begin(), positions.end());

    // Multiples of 1 / 4096 are exact in float, so a peak's breakpoint is evaluated at the very
    // time it was sampled.
    std::vector<float> fitted;
    fitted.reserve (positions.size());
    for (auto p : positions)
        fitted.push_back (static_cast<float> (p));

    return fitSegmentsAt (function, fitted);
}

std::vector<Breakpoint> randomSteps (std::int64_t seed)
{
    juce::Random random (static_cast<juce::int64> (seed));

    // The levels are drawn in index order, so changing the number or order of draws would change
    // what a stored seed produces.
    std::array<float, 8> levels {};
    for (auto& level : levels)
        level = random.nextFloat();

    std::vector<Breakpoint> points;
    points.reserve (levels.size() + 1);

    for (std::size_t i = 0; i < levels.size(); ++i)
        points.push_back ({ static_cast<float> (i) / 8.0f, levels[i], 0.0f });

    // The ninth breakpoint repeats the first level, so the repeating cycle has no jump at its
    // seam.
    points.push_back ({ 1.0f, levels[0], 0.0f });
    return points;
}
} // namespace WaveConstruction
