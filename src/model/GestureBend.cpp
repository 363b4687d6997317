#include "GestureBend.h"

#include <cmath>
#include <cstddef>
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

    if (lengthSquared <= 0.0)
        return std::hypot (px - ax, py - ay);

    auto u = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
    u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
    return std::hypot (px - (ax + u * dx), py - (ay + u * dy));
}

void collectStroke (const GestureData& g, int start, int end, const Limits& limits, std::vector<Run>& runs)
{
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
        stack.emplace_back (a, h);
    }

    for (const auto& [a, b] : candidates)
    {
        const auto length = std::hypot (static_cast<double> (g.x[static_cast<std::size_t> (b)]) - g.x[static_cast<std::size_t> (a)],
                                        static_cast<double> (g.y[static_cast<std::size_t> (b)]) - g.y[static_cast<std::size_t> (a)]);

        if (b - a + 1 >= limits.minSamples && length >= static_cast<double> (limits.minLength))
            runs.push_back ({ a, b });
    }
}
} // namespace

std::vector<Run> findStraightRuns (const GestureData& gesture, const Limits& limits)
{
    std::vector<Run> runs;
    const auto n = gesture.size();

    for (int start = 0; start < n;)
    {
        auto end = start + 1;
        while (end < n && gesture.strokeStarts[static_cast<std::size_t> (end)] == 0)
            ++end;

        collectStroke (gesture, start, end - 1, limits, runs);
        start = end;
    }

    return runs;
}
} // namespace GestureBend
