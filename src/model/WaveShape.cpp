/*
 * Turns sorted breakpoints into wave values and builds such breakpoints from presets, level lists,
 * pencil strokes and seeds. The builders pass their points to the constructor, so setPoints puts
 * them into the clamped, time-ordered form that evaluate relies on. Evaluation finds the segment
 * around x and blends its two end values, bending the blend by the curve stored in the segment's
 * first point. The only state carried between evaluations is the caller's hint, which saves work
 * and does not alter the result.
 */
#include "WaveShape.h"

#include "SeededRandom.h"
#include "WaveConstruction.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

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

    // Two points with equal t form a vertical jump, and their given order says which value comes
    // first, so an unstable sort could turn the jump round.
    std::stable_sort (newPoints.begin(), newPoints.end(),
                      [] (const Breakpoint& a, const Breakpoint& b) { return a.t < b.t; });

    // Trimming after the sort drops the points latest in time; evaluate then holds the last kept
    // value up to x = 1.
    if (newPoints.size() > static_cast<std::size_t> (maxPoints))
        newPoints.resize (static_cast<std::size_t> (maxPoints));

    pts = std::move (newPoints);
}

float WaveShape::evaluate (const std::vector<Breakpoint>& points, double x) noexcept
{
    // A fresh hint starts at segment 0, which can never match, so this tries segment 1 and then
    // searches.
    EvaluationHint none;
    return evaluate (points, x, none);
}

float WaveShape::evaluate (const std::vector<Breakpoint>& points, double x, EvaluationHint& hint) noexcept
{
    if (points.empty())
        return 0.5f;

    if (! (x > 0.0)) // also catches NaN
        x = 0.0;
    else if (x > 1.0)
        x = 1.0;

    // This return and the next leave x strictly between the first and last t. The search below
    // therefore finds an index from 1 to size - 1, and both points[b - 1] and points[b] exist.
    if (x <= static_cast<double> (points.front().t))
        return points.front().v;

    if (x >= static_cast<double> (points.back().t))
        return points.back().v;

    // The segment ends at the first point past x; the hint or the one after it usually is.
    auto ends = [&] (std::size_t i)
    {
        // The strict test on the end point gives the segment a width above zero, so the division
        // below is defined. At a jump the later point starts the segment: the square preset at x =
        // 0.5 uses points 2 and 3 and gives 0.
        return i > 0 && i < points.size() && static_cast<double> (points[i].t) > x && static_cast<double> (points[i - 1].t) <= x;
    };

    auto b = hint.segment;

    // The second test moves b on by one, so a reader crossing into the next segment needs no
    // search. A reader that wraps from the end of the cycle to its start usually falls through to
    // the binary search.
    if (! ends (b) && ! ends (++b))
    {
        b = static_cast<std::size_t> (std::upper_bound (points.begin(), points.end(), x,
                                                        [] (double value, const Breakpoint& p) { return value < static_cast<double> (p.t); })
                                      - points.begin());
    }

    hint.segment = b;
    const auto& pb = points[b];
    const auto& pa = points[b - 1];

    auto f = static_cast<float> ((x - static_cast<double> (pa.t))
                                 / (static_cast<double> (pb.t) - static_cast<double> (pa.t)));
    f = std::clamp (f, 0.0f, 1.0f);

    const auto c = std::clamp (pa.c, -1.0f, 1.0f);

    // The exponent is 2^(-2c): a curve of 0.5 gives 0.5, so a quarter of the way along the segment
    // the blend is already 0.5, while -0.5 gives 2 and a blend of 0.0625. Flatter curves count as
    // straight and skip the power.
    if (std::abs (c) >= 0.001f)
    {
        // The cache is keyed by the curve, not the segment, so neighbouring segments with equal
        // curves share it. Curve and exponent must be updated together; the initial curve of 0
        // never gets this far.
        if (! juce::exactlyEqual (c, hint.curve))
        {
            hint.curve = c;
            hint.exponent = std::exp2 (-2.0f * c);
        }

        f = std::pow (f, hint.exponent);
    }

    return pa.v + (pb.v - pa.v) * f;
}

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Joins four half sines of shrinking size, each read at fifths of its width. No reading falls on a
// crest, so the first bounce tops out at 0.9 * sin(2 pi / 5), about 0.856.
std::vector<Breakpoint> bounceDecay()
{
    // Each bounce is 0.6 times as wide and half as high as the one before.
    constexpr std::array<double, 4> widths { 1.0, 0.6, 0.36, 0.216 };
    constexpr std::array<double, 4> heights { 0.9, 0.45, 0.225, 0.1125 };
    // The sum of the widths above; it has to change with them, or the bounces no longer fill the
    // cycle exactly.
    constexpr double totalWidth = 2.176;

    std::vector<Breakpoint> points;
    // One starting point plus five for each of the four bounces.
    points.reserve (21);
    points.push_back ({ 0.0f, 0.0f, 0.0f });

    auto start = 0.0;

    for (std::size_t k = 0; k < widths.size(); ++k)
    {
        const auto span = widths[k] / totalWidth;

        for (int i = 1; i <= 5; ++i)
        {
            const auto t = start + (static_cast<double> (i) / 5.0) * span;
            const auto v = std::max (0.0, heights[k] * std::sin (pi * static_cast<double> (i) / 5.0));
            points.push_back ({ static_cast<float> (t), static_cast<float> (v), 0.0f });
        }

        start += span;
    }

    // Adding up the spans can leave the last t slightly off 1 and its sine slightly off 0, so the
    // end point is set exactly.
    points.back() = { 1.0f, 0.0f, 0.0f };
    return points;
}

