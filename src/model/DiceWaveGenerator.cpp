/*
 * Rolls a random wave from a seed and draws it at any position of a drag. rollWaveform makes the
 * target: held levels for a stepped roll, otherwise twelve breakpoints whose ranks say in which
 * quarter of the drag they appear. waveformAt draws that target without further random numbers:
 * stepped rolls blend levels, plain ones grow new points out of standing ones, and smooth ones
 * blend two monotone curves. The order of the random draws decides the result, so adding, dropping
 * or moving one changes the wave of a given seed.
 */
#include "DiceWaveGenerator.h"

#include "SeededRandom.h"
#include "WaveConstruction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace DiceGenerator
{
namespace
{
// Cannot change alone: the 11 and 21 in rollTimes and the candidate list in rankPoints are worked
// out for twelve points.
constexpr int pointCount = 12;
constexpr int maxLevels = 128;
// Avoiding two levels by this gap rules out at most 0.6 of the range 0..1, so a level can still be
// found.
constexpr float levelGap = 0.15f;

// NaN reads as 0, the start of the drag.
float unitLimited (float t) noexcept
{
    return t > 0.0f ? std::min (t, 1.0f) : 0.0f;
}

std::vector<float> rollLevels (juce::Random& rng, int steps)
{
    const auto n = std::clamp (steps, 1, maxLevels);
    std::vector<float> levels;
    levels.reserve (static_cast<std::size_t> (n));
    levels.push_back (rng.nextFloat());

    // The last level also keeps away from the first, so the loop point does not repeat a level.
    for (int i = 1; i < n; ++i)
    {
        // With two steps the previous level is also the first, so one exclusion is enough.
        if (i == n - 1 && i >= 2)
            levels.push_back (levelAwayFrom (rng, { levels.back(), levels.front() }, levelGap));
        else
            levels.push_back (levelAwayFrom (rng, { levels.back() }, levelGap));
    }

    return levels;
}

// Nearly even times on a grid of 32, strictly rising, 0 and 1 at the ends.
std::array<float, pointCount> rollTimes (juce::Random& rng)
{
    std::array<float, pointCount> times {};
    auto previous = 0;

    for (int k = 1; k < pointCount - 1; ++k)
    {
        const auto u = rng.nextFloat();
        // Point k aims at k / 11, shifted by at most 0.3 of the spacing. For k = 5 and u = 0.5
        // this is 14.55, which rounds to 15 and gives the time 15 / 32.
        auto x = static_cast<int> (std::round (((u - 0.5f) * 0.6f + static_cast<float> (k)) / 11.0f * 32.0f));
        // The cap leaves a free column for each later point: k = 10 reaches 31 at most, below the
        // end at 32.
        x = std::min (x, 21 + k);

        // The previous point was capped one column lower, so moving just past it still respects
        // this point's cap.
        if (x <= previous)
            x = previous + 1;

        times[static_cast<std::size_t> (k)] = static_cast<float> (x) / 32.0f;
        previous = x;
    }

    times.back() = 1.0f;
    return times;
}

void rankPoints (juce::Random& rng, std::vector<WaveformMorph::Point>& points)
{
    // The four points 0, 4, 7 and 11 stay; the other eight appear two per quarter of the drag.
    std::vector<int> candidates { 1, 2, 3, 5, 6, 8, 9, 10 };

    // A backward shuffle: each step swaps entry j - 1 with one of the first j entries.
    for (auto j = static_cast<int> (candidates.size()); j >= 2; --j)
        std::swap (candidates[static_cast<std::size_t> (j - 1)], candidates[static_cast<std::size_t> (rng.nextInt (j))]);

    // Entries 0 and 1 get rank 1, entries 6 and 7 get rank 4. Points not listed keep rank 0 and
    // stand from the start.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        points[static_cast<std::size_t> (candidates[i])].rank = static_cast<int> (i / 2) + 1;
}

void rollCurves (juce::Random& rng, std::vector<WaveformMorph::Point>& points, bool mix)
{
    const auto last = static_cast<int> (points.size()) - 1;

    // True where the wave changes direction at an inner point: the steps before and after it then
    // have opposite signs. The two ends never count.
    auto turns = [&points, last] (int i)
    {
        if (i <= 0 || i >= last)
            return false;

        const auto& p = points[static_cast<std::size_t> (i)];
        return (p.v - points[static_cast<std::size_t> (i - 1)].v) * (points[static_cast<std::size_t> (i + 1)].v - p.v) < 0.0f;
    };

    // The c of point i bends the segment from i to i + 1, so the loop stops before the last point.
    for (int i = 0; i < last; ++i)
    {
        auto& p = points[static_cast<std::size_t> (i)];

        if (mix && i > 0)
        {
            // In a mix, a fifth of the inner points jump, a quarter get no bend and the rest only
            // a bend. A jumping point does not skip the code below, so it gets a bend for the
            // segment after it too.
            const auto u = rng.nextFloat();

            if (u < 0.2f)
            {
                p.jump = true;
            }
            else if (u < 0.45f)
            {
                p.c = 0.0f;
                continue;
            }
        }

        const auto magnitude = 0.4f + 0.45f * rng.nextFloat();
        // The sign is settled when exactly one end turns. With both or neither a coin decides, at
        // the cost of one more draw.
        const auto startTurns = turns (i);
        const auto endTurns = turns (i + 1);

        // Bow towards the turning point: a curve eases into a peak or out of one.
        if (startTurns != endTurns)
            p.c = endTurns ? magnitude : -magnitude;
        else
            p.c = rng.nextBool() ? magnitude : -magnitude;
    }

    points.back().c = 0.0f;
}

WaveformMorph rollBreakpoints (juce::Random& rng, DiceStyle style)
{
    const auto times = rollTimes (rng);

    std::array<float, pointCount> levels {};
    auto pinned = false;

    if (style == DiceStyle::line)
    {
        const auto u = rng.nextFloat();
        const auto low = rng.nextBool(); // drawn whether or not the wave is pinned

        // A fifth of the line waves are pinned: they start at 0 or 1 and end at the opposite
        // limit.
        if (u < 0.2f)
        {
            pinned = true;
            levels[0] = low ? 0.0f : 1.0f;
        }
        else
        {
            levels[0] = rng.nextFloat();
        }
    }
    else
    {
        rng.nextFloat(); // mix and curves spend the draw that line uses for pinning
        levels[0] = rng.nextFloat();
    }

    for (int i = 1; i < pointCount - 1; ++i)
    {
        const auto previous = levels[static_cast<std::size_t> (i - 1)];

        // The last inner level also avoids levels[0], because an unpinned wave ends on that level.
        if (i == pointCount - 2)
            levels[static_cast<std::size_t> (i)] = levelAwayFrom (rng, { previous, levels[0] }, levelGap);
        else
            levels[static_cast<std::size_t> (i)] = levelAwayFrom (rng, { previous }, levelGap);
    }

    // An unpinned wave ends where it began, so its cycle closes without a step.
    levels.back() = pinned ? 1.0f - levels[0] : levels[0];

    WaveformMorph morph;
    morph.points.reserve (pointCount);

    for (std::size_t k = 0; k < static_cast<std::size_t> (pointCount); ++k)
        morph.points.push_back ({ times[k], levels[k], 0.0f, 0, false });

    rankPoints (rng, morph.points);

    if (style != DiceStyle::line)
        rollCurves (rng, morph.points, style == DiceStyle::mix);

    morph.smooth = style == DiceStyle::curves;
    return morph;
}

WaveShape plainWaveformAt (const WaveformMorph& morph, LevelSpan span, float t)
{
    const auto k = span.rank;
    const auto f = span.fraction;
    // The bends grow with the drag, from a tenth of the rolled c at t = 0 to nine tenths at t = 1.
    const auto scale = 0.1f + 0.8f * t;

    std::vector<Breakpoint> out;
    // A jumping point puts out two breakpoints, hence twice the size.
    out.reserve (2 * morph.points.size());

    // Needs a first point of rank 0, as rollBreakpoints gives, so that a standing point precedes
    // each growing one.
    const WaveformMorph::Point* anchor = morph.points.empty() ? nullptr : &morph.points.front();

    for (const auto& p : morph.points)
    {
        // Later rounds are not drawn yet. At f = 0 a point of the next round would sit exactly on
        // its anchor, so it is left out too.
        if (p.rank > k + 1 || (p.rank == k + 1 && ! (f > 0.0f)))
            continue;

        // With f = 0.5, a point meant for 0.4 whose anchor is at 0.2 stands at 0.3. Growing points
        // share one f and do not pass their own times, so the breakpoints stay in time order.
        Breakpoint b;

        if (p.rank <= k)
        {
            anchor = &p;
            b = { p.t, p.v, p.c * scale };
        }
        else
        {
            // Points of the round in progress grow out of the last point already standing.
            b = { anchor->t + (p.t - anchor->t) * f,
                  anchor->v + (p.v - anchor->v) * f,
                  (anchor->c + (p.c - anchor->c) * f) * scale };
        }

        // Repeating the last level at the same time holds the wave flat up to b.t, where it steps
        // to b.v.
        if (p.jump && ! out.empty())
            out.push_back ({ b.t, out.back().v, 0.0f });

        out.push_back (b);
    }

    return WaveShape (std::move (out));
}

WaveShape smoothWaveformAt (const WaveformMorph& morph, LevelSpan span)
{
    // Curve b at the end of one round is curve a of the next, so the wave moves on without a
    // visible step when the rank rises.
    const auto a = smoothCurveUpTo (morph, span.rank);
    const auto b = smoothCurveUpTo (morph, span.rank + 1);
    const auto f = span.fraction;

    return WaveShape (WaveConstruction::fitSmooth ([&] (float x)
                                                   {
                                                       const auto ya = a.evaluate (x);
                                                       return std::clamp (ya + (b.evaluate (x) - ya) * f, 0.0f, 1.0f);
                                                   },
                                                   48));
}
} // namespace

LevelSpan levelSpanAt (float t)
{
    const auto s = 4.0f * unitLimited (t);
    // t = 0.6 gives s = 2.4, so rank 2 and fraction 0.4. The cap makes t = 1 rank 3 with fraction
    // 1, the finished wave.
    const auto rank = std::min (static_cast<int> (s), 3);
    return { rank, s - static_cast<float> (rank) };
}

// Cubic Hermite interpolation on the segment that holds x. The times must be in rising order with
// one tangent per point. An x outside them gets the nearer end's level, and a curve without points
// gives 0.5.
float MonotoneCurve::evaluate (float x) const noexcept
{
    const auto n = static_cast<int> (t.size());

    if (n == 0)
        return 0.5f;

    if (n == 1)
        return v.front();

    auto end = n - 1;

    for (int i = 1; i <= n - 2; ++i)
    {
        // An x exactly on an inner time belongs to the segment on its right; past the last inner
        // time the final segment stays chosen.
        if (t[static_cast<std::size_t> (i)] > x)
        {
            end = i;
            break;
        }
    }

    const auto i0 = static_cast<std::size_t> (end - 1);
    const auto i1 = static_cast<std::size_t> (end);
    const auto width = t[i1] - t[i0];
    // A segment without width would divide by zero, so it yields its left level.
    const auto s = width > 0.0f ? std::clamp ((x - t[i0]) / width, 0.0f, 1.0f) : 0.0f;
    const auto s2 = s * s;
    const auto s3 = s2 * s;

    // Tangents are slopes per unit of t while s runs from 0 to 1 over the segment, hence the
    // factor width.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * v[i0]
           + (s3 - 2.0f * s2 + s) * width * tangents[i0]
           + (3.0f * s2 - 2.0f * s3) * v[i1]
           + (s3 - s2) * width * tangents[i1];
}

WaveformMorph rollWaveform (std::int64_t seed, DiceStyle style, int steps)
{
    auto rng = SeededRandom::fromSeed (seed);

    // Only a stepped roll uses steps; the other styles have a fixed number of points.
    if (style == DiceStyle::stepped)
    {
        WaveformMorph morph;
        morph.levels = rollLevels (rng, steps);
        morph.stepped = true;
        return morph;
    }

    return rollBreakpoints (rng, style == DiceStyle::polygon ? DiceStyle::line : style);
}

WaveShape waveformAt (const WaveformMorph& morph, float t)
{
    t = unitLimited (t);

    // No start wave is given here, so the levels morph away from a flat line at 0.5.
    if (morph.stepped)
        return steppedWaveformAt (morph, WaveShape ({ { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } }), t);

    const auto span = levelSpanAt (t);
    return morph.smooth ? smoothWaveformAt (morph, span) : plainWaveformAt (morph, span, t);
}

WaveShape steppedWaveformAt (const WaveformMorph& morph, const WaveShape& start, float t)
{
    t = unitLimited (t);

    const auto n = std::clamp (static_cast<int> (morph.levels.size()), 1, maxLevels);
    std::vector<float> levels;
    levels.reserve (static_cast<std::size_t> (n));

    for (int i = 0; i < n; ++i)
    {
        // Read at the middle of each step, away from its edges where the start wave may jump: four
        // steps read 0.125, 0.375, 0.625 and 0.875.
        const auto level = start.evaluate ((static_cast<double> (i) + 0.5) / static_cast<double> (n));

        // A morph without levels (not a stepped roll) has no target: the start level stays.
        const auto target = static_cast<std::size_t> (i) < morph.levels.size() ? morph.levels[static_cast<std::size_t> (i)] : level;
        levels.push_back (std::clamp (level + (target - level) * t, 0.0f, 1.0f));
    }

    return WaveShape::heldSteps (levels);
}

// Cuts a band of gap on either side of each level out of 0..1, then picks evenly over the total
// length of what is left, so a longer range is hit more often.
float levelAwayFrom (juce::Random& rng, const std::vector<float>& levels, float gap)
{
    struct Range
    {
        float lo, hi;
    };

    std::vector<Range> ranges { { 0.0f, 1.0f } };
    std::vector<Range> next;

    for (const auto level : levels)
    {
        next.clear();

        for (const auto& r : ranges)
        {
            // A level of 0.5 with gap 0.15 splits 0..1 into 0..0.35 and 0.65..1. The next level
            // then cuts those pieces further.
            if (r.lo < level - gap)
                next.push_back ({ r.lo, std::max (r.lo, std::min (r.hi, level - gap)) });

            if (level + gap < r.hi)
                next.push_back ({ std::max (r.lo, level + gap), r.hi });
        }

        std::swap (ranges, next);
    }

    // The draw is taken before the room is known, so a call always spends it; with no room left a
    // second, fresh draw gives the level.
    const auto u = rng.nextFloat();

    if (ranges.empty())
        return rng.nextFloat();

    auto total = 0.0f;

    for (const auto& r : ranges)
        total += r.hi - r.lo;

    // Walks the ranges as if laid end to end. With 0..0.35 and 0.65..1, u = 0.8 gives 0.56; the
    // first range uses up 0.35 and the remaining 0.21 gives 0.86.
    auto remaining = u * total;

    for (const auto& r : ranges)
    {
        const auto length = r.hi - r.lo;

        if (remaining <= length)
            return r.lo + remaining;

        remaining -= length;
    }

    // Covers a remainder that float rounding leaves after the last range.
    return ranges.back().hi;
}

// Builds a curve through the points already standing at the given rank, with tangents chosen so
// that it does not overshoot between them. Points must be in time order. Fewer than two keep zero
// tangents, since there is no segment to take a slope from.
MonotoneCurve smoothCurveUpTo (const WaveformMorph& morph, int rank)
{
    MonotoneCurve curve;

    for (const auto& p : morph.points)
    {
        if (p.rank <= rank)
        {
            curve.t.push_back (p.t);
            curve.v.push_back (p.v);
        }
    }

    const auto n = curve.t.size();
    curve.tangents.assign (n, 0.0f);

    if (n < 2)
        return curve;

    std::vector<float> widths, slopes;

    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const auto w = curve.t[i + 1] - curve.t[i];
        widths.push_back (w);
        slopes.push_back (w > 0.0f ? (curve.v[i + 1] - curve.v[i]) / w : 0.0f);
    }

    // The cycle wraps: the first point's left segment is the last one, and the last point's right
    // segment the first one.
    const auto segments = widths.size();

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto left = i == 0 ? segments - 1 : i - 1;
        const auto right = i == n - 1 ? 0 : i;
        const auto p = slopes[left];
        const auto q = slopes[right];

        // Where the slope changes sign or is flat, the tangent stays 0, so a peak does not rise
        // above its own point.
        if (p * q <= 0.0f)
            continue;

        const auto hl = widths[left];
        const auto hr = widths[right];
        const auto w1 = 2.0f * hr + hl;
        const auto w2 = hr + 2.0f * hl;
        // A harmonic mean weighted by the segment widths, which leans towards the flatter side:
        // equal widths with slopes 1 and 3 give 1.5, not 2.
        curve.tangents[i] = (w1 + w2) / (w1 / p + w2 / q);
    }

    // Ends at different levels meet at a jump, so neither end may overshoot towards the other.
    if (! juce::exactlyEqual (curve.v.front(), curve.v.back()))
    {
        curve.tangents.front() = 0.0f;
        curve.tangents.back() = 0.0f;
    }

    return curve;
}
} // namespace DiceGenerator
