#include "model/Morpher.h"

#include "DiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using DiceTestSupport::fingerprint;

// Two strokes: a circle of radius r around (cx, cy), then a line back across it.
GestureData circleGesture (int samples, float cx, float cy, float r)
{
    GestureData g;

    for (int i = 0; i < samples; ++i)
    {
        const auto th = juce::MathConstants<float>::twoPi * static_cast<float> (i) / static_cast<float> (samples);
        g.append (cx + r * std::cos (th), cy + r * std::sin (th), i == 0);
    }

    for (int i = 0; i < samples / 4; ++i)
        g.append (cx - r + 2.0f * r * static_cast<float> (i) / static_cast<float> (samples / 4), cy, i == 0);

    return g;
}

WaveShape steppedWave()
{
    return WaveShape ({ { 0.0f, 0.3f, 0.0f }, { 0.25f, 0.3f, 0.0f }, { 0.25f, 0.7f, 0.0f }, { 0.5f, 0.7f, 0.0f },
                        { 0.5f, 0.45f, 0.0f }, { 0.75f, 0.45f, 0.0f }, { 0.75f, 0.55f, 0.0f }, { 1.0f, 0.55f, 0.0f } });
}

WaveShape curvedWave()
{
    return WaveShape ({ { 0.0f, 0.5f, 0.4f }, { 0.2f, 0.95f, -0.4f }, { 0.35f, 0.9f, 0.0f }, { 0.5f, 0.5f, 0.6f },
                        { 0.5f, 0.2f, 0.0f }, { 0.7f, 0.05f, -0.2f }, { 0.85f, 0.3f, 0.3f }, { 1.0f, 0.5f, 0.0f } });
}

// Random points, with some vertical jumps (a repeated time) and some flats (a repeated level).
WaveShape randomWave (juce::Random& rng)
{
    const auto n = 1 + rng.nextInt (WaveShape::maxPoints);
    std::vector<Breakpoint> points;

    for (int i = 0; i < n; ++i)
    {
        Breakpoint p { rng.nextFloat(), rng.nextFloat(), 2.0f * rng.nextFloat() - 1.0f };

        if (! points.empty() && rng.nextInt (5) == 0)
            p.t = points.back().t;

        if (! points.empty() && rng.nextInt (5) == 0)
            p.v = points.back().v;

        points.push_back (p);
    }

    return WaveShape (std::move (points));
}

int directionOf (float d)
{
    return d > 1.0e-6f ? 1 : (d < -1.0e-6f ? -1 : 0);
}

// The source's turning points: where the class of the level change (up, down, flat) changes.
std::vector<std::size_t> turnsOf (const std::vector<Breakpoint>& p)
{
    std::vector<std::size_t> anchors { 0 };

    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        if (directionOf (p[i].v - p[i - 1].v) != directionOf (p[i + 1].v - p[i].v))
            anchors.push_back (i);

    if (p.size() >= 2)
        anchors.push_back (p.size() - 1);

    return anchors;
}

float depthOf (const std::vector<Breakpoint>& p)
{
    auto lo = 1.0f, hi = 0.0f;

    for (const auto& b : p)
    {
        lo = std::min (lo, b.v);
        hi = std::max (hi, b.v);
    }

    return hi - lo;
}
} // namespace

TEST (Morpher, NoAmountReturnsTheDrawingExactly)
{
    const auto gesture = circleGesture (400, 0.5f, 0.5f, 0.3f);
    const auto wave = curvedWave();

    for (const auto amount : { 0.0f, -0.5f, std::nanf ("") })
    {
        SCOPED_TRACE (amount);
        EXPECT_EQ (Morpher::morphGesture (gesture, amount, 7), gesture);
        EXPECT_EQ (Morpher::morphWaveform (wave, amount, 7, false), wave);
        EXPECT_EQ (Morpher::morphWaveform (wave, amount, 7, true), wave);
    }
}

TEST (Morpher, EmptyDrawingsComeBackEmpty)
{
    EXPECT_TRUE (Morpher::morphGesture ({}, 1.0f, 3).empty());

    // A wave without points has no level to move: it is returned as it is, not indexed into.
    EXPECT_TRUE (Morpher::morphWaveform ({}, 1.0f, 3, false).empty());
    EXPECT_TRUE (Morpher::morphWaveform ({}, 1.0f, 3, true).empty());
}

