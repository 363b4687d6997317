/*
 * Checks how WaveSteps::spliceSteps builds a new wave from an old one, a list of step levels and a
 * list of held flags. The span 0..1 is cut into as many equal steps as there are levels: a held
 * step becomes a flat piece at its level, while a run of steps that are not held carries over the
 * old wave. Most tests count breakpoints as well as evaluating the result, because two points at
 * one position make a jump. The last test covers the list of shapes and their labels.
 */
#include "model/WaveSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
WaveShape waveOf (std::vector<Breakpoint> points) { return WaveShape (std::move (points)); }
} // namespace

TEST (WaveSteps, EveryStepHeldGivesFlatStepsWithTheirJumps)
{
    const auto old = waveOf ({ { 0.0f, 0.3f, 0.7f }, { 0.6f, 0.9f, 0.0f }, { 1.0f, 0.1f, 0.0f } });
    const std::vector<float> levels { 0.2f, 0.8f, 0.5f, 1.0f };

    const auto result = WaveSteps::spliceSteps (old, levels, { true, true, true, true });

    // A held step gives two points at one level, its start and its end, so four steps give 8. Step
    // 1 runs from (0.25, 0.8) to (0.5, 0.8), and step 2 opens with a second point at 0.5, which
    // makes the jump to 0.5.
    ASSERT_EQ (result.size(), 8);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto& a = result.points()[(size_t) (2 * i)];
        const auto& b = result.points()[(size_t) (2 * i + 1)];
        EXPECT_EQ (a, (Breakpoint { static_cast<float> (i) / 4.0f, levels[(size_t) i], 0.0f }));
        EXPECT_EQ (b, (Breakpoint { static_cast<float> (i + 1) / 4.0f, levels[(size_t) i], 0.0f }));
        EXPECT_FLOAT_EQ (result.evaluate ((i + 0.5) / 4.0), levels[(size_t) i]);
    }

    // The new level takes over exactly at the boundary.
    EXPECT_FLOAT_EQ (result.evaluate (0.25), 0.8f);
}

