/*
 * Checks how the selection tool turns pointer positions into picks and edits of a gesture's
 * samples: its hit areas, marquee and lasso, moving, scaling and rotating, and the memory that
 * brings a flattened or undone shape back. A test selects samples by index or by marquee, sends a
 * press, drags and a release in screen pixels, then reads the samples back from the controller in
 * units. The two spaces meet in the fixture's 400 x 200 px plot, where 0.05 is 20 px across but
 * only 10 px up. The last test stands apart and samples pixels of the two cursor images.
 */
#include "PadToolFixture.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/pad/GestureSelectTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace PadTest;
using Handle = GestureSelectTool::Handle;

// Gives each test its own tool, controller and gesture, since googletest builds a new fixture
// object per test. The tests address the 14 samples by index: 0 to 10 on the diagonal, 11 to 13 on
// the loose stroke.
class GestureSelectToolTest : public PadToolFixture
{
protected:
    GestureSelectToolTest()
    {
        // Two strokes: a diagonal of 11 samples from (0.25, 0.25) to (0.75, 0.75), and three loose
        // samples far to the right.
        GestureData g;
        // Sample i lies at 0.25 + 0.05 i on both axes, so sample 4 is at 0.45. The expected values
        // below rest on this spacing.
        addLine (g, { 0.25f, 0.25f }, { 0.75f, 0.75f }, 11);
        addLine (g, { 0.9f, 0.1f }, { 0.95f, 0.2f }, 3);
        // The tool already exists here, because members are initialised before the constructor
        // body runs. A test that calls load() again replaces both strokes.
        load (g);
    }

    // Selects without a pointer. Setting the indices alone is not enough: remember() has to
    // follow, because later transforms work from the points held in the tool's memory.
    void select (std::vector<int> indices)
    {
        tool.selected = std::move (indices);
        tool.remember();
    }

    // One transform or pick drag of the tool, released.
    void dragTool (juce::Point<float> from, juce::Point<float> to, bool constrain = false, GestureGridSetting grid = {})
    {
        // Only the press is told the plot area; the drag and release that follow rely on it.
        tool.press (from, area, grid, constrain);
        tool.drag (to, grid, constrain);
        tool.release();
    }

    // Reads the controller's current gesture at each call, so between press and release it shows
    // the edit in progress. The result is in units; sampleOnScreen() gives the same sample in
    // pixels.
    juce::Point<float> at (int i) const { return { gesture().x[(size_t) i], gesture().y[(size_t) i] }; }

    // Refers to the base class's controller, which is built before it and destroyed after it.
    GestureSelectTool tool { controller };
};

