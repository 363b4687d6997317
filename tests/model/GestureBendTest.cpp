/*
 * Checks how a gesture's samples are divided into nearly straight runs, and how one run is bent
 * into an arc. A run is a pair of sample indices, both inclusive, so neighbouring runs in a stroke
 * can share their corner sample. Gestures are built from straight lines or by formula, and
 * expected indices follow from the order of appending. The bending tests compare the returned
 * gesture with the one passed in.
 */
#include "model/GestureBend.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <limits>

namespace
{
using Runs = std::vector<GestureBend::Run>;
// In order: the largest deviation from the chord, the least length and the least number of samples
// of a run.
const GestureBend::Limits lineEndLimits { 0.0002f, 0.04f, 8 };

// Appends a straight stroke of n samples from a to b.
void appendLine (GestureData& g, juce::Point<float> a, juce::Point<float> b, int n, bool newStroke = true)
{
    // n must be at least 2: both a and b are appended, and n = 1 would divide 0 by 0.
    for (int i = 0; i < n; ++i)
    {
        const auto p = a + (b - a) * (static_cast<float> (i) / static_cast<float> (n - 1));
        g.append (p.x, p.y, newStroke && i == 0);
    }
}
} // namespace

TEST (GestureBend, AStraightStrokeIsOneRun)
{
    GestureData g;
    appendLine (g, { 0.1f, 0.2f }, { 0.8f, 0.7f }, 100);
    EXPECT_EQ (GestureBend::findStraightRuns (g, lineEndLimits), (Runs { { 0, 99 } }));
}

TEST (GestureBend, ASharpCornerSplitsTheStrokeThere)
{
    // Along x to the corner at sample 50, then up.
    GestureData g;
    appendLine (g, { 0.1f, 0.1f }, { 0.6f, 0.1f }, 51);
    // Starts one step past the corner, so (0.6, 0.1) is stored once, as sample 50; 51 + 50 samples
    // end at index 100.
    appendLine (g, { 0.6f, 0.11f }, { 0.6f, 0.6f }, 50, false);

    EXPECT_EQ (GestureBend::findStraightRuns (g, lineEndLimits), (Runs { { 0, 50 }, { 50, 100 } }));
}

TEST (GestureBend, AClosedSquareSplitsAtEveryCorner)
{
    // The chord of a closed stroke has no length; the split goes to the sample farthest from its start.
    GestureData g;
    // Sample 60, at (0.8, 0.8), lies farthest from the start; each half then has its own corner,
    // at 30 or 90.
    appendLine (g, { 0.2f, 0.2f }, { 0.8f, 0.2f }, 31);
    appendLine (g, { 0.8f, 0.22f }, { 0.8f, 0.8f }, 30, false);
    appendLine (g, { 0.78f, 0.8f }, { 0.2f, 0.8f }, 30, false);
    appendLine (g, { 0.2f, 0.78f }, { 0.2f, 0.2f }, 30, false);

    EXPECT_EQ (GestureBend::findStraightRuns (g, lineEndLimits),
               (Runs { { 0, 30 }, { 30, 60 }, { 60, 90 }, { 90, 120 } }));
}

TEST (GestureBend, RunsStayInsideTheirStrokesAndMeetTheLimits)
{
    GestureData g;
    appendLine (g, { 0.1f, 0.1f }, { 0.9f, 0.1f }, 20); // 0..19
    appendLine (g, { 0.1f, 0.5f }, { 0.9f, 0.5f }, 5);  // 20..24: too few samples
    appendLine (g, { 0.1f, 0.9f }, { 0.12f, 0.9f }, 20); // 25..44: too short
    appendLine (g, { 0.1f, 0.3f }, { 0.9f, 0.3f }, 12); // 45..56

    EXPECT_EQ (GestureBend::findStraightRuns (g, lineEndLimits), (Runs { { 0, 19 }, { 45, 56 } }));
    // With no least length and two samples enough, the two dropped strokes come back, and no run
    // crosses from one stroke to the next.
    EXPECT_EQ (GestureBend::findStraightRuns (g, { 0.0002f, 0.0f, 2 }),
               (Runs { { 0, 19 }, { 20, 24 }, { 25, 44 }, { 45, 56 } }));
}