TEST (Morpher, SameSeedGivesTheSameResultAndAnotherSeedAnother)
{
    const auto gesture = circleGesture (400, 0.5f, 0.5f, 0.3f);
    const auto wave = curvedWave();

    EXPECT_EQ (Morpher::morphGesture (gesture, 0.6f, 11), Morpher::morphGesture (gesture, 0.6f, 11));
    EXPECT_NE (Morpher::morphGesture (gesture, 0.6f, 11), Morpher::morphGesture (gesture, 0.6f, 12));
    EXPECT_EQ (Morpher::morphWaveform (wave, 0.6f, 11, false), Morpher::morphWaveform (wave, 0.6f, 11, false));
    EXPECT_NE (Morpher::morphWaveform (wave, 0.6f, 11, false), Morpher::morphWaveform (wave, 0.6f, 12, false));

    // Above 1 acts as 1.
    EXPECT_EQ (Morpher::morphGesture (gesture, 3.0f, 11), Morpher::morphGesture (gesture, 1.0f, 11));
    EXPECT_EQ (Morpher::morphWaveform (wave, 3.0f, 11, true), Morpher::morphWaveform (wave, 1.0f, 11, true));
}

TEST (Morpher, GestureKeepsItsSamplesAndStaysOnThePad)
{
    juce::Random shapes (99);

    for (int seed = 0; seed < 300; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto r = 0.05f + 0.5f * shapes.nextFloat(); // up to 0.55: some leave the square
        const auto gesture = circleGesture (200 + shapes.nextInt (400), 0.5f, 0.5f, r);
        const auto amount = 0.05f + 0.95f * shapes.nextFloat();
        const auto out = Morpher::morphGesture (gesture, amount, seed);

        ASSERT_EQ (out.size(), gesture.size());
        ASSERT_EQ (out.strokeStarts, gesture.strokeStarts);

        for (int i = 0; i < out.size(); ++i)
        {
            const auto k = static_cast<std::size_t> (i);
            ASSERT_TRUE (out.x[k] >= 0.0f && out.x[k] <= 1.0f) << i;
            ASSERT_TRUE (out.y[k] >= 0.0f && out.y[k] <= 1.0f) << i;
        }
    }
}

TEST (Morpher, GestureLeavingThePadIsShrunkAboutItsCentreNeverEnlarged)
{
    // A gesture filling the pad: any rotation or push takes it outside, so it must come back in
    // with its larger side at most the pad's; a small gesture must never be blown up to fit.
    GestureData full;
    for (const auto& [x, y] : { std::pair { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f }, { 0.0f, 0.0f } })
        full.append (x, y, full.empty());

    const auto small = circleGesture (100, 0.5f, 0.5f, 0.02f);

    for (int seed = 0; seed < 50; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto out = Morpher::morphGesture (full, 1.0f, seed);
        const auto [minX, maxX] = std::minmax_element (out.x.begin(), out.x.end());
        const auto [minY, maxY] = std::minmax_element (out.y.begin(), out.y.end());
        EXPECT_LE (std::max (*maxX - *minX, *maxY - *minY), 1.0f + 1.0e-6f);

        const auto tiny = Morpher::morphGesture (small, 1.0f, seed);
        const auto [tMinX, tMaxX] = std::minmax_element (tiny.x.begin(), tiny.x.end());
        EXPECT_LT (*tMaxX - *tMinX, 0.2f);
    }
}

TEST (Morpher, KeepStepsMovesOnlyLevelsWithinTheLimitAndKeepsDepth)
{
    const auto source = steppedWave();
    const auto& sp = source.points();

    for (int seed = 0; seed < 200; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto amount = 0.1f + 0.9f * static_cast<float> (seed % 10) / 9.0f;
        const auto out = Morpher::morphWaveform (source, amount, seed, true);
        const auto& op = out.points();
        ASSERT_EQ (op.size(), sp.size());

        auto atLimit = false;

        for (std::size_t i = 0; i < sp.size(); ++i)
        {
            EXPECT_EQ (op[i].t, sp[i].t);
            EXPECT_EQ (op[i].c, sp[i].c);
            EXPECT_LE (std::abs (op[i].v - sp[i].v), 0.35f * amount + 1.0e-6f);
            atLimit = atLimit || std::abs (std::abs (op[i].v - sp[i].v) - 0.35f * amount) < 1.0e-6f;
        }

        // The depth is restored unless a level had to stop at its limit.
        if (! atLimit)
        {
            EXPECT_NEAR (depthOf (op), depthOf (sp), 1.0e-5f);
        }
    }
}