// Levels are drawn one after another from the seed, so a larger count with the same seed keeps the
// earlier levels and adds more.
std::vector<float> randomLevels (std::int64_t seed, int count)
{
    juce::Random random (static_cast<juce::int64> (seed));
    std::vector<float> levels;
    levels.reserve (static_cast<std::size_t> (count));

    for (int i = 0; i < count; ++i)
        levels.push_back (random.nextFloat());

    return levels;
}

// The starting waves' families; k shapes each one.
double startingFamily (int family, double k, double x)
{
    const auto s = std::sin (twoPi * x);

    // The families differ in range: the pulse stays within 0..1 while the others go below zero, so
    // the caller has to rescale the result.
    switch (family)
    {
        case 0:  return std::sin (twoPi * x - k * s);              // a skewed sine
        case 1:  return std::tanh (k * s);                         // a sine squashed towards a square
        case 2:  return std::pow (0.5 - 0.5 * std::cos (twoPi * x), k); // a pulse
        default: return s + k * std::cos (2.0 * twoPi * x);        // a sine with a second harmonic
    }
}
} // namespace

WaveShape WaveShape::makePreset (int preset, std::int64_t seed, int steps)
{
    // Checked before the cast, so a number outside the list gives an empty wave, which evaluates
    // to 0.5 throughout.
    if (preset < 0 || preset >= numShapePresets)
        return {};

    return makePreset (static_cast<ShapePreset> (preset), seed, steps);
}

