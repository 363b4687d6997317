/*
 * Drives the waveform editor with simulated mouse, key and timer input and checks the resulting
 * wave, the undo history and the values it reports. A gesture is a press, some moves and a
 * release; the wave can be read while it is under way, and the undo label is read after the
 * release. Many tests start from the fixture's five-point wave, and those that need another shape
 * load it before choosing a tool. Grid, snap and mirror are set before the press, so they hold for
 * the whole gesture.
 */
#include "model/WaveMirror.h"
#include "params/ParamIDs.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/wave/WaveEditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

namespace
{
using namespace UiTest;

// Adds nothing to the fixture and exists to give these tests a suite name of their own.
class WaveformEditorTest : public WaveEditorFixture
{
};

//==============================================================================
// Points

TEST_F (WaveformEditorTest, PointsClicksOnEmptySpaceChangeNothingAndRightClickDeletesOnlyInnerPoints)
{
    editor->setTool (Tool::points);
    // A copy, not a view, so it still holds the old points after the clicks. The undo count is
    // kept as well, because a click could leave the wave equal and still add a step.
    const auto before = wave();
    const auto undo = controller().undoCount();

    Mouse (*editor).click (at (0.4f, 0.95f));
    EXPECT_EQ (controller().undoCount(), undo);

    Mouse (*editor).click (at (0.0f, 0.2f), right);
    Mouse (*editor).click (at (1.0f, 0.2f), right);
    EXPECT_EQ (wave(), before) << "the ends are never deleted";
    EXPECT_EQ (controller().undoCount(), undo);

    // The same right click on an inner point does delete, which shows that the two clicks before
    // it were refused for being on the ends.
    Mouse (*editor).click (at (0.25f, 0.8f), right);
    ASSERT_EQ (wave().size(), before.size() - 1);
    EXPECT_EQ (newestUndoLabel(), "Delete Point");
}

TEST_F (WaveformEditorTest, DraggedPointsKeepTheirNeighboursGapAndTheEndsMoveOnlyUpAndDown)
{
    editor->setTool (Tool::points);
    // The path runs far past the next point at t 0.5. The dragged point must stop 0.001 before it,
    // at 0.499, and still follow the pointer's height.
    drag (at (0.25f, 0.8f), { at (0.4f, 0.7f), at (0.9f, 0.5f) });
    EXPECT_EQ (newestUndoLabel(), "Move Point");
    EXPECT_NEAR (wave()[1].t, 0.5f - 0.001f, 1.0e-5f) << "stops short of the next point";
    EXPECT_NEAR (wave()[1].v, 0.5f, 0.01f);

    drag (at (0.0f, 0.2f), { at (0.3f, 0.9f) });
    // An exact comparison: the pointer went to t 0.3, but the first point has to stay at 0 for the
    // wave to cover the whole cycle.
    EXPECT_EQ (wave().front().t, 0.0f);
    EXPECT_NEAR (wave().front().v, 0.9f, 0.01f);
}

TEST_F (WaveformEditorTest, MirrorKeepsTheWaveSymmetricAtEveryStepOfADrag)
{
    // The wave is already symmetric when mirror is switched on, so what the test sees comes from
    // the drag.
    load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 0.5f, 0.4f, 0.0f }, { 0.75f, 0.8f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
    setMirror (true);
    editor->setTool (Tool::points);

    Mouse mouse (*editor);
    mouse.down (at (0.25f, 0.8f));
    // The last stop, t 0.7, is past the middle. The left point may not follow it there, or it
    // would cross its own mirror image.
    for (const auto p : { at (0.3f, 0.6f), at (0.45f, 0.3f), at (0.7f, 0.9f) })
    {
        mouse.drag (p);
        const auto& live = wave();
        EXPECT_TRUE (symmetric (live));
        // The first point after t 0 is the dragged one, since it is the sole inner point of the
        // left half.
        const auto left = std::find_if (live.begin(), live.end(), [] (const Breakpoint& b) { return b.t > 0.0f; });
        EXPECT_LE (left->t, 0.499f + 1.0e-6f) << "a left point stays in the left half";
    }
    mouse.up (at (0.7f, 0.9f));

    drag (at (0.5f, 0.4f), { at (0.6f, 0.7f) });
    // Looked up by its time and not by index, so the test does not depend on how many points the
    // mirror keeps.
    const auto middle = std::find_if (wave().begin(), wave().end(), [] (const Breakpoint& b) { return std::abs (b.t - 0.5f) < 1.0e-4f; });
    ASSERT_NE (middle, wave().end()) << "the middle point only moves vertically";
    EXPECT_NEAR (middle->v, 0.7f, 0.01f);
    EXPECT_TRUE (symmetric (wave()));
}

TEST_F (WaveformEditorTest, AGridSnapsADraggedPointUnlessShiftIsHeldOrTheGridIsOff)
{
    // flags are the mouse buttons and modifier keys held for the drag; landsOnGrid is the expected
    // result on both axes together.
    struct Row
    {
        const char* name;
        bool snap;
        int flags;
        bool landsOnGrid;
    };
    for (const auto& row : { Row { "snap", true, left, true }, Row { "shift", true, left | shift, false },
                             Row { "snap off", false, left, false } })
    {
        SCOPED_TRACE (row.name);
        // A fresh wave per row, with nothing between 0.25 and 1.0 that could stop the drag before
        // it reaches the target.
        load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.8f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
        controller().setWaveGridX (8);
        controller().setWaveGridY (4);
        setSnap (row.snap);
        editor->setTool (Tool::points);

        // The target is off the grid on both axes. With 8 columns, 0.41 is 3.28 steps and snaps to
        // 0.375; with 4 rows, 0.58 is 2.32 steps and snaps to 0.5.
        drag (at (0.25f, 0.8f), { at (0.41f, 0.58f) }, row.flags);
        const auto p = wave()[1];
        // On the grid, t times 8 is a whole number apart from float error. Unsnapped, it would be
        // off by about 0.28.
        const auto onX = std::abs (p.t * 8.0f - std::round (p.t * 8.0f)) < 1.0e-4f;
        const auto onY = std::abs (p.v * 4.0f - std::round (p.v * 4.0f)) < 1.0e-4f;
        EXPECT_EQ (onX && onY, row.landsOnGrid) << p.t << ", " << p.v;
    }
}

// Bending upwards pushes the curve up on screen whichever way the segment runs, so the sign of c
// depends on the direction: positive where the segment rises and negative where it falls.
TEST_F (WaveformEditorTest, A120PixelBendUpGivesCurveOneRisingAndMinusOneFalling)
{
    editor->setTool (Tool::points);
    // Segment 0 rises (0.2 to 0.8), segment 1 falls (0.8 to 0.4).
    for (const auto& [segment, expected] : { std::pair { 0, 1.0f }, std::pair { 1, -1.0f } })
    {
        SCOPED_TRACE (segment);
        // Both ends are read before the drag and are not used after it, since the drag changes the
        // wave.
        const auto& a = wave()[(size_t) segment];
        const auto& b = wave()[(size_t) segment + 1];
        const auto mid = (at (a.t, a.v) + at (b.t, b.v)) / 2.0f;
        // The middle of a straight segment lies on its line, so the press hits the segment and not
        // a point. The drag ends 200 pixels up, beyond the 120 in the test's name, and the result
        // must still be exactly 1 or -1.
        drag (mid, { mid.translated (0.0f, -60.0f), mid.translated (0.0f, -200.0f) }, left | alt);
        EXPECT_EQ (newestUndoLabel(), "Bend Curve");
        EXPECT_FLOAT_EQ (wave()[(size_t) segment].c, expected);
    }
}

// Shift has priority over the grid: the last row has a grid of 8 and still moves by the fine step.
TEST_F (WaveformEditorTest, ArrowsNudgeTheFocusPointByAGridStepA64thOrA256th)
{
    struct Row
    {
        const char* name;
        int gridX;
        int flags;
        float step;
    };
    for (const auto& row : { Row { "grid 8", 8, 0, 1.0f / 8.0f }, Row { "no grid", 0, 0, 1.0f / 64.0f },
                             Row { "fine", 8, shift, 1.0f / 256.0f } })
    {
        SCOPED_TRACE (row.name);
        load ({ { 0.0f, 0.2f, 0.0f }, { 0.25f, 0.5f, 0.0f }, { 1.0f, 0.2f, 0.0f } });
        controller().setWaveGridX (row.gridX);
        editor->setTool (Tool::points);
        Mouse (*editor).click (at (0.25f, 0.5f)); // the focus point
        // With the pointer gone, the key must act on the focus left by the click and not on a
        // hovered point.
        Mouse (*editor).exit();

        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::rightKey, mods (row.flags), 0)));
        // From 0.25 the three rows lead to 0.375, 0.265625 and 0.25390625.
        EXPECT_NEAR (wave()[1].t, 0.25f + row.step, 1.0e-5f);
        EXPECT_EQ (newestUndoLabel(), "Nudge Point");
    }
}

