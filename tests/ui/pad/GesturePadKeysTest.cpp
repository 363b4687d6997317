/*
 * Runs a real pad through synthetic mouse and key events and checks the gesture, the selection,
 * the undo history and the cursor that result. A test usually puts a gesture into the controller,
 * writes sample indices straight into the pad's select tool, sends a key or click, and then reads
 * the controller back. Copy and paste meet only through the pasteboard, which is process-wide
 * state held in memory while a test runs. A key's return value matters as much as its effect: true
 * means the pad used it, false lets it travel on to the editor.
 */
#include "model/GestureMirror.h"
#include "model/GestureSelection.h"
#include "platform/Pasteboard.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/pad/GesturePad.h"
#include "ui/support/FakeServicesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace
{
using namespace UiTest;
using Tool = GesturePad::Tool;

// A shown pad wider than high (plot 392.5 x 199.5) on an in-memory pasteboard.
class GesturePadKeys : public FakeServicesFixture
{
protected:
    GesturePadKeys()
    {
        // The switch to the in-memory pasteboard is global, so it comes before the pad exists and
        // the destructor has to undo it.
        Pasteboard::useMemoryForTests (true);
        drawOnEmptyTovrel();
        pad = std::make_unique<GesturePad> (services());
        pad->setBounds (0, 0, 427, 222);
        // A hidden pad refuses to copy, so the copy tests depend on this.
        pad->setVisible (true);
        pad->onEffectiveToolChanged = [this]
        { ++effectiveToolCalls; };
    }

    ~GesturePadKeys() override
    {
        // The pad goes first, because its end can still commit an open erase; the controller and
        // the in-memory pasteboard are both still there at this point.
        pad.reset();
        Pasteboard::useMemoryForTests (false);
    }

    juce::Point<float> at (float u, float v) const { return pad->valueToScreen ({ u, v }); }

    // Replaces engine `engine`'s gesture without an undo step; engine 0 stays active.
    void setGesture (GestureData gesture, int engine = 0)
    {
        // This is a copy of the whole state, so the change reaches the controller only through
        // restoreState. The active engine is part of what a restore may set, hence the explicit
        // choice of engine 0 afterwards.
        auto state = controller().getDrawingState();
        state.drawings[static_cast<size_t> (engine)].gesture = std::move (gesture);
        controller().restoreState (std::move (state));
        controller().setActiveTovrel (0);
    }

    static GestureData line (juce::Point<float> a, juce::Point<float> b, int n)
    {
        GestureData g;
        for (int k = 0; k < n; ++k)
        {
            // Both ends are included: nine samples from 0.1 to 0.9 are 0.1 apart. The divisor is
            // held at 1 or more, so n = 1 gives the single point a instead of a division by zero.
            const auto p = a + (b - a) * (static_cast<float> (k) / static_cast<float> (std::max (n - 1, 1)));
            g.append (p.x, p.y, k == 0);
        }
        return g;
    }

    // A single stroke of n samples on one spot, for tests where only the number of samples counts,
    // such as those near maxSamples.
    static GestureData filled (int n)
    {
        GestureData g;
        for (int k = 0; k < n; ++k)
            g.append (0.5f, 0.5f, k == 0);
        return g;
    }

    void setGrid (bool snap, int x, int y)
    {
        // The null undo manager keeps these settings out of the undo history, so they cannot
        // disturb the step counts that the tests compare.
        stateTree().setProperty (GestureGrid::snapID(), snap, nullptr);
        stateTree().setProperty (GestureGrid::gridXID(), x, nullptr);
        stateTree().setProperty (GestureGrid::gridYID(), y, nullptr);
    }

    // A marquee over the whole pad with the Select tool: every sample, and the press records the
    // grid the arrows step by.
    void selectAllByMarquee()
    {
        // Call setGrid before this helper: a grid changed after the press would not be the one the
        // arrows use. The drag runs from one pixel inside the top-left corner to the last pixel of
        // the 427 x 222 pad.
        pad->setTool (Tool::select);
        Mouse mouse (*pad);
        mouse.down ({ 1.0f, 1.0f });
        mouse.drag ({ 200.0f, 100.0f });
        mouse.drag ({ 426.0f, 221.0f });
        mouse.up ({ 426.0f, 221.0f });
    }

    // A reference into the pad's own tool, so a test can also place what a marquee would not give:
    // unsorted, repeated or out-of-range indices. It dangles once the pad is reset.
    std::vector<int>& selected() { return pad->selectTool.selected; }

    static std::vector<int> range (int first, int count)
    {
        std::vector<int> r (static_cast<size_t> (count));
        std::iota (r.begin(), r.end(), first);
        return r;
    }

    static bool isClosed (const juce::Path& path)
    {
        // One closed sub-path is enough for true; an empty path counts as open.
        juce::Path::Iterator it (path);
        while (it.next())
            if (it.elementType == juce::Path::Iterator::closePath)
                return true;
        return false;
    }

    std::unique_ptr<GesturePad> pad;
    int effectiveToolCalls = 0;
};

//==============================================================================
// Copy

TEST_F (GesturePadKeys, CopyWritesOneLineOfJsonAndTheSelectionMarker)
{
    GestureData g;
    g.append (0.25f, 0.1f, true);
    g.append (0.5f, 0.2f, false);
    setGesture (g);
    selected() = { 1, 0, 1 }; // unsorted, with a repeat

    ASSERT_TRUE (pad->copySelection());
    // The indices { 1, 0, 1 } come out as two samples in drawing order, so the copy sorts them and
    // drops the repeat. Coordinates carry five decimals, and start is 1 where a stroke begins and
    // 0 where the sample continues it.
    EXPECT_EQ (Pasteboard::readText(),
               R"({"tovrelLFO":"selection","version":1,"x":[0.25000,0.50000],"y":[0.10000,0.20000],"start":[1,0]})");
    EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::selectionMarker));
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
}

