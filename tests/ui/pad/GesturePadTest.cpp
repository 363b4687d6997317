/*
 * Drives a GesturePad with simulated mouse, modifier and clock input, and checks what reaches the
 * active gesture, the undo history and the live cursor flags. Mouse events and time are separate
 * inputs: a drag moves the cursor, and advancing the pen clock makes the recorder take samples, so
 * a pen stroke of n milliseconds holds n + 1 of them. Points are mostly given in gesture units and
 * turned into pixels by the pad itself. Tests that need exact samples load a drawing through the
 * controller, and undo counts are compared with a baseline read after that set-up.
 */
#include "model/GestureMirror.h"
#include "params/ParamIDs.h"
#include "ui/support/FakeServicesFixture.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/pad/GesturePad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace UiTest;
using Tool = GesturePad::Tool;

class GesturePadTest : public FakeServicesFixture
{
protected:
    // The bounds are set before a test asks for a point, because the conversion between units and
    // pixels depends on the pad's area.
    GesturePadTest()
    {
        pad = std::make_unique<GesturePad> (services());
        pad->setBounds (0, 0, 235, 223);
        drawOnEmptyTovrel();
    }

    // Drops the pad while the base fixture, which supplied its services, is still whole. A test
    // may have reset the pad already; a second reset on an empty pointer does nothing.
    ~GesturePadTest() override { pad.reset(); }

    // Takes gesture units, with v growing upwards, and gives pixels in the pad. Values above 1 are
    // used on purpose to aim beyond the edge. The result holds for the current bounds.
    juce::Point<float> at (float u, float v) const { return pad->valueToScreen ({ u, v }); }

    // A pen drag from `from` to `to` over ms milliseconds, one drag step and one recorder
    // millisecond at a time; released unless told otherwise.
    void penDrag (juce::Point<float> from, juce::Point<float> to, int ms, int flags = left, bool release = true)
    {
        Mouse mouse (*pad);
        mouse.down (from, flags);
        for (int k = 1; k <= ms; ++k)
        {
            // The cursor moves before the clock does, so the sample of millisecond k sees the pen
            // k / ms of the way along, and the last one sees it at `to`.
            mouse.drag (from + (to - from) * (static_cast<float> (k) / static_cast<float> (ms)), flags);
            advancePen (1.0);
        }
        // Without the release the stroke stays open after this Mouse is gone, since the pad holds
        // the state of the press. The caller then sends the up event from a new Mouse, or destroys
        // the pad.
        if (release)
            mouse.up (to, flags);
    }

    // Writes the grid into the state tree with no undo manager, so it adds no undo step. A count
    // of 0 leaves that axis free even with snap on.
    void setGrid (bool snap, int x, int y)
    {
        stateTree().setProperty (GestureGrid::snapID(), snap, nullptr);
        stateTree().setProperty (GestureGrid::gridXID(), x, nullptr);
        stateTree().setProperty (GestureGrid::gridYID(), y, nullptr);
    }

    std::unique_ptr<GesturePad> pad;
};

//==============================================================================
// The pen

TEST_F (GesturePadTest, ADrawDragIsOneStrokeOfASamplePerMillisecondYUpAndClamped)
{
    const auto undoBefore = controller().undoCount();

    // From low left to beyond the top right corner of the pad.
    penDrag (at (0.1f, 0.2f), at (1.3f, 1.4f), 200);

    const auto& g = activeGesture();
    ASSERT_EQ (g.size(), 201) << "the pen-down sample and one per elapsed millisecond";
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_EQ (g.strokeStartIndices(), std::vector<int> { 0 });

    EXPECT_NEAR (g.x.front(), 0.1f, 1.0e-4f);
    EXPECT_NEAR (g.y.front(), 0.2f, 1.0e-4f);
    // Sample i is taken i milliseconds in: sample 10 lies at 0.2 + 1.2 * 10 / 200 = 0.26 and
    // sample 50 at 0.5, both before y reaches the edge.
    EXPECT_GT (g.y[50], g.y[10]) << "up the pad is up in the gesture";
    // The pen passes x = 1 at millisecond 150 and y = 1 at about 133, so the tail of the stroke
    // must be held on the edge, not dropped.
    EXPECT_FLOAT_EQ (g.x.back(), 1.0f);
    EXPECT_FLOAT_EQ (g.y.back(), 1.0f);
    for (int i = 0; i < g.size(); ++i)
        ASSERT_TRUE (g.x[(size_t) i] >= 0.0f && g.x[(size_t) i] <= 1.0f && g.y[(size_t) i] >= 0.0f && g.y[(size_t) i] <= 1.0f) << i;

    EXPECT_FALSE (liveCursor().penDown.load());
    EXPECT_FALSE (liveCursor().recording.load());
}