TEST_F (WaveformEditorTest, ADoubleClickAddsAStraightPointButNeverPastTheWavesLimit)
{
    editor->setTool (Tool::points);
    Mouse (*editor).doubleClick (at (0.6f, 0.9f));
    EXPECT_EQ (newestUndoLabel(), "Add Point");
    ASSERT_EQ (wave().size(), 6u);
    // The new point comes after those at 0, 0.25 and 0.5, so its index is 3.
    EXPECT_NEAR (wave()[3].t, 0.6f, 1.0e-3f);
    // The point splits one segment into two, and both halves must be straight.
    EXPECT_EQ (wave()[2].c, 0.0f);
    EXPECT_EQ (wave()[3].c, 0.0f);

    // 256 points: one more would make the controller cut the cycle's end off. The pencil's
    // spike adds its two anchors and its point where no point lies between them.
    std::vector<Breakpoint> even, apart;
    // Builds two full waves. even spaces its points by 1/255. apart squeezes the first 128 into t
    // 0 to about 0.299 and the rest into about 0.701 to 1, which leaves a wide gap around 0.5.
    for (int i = 0; i < WaveShape::maxPoints; ++i)
    {
        const auto share = static_cast<float> (i) / 255.0f;
        even.push_back ({ share, 0.3f, 0.0f });
        apart.push_back ({ i < 128 ? share * 0.6f : 0.4f + share * 0.6f, 0.3f, 0.0f });
    }

    // Each tool gets the wave and the spot where it would have to add points: halfway between the
    // first two for Points, and the middle of the gap for the pencil.
    for (const auto& [tool, full, t] : { std::tuple { Tool::points, even, 0.5f / 255.0f }, std::tuple { Tool::pencil, apart, 0.5f } })
    {
        SCOPED_TRACE ((int) tool);
        load (full);
        editor->setTool (tool);
        const auto undo = controller().undoCount();

        Mouse (*editor).doubleClick (at (t, 0.9f));
        // Both checks are needed: the wave must be unchanged, and no empty step may appear in the
        // undo history.
        EXPECT_EQ (controller().undoCount(), undo) << "refused: no step";
        EXPECT_EQ (wave(), full);
    }
}