TEST_F (GesturePadKeys, ACopiedFragmentStartsAStrokeAfterEveryGap)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.9f, 0.9f }, 9));
    selected() = { 3, 4, 7 };

    ASSERT_TRUE (pressKey (*pad, key ('c', cmd)));
    // Sample 3 opens the fragment, 4 follows it directly and 7 comes after the gap at 5 and 6,
    // which gives 1, 0, 1. Without the second 1 a paste would join 4 to 7 with a line.
    EXPECT_TRUE (Pasteboard::readText().endsWith (R"("start":[1,0,1]})")) << Pasteboard::readText();
}

TEST_F (GesturePadKeys, NothingIsCopiedFromAHiddenOrBusyPadOrWithoutASelection)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.9f, 0.9f }, 9));
    // Serves as a sentinel: any copy that went through would replace this text, which the last
    // line checks for.
    Pasteboard::writeForeignTextForTests ("kept");

    EXPECT_FALSE (pad->copySelection()) << "no selection";

    // The gesture has samples 0 to 8. The refused copy still has an effect here, as it clears the
    // stale selection.
    selected() = { 20 }; // past the gesture: dropped first
    EXPECT_FALSE (pad->copySelection());
    EXPECT_TRUE (selected().empty());

    selected() = { 2 };
    pad->setVisible (false);
    EXPECT_FALSE (pad->copySelection());
    pad->setVisible (true);

    Mouse mouse (*pad);
    mouse.down (at (0.5f, 0.05f));
    // Set again after the press, so that the refusal can only come from the held button and not
    // from a selection the press has dropped.
    selected() = { 2 };
    EXPECT_FALSE (pad->copySelection()) << "a button is down";
    mouse.up (at (0.5f, 0.05f));

    EXPECT_EQ (Pasteboard::readText(), "kept");
}

//==============================================================================
// Paste

TEST_F (GesturePadKeys, TextsThatHoldNoSelectionChangeNothing)
{
    const juce::String ok = R"({"tovrelLFO":"selection","version":1,"x":[0.2,0.3],"y":[0.2,0.3],"start":[1,0]})";
    // Builds a JSON array of n equal numbers as text, which is how the row with too many entries
    // gets its three arrays.
    const auto numbers = [] (int n)
    {
        juce::StringArray values;
        for (int k = 0; k < n; ++k)
            values.add ("0.5");
        return "[" + values.joinIntoString (",") + "]";
    };
    // One entry more than a gesture can hold. The same text serves for x, y and start, so their
    // lengths agree.
    const auto many = numbers (GestureData::maxSamples + 1);

    struct Row
    {
        const char* name;
        juce::String text;
    };
    // The rows are small departures from the well-formed text above. 1e999 is valid JSON but too
    // large for a double, and the last row is good text followed by 17 x 1048576 spaces, so only
    // its size speaks against it.
    const Row rows[] = {
        { "plain text", "hello" },
        { "no tag", R"({"version":1,"x":[0.2],"y":[0.2],"start":[1]})" },
        { "another tag", R"({"tovrelLFO":"drawing","version":1,"x":[0.2],"y":[0.2],"start":[1]})" },
        { "version 2", R"({"tovrelLFO":"selection","version":2,"x":[0.2],"y":[0.2],"start":[1]})" },
        { "no version", R"({"tovrelLFO":"selection","x":[0.2],"y":[0.2],"start":[1]})" },
        { "a string in x", R"({"tovrelLFO":"selection","version":1,"x":["0.2"],"y":[0.2],"start":[1]})" },
        { "unequal lengths", R"({"tovrelLFO":"selection","version":1,"x":[0.2,0.3],"y":[0.2],"start":[1,0]})" },
        { "no start", R"({"tovrelLFO":"selection","version":1,"x":[0.2],"y":[0.2]})" },
        { "empty x", R"({"tovrelLFO":"selection","version":1,"x":[],"y":[],"start":[]})" },
        { "a non-finite entry", R"({"tovrelLFO":"selection","version":1,"x":[1e999],"y":[0.2],"start":[1]})" },
        { "malformed", R"({"tovrelLFO":"selection","version":1,"x":[0.2],"y":[0.2],"start":[1])" },
        { "an array, not an object", R"([{"tovrelLFO":"selection"}])" },
        { "60001 entries", R"({"tovrelLFO":"selection","version":1,"x":)" + many + R"(,"y":)" + many + R"(,"start":)" + many + "}" },
        { "oversize", ok + juce::String::repeatedString (" ", 17 << 20) },
    };

    setGesture (line ({ 0.1f, 0.1f }, { 0.4f, 0.4f }, 4));
    const auto before = activeGesture();
    const auto undoBefore = controller().undoCount();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Pasteboard::writeForeignTextForTests (row.text);
        // Both ways in are tried, the direct call and the key. The tool must stay on Draw as well,
        // because a paste that succeeds switches to Select.
        EXPECT_FALSE (pad->pasteSelection());
        EXPECT_FALSE (pressKey (*pad, key ('v', cmd))) << "Cmd+V goes on to the editor";
        EXPECT_EQ (activeGesture(), before);
        EXPECT_EQ (controller().undoCount(), undoBefore);
        EXPECT_EQ (pad->getChosenTool(), Tool::draw);
    }

    // The control case: it shows that the rows were refused for their content and not because this
    // pad would refuse every paste.
    Pasteboard::writeForeignTextForTests (ok);
    EXPECT_TRUE (pad->pasteSelection()) << "the well-formed text beside them pastes";
}

