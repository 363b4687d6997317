/*
 * Checks how a seed and a style become a WaveformMorph, and how that morph is drawn as a wave at a
 * drag position from 0 to 1. rollWaveform takes the seed; waveformAt, steppedWaveformAt and
 * smoothCurveUpTo only read the morph, so many tests rebuild the expected wave from the rolled
 * points. Points of rank 0 stand from the start, and ranks 1 to 4 grow in one after the other,
 * each over a quarter of the drag. Sweeps over seeds hold the rules, and stored hashes pin the
 * exact output.
 */
#include "model/DiceWaveGenerator.h"

#include "model/SeededRandom.h"

#include "DiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace DiceGenerator;
using DiceTestSupport::fingerprint;

// Stepped is left out because it rolls levels instead of points, and polygon because it gives the
// same roll as line.
constexpr DiceStyle pointStyles[] = { DiceStyle::line, DiceStyle::mix, DiceStyle::curves };

// A point that grows out of its anchor reaches its own place up to the rounding of a + (b - a).
void expectNearWave (const WaveShape& actual, const WaveShape& expected)
{
    // Returns from this helper on a mismatch, so the loop can't index past the shorter wave.
    ASSERT_EQ (actual.size(), expected.size());

    for (std::size_t i = 0; i < actual.points().size(); ++i)
    {
        const auto& a = actual.points()[i];
        const auto& e = expected.points()[i];
        EXPECT_NEAR (a.t, e.t, 1.0e-6f) << i;
        EXPECT_NEAR (a.v, e.v, 1.0e-6f) << i;
        EXPECT_NEAR (a.c, e.c, 1.0e-6f) << i;
    }
}
} // namespace

TEST (DiceWaveGenerator, RollsTwelvePointsOnTheGridWithFourStandingAndTwoPerRound)
{
    for (const auto style : pointStyles)
    {
        for (int seed = 0; seed < 200; ++seed)
        {
            SCOPED_TRACE (testing::Message() << DiceStyleText::toText (style) << " seed " << seed);
            const auto morph = rollWaveform (seed, style, 16);
            const auto& p = morph.points;
            ASSERT_EQ (p.size(), 12u);
            EXPECT_FALSE (morph.stepped);
            EXPECT_EQ (morph.smooth, style == DiceStyle::curves);
            EXPECT_TRUE (morph.levels.empty());

            EXPECT_EQ (p.front().t, 0.0f);
            EXPECT_EQ (p.back().t, 1.0f);

            int perRank[5] = {};

            for (std::size_t i = 0; i < p.size(); ++i)
            {
                // Rolled with 16, the points lie on multiples of 1/32. Multiplying by 32 only
                // shifts the exponent, so the exact comparison is fair.
                const auto grid = p[i].t * 32.0f;
                EXPECT_EQ (grid, std::round (grid)) << i;

                if (i > 0)
                {
                    EXPECT_GT (p[i].t, p[i - 1].t) << i;
                }

                // Must stay an assertion: a rank outside 0 to 4 would index past perRank.
                ASSERT_TRUE (p[i].rank >= 0 && p[i].rank <= 4);
                ++perRank[p[i].rank];
            }

            // The standing points leave runs of three, two and three points between them (1 to 3,
            // 5 to 6, 8 to 10), eight in total, which the four later ranks share two by two.
            EXPECT_EQ (p[0].rank, 0);
            EXPECT_EQ (p[4].rank, 0);
            EXPECT_EQ (p[7].rank, 0);
            EXPECT_EQ (p[11].rank, 0);
            EXPECT_EQ (perRank[0], 4);

            for (int r = 1; r <= 4; ++r)
                EXPECT_EQ (perRank[r], 2) << r;

            // Neighbours keep 0.15 apart, and the tenth level also keeps away from the first.
            for (std::size_t i = 1; i <= 10; ++i)
                EXPECT_GE (std::abs (p[i].v - p[i - 1].v), 0.15f - 1.0e-6f) << i;

            EXPECT_GE (std::abs (p[10].v - p[0].v), 0.15f - 1.0e-6f);
            EXPECT_EQ (p.back().c, 0.0f);
            // A jump holds the level of the point before it, and the first point has none.
            EXPECT_FALSE (p.front().jump);

            for (const auto& point : p)
            {
                if (style == DiceStyle::line)
                {
                    EXPECT_EQ (point.c, 0.0f);
                    EXPECT_FALSE (point.jump);
                }

                if (style == DiceStyle::curves)
                {
                    EXPECT_FALSE (point.jump);
                }
            }
        }
    }
}

