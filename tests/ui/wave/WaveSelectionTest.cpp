/*
 * Checks the selection tool of the waveform editor from the outside: simulated drags, key presses
 * and direct edit calls go in, and the controller's points, the newest undo label, the undo count
 * and the tool's own state are read back. Most tests choose points by index, take a handle, the
 * box centre or the knob from the selection box, drag it, and compare times, values and curves
 * with worked numbers. The box follows the current points, so a start position has to be taken
 * after loading and selecting. Several tests also check that an edit without effect leaves the
 * undo history alone.
 */
#include "model/WaveShape.h"
#include "ui/wave/WaveEditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
using namespace UiTest;
using Edit = WaveformEditor::Edit;
using Handle = WaveSelectTool::Handle;

// The fixture's wave (t 0, .25, .5, .75, 1) in a 400 x 200 px plot, with the selection tool chosen.
class WaveSelectionTest : public WaveEditorFixture
{
protected:
    // The base constructor has already built the editor, so the tool can be chosen here.
    WaveSelectionTest() { editor->setTool (Tool::select); }

    WaveSelectTool& tool() { return editor->selectTool; }

    void select (std::vector<int> indices) { editor->syncSelecting (indices); }

    // Computed afresh from the current points on each call, so a position taken from it before a
    // drag is out of date afterwards.
    juce::Rectangle<float> box() { return tool().selectionBox (editor->getPoints(), editor->plotArea()); }
    // dx and dy are -1, 0 or 1 and name a side of the box in screen directions: (0, 1) is the
    // bottom edge, (1, -1) the top right corner.
    juce::Point<float> handle (int dx, int dy) { return WaveSelectTool::handlePoint (box(), { dx, dy }); }
    juce::Point<float> knob() { return WaveSelectTool::knobOf (box(), editor->plotArea()); }

    // Screen pixels per unit of time and of value.
    float w() { return editor->plotArea().getWidth(); }
    // With a 200 px plot a value change of 0.1 is 20 px. Screen y grows downwards, so the tests
    // negate it to raise a value.
    float h() { return editor->plotArea().getHeight(); }

    bool pressKeyCode (int code, int flags = 0) { return editor->keyPressed (juce::KeyPress (code, mods (flags), 0)); }
};

//==============================================================================
// Picking

TEST_F (WaveSelectionTest, AMarqueeSelectsWhatItEnclosesInIndexOrderAndAClickClears)
{
    // Only the last corner counts: at (0.6, 0.5) the marquee holds point 1 alone, at (0.8, 0.3) it
    // holds points 1 to 3.
    drag (at (0.2f, 0.95f), { at (0.6f, 0.5f), at (0.8f, 0.3f) });
    EXPECT_EQ (tool().selected, (std::vector<int> { 1, 2, 3 }));

    drag (at (0.9f, 0.9f), { at (0.9f, 0.9f).translated (5.0f, 5.0f) });
    EXPECT_TRUE (tool().selected.empty()) << "under 6 px on both axes is a click";
}

TEST_F (WaveSelectionTest, AFreeFormLoopSelectsWhatItSurrounds)
{
    // The loop below is released 0.01 in value, or 2 px, from where it was pressed. The distance
    // between press and release therefore cannot decide what is a click; the path in between has
    // to count.
    tool().selectMode = SelectMode::freeForm;
    // A loop round point 1 only (0.25, 0.8), passing between it and its neighbours.
    drag (at (0.15f, 0.95f), { at (0.35f, 0.95f), at (0.35f, 0.65f), at (0.15f, 0.65f), at (0.15f, 0.94f) });
    EXPECT_EQ (tool().selected, (std::vector<int> { 1 })) << "a loop closed near its start is no click";

    drag (at (0.15f, 0.95f), { at (0.35f, 0.65f) });
    EXPECT_TRUE (tool().selected.empty()) << "a line encloses nothing";

    // The pointer wanders, but stays within 4 px across and 5 px down of the press throughout, so
    // this is still a click.
    drag (at (0.5f, 0.95f), { at (0.5f, 0.95f).translated (4.0f, 3.0f), at (0.5f, 0.95f).translated (1.0f, 5.0f) });
    EXPECT_TRUE (tool().selected.empty()) << "a click";
}