TEST_F (GesturePadKeys, APasteLandsOneStepAwayOrBackFromANearEdge)
{
    struct Row
    {
        const char* name;
        int gridX, gridY;
        std::vector<juce::Point<float>> fragment;
        juce::Point<float> offset;
    };
    // Without a grid the step is 0.05, with one it is a cell: 1/8 = 0.125 across and 1/4 = 0.25
    // up. Each axis is decided alone: a fragment reaching 1.0 has no room for +0.05 and goes back
    // by 0.05, and one spanning 0 to 1 fits neither way and stays at 0.
    const Row rows[] = {
        { "no grid, room up and right", 0, 0, { { 0.2f, 0.3f }, { 0.4f, 0.5f } }, { 0.05f, 0.05f } },
        { "touching x = 1 and y = 1", 0, 0, { { 0.7f, 0.6f }, { 1.0f, 1.0f } }, { -0.05f, -0.05f } },
        { "as wide as the pad", 0, 0, { { 0.0f, 0.3f }, { 1.0f, 0.5f } }, { 0.0f, 0.05f } },
        { "grid X 8, Y 4", 8, 4, { { 0.2f, 0.3f }, { 0.4f, 0.5f } }, { 0.125f, 0.25f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        setGesture ({});
        setGrid (false, row.gridX, row.gridY); // the divisions count whether or not the pen snaps

        GestureData fragment;
        for (size_t k = 0; k < row.fragment.size(); ++k)
            fragment.append (row.fragment[k].x, row.fragment[k].y, k == 0);
        // The fragment is put on the pad and copied from there, so the paste lands beside its own
        // original.
        setGesture (fragment);
        selected() = { 0, 1 };
        ASSERT_TRUE (pad->copySelection());
        selected().clear();

        ASSERT_TRUE (pad->pasteSelection());
        const auto& g = activeGesture();
        ASSERT_EQ (g.size(), 4);
        for (int k = 0; k < 2; ++k)
        {
            // Samples 0 and 1 are the originals and 2 and 3 their copies, so the difference
            // between k + 2 and k is the paste's offset.
            EXPECT_NEAR (g.x[(size_t) k + 2] - g.x[(size_t) k], row.offset.x, 1.0e-5f) << k;
            EXPECT_NEAR (g.y[(size_t) k + 2] - g.y[(size_t) k], row.offset.y, 1.0e-5f) << k;
        }
        EXPECT_EQ (g.strokeStartIndices(), (std::vector<int> { 0, 2 }));
        EXPECT_EQ (newestUndoLabel(), "Paste Selection");
        // The paste has switched to Select, so each row starts again from Draw.
        pad->setTool (Tool::draw);
    }
}

TEST_F (GesturePadKeys, APasteFillsWhatRoomIsLeftAndSelectsIt)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.2f, 0.2f }, 10));
    selected() = range (0, 10);
    ASSERT_TRUE (pad->copySelection());

    // Ten samples are on the pasteboard but only five places are left. The first five go in, and
    // the selection covers exactly those.
    setGesture (filled (GestureData::maxSamples - 5));
    pad->resetSelection();
    const auto undoBefore = controller().undoCount();
    // Zeroed just before the key, so that calls caused by the setup are not counted. The switch
    // from Draw to Select must be reported once, not once for each of the chosen and effective
    // tools.
    effectiveToolCalls = 0;

    ASSERT_TRUE (pressKey (*pad, key ('v', cmd)));
    EXPECT_EQ (activeGesture().size(), GestureData::maxSamples);
    EXPECT_EQ (selected(), range (GestureData::maxSamples - 5, 5));
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Paste Selection");
    EXPECT_EQ (pad->getChosenTool(), Tool::select);
    EXPECT_EQ (pad->getEffectiveTool(), Tool::select);
    EXPECT_EQ (effectiveToolCalls, 1);
}