//==============================================================================
// Pencil

TEST_F (WaveformEditorTest, ASnappedPencilStrokeKeepsOnePointPerColumnTheLastValueWinning)
{
    controller().setWaveGridX (16);
    setSnap (true);
    editor->setTool (Tool::pencil);

    Mouse mouse (*editor);
    mouse.down (at (0.0f, 0.3f));
    // 80 moves over 16 columns give about five values per column, so without thinning the stroke
    // would hold far more than 17 points.
    for (int k = 1; k <= 80; ++k)
        mouse.drag (at (static_cast<float> (k) / 80.0f, 0.3f + 0.4f * static_cast<float> (k) / 80.0f));
    // 0.99 times 16 is 15.84, which snaps to the last grid line at 1.0. The earlier value there
    // was 0.7, and this one must replace it.
    mouse.drag (at (0.99f, 0.1f)); // back into the last column, lower

    // Read before the release, while the stroke is still pending.
    const auto stroke = editor->strokeToCommit();
    // 16 columns have 17 grid lines, counting both ends.
    EXPECT_LE (stroke.size(), 17u);
    EXPECT_NEAR (stroke.back().x, 1.0f, 1.0e-6f);
    EXPECT_NEAR (stroke.back().y, 0.1f, 0.01f) << "the last value in a column wins";
    mouse.up (at (0.99f, 0.1f));

    EXPECT_EQ (newestUndoLabel(), "Pencil Stroke");
    EXPECT_LE (wave().size(), 17u);
}

TEST_F (WaveformEditorTest, AltDrawsAStraightLine)
{
    editor->setTool (Tool::pencil);
    Mouse mouse (*editor);
    mouse.down (at (0.1f, 0.1f), left | alt);
    // A single move from corner to corner: the points in between have to be made by the tool,
    // since the mouse never visited them.
    mouse.drag (at (0.9f, 0.9f), left | alt);
    const auto stroke = editor->strokeToCommit();
    ASSERT_EQ (stroke.size(), 100u);
    // The line runs from (0.1, 0.1) to (0.9, 0.9), so height equals time at any point of it.
    EXPECT_NEAR (stroke[50].y - stroke[50].x, 0.0f, 0.01f);
    mouse.up (at (0.9f, 0.9f), left | alt);
    EXPECT_EQ (newestUndoLabel(), "Draw Line");
}

//==============================================================================
// Step