TEST (DiceWaveGenerator, LineRollEndsWhereItStartsOrIsPinnedAcross)
{
    auto pinned = 0;

    for (int seed = 0; seed < 300; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto p = rollWaveform (seed, DiceStyle::line, 8).points;
        const auto first = p.front().v;

        // Exact on purpose: an unpinned roll must close on the very same float, or the loop would
        // have a small step at its seam.
        if (! juce::exactlyEqual (p.back().v, first))
        {
            // A pinned wave runs from 0 to 1 or from 1 to 0.
            EXPECT_TRUE (juce::exactlyEqual (first, 0.0f) || juce::exactlyEqual (first, 1.0f));
            EXPECT_EQ (p.back().v, 1.0f - first);
            ++pinned;
        }
    }

    // About one roll in five is pinned.
    EXPECT_GT (pinned, 30);
    // One in five of 300 seeds would be 60. The seeds are fixed, so the count can't vary between
    // runs; the wide bounds only leave room for the spread of the draws.
    EXPECT_LT (pinned, 100);

    // Polygon rolls as line.
    EXPECT_EQ (rollWaveform (77, DiceStyle::polygon, 8), rollWaveform (77, DiceStyle::line, 8));
}

TEST (DiceWaveGenerator, PlainRollAtTheEndsOfTheDrag)
{
    // Seeds whose mix roll carries a jump on a standing point show the held level at t = 0.
    auto sawStandingJump = false;

    for (const auto style : { DiceStyle::line, DiceStyle::mix })
    {
        for (int seed = 0; seed < 100; ++seed)
        {
            SCOPED_TRACE (testing::Message() << DiceStyleText::toText (style) << " seed " << seed);
            const auto morph = rollWaveform (seed, style, 16);
            const auto& p = morph.points;

            // Both expected waves are rebuilt from the rolled points: the start from the standing
            // ones with a tenth of their curve, the end from the whole roll with nine tenths.
            std::vector<Breakpoint> atStart, atEnd;

            for (const auto& point : p)
            {
                if (point.rank == 0)
                {
                    // A jump becomes an extra point at the same t with the level before it. After
                    // a level of 0.3, a jumping point at (0.5, 0.8) gives (0.5, 0.3) and then
                    // (0.5, 0.8). The held level comes from the previous point in the same list,
                    // so the two lists may hold different levels for one jump.
                    if (point.jump && ! atStart.empty())
                        atStart.push_back ({ point.t, atStart.back().v, 0.0f });

                    atStart.push_back ({ point.t, point.v, point.c * 0.1f });
                }

                if (point.jump && ! atEnd.empty())
                    atEnd.push_back ({ point.t, atEnd.back().v, 0.0f });

                atEnd.push_back ({ point.t, point.v, point.c * 0.9f });
            }

            EXPECT_EQ (waveformAt (morph, 0.0f), WaveShape (atStart));
            expectNearWave (waveformAt (morph, 1.0f), WaveShape (atEnd));

            if (style == DiceStyle::line)
            {
                // Line rolls have no jumps, so nothing is added to the four standing points.
                EXPECT_EQ (waveformAt (morph, 0.0f).size(), 4);
            }

            // More than four points at t = 0 means that a held level was inserted. Without one
            // such seed the jump branch for the start would go untested.
            sawStandingJump = sawStandingJump || waveformAt (morph, 0.0f).size() > 4;
        }
    }

    EXPECT_TRUE (sawStandingJump);
}

TEST (DiceWaveGenerator, PlainRollGrowsEachRoundOutOfItsAnchor)
{
    const auto morph = rollWaveform (5, DiceStyle::line, 16);

    // Halfway through the second round: ranks 0 and 1 stand, rank 2 is half grown.
    const auto wave = waveformAt (morph, 0.375f);
    const auto& p = morph.points;
    std::size_t anchor = 0;
    std::vector<Breakpoint> expected;

    for (std::size_t i = 0; i < p.size(); ++i)
    {
        if (p[i].rank <= 1)
        {
            // The anchor is the nearest earlier point that already stands. Point 0 has rank 0, so
            // it is set before the first growing point needs it. Points of rank 2 never become
            // anchors here, and ranks 3 and 4 are not drawn yet.
            anchor = i;
            expected.push_back ({ p[i].t, p[i].v, 0.0f });
        }
        else if (p[i].rank == 2)
        {
            // From an anchor at (0.25, 0.2), a point bound for (0.5, 0.8) stands at (0.375, 0.5).
            // The exact comparison below depends on this form of the arithmetic; a rearranged
            // formula could round differently.
            expected.push_back ({ p[anchor].t + (p[i].t - p[anchor].t) * 0.5f, p[anchor].v + (p[i].v - p[anchor].v) * 0.5f, 0.0f });
        }
    }

    EXPECT_EQ (wave, WaveShape (expected));
}