TEST (WaveSteps, NoStepHeldReproducesTheOldWave)
{
    struct Row
    {
        const char* name;
        std::vector<Breakpoint> points;
    };

    const Row rows[] {
        { "points at both ends", { { 0.0f, 0.2f, 0.5f }, { 0.3f, 0.8f, -0.4f }, { 0.7f, 0.1f, 0.0f }, { 1.0f, 0.6f, 0.0f } } },
        { "inner points only", { { 0.1f, 0.2f, 0.5f }, { 0.45f, 0.8f, -0.9f }, { 0.8f, 0.4f, 0.0f } } },
        { "empty wave", {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto old = waveOf (row.points);
        // With no flag set, the 0.9 levels must leave no trace; they serve just to cut the wave
        // into three steps.
        const auto result = WaveSteps::spliceSteps (old, { 0.9f, 0.9f, 0.9f }, { false, false, false });

        // The result spans 0..1 even where the old points do not. The row with inner points starts
        // at 0.1 and ends at 0.8, so the splice has to add points at 0 and 1 with the values the
        // old wave has there.
        ASSERT_GE (result.size(), 2);
        EXPECT_EQ (result.points().front().t, 0.0f);
        EXPECT_EQ (result.points().back().t, 1.0f);
        EXPECT_FLOAT_EQ (result.points().front().v, old.evaluate (0.0));
        EXPECT_FLOAT_EQ (result.points().back().v, old.evaluate (1.0));

        for (const auto& p : old.points())
        {
            if (p.t > 0.0f && p.t < 1.0f)
            {
                EXPECT_NE (std::find (result.points().begin(), result.points().end(), p), result.points().end())
                    << "inner point at " << p.t << " kept with its curve";
            }
        }

        for (int k = 0; k <= 100; ++k)
            EXPECT_NEAR (result.evaluate (k / 100.0), old.evaluate (k / 100.0), 1.0e-5f) << "t = " << k / 100.0;
    }
}

TEST (WaveSteps, APieceOfACurvedSegmentKeepsItsMiddleOnTheOldCurve)
{
    const auto old = waveOf ({ { 0.0f, 0.0f, 0.6f }, { 1.0f, 1.0f, 0.0f } });

    // Step 1 of 4 (0.25 .. 0.5) held at 0.9 splits the one curved segment in two pieces.
    const auto result = WaveSteps::spliceSteps (old, { 0.0f, 0.9f, 0.0f, 0.0f }, { false, true, false, false });

    // Two points for the open piece 0..0.25, two for the held step 0.25..0.5 and two for the open
    // piece 0.5..1.
    ASSERT_EQ (result.size(), 6);
    EXPECT_FLOAT_EQ (result.points()[0].c, 0.6f); // a piece from the segment's start keeps the curve

    // These are the middles of the two open pieces: 0.125 for 0..0.25 and 0.75 for 0.5..1.
    for (const auto t : { 0.125, 0.75 })
    {
        SCOPED_TRACE (t);
        EXPECT_NEAR (result.evaluate (t), old.evaluate (t), 1.0e-4f);
    }

    // Ends of the pieces sit on the old wave; the held step sits between them with its jumps.
    EXPECT_NEAR (result.evaluate (0.2499), old.evaluate (0.2499), 1.0e-4f);
    EXPECT_FLOAT_EQ (result.evaluate (0.3), 0.9f);
    EXPECT_FLOAT_EQ (result.evaluate (0.5), old.evaluate (0.5));
}

TEST (WaveSteps, ARunEndingAtAJumpTakesTheValueBeforeIt)
{
    const auto old = waveOf ({ { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.2f, 0.0f }, { 0.5f, 0.9f, 0.0f }, { 1.0f, 0.9f, 0.0f } });
    const auto result = WaveSteps::spliceSteps (old, { 0.0f, 0.4f }, { false, true });

    // The four points are (0, 0.2), (0.5, 0.2), (0.5, 0.4) and (1, 0.4). The old wave evaluated at
    // 0.5 would give 0.9, the value after its jump, and the open run would then slope from 0.2 up
    // to 0.9.
    ASSERT_EQ (result.size(), 4);
    EXPECT_EQ (result.points()[1], (Breakpoint { 0.5f, 0.2f, 0.0f }));
    EXPECT_FLOAT_EQ (result.evaluate (0.49), 0.2f);
    EXPECT_FLOAT_EQ (result.evaluate (0.75), 0.4f);
}

TEST (WaveSteps, TooManyPointsFallBackToHeldSteps)
{
    // 256 old points strictly inside the second half; holding the first 32 of 64 steps would need
    // 64 + 258 breakpoints.
    std::vector<Breakpoint> dense;
    for (int i = 0; i < 256; ++i)
        dense.push_back ({ 0.501f + 0.49f * static_cast<float> (i) / 255.0f, (i % 2) ? 0.9f : 0.1f, 0.0f });
    const auto old = waveOf (dense);

    std::vector<float> levels;
    std::vector<bool> held;
    for (int i = 0; i < 64; ++i)
    {
        levels.push_back (static_cast<float> (i) / 64.0f);
        held.push_back (i < 32);
    }

    // 32 held steps need 64 points and the open run needs its 256 inner points plus two ends, 322
    // in all. The fallback drops the old wave and holds all 64 steps, including those not flagged.
    EXPECT_EQ (WaveSteps::spliceSteps (old, levels, held), WaveShape::heldSteps (levels));

    // Holding fewer steps leaves room, so the old wave stays in the open steps.
    std::vector<bool> few (64, false);
    few[0] = true;
    const auto kept = WaveSteps::spliceSteps (waveOf ({ dense.begin(), dense.begin() + 200 }), levels, few);
    // Two points for the held step, two for the ends of the open run and the 200 old points, which
    // all lie beyond the first step's end at 1/64.
    EXPECT_EQ (kept.size(), 2 + 2 + 200);
}

TEST (WaveSteps, OddInputsGiveClearResults)
{
    const auto old = waveOf ({ { 0.0f, 0.3f, 0.0f }, { 1.0f, 0.3f, 0.0f } });

    EXPECT_TRUE (WaveSteps::spliceSteps (old, {}, {}).empty());

    // A missing held flag counts as not held; a held level outside 0..1 is clamped.
    const auto result = WaveSteps::spliceSteps (old, { 1.5f, 0.9f }, { true });
    // Step 0 is flat at 1.5 clamped to 1.0. Step 1 has no flag, so its level of 0.9 is ignored and
    // the old 0.3 stays.
    ASSERT_EQ (result.size(), 4);
    EXPECT_FLOAT_EQ (result.evaluate (0.25), 1.0f);
    EXPECT_FLOAT_EQ (result.evaluate (0.75), 0.3f);
}

TEST (WaveSteps, ShapesKeepTheirMenuOrderAndLabels)
{
    const char* labels[] { "Paint", "Ramp", "Triangle", "Sine", "Alternate", "Random" };

    // The loop indexes both lists by the shapes' size, so labels needs an entry for each shape, in
    // enum order.
    for (size_t i = 0; i < WaveSteps::shapes.size(); ++i)
    {
        EXPECT_EQ (static_cast<size_t> (WaveSteps::shapes[i]), i);
        EXPECT_STREQ (WaveSteps::labelOf (WaveSteps::shapes[i]), labels[i]);
    }

    EXPECT_STREQ (WaveSteps::labelOf (static_cast<WaveSteps::Shape> (6)), "");
}