TEST_F (GesturePadTest, WithSnapAndFourColumnsTheCursorAndTheSamplesLandOnQuarters)
{
    setGrid (true, 4, 0);

    Mouse mouse (*pad);
    mouse.down (at (0.1f, 0.33f));
    // Quarter lines lie at 0, 0.25, 0.5, 0.75 and 1, and 0.1 is nearer to 0 than to 0.25. The snap
    // applies from the press, before any drag.
    EXPECT_FLOAT_EQ (liveCursor().getX(), 0.0f);
    EXPECT_NEAR (liveCursor().getY(), 0.33f, 1.0e-4f) << "no rows: y stays free";

    for (int k = 1; k <= 60; ++k)
    {
        mouse.drag (at (0.1f + 0.0135f * static_cast<float> (k), 0.33f));
        advancePen (1.0);
    }
    mouse.up (at (0.91f, 0.33f));

    const auto& g = activeGesture();
    ASSERT_EQ (g.size(), 61);
    // A value on a quarter line gives a whole number when multiplied by 4.
    for (const auto x : g.x)
        ASSERT_FLOAT_EQ (x * 4.0f, std::round (x * 4.0f)) << x;
    // The last drag is at 0.1 + 0.0135 * 60 = 0.91, past the midpoint 0.875 between the last two
    // lines, so it goes to 1.
    EXPECT_FLOAT_EQ (g.x.back(), 1.0f);
    EXPECT_NEAR (g.y.back(), 0.33f, 1.0e-4f);
}

TEST_F (GesturePadTest, MirrorBothMakesFourStrokesInOneStep)
{
    stateTree().setProperty (GestureMirror::propertyID(), "Both", nullptr);
    const auto undoBefore = controller().undoCount();

    penDrag (at (0.1f, 0.2f), at (0.4f, 0.3f), 30);

    const auto& g = activeGesture();
    // Each of the four strokes has 31 samples, the pen-down one and 30 timed ones, so they start
    // at multiples of 31.
    EXPECT_EQ (g.size(), 4 * 31);
    EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 31, 62, 93 }));
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    // Sample 31 opens the second stroke. It mirrors the first sample's x of 0.1 to 1 - 0.1 = 0.9.
    EXPECT_NEAR (g.x[31], 0.9f, 1.0e-4f) << "the left/right copy";
}