TEST (GestureBend, AGentleBowIsStraightOnlyWithinItsDeviation)
{
    // A bow of height 0.01 over 60 samples.
    GestureData g;
    for (int i = 0; i < 60; ++i)
    {
        const auto u = static_cast<float> (i) / 59.0f;
        g.append (0.2f + 0.6f * u, 0.5f + 0.04f * u * (1.0f - u), i == 0);
    }

    EXPECT_EQ (GestureBend::findStraightRuns (g, { 0.02f, 0.04f, 8 }), (Runs { { 0, 59 } }));

    // A part spanning w of the width bows by 0.01 * w * w, so a limit of 0.0002 needs parts of
    // about a seventh of it or less.
    const auto runs = GestureBend::findStraightRuns (g, lineEndLimits);
    EXPECT_GT (runs.size(), 1u);
    // Neighbours may share a sample but not overlap; the exact split points are left open.
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_GE (runs[i].first, runs[i - 1].last);
}

TEST (GestureBend, OddInputsEndWithoutHanging)
{
    EXPECT_TRUE (GestureBend::findStraightRuns ({}, lineEndLimits).empty());

    GestureData single;
    single.append (0.5f, 0.5f, true);
    EXPECT_EQ (GestureBend::findStraightRuns (single, { 0.0002f, 0.0f, 1 }), (Runs { { 0, 0 } }));

    // A limit below zero (or NaN) cannot be met, yet splitting stops at single segments.
    GestureData bow;
    for (int i = 0; i < 5; ++i)
        bow.append (static_cast<float> (i) / 4.0f, (i == 2) ? 0.6f : 0.5f, i == 0);

    // Two neighbouring samples have nothing between them to split at, so these four pairs are the
    // finest result.
    const Runs pairs { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } };
    EXPECT_EQ (GestureBend::findStraightRuns (bow, { -1.0f, 0.0f, 2 }), pairs);
    // Ordered comparisons with NaN are false, so this limit must act like one that is never met.
    EXPECT_EQ (GestureBend::findStraightRuns (bow, { std::numeric_limits<float>::quiet_NaN(), 0.0f, 2 }), pairs);
}

//==============================================================================
// Bending

