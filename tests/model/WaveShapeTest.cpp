/*
 * Checks how WaveShape stores and reads breakpoints. setPoints sorts, limits and clamps the list,
 * and evaluate then interpolates between neighbouring points, bent by the curve of the segment's
 * first point. The tests cover the edges of both steps: equal times, too many points, empty and
 * single-point waves, positions outside 0..1 and NaN. The last one runs evaluate with and without
 * a hint at the same positions and requires equal results.
 */
#include "model/WaveShape.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <gtest/gtest.h>

TEST (WaveShape, SetPointsSortsStablyAndKeepsTheFirst256)
{
    std::vector<Breakpoint> pts;
    for (int i = 299; i >= 0; --i)
        pts.push_back ({ static_cast<float> (i) / 299.0f, 0.5f, 0.0f });

    pts.push_back ({ 0.0f, 0.1f, 0.0f }); // same t as an earlier point: stays after it

    WaveShape w;
    w.setPoints (pts);

    ASSERT_EQ (w.size(), 256);
    for (int i = 1; i < w.size(); ++i)
        EXPECT_LE (w.points()[(size_t) i - 1].t, w.points()[(size_t) i].t);

    EXPECT_FLOAT_EQ (w.points()[0].v, 0.5f);
    EXPECT_FLOAT_EQ (w.points()[1].v, 0.1f);
    // The doubled t = 0 shifts the rest by one, so index 255 holds 254 / 299. Sorting has to come
    // before the cut: the input runs downwards, and its first 256 entries would be the late end of
    // the wave.
    EXPECT_FLOAT_EQ (w.points().back().t, 254.0f / 299.0f);
}

TEST (WaveShape, SetPointsClampsEveryField)
{
    // The range of c is -1..1, that of t and v 0..1.
    WaveShape w ({ { -0.2f, 1.5f, 3.0f } });
    EXPECT_EQ (w.points()[0], (Breakpoint { 0.0f, 1.0f, 1.0f }));
}

TEST (WaveShape, EmptyAndSinglePointWaves)
{
    WaveShape empty;
    WaveShape one ({ { 0.3f, 0.7f, 0.0f } });

    for (double x : { -1.0, 0.0, 0.3, 0.5, 1.0, 2.0 })
    {
        EXPECT_FLOAT_EQ (empty.evaluate (x), 0.5f);
        EXPECT_FLOAT_EQ (one.evaluate (x), 0.7f);
    }
}

TEST (WaveShape, CurveLawGoldenValues)
{
    // f^(2^(-2c)) at f = 0.5 on a rising segment from 0 to 1.
    struct Row { float c; float expected; };
    // For example, c = -1 gives the exponent 2^2 = 4 and 0.5^4 = 0.0625. For c = 0.0009 the
    // formula would give about 0.5004, outside the 1e-6 tolerance, so that row does test the
    // threshold.
    const Row rows[] = {
        { -1.0f, 0.0625f },
        { -0.5f, 0.25f },
        { 0.0f, 0.5f },
        { 0.0009f, 0.5f }, // below the straight-segment threshold
        { 0.5f, std::sqrt (0.5f) },
        { 1.0f, std::pow (0.5f, 0.25f) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.c);
        WaveShape w ({ { 0.0f, 0.0f, row.c }, { 1.0f, 1.0f, 0.0f } });
        EXPECT_NEAR (w.evaluate (0.5), row.expected, 1e-6f);
    }

    EXPECT_NEAR (WaveShape ({ { 0, 0, 1 }, { 1, 1, 0 } }).evaluate (0.5), 0.8409f, 1e-4f);
}

TEST (WaveShape, VerticalJumpTakesTheLaterPointAtItsTime)
{
    WaveShape w ({ { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.2f, 0.0f }, { 0.5f, 0.9f, 0.0f }, { 1.0f, 0.9f, 0.0f } });
    EXPECT_FLOAT_EQ (w.evaluate (0.5), 0.9f);
    EXPECT_FLOAT_EQ (w.evaluate (0.4999), 0.2f);
}

TEST (WaveShape, PositionsOutsideTheCycleClampToItsEnds)
{
    WaveShape w ({ { 0.1f, 0.3f, 0.4f }, { 0.6f, 0.8f, -0.3f }, { 0.9f, 0.1f, 0.0f } });
    EXPECT_FLOAT_EQ (w.evaluate (-3.0), w.evaluate (0.0));
    EXPECT_FLOAT_EQ (w.evaluate (7.0), w.evaluate (1.0));
    EXPECT_FLOAT_EQ (w.evaluate (0.0), 0.3f);
    EXPECT_FLOAT_EQ (w.evaluate (1.0), 0.1f);
    EXPECT_FLOAT_EQ (w.evaluate (std::nan ("")), 0.3f);
}

TEST (WaveShape, AHintNeverChangesTheValue)
{
    // One reader's hint carried across waves that change under it (as snapshots do), over
    // positions that move on, jump back and land on vertical jumps and exact breakpoints.
    juce::Random random (5);
    WaveShape::EvaluationHint hint;

    for (int wave = 0; wave < 40; ++wave)
    {
        std::vector<Breakpoint> points;
        const auto count = 1 + random.nextInt (40);

        for (int i = 0; i < count; ++i)
            points.push_back ({ random.nextFloat(), random.nextFloat(), random.nextFloat() * 2.0f - 1.0f });

        if (count > 3)
            points.push_back ({ points[1].t, random.nextFloat(), 0.5f }); // a vertical jump

        const WaveShape shape (points);
        auto x = 0.0;

        for (int step = 0; step < 500; ++step)
        {
            // Moves on by 0.003 to 0.013 with wrap-around and jumps at random on each 97th step,
            // so the hint is sometimes close, sometimes far off and sometimes left over from a
            // longer wave.
            x = step % 97 == 0 ? random.nextDouble() : std::fmod (x + 0.003 + 0.01 * random.nextDouble(), 1.0);
            const auto at = step % 50 == 0 && count > 1 ? static_cast<double> (shape.points()[1].t) : x;
            SCOPED_TRACE (at);
            const auto plain = WaveShape::evaluate (shape.points(), at);
            EXPECT_EQ (WaveShape::evaluate (shape.points(), at, hint), plain);
        }
    }
}
