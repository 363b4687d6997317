#include "model/GestureBend.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <limits>

namespace
{
using Runs = std::vector<GestureBend::Run>;
const GestureBend::Limits lineEndLimits { 0.0002f, 0.04f, 8 };

// Appends a straight stroke of n samples from a to b.
void appendLine (GestureData& g, juce::Point<float> a, juce::Point<float> b, int n, bool newStroke = true)
{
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
    appendLine (g, { 0.6f, 0.11f }, { 0.6f, 0.6f }, 50, false);

    EXPECT_EQ (GestureBend::findStraightRuns (g, lineEndLimits), (Runs { { 0, 50 }, { 50, 100 } }));
}

TEST (GestureBend, AClosedSquareSplitsAtEveryCorner)
{
    // The chord of a closed stroke has no length; the split goes to the sample farthest from its start.
    GestureData g;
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

    const auto runs = GestureBend::findStraightRuns (g, lineEndLimits);
    EXPECT_GT (runs.size(), 1u);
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

    const Runs pairs { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } };
    EXPECT_EQ (GestureBend::findStraightRuns (bow, { -1.0f, 0.0f, 2 }), pairs);
    EXPECT_EQ (GestureBend::findStraightRuns (bow, { std::numeric_limits<float>::quiet_NaN(), 0.0f, 2 }), pairs);
}
