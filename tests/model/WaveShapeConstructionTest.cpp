/*
 * Checks how WaveShape builds waves from presets, held levels, pencil strokes and seeds, and what
 * TovrelState::makeDefault puts in its drawings. Point templates are compared breakpoint by
 * breakpoint, while waves that approximate a formula are sampled through evaluate and held to a
 * largest error. For seeded waves the tests either compare two builds or repeat the random draws
 * in the same order with the same generator, so a change in the order of draws fails here.
 */
#include "model/SeededRandom.h"
#include "model/TovrelState.h"
#include "model/WaveShape.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 2.0 * pi;

double sineTemplate (double x) { return 0.5 + 0.5 * std::sin (twoPi * x); }

// Samples 2001 evenly spaced positions, both ends included, and returns the largest absolute gap
// between the wave and f. A deviation narrower than 0.0005 of the cycle can fall between samples.
double maxError (const WaveShape& wave, const std::function<double (double)>& f)
{
    auto worst = 0.0;
    for (int i = 0; i <= 2000; ++i)
    {
        const auto x = static_cast<double> (i) / 2000.0;
        worst = std::max (worst, std::abs (static_cast<double> (wave.evaluate (x)) - f (x)));
    }
    return worst;
}

std::pair<float, float> valueSpan (const WaveShape& wave)
{
    // Starting from the opposite ends of the range lets the first sample set both bounds, given
    // that wave values lie in 0..1.
    auto lo = 1.0f, hi = 0.0f;
    for (int i = 0; i <= 4000; ++i)
    {
        const auto v = wave.evaluate (static_cast<double> (i) / 4000.0);
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
    return { lo, hi };
}

using WaveTestSupport::hasBreakpointAt;
} // namespace