TEST (GestureBend, ABentRunIsAnArcThroughItsEndsBulgingByTheDragAcross)
{
    // A horizontal run of 21 samples, 0.4 long, on a plot twice as wide as tall: 0.8 scaled.
    GestureData g;
    appendLine (g, { 0.3f, 0.5f }, { 0.7f, 0.5f }, 21);
    constexpr float xScale = 2.0f;

    struct Row
    {
        const char* name;
        juce::Point<float> drag;
        float middleY; // where the middle sample lands
    };

    // The last row would put the middle at 0.5 + 0.6 = 1.1, hence 1.0 after clamping; its 0.05
    // along the chord has no effect.
    const Row rows[] {
        { "up by 0.1", { 0.0f, 0.1f }, 0.6f },
        { "down by 0.1: the bulge flips", { 0.0f, -0.1f }, 0.4f },
        { "along the chord changes nothing", { 0.2f, 0.0f }, 0.5f },
        { "across by more than half the chord: more than a semicircle", { 0.05f, 0.6f }, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto bent = GestureBend::bentRun (g, { 0, 20 }, row.drag, xScale);

        // The ends are compared exactly, so even a rounding error from recomputing them would fail
        // here.
        EXPECT_EQ (bent.x.front(), g.x.front());
        EXPECT_EQ (bent.y.front(), g.y.front());
        EXPECT_EQ (bent.x.back(), g.x.back());
        EXPECT_EQ (bent.y.back(), g.y.back());
        EXPECT_NEAR (bent.x[10], 0.5f, 1.0e-5f);
        EXPECT_NEAR (bent.y[10], row.middleY, 1.0e-5f) << "clamped into the unit square when it would leave it";

        // Without a drag across there is no finite circle, and the radius below would divide by
        // zero.
        if (std::abs (row.drag.y) < 0.001f)
        {
            EXPECT_EQ (bent, g);
            continue;
        }

        // Every sample on one circle (scaled space) through both ends.
        const auto s = row.drag.y;
        // Half the scaled chord. For s = 0.1 the radius is (0.16 + 0.01) / 0.2 = 0.85 and the
        // centre lies at y = 0.6 - 0.85 = -0.25.
        const auto a = 0.4;
        const auto radius = (a * a + s * s) / (2.0 * std::abs (s));
        const auto centreY = 0.5 + s - (s > 0 ? radius : -radius);
        // The row with s = 0.6 is skipped, because clamped samples no longer lie on the circle.
        for (int i = 1; i < 20 && std::abs (s) < 0.5f; ++i)
            EXPECT_NEAR (std::hypot ((bent.x[(size_t) i] - 0.5) * xScale, bent.y[(size_t) i] - centreY), radius, 1.0e-4) << i;
    }
}

TEST (GestureBend, ABentStrokeKeepsItsWiggleRidingOnTheArc)
{
    GestureData g;
    // One sample in four is raised by 0.01; both ends, 0 and 40, stay on the base line.
    for (int i = 0; i <= 40; ++i)
        g.append (0.2f + 0.015f * (float) i, 0.5f + ((i % 4 == 1) ? 0.01f : 0.0f), i == 0);

    const auto bent = GestureBend::bentStroke (g, { 0, 40 }, { 0.0f, 0.2f }, 1.0f);
    // Serves as the smooth reference: its samples follow the arc alone, without their old offsets.
    const auto line = GestureBend::bentRun (g, { 0, 40 }, { 0.0f, 0.2f }, 1.0f);

    EXPECT_EQ (bent.y.front(), g.y.front());
    EXPECT_EQ (bent.y.back(), g.y.back());
    EXPECT_GT (bent.y[20], 0.65f) << "the middle rides up with the arc";
    // Neighbours 20 and 21 differ by the wiggle as before, which the evenly placed run has lost.
    EXPECT_NEAR ((bent.y[21] - bent.y[20]) - (line.y[21] - line.y[20]), 0.01f, 2.0e-3f);
}

TEST (GestureBend, BendsOfOddRunsChangeNothing)
{
    GestureData g;
    appendLine (g, { 0.3f, 0.5f }, { 0.7f, 0.5f }, 5);
    GestureData dot;
    // All five samples coincide, so the chord gives no direction to bend across.
    appendLine (dot, { 0.3f, 0.5f }, { 0.3f, 0.5f }, 5);

    EXPECT_EQ (GestureBend::bentRun (g, { 0, 1 }, { 0.0f, 0.2f }, 1.0f), g) << "under 3 samples";
    // The valid indices are 0..4; this run begins before them and the next one ends after them.
    EXPECT_EQ (GestureBend::bentRun (g, { -1, 4 }, { 0.0f, 0.2f }, 1.0f), g);
    EXPECT_EQ (GestureBend::bentRun (g, { 0, 5 }, { 0.0f, 0.2f }, 1.0f), g);
    // A scale of 0 would shrink this horizontal chord to nothing.
    EXPECT_EQ (GestureBend::bentRun (g, { 0, 4 }, { 0.0f, 0.2f }, 0.0f), g);
    EXPECT_EQ (GestureBend::bentStroke (dot, { 0, 4 }, { 0.0f, 0.2f }, 1.0f), dot) << "a chord of length 0";
}
