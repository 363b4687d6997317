/*
 * Rounds wave points onto a grid and thins those that share a column. snapWaveform rounds first
 * and then drops the inner points of each column, while snapMorphedWaveform groups points by cell
 * and chooses among them by their unrounded times. Both return a new wave and leave the given one
 * unchanged.
 */
#include "DiceSnap.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace DiceSnap
{
namespace
{
constexpr float sameColumn = 1e-6f;
} // namespace

float roundToGrid (float value, int divisions) noexcept
{
    if (divisions <= 0)
        return value;

    const auto g = static_cast<double> (divisions);
    // For example, 0.3 on 8 divisions gives 2.4, rounds to 2 and returns 0.25.
    return static_cast<float> (std::round (static_cast<double> (value) * g) / g);
}

WaveShape snapWaveform (const WaveShape& wave, int gridX, int gridY)
{
    auto snapped = wave.points();

    for (auto& p : snapped)
    {
        p.t = roundToGrid (p.t, gridX);
        p.v = roundToGrid (p.v, gridY);
    }

    std::vector<Breakpoint> kept;
    kept.reserve (snapped.size());

    for (std::size_t i = 0; i < snapped.size(); ++i)
    {
        const auto isEnd = i == 0 || i + 1 == snapped.size();
        // A neighbour in another column on either side keeps a point. Times 0, 0.5, 0.5, 0.5, 1
        // lose only the middle 0.5.
        const auto apartFromPrevious = i > 0 && std::abs (snapped[i].t - snapped[i - 1].t) >= sameColumn;
        const auto apartFromNext = i + 1 < snapped.size() && std::abs (snapped[i].t - snapped[i + 1].t) >= sameColumn;

        if (isEnd || apartFromPrevious || apartFromNext)
            kept.push_back (snapped[i]);
    }

    return WaveShape (std::move (kept));
}

WaveShape snapMorphedWaveform (const WaveShape& wave, int gridX, int gridY)
{
    if (gridX <= 0)
        return snapWaveform (wave, 0, gridY);

    const auto& points = wave.points();
    std::vector<Breakpoint> emitted;
    emitted.reserve (points.size());

    std::size_t start = 0;
    while (start < points.size())
    {
        const auto cell = roundToGrid (points[start].t, gridX);
        auto end = start + 1;
        auto jumps = false;

        // Collects the consecutive points that round to this column; end stops one past the last
        // of them.
        while (end < points.size() && std::abs (roundToGrid (points[end].t, gridX) - cell) <= sameColumn)
        {
            jumps = jumps || juce::exactlyEqual (points[end].t, points[end - 1].t);
            ++end;
        }

        const auto place = [&] (const Breakpoint& p) { return Breakpoint { cell, roundToGrid (p.v, gridY), p.c }; };

        if (jumps)
        {
            // The cell's first and last points carry the levels before and after the jump.
            emitted.push_back (place (points[start]));
            emitted.push_back (place (points[end - 1]));
        }
        else
        {
            auto nearest = start;
            // The strict comparison keeps the earlier of two equally near points.
            for (auto i = start + 1; i < end; ++i)
                if (std::abs (points[i].t - cell) < std::abs (points[nearest].t - cell))
                    nearest = i;

            emitted.push_back (place (points[nearest]));
        }

        start = end;
    }

    return WaveShape (std::move (emitted));
}
} // namespace DiceSnap