TEST (WavePresets, PointTemplatesMatchTheirTables)
{
    using P = std::vector<Breakpoint>;
    struct Row { ShapePreset preset; P points; };
    // Two points at the same time make a vertical jump, and the order of the pair sets its
    // direction: square goes from 1 to 0 at 0.5. A curve belongs to the segment its point starts,
    // so 0.7 on sidechainPump shapes the fall from 0 to 0.08.
    const Row rows[] = {
        { ShapePreset::triangle, P { { 0.0f, 0.5f, 0.0f }, { 0.25f, 1.0f, 0.0f }, { 0.75f, 0.0f, 0.0f }, { 1.0f, 0.5f, 0.0f } } },
        { ShapePreset::sawUp, P { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        { ShapePreset::sawDown, P { { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } },
        { ShapePreset::square, P { { 0.0f, 1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } },
        { ShapePreset::pulse25, P { { 0.0f, 1.0f, 0.0f }, { 0.25f, 1.0f, 0.0f }, { 0.25f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } },
        { ShapePreset::trapezoid, P { { 0.0f, 0.0f, 0.0f }, { 0.15f, 1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 0.65f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } } },
        { ShapePreset::stairs4, P { { 0.0f, 0.0f, 0.0f }, { 0.25f, 0.0f, 0.0f }, { 0.25f, 1.0f / 3.0f, 0.0f }, { 0.5f, 1.0f / 3.0f, 0.0f }, { 0.5f, 2.0f / 3.0f, 0.0f }, { 0.75f, 2.0f / 3.0f, 0.0f }, { 0.75f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        { ShapePreset::rampHold, P { { 0.0f, 0.0f, 0.0f }, { 0.2f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } } },
        { ShapePreset::sidechainPump, P { { 0.0f, 1.0f, 0.7f }, { 0.08f, 0.0f, -0.5f }, { 1.0f, 1.0f, 0.0f } } },
        { ShapePreset::heartbeat, P { { 0.0f, 0.0f, 0.0f }, { 0.05f, 1.0f, 0.6f }, { 0.12f, 0.0f, -0.6f }, { 0.18f, 0.0f, 0.0f }, { 0.24f, 0.55f, 0.6f }, { 0.34f, 0.0f, -0.6f }, { 1.0f, 0.0f, 0.0f } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (static_cast<int> (row.preset));
        EXPECT_EQ (WaveShape::makePreset (row.preset, 99, 16).points(), row.points);
        EXPECT_EQ (WaveShape::makePreset (static_cast<int> (row.preset), 5, 3).points(), row.points); // seed and steps do not matter
    }
}

TEST (WavePresets, SquareHoldsOneUntilTheMiddleThenZero)
{
    const auto w = WaveShape::makePreset (ShapePreset::square, 0, 0);
    for (double x : { 0.0, 0.2, 0.4999 })
        EXPECT_EQ (w.evaluate (x), 1.0f) << x;
    // At 0.5 itself the later point of the pair counts, so the switch to 0 happens at that
    // position, not after it.
    for (double x : { 0.5, 0.7, 1.0 })
        EXPECT_EQ (w.evaluate (x), 0.0f) << x;
}

TEST (WavePresets, FittedTemplatesFollowTheirFunctions)
{
    struct Row { const char* name; ShapePreset preset; std::size_t points; std::function<double (double)> f; double tolerance; };
    // Each f stays within 0..1 over the cycle. The exponentials are shifted and scaled for that:
    // exp rise gives (1 - 1) / (e^5 - 1) = 0 at x = 0 and 1 at x = 1.
    const Row rows[] = {
        { "sine", ShapePreset::sine, 65, sineTemplate, 0.002 },
        { "half-sine", ShapePreset::halfSine, 65, [] (double x) { return std::sin (pi * x); }, 0.002 },
        { "sine + 2nd", ShapePreset::sineSecondHarmonic, 65, [] (double x) { return 0.5 + 0.5 * (0.7 * std::sin (twoPi * x) + 0.3 * std::sin (2.0 * twoPi * x)); }, 0.002 },
        { "exp rise", ShapePreset::expRise, 25, [] (double x) { return (std::exp (5.0 * x) - 1.0) / (std::exp (5.0) - 1.0); }, 0.002 },
        { "exp fall", ShapePreset::expFall, 25, [] (double x) { return (std::exp (-5.0 * x) - std::exp (-5.0)) / (1.0 - std::exp (-5.0)); }, 0.002 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto w = WaveShape::makePreset (row.preset, 1234, 8);
        ASSERT_EQ (w.points().size(), row.points);
        EXPECT_EQ (w.points().front().t, 0.0f);
        EXPECT_EQ (w.points().back().t, 1.0f);
        EXPECT_LT (maxError (w, row.f), row.tolerance);
    }
}

TEST (WavePresets, SinePeakAndTroughAreBreakpoints)
{
    for (std::int64_t seed : { std::int64_t { 0 }, std::int64_t { 77 } })
    {
        const auto w = WaveShape::makePreset (ShapePreset::sine, seed, 16);
        // With a breakpoint exactly on each extreme the wave reaches 1 and 0; a segment spanning
        // the extreme would cut it off.
        EXPECT_TRUE (hasBreakpointAt (w, 0.25f));
        EXPECT_TRUE (hasBreakpointAt (w, 0.75f));
        EXPECT_NEAR (w.evaluate (0.25), 1.0f, 1e-6f);
        EXPECT_NEAR (w.evaluate (0.75), 0.0f, 1e-6f);
    }
}

TEST (WavePresets, RandomAndRandomRampsShareTheirConstruction)
{
    for (std::int64_t seed : { std::int64_t { 3 }, std::int64_t { 1 } << 40 })
    {
        SCOPED_TRACE (seed);
        const auto a = WaveShape::makePreset (ShapePreset::random, seed, 4);
        const auto b = WaveShape::makePreset (ShapePreset::randomRamps, seed, 9);
        EXPECT_EQ (a, b);
        // Equal ends let the cycle repeat without a jump.
        EXPECT_EQ (a.evaluate (1.0), a.evaluate (0.0));
        EXPECT_EQ (a.size(), 9);
    }

    EXPECT_NE (WaveShape::makePreset (ShapePreset::random, 3, 4), WaveShape::makePreset (ShapePreset::random, 4, 4));
}

TEST (WavePresets, SampleAndHoldClampsItsStepCount)
{
    struct Row { int steps; int levels; };
    for (const auto row : { Row { 0, 1 }, Row { -3, 1 }, Row { 1, 1 }, Row { 5, 5 }, Row { 128, 128 }, Row { 200, 128 } })
    {
        SCOPED_TRACE (row.steps);
        const auto w = WaveShape::makePreset (ShapePreset::sampleHold, 11, row.steps);
        // The step count is limited to 1..128. Each level takes two points, its start and its end,
        // so 128 levels fill the 256 points a wave can hold.
        ASSERT_EQ (w.size(), 2 * row.levels);

        // Levels are drawn from the seed itself, one per step, in order.
        juce::Random random (11);
        for (int i = 0; i < row.levels; ++i)
        {
            const auto level = random.nextFloat();
            const auto& first = w.points()[static_cast<std::size_t> (2 * i)];
            const auto& second = w.points()[static_cast<std::size_t> (2 * i + 1)];
            EXPECT_EQ (first.v, level);
            EXPECT_EQ (second.v, level);
            EXPECT_FLOAT_EQ (first.t, static_cast<float> (i) / static_cast<float> (row.levels));
        }
    }
}

TEST (WavePresets, BounceDecayEndsAtZeroAndNeverDipsBelow)
{
    const auto w = WaveShape::makePreset (ShapePreset::bounceDecay, 0, 0);
    ASSERT_EQ (w.size(), 21);
    EXPECT_EQ (w.points().front(), (Breakpoint { 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ (w.points().back(), (Breakpoint { 1.0f, 0.0f, 0.0f }));

    for (const auto& p : w.points())
        EXPECT_GE (p.v, 0.0f);

    // The first bounce spans 1 / 2.176 of the cycle and peaks at 0.9 sin (2 pi / 5).
    EXPECT_FLOAT_EQ (w.points()[5].t, static_cast<float> (1.0 / 2.176));
    EXPECT_FLOAT_EQ (w.points()[2].v, static_cast<float> (0.9 * std::sin (2.0 * pi / 5.0)));
    // Point 17 has the same place in its bounce as point 2 in the first, at an eighth of the
    // height: 0.9 / 8 = 0.1125, so about 0.107 against 0.856.
    EXPECT_FLOAT_EQ (w.points()[17].v, static_cast<float> (0.1125 * std::sin (2.0 * pi / 5.0)));
}

TEST (WavePresets, InvalidPresetsGiveAnEmptyWave)
{
    // numShapePresets is the first number past the valid ones.
    for (int preset : { -1, numShapePresets, 1000 })
        EXPECT_TRUE (WaveShape::makePreset (preset, 1, 16).empty()) << preset;

    EXPECT_TRUE (WaveShape::makePreset (static_cast<ShapePreset> (42), 1, 16).empty());

    for (int preset = 0; preset < numShapePresets; ++preset)
        EXPECT_FALSE (WaveShape::makePreset (preset, 1, 16).empty()) << preset;
}

TEST (WaveShapeConstruction, HeldStepsSwitchExactlyAtTheBoundary)
{
    const auto w = WaveShape::heldSteps ({ 0.2f, 0.8f });
    for (double x : { 0.0, 0.25, 0.4999 })
        EXPECT_EQ (w.evaluate (x), 0.2f) << x;
    for (double x : { 0.5, 0.75, 1.0 })
        EXPECT_EQ (w.evaluate (x), 0.8f) << x;

    EXPECT_TRUE (WaveShape::heldSteps ({}).empty());

    // Out-of-range and bad levels are clamped; more than 128 levels keep the first 128.
    const auto clamped = WaveShape::heldSteps ({ -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN() });
    // Three levels get a third of the cycle each, so 0.1, 0.5 and 0.9 fall in the first, second
    // and third. NaN becomes 0, as does -1.
    EXPECT_EQ (clamped.evaluate (0.1), 0.0f);
    EXPECT_EQ (clamped.evaluate (0.5), 1.0f);
    EXPECT_EQ (clamped.evaluate (0.9), 0.0f);

    const auto many = WaveShape::heldSteps (std::vector<float> (300, 0.4f));
    EXPECT_EQ (many.size(), 256);
    // The 128 kept levels are stretched over the full cycle; spacing them by the given 300 would
    // end the wave at 128 / 300, about 0.43.
    EXPECT_EQ (many.points().back().t, 1.0f);
}

TEST (WaveShapeConstruction, SimplifyPencilOfAStraightStrokeKeepsItsEnds)
{
    std::vector<std::pair<float, float>> stroke;
    // 500 samples on one line from (0.1, 0.2) to (0.9, 0.7): those between the ends deviate by no
    // more than rounding, far below the tolerance of 0.001.
    for (int i = 0; i < 500; ++i)
        stroke.emplace_back (static_cast<float> (i) / 499.0f * 0.8f + 0.1f, 0.2f + 0.5f * static_cast<float> (i) / 499.0f);

    const auto w = WaveShape::simplifyPencil (stroke, 0.001f);
    ASSERT_EQ (w.size(), 2);
    EXPECT_EQ (w.points()[0], (Breakpoint { 0.1f, 0.2f, 0.0f }));
    EXPECT_FLOAT_EQ (w.points()[1].t, 0.9f);
    EXPECT_FLOAT_EQ (w.points()[1].v, 0.7f);
}

TEST (WaveShapeConstruction, SimplifyPencilSortsClampsAndKeepsSmallStrokes)
{
    EXPECT_TRUE (WaveShape::simplifyPencil ({}, 0.01f).empty());

    const auto one = WaveShape::simplifyPencil ({ { 1.4f, -0.3f } }, 0.01f);
    EXPECT_EQ (one.points(), (std::vector<Breakpoint> { { 1.0f, 0.0f, 0.0f } }));

    // Backwards strokes are sorted by x first; a corner survives.
    const auto corner = WaveShape::simplifyPencil ({ { 1.0f, 0.0f }, { 0.75f, 0.5f }, { 0.5f, 1.0f }, { 0.25f, 0.5f }, { 0.0f, 0.0f } }, 0.01f);
    // The samples at 0.25 and 0.75 lie on the lines to the corner and are dropped.
    EXPECT_EQ (corner.points(), (std::vector<Breakpoint> { { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } }));

    // Samples that are not numbers are left out rather than breaking the sort.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The tolerance is NaN as well and must still give the corner. NaN is neither less nor greater
    // than a number, which would break the ordering that std::sort relies on.
    const auto withNan = WaveShape::simplifyPencil ({ { 0.0f, 0.0f }, { nan, 0.5f }, { 0.5f, 1.0f }, { 0.7f, nan }, { 1.0f, 0.0f } }, nan);
    EXPECT_EQ (withNan.points(), corner.points());
}

TEST (WaveShapeConstruction, SimplifyPencilCoarsensToStayWithinTheBudget)
{
    juce::Random random (5);
    std::vector<std::pair<float, float>> stroke;
    for (int i = 0; i < 5000; ++i)
        stroke.emplace_back (random.nextFloat(), random.nextFloat());

    // At tolerance 0, random samples leave next to nothing to drop, so the tolerance has to be
    // raised until the result fits the point limit.
    const auto w = WaveShape::simplifyPencil (stroke, 0.0f);
    EXPECT_LE (w.size(), WaveShape::maxPoints);
    EXPECT_GT (w.size(), 100); // coarsened, not cut down to a handful
    // Pairs compare by x first, so this is the leftmost sample, where the simplified stroke has to
    // begin.
    EXPECT_EQ (w.points().front().t, std::min_element (stroke.begin(), stroke.end())->first);
}

TEST (WaveShapeConstruction, StartingWaveIsReproducibleAndSpansTheRange)
{
    for (std::int64_t seed = 0; seed < 40; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto a = WaveShape::makeStartingWave (seed);
        const auto b = WaveShape::makeStartingWave (seed);
        EXPECT_EQ (a, b);
        EXPECT_EQ (a.size(), 129);

        const auto [lo, hi] = valueSpan (a);
        EXPECT_NEAR (lo, 0.0f, 0.01f);
        EXPECT_NEAR (hi, 1.0f, 0.01f);
    }

    EXPECT_NE (WaveShape::makeStartingWave (1), WaveShape::makeStartingWave (2));
}

TEST (WaveShapeConstruction, StartingWaveFollowsItsDrawnFamilyAndFlips)
{
    // The draws in their fixed order: family, u, flipTime, flipValue, after one SplitMix64 step.
    auto sawFamily = std::array<bool, 4> {};
    auto sawHarmonicWithDrawnFlip = false;

    for (std::int64_t seed = 100; seed < 200; ++seed)
    {
        SCOPED_TRACE (seed);
        auto random = SeededRandom::fromSeed (seed);
        const auto family = random.nextInt (4);
        const auto u = static_cast<double> (random.nextFloat());
        auto flipTime = random.nextBool();
        auto flipValue = random.nextBool();

        sawFamily[static_cast<std::size_t> (family)] = true;
        // Family 3 ignores the flips, yet they are still drawn. The flag records that at least one
        // seed drew a flip there; without it, the loop could pass without meeting this case.
        if (family == 3)
        {
            sawHarmonicWithDrawnFlip = sawHarmonicWithDrawnFlip || flipTime || flipValue;
            flipTime = flipValue = false;
        }

        // The four raw shapes, with u in 0..1 setting the strength: a sine with bent phase, a sine
        // flattened by tanh, a hump centred on x = 0.5 and narrowed by a power, and a sine plus a
        // cosine at twice the rate. The bend factor stays below 0.88, so the phase keeps rising
        // through the cycle.
        const auto raw = [family, u] (double x)
        {
            const auto s = std::sin (twoPi * x);
            switch (family)
            {
                case 0: return std::sin (twoPi * x - (0.7 + 0.18 * u) * s);
                case 1: return std::tanh ((2.4 + 2.1 * u) * s);
                case 2: return std::pow (0.5 - 0.5 * std::cos (twoPi * x), 2.2 + 2.3 * u);
                default: return s + (0.34 + 0.14 * u) * std::cos (2.0 * twoPi * x);
            }
        };

        // Sampling stops short of x = 1 because the shapes repeat with period 1. The bounds start
        // far outside, so the first sample replaces both.
        auto lo = 1e9, hi = -1e9;
        for (int i = 0; i < 1024; ++i)
        {
            lo = std::min (lo, raw (i / 1024.0));
            hi = std::max (hi, raw (i / 1024.0));
        }

        // Scales the raw shape to 0..1, then flips it. For family 1 with u = 0.5 the factor is
        // 3.45: at x = 0.25 without flipTime, raw is tanh 3.45, about 0.998, which equals hi, so e
        // = 1, or 0 after flipValue. The clamp catches positions between the 1024 samples that go
        // slightly past lo or hi.
        const auto expected = [&] (double x)
        {
            const auto e = (raw (flipTime ? 1.0 - x : x) - lo) / (hi - lo);
            return std::clamp (flipValue ? 1.0 - e : e, 0.0, 1.0);
        };

        EXPECT_LT (maxError (WaveShape::makeStartingWave (seed), expected), 0.01);
    }

    EXPECT_EQ (sawFamily, (std::array<bool, 4> { true, true, true, true }));
    EXPECT_TRUE (sawHarmonicWithDrawnFlip);
}

TEST (TovrelStateDefault, FourIdenticalSineDrawingsAndSequences)
{
    const auto state = TovrelState::makeDefault();
    const auto& first = state.drawings[0];

    for (const auto& drawing : state.drawings)
        EXPECT_EQ (drawing, first);
    for (const auto& sequence : state.sequences)
        EXPECT_EQ (sequence, LaneSequence::makeDefault());

    EXPECT_TRUE (first.gesture.empty());
    EXPECT_EQ (first.gridX, 16);
    EXPECT_EQ (first.gridY, 0);
    // The formula check below backs this one up: a change to makePreset itself would alter both
    // sides here and still pass.
    EXPECT_EQ (first.wave, WaveShape::makePreset (ShapePreset::sine, 1, 16));
    EXPECT_LT (maxError (first.wave, sineTemplate), 0.002);
}