TEST_F (GesturePadKeys, APasteIntoAFullGestureIsUsedButChangesNothing)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.2f, 0.2f }, 10));
    selected() = range (0, 10);
    ASSERT_TRUE (pad->copySelection());

    setGesture (filled (GestureData::maxSamples));
    // Erase is chosen so that a switch to Select would be noticed. The selection is written after
    // it, so that changing tools cannot affect the indices compared below.
    pad->setTool (Tool::erase);
    selected() = { 3, 4 };
    const auto undoBefore = controller().undoCount();
    const auto revision = controller().getRevision();
    effectiveToolCalls = 0;

    EXPECT_TRUE (pad->pasteSelection()) << "the pasteboard held a selection: Cmd+V stops here";
    EXPECT_EQ (controller().undoCount(), undoBefore);
    // The undo count alone would miss a change made without a step, and the revision shows that
    // too.
    EXPECT_EQ (controller().getRevision(), revision);
    EXPECT_EQ (pad->getChosenTool(), Tool::erase);
    EXPECT_EQ (selected(), (std::vector<int> { 3, 4 }));
    EXPECT_EQ (effectiveToolCalls, 0);
}

TEST_F (GesturePadKeys, APasteTurnsAnLfoEngineIntoATovrel)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.2f, 0.2f }, 3));
    selected() = range (0, 3);
    ASSERT_TRUE (pad->copySelection());

    // The engine keeps its three samples while in LFO mode. The paste adds three to them and
    // changes the mode, which makes six.
    controller().setTovrelMode (0, TovrelMode::lfo);
    ASSERT_TRUE (pad->pasteSelection());
    EXPECT_EQ (controller().getTovrelMode (0), TovrelMode::tovrel);
    EXPECT_EQ (activeGesture().size(), 6);
}

//==============================================================================
// Keys

TEST_F (GesturePadKeys, FlipAndReverseActOnTheSelectionTheGestureOrEveryEngine)
{
    // Four samples: neither a flip nor the reverse leaves a middle sample where it was.
    const auto strokeOf = [] (float y)
    { return line ({ 0.1f, y }, { 0.5f, y + 0.2f }, 4); };

    struct Row
    {
        const char* name;
        juce::juce_wchar letter;
        std::vector<int> selection;
        bool showAll;
        const char* label;
    };
    // A selection narrows the command to its own samples, an empty one means the whole gesture,
    // and Show all carries it to the other engines. The capital H does the same as the small one.
    const Row rows[] = {
        { "h on a selection", 'h', { 0, 1 }, false, "Flip Horizontal" },
        { "f on the gesture", 'f', {}, false, "Flip Vertical" },
        { "r on the gesture", 'r', {}, false, "Reverse" },
        { "H with Show all", 'H', {}, true, "Flip Horizontal" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        setGesture (strokeOf (0.2f), 0);
        setGesture (strokeOf (0.4f), 2);
        // Engine 2 has to be in Tovrel mode to take part in the Show all row; in the other rows it
        // shows that nothing spills over.
        controller().setTovrelMode (2, TovrelMode::tovrel);
        stateTree().setProperty (ShowAllEngines::propertyID(), row.showAll, nullptr);
        selected() = row.selection;
        const auto before = activeGesture();
        const auto otherBefore = controller().getDrawingState().drawings[2].gesture;

        ASSERT_TRUE (pressKey (*pad, key (row.letter)));
        EXPECT_EQ (newestUndoLabel(), row.label);

        const auto& after = activeGesture();
        // The comparison is exact on purpose: a sample outside the selection may not shift even by
        // a rounding error.
        const auto touched = [&] (int i)
        { return ! juce::exactlyEqual (after.x[(size_t) i], before.x[(size_t) i]) || ! juce::exactlyEqual (after.y[(size_t) i], before.y[(size_t) i]); };
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ (touched (i), row.selection.empty() || std::find (row.selection.begin(), row.selection.end(), i) != row.selection.end()) << i;
        // Only the Show all row may alter engine 2; in the other rows its gesture must compare
        // equal.
        EXPECT_EQ (controller().getDrawingState().drawings[2].gesture != otherBefore, row.showAll);
    }
}

TEST_F (GesturePadKeys, AKeyWithAModifierOrAButtonDownFlipsNothing)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.5f, 0.3f }, 5));
    const auto undoBefore = controller().undoCount();

    // With Alt the key is not the pad's, so it is passed on; the press further down is the other
    // case, where the key is swallowed without effect.
    EXPECT_FALSE (pressKey (*pad, key ('h', alt)));
    EXPECT_EQ (controller().undoCount(), undoBefore);

    pad->setTool (Tool::select);
    Mouse mouse (*pad);
    // With Select this starts a marquee well away from the line, which ends at (0.5, 0.3), so
    // neither the press nor the release adds a step of its own.
    mouse.down (at (0.8f, 0.8f));
    EXPECT_TRUE (pressKey (*pad, key ('h'))) << "still used";
    mouse.up (at (0.8f, 0.8f));
    EXPECT_EQ (controller().undoCount(), undoBefore);

    pad->setTool (Tool::draw);
    setGesture ({});
    EXPECT_TRUE (pressKey (*pad, key ('r'))) << "used on an empty gesture too";
}