TEST (Morpher, WavesStaySortedInRangeAndNoRunReverses)
{
    juce::Random shapes (2024);

    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE (round);
        const auto source = randomWave (shapes);
        const auto amount = shapes.nextFloat();
        const auto keepSteps = round % 3 == 0;
        const auto out = Morpher::morphWaveform (source, amount, round, keepSteps);

        const auto& sp = source.points();
        const auto& op = out.points();
        ASSERT_EQ (op.size(), sp.size());
        ASSERT_TRUE (DiceTestSupport::isSorted (out));

        for (const auto& p : op)
        {
            ASSERT_TRUE (p.t >= 0.0f && p.t <= 1.0f && p.v >= 0.0f && p.v <= 1.0f && p.c >= -1.0f && p.c <= 1.0f);
        }

        // Between two turns every step keeps the source's direction or goes flat.
        const auto anchors = turnsOf (sp);

        for (std::size_t j = 0; j + 1 < anchors.size(); ++j)
        {
            const auto d = directionOf (sp[anchors[j + 1]].v - sp[anchors[j]].v);

            for (auto i = anchors[j]; i < anchors[j + 1]; ++i)
            {
                const auto step = op[i + 1].v - op[i].v;

                if (d == 0)
                {
                    ASSERT_TRUE (juce::exactlyEqual (step, 0.0f)) << i;
                }
                else
                {
                    ASSERT_GE (step * static_cast<float> (d), 0.0f) << i;
                }
            }
        }

        // The time warp leaves both ends in place and keeps each jump's two points together.
        ASSERT_EQ (op.front().t, sp.front().t);
        ASSERT_EQ (op.back().t, sp.back().t);

        for (std::size_t i = 1; i < sp.size(); ++i)
        {
            if (juce::exactlyEqual (sp[i].t, sp[i - 1].t))
            {
                ASSERT_EQ (op[i].t, op[i - 1].t) << i;
            }
        }
    }
}

TEST (Morpher, StepTreadsKeepTheirCurves)
{
    auto points = steppedWave().points();
    for (auto& p : points)
        p.c = 0.25f;
    const WaveShape source (points);

    for (int seed = 0; seed < 50; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto out = Morpher::morphWaveform (source, 1.0f, seed, false);

        // Every segment of this wave is either a tread or a jump (zero width, no curve change).
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
        {
            if (! juce::exactlyEqual (points[k].t, points[k + 1].t))
            {
                EXPECT_EQ (out.points()[k].c, 0.25f) << k;
            }
        }
    }

    // A ramp between two jumps is not a tread: its curve swells.
    const WaveShape ramp ({ { 0.0f, 0.2f, 0.0f }, { 0.3f, 0.2f, 0.0f }, { 0.3f, 0.6f, 0.0f }, { 0.7f, 0.9f, 0.0f },
                            { 0.7f, 0.1f, 0.0f }, { 1.0f, 0.1f, 0.0f } });
    EXPECT_NE (Morpher::morphWaveform (ramp, 1.0f, 5, false).points()[2].c, 0.0f);
}