TEST_F (WaveformEditorTest, StepPaintFollowsALineAndAltStampsARamp)
{
    editor->setTool (Tool::step);
    editor->stepColumnCount = 16;
    // The middle of a column, so rounding cannot push the pointer into a neighbour.
    const auto column = [] (int c) { return (static_cast<float> (c) + 0.5f) / 16.0f; };

    // One move jumps from column 2 to column 6. The columns skipped on the way must be filled from
    // the straight line between the two: column 4 gets 0.2 + 0.1 * 2 = 0.4.
    drag (at (column (2), 0.2f), { at (column (6), 0.6f) });
    EXPECT_EQ (newestUndoLabel(), "Step Edit");
    for (int c = 2; c <= 6; ++c)
        EXPECT_NEAR (controller().getState().wave.evaluate (column (c)), 0.2f + 0.1f * static_cast<float> (c - 2), 0.01f) << c;

    drag (at (column (8), 0.2f), { at (column (12), 0.6f) }, left | alt);
    EXPECT_EQ (newestUndoLabel(), "Step Ramp");
}

TEST_F (WaveformEditorTest, StepRandomSpansHalfTheRangeWithOneSeedPerDrag)
{
    editor->setTool (Tool::step);
    editor->stepColumnCount = 16;
    editor->stepShape = WaveSteps::Shape::Random;
    // A set seed makes the random steps the same in every run.
    editor->setRandomSeedForTests (1);

    Mouse mouse (*editor);
    mouse.down (at (0.01f, 0.5f));
    mouse.drag (at (0.99f, 0.55f));
    const auto first = editor->getPoints();
    // Drags back to the middle and out again. If each move drew new numbers, the stamp at the same
    // end position would differ from the first.
    mouse.drag (at (0.5f, 0.55f));
    mouse.drag (at (0.99f, 0.55f));
    EXPECT_EQ (editor->getPoints(), first) << "the same stamp for the whole drag";
    mouse.up (at (0.99f, 0.55f));

    // Starting at the opposite ends makes the first column set both values.
    float lo = 1.0f, hi = 0.0f;
    for (int c = 0; c < 16; ++c)
    {
        const auto v = controller().getState().wave.evaluate ((c + 0.5) / 16.0);
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
    // The drag covers just 0.05 in height, from 0.5 to 0.55, and is widened to 0.5 around its
    // middle: 0.525 - 0.25 = 0.275 and 0.525 + 0.25 = 0.775. Random values need not touch both
    // limits, so a spread of 0.4 is accepted.
    EXPECT_GE (hi - lo, 0.4f) << "widened to half the range";
    EXPECT_LE (hi, 0.775f + 1.0e-4f);
    EXPECT_GE (lo, 0.275f - 1.0e-4f);
    EXPECT_EQ (newestUndoLabel(), "Step Random");
}

TEST_F (WaveformEditorTest, StepColumnsFollowTheCountTheGridOrSixteen)
{
    editor->setTool (Tool::step);
    Mouse mouse (*editor);
    // Asks for the column under a pointer with no button down, so nothing is painted.
    const auto targetAt = [&] (float t) { return editor->stepTargetAt (mouse.event (at (t, 0.5f), 0)); };

    EXPECT_EQ (targetAt (0.99f).column, 15) << "no count, no grid: 16 columns";
    editor->stepColumnCount = 32;
    controller().setWaveGridX (8);
    // The tool's own count goes before the grid: 0.99 * 32 is 31.68, column 31, although the grid
    // is 8.
    EXPECT_EQ (targetAt (0.99f).column, 31);
    // Zero means no count of its own, so the grid's 8 columns apply and 0.99 * 8 = 7.92 falls in
    // column 7.
    editor->stepColumnCount = 0;
    EXPECT_EQ (targetAt (0.99f).column, 7);
}

TEST_F (WaveformEditorTest, MirroredStepsFillBothHalves)
{
    setMirror (true);
    editor->setTool (Tool::step);
    editor->stepColumnCount = 8;
    // Press and move share one spot, so a single column is painted. Column 1 of 8 has its mirror
    // in column 6, whose middle is 6.5 / 8.
    drag (at (1.5f / 8.0f, 0.9f), { at (1.5f / 8.0f, 0.9f) });
    EXPECT_NEAR (controller().getState().wave.evaluate (1.5 / 8.0), 0.9f, 0.01f);
    EXPECT_NEAR (controller().getState().wave.evaluate (6.5 / 8.0), 0.9f, 0.01f);
}

//==============================================================================
// Loop handles, timer and readout

TEST_F (WaveformEditorTest, AtAFullWindowTheFirstPointBeatsTheLoopGripOnlyWithPoints)
{
    // Puts the first point in the top left corner, exactly where the start grip lies while the
    // loop covers the whole cycle.
    load ({ { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f, 0.0f } });
    const auto corner = at (0.0f, 1.0f);

    editor->setTool (Tool::points);
    // -1 means no loop end is hit, which leaves the press to the point. With the pencil, points
    // cannot be grabbed and the grip wins.
    EXPECT_EQ (editor->getLoopHandles().endAt (corner), -1);
    editor->setTool (Tool::pencil);
    EXPECT_EQ (editor->getLoopHandles().endAt (corner), 0);
}

TEST_F (WaveformEditorTest, LoopTagsSitInsideANormalWindow)
{
    for (int end = 0; end < 2; ++end)
    {
        auto* param = LoopOverlay::endParameter (services(), 0, end);
        ASSERT_NE (param, nullptr);
        // The parameter takes a normalised value, so the plain percent is converted first.
        param->setValueNotifyingHost (param->convertTo0to1 (end == 0 ? 20.0f : 80.0f));
    }

    const auto start = at (0.2f, 0.5f).x, finish = at (0.8f, 0.5f).x;
    const auto plot = editor->plotArea();
    // Tries several heights within the tags, 12 units inside each marker, where a press must count
    // for the end that the tag belongs to.
    for (float y = 10.0f; y < 18.0f; y += 2.0f)
    {
        EXPECT_EQ (editor->getLoopHandles().endAt ({ start + 12.0f, y }), 0) << "the start's tag, inside";
        EXPECT_EQ (editor->getLoopHandles().endAt ({ finish - 12.0f, y }), 1) << "the end's tag, inside";
    }
    EXPECT_EQ (editor->getLoopHandles().endAt ({ start, plot.getBottom() - 5.0f }), 0) << "the marker runs down the plot";
}

TEST_F (WaveformEditorTest, TheEnginesOwnDotLeavesLaneTrailsEmpty)
{
    // With every lane off, the output set below can show up only as the engine's own dot.
    for (int lane = 0; lane < 4; ++lane)
        setPlain (ParamIDs::lane (lane, "enable"), 0.0f);
    setLaneOutput (0, 0.5f, 0.5f, 0.5f, true);

    // Several ticks, because a trail is filled by the timer and would have had time to start.
    for (int tick = 0; tick < 3; ++tick)
        editor->timerCallback();
    ASSERT_FALSE (editor->laneDots().empty()) << "the engine's own dot";
    // Trails are keyed by lane, so the engine's dot must not leave an entry under lane 0.
    EXPECT_EQ (editor->getLaneTrails().count (0), 0);

    setPlain (ParamIDs::lane (0, "enable"), 1.0f);
    setPlain (ParamIDs::lane (0, "tovrel"), 0.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->getLaneTrails().count (0), 1) << "a lane's dot feeds its trail";
}

TEST_F (WaveformEditorTest, TheReadoutShowsDegreesFreeAndBarsAndBeatsSynced)
{
    setPlain (ParamIDs::timing, 0.0f); // Free
    // 0.9999 of a turn is 359.96 degrees. It must be cut to 359, because rounding would show 360.
    for (const auto& [pos, degrees] : { std::pair { 0.0f, 0 }, std::pair { 0.5f, 180 }, std::pair { 0.9999f, 359 } })
    {
        setLanePosition (0, pos);
        setDisplayPosition (pos);
        EXPECT_EQ (editor->statusReading().degrees, degrees) << pos;
    }

    setPlain (ParamIDs::timing, 1.0f); // Sync
    setTempo (120.0, 4.0);
    setLanePosition (0, 0.5f);
    setDisplayPosition (0.5f);

    setPlain (ParamIDs::loopLength, 12.0f); // 1 bar
    auto reading = editor->statusReading();
    // Degrees are -1 while synced, to mark them as not in use.
    EXPECT_EQ (reading.degrees, -1);
    EXPECT_EQ (reading.bar, 1);
    // Beats count from one: half of a four-beat bar is two beats gone, so the third is playing.
    EXPECT_EQ (reading.beat, 3);
    EXPECT_EQ (reading.sixteenth, 0) << "no sixteenths from 2 beats up";

    setPlain (ParamIDs::loopLength, 6.0f); // 1/4
    reading = editor->statusReading();
    EXPECT_EQ (reading.beat, 1);
    // Half of a single beat is two sixteenths gone, so the reading is beat 1, third sixteenth.
    EXPECT_EQ (reading.sixteenth, 3);
}
} // namespace