TEST_F (GesturePadKeys, ArrowsNudgeTheSelectionByTheGridStep)
{
    struct Row
    {
        const char* name;
        int gridX, gridY;
        int keyCode, flags;
        juce::Point<float> moved;
    };
    // A plain arrow moves by one grid cell, 1/8 = 0.125 or 1/4 = 0.25, and by 1/32 where that axis
    // has no grid. Shift gives 1/256 even with a grid set. Y grows upwards, so Down is negative.
    // The line stays inside 0 to 1 in each row, so no edge cuts a step short.
    const Row rows[] = {
        { "right at grid X 8", 8, 0, juce::KeyPress::rightKey, 0, { 0.125f, 0.0f } },
        { "up at grid Y 4", 8, 4, juce::KeyPress::upKey, 0, { 0.0f, 0.25f } },
        { "left with Shift", 8, 4, juce::KeyPress::leftKey, shift, { -1.0f / 256.0f, 0.0f } },
        { "down without a grid", 0, 0, juce::KeyPress::downKey, 0, { 0.0f, -1.0f / 32.0f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        setGesture (line ({ 0.3f, 0.4f }, { 0.5f, 0.6f }, 5));
        // The grid must be in place before the marquee, whose press records it.
        setGrid (true, row.gridX, row.gridY);
        selectAllByMarquee();
        ASSERT_EQ (selected(), range (0, 5));
        const auto before = activeGesture();

        ASSERT_TRUE (pressKey (*pad, juce::KeyPress (row.keyCode, mods (row.flags), 0)));
        EXPECT_EQ (newestUndoLabel(), "Nudge Selection");
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR (activeGesture().x[(size_t) i] - before.x[(size_t) i], row.moved.x, 1.0e-5f) << i;
            EXPECT_NEAR (activeGesture().y[(size_t) i] - before.y[(size_t) i], row.moved.y, 1.0e-5f) << i;
        }
        EXPECT_EQ (selected(), range (0, 5)) << "the selection stays for the next nudge";
    }
}

TEST_F (GesturePadKeys, DeleteTakesOutTheSelectionButOnlyDropsAStaleOne)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.9f, 0.9f }, 9));
    selected() = { 3, 4 };

    ASSERT_TRUE (pressKey (*pad, juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (newestUndoLabel(), "Delete Selection");
    EXPECT_EQ (activeGesture().size(), 7);
    // Samples 0 to 2 stay in the first stroke, and old sample 5 moves to index 3, where it starts
    // a second one. The gap is not bridged.
    EXPECT_EQ (activeGesture().strokeStartIndices(), (std::vector<int> { 0, 3 }));
    EXPECT_TRUE (selected().empty());

    // Index 2 is still valid, yet nothing is deleted: one index past the end makes the whole
    // selection stale. The key counts as used all the same.
    selected() = { 2, 12 }; // the gesture shrank under it
    const auto undoBefore = controller().undoCount();
    ASSERT_TRUE (pressKey (*pad, juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_TRUE (selected().empty());
    EXPECT_EQ (activeGesture().size(), 7);
    EXPECT_EQ (controller().undoCount(), undoBefore);
}

TEST_F (GesturePadKeys, SelectionKeysNeedASelectionAndCommandASelectsEverySample)
{
    setGesture (line ({ 0.1f, 0.1f }, { 0.9f, 0.9f }, 9));

    // With nothing selected these keys are passed on, so the editor can still act on them. X
    // stands for a letter without a command.
    EXPECT_FALSE (pressKey (*pad, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (pressKey (*pad, juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_FALSE (pressKey (*pad, juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (pressKey (*pad, key ('a', cmd))) << "Draw in force";
    EXPECT_FALSE (pressKey (*pad, key ('x')));

    pad->setTool (Tool::select);
    ASSERT_TRUE (pressKey (*pad, key ('a', cmd)));
    EXPECT_EQ (selected(), range (0, 9));

    // Escape drops the selection only; the nine samples stay.
    ASSERT_TRUE (pressKey (*pad, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (selected().empty());
    EXPECT_EQ (activeGesture().size(), 9);
}

//==============================================================================
// The shape stamp

TEST_F (GesturePadKeys, AShapeClickStampsABoxOfAQuarterOfThePlotOnTheClick)
{
    pad->setTool (Tool::shape);
    const auto seed = pad->shapeSeed;
    const auto undoBefore = controller().undoCount();

    struct Row
    {
        const char* name;
        juce::Point<float> click, centre;
    };
    // The smallest box is 0.24 wide and high, so its centre needs 0.12 to each edge: a click at
    // 0.03 moves to 0.12, and one at 0.97 to 0.88.
    const Row rows[] = {
        { "mid pad", { 0.5f, 0.4f }, { 0.5f, 0.4f } },
        { "near a corner: the centre stays 0.12 in", { 0.03f, 0.97f }, { 0.12f, 0.88f } },
    };

    auto stamps = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Samples are only ever added here, so the count before the click is also the index of the
        // stamp's first sample. The bounds are taken from there on, which leaves out the stamp of
        // the row before.
        const auto first = activeGesture().size();
        Mouse (*pad).click (at (row.click.x, row.click.y));
        ++stamps;

        const auto& g = activeGesture();
        ASSERT_GT (g.size(), first);
        EXPECT_EQ (g.size() - first, pad->loopSampleCount()) << "a stamp holds one loop of samples";
        EXPECT_EQ (g.strokeStartIndices().back(), first);
        std::vector<int> stamped (static_cast<size_t> (g.size() - first));
        std::iota (stamped.begin(), stamped.end(), first);
        const auto box = GestureSelection::bounds (g, stamped);
        EXPECT_NEAR (box.getCentreX(), row.centre.x, 0.005f);
        EXPECT_NEAR (box.getCentreY(), row.centre.y, 0.005f);
        EXPECT_NEAR (box.getWidth(), 0.24f, 0.005f);
        EXPECT_NEAR (box.getHeight(), 0.24f, 0.005f);
        EXPECT_EQ (newestUndoLabel(), "Stamp Shape");
        EXPECT_NE (pad->shapeSeed, seed) << "each stamp draws a new seed";
    }
    EXPECT_EQ (controller().undoCount(), undoBefore + stamps);
}

TEST_F (GesturePadKeys, ShiftSquaresTheShapeBoxAndFreesItFromTheGrid)
{
    setGrid (true, 8, 8);
    const auto area = pad->padArea();
    const auto click = at (0.53f, 0.47f);

    // Press and pointer are the same point, so the smallest box applies. 0.53 and 0.47 are 4.24
    // and 3.76 eighths, and both snap to 4, which is 0.5. The half-size of 0.12 is 0.96 eighths
    // and snaps to 1, so the width is 0.25.
    const auto onGrid = pad->shapeBox01 (click, click, false);
    EXPECT_NEAR (onGrid.getCentreX(), 0.5f, 1.0e-5f);
    EXPECT_NEAR (onGrid.getCentreY(), 0.5f, 1.0e-5f);
    EXPECT_NEAR (onGrid.getWidth(), 0.25f, 1.0e-5f) << "the half-size on eighths";

    const auto square = pad->shapeBox01 (click, click, true);
    EXPECT_NEAR (square.getCentreX(), 0.53f, 1.0e-4f);
    EXPECT_NEAR (square.getCentreY(), 0.47f, 1.0e-4f);
    // Equal widths and heights in units would not look square on a plot 392.5 px wide and 199.5 px
    // high, so pixels are compared. The width of 0.24 is about 94 px, which makes the height about
    // 0.47.
    EXPECT_NEAR (square.getWidth() * area.getWidth(), square.getHeight() * area.getHeight(), 0.01f) << "square on screen";
    EXPECT_NEAR (square.getWidth(), 0.24f, 1.0e-4f) << "the wider side's minimum";

    // A drag sets the size: twice the pointer's distance from the press.
    setGrid (false, 0, 0);
    // 100 px to the side gives a width of 200 px. 10 px down would give only 20 px, about 0.1 of
    // the height, so the minimum of 0.24 holds there.
    const auto dragged = pad->shapeBox01 (click, click + juce::Point<float> (100.0f, 10.0f), false);
    EXPECT_NEAR (dragged.getWidth() * area.getWidth(), 200.0f, 0.01f);
    EXPECT_NEAR (dragged.getHeight(), 0.24f, 1.0e-4f);
}

TEST_F (GesturePadKeys, AStampWithMirrorBothAddsFourStrokesInOneStep)
{
    stateTree().setProperty (GestureMirror::propertyID(), "Both", nullptr);
    pad->setTool (Tool::shape);
    const auto undoBefore = controller().undoCount();

    // The box spans 0.18 to 0.42 on both axes, so it stays in one quarter and no reflection
    // overlaps another.
    Mouse (*pad).click (at (0.3f, 0.3f));

    const auto n = pad->loopSampleCount();
    EXPECT_EQ (activeGesture().size(), 4 * n);
    // Each reflection is a stroke of n samples, one after the other, with the original first and
    // its left/right copy at n.
    EXPECT_EQ (activeGesture().strokeStartIndices(), (std::vector<int> { 0, n, 2 * n, 3 * n }));
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Stamp Shape");
    EXPECT_NEAR (activeGesture().x[(size_t) n], 1.0f - activeGesture().x[0], 1.0e-5f) << "the left/right copy";
}

TEST_F (GesturePadKeys, TheShapePreviewHasOnePathPerReflectionOpenWhereTheOutlineIs)
{
    const juce::Rectangle<float> box { 0.2f, 0.2f, 0.3f, 0.3f };
    EXPECT_EQ (pad->shapePaths (box, MirrorAxis::off).size(), 1u);
    EXPECT_EQ (pad->shapePaths (box, MirrorAxis::leftRight).size(), 2u);
    EXPECT_EQ (pad->shapePaths (box, MirrorAxis::both).size(), 4u);

    // The square's outline returns to its start and its path is closed. The spiral ends elsewhere,
    // so closing it would draw a line that the stamp does not have.
    pad->shapePreset = GestureShapePreset::square;
    EXPECT_TRUE (isClosed (pad->shapePaths (box, MirrorAxis::off).front()));
    pad->shapePreset = GestureShapePreset::spiral;
    EXPECT_FALSE (isClosed (pad->shapePaths (box, MirrorAxis::off).front()));

    // Entry 0 is the box as given, from 0.2 to 0.5, and entry 1 its reflection about x = 0.5.
    const auto mirrored = pad->shapePaths (box, MirrorAxis::leftRight)[1].getBounds();
    EXPECT_GT (mirrored.getX(), at (0.5f, 0.5f).x) << "the copy sits on the other half";
}

//==============================================================================
// Offers and the cursor

TEST_F (GesturePadKeys, ABendOfferShowsACrosshairUntilAltAndGoesStaleWithTheDrawing)
{
    setGesture (line ({ 0.1f, 0.5f }, { 0.9f, 0.5f }, 200));
    const auto middle = at (0.5f, 0.5f);
    const auto cursorIs = [this] (juce::MouseCursor::StandardCursorType type)
    { return pad->getMouseCursor() == juce::MouseCursor (type); };

    Mouse mouse (*pad);
    mouse.move (middle);
    ASSERT_TRUE (pad->bendTool.hasCurrentOffer());
    EXPECT_TRUE (cursorIs (juce::MouseCursor::CrosshairCursor));

    // Only the modifier changes and the pointer stays put, so the cursor must follow the key
    // without a mouse move.
    changeModifiers (*pad, alt);
    EXPECT_TRUE (cursorIs (juce::MouseCursor::DraggingHandCursor));

    // Another edit: the offer belongs to the drawing before it.
    controller().stampShape ({ { 0.1f, 0.9f }, { 0.2f, 0.9f } });
    EXPECT_FALSE (pad->bendTool.hasCurrentOffer());
    // No mouse event follows the edit, so the cursor is refreshed by hand. The crosshair is now
    // Draw's own; a stale offer would still have shown the hand.
    pad->updateMouseCursor();
    EXPECT_TRUE (cursorIs (juce::MouseCursor::CrosshairCursor));
}

TEST_F (GesturePadKeys, CornersAreOfferedWithDrawOrCursorAndPointAHandOverOne)
{
    GestureData g;
    const juce::Point<float> corners[] { { 0.2f, 0.2f }, { 0.6f, 0.2f }, { 0.6f, 0.7f } };
    // The second side starts at k = 1, so the shared corner is stored once. The first side fills
    // samples 0 to 40, which puts the corner at index 40.
    for (int side = 0; side < 2; ++side)
        for (int k = side == 0 ? 0 : 1; k <= 40; ++k)
        {
            const auto p = corners[side] + (corners[side + 1] - corners[side]) * (static_cast<float> (k) / 40.0f);
            g.append (p.x, p.y, side == 0 && k == 0);
        }
    setGesture (g);

    Mouse mouse (*pad);
    // A few pixels off the corner, to show that the offer does not need an exact hit.
    mouse.move (at (0.6f, 0.2f) + juce::Point<float> (2.0f, 1.0f));
    EXPECT_TRUE (pad->areCornersOffered());
    ASSERT_TRUE (pad->cornerTool.hasCurrentOffer());
    EXPECT_EQ (pad->cornerTool.offer.corner, 40);
    EXPECT_TRUE (pad->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    mouse.move (at (0.6f, 0.2f), cmd);
    EXPECT_FALSE (pad->areCornersOffered()) << "Command draws over corners";
    EXPECT_FALSE (pad->cornerTool.hasCurrentOffer());

    pad->setTool (Tool::erase);
    mouse.move (at (0.6f, 0.2f));
    EXPECT_FALSE (pad->areCornersOffered());
}

TEST_F (GesturePadKeys, TheSelectCursorFollowsWhatThePointerIsOver)
{
    setGesture (line ({ 0.3f, 0.3f }, { 0.6f, 0.6f }, 20));
    pad->setTool (Tool::select);
    selected() = range (0, 20);
    pad->selectTool.remember();
    // The box is measured once, in pixels. The gesture and the selected indices stay the same, so
    // it also serves for the checks under Draw further down.
    const auto box = pad->selectTool.boxOnScreen (pad->padArea());

    struct Row
    {
        const char* name;
        juce::Point<float> at;
        juce::MouseCursor::StandardCursorType cursor; // NoCursor for the tool's own drawn cursors
    };
    const Row rows[] = {
        { "empty pad: the marquee cursor", at (0.9f, 0.1f), juce::MouseCursor::NoCursor },
        { "body", box.getCentre() + juce::Point<float> (12.0f, 0.0f), juce::MouseCursor::UpDownLeftRightResizeCursor },
        { "top edge", { box.getCentreX(), box.getY() }, juce::MouseCursor::UpDownResizeCursor },
        { "right edge", { box.getRight(), box.getCentreY() }, juce::MouseCursor::LeftRightResizeCursor },
        { "top-left", box.getTopLeft(), juce::MouseCursor::TopLeftCornerResizeCursor },
        { "bottom-left", box.getBottomLeft(), juce::MouseCursor::BottomLeftCornerResizeCursor },
        { "knob: the rotate cursor", GestureSelectTool::knobOf (box, pad->padArea()), juce::MouseCursor::NoCursor },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Mouse (*pad).move (row.at);
        // A cursor drawn by the tool has no standard type to compare with, so those rows check
        // that it is none of four standard ones, NoCursor included.
        if (row.cursor != juce::MouseCursor::NoCursor)
            EXPECT_TRUE (pad->getMouseCursor() == juce::MouseCursor (row.cursor));
        else
            for (const auto standard : { juce::MouseCursor::CrosshairCursor, juce::MouseCursor::NormalCursor, juce::MouseCursor::NoCursor,
                                         juce::MouseCursor::UpDownLeftRightResizeCursor })
                EXPECT_FALSE (pad->getMouseCursor() == juce::MouseCursor (standard));
    }

    // Another tool over the selection still grabs it; off it, the tool's own crosshair.
    pad->setTool (Tool::draw);
    // Written again after the tool change, so the check does not depend on what setTool does to a
    // selection.
    selected() = range (0, 20);
    Mouse (*pad).move (box.getCentre() + juce::Point<float> (12.0f, 0.0f));
    EXPECT_TRUE (pad->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor));
    Mouse (*pad).move (at (0.9f, 0.1f));
    EXPECT_TRUE (pad->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
}

//==============================================================================
// The eraser on the pad

TEST_F (GesturePadKeys, AnEraseDragIsOneStepAndThePadsEndCommitsOneLeftOpen)
{
    setGesture (line ({ 0.1f, 0.5f }, { 0.9f, 0.5f }, 81));
    pad->setTool (Tool::erase);
    const auto undoBefore = controller().undoCount();

    Mouse mouse (*pad);
    // Press, move and release make one step together. The drag clears a single band from 0.3 to
    // 0.4, so one stroke becomes two.
    mouse.down (at (0.3f, 0.5f));
    mouse.drag (at (0.4f, 0.5f));
    mouse.up (at (0.4f, 0.5f));
    EXPECT_EQ (controller().undoCount(), undoBefore + 1);
    EXPECT_EQ (newestUndoLabel(), "Erase");
    EXPECT_EQ (activeGesture().strokeStartIndices().size(), 2u);

    mouse.down (at (0.7f, 0.5f)); // its release never comes
    // Destroying the pad has to commit the open erase, or the samples it took out would be gone
    // without a step to bring them back. From here on only the controller may be asked, since at()
    // and selected() need the pad.
    pad.reset();
    EXPECT_EQ (controller().undoCount(), undoBefore + 2);
    EXPECT_EQ (activeGesture().strokeStartIndices().size(), 3u);
}
} // namespace
