/*
 * Checks how a bend tool picks part of a drawn gesture and reshapes it. The tool first looks for a
 * straight run under the pointer and otherwise for a stroke standing alone; begin, drag and end
 * then bend the choice, while straighten flattens it in one call. Each test builds a gesture,
 * loads it into the controller and reads it back after the tool has acted, together with the undo
 * count and label. Pointer positions are in screen pixels and gesture values are fractions of the
 * plot, with y growing upward.
 */
#include "PadToolFixture.h"
#include "ui/pad/GestureBendTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace PadTest;

// On a plot of 448 x 224 px, 28 px is exactly 1/16 of the width.
class GestureBendToolTest : public PadToolFixture
{
protected:
    // The origin is not zero, so a tool that forgot to subtract it would miss every point.
    GestureBendToolTest() { area = { 27.0f, 7.5f, 448.0f, 224.0f }; }

    // A stroke that wiggles by 0.01 every other sample, so it holds no straight run.
    static void addWiggle (GestureData& g, juce::Point<float> a, juce::Point<float> b, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (n - 1);
            const auto p = a + (b - a) * t;
            g.append (p.x, p.y + (i % 2 == 1 ? 0.01f : 0.0f), i == 0);
        }
    }

    GestureBendTool tool { controller };
};

TEST_F (GestureBendToolTest, RunsUnder28PxAreNeverOfferedAndTheFootKeepsClearOfTheEnds)
{
    GestureData g;
    addLine (g, { 0.25f, 0.5f }, { 0.25f + 1.0f / 16.0f, 0.5f }, 12);              // 28 px
    addLine (g, { 0.25f, 0.2f }, { 0.25f + 27.0f / 448.0f, 0.2f }, 12);            // 27 px
    load (g);

    const auto a = screen (0.25f, 0.5f);
    // The offsets in the rows below rely on this length being exact, so the test stops here if it
    // is not.
    ASSERT_FLOAT_EQ (screen (0.25f + 1.0f / 16.0f, 0.5f).x - a.x, 28.0f);

    struct Row
    {
        const char* name;
        juce::Point<float> p;
        bool offered;
    };

    // The foot is the pointer's projection onto the run. The rows place the limits between 6 and
    // 6.5 px sideways and between 9.5 and 10.5 px from either end. The middle of the 27 px run is
    // 13.5 px from both ends, so only its length can rule it out.
    const Row rows[] {
        { "the middle of the 28 px run", a + juce::Point<float> { 14.0f, 0.0f }, true },
        { "6 px beside it", a + juce::Point<float> { 14.0f, -6.0f }, true },
        { "6.5 px beside it", a + juce::Point<float> { 14.0f, -6.5f }, false },
        { "foot 10.5 px from the start", a + juce::Point<float> { 10.5f, 2.0f }, true },
        { "foot 9.5 px from the start", a + juce::Point<float> { 9.5f, 2.0f }, false },
        { "foot 9.5 px from the end", a + juce::Point<float> { 18.5f, 2.0f }, false },
        { "beyond the end", a + juce::Point<float> { 31.0f, 0.0f }, false },
        { "the middle of the 27 px run", screen (0.25f, 0.2f) + juce::Point<float> { 13.5f, 0.0f }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto run = tool.runAt (row.p, area);
        EXPECT_EQ (run.has_value(), row.offered);
        if (run)
        {
            // The first stroke's 12 samples are numbered 0 to 11. The inner parentheses keep the
            // comma in the braces from splitting the macro's arguments.
            EXPECT_EQ (*run, (GestureBend::Run { 0, 11 }));
        }
    }

    controller.setTovrelMode (0, TovrelMode::lfo);
    EXPECT_FALSE (tool.runAt (a + juce::Point<float> { 14.0f, 0.0f }, area)) << "an LFO engine offers nothing";
}

TEST_F (GestureBendToolTest, ADragAcrossBendsTheMiddleOfTheRunAsOneStep)
{
    GestureData g;
    addLine (g, { 0.2f, 0.5f }, { 0.6f, 0.5f }, 41);
    load (g);
    const auto before = gesture();

    // Pressed near one end, dragged along the chord: nothing changes and no step is made.
    const auto press = sampleOnScreen (4);
    ASSERT_TRUE (tool.begin (press, area));
    EXPECT_FALSE (tool.isBendingLoneStroke()) << "a straight run is bent as a run";
    tool.drag (press + juce::Point<float> { 60.0f, 0.0f }, area);
    EXPECT_EQ (gesture(), before);
    tool.end();
    EXPECT_EQ (controller.undoCount(), 0);

    // Dragged 20 px up: the middle of the run rises 20 px, not the point under the pointer.
    ASSERT_TRUE (tool.begin (press, area));
    tool.drag (press + juce::Point<float> { 0.0f, -20.0f }, area);
    // 20 px of the 224 px height is about 0.089, so the middle rises to about 0.589 while both
    // ends stay at 0.5.
    EXPECT_NEAR (gesture().y[20], 0.5f + 20.0f / 224.0f, 1.0e-5f);
    EXPECT_LT (gesture().y[4], gesture().y[20]);
    EXPECT_EQ (gesture().y.front(), 0.5f);
    EXPECT_EQ (gesture().y.back(), 0.5f);

    // Back onto the chord within the same drag: straight again.
    tool.drag (press + juce::Point<float> { 0.0f, 20.0f }, area);
    EXPECT_LT (gesture().y[20], 0.5f) << "the other side flips the bulge";
    tool.drag (press, area);
    // Exact equality shows that each drag is worked out from the shape at the press; bends added
    // one upon another would leave rounding behind.
    EXPECT_EQ (gesture(), before);
    tool.drag (press + juce::Point<float> { 0.0f, -20.0f }, area);
    tool.end();

    // All the drags since the press share one undo entry, made whole by end.
    EXPECT_EQ (controller.undoCount(), 1);
    EXPECT_EQ (newestUndoLabel(), "Bend Line");
    EXPECT_FALSE (tool.isActive());
}

TEST_F (GestureBendToolTest, ALoneStrokeBendsAsAWholeKeepingItsWiggle)
{
    GestureData g;
    addWiggle (g, { 0.2f, 0.5f }, { 0.6f, 0.5f }, 41);
    load (g);
    const auto before = gesture();

    const auto press = sampleOnScreen (20);
    // No run is offered here, so begin has to fall back on the lone stroke.
    ASSERT_FALSE (tool.runAt (press, area));
    ASSERT_TRUE (tool.loneStrokeAt (press, area));
    ASSERT_TRUE (tool.begin (press, area));
    EXPECT_TRUE (tool.isBendingLoneStroke());
    tool.drag (press + juce::Point<float> { 0.0f, -30.0f }, area);
    tool.end();

    EXPECT_EQ (newestUndoLabel(), "Curve Stroke");
    // 30 px is about 0.134 of the height, so a rise above 0.1 shows that the middle follows most
    // of the drag.
    EXPECT_GT (gesture().y[20], before.y[20] + 0.1f);
    EXPECT_NEAR (gesture().y[21] - gesture().y[20], before.y[21] - before.y[20], 3.0e-3f) << "the wiggle rides on the arc";
    EXPECT_EQ (gesture().y.front(), before.y.front());
}

TEST_F (GestureBendToolTest, ClosedOrTouchingStrokesAreNotLone)
{
    struct Row
    {
        const char* name;
        std::function<void (GestureData&)> build;
        bool lone;
    };

    // The closed stroke returns to its first point. In the last row the second stroke starts 0.005
    // above the first one's end, about 1.1 px, so touching does not need equal points.
    const Row rows[] {
        { "free", [] (GestureData& g) { addWiggle (g, { 0.2f, 0.5f }, { 0.6f, 0.5f }, 41); }, true },
        { "closed", [] (GestureData& g) { addPolyline (g, { { 0.2f, 0.3f }, { 0.6f, 0.3f }, { 0.6f, 0.7f }, { 0.2f, 0.3f } }, 13); }, false },
        { "touching another stroke", [] (GestureData& g)
          {
              addWiggle (g, { 0.2f, 0.5f }, { 0.6f, 0.5f }, 41);
              addLine (g, { 0.6f, 0.505f }, { 0.8f, 0.9f }, 20);
          },
          false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        GestureData g;
        row.build (g);
        load (g);
        const auto p = sampleOnScreen (20);
        EXPECT_EQ (tool.loneStrokeAt (p, area).has_value(), row.lone);
        // Asked after loneStrokeAt, because a successful straighten changes the gesture that the
        // other call examines.
        EXPECT_EQ (tool.straighten (p, area), row.lone);
    }
}

TEST_F (GestureBendToolTest, StraighteningTwiceRecordsOneStep)
{
    GestureData g;
    addWiggle (g, { 0.2f, 0.5f }, { 0.6f, 0.5f }, 41);
    load (g);
    const auto p = sampleOnScreen (20);

    EXPECT_TRUE (tool.straighten (p, area));
    EXPECT_EQ (newestUndoLabel(), "Straighten Line");
    // Sample 21 is an odd one and began at 0.51, so reaching 0.5 shows that the wiggle is gone.
    EXPECT_NEAR (gesture().y[21], 0.5f, 1.0e-6f);
    // Sample 20 was already on the line, so the same point still hits the stroke; with nothing
    // left to flatten, the call reports false and adds no undo entry.
    EXPECT_FALSE (tool.straighten (p, area));
    EXPECT_EQ (controller.undoCount(), 1);
}
} // namespace