TEST_F (GesturePadTest, WithNothingToRecordIntoThePenOnlyMovesTheCursor)
{
    struct Row
    {
        const char* name;
        std::function<void()> setUp;
    };

    const Row rows[] = {
        { "full gesture", [this]
          {
              // Filled up to maxSamples, the gesture has no room for even the pen-down sample.
              TovrelDrawing full;
              for (int i = 0; i < GestureData::maxSamples; ++i)
                  full.gesture.append (0.5f, 0.5f, i == 0);
              controller().loadTovrelDrawing (full, TovrelMode::tovrel, "Load");
          } },
        { "LFO engine", [this] { controller().setTovrelMode (0, TovrelMode::lfo); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        drawOnEmptyTovrel();
        row.setUp();
        // Both baselines are read after the row's set-up, which changes the drawing or its mode
        // itself. The drawing is held as a copy, so it can't follow later changes.
        const auto before = controller().getDrawingState().drawings[0];
        const auto undoBefore = controller().undoCount();

        penDrag (at (0.2f, 0.2f), at (0.7f, 0.6f), 40, left, false);
        EXPECT_TRUE (liveCursor().penDown.load()) << "the lanes follow the pen";
        EXPECT_FALSE (liveCursor().recording.load());
        EXPECT_NEAR (liveCursor().getX(), 0.7f, 1.0e-4f);
        EXPECT_NEAR (liveCursor().getY(), 0.6f, 1.0e-4f);

        // The release comes from a new Mouse and still ends the press that penDrag left open.
        Mouse (*pad).up (at (0.7f, 0.6f));
        EXPECT_FALSE (liveCursor().penDown.load());
        EXPECT_EQ (controller().getDrawingState().drawings[0], before);
        EXPECT_EQ (controller().undoCount(), undoBefore);
    }
}

TEST_F (GesturePadTest, TheCursorToolMovesOnlyTheCursorOnTheGrid)
{
    setGrid (true, 8, 8);
    pad->setTool (Tool::cursor);
    const auto undoBefore = controller().undoCount();

    penDrag (at (0.1f, 0.1f), at (0.52f, 0.8f), 50, left, false);
    EXPECT_TRUE (liveCursor().penDown.load());
    EXPECT_FALSE (liveCursor().recording.load());
    // With eight columns and rows, 0.52 * 8 = 4.16 goes to 4, giving 0.5, and 0.8 * 8 = 6.4 goes
    // to 6, giving 0.75.
    EXPECT_FLOAT_EQ (liveCursor().getX(), 0.5f);
    EXPECT_FLOAT_EQ (liveCursor().getY(), 0.75f);

    Mouse (*pad).up (at (0.52f, 0.8f));
    EXPECT_FALSE (liveCursor().penDown.load());
    // The pen clock ran for 50 ms during the drag, so an active recorder would have left samples
    // here.
    EXPECT_TRUE (activeGesture().empty());
    EXPECT_EQ (controller().undoCount(), undoBefore);
}

TEST_F (GesturePadTest, DestroyingThePadMidStrokeStoresTheStrokeAndLowersTheFlags)
{
    penDrag (at (0.3f, 0.3f), at (0.6f, 0.5f), 50, left, false);
    EXPECT_TRUE (liveCursor().recording.load());

    // The recorder and the live cursor outlive the pad, so its destructor has to end the stroke;
    // otherwise recording would go on with no release to stop it.
    pad.reset();

    EXPECT_EQ (activeGesture().size(), 51);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_FALSE (liveCursor().penDown.load());
    EXPECT_FALSE (liveCursor().recording.load());
    EXPECT_FALSE (controller().getRecorder().isStrokeActive());
}

//==============================================================================
// Straight lines

TEST_F (GesturePadTest, AnAltDragDrawsALineOfOneLoopsSamples)
{
    struct Row
    {
        const char* name;
        bool synced;
        int loopLength; // index into the loop lengths
        float rateHz;
        double tempo;
        float length; // of the drag, units
        int expected; // samples, 0 for nothing drawn
    };

    // The expected count is the loop's length in milliseconds. One bar at 120 BPM is 4 * 500 =
    // 2000, and 0.5 Hz is 1000 / 0.5 = 2000. Sixteen bars at 60 BPM would be 64 * 1000 = 64000 and
    // stop at 60000. The last row's 0.004 units is less than one pixel on this pad.
    const Row rows[] = {
        { "one bar at 120 BPM", true, 12, 1.0f, 120.0, 0.5f, 2000 },
        { "free at 0.5 Hz", false, 12, 0.5f, 120.0, 0.5f, 2000 },
        { "sixteen bars at 60 BPM, capped", true, 25, 1.0f, 60.0, 0.5f, 60000 },
        { "no tempo published: 120 BPM", true, 6, 1.0f, 0.0, 0.5f, 500 },
        { "too short to draw", true, 12, 1.0f, 120.0, 0.004f, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        drawOnEmptyTovrel();
        setPlain (ParamIDs::timing, row.synced ? 1.0f : 0.0f); // Free, Sync
        setPlain (ParamIDs::loopLength, static_cast<float> (row.loopLength));
        setPlain (ParamIDs::rate, row.rateHz);
        setTempo (row.tempo);
        const auto undoBefore = controller().undoCount();

        Mouse mouse (*pad);
        mouse.down (at (0.2f, 0.3f), left | alt);
        mouse.drag (at (0.2f + row.length * 0.5f, 0.3f), left | alt);
        mouse.drag (at (0.2f + row.length, 0.3f), left | alt);
        EXPECT_FALSE (liveCursor().penDown.load()) << "a line is not the pen";
        mouse.up (at (0.2f + row.length, 0.3f), left | alt);

        const auto& g = activeGesture();
        ASSERT_EQ (g.size(), row.expected);
        // The empty row must stop here, because front() and back() below need at least one sample.
        if (row.expected == 0)
        {
            EXPECT_EQ (controller().undoCount(), undoBefore);
            continue;
        }

        EXPECT_EQ (newestUndoLabel(), "Draw Line");
        EXPECT_NEAR (g.x.front(), 0.2f, 1.0e-4f);
        EXPECT_NEAR (g.x.back(), 0.2f + row.length, 1.0e-4f);
        EXPECT_NEAR (g.y.back(), 0.3f, 1.0e-4f);
    }
}

//==============================================================================
// Routing

TEST_F (GesturePadTest, ShiftAloneOverThePadMakesSelectEffective)
{
    int changes = 0;
    pad->onEffectiveToolChanged = [&] { ++changes; };
    Mouse mouse (*pad);

    // The pointer has to be over the pad first, since Shift has no effect on the tool otherwise.
    mouse.move (at (0.5f, 0.5f));
    ASSERT_EQ (pad->getEffectiveTool(), Tool::draw);

    struct Row
    {
        const char* name;
        int flags;
        Tool effective;
    };

    const Row rows[] = {
        { "Shift", shift, Tool::select },
        { "Shift and Alt", shift | alt, Tool::draw },
        { "Shift and Command", shift | cmd, Tool::draw },
        { "Shift and Control", shift | ctrl, Tool::select },
        { "none", 0, Tool::draw },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto before = pad->getEffectiveTool();
        const auto changesBefore = changes;
        changeModifiers (*pad, row.flags);
        EXPECT_EQ (pad->getEffectiveTool(), row.effective);
        EXPECT_EQ (pad->getChosenTool(), Tool::draw);
        // The callback fires once for a real change and stays silent if the tool remains the same.
        // Going from Shift and Alt to Shift and Command keeps Draw, so that row expects 0.
        EXPECT_EQ (changes - changesBefore, before != row.effective ? 1 : 0);
    }

    // Shift is still held when the pointer leaves, so it is the exit alone that brings Draw back.
    changeModifiers (*pad, shift);
    mouse.exit (at (0.5f, 0.5f));
    EXPECT_EQ (pad->getEffectiveTool(), Tool::draw) << "off the pad Shift means nothing";

    changes = 0;
    pad->setTool (Tool::erase);
    EXPECT_EQ (pad->getEffectiveTool(), Tool::erase);
    // The effective tool did go from Draw to Erase, but through setTool, whose caller already
    // knows of it; the callback reports changes made by modifiers and the pointer.
    EXPECT_EQ (changes, 0) << "choosing a tool is not an effective-tool change";
}

TEST_F (GesturePadTest, ADoubleClickWithDrawOrCursorClearsTheGesture)
{
    for (const auto tool : { Tool::draw, Tool::cursor })
    {
        SCOPED_TRACE (static_cast<int> (tool));
        drawOnEmptyTovrel();
        // The stroke is made with Draw in both rounds, as the cursor tool records nothing.
        pad->setTool (Tool::draw);
        penDrag (at (0.2f, 0.2f), at (0.5f, 0.5f), 20);
        ASSERT_FALSE (activeGesture().empty());

        pad->setTool (tool);
        Mouse (*pad).doubleClick (at (0.4f, 0.4f));
        EXPECT_TRUE (activeGesture().empty());
        EXPECT_EQ (newestUndoLabel(), "Clear");
    }
}

TEST_F (GesturePadTest, AClickOffTheSelectionOnlyDropsItAndItsDoubleClickClearsNothing)
{
    penDrag (at (0.2f, 0.2f), at (0.5f, 0.5f), 20);
    const auto drawn = activeGesture();
    const auto undoBefore = controller().undoCount();
    // Sets sample indices directly instead of dragging a selection box. The stroke has 21 samples,
    // so 3 to 5 exist.
    pad->selectTool.selected = { 3, 4, 5 };

    // The first click lands away from the selected samples and drops the selection. The second
    // must not then count as a double click on an unselected pad, which would clear the gesture.
    Mouse (*pad).doubleClick (at (0.9f, 0.9f));

    EXPECT_TRUE (pad->selectTool.selected.empty());
    EXPECT_EQ (activeGesture(), drawn) << "neither a stroke nor a Clear";
    EXPECT_EQ (controller().undoCount(), undoBefore);
    EXPECT_FALSE (liveCursor().penDown.load());
}

TEST_F (GesturePadTest, ShiftFreesTheGridButConstrainsOnlyWithSelectChosen)
{
    setGrid (true, 4, 4);
    TovrelDrawing drawing;
    for (int i = 0; i < 5; ++i)
        drawing.gesture.append (0.25f + 0.05f * (float) i, 0.25f + 0.05f * (float) i, i == 0);
    controller().loadTovrelDrawing (drawing, TovrelMode::tovrel, "Load");

    struct Row
    {
        const char* name;
        Tool chosen;
        int flags;
        float spanX, spanY; // after the top-right handle went 30 px right and 4 px up
    };

    const auto w = pad->padArea().getWidth(), h = pad->padArea().getHeight();
    // The five samples span 0.25 to 0.45 on both axes, a square of 0.2. Uniform scaling gives y
    // the same growth as x, 30 / w, although the pointer rose by just 4 px. On the quarter grid
    // the corner goes to 0.5 on both axes, so the span is 0.25.
    const Row rows[] = {
        { "Select chosen, Shift: free and uniform", Tool::select, shift, 0.2f + 30.0f / w, 0.2f + 30.0f / w },
        { "Draw chosen, Shift: free, not uniform", Tool::draw, shift, 0.2f + 30.0f / w, 0.2f + 4.0f / h },
        { "Select chosen: on the grid", Tool::select, 0, 0.25f, 0.25f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        pad->setTool (row.chosen);
        pad->selectTool.selected = { 0, 1, 2, 3, 4 };
        // The selection was assigned by hand, so remember() is called by hand too, before the box
        // is read and dragged.
        pad->selectTool.remember();
        const auto corner = pad->selectTool.boxOnScreen (pad->padArea()).getTopRight();
        const auto undoBefore = controller().undoCount();

        Mouse mouse (*pad);
        // The hover carries the modifiers, so with Draw chosen Shift has already made Select
        // effective when the button goes down.
        mouse.move (corner, row.flags);
        ASSERT_EQ (pad->getEffectiveTool(), Tool::select);
        mouse.down (corner, left | row.flags);
        // Screen y grows downwards, so -4 is 4 px up.
        mouse.drag (corner + juce::Point<float> { 30.0f, -4.0f }, left | row.flags);
        mouse.up (corner + juce::Point<float> { 30.0f, -4.0f }, left | row.flags);

        const auto& g = activeGesture();
        EXPECT_NEAR (g.x[4] - g.x[0], row.spanX, 1.0e-4f);
        EXPECT_NEAR (g.y[4] - g.y[0], row.spanY, 1.0e-4f);
        EXPECT_EQ (controller().undoCount(), undoBefore + 1);
        EXPECT_EQ (newestUndoLabel(), "Scale Selection");
        // Takes the scaling back, so the next row starts from the same 0.2 span.
        controller().swapWithHistory (true);
    }
}

TEST_F (GesturePadTest, AnAltDragBendsAnOfferedRunElseDrawsALine)
{
    TovrelDrawing drawing;
    for (int i = 0; i <= 40; ++i)
        drawing.gesture.append (0.2f + 0.015f * (float) i, 0.5f, i == 0);
    controller().loadTovrelDrawing (drawing, TovrelMode::tovrel, "Load");
    const auto undoBefore = controller().undoCount();
    Mouse mouse (*pad);

    // This presses on the middle of the loaded run and releases without moving.
    mouse.click (at (0.5f, 0.5f), left | alt);
    EXPECT_EQ (controller().undoCount(), undoBefore) << "a bend that moved nothing makes no step";

    mouse.down (at (0.5f, 0.5f), left | alt);
    mouse.drag (at (0.5f, 0.6f), left | alt);
    mouse.up (at (0.5f, 0.6f), left | alt);
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Bend Line");
    // Sample 20 is at x = 0.2 + 0.015 * 20 = 0.5, right under the pointer, so it follows the drag
    // to 0.6. A bend moves existing samples and adds none.
    EXPECT_NEAR (activeGesture().y[20], 0.6f, 1.0e-3f);
    EXPECT_EQ (activeGesture().size(), 41);

    // Far above the run there is no line to bend, so the same Alt drag falls back to drawing one.
    mouse.down (at (0.2f, 0.8f), left | alt);
    mouse.drag (at (0.4f, 0.9f), left | alt);
    mouse.up (at (0.4f, 0.9f), left | alt);
    EXPECT_EQ (newestUndoLabel(), "Draw Line") << "nothing to bend there";
}

TEST_F (GesturePadTest, APlainDragPullsAFreeEndOntoTheGridAndACommandDragDrawsFromIt)
{
    setGrid (true, 4, 4);
    TovrelDrawing drawing;
    for (int i = 0; i <= 40; ++i) // hand-drawn: wiggling, so it has no corners
        drawing.gesture.append (0.2f + 0.01f * (float) i, 0.5f + (i % 2 == 1 ? 0.01f : 0.0f), i == 0);
    controller().loadTovrelDrawing (drawing, TovrelMode::tovrel, "Load");
    Mouse mouse (*pad);

    // The press is on the last sample, at x = 0.2 + 0.01 * 40 = 0.6. The release at (0.73, 0.52)
    // is nearest to the grid point (0.75, 0.5).
    mouse.down (at (0.6f, 0.5f));
    mouse.drag (at (0.73f, 0.52f));
    mouse.up (at (0.73f, 0.52f));
    EXPECT_EQ (newestUndoLabel(), "Move Line End");
    EXPECT_EQ (activeGesture().size(), 41);
    EXPECT_NEAR (activeGesture().x[40], 0.75f, 1.0e-5f);
    EXPECT_NEAR (activeGesture().y[40], 0.5f, 1.0e-5f);
    // Compared exactly, not within a tolerance: the other end must keep its very value.
    EXPECT_EQ (activeGesture().x[0], 0.2f) << "the far end holds";

    // Starts on the end that was just moved. Command keeps the press from grabbing it, so 31 new
    // samples are appended behind the 41.
    penDrag (at (0.75f, 0.5f), at (0.9f, 0.8f), 30, left | cmd);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
    EXPECT_EQ (activeGesture().size(), 41 + 31);
    EXPECT_NEAR (activeGesture().x[40], 0.75f, 1.0e-5f) << "the end stays where it was";
}

TEST_F (GesturePadTest, ACornerWinsOverAFreeEndAndLandsOnTheGrid)
{
    setGrid (true, 4, 4);
    TovrelDrawing drawing;
    for (int i = 0; i <= 20; ++i) // evenly spaced and straight: both ends are corners and free
        drawing.gesture.append (0.2f + 0.02f * (float) i, 0.5f, i == 0);
    controller().loadTovrelDrawing (drawing, TovrelMode::tovrel, "Load");
    Mouse mouse (*pad);

    mouse.down (at (0.6f, 0.5f));
    mouse.drag (at (0.73f, 0.27f));
    mouse.up (at (0.73f, 0.27f));
    // The pressed sample is both a corner and a free end, and the label tells which handling took
    // it: a free end would have given "Move Line End".
    EXPECT_EQ (newestUndoLabel(), "Move Point");
    EXPECT_NEAR (activeGesture().x[20], 0.75f, 1.0e-5f);
    EXPECT_NEAR (activeGesture().y[20], 0.25f, 1.0e-5f);
    EXPECT_NEAR (activeGesture().x[0], 0.2f, 1.0e-6f);
}

TEST_F (GesturePadTest, ATinyPadDividesByOne)
{
    pad->setBounds (0, 0, 20, 10);
    const auto area = pad->padArea();
    EXPECT_EQ (area.getWidth(), 0.0f);
    EXPECT_EQ (area.getHeight(), 0.0f);
    // A zero width or height counts as 1 in the division, so a pixel is worth one unit and the
    // result stays finite.
    EXPECT_EQ (pad->screenToValue ({ 28.0f, 6.5f }), (juce::Point<float> { 1.0f, 1.0f }));

    // Given in raw pixels, since an area without size can't spread gesture units over the screen.
    penDrag ({ 5.0f, 5.0f }, { 15.0f, 2.0f }, 10);
    for (const auto x : activeGesture().x)
        EXPECT_TRUE (x >= 0.0f && x <= 1.0f);
    EXPECT_EQ (activeGesture().size(), 11);
}

// A tool key pressed mid-stroke (the card calls setTool) used to hand the release to the new
// tool, so the pen went on recording, or a straight line stayed pending.
TEST_F (GesturePadTest, EveryReleaseFinishesThePenWhateverToolIsInForce)
{
    for (const auto tool : { Tool::select, Tool::shape, Tool::erase })
    {
        SCOPED_TRACE (static_cast<int> (tool));
        drawOnEmptyTovrel();
        pad->setTool (Tool::draw);

        penDrag (at (0.2f, 0.2f), at (0.5f, 0.4f), 100, left, false);
        // Changes the tool while the button is still held, so the release below arrives with
        // another tool in force.
        pad->setTool (tool);
        Mouse (*pad).up (at (0.5f, 0.4f));

        EXPECT_EQ (activeGesture().size(), 101);
        EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
        EXPECT_FALSE (controller().getRecorder().isStrokeActive());
        EXPECT_FALSE (liveCursor().penDown.load());
        EXPECT_FALSE (liveCursor().recording.load());

        // Half a second more on the clock would add up to 500 samples if the recorder were still
        // running.
        advancePen (500.0);
        EXPECT_EQ (activeGesture().size(), 101) << "nothing more is recorded";
    }

    // A line dropped by a tool change does not come back at the next release.
    drawOnEmptyTovrel();
    pad->setTool (Tool::draw);
    Mouse mouse (*pad);
    mouse.down (at (0.2f, 0.2f), left | alt);
    mouse.drag (at (0.8f, 0.2f), left | alt);
    // Leaving Draw drops the pending line, so the release that follows has nothing to finish.
    pad->setTool (Tool::select);
    mouse.up (at (0.8f, 0.2f), left | alt);
    pad->setTool (Tool::draw);
    // A line still pending would be drawn by this stroke's release and show up as extra samples
    // beyond the 11.
    penDrag (at (0.3f, 0.6f), at (0.4f, 0.6f), 10);

    EXPECT_EQ (activeGesture().size(), 11) << "one pen stroke and no line";
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");
}

TEST_F (GesturePadTest, ShowsTheActiveGestureAtEitherDisplayScale)
{
    penDrag (at (0.1f, 0.5f), at (0.9f, 0.5f), 100);
    const auto& p = Theme::skinPalette;

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto shot = paintAtScale (*pad, scale);
        // The pad works in logical pixels and the picture in scaled ones, so each position read
        // from the picture is multiplied by the scale.
        const auto line = at (0.5f, 0.5f) * scale;
        // Searches a small box, not a single pixel, so rounding and soft line edges don't decide
        // the result.
        const auto around = juce::Rectangle<int> (juce::roundToInt (line.x) - 2, juce::roundToInt (line.y) - 3, 4, 6);

        EXPECT_EQ (shot.getWidth(), juce::roundToInt (235 * scale));
        EXPECT_TRUE (near (strongestInk (shot, around, p.background), p.engine1, 8)) << "the stroke in engine 1's colour";
        EXPECT_GT (difference (shot.getPixelAt (juce::roundToInt (line.x), juce::roundToInt (at (0.5f, 0.2f).y * scale)), p.engine1), 200)
            << "the pad's ground away from it";
    }
}
} // namespace
