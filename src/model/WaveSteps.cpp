#include "WaveSteps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace WaveSteps
{
namespace
{
constexpr float flatCurve = 0.001f; // below this a curve is a straight segment, as in evaluate

// The segment rule of WaveShape::evaluate on one segment, for a time inside it.
float segmentValue (const Breakpoint& p0, const Breakpoint& p1, double t)
{
    auto u = static_cast<float> ((t - static_cast<double> (p0.t))
                                 / (static_cast<double> (p1.t) - static_cast<double> (p0.t)));
    u = std::clamp (u, 0.0f, 1.0f);

    const auto c = std::clamp (p0.c, -1.0f, 1.0f);

    if (std::abs (c) >= flatCurve)
        u = std::pow (u, std::exp2 (-2.0f * c));

    return p0.v + (p1.v - p0.v) * u;
}

// The wave's value arriving at t from the left: at a vertical jump exactly at t, the value before
// the jump (evaluate gives the one after it).
float valueFromLeft (const std::vector<Breakpoint>& pts, double t)
{
    if (pts.empty())
        return 0.5f;

    if (t <= static_cast<double> (pts.front().t))
        return pts.front().v;

    if (t > static_cast<double> (pts.back().t))
        return pts.back().v;

    // The first point at or after t; its predecessor lies strictly before t.
    const auto p1 = std::lower_bound (pts.begin(), pts.end(), t,
                                      [] (const Breakpoint& p, double value) { return static_cast<double> (p.t) < value; });
    return segmentValue (*(p1 - 1), *p1, t);
}

// The curve for a piece ta..tb of the old wave, so that the piece keeps the old value at its
// middle. A power curve keeps its curve on any piece that starts where its segment starts.
float refitCurve (const std::vector<Breakpoint>& pts, float ta, float tb)
{
    if (ta >= tb || pts.empty())
        return 0.0f;

    const auto mid = (static_cast<double> (ta) + static_cast<double> (tb)) * 0.5;
    const auto p1 = std::upper_bound (pts.begin(), pts.end(), mid,
                                      [] (double value, const Breakpoint& p) { return value < static_cast<double> (p.t); });

    if (p1 == pts.end() || p1 == pts.begin())
        return 0.0f;

    const auto& p0 = *(p1 - 1);
    const auto c0 = p0.c;

    if (std::abs (c0) < flatCurve || ta <= p0.t)
        return c0;

    const auto span = static_cast<double> (p1->t) - static_cast<double> (p0.t);
    const auto p = std::exp2 (-2.0 * static_cast<double> (c0));
    const auto a = (static_cast<double> (ta) - static_cast<double> (p0.t)) / span;
    const auto b = std::min ((static_cast<double> (tb) - static_cast<double> (p0.t)) / span, 1.0);
    const auto lowA = std::pow (a, p);
    const auto highB = std::pow (b, p);

    if (highB - lowA <= 0.000001)
        return 0.0f;

    const auto m = std::clamp ((std::pow ((a + b) * 0.5, p) - lowA) / (highB - lowA), 0.0001, 0.9999);
    const auto curve = std::log (std::log (m) / -0.6931472) / -1.3862944;
    return static_cast<float> (std::clamp (curve, -1.0, 1.0));
}
} // namespace

const char* labelOf (Shape shape)
{
    switch (shape)
    {
        case Shape::Paint:     return "Paint";
        case Shape::Ramp:      return "Ramp";
        case Shape::Triangle:  return "Triangle";
        case Shape::Sine:      return "Sine";
        case Shape::Alternate: return "Alternate";
        case Shape::Random:    return "Random";
    }

    return "";
}

WaveShape spliceSteps (const WaveShape& old, const std::vector<float>& levels, const std::vector<bool>& held)
{
    const auto n = static_cast<int> (levels.size());
    const auto& pts = old.points();
    const auto isHeld = [&held] (int i) { return static_cast<std::size_t> (i) < held.size() && held[static_cast<std::size_t> (i)]; };
    const auto boundary = [n] (int i) { return static_cast<float> (static_cast<double> (i) / static_cast<double> (n)); };

    std::vector<Breakpoint> list;

    for (int i = 0; i < n;)
    {
        if (isHeld (i))
        {
            const auto level = levels[static_cast<std::size_t> (i)];
            list.push_back ({ boundary (i), level, 0.0f });
            list.push_back ({ boundary (i + 1), level, 0.0f });
            ++i;
            continue;
        }

        auto j = i + 1;
        while (j < n && ! isHeld (j))
            ++j;

        const auto a = boundary (i);
        const auto b = boundary (j);
        const auto runStart = list.size();

        list.push_back ({ a, old.evaluate (a), 0.0f });

        for (const auto& p : pts)
            if (p.t > a && p.t < b)
                list.push_back (p);

        list.push_back ({ b, valueFromLeft (pts, b), 0.0f });

        for (auto k = runStart; k + 1 < list.size(); ++k)
            list[k].c = refitCurve (pts, list[k].t, list[k + 1].t);

        i = j;
    }

    if (list.size() > static_cast<std::size_t> (WaveShape::maxPoints))
        return WaveShape::heldSteps (levels);

    return WaveShape (std::move (list));
}
} // namespace WaveSteps