TEST_F (GestureSelectToolTest, HitTestFindsKnobThenCornersThenEdgesThenTheGrownBody)
{
    select ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    const auto box = tool.boxOnScreen (area);
    // Units grow upwards and pixels downwards, so the top left comes from the smallest x and the
    // largest y: (0.25, 0.75) is at (127, 57.5) px, and (0.75, 0.25) at (327, 157.5) px.
    ASSERT_EQ (box, juce::Rectangle<float>::leftTopRightBottom (screen (0.25f, 0.75f).x, screen (0.25f, 0.75f).y,
                                                                screen (0.75f, 0.25f).x, screen (0.75f, 0.25f).y));
    // The knob stands 22 px above the top edge, here at y 35.5, which is still inside the plot
    // whose top is at 7.5.
    const auto knob = juce::Point<float> { box.getCentreX(), box.getY() - 22.0f };

    struct Row
    {
        const char* name;
        juce::Point<float> p;
        int hit;
        Handle handle;
    };

    // The rows pin each reach from both sides: 7 px for the knob, 6 px for a handle, 3 px for the
    // body. An offset of 4 px on both axes is 5.7 px from the corner and hits; 4.3 px makes 6.1 px
    // and misses. Edge handles sit at the middle of their side, so a point 20 px below the top is
    // 30 px from the left one and can meet only the body.
    const Row rows[] {
        { "on the knob", knob, 3, {} },
        { "7 px beside the knob", knob + juce::Point<float> { 7.0f, 0.0f }, 3, {} },
        { "7.5 px beside the knob", knob + juce::Point<float> { 7.5f, 0.0f }, 0, {} },
        { "near top left", box.getTopLeft() + juce::Point<float> { -4.0f, -4.0f }, 2, { -1, -1 } },
        { "near bottom right", box.getBottomRight() + juce::Point<float> { 4.0f, 4.0f }, 2, { 1, 1 } },
        { "just beyond bottom right", box.getBottomRight() + juce::Point<float> { 4.3f, 4.3f }, 0, {} },
        { "below the bottom edge", juce::Point<float> { box.getCentreX(), box.getBottom() + 5.0f }, 2, { 0, 1 } },
        { "left of the left edge", juce::Point<float> { box.getX() - 6.0f, box.getCentreY() }, 2, { -1, 0 } },
        { "inside", box.getCentre() + juce::Point<float> { 10.0f, 20.0f }, 1, {} },
        { "2.5 px left of the box", juce::Point<float> { box.getX() - 2.5f, box.getY() + 20.0f }, 1, {} },
        { "3.5 px left of the box", juce::Point<float> { box.getX() - 3.5f, box.getY() + 20.0f }, 0, {} },
        { "2.9 px right of the box", juce::Point<float> { box.getRight() + 2.9f, box.getY() + 20.0f }, 1, {} },
        { "3 px right of the box (exclusive)", juce::Point<float> { box.getRight() + 3.0f, box.getY() + 20.0f }, 0, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // No handle has these values, so a hit of 2 that left h unwritten would fail the
        // comparison.
        Handle h { 9, 9 };
        EXPECT_EQ (tool.hitTest (row.p, area, h), row.hit);
        // The handle is compared only for a handle hit; for the knob, the body and a miss the
        // table's entry is a placeholder.
        if (row.hit == 2)
        {
            EXPECT_EQ (h, row.handle);
        }
    }

    tool.selected.clear();
    Handle h;
    EXPECT_EQ (tool.hitTest (box.getCentre(), area, h), 0) << "no selection, no box";
}

TEST_F (GestureSelectToolTest, AOneSampleBoxIsEightSquareAndItsHandlesAndKnobHit)
{
    select ({ 5 });
    // The box is centred on the sample, so its corners lie 4 px away on each axis and its knob 4 +
    // 22 = 26 px above.
    const auto centre = sampleOnScreen (5);
    const auto box = tool.boxOnScreen (area);
    EXPECT_EQ (box.getCentre(), centre);
    EXPECT_FLOAT_EQ (box.getWidth(), 8.0f);
    EXPECT_FLOAT_EQ (box.getHeight(), 8.0f);

    // 6 px from the top-left corner and 6 px from the top edge's midpoint: the corner wins.
    const auto bothSix = centre + juce::Point<float> { -2.0f, -4.0f - std::sqrt (32.0f) };
    Handle h;
    EXPECT_EQ (tool.hitTest (bothSix, area, h), 2);
    EXPECT_EQ (h, (Handle { -1, -1 }));

    // Every point of so small a box lies within reach of a corner; the edges reach out beside it.
    EXPECT_EQ (tool.hitTest (centre, area, h), 2);
    // The centre is 5.7 px from all four corners alike, so the tie goes to the top left.
    EXPECT_EQ (h, (Handle { -1, -1 }));
    // This point is 5 px from the right edge's middle but 6.4 px from the two right corners, just
    // out of their reach.
    EXPECT_EQ (tool.hitTest (centre + juce::Point<float> { 9.0f, 0.0f }, area, h), 2);
    EXPECT_EQ (h, (Handle { 1, 0 }));
    EXPECT_EQ (tool.hitTest (centre + juce::Point<float> { 0.0f, -26.0f }, area, h), 3);
}

TEST_F (GestureSelectToolTest, NearThePlotTopTheKnobSitsBelowTheBox)
{
    GestureData g;
    addLine (g, { 0.4f, 0.9f }, { 0.6f, 0.95f }, 5);
    load (g);
    select ({ 0, 1, 2, 3, 4 });

    const auto box = tool.boxOnScreen (area);
    // The box top is at 17.5 px, so a knob above it would stand at -4.5, beyond the plot's top at
    // 7.5. It goes 22 px below the bottom edge instead, and the place above must no longer hit.
    ASSERT_LT (box.getY() - 22.0f, area.getY());
    Handle h;
    EXPECT_EQ (tool.hitTest ({ box.getCentreX(), box.getBottom() + 22.0f }, area, h), 3);
    EXPECT_EQ (tool.hitTest ({ box.getCentreX(), box.getY() - 22.0f }, area, h), 0);
}

TEST_F (GestureSelectToolTest, MarqueeAndLassoPickTheSamplesInsideAndAClickPicksNothing)
{
    // A marquee round the lower half of the diagonal.
    dragTool (screen (0.2f, 0.2f), screen (0.52f, 0.52f));
    EXPECT_EQ (tool.selected, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    // The release also refreshes the memory, with one point for each of the six picked samples.
    EXPECT_EQ (tool.memory.points.size(), 6u);

    // A marquee 3 + 3 px across is a click: the selection is dropped and nothing is picked.
    dragTool (screen (0.6f, 0.9f), screen (0.6f, 0.9f) + juce::Point<float> { 3.0f, 3.0f });
    EXPECT_TRUE (tool.selected.empty());

    // A lasso: a triangle round the three loose samples; the diagonal's top lies outside its
    // slanted side (even-odd inside test).
    tool.mode = GestureSelectTool::Mode::freeForm;
    tool.press (screen (0.7f, 0.0f), area, {}, false);
    // The slanted side runs from (0.7, 0) to (1, 0.9). At height 0.75 it is at x 0.95, so sample
    // 10 at (0.75, 0.75) is outside the triangle although inside its bounding box; a pick by
    // bounds would wrongly take it.
    for (const auto& corner : { screen (1.0f, 0.0f), screen (1.0f, 0.9f), screen (0.7f, 0.0f) })
        tool.drag (corner, {}, false);
    tool.release();
    EXPECT_EQ (tool.selected, (std::vector<int> { 11, 12, 13 }));
    EXPECT_TRUE (tool.lasso.empty());

    // Fewer than 3 lasso points select nothing.
    tool.press (screen (0.1f, 0.1f), area, {}, false);
    // The press and this one drag make two points. Their line runs along the whole diagonal, yet
    // it encloses nothing.
    tool.drag (screen (0.9f, 0.9f), {}, false);
    tool.release();
    EXPECT_TRUE (tool.selected.empty());
}

TEST_F (GestureSelectToolTest, MovesAreOneStepSnappedByWholeStepsOfDisplacement)
{
    select ({ 0, 1, 2 });
    const auto before = at (0);
    const auto undoBefore = controller.undoCount();

    // A press and release on the body without a move changes nothing and records nothing.
    dragTool (sampleOnScreen (1), sampleOnScreen (1));
    // Sample 1 is the middle of a 40 x 20 px box, 10 px from the nearest handle, so the press
    // lands on the body and starts a move.
    EXPECT_EQ (controller.undoCount(), undoBefore);

    // With a grid of 3 x 0 a move of 0.3 across goes a third across; up it goes freely.
    const GestureGridSetting grid { true, 3, 0 };
    // Across, 0.3 x 3 = 0.9 steps rounds to one step of 1/3. The row count of 0 leaves the
    // vertical axis unsnapped, and the negative pixel offset means up.
    dragTool (sampleOnScreen (1), sampleOnScreen (1) + juce::Point<float> { 0.3f * area.getWidth(), -0.07f * area.getHeight() }, false, grid);
    EXPECT_EQ (newestUndoLabel(), "Move Selection");
    EXPECT_EQ (controller.undoCount(), undoBefore + 1);
    EXPECT_NEAR (at (0).x, before.x + 1.0f / 3.0f, 1.0e-5f) << "the displacement is snapped, so 0.25 stays off the grid";
    EXPECT_NEAR (at (0).y, before.y + 0.07f, 1.0e-5f);
    EXPECT_NEAR (at (3).x, 0.4f, 1.0e-6f) << "unselected samples stay";
}

TEST_F (GestureSelectToolTest, ScalingPastTheAnchorCollapsesFlipsAndComesBackInShape)
{
    // Samples 0..4 span x 0.25..0.45 (80 px at this plot width); the right handle's anchor is 0.25.
    select ({ 0, 1, 2, 3, 4 });
    const auto original = tool.selectedPoints();
    const auto right = juce::Point<float> { tool.boxOnScreen (area).getRight(), tool.boxOnScreen (area).getCentreY() };
    Handle h;
    ASSERT_EQ (tool.hitTest (right, area, h), 2);
    ASSERT_EQ (h, (Handle { 1, 0 }));

    tool.press (right, area, {}, false);

    // 2.5 px from the anchor: flat, every x exactly on the anchor.
    tool.drag (right - juce::Point<float> { 77.5f, 0.0f }, {}, false);
    // The other samples must land on the anchor too, not just the dragged edge.
    for (int i = 0; i <= 4; ++i)
        EXPECT_FLOAT_EQ (at (i).x, 0.25f) << i;

    // On past the anchor: mirrored about it.
    tool.drag (right - juce::Point<float> { 120.0f, 0.0f }, {}, false);
    EXPECT_LT (at (4).x, at (0).x);
    EXPECT_NEAR (at (4).x, 0.25f - 0.1f, 1.0e-5f);

    // Back out to half the width, then released flat and pulled open in a second drag.
    tool.drag (right - juce::Point<float> { 40.0f, 0.0f }, {}, false);
    EXPECT_NEAR (at (4).x, 0.35f, 1.0e-5f);
    EXPECT_NEAR (at (2).x, 0.30f, 1.0e-5f);

    tool.drag (right - juce::Point<float> { 79.0f, 0.0f }, {}, false);
    tool.release();
    EXPECT_EQ (newestUndoLabel(), "Scale Selection");
    EXPECT_FLOAT_EQ (at (4).x, 0.25f);

    // The flat samples share one x, so the spread can no longer be read from the gesture. The
    // second drag has to rebuild it from the remembered points, and 80 px of travel gives the
    // original 80 px width.
    const auto flat = juce::Point<float> { tool.boxOnScreen (area).getRight(), tool.boxOnScreen (area).getCentreY() };
    ASSERT_EQ (tool.hitTest (flat, area, h), 2);
    ASSERT_EQ (h.dx, 1) << "a flat box is widened to 8 px and its right handle still grabs";
    dragTool (flat, flat + juce::Point<float> { 80.0f, 0.0f });

    const auto back = tool.selectedPoints();
    for (size_t i = 0; i < original.size(); ++i)
    {
        EXPECT_NEAR (back[i].x, original[i].x, 1.0e-4f) << i;
        EXPECT_NEAR (back[i].y, original[i].y, 1.0e-6f) << i;
    }
}

TEST_F (GestureSelectToolTest, SnappedScalingKeepsAtLeastOneStepFromTheAnchor)
{
    select ({ 0, 1, 2, 3, 4 }); // x 0.25..0.45
    const GestureGridSetting grid { true, 8, 0 };
    const auto right = juce::Point<float> { tool.boxOnScreen (area).getRight(), tool.boxOnScreen (area).getCentreY() };

    tool.press (right, area, grid, false);
    tool.drag (right + juce::Point<float> { 0.1f * area.getWidth(), 0.0f }, grid, false);
    EXPECT_NEAR (at (4).x, 0.5f, 1.0e-5f) << "0.55 rounds to the line at 0.5";

    // The edge would go to 0.45 - 0.19 = 0.26, which rounds to 0.25, the anchor itself. Taking
    // that line would flatten the selection, so the edge stops at 0.375.
    tool.drag (right - juce::Point<float> { 0.19f * area.getWidth(), 0.0f }, grid, false);
    EXPECT_NEAR (at (4).x, 0.375f, 1.0e-5f) << "the line onto the anchor gives way to one step beyond it";
    tool.release();
}

TEST_F (GestureSelectToolTest, ShiftScalesACornerUniformlyByTheLargerChange)
{
    select ({ 0, 1, 2, 3, 4 }); // 0.25..0.45 on both axes: 80 x 40 px
    const auto box = tool.boxOnScreen (area);
    const auto topRight = box.getTopRight();

    for (const auto constrain : { false, true })
    {
        SCOPED_TRACE (constrain);
        tool.press (topRight, area, {}, constrain);
        tool.drag (topRight + juce::Point<float> { 40.0f, -4.0f }, {}, constrain); // x 1.5 times, y 1.1 times
        const auto spanX = at (4).x - at (0).x, spanY = at (4).y - at (0).y;
        EXPECT_NEAR (spanX, 0.3f, 1.0e-5f);
        // The box grows to 120 of 80 px across and 44 of 40 px up. Unconstrained, y spans 0.2 x
        // 1.1 = 0.22; with Shift the larger factor of 1.5 applies to both axes and gives 0.3.
        EXPECT_NEAR (spanY, constrain ? 0.3f : 0.22f, 1.0e-5f);
        EXPECT_NEAR (at (0).x, 0.25f, 1.0e-6f) << "the opposite corner is the anchor";
        // No release ends this drag, so the edit is cancelled and the drag state reset by hand.
        // The second pass reuses topRight and needs the samples back where they were.
        controller.cancelLiveEdit();
        tool.dragState = GestureSelectTool::idle;
    }
}

TEST_F (GestureSelectToolTest, RotationTurnsOnScreenAndShiftTakesFifteenDegreeSteps)
{
    select ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    const auto box = tool.boxOnScreen (area);
    const auto centre = box.getCentre();
    const auto knob = GestureSelectTool::knobOf (box, area);

    for (const auto constrain : { false, true })
    {
        SCOPED_TRACE (constrain);
        const auto turn = juce::degreesToRadians (20.0f);
        const auto pointer = centre + (knob - centre).rotatedAboutOrigin (turn);
        const auto firstBefore = sampleOnScreen (0);

        tool.press (knob, area, {}, constrain);
        tool.drag (pointer, {}, constrain);

        // With Shift, 20 degrees is 1.33 steps of 15 and rounds to one.
        const auto expected = juce::degreesToRadians (constrain ? 15.0f : 20.0f);
        const auto turned = centre + (firstBefore - centre).rotatedAboutOrigin (expected);
        EXPECT_NEAR (sampleOnScreen (0).x, turned.x, 1.0e-2f);
        EXPECT_NEAR (sampleOnScreen (0).y, turned.y, 1.0e-2f);
        EXPECT_NEAR (sampleOnScreen (0).getDistanceFrom (centre), firstBefore.getDistanceFrom (centre), 1.0e-2f)
            << "round on screen although the plot is twice as wide as tall";

        tool.release();
        EXPECT_EQ (newestUndoLabel(), "Rotate Selection");
        // Undoes the rotation so that the second pass finds the box and knob computed before the
        // loop. The samples changed without the tool, hence the refresh.
        controller.swapWithHistory (true);
        tool.refreshMemory();
    }
}

TEST_F (GestureSelectToolTest, SelectingTheSameSamplesAfterUndoingARotationGetsThePreRotationMemoryBack)
{
    // Scale first, so the memory before the rotation is not a fresh one.
    select ({ 0, 1, 2, 3, 4 });
    const auto base = tool.memory.points;
    const auto right = juce::Point<float> { tool.boxOnScreen (area).getRight(), tool.boxOnScreen (area).getCentreY() };
    dragTool (right, right + juce::Point<float> { 40.0f, 0.0f });
    // After a scale the memory still holds the points as first selected, plus the transform that
    // leads to the current shape.
    const auto scaled = tool.memory;
    ASSERT_NE (scaled.transform, juce::AffineTransform());

    const auto box = tool.boxOnScreen (area);
    const auto knob = GestureSelectTool::knobOf (box, area);
    dragTool (knob, box.getCentre() + (knob - box.getCentre()).rotatedAboutOrigin (1.0f));
    ASSERT_EQ (newestUndoLabel(), "Rotate Selection");

    ASSERT_TRUE (controller.swapWithHistory (true));
    // The scaled samples reach (0.55, 0.45). Sample 5 at (0.5, 0.5) is within the marquee's width,
    // so its top has to stay below 0.5.
    dragTool (screen (0.2f, 0.2f), screen (0.6f, 0.48f)); // the same five samples by marquee
    ASSERT_EQ (tool.selected, (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ (tool.memory, scaled);
    EXPECT_EQ (tool.memory.points, base);
}

TEST_F (GestureSelectToolTest, TheArchiveKeepsTheSixteenNewest)
{
    for (int i = 0; i < 20; ++i)
    {
        select ({ i % 14 });
        // The translation numbers the entries from 1 to 20, so the survivors can be told apart.
        tool.memory.transform = juce::AffineTransform::translation ((float) i + 1.0f, 0.0f); // matches nothing
        tool.archiveMemory();
    }

    ASSERT_EQ (tool.archive.size(), 16u);
    // The oldest entry is at the front. Of 20 entries the first four are gone, leaving 5 to 20.
    EXPECT_EQ (tool.archive.front().memory.transform, juce::AffineTransform::translation (5.0f, 0.0f));
    EXPECT_EQ (tool.archive.back().memory.transform, juce::AffineTransform::translation (20.0f, 0.0f));

    // Clearing drops the selection but not the archive.
    tool.clear();
    EXPECT_EQ (tool.archive.size(), 16u);
    EXPECT_TRUE (tool.selected.empty());
}

TEST_F (GestureSelectToolTest, AStaleSelectionIsDroppedAtThePress)
{
    // Index 12 exists and 20 does not, as the gesture has 14 samples. One bad index is enough to
    // drop the whole selection, and the press then starts a marquee, which opens no live edit.
    tool.selected = { 12, 20 };
    tool.press (screen (0.5f, 0.5f), area, {}, false);
    EXPECT_TRUE (tool.selected.empty());
    EXPECT_EQ (tool.dragState, GestureSelectTool::marqueeDrag);
    EXPECT_EQ (controller.getLiveEdit(), nullptr);
}

//==============================================================================
TEST (SelectCursors, AreInkedCrossAndArcOnATransparentGround)
{
    const auto marquee = SelectCursors::marqueeCursorImage();
    const auto rotate = SelectCursors::rotateCursorImage();
    ASSERT_EQ (marquee.getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    ASSERT_EQ (rotate.getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    EXPECT_TRUE (marquee.hasAlphaChannel());

    // The thresholds leave room for antialiased pixels that are not fully opaque or not pure black
    // or white.
    const auto white = [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() > 0.6f; };
    const auto black = [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() < 0.2f; };
    const auto clear = [] (juce::Colour c) { return c.getAlpha() == 0; };

    // The crosshair: white down its middle, edged in black, clear away from it.
    EXPECT_TRUE (white (marquee.getPixelAt (7, 4)));
    EXPECT_TRUE (black (marquee.getPixelAt (6, 4)) || black (marquee.getPixelAt (8, 4)));
    EXPECT_TRUE (clear (marquee.getPixelAt (3, 3)));
    // The dashed square: inked on its outline, clear inside.
    EXPECT_FALSE (clear (marquee.getPixelAt (12, 17)));
    EXPECT_TRUE (clear (marquee.getPixelAt (17, 17)));
    EXPECT_TRUE (clear (marquee.getPixelAt (23, 0)));

    // The arc round (12, 12): white on the ring at the bottom, clear at its centre and corners.
    EXPECT_TRUE (white (rotate.getPixelAt (12, 19)));
    EXPECT_TRUE (clear (rotate.getPixelAt (12, 12)));
    EXPECT_TRUE (clear (rotate.getPixelAt (0, 23)));
    EXPECT_FALSE (clear (rotate.getPixelAt (9, 5))) << "the arrow head at the top of the ring";
}
} // namespace