TEST (DiceWaveGenerator, SmoothRollFollowsItsSplines)
{
    for (int seed = 0; seed < 20; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto morph = rollWaveform (seed, DiceStyle::curves, 16);
        // The second argument is the highest rank taken in: rank 0 alone gives 4 points, ranks 0
        // to 4 give 4 + 4 * 2 = 12.
        const auto start = smoothCurveUpTo (morph, 0);
        const auto all = smoothCurveUpTo (morph, 4);
        ASSERT_EQ (start.t.size(), 4u);
        ASSERT_EQ (all.t.size(), 12u);

        const auto atStart = waveformAt (morph, 0.0f);
        const auto atEnd = waveformAt (morph, 1.0f);
        // The fitted wave has the same number of points whether its spline runs through 4 levels
        // or 12.
        EXPECT_EQ (atStart.size(), 49);
        EXPECT_EQ (atEnd.size(), 49);

        // Every fitted breakpoint lies on the spline; between them the curved segments stay close
        // (steep drops allow the most error, as a small sideways miss there is a large one in level).
        for (const auto& [wave, curve] : { std::pair { &atStart, &start }, std::pair { &atEnd, &all } })
        {
            // Waves hold levels from 0 to 1, so the spline is clamped to that range before it is
            // compared.
            for (const auto& p : wave->points())
                EXPECT_NEAR (p.v, std::clamp (curve->evaluate (p.t), 0.0f, 1.0f), 1.0e-6f) << p.t;

            // These evenly spaced samples mostly fall between breakpoints, hence the far wider
            // tolerance than above.
            for (int i = 0; i <= 200; ++i)
            {
                const auto x = static_cast<float> (i) / 200.0f;
                EXPECT_NEAR (wave->evaluate (x), std::clamp (curve->evaluate (x), 0.0f, 1.0f), 0.08f) << x;
            }
        }
    }
}

TEST (DiceWaveGenerator, MonotoneCurveNeverOvershootsItsPoints)
{
    // Built by hand with rank 0 throughout, so that smoothCurveUpTo with rank 0 takes in the whole
    // list.
    WaveformMorph morph;

    for (const auto& [t, v] : { std::pair { 0.0f, 0.2f }, { 0.2f, 0.9f }, { 0.3f, 0.95f }, { 0.5f, 0.1f }, { 0.8f, 0.1f }, { 1.0f, 0.6f } })
        morph.points.push_back ({ t, v, 0.0f, 0, false });

    const auto curve = smoothCurveUpTo (morph, 0);

    // A turn (0.3) and a flat (0.5, 0.8) take tangent 0; ends at different levels take 0 too.
    EXPECT_EQ (curve.tangents[2], 0.0f);
    EXPECT_EQ (curve.tangents[3], 0.0f);
    EXPECT_EQ (curve.tangents[4], 0.0f);
    EXPECT_EQ (curve.tangents.front(), 0.0f);
    EXPECT_EQ (curve.tangents.back(), 0.0f);
    // The slopes on both sides of 0.2 rise: 0.7 / 0.2 = 3.5 before it and 0.05 / 0.1 = 0.5 after
    // it. At 0.3 the next slope is -4.25, and that change of sign is what makes it a turn.
    EXPECT_GT (curve.tangents[1], 0.0f);

    // Each segment is held between its own two ends, which is stricter than the range of the whole
    // curve: from 0.3 to 0.5 the curve has to stay within 0.1 and 0.95.
    for (std::size_t k = 0; k + 1 < morph.points.size(); ++k)
    {
        const auto lo = std::min (morph.points[k].v, morph.points[k + 1].v);
        const auto hi = std::max (morph.points[k].v, morph.points[k + 1].v);

        for (int i = 0; i <= 50; ++i)
        {
            const auto x = morph.points[k].t + (morph.points[k + 1].t - morph.points[k].t) * static_cast<float> (i) / 50.0f;
            const auto y = curve.evaluate (x);
            EXPECT_GE (y, lo - 1.0e-6f) << x;
            EXPECT_LE (y, hi + 1.0e-6f) << x;
        }
    }

    // Equal ends wrap round: the first and last tangents are the same rising one.
    morph.points.back().v = 0.2f;
    // The last segment now rises by 0.15 over 0.2, a slope of 0.75, and the first by 3.5. With
    // rising slopes on both sides of the seam, the shared tangent is above zero.
    morph.points[4].v = 0.05f;
    const auto wrapped = smoothCurveUpTo (morph, 0);
    EXPECT_GT (wrapped.tangents.front(), 0.0f);
    EXPECT_EQ (wrapped.tangents.front(), wrapped.tangents.back());
}

