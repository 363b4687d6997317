/*
 * Presses, drags and releases corners on drawings whose sample numbers are known, then reads the
 * gesture back to see which samples moved. Each test loads its drawing into the controller before
 * using the tool, which finds its corners there.
 */
#include "PadToolFixture.h"
#include "ui/pad/GestureCornerTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace PadTest;

class GestureCornerToolTest : public PadToolFixture
{
protected:
    void moveCorner (juce::Point<float> press, juce::Point<float> target)
    {
        // The press is in pixels, the target in plot units. A failed ASSERT leaves only this
        // helper, so the calling test would run on.
        ASSERT_TRUE (tool.begin (press, area));
        tool.drag (target, area);
        tool.end();
    }

    juce::Point<float> at (int i) const { return { gesture().x[(size_t) i], gesture().y[(size_t) i] }; }

    static float offLine (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b)
    {
        // The cross product over the side's length gives the distance from the endless line
        // through a and b, which must differ or this divides by zero.
        const auto d = b - a;
        return std::abs (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / d.getDistanceFromOrigin();
    }

    GestureCornerTool tool { controller };
};

TEST_F (GestureCornerToolTest, AClosedSquareStaysClosedAndItsSidesTurnAboutTheirFarCorners)
{
    GestureData g;
    // Ten steps a side number the samples 0 to 40, with 0 and 40 on one spot, so dragging that
    // spot must turn sides 0 to 10 and 30 to 40.
    addPolyline (g, { { 0.3f, 0.3f }, { 0.7f, 0.3f }, { 0.7f, 0.7f }, { 0.3f, 0.7f }, { 0.3f, 0.3f } }, 10);
    load (g);
    EXPECT_EQ (tool.currentPoints (area), (std::vector<int> { 0, 10, 20, 30, 40 }));

    moveCorner (sampleOnScreen (0), { 0.2f, 0.2f });
    EXPECT_EQ (newestUndoLabel(), "Move Point");
    EXPECT_EQ (at (0), (juce::Point<float> { 0.2f, 0.2f }));
    EXPECT_EQ (at (40), at (0)) << "the outline stays closed";
    EXPECT_EQ (at (10), (juce::Point<float> { 0.7f, 0.3f }));
    EXPECT_EQ (at (30), (juce::Point<float> { 0.3f, 0.7f }));
    EXPECT_EQ (at (20), (juce::Point<float> { 0.7f, 0.7f }));
    for (const auto i : { 3, 7, 33, 37 })
        EXPECT_LT (offLine (at (i), at (0), at (i < 20 ? 10 : 30)), 1.0e-5f) << i;
}

TEST_F (GestureCornerToolTest, ThreeMeetingEndsMoveTogether)
{
    GestureData g;
    addLine (g, { 0.2f, 0.5f }, { 0.5f, 0.5f }, 11);
    addLine (g, { 0.5f, 0.9f }, { 0.5f, 0.5f }, 11);
    addLine (g, { 0.8f, 0.2f }, { 0.5f, 0.5f }, 11);
    // The lines hold samples 0 to 10, 11 to 21 and 22 to 32, so their last samples 10, 21 and 32
    // meet.
    load (g);

    moveCorner (sampleOnScreen (10), { 0.6f, 0.55f });
    EXPECT_EQ (tool.currentGrab().moving.size(), 0u) << "the grab is emptied at the end";
    for (const auto end : { 10, 21, 32 })
        EXPECT_EQ (at (end), (juce::Point<float> { 0.6f, 0.55f })) << end;
    for (const auto far : { 0, 11, 22 })
        EXPECT_EQ (at (far), (juce::Point<float> { g.x[(size_t) far], g.y[(size_t) far] })) << far;
}

TEST_F (GestureCornerToolTest, UnevenlySpacedRunsGiveNoCorners)
{
    GestureData g;
    auto x = 0.2f;
    for (int i = 0; i < 20; ++i)
    {
        g.append (x, 0.5f, i == 0);
        // Steps alternate between 0.005 and 0.02, so no run keeps an even spacing.
        x += i % 2 == 0 ? 0.005f : 0.02f;
    }
    load (g);
    EXPECT_TRUE (tool.currentPoints (area).empty());
    EXPECT_FALSE (tool.begin (sampleOnScreen (0), area));

    controller.setTovrelMode (0, TovrelMode::lfo);
    EXPECT_TRUE (tool.currentPoints (area).empty());
}

TEST_F (GestureCornerToolTest, AStraightJoinIsNoCornerButATurnIs)
{
    GestureData g;
    addPolyline (g, { { 0.2f, 0.5f }, { 0.4f, 0.5f }, { 0.6f, 0.5f }, { 0.6f, 0.7f } }, 10);
    load (g);
    EXPECT_EQ (tool.currentPoints (area), (std::vector<int> { 0, 20, 30 })) << "10 lies on a straight line";
}
} // namespace