TEST_F (WaveSelectionTest, ShiftWithPointsMovesAPointButOnEmptyCanvasStartsAMarquee)
{
    editor->setTool (Tool::points);
    Mouse mouse (*editor);
    // The pointer hovers with shift held before the press, as it would in use: over point 1 here,
    // over empty canvas further down.
    mouse.move (at (0.25f, 0.8f), shift);
    drag (at (0.25f, 0.8f), { at (0.3f, 0.7f) }, left | shift);
    EXPECT_EQ (newestUndoLabel(), "Move Point");
    EXPECT_NEAR (wave()[1].t, 0.3f, 1.0e-4f);
    EXPECT_TRUE (tool().selected.empty());

    mouse.move (at (0.6f, 0.95f), shift);
    // The rectangle spans times 0.6 to 0.9 and values 0.3 to 0.95. Point 1, now at 0.3, and the
    // end at 1 lie outside, which leaves point 3.
    drag (at (0.6f, 0.95f), { at (0.9f, 0.3f) }, left | shift);
    EXPECT_EQ (tool().selected, (std::vector<int> { 3 }));
}

//==============================================================================
// Moving

TEST_F (WaveSelectionTest, MovesKeepToTheirLimits)
{
    struct Row
    {
        const char* name;
        std::vector<int> selection;
        // The move in wave units with y upwards; it is turned into pixels, and y negated, at the
        // drag.
        juce::Point<float> byValue;
        std::vector<Breakpoint> expected;
    };

    // A limit applies to the selection as a whole, so its shape is kept. In the second row point 2
    // may go from 0.5 to 0.749, which is 0.249, and point 1 moves by the same amount to 0.499. In
    // the third row point 1 has 0.2 left to the top, so point 3 also rises by just 0.2, from 0.6
    // to 0.8. In the first row the wave's start cannot leave t = 0, so neither point moves in
    // time.
    const std::vector<Row> rows {
        { "holding the first point only values change", { 0, 1 }, { 0.1f, 0.1f },
          { { 0.0f, 0.3f, 0.0f }, { 0.25f, 0.9f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.75f, 0.6f, 0.0f }, { 1.0f, 0.2f, 0.0f } } },
        { "time stops 0.001 before the neighbour", { 1, 2 }, { 0.4f, 0.0f },
          { { 0.0f, 0.2f, 0.0f }, { 0.499f, 0.8f, 0.0f }, { 0.749f, 0.4f, 0.0f }, { 0.75f, 0.6f, 0.0f }, { 1.0f, 0.2f, 0.0f } } },
        { "values stop at the top", { 1, 3 }, { 0.0f, 0.5f },
          { { 0.0f, 0.2f, 0.0f }, { 0.25f, 1.0f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.75f, 0.8f, 0.0f }, { 1.0f, 0.2f, 0.0f } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The previous row moved the points, so the wave starts over before the box is measured.
        load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.75f, 0.6f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
        select (row.selection);
        const auto from = box().getCentre();
        drag (from, { from + juce::Point<float> (row.byValue.x * w(), -row.byValue.y * h()) });

        EXPECT_EQ (newestUndoLabel(), "Move Points");
        ASSERT_EQ (wave().size(), row.expected.size());
        for (size_t i = 0; i < wave().size(); ++i)
        {
            EXPECT_NEAR (wave()[i].t, row.expected[i].t, 1.0e-4f) << i;
            EXPECT_NEAR (wave()[i].v, row.expected[i].v, 1.0e-4f) << i;
        }
        EXPECT_EQ (tool().selected, row.selection) << "the same points stay selected";
    }
}

TEST_F (WaveSelectionTest, WithSnapAMoveGoesInGridStepsFromOffGridPlacesAndShiftFreesIt)
{
    load ({ { 0.0f, 0.2f, 0.0f }, { 0.3f, 0.5f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
    controller().setWaveGridX (8);
    setSnap (true);

    // The grid step is 1/8. A pull of 0.14 rounds to one step of 0.125, and the point lands on
    // 0.425, keeping its distance from the grid lines instead of jumping onto one. With shift the
    // full 0.14 applies and it lands on 0.44.
    for (const auto& [flags, expected] : { std::pair { left, 0.3f + 0.125f }, std::pair { left | shift, 0.3f + 0.14f } })
    {
        SCOPED_TRACE (flags);
        load ({ { 0.0f, 0.2f, 0.0f }, { 0.3f, 0.5f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
        select ({ 1 });
        const auto from = box().getCentre();
        drag (from, { from.translated (0.14f * w(), 0.0f) }, flags);
        EXPECT_NEAR (wave()[1].t, expected, 1.0e-4f);
    }
}

TEST_F (WaveSelectionTest, AMoveThatEndsWhereItBeganLeavesNoStep)
{
    select ({ 1, 2 });
    // Counted after the setup, so the comparison covers the drag alone.
    const auto undo = controller().undoCount();
    const auto from = box().getCentre();
    drag (from, { from.translated (30.0f, 0.0f), from });
    EXPECT_EQ (controller().undoCount(), undo);
    EXPECT_EQ (controller().getLiveEdit(), nullptr) << "the live edit was cancelled";
}

//==============================================================================
// Scaling

TEST_F (WaveSelectionTest, TwoSeparatedPointsNeverFlipButAContiguousRunDoesWithNegatedCurves)
{
    load ({ { 0.0f, 0.2f, 0.1f }, { 0.25f, 0.8f, 0.3f }, { 0.5f, 0.4f, -0.5f }, { 0.75f, 0.6f, 0.2f }, { 1.0f, 0.2f, 0.0f } });

    // Point 2 lies between the two and is not selected. The pull aims at t = 0.05, but passing
    // point 2 would change the order of the points, so the scaling has to stop while point 3 is
    // still to its right.
    select ({ 1, 3 });
    drag (handle (1, 0), { handle (1, 0).translated (-0.7f * w(), 0.0f) });
    EXPECT_EQ (newestUndoLabel(), "Scale Points");
    EXPECT_GT (wave()[3].t, wave()[2].t) << "stops before the point between them";
    EXPECT_GE (wave()[3].t - wave()[1].t, 0.001f * 0.5f);

    load ({ { 0.0f, 0.2f, 0.1f }, { 0.25f, 0.8f, 0.3f }, { 0.5f, 0.4f, -0.5f }, { 0.75f, 0.6f, 0.2f }, { 1.0f, 0.2f, 0.0f } });
    select ({ 1, 2, 3 });
    // The right edge pulled to t = 0.05, past the anchor at 0.25: the run comes out mirrored.
    drag (handle (1, 0), { handle (1, 0).translated (-0.7f * w(), 0.0f) });

    // The width goes from 0.5 to -0.2, a factor of -0.4 about 0.25, which puts the old points 2
    // and 3 at 0.15 and 0.05. Values travel with their points. A curve belongs to the segment that
    // starts at its point, so inside the run the curves change places as well as sign: -0.5
    // becomes 0.5 on the first segment and 0.3 becomes -0.3 on the second. The last curve, 0.2,
    // describes the segment leaving the run and stays.
    const std::vector<Breakpoint> expected { { 0.0f, 0.2f, 0.1f }, { 0.05f, 0.6f, 0.5f }, { 0.15f, 0.4f, -0.3f },
                                             { 0.25f, 0.8f, 0.2f }, { 1.0f, 0.2f, 0.0f } };
    ASSERT_EQ (wave().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (wave()[i].t, expected[i].t, 1.0e-4f) << i;
        EXPECT_NEAR (wave()[i].v, expected[i].v, 1.0e-4f) << i;
        EXPECT_NEAR (wave()[i].c, expected[i].c, 1.0e-6f) << i;
    }
    // The tool remembers that the run is reversed, which lets a later drag turn it back the right
    // way round.
    EXPECT_EQ (tool().memory.order, -1);
    EXPECT_EQ (tool().selected, (std::vector<int> { 1, 2, 3 }));

    // Pulled back, the run is the way it was.
    drag (handle (-1, 0), { handle (-1, 0).translated (0.7f * w(), 0.0f) });
    // The left edge went from 0.05 to 0.75 past the anchor at 0.25, a second flip, so order, times
    // and curves are the original ones again.
    EXPECT_NEAR (wave()[1].t, 0.25f, 1.0e-4f);
    EXPECT_NEAR (wave()[1].c, 0.3f, 1.0e-6f);
    EXPECT_NEAR (wave()[3].t, 0.75f, 1.0e-4f);
    EXPECT_EQ (tool().memory.order, 1);
}

TEST_F (WaveSelectionTest, TheEndsOfTheWaveScaleOnlyInValue)
{
    select ({ 0, 1 });
    // A copy, since wave() returns a reference to the controller's own points and would otherwise
    // be compared with itself.
    const auto before = wave();
    // Point 0 is selected and must stay at t = 0, so a purely sideways pull of the right edge has
    // nothing to change.
    drag (handle (1, 0), { handle (1, 0).translated (60.0f, 0.0f) });
    EXPECT_EQ (wave(), before);
}

TEST_F (WaveSelectionTest, AnAxisSquashedUnderThreePixelsComesBackWhenDraggedBack)
{
    select ({ 1, 2, 3 }); // values 0.8, 0.4, 0.6
    const auto bottom = handle (0, 1);
    // The box is 80 px high, from 0.4 to 0.8. Pulling the bottom up by 78 px leaves 2 px, which is
    // under three, so the values collapse onto the fixed top edge at 0.8.
    drag (bottom, { bottom.translated (0.0f, -0.4f * h() + 2.0f) });
    for (const auto i : { 1, 2, 3 })
        EXPECT_NEAR (wave()[(size_t) i].v, 0.8f, 1.0e-5f) << "flat";

    // The flat points no longer tell how they were spread, so getting 0.8, 0.4 and 0.6 back relies
    // on what the tool remembered before the squash. The handle is taken again because the box has
    // changed.
    const auto flatBottom = handle (0, 1);
    drag (flatBottom, { flatBottom.translated (0.0f, 0.4f * h()) });
    EXPECT_NEAR (wave()[1].v, 0.8f, 1.0e-4f);
    EXPECT_NEAR (wave()[2].v, 0.4f, 1.0e-4f);
    EXPECT_NEAR (wave()[3].v, 0.6f, 1.0e-4f);
}

TEST_F (WaveSelectionTest, ShiftScalesBothAxesByTheRatioThatChangesMore)
{
    // Scaled by 1.5 the run is 0.375 wide and ends by 0.625 at the latest, short of point 3 at
    // 0.75, so no limit interferes with the ratio being tested.
    load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.3f, 0.0f }, { 0.5f, 0.5f, 0.0f }, { 0.75f, 0.2f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
    select ({ 1, 2 }); // t 0.25..0.5, v 0.3..0.5
    // Right edge out by 0.05 (x 1.2), top edge up by 0.1 (x 1.5): 1.5 wins.
    drag (handle (1, -1), { handle (1, -1) + juce::Point<float> (0.05f * w(), -0.1f * h()) }, left | shift);
    EXPECT_NEAR (wave()[2].t - wave()[1].t, 0.25f * 1.5f, 1.0e-3f);
    EXPECT_NEAR (wave()[2].v - wave()[1].v, 0.2f * 1.5f, 1.0e-3f);
}

//==============================================================================
// Tilting

TEST_F (WaveSelectionTest, ATiltShearsValuesIn15DegreeStepsUpTo80AndKeepsTimes)
{
    struct Row
    {
        float degrees; // how far the pointer turns about the box centre, clockwise on screen
        float expected;
    };
    // With shift the angle goes to the nearest 15 degrees: 17 gives 15, and 38 is nearer to 45
    // than to 30. A turn of 120 is held at the limit of 80.
    for (const auto& row : { Row { 17.0f, 15.0f }, Row { 38.0f, 45.0f }, Row { 120.0f, 80.0f } })
    {
        SCOPED_TRACE (row.degrees);
        // The selected points sit 4 px either side of the middle. Even at 80 degrees they move
        // only about 23 px, or 0.11 in value, so the top and bottom of the plot never cut the
        // slope.
        load ({ { 0.0f, 0.5f, 0.0f }, { 0.49f, 0.5f, 0.0f }, { 0.5f, 0.5f, 0.0f }, { 0.51f, 0.5f, 0.0f }, { 1.0f, 0.5f, 0.0f } });
        select ({ 1, 2, 3 });
        const auto centre = box().getCentre();
        const auto from = knob();
        const auto turn = juce::degreesToRadians (row.degrees);
        // Screen y points down, so a positive rotation turns clockwise as seen.
        const auto to = centre + (from - centre).rotatedAboutOrigin (turn);

        drag (from, { to }, left | shift);
        EXPECT_EQ (newestUndoLabel(), "Tilt Points");
        EXPECT_NEAR (wave()[1].t, 0.49f, 1.0e-6f);
        EXPECT_NEAR (wave()[3].t, 0.51f, 1.0e-6f);

        // Clockwise on screen lowers the later points: the slope on screen is the angle.
        const auto slope = ((wave()[1].v - wave()[3].v) * h()) / (0.02f * w());
        EXPECT_NEAR (std::atan (slope), juce::degreesToRadians (row.expected), 1.0e-3f);
        EXPECT_NEAR (wave()[2].v, 0.5f, 1.0e-5f) << "the middle stays";
    }
}

//==============================================================================
// One-shot edits

TEST_F (WaveSelectionTest, FlipHorizontalOfThreeToSevenMirrorsAboutTheirMiddleAndKeepsThePoints)
{
    // Point 4 is shifted by 0.02 so that the spacing is uneven; with even spacing a flip that left
    // the times alone would pass unnoticed.
    std::vector<Breakpoint> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back ({ static_cast<float> (i) / 8.0f + (i == 4 ? 0.02f : 0.0f), 0.1f * static_cast<float> (i), 0.1f * static_cast<float> (i) - 0.4f });
    load (nine);
    // Points 4 and 6 are not selected, yet they lie within the run from 3 to 7 and are flipped
    // with it.
    select ({ 3, 5, 7 });

    editor->applyEdit (Edit::flipHorizontal);
    EXPECT_EQ (newestUndoLabel(), "Flip Horizontal");

    const auto middle = (nine[3].t + nine[7].t) / 2.0f;
    for (int i = 3; i <= 7; ++i)
    {
        // Indices mirror about 5, so 3 pairs with 7 and 4 with 6. The middle is 0.625, which takes
        // the old point 4 from 0.52 to 0.73 as the new point 6.
        const auto j = static_cast<size_t> (10 - i);
        EXPECT_NEAR (wave()[(size_t) i].t, 2.0f * middle - nine[j].t, 1.0e-5f) << i;
        EXPECT_NEAR (wave()[(size_t) i].v, nine[j].v, 1.0e-6f) << i;
        // The segment from i to i + 1 used to run from j - 1 to j, so it takes the negated curve
        // of point j - 1. Point 7 keeps its own curve because its segment lies outside the flipped
        // run.
        EXPECT_NEAR (wave()[(size_t) i].c, i < 7 ? -nine[j - 1].c : nine[7].c, 1.0e-6f) << i;
    }
    EXPECT_EQ (wave()[2], nine[2]);
    EXPECT_EQ (wave()[8], nine[8]);
    EXPECT_EQ (tool().selected, (std::vector<int> { 3, 5, 7 }));
}

TEST_F (WaveSelectionTest, FlipVerticalTurnsValuesInsideTheirRange)
{
    // The range is 0.4 to 0.8, so a value v becomes 1.2 - v and the two points trade values.
    select ({ 1, 2 }); // 0.8 and 0.4
    editor->applyEdit (Edit::flipVertical);
    EXPECT_EQ (newestUndoLabel(), "Flip Vertical");
    EXPECT_NEAR (wave()[1].v, 0.4f, 1.0e-6f);
    EXPECT_NEAR (wave()[2].v, 0.8f, 1.0e-6f);
    EXPECT_NEAR (wave()[3].v, 0.6f, 1.0e-6f) << "outside the selection";
}

TEST_F (WaveSelectionTest, DeletePointsKeepsTheEndsAndBackspaceDoesTheSame)
{
    // All five points are selected, ends included, but a wave needs points at 0 and 1, so only the
    // three inner ones go.
    editor->selectAll();
    editor->applyEdit (Edit::deletePoints);
    EXPECT_EQ (newestUndoLabel(), "Delete Points");
    ASSERT_EQ (wave().size(), 2u);
    EXPECT_EQ (wave().front().t, 0.0f);
    EXPECT_EQ (wave().back().t, 1.0f);
    EXPECT_TRUE (tool().selected.empty());

    load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
    select ({ 1 });
    EXPECT_TRUE (pressKeyCode (juce::KeyPress::backspaceKey));
    EXPECT_EQ (wave().size(), 3u);
}

TEST_F (WaveSelectionTest, EditsThatChangeNothingRecordNoStep)
{
    const std::vector<Breakpoint> straight { { 0.0f, 0.2f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 0.2f, 0.0f } };

    struct Row
    {
        const char* name;
        std::function<void()> edit;
    };
    // None of these can change the wave: its curves are zero, its one inner point is the peak,
    // eight steps of 1/8 make a full turn, and the peak already stands at 1.0.
    const std::vector<Row> rows {
        { "Straighten Curves on straight segments", [this] { editor->applyEdit (Edit::straightenCurves); } },
        { "Simplify without a removable point", [this] { editor->applyEdit (Edit::simplify); } },
        { "a wrap by a whole cycle", [this] { editor->selectAll(); editor->wrapCycle (8, false); } },
        { "a nudge clamped to nothing", [this] { select ({ 1 }); editor->nudgeSelection (0, 1, false); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        controller().setWaveGridX (8);
        load (straight);
        // Read after the load, so that only the edit in the row can make a difference.
        const auto undo = controller().undoCount();
        row.edit();
        EXPECT_EQ (controller().undoCount(), undo);
    }

    // The counterpart: with real bends the same edit does record a step.
    load ({ { 0.0f, 0.2f, 0.0f }, { 0.5f, 0.9f, 0.4f }, { 1.0f, 0.2f, -0.3f } });
    editor->applyEdit (Edit::straightenCurves);
    EXPECT_EQ (newestUndoLabel(), "Straighten Curves");
    for (const auto& p : wave())
        EXPECT_EQ (p.c, 0.0f);
}

TEST_F (WaveSelectionTest, SimplifyThinsTheSelectedRunAndKeepsItSelected)
{
    // All eleven points lie on one line, so nothing but the selection decides which may go: 3, 4
    // and 5 are removed, while equally redundant points outside the run stay. The run's ends, 2
    // and 6, become indices 2 and 3.
    std::vector<Breakpoint> line;
    for (int i = 0; i <= 10; ++i)
        line.push_back ({ static_cast<float> (i) / 10.0f, static_cast<float> (i) / 10.0f, 0.0f });
    load (line);
    select ({ 2, 3, 4, 5, 6 });

    editor->applyEdit (Edit::simplify);
    EXPECT_EQ (newestUndoLabel(), "Simplify");
    ASSERT_EQ (wave().size(), 8u) << "the three inner points of the run go";
    EXPECT_EQ (tool().selected, (std::vector<int> { 2, 3 }));
}

//==============================================================================
// Keys

TEST_F (WaveSelectionTest, ArrowsNudgeTheSelectionAndWrapTheCycleWhenAllIsSelected)
{
    select ({ 1, 2 });
    EXPECT_TRUE (pressKeyCode (juce::KeyPress::upKey));
    EXPECT_EQ (newestUndoLabel(), "Nudge Points");
    // Grid and snap are off here, and the plain step is 1/64; with shift it is 1/256.
    EXPECT_NEAR (wave()[1].v, 0.8f + 1.0f / 64.0f, 1.0e-5f);
    EXPECT_NEAR (wave()[2].v, 0.4f + 1.0f / 64.0f, 1.0e-5f);

    EXPECT_TRUE (pressKeyCode (juce::KeyPress::rightKey, shift));
    EXPECT_NEAR (wave()[1].t, 0.25f + 1.0f / 256.0f, 1.0e-5f);

    EXPECT_TRUE (pressKeyCode (juce::KeyPress::escapeKey));
    EXPECT_TRUE (tool().selected.empty());

    editor->selectAll();
    const auto before = WaveShape (wave());
    // The wrap steps by the time grid, so an eighth is set to get a shift of 0.125.
    controller().setWaveGridX (8);
    EXPECT_TRUE (pressKeyCode (juce::KeyPress::rightKey));
    EXPECT_EQ (newestUndoLabel(), "Wrap Waveform");
    const WaveShape after (wave());
    // Moving right by 0.125 means the new wave at x equals the old one at x - 0.125. The 1 is
    // added first because fmod keeps the sign: x = 0 has to read 0.875, not -0.125.
    for (float x = 0.0f; x < 1.0f; x += 0.05f)
        EXPECT_NEAR (after.evaluate (x), before.evaluate (std::fmod (x - 0.125f + 1.0f, 1.0f)), 1.0e-4f) << x;
    // Cutting the cycle at a new place can change the number of points, so the selection is
    // compared with the new size rather than the old one.
    EXPECT_EQ (tool().selected.size(), wave().size()) << "every point still selected";

    const WaveShape beforeFine (wave());
    EXPECT_TRUE (pressKeyCode (juce::KeyPress::leftKey, shift));
    const WaveShape afterFine (wave());
    for (float x = 0.0f; x < 1.0f; x += 0.05f)
        EXPECT_NEAR (afterFine.evaluate (x), beforeFine.evaluate (std::fmod (x + 1.0f / 256.0f, 1.0f)), 1.0e-4f) << "back by 1/256 " << x;

    EXPECT_TRUE (pressKeyCode (juce::KeyPress::upKey)) << "up and down nudge even with everything selected";
    EXPECT_EQ (newestUndoLabel(), "Nudge Points");
}

TEST_F (WaveSelectionTest, AWrapThroughACurvedSegmentKeepsTheBend)
{
    load ({ { 0.0f, 0.1f, 0.6f }, { 0.6f, 0.9f, -0.4f }, { 1.0f, 0.1f, 0.0f } });
    const WaveShape before (wave());
    editor->selectAll();
    // Fine steps are 1/256, so 64 of them are 0.25. The old cycle is cut at 0.75, inside the bent
    // segment from 0.6 to 1, which must then be carried by two segments. The comparison allows
    // 0.02 for that instead of the usual 0.0001.
    editor->wrapCycle (64, true); // a quarter turn

    const WaveShape after (wave());
    for (float x = 0.0f; x < 1.0f; x += 0.02f)
        EXPECT_NEAR (after.evaluate (x), before.evaluate (std::fmod (x - 0.25f + 1.0f, 1.0f)), 0.02f) << x;
}

TEST_F (WaveSelectionTest, AWrapThatWouldPassTheLimitLeavesTheWave)
{
    std::vector<Breakpoint> full;
    // Fills the wave to its maximum with alternating values and no point at exactly 0 or 1, so a
    // wrap has no room for the further points it needs.
    for (int i = 0; i < WaveShape::maxPoints; ++i)
        full.push_back ({ 0.001f + 0.998f * static_cast<float> (i) / 255.0f, (i % 2) == 0 ? 0.2f : 0.7f, 0.0f });
    load (full);
    const auto before = wave();
    const auto undo = controller().undoCount();

    editor->selectAll();
    editor->wrapCycle (1, true);
    EXPECT_EQ (wave(), before);
    EXPECT_EQ (controller().undoCount(), undo);

    // Both old ends land on 1/256 and merge into one point; with new ends at 0 and 1 that makes
    // three.
    const auto wrappedAgain = WaveformEditor::wrapped ({ { 0.0f, 0.3f, 0.0f }, { 1.0f, 0.3f, 0.0f } }, 1.0f / 256.0f);
    ASSERT_TRUE (wrappedAgain.has_value());
    EXPECT_EQ (wrappedAgain->size(), 3u) << "where the old ends meet, one of the two goes";
}

//==============================================================================
// Memory

TEST_F (WaveSelectionTest, AfterAnUndoTheSameSelectionGetsItsTransformBack)
{
    select ({ 1, 2, 3 });
    drag (handle (0, 1), { handle (0, 1).translated (0.0f, -20.0f) });
    // A copy of the tool's memory as it stood with the points after the first drag, which is the
    // state the undo returns to.
    const auto afterFirst = tool().memory;
    drag (handle (0, 1), { handle (0, 1).translated (0.0f, -20.0f) });
    ASSERT_NE (tool().memory, afterFirst);

    controller().swapWithHistory (true);
    editor->syncFromController();
    EXPECT_TRUE (tool().selected.empty()) << "changed points drop the selection";

    // Selecting the same points again finds the memory that belongs to this state of the wave, not
    // the newer one from the undone drag. It is not the identity, so the first drag is still
    // known.
    select ({ 1, 2, 3 });
    EXPECT_EQ (tool().memory, afterFirst);
    EXPECT_FALSE (tool().memory.memory.transform.isIdentity());
}

TEST_F (WaveSelectionTest, TheArchiveKeepsTheSixteenNewest)
{
    // The translation serves as a serial number. Selections repeat every five rounds with the same
    // points, yet sixteen entries remain, so a differing transform is enough for an entry of its
    // own. Of 0 to 19 the oldest four drop out, leaving 4 at the front and 19 at the back.
    for (int k = 0; k < 20; ++k)
    {
        tool().selected = { k % 5 };
        tool().memory.memory.points = { { 0.1f, 0.2f } };
        tool().memory.memory.transform = juce::AffineTransform::translation (0.0f, static_cast<float> (k));
        tool().archiveMemory();
    }
    ASSERT_EQ (tool().archive.size(), 16u);
    EXPECT_EQ (tool().archive.front().remembered.memory.transform.getTranslationY(), 4.0f);
    EXPECT_EQ (tool().archive.back().remembered.memory.transform.getTranslationY(), 19.0f);
}

//==============================================================================
// Cursor and hits

TEST_F (WaveSelectionTest, TheCursorNamesWhatAPressWouldGrab)
{
    select ({ 1, 2, 3 });
    using C = juce::MouseCursor;
    struct Row
    {
        const char* name;
        juce::Point<float> at;
        C::StandardCursorType cursor;
    };
    // Handle directions are screen directions, so -1 in the second place is the top.
    for (const auto& row : { Row { "top left", handle (-1, -1), C::TopLeftCornerResizeCursor },
                             Row { "bottom right", handle (1, 1), C::BottomRightCornerResizeCursor },
                             Row { "top right", handle (1, -1), C::TopRightCornerResizeCursor },
                             Row { "bottom left", handle (-1, 1), C::BottomLeftCornerResizeCursor },
                             Row { "top", handle (0, -1), C::UpDownResizeCursor },
                             Row { "left", handle (-1, 0), C::LeftRightResizeCursor },
                             Row { "inside", box().getCentre().translated (20.0f, 0.0f), C::UpDownLeftRightResizeCursor } })
    {
        SCOPED_TRACE (row.name);
        editor->updateCursorAt (row.at);
        EXPECT_TRUE (editor->getMouseCursor() == C (row.cursor));
    }

    // The points are still selected from before, but with the pencil chosen the cursor is the
    // crosshair.
    editor->setTool (Tool::pencil);
    editor->updateCursorAt (at (0.9f, 0.9f));
    EXPECT_TRUE (editor->getMouseCursor() == C (C::CrosshairCursor));
}

TEST_F (WaveSelectionTest, TheKnobSitsAboveTheBoxBelowItNearTheTopAndInsideWhenBothAreOut)
{
    const auto plot = editor->plotArea();
    // Plain screen rectangles are enough here, since the knob's place depends only on the box and
    // the plot. A smaller y is higher up.
    const juce::Rectangle<float> middle { 100.0f, 80.0f, 60.0f, 40.0f };
    EXPECT_LT (WaveSelectTool::knobOf (middle, plot).y, middle.getY());

    const juce::Rectangle<float> nearTop { 100.0f, 10.0f, 60.0f, 40.0f };
    EXPECT_GT (WaveSelectTool::knobOf (nearTop, plot).y, nearTop.getBottom());

    // Reaches from the top edge to the bottom of the plot, leaving no room for the knob on either
    // side.
    const juce::Rectangle<float> tall { 100.0f, 0.0f, 60.0f, plot.getBottom() };
    const auto inside = WaveSelectTool::knobOf (tall, plot);
    EXPECT_TRUE (tall.contains (inside));
}

TEST_F (WaveSelectionTest, AStaleSelectionGrabsNothingAndIsDroppedByKeysAndEdits)
{
    // Index 9 does not exist in a wave of five points. One bad index makes the whole selection
    // stale, so even a press right on point 1 grabs nothing.
    tool().selected = { 1, 9 };
    EXPECT_FALSE (tool().grabs (at (0.25f, 0.8f), editor->getPoints(), editor->plotArea()));
    const auto undo = controller().undoCount();
    // With the stale selection dropped, the edit acts as if nothing were selected and takes the
    // whole wave, which is one undo step.
    editor->applyEdit (Edit::flipVertical);
    EXPECT_TRUE (tool().selected.empty());
    EXPECT_EQ (controller().undoCount(), undo + 1) << "the whole wave flipped";
}
} // namespace