TEST (DiceWaveGenerator, LevelAwayFromKeepsItsGapWhileThereIsRoom)
{
    struct Row
    {
        const char* name;
        std::vector<float> levels;
    };

    // Each row leaves room for a gap of 0.15. In the last one the blocked ranges overlap into 0.3
    // to 0.65, so levels must come from below or above that.
    const Row rows[] = {
        { "middle", { 0.5f } },
        { "near the bottom", { 0.05f } },
        { "at the top", { 1.0f } },
        { "two apart", { 0.2f, 0.7f } },
        { "two close", { 0.45f, 0.5f } },
    };

    auto rng = SeededRandom::fromSeed (3);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        for (int i = 0; i < 500; ++i)
        {
            const auto level = levelAwayFrom (rng, row.levels, 0.15f);
            ASSERT_TRUE (level >= 0.0f && level <= 1.0f);

            for (const auto l : row.levels)
                ASSERT_GE (std::abs (level - l), 0.15f - 1.0e-6f) << level;
        }
    }

    // No room at all: a fresh draw anywhere.
    for (int i = 0; i < 100; ++i)
    {
        // A gap of 0.3 around these levels blocks 0 to 0.5, 0.2 to 0.8 and 0.5 to 1, which is the
        // whole range. The gap is then given up instead of searched for without end.
        const auto level = levelAwayFrom (rng, { 0.2f, 0.5f, 0.8f }, 0.3f);
        ASSERT_TRUE (level >= 0.0f && level < 1.0f);
    }
}