// Only the random presets and sampleHold read the seed, and only sampleHold reads steps; the rest
// give the same wave whatever is passed.
WaveShape WaveShape::makePreset (ShapePreset preset, std::int64_t seed, int steps)
{
    using namespace WaveConstruction;

    switch (preset)
    {
        case ShapePreset::sine:
            return WaveShape (fitSmooth ([] (float x) { return static_cast<float> (0.5 + 0.5 * std::sin (twoPi * x)); }, 64));

        case ShapePreset::triangle:
            return WaveShape ({ { 0.0f, 0.5f, 0.0f }, { 0.25f, 1.0f, 0.0f }, { 0.75f, 0.0f, 0.0f }, { 1.0f, 0.5f, 0.0f } });

        case ShapePreset::sawUp:
            return WaveShape ({ { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });

        case ShapePreset::sawDown:
            return WaveShape ({ { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });

        case ShapePreset::square:
            // The order of the two points at 0.5 matters: swapped, they would make two falling
            // ramps instead of a high half and a low half.
            return WaveShape ({ { 0.0f, 1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });

        case ShapePreset::random:
        case ShapePreset::randomRamps:
            return WaveShape (randomSteps (seed));

        case ShapePreset::expRise:
            // Divided by e^5 - 1 so that it rises from 0 to 1.
            return WaveShape (fitSegments ([] (float x) { return static_cast<float> ((std::exp (5.0 * x) - 1.0) / 147.41316); }));

        case ShapePreset::expFall:
            // e^-5 = 0.006737947, so it falls from 1 to 0.
            return WaveShape (fitSegments ([] (float x) { return static_cast<float> ((std::exp (-5.0 * x) - 0.006737947) / 0.99326205); }));

        case ShapePreset::halfSine:
            return WaveShape (fitSmooth ([] (float x) { return static_cast<float> (std::sin (pi * x)); }, 64));

        case ShapePreset::pulse25:
            return WaveShape ({ { 0.0f, 1.0f, 0.0f }, { 0.25f, 1.0f, 0.0f }, { 0.25f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });

        case ShapePreset::trapezoid:
            return WaveShape ({ { 0.0f, 0.0f, 0.0f }, { 0.15f, 1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 0.65f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });

        case ShapePreset::stairs4:
            return WaveShape ({ { 0.0f, 0.0f, 0.0f }, { 0.25f, 0.0f, 0.0f },
                                { 0.25f, 1.0f / 3.0f, 0.0f }, { 0.5f, 1.0f / 3.0f, 0.0f },
                                { 0.5f, 2.0f / 3.0f, 0.0f }, { 0.75f, 2.0f / 3.0f, 0.0f },
                                { 0.75f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });

        case ShapePreset::rampHold:
            return WaveShape ({ { 0.0f, 0.0f, 0.0f }, { 0.2f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });

        case ShapePreset::sidechainPump:
            // Each curve bends the segment that starts at its point. The drop is steepest at its
            // beginning, and the recovery has exponent 2, so halfway through it, at x = 0.54, the
            // wave is only at 0.25.
            return WaveShape ({ { 0.0f, 1.0f, 0.7f }, { 0.08f, 0.0f, -0.5f }, { 1.0f, 1.0f, 0.0f } });

        case ShapePreset::heartbeat:
            return WaveShape ({ { 0.0f, 0.0f, 0.0f }, { 0.05f, 1.0f, 0.6f }, { 0.12f, 0.0f, -0.6f }, { 0.18f, 0.0f, 0.0f },
                                { 0.24f, 0.55f, 0.6f }, { 0.34f, 0.0f, -0.6f }, { 1.0f, 0.0f, 0.0f } });

        case ShapePreset::sineSecondHarmonic:
            // The weights 0.7 and 0.3 add up to 1, so the sum stays within -1..1 and the result
            // needs no clipping.
            return WaveShape (fitSmooth ([] (float x)
                                         { return static_cast<float> (0.5 + 0.5 * (0.7 * std::sin (twoPi * x) + 0.3 * std::sin (2.0 * twoPi * x))); },
                                         64));

        case ShapePreset::bounceDecay:
            return WaveShape (bounceDecay());

        case ShapePreset::sampleHold:
            // A held step takes two breakpoints, so 128 steps use up exactly the 256 allowed. The
            // lower bound also keeps a negative count from becoming a huge reserve size.
            return heldSteps (randomLevels (seed, std::clamp (steps, 1, 128)));
    }

    return {};
}

// Gives each level a flat pair of points: with four levels, the second runs from 0.25 to 0.5.
// Levels past the 128th are dropped and the rest still span the whole cycle. An empty list skips
// the loop, and with it the division by zero width, and gives an empty wave.
WaveShape WaveShape::heldSteps (const std::vector<float>& levels)
{
    const auto n = std::min (levels.size(), static_cast<std::size_t> (128));
    const auto width = static_cast<float> (n);

    std::vector<Breakpoint> points;
    points.reserve (n * 2);

    // Both ends of a boundary use the same expression, so their t is equal and the stable sort
    // keeps the new level after the old one: evaluate gives the new level at the boundary.
    for (std::size_t i = 0; i < n; ++i)
    {
        points.push_back ({ static_cast<float> (i) / width, levels[i], 0.0f });
        points.push_back ({ static_cast<float> (i + 1) / width, levels[i], 0.0f });
    }

    return WaveShape (std::move (points));
}

WaveShape WaveShape::simplifyPencil (std::vector<std::pair<float, float>> stroke, float tolerance)
{
    // A non-finite coordinate would break the sort and the distances; such samples are noise.
    stroke.erase (std::remove_if (stroke.begin(), stroke.end(),
                                  [] (const std::pair<float, float>& p) { return ! std::isfinite (p.first) || ! std::isfinite (p.second); }),
                  stroke.end());

    std::stable_sort (stroke.begin(), stroke.end(),
                      [] (const std::pair<float, float>& a, const std::pair<float, float>& b) { return a.first < b.first; });

    // Strokes of one or two samples have nothing to thin, so this all-true mask keeps them whole.
    std::vector<bool> keep (stroke.size(), true);

    if (stroke.size() > 2)
    {
        // The floor must be above zero, since the loop below coarsens by multiplying and could not
        // raise a tolerance of zero.
        auto tol = tolerance > 0.00001f ? tolerance : 0.00001f; // also replaces a NaN tolerance
        keep = WaveConstruction::rdpKeepMask (stroke, tol);

        // Coarsening the tolerance keeps the stroke's shape where dropping points would not.
        while (std::count (keep.begin(), keep.end(), true) > maxPoints)
        {
            // A tolerance of 0.01 becomes 0.015, then 0.0225. Each round thins the full stroke
            // again, not the previous result. Without this, setPoints would cut off the end of a
            // long stroke.
            tol *= 1.5f;
            keep = WaveConstruction::rdpKeepMask (stroke, tol);
        }
    }

    std::vector<Breakpoint> points;

    for (std::size_t i = 0; i < stroke.size(); ++i)
        if (keep[i])
            points.push_back ({ std::clamp (stroke[i].first, 0.0f, 1.0f), std::clamp (stroke[i].second, 0.0f, 1.0f), 0.0f });

    return WaveShape (std::move (points));
}

WaveShape WaveShape::makeStartingWave (std::int64_t seed)
{
    auto random = SeededRandom::fromSeed (seed);

    const auto family = random.nextInt (4);
    const auto u = static_cast<double> (random.nextFloat());

    // Both tables are indexed by family and must follow the case order in startingFamily. Family 1
    // with u = 0.5 gets k = 2.4 + 2.1 * 0.5 = 3.45. Family 0 stays below k = 1, where its skewed
    // phase still runs forwards only.
    constexpr std::array<double, 4> base { 0.7, 2.4, 2.2, 0.34 };
    constexpr std::array<double, 4> spread { 0.18, 2.1, 2.3, 0.14 };
    const auto k = base[static_cast<std::size_t> (family)] + spread[static_cast<std::size_t> (family)] * u;

    auto lo = std::numeric_limits<double>::max();
    auto hi = std::numeric_limits<double>::lowest();

    // Measures the range for rescaling. x = 1 is left out because every family repeats there its
    // value at 0. A peak between two samples can pass hi slightly; the constructor's clamp takes
    // off the excess.
    for (int i = 0; i < 1024; ++i)
    {
        const auto value = startingFamily (family, k, static_cast<double> (i) / 1024.0);
        lo = std::min (lo, value);
        hi = std::max (hi, value);
    }

    // Both are drawn for every family, so the draws keep one order whatever the family.
    auto flipTime = random.nextBool();
    auto flipValue = random.nextBool();

    if (family == 3)
        flipTime = flipValue = false;

    // The value flip comes after rescaling, so 0.2 becomes 0.8 and the wave stays in range. No
    // family is constant for these k, so hi - lo is above zero.
    const auto normalised = [=] (float x)
    {
        const auto xx = flipTime ? 1.0 - static_cast<double> (x) : static_cast<double> (x);
        const auto e = (startingFamily (family, k, xx) - lo) / (hi - lo);
        return static_cast<float> (flipValue ? 1.0 - e : e);
    };

    return WaveShape (WaveConstruction::fitSmooth (normalised, 128));
}
