/*
 * Rolls new content into the selected part of a drawing and keeps the rest. For a gesture, each
 * selected run gets its own part from rollPart, which fitAxis maps into the run's box; leads then
 * bridge to the neighbouring samples and snapToGrid rounds the run last. For a wave, the cached
 * dice wave is drawn at the drag amount and handed to SelectionReshape with the selection. Boxes
 * and joints are measured on the start drawing while results go into a copy, so one run's roll
 * does not distort the next.
 */
#include "DiceSelectionRoll.h"

#include "DiceComposer.h"
#include "DiceGenerator.h"
#include "DiceWaveGenerator.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace DiceSelectionRoll
{
namespace
{
constexpr float minBoxSize = 0.1f; // a flat run still gets room for a visible roll
constexpr float flatExtent = 1.0e-6f; // a part this thin on an axis is placed on the box's centre
constexpr int leadDivisor = 10; // a lead takes a tenth of its run
constexpr int defaultSteps = 16;

std::size_t at (int i) noexcept
{
    return static_cast<std::size_t> (i);
}

float amountFrom (float amount) noexcept
{
    return amount > 0.0f ? std::min (amount, 1.0f) : 0.0f; // NaN reads as 0
}

struct Span
{
    float lo = 0.0f, hi = 0.0f;
};

// Both indices are inclusive, and first must be valid because it seeds the result.
Span extentOf (const std::vector<float>& values, int first, int last)
{
    Span s { values[at (first)], values[at (first)] };
    for (auto i = first + 1; i <= last; ++i)
    {
        s.lo = std::min (s.lo, values[at (i)]);
        s.hi = std::max (s.hi, values[at (i)]);
    }
    return s;
}

// The run's extent on one axis, widened to minBoxSize about its centre and kept inside the pad.
Span boxFor (Span run)
{
    // A run from 0.02 to 0.04 gets size 0.1. Centred on 0.03 the box would start at -0.02, so the
    // clamp moves it to 0..0.1. Capping size at 1 keeps the clamp's upper limit from going below
    // 0.
    const auto size = std::min (1.0f, std::max (minBoxSize, run.hi - run.lo));
    const auto lo = std::clamp ((run.lo + run.hi) * 0.5f - size * 0.5f, 0.0f, 1.0f - size);
    return { lo, lo + size };
}

// The part's values on one axis mapped onto the box, written from index `to` on.
void fitAxis (const std::vector<float>& part, Span box, std::vector<float>& out, int to)
{
    // The part must hold at least one value; rollGestureSelection only gets here with two or more.
    const auto extent = extentOf (part, 0, static_cast<int> (part.size()) - 1);
    const auto width = extent.hi - extent.lo;

    for (std::size_t i = 0; i < part.size(); ++i)
    {
        // Each axis is stretched on its own, so the part fills the box without keeping its
        // proportions. With a part spanning 0.08..0.92 and a box of 0.2..0.4, the value 0.5 lands
        // on 0.3.
        const auto value = width < flatExtent ? (box.lo + box.hi) * 0.5f
                                              : box.lo + (part[i] - extent.lo) / width * (box.hi - box.lo);
        out[at (to) + i] = std::clamp (value, 0.0f, 1.0f);
    }
}

using Point = juce::Point<float>;

// Sample i of n on the way from a to b. Stepped dice draw right angles: across first, then up.
Point leadPoint (Point a, Point b, int i, int n, bool rightAngle)
{
    // Dividing by n + 1 leaves out both ends, which are samples already: n = 3 gives 0.25, 0.5 and
    // 0.75.
    const auto s = static_cast<float> (i) / static_cast<float> (n + 1);

    if (! rightAngle)
        return a + (b - a) * s;

    // The first half of the way covers x, the second y: s = 0.75 gives 1.5, so the point is at b.x
    // and half way up.
    const auto twice = 2.0f * s;
    if (twice <= 1.0f)
        return { a.x + (b.x - a.x) * twice, a.y };

    return { b.x, a.y + (b.y - a.y) * (twice - 1.0f) };
}

Point pointAt (const GestureData& g, int i)
{
    return { g.x[at (i)], g.y[at (i)] };
}

void setPoint (GestureData& g, int i, Point p)
{
    g.x[at (i)] = p.x;
    g.y[at (i)] = p.y;
}
} // namespace

GestureData rollPart (DiceGenerator::MorphCache& cache, std::int64_t seed, DiceStyle style, float amount, int part, int samples)
{
    if (part == 0)
        return DiceGenerator::gestureAt (cache.gestureFor (seed, style), amountFrom (amount), samples);

    // Seeds cover the whole 64-bit range, so the offset wraps instead of overflowing.
    const auto partSeed = static_cast<std::int64_t> (static_cast<std::uint64_t> (seed) + static_cast<std::uint64_t> (part));
    const DiceGenerator::GestureMorph morph { DiceComposer::compose (partSeed, style == DiceStyle::curves ? DiceStyle::mix : style) };
    return DiceGenerator::gestureAt (morph, amountFrom (amount), samples);
}

void snapToGrid (GestureData& gesture, const DiceSnap::Settings& snap, int first, int last)
{
    if (! snap.enabled || (snap.gridX <= 0 && snap.gridY <= 0))
        return;

    first = std::max (first, 0);
    // For an empty gesture last becomes -1 and the loop does not run.
    last = std::min (last, gesture.size() - 1);

    for (auto i = first; i <= last; ++i)
    {
        gesture.x[at (i)] = DiceSnap::roundToGrid (gesture.x[at (i)], snap.gridX);
        gesture.y[at (i)] = DiceSnap::roundToGrid (gesture.y[at (i)], snap.gridY);
    }
}

GestureData rollGestureSelection (const GestureData& start, const std::vector<int>& selection, float amount, std::int64_t seed,
                                  DiceStyle style, const DiceSnap::Settings& snap, DiceGenerator::MorphCache& cache)
{
    auto gesture = start;
    const auto runs = SelectionReshape::runsOf (start, selection);
    const auto n = start.size();

    for (std::size_t j = 0; j < runs.size(); ++j)
    {
        const auto [first, last] = runs[j];
        const auto length = last - first + 1;
        // A run of 40 samples gets leads of 4, and one below 20 still gets 1.
        const auto lead = std::max (1, length / leadDivisor);
        // A lead is needed only where the run continues a stroke. If first opens a stroke or the
        // gesture, there is no sample to join and the roll starts at once; leadOut follows the
        // same rule at the other end.
        const auto leadIn = first >= 1 && start.strokeStarts[at (first)] == 0 ? lead : 0;
        const auto leadOut = last + 1 < n && start.strokeStarts[at (last + 1)] == 0 ? lead : 0;
        const auto core = length - leadIn - leadOut;

        // With a lead on both sides, a run of 4 leaves a core of 2 and is rolled, while a run of 3
        // leaves 1 and keeps its samples.
        if (core < 2)
            continue;

        const auto part = rollPart (cache, seed, style, amount, static_cast<int> (j), core);

        // gestureAt limits its sample count, so a part can come back with another size than asked
        // for. Fitting it would leave some of the core unrolled or write past it.
        if (part.size() != core)
            continue;

        const auto coreFirst = first + leadIn;
        const auto coreLast = coreFirst + core - 1;
        // The box is measured over the whole run, leads included, though only the core is written
        // here.
        fitAxis (part.x, boxFor (extentOf (start.x, first, last)), gesture.x, coreFirst);
        fitAxis (part.y, boxFor (extentOf (start.y, first, last)), gesture.y, coreFirst);

        const auto rightAngle = style == DiceStyle::stepped;

        // Leads are set after the core because their inner ends are its fitted first and last
        // points; the outer ends are the untouched neighbours.
        for (int i = 1; i <= leadIn; ++i)
            setPoint (gesture, first + i - 1, leadPoint (pointAt (start, first - 1), pointAt (gesture, coreFirst), i, leadIn, rightAngle));

        for (int i = 1; i <= leadOut; ++i)
            setPoint (gesture, coreLast + i, leadPoint (pointAt (gesture, coreLast), pointAt (start, last + 1), i, leadOut, rightAngle));

        // Rounding comes last so that the leads land on the grid as well.
        snapToGrid (gesture, snap, first, last);
    }

    return gesture;
}

SelectionReshape::RolledWave rollWaveSelection (const TovrelDrawing& start, const std::vector<int>& selection, float amount,
                                                std::int64_t seed, DiceStyle style, const DiceSnap::Settings& snap, int stepCount,
                                                DiceGenerator::MorphCache& cache)
{
    // Resolved before the roll because the cached wave and the final merge must be given the same
    // count.
    const auto steps = stepCount > 0 ? stepCount : (start.gridX >= 1 ? start.gridX : defaultSteps);
    const auto& target = cache.waveformFor (seed, style == DiceStyle::polygon ? DiceStyle::line : style, steps);
    const auto t = amountFrom (amount);
    // A stepped target morphs away from the start wave's own levels, so it needs that wave;
    // waveformAt would start it from a flat 0.5.
    const auto rolled = target.stepped ? DiceGenerator::steppedWaveformAt (target, start.wave, t)
                                       : DiceGenerator::waveformAt (target, t);
    // The grid comes from the drawing; the pad grid and the enabled switch in snap play no part
    // for a wave.
    const auto gridX = snap.waveSnap ? start.gridX : 0;
    const auto gridY = snap.waveSnap ? start.gridY : 0;

    return SelectionReshape::rollSelectedWave (start.wave, rolled, selection, target.stepped, steps, gridX, gridY, target.smooth);
}
} // namespace DiceSelectionRoll