TEST (DiceWaveGenerator, SteppedRollSlidesFromTheStartLevelsToItsOwn)
{
    const auto morph = rollWaveform (42, DiceStyle::stepped, 8);
    ASSERT_TRUE (morph.stepped);
    ASSERT_EQ (morph.levels.size(), 8u);
    EXPECT_TRUE (morph.points.empty());

    const WaveShape start ({ { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    std::vector<float> startLevels;

    // The start shape is read at the middle of each step: 0.0625 for the first, 0.9375 for the
    // last. On this ramp the level equals the position, so the eight start levels differ.
    for (int i = 0; i < 8; ++i)
        startLevels.push_back (start.evaluate ((i + 0.5) / 8.0));

    EXPECT_EQ (steppedWaveformAt (morph, start, 0.0f), WaveShape::heldSteps (startLevels));
    expectNearWave (steppedWaveformAt (morph, start, 1.0f), WaveShape::heldSteps (morph.levels));

    // Without a start shape the slide begins from the flat middle line.
    expectNearWave (waveformAt (morph, 1.0f), WaveShape::heldSteps (morph.levels));
    EXPECT_EQ (waveformAt (morph, 0.0f), WaveShape::heldSteps (std::vector<float> (8, 0.5f)));

    // A morph without levels has nothing to slide to: the start's level stays.
    EXPECT_EQ (steppedWaveformAt (WaveformMorph {}, start, 1.0f), WaveShape::heldSteps ({ 0.5f }));
}

TEST (DiceWaveGenerator, SteppedRollLevelsKeepApartAndAroundTheLoop)
{
    struct Row
    {
        int steps;
        std::size_t expected;
    };

    // The step count is held to 1 to 128: 0 gives one level, and 200 gives 128.
    for (const auto& row : { Row { 0, 1 }, Row { 1, 1 }, Row { 2, 2 }, Row { 3, 3 }, Row { 16, 16 }, Row { 128, 128 }, Row { 200, 128 } })
    {
        for (int seed = 0; seed < 50; ++seed)
        {
            SCOPED_TRACE (testing::Message() << "steps " << row.steps << " seed " << seed);
            const auto levels = rollWaveform (seed, DiceStyle::stepped, row.steps).levels;
            ASSERT_EQ (levels.size(), row.expected);

            for (std::size_t i = 1; i < levels.size(); ++i)
                ASSERT_GE (std::abs (levels[i] - levels[i - 1]), 0.15f - 1.0e-6f) << i;

            // A single level would be compared with itself, and for two levels the loop above
            // already covers the pair.
            if (levels.size() >= 3)
            {
                ASSERT_GE (std::abs (levels.back() - levels.front()), 0.15f - 1.0e-6f);
            }
        }
    }
}

TEST (DiceWaveGenerator, EveryStyleDrawsValidWavesOverTheDrag)
{
    const WaveShape start ({ { 0.0f, 0.1f, 0.3f }, { 0.6f, 0.9f, -0.5f }, { 1.0f, 0.4f, 0.0f } });

    for (const auto style : { DiceStyle::stepped, DiceStyle::line, DiceStyle::mix, DiceStyle::polygon, DiceStyle::curves })
    {
        for (int seed = 0; seed < 300; ++seed)
        {
            SCOPED_TRACE (testing::Message() << DiceStyleText::toText (style) << " seed " << seed);
            // The step count runs from 1 to 140, past the limit of 128, and t from 0 to 1 in steps
            // of 0.05. The largest seed, 299 * 7919, still fits an int.
            const auto morph = rollWaveform (seed * 7919, style, 1 + seed % 140);
            const auto t = static_cast<float> (seed % 21) / 20.0f;

            // steppedWaveformAt also gets morphs without levels here and must still return a valid
            // wave for them.
            for (const auto& wave : { waveformAt (morph, t), steppedWaveformAt (morph, start, t) })
            {
                ASSERT_FALSE (wave.empty());
                ASSERT_LE (wave.size(), WaveShape::maxPoints);
                ASSERT_TRUE (DiceTestSupport::isSorted (wave));

                for (const auto& p : wave.points())
                    ASSERT_TRUE (p.t >= 0.0f && p.t <= 1.0f && p.v >= 0.0f && p.v <= 1.0f && p.c >= -1.0f && p.c <= 1.0f);
            }

            if (style == DiceStyle::stepped)
                continue;

            // Rolling again from the same arguments must give the identical wave, not just a close
            // one.
            ASSERT_EQ (waveformAt (morph, t), waveformAt (rollWaveform (seed * 7919, style, 1 + seed % 140), t));
        }
    }
}

// Frozen after plotting each roll at t = 0, 0.5 and 1 to PNG and reading its points: the line roll
// (pinned, 1 down to 0) grows from its four standing points to eight and then twelve straight ones;
// the mix roll deepens its curves from 0.1 to 0.9 of the rolled ones; the curves roll is a smooth
// loop through 4 and then all 12 levels; the stepped roll slides from the flat middle line to its
// eight held levels, neighbours at least 0.15 apart.
TEST (DiceWaveGenerator, GoldenRollsAreStable)
{
    struct Row
    {
        const char* name;
        DiceStyle style;
        // One hash for each drag position, in the order of ts below.
        std::uint64_t expected[3];
    };

    const Row rows[] = {
        { "line", DiceStyle::line, { 0xaf3abf232936f1c6ull, 0xe876b38c465c97f0ull, 0x3dccc118bad88266ull } },
        { "mix", DiceStyle::mix, { 0x80cec3d7ddece276ull, 0x753f5a5e60a2e6b8ull, 0xce2126aa6b2c4ecfull } },
        { "curves", DiceStyle::curves, { 0x953f6d12ecb53d1bull, 0x2897adf6320ff5bcull, 0xa187c935d6855176ull } },
        { "stepped", DiceStyle::stepped, { 0xa2079361b1684868ull, 0x4c527218732849f4ull, 0x15e50c961d4dd5d4ull } },
    };

    for (const auto& row : rows)
    {
        const auto morph = rollWaveform (20240611, row.style, 8);
        const float ts[] = { 0.0f, 0.5f, 1.0f };

        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (testing::Message() << row.name << " t " << ts[i]);
            const auto value = fingerprint (waveformAt (morph, ts[i]));
            // A mismatch prints the new hash in hex, in the form of the table above.
            EXPECT_EQ (value, row.expected[i]) << std::hex << "0x" << value;
        }
    }
}
