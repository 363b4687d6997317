#include "SelectionReshape.h"

#include "DiceSnap.h"
#include "WaveSteps.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace SelectionReshape
{
namespace
{
constexpr int maxRolledSteps = 128; // as many levels as a stepped dice roll holds
constexpr double stepEdgeSlack = 0.000001; // points on a rolled step's edge still belong to it
constexpr float minSpan = 0.0001f; // narrower selections cannot hold a squeezed roll
constexpr double gridSlack = 0.0001; // a selection end this close to a grid line reaches it
constexpr float sameTime = 0.000001f; // mapped points this close share a column
constexpr float sameValue = 0.00001f; // neighbours this close hold one level
constexpr double besideJump = 0.0001; // read a jump's points just off the jump

std::size_t at (int i) noexcept
{
    return static_cast<std::size_t> (i);
}

std::vector<int> validIndices (const WaveShape& wave, const std::vector<int>& selected)
{
    std::vector<int> valid;
    valid.reserve (selected.size());

    for (const auto i : selected)
        if (i >= 0 && i < wave.size())
            valid.push_back (i);

    std::sort (valid.begin(), valid.end());
    valid.erase (std::unique (valid.begin(), valid.end()), valid.end());
    return valid;
}

RolledWave rollSteps (const WaveShape& original, const WaveShape& rolled, const std::vector<int>& selected, int steps, int gridY)
{
    // More steps than a roll has levels would only repeat its samples; the cap also keeps the step
    // indices inside the level list.
    const auto count = std::clamp (steps, 1, maxRolledSteps);
    const auto& pts = original.points();
    const auto stepOf = [count] (float t)
    {
        return std::clamp (static_cast<int> (std::floor (static_cast<double> (t) * count)), 0, count - 1);
    };

    const auto first = stepOf (pts[at (selected.front())].t);
    const auto last = stepOf (pts[at (selected.back())].t);

    std::vector<float> levels (at (count));
    std::vector<bool> changed (at (count), false);

    for (int i = 0; i < count; ++i)
    {
        const auto centre = (i + 0.5) / count;
        const auto isRolled = i >= first && i <= last;
        levels[at (i)] = isRolled ? quantiseValue (rolled.evaluate (centre), gridY) : original.evaluate (centre);
        changed[at (i)] = isRolled;
    }

    RolledWave result { WaveSteps::spliceSteps (original, levels, changed), {} };

    const auto lo = static_cast<double> (first) / count - stepEdgeSlack;
    const auto hi = static_cast<double> (last + 1) / count + stepEdgeSlack;
    const auto& wavePoints = result.wave.points();

    for (int i = 0; i < result.wave.size(); ++i)
    {
        const auto t = static_cast<double> (wavePoints[at (i)].t);
        if (t >= lo && t <= hi)
            result.selection.push_back (i);
    }

    return result;
}

// Rolled squeezed into [tFirst, tLast]; empty when nothing can be placed there.
std::vector<Breakpoint> mapIntoSpan (const WaveShape& rolled, float tFirst, float tLast, int gridX, int gridY, bool curves)
{
    const auto span = tLast - tFirst;
    auto lo = 0.0f, hi = 1.0f;

    if (gridX >= 1)
    {
        const auto g = static_cast<double> (gridX);
        lo = static_cast<float> (std::ceil (static_cast<double> (tFirst) * g - gridSlack) / g);
        hi = static_cast<float> (std::floor (static_cast<double> (tLast) * g + gridSlack) / g);

        if (lo > hi)
            return {};
    }

    std::vector<Breakpoint> mapped;
    std::vector<float> unsnappedTimes;
    mapped.reserve (rolled.points().size());
    unsnappedTimes.reserve (rolled.points().size());

    for (const auto& p : rolled.points())
    {
        const auto raw = tFirst + p.t * span;
        const auto t = gridX >= 1 ? std::clamp (DiceSnap::roundToGrid (raw, gridX), lo, hi) : raw;
        const Breakpoint point { t, quantiseValue (p.v, gridY), p.c };

        // A smooth roll has no jumps, so two points in one column are one too many: keep the one
        // the grid moved least.
        if (curves && ! mapped.empty() && std::abs (mapped.back().t - t) < sameTime)
        {
            if (std::abs (raw - t) < std::abs (unsnappedTimes.back() - t))
            {
                mapped.back() = point;
                unsnappedTimes.back() = raw;
            }

            continue;
        }

        mapped.push_back (point);
        unsnappedTimes.push_back (raw);
    }

    if (! curves && ! mapped.empty())
        return DiceSnap::snapWaveform (WaveShape (std::move (mapped)), 0, 0).points();

    return mapped;
}

// The selected points keep their times and read their values from the rolled wave.
RolledWave rollValuesInPlace (const WaveShape& original, const WaveShape& rolled, const std::vector<int>& selected, int gridY)
{
    auto points = original.points();
    const auto& pts = original.points();
    const auto n = original.size();
    const auto read = [&] (double t) { return quantiseValue (rolled.evaluate (t), gridY); };

    for (std::size_t k = 0; k < selected.size();)
    {
        // Neighbouring selected points on one level are a held step and stay one.
        auto end = k + 1;
        while (end < selected.size() && selected[end] == selected[end - 1] + 1
               && std::abs (pts[at (selected[end])].v - pts[at (selected[end - 1])].v) <= sameValue)
            ++end;

        const auto i = selected[k];
        const auto t = static_cast<double> (pts[at (i)].t);

        if (end - k > 1)
        {
            const auto value = read ((t + static_cast<double> (pts[at (selected[end - 1])].t)) * 0.5);
            for (auto m = k; m < end; ++m)
                points[at (selected[m])].v = value;
        }
        else if (i > 0 && juce::exactlyEqual (pts[at (i - 1)].t, pts[at (i)].t))
            points[at (i)].v = read (t + besideJump);
        else if (i + 1 < n && juce::exactlyEqual (pts[at (i + 1)].t, pts[at (i)].t))
            points[at (i)].v = read (t - besideJump);
        else
            points[at (i)].v = read (t);

        k = end;
    }

    return { WaveShape (std::move (points)), selected };
}
} // namespace

std::vector<std::pair<int, int>> runsOf (const GestureData& gesture, const std::vector<int>& selected)
{
    const auto n = gesture.size();
    std::vector<std::pair<int, int>> runs;

    for (const auto i : selected)
    {
        if (i < 0 || i >= n)
            continue;

        if (! runs.empty() && i == runs.back().second + 1 && gesture.strokeStarts[static_cast<std::size_t> (i)] == 0)
            runs.back().second = i;
        else
            runs.emplace_back (i, i);
    }

    return runs;
}

float quantiseValue (float value, int gridDivisions)
{
    if (std::isnan (value))
        return 0.0f;

    value = std::clamp (value, 0.0f, 1.0f);

    if (gridDivisions < 1)
        return value;

    const auto g = static_cast<float> (gridDivisions);
    return std::round (value * g) / g;
}

RolledWave rollSelectedWave (const WaveShape& original, const WaveShape& rolled, const std::vector<int>& selected,
                             bool stepped, int steps, int gridX, int gridY, bool curves)
{
    const auto chosen = validIndices (original, selected);

    if (chosen.empty())
        return { original, {} };

    if (stepped)
        return rollSteps (original, rolled, chosen, steps, gridY);

    const auto& pts = original.points();
    const auto first = chosen.front();
    const auto last = chosen.back();
    const auto tFirst = pts[at (first)].t;
    const auto tLast = pts[at (last)].t;

    if (tLast - tFirst < minSpan)
        return rollValuesInPlace (original, rolled, chosen, gridY);

    const auto mapped = mapIntoSpan (rolled, tFirst, tLast, gridX, gridY, curves);

    if (mapped.empty())
        return rollValuesInPlace (original, rolled, chosen, gridY);

    // The selection's end points stay as the old wave's edges unless a jump already gives it one.
    const auto keepFirst = first > 0 && pts[at (first)].t > pts[at (first - 1)].t;
    const auto keepLast = last + 1 < original.size() && pts[at (last)].t < pts[at (last + 1)].t;
    const auto total = static_cast<std::size_t> (first) + (keepFirst ? 1u : 0u) + mapped.size() + (keepLast ? 1u : 0u)
                       + static_cast<std::size_t> (original.size() - last - 1);

    if (total > static_cast<std::size_t> (WaveShape::maxPoints))
        return rollValuesInPlace (original, rolled, chosen, gridY);

    struct Tagged
    {
        Breakpoint point;
        bool rolledPoint;
    };

    std::vector<Tagged> spliced;
    spliced.reserve (total);

    for (int i = 0; i < first; ++i)
        spliced.push_back ({ pts[at (i)], false });
    if (keepFirst)
        spliced.push_back ({ pts[at (first)], false });
    for (const auto& p : mapped)
        spliced.push_back ({ p, true });
    if (keepLast)
        spliced.push_back ({ pts[at (last)], false });
    for (int i = last + 1; i < original.size(); ++i)
        spliced.push_back ({ pts[at (i)], false });

    // A grid line just below the selection's start may put a rolled point before the kept edge;
    // sorting here, as the wave would, keeps the returned indices on the rolled points.
    std::stable_sort (spliced.begin(), spliced.end(), [] (const Tagged& a, const Tagged& b) { return a.point.t < b.point.t; });

    RolledWave result;
    std::vector<Breakpoint> points;
    points.reserve (spliced.size());

    for (std::size_t i = 0; i < spliced.size(); ++i)
    {
        points.push_back (spliced[i].point);
        if (spliced[i].rolledPoint)
            result.selection.push_back (static_cast<int> (i));
    }

    result.wave = WaveShape (std::move (points));
    return result;
}
} // namespace SelectionReshape
