#include "PreparedWave.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

PreparedWave::PreparedWave (const WaveShape& wave)
{
    const auto& points = wave.points();

    if (points.empty())
        return;

    first = static_cast<double> (points.front().t);
    last = static_cast<double> (points.back().t);
    firstValue = points.front().v;
    // With every point at 1, WaveShape reads x beyond 1 as 1, which is not past the first point.
    lastValue = first >= 1.0 ? firstValue : points.back().v;
    segments.reserve (points.size() - 1);

    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const auto& a = points[i - 1];
        const auto& b = points[i];

        if (! (b.t > a.t))
            continue;

        // The same float expressions as WaveShape::evaluate, so the values match it exactly.
        const auto c = std::clamp (a.c, -1.0f, 1.0f);
        const auto curved = std::abs (c) >= 0.001f;
        segments.push_back ({ static_cast<double> (a.t), static_cast<double> (b.t), a.v, b.v - a.v,
                              curved ? std::exp2 (-2.0f * c) : 1.0f, curved });
    }
}

float PreparedWave::evaluate (double x, WaveShape::EvaluationHint& hint) const noexcept
{
    // The ends lie in 0..1, so these also give the ends for x beyond 0..1 and the start for NaN.
    if (! (x > first))
        return firstValue;

    if (x >= last)
        return lastValue;

    // Between the ends some segment holds x: the hint's, the one after it, or the search's.
    const auto* const segs = segments.data();
    const auto n = segments.size();
    const auto holds = [&] (std::size_t i)
    { return i < n && segs[i].start <= x && x < segs[i].end; };
    auto s = hint.segment;

    if (! holds (s) && ! holds (++s))
        s = static_cast<std::size_t> (std::upper_bound (segs, segs + n, x, [] (double value, const Segment& g)
                                                        { return value < g.end; })
                                      - segs);

    hint.segment = s;
    const auto& g = segs[s];

    // start <= x < end, so the share is already within 0..1: WaveShape's clamp of it changes nothing.
    auto f = static_cast<float> ((x - g.start) / (g.end - g.start));

    if (g.curved)
        f = std::pow (f, g.exponent);

    return g.value + g.rise * f;
}
