#include "PadToolFixture.h"
#include "ui/pad/GestureLineEndTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace PadTest;

class GestureLineEndToolTest : public PadToolFixture
{
protected:
    // Pulls `end` by (dx, dy) px through the tool as the pad does, and releases.
    void pull (int end, juce::Point<float> by)
    {
        const auto press = sampleOnScreen (end);
        tool.grab (end, press, area);
        tool.drag (tool.endAtPress + by, area);
        tool.release();
    }

    GestureLineEndTool tool { controller };
};

TEST_F (GestureLineEndToolTest, AnEndTouchingOtherInkGivesWayToTheNextFreeOne)
{
    // A ends where B starts; C starts 5 px to the right of that spot.
    GestureData g;
    addLine (g, { 0.3f, 0.5f }, { 0.5f, 0.5f }, 20);            // 0..19
    addLine (g, { 0.5f, 0.5f }, { 0.5f, 0.8f }, 20);            // 20..39
    addLine (g, { 0.5f + 5.0f / 400.0f, 0.5f }, { 0.8f, 0.2f }, 20); // 40..59
    load (g);

    EXPECT_EQ (tool.freeEndAt (sampleOnScreen (19), area), std::optional<int> (40));
    EXPECT_EQ (tool.freeEndAt (sampleOnScreen (40) + juce::Point<float> { 0.0f, -6.0f }, area), std::optional<int> (40));
    EXPECT_FALSE (tool.freeEndAt (sampleOnScreen (40) + juce::Point<float> { 0.0f, -7.0f }, area)) << "7 px is too far";
    EXPECT_EQ (tool.freeEndAt (sampleOnScreen (0), area), std::optional<int> (0));
    EXPECT_FALSE (tool.freeEndAt (sampleOnScreen (10), area)) << "not an end";
}

TEST_F (GestureLineEndToolTest, OnlyAFinalStraightRunOfEightOrMoreFollows)
{
    // A quarter circle of 20 samples, then a straight tail of n samples going on from it.
    for (const auto tail : { 10, 5 })
    {
        SCOPED_TRACE (tail);
        GestureData g;
        for (int i = 0; i < 20; ++i)
        {
            const auto a = juce::MathConstants<float>::halfPi * static_cast<float> (i) / 19.0f;
            g.append (0.3f + 0.2f * std::sin (a), 0.3f + 0.2f * (1.0f - std::cos (a)), i == 0);
        }
        for (int i = 1; i <= tail; ++i)
            g.append (0.5f, 0.5f + 0.01f * static_cast<float> (i), false);
        load (g);
        const auto before = gesture();
        const auto end = g.size() - 1;

        pull (end, { 40.0f, 0.0f }); // 0.1 to the right
        EXPECT_EQ (newestUndoLabel(), "Move Line End");
        EXPECT_NEAR (gesture().x[(size_t) end], before.x[(size_t) end] + 0.1f, 1.0e-5f);

        if (tail == 10)
        {
            EXPECT_EQ (tool.grabbed().anchor, 19) << "the far end of the straight tail";
            for (int i = 0; i <= 19; ++i)
                EXPECT_EQ (gesture().x[(size_t) i], before.x[(size_t) i]) << i;
            // The tail stays straight: each sample moved by its share of the tail's length.
            EXPECT_NEAR (gesture().x[24], 0.5f + 0.1f * 5.0f / 10.0f, 1.0e-5f);
        }
        else
        {
            EXPECT_EQ (tool.grabbed().anchor, 0) << "too short a tail: the whole stroke follows";
            EXPECT_EQ (gesture().x[0], before.x[0]);
            EXPECT_GT (gesture().x[10], before.x[10] + 0.01f);
        }
    }
}

TEST_F (GestureLineEndToolTest, APullThatEndsWhereItStartedMakesNoStep)
{
    GestureData g;
    addLine (g, { 0.3f, 0.5f }, { 0.5f, 0.5f }, 20);
    load (g);
    pull (19, { 0.0f, 0.0f });
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_FALSE (tool.isActive());
}
} // namespace
