#include "WaveShape.h"

#include <algorithm>
#include <cmath>

void WaveShape::setPoints (std::vector<Breakpoint> newPoints)
{
    for (auto& p : newPoints)
    {
        p.t = std::clamp (p.t, 0.0f, 1.0f);
        p.v = std::clamp (p.v, 0.0f, 1.0f);
        p.c = std::clamp (p.c, -1.0f, 1.0f);

        // std::clamp passes NaN through; a NaN here would poison every later comparison.
        if (std::isnan (p.t)) p.t = 0.0f;
        if (std::isnan (p.v)) p.v = 0.0f;
        if (std::isnan (p.c)) p.c = 0.0f;
    }

    std::stable_sort (newPoints.begin(), newPoints.end(),
                      [] (const Breakpoint& a, const Breakpoint& b) { return a.t < b.t; });

    if (newPoints.size() > static_cast<std::size_t> (maxPoints))
        newPoints.resize (static_cast<std::size_t> (maxPoints));

    pts = std::move (newPoints);
}

float WaveShape::evaluate (double x) const noexcept
{
    if (pts.empty())
        return 0.5f;

    if (! (x > 0.0)) // also catches NaN
        x = 0.0;
    else if (x > 1.0)
        x = 1.0;

    if (x <= static_cast<double> (pts.front().t))
        return pts.front().v;

    if (x >= static_cast<double> (pts.back().t))
        return pts.back().v;

    const auto b = std::upper_bound (pts.begin(), pts.end(), x,
                                     [] (double value, const Breakpoint& p) { return value < static_cast<double> (p.t); });
    const auto& pb = *b;
    const auto& pa = *(b - 1);

    auto f = static_cast<float> ((x - static_cast<double> (pa.t))
                                 / (static_cast<double> (pb.t) - static_cast<double> (pa.t)));
    f = std::clamp (f, 0.0f, 1.0f);

    const auto c = std::clamp (pa.c, -1.0f, 1.0f);

    if (std::abs (c) >= 0.001f)
        f = std::pow (f, std::exp2 (-2.0f * c));

    return pa.v + (pb.v - pa.v) * f;
}