TEST (Morpher, FlatWaveStaysFlatAtTheFirstPointsNewLevel)
{
    const WaveShape flat ({ { 0.0f, 0.4f, 0.0f }, { 0.3f, 0.4f, 0.0f }, { 0.6f, 0.4f, 0.0f }, { 1.0f, 0.4f, 0.0f } });

    for (int seed = 0; seed < 30; ++seed)
    {
        SCOPED_TRACE (seed);
        const auto out = Morpher::morphWaveform (flat, 0.8f, seed, seed % 2 == 0);
        const auto first = out.points().front().v;
        EXPECT_LE (std::abs (first - 0.4f), 0.35f * 0.8f + 1.0e-6f);

        for (const auto& p : out.points())
            EXPECT_EQ (p.v, first);
    }

    // One point: only its level moves, within the limit.
    const WaveShape single ({ { 0.3f, 0.9f, 0.0f } });
    const auto moved = Morpher::morphWaveform (single, 1.0f, 4, false);
    ASSERT_EQ (moved.size(), 1);
    EXPECT_EQ (moved.points()[0].t, 0.3f);
    EXPECT_LE (std::abs (moved.points()[0].v - 0.9f), 0.35f + 1.0e-6f);
}

TEST (Morpher, LevelsAlongTurnsBendRunsWithoutReorderingThem)
{
    // A rising run of five points between two turns keeps the order of its levels.
    const std::vector<Breakpoint> source { { 0.0f, 0.1f, 0.0f }, { 0.2f, 0.2f, 0.0f }, { 0.4f, 0.4f, 0.0f },
                                           { 0.6f, 0.6f, 0.0f }, { 0.8f, 0.9f, 0.0f }, { 1.0f, 0.3f, 0.0f } };

    for (int seed = 0; seed < 40; ++seed)
    {
        SCOPED_TRACE (seed);
        auto rng = juce::Random (seed);
        const auto swell = CycleSwell::draw (rng);
        auto out = source;
        Morpher::morphLevelsAlongTurns (out, source, swell, 0.35f);

        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LE (out[i].v, out[i + 1].v);

        EXPECT_GE (out[4].v, out[5].v);
        EXPECT_EQ (out[0].t, 0.0f);
    }
}

TEST (Morpher, KeepDepthRestoresTheSourceDepthAroundTheMiddle)
{
    const std::vector<Breakpoint> source { { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.8f, 0.0f }, { 1.0f, 0.2f, 0.0f } };
    auto out = source;
    out[0].v = 0.4f;
    out[1].v = 0.6f; // depth 0.2 around 0.5
    out[2].v = 0.4f;
    Morpher::keepDepth (out, source, 1.0f);
    EXPECT_NEAR (out[0].v, 0.2f, 1.0e-6f);
    EXPECT_NEAR (out[1].v, 0.8f, 1.0e-6f);

    // With a limit of 0.1 no level moves more than that from the source.
    out = source;
    out[1].v = 0.3f;
    Morpher::keepDepth (out, source, 0.1f);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_LE (std::abs (out[i].v - source[i].v), 0.1f + 1.0e-6f);
}

// Frozen after looking at the results: the gestures rendered to PNG (the circle and its chord gently
// warped and turned at 0.3, bent into a rounded triangle at 1), the waves plotted and printed (the
// curved wave's levels moved about its turns with its ends and jump kept; the stepped wave with
// keepSteps kept its times and curves and its depth of 0.4; without, its jump times moved by a few
// hundredths with the pairs together).
TEST (Morpher, GoldenResultsAreStable)
{
    const auto gesture = circleGesture (1000, 0.5f, 0.5f, 0.3f);

    struct Row
    {
        const char* name;
        std::uint64_t value;
        std::uint64_t expected;
    };

    const Row rows[] = {
        { "gesture 0.3 seed 1", fingerprint (Morpher::morphGesture (gesture, 0.3f, 1)), 0xd700118657ba0849ull },
        { "gesture 1.0 seed 2", fingerprint (Morpher::morphGesture (gesture, 1.0f, 2)), 0xd2cd3a010852cc95ull },
        { "curved wave 0.5 seed 3", fingerprint (Morpher::morphWaveform (curvedWave(), 0.5f, 3, false)), 0x5f0da2b6e7514362ull },
        { "stepped wave 1.0 seed 4 keep steps", fingerprint (Morpher::morphWaveform (steppedWave(), 1.0f, 4, true)), 0x4abb04542f6224acull },
        { "stepped wave 0.7 seed 5", fingerprint (Morpher::morphWaveform (steppedWave(), 0.7f, 5, false)), 0x85abba5c6118c250ull },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.value, row.expected) << std::hex << "0x" << row.value;
    }
}
