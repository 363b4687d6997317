#include "model/GestureLineEnds.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace
{
constexpr float radius = 0.04f;

void appendLine (GestureData& g, juce::Point<float> a, juce::Point<float> b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        const auto p = a + (b - a) * (static_cast<float> (i) / static_cast<float> (n - 1));
        g.append (p.x, p.y, i == 0);
    }
}
} // namespace

TEST (GestureLineEnds, OnlyTheEndsOfALoneStrokeAreFree)
{
    GestureData g;
    appendLine (g, { 0.1f, 0.5f }, { 0.9f, 0.5f }, 50);

    EXPECT_TRUE (GestureLineEnds::isFree (g, 0, radius, 1.0f));
    EXPECT_TRUE (GestureLineEnds::isFree (g, 49, radius, 1.0f));
    EXPECT_FALSE (GestureLineEnds::isFree (g, 25, radius, 1.0f));

    EXPECT_FALSE (GestureLineEnds::isFree (g, -1, radius, 1.0f));
    EXPECT_FALSE (GestureLineEnds::isFree (g, 50, radius, 1.0f));
    EXPECT_FALSE (GestureLineEnds::isFree (g, 0, radius, 0.0f));
    EXPECT_FALSE (GestureLineEnds::isFree (g, 0, radius, std::nanf ("")));
}

TEST (GestureLineEnds, AClosedLoopHasNoFreeEnd)
{
    // A circle whose last sample comes back next to its first.
    GestureData g;
    for (int i = 0; i < 100; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 100.0f;
        g.append (0.5f + 0.3f * std::cos (a), 0.5f + 0.3f * std::sin (a), i == 0);
    }

    EXPECT_FALSE (GestureLineEnds::isFree (g, 0, radius, 1.0f));
    EXPECT_FALSE (GestureLineEnds::isFree (g, 99, radius, 1.0f));
}

TEST (GestureLineEnds, InkOfItsOwnStrokeCountsOnlyBeyondThreeRadiiOfPath)
{
    // Samples along a polyline, one every 0.005 units of path.
    const auto polyline = [] (std::initializer_list<juce::Point<float>> corners)
    {
        GestureData g;
        const std::vector<juce::Point<float>> c (corners);
        g.append (c[0].x, c[0].y, true);
        for (size_t k = 1; k < c.size(); ++k)
        {
            const auto steps = juce::roundToInt (c[k - 1].getDistanceFrom (c[k]) / 0.005f);
            for (int i = 1; i <= steps; ++i)
            {
                const auto p = c[k - 1] + (c[k] - c[k - 1]) * (static_cast<float> (i) / static_cast<float> (steps));
                g.append (p.x, p.y, false);
            }
        }
        return g;
    };

    // Out along x and back 0.02 above: the return passes the start within the radius after
    // 0.8 units of path. The far end stays 0.054 away from the start.
    const auto curl = polyline ({ { 0.1f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.52f }, { 0.05f, 0.52f } });
    EXPECT_FALSE (GestureLineEnds::isFree (curl, 0, radius, 1.0f));

    // A small hook right at the start (0.09 of path, back within 0.036 of it) then away upwards.
    const auto hook = polyline ({ { 0.1f, 0.5f }, { 0.15f, 0.5f }, { 0.15f, 0.52f }, { 0.13f, 0.52f }, { 0.13f, 0.9f } });
    EXPECT_TRUE (GestureLineEnds::isFree (hook, 0, radius, 1.0f));
    EXPECT_TRUE (GestureLineEnds::isFree (hook, hook.size() - 1, radius, 1.0f));
}

TEST (GestureLineEnds, OtherInkNearbyHoldsTheEnd)
{
    GestureData g;
    appendLine (g, { 0.1f, 0.5f }, { 0.5f, 0.5f }, 30); // 0..29
    appendLine (g, { 0.07f, 0.6f }, { 0.07f, 0.9f }, 30); // starts 0.03 left of sample 0, 0.1 up

    EXPECT_TRUE (GestureLineEnds::isFree (g, 0, radius, 1.0f));

    appendLine (g, { 0.07f, 0.5f }, { 0.07f, 0.1f }, 30); // starts 0.03 left of sample 0
    EXPECT_FALSE (GestureLineEnds::isFree (g, 0, radius, 1.0f));

    // Stretching x on screen pushes that ink out of reach.
    EXPECT_TRUE (GestureLineEnds::isFree (g, 0, radius, 2.0f));
    EXPECT_TRUE (GestureLineEnds::isFree (g, 29, radius, 1.0f));
}

TEST (GestureLineEnds, ASingleSampleStrokeHasNoEndToDrag)
{
    GestureData g;
    g.append (0.5f, 0.5f, true);
    appendLine (g, { 0.1f, 0.1f }, { 0.3f, 0.1f }, 10);

    EXPECT_FALSE (GestureLineEnds::isFree (g, 0, radius, 1.0f));
    EXPECT_TRUE (GestureLineEnds::isFree (g, 1, radius, 1.0f));
}
