/*
 * Checks the Grid buttons of the gesture and wave tools: their text, tooltip, lit state and menu,
 * and where a picked setting is stored. The tests open a menu by clicking the button, run an
 * item's action directly, then read the state tree, the drawing and the undo history. The gesture
 * grid is kept in the tree and leaves the undo count alone, while the wave grid's divisions belong
 * to the drawing and record undo steps. Wave Snap is stored in the tree as well.
 */
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/card/CardFixture.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

class TovrelCardGridTest : public CardFixture
{
protected:
    juce::ValueTree tree() { return stateTree(); }

    // The menu the Grid button opened, as the user would see it.
    const juce::PopupMenu& clickGrid (MenuToolButton& button)
    {
        // Emptied first so that the size check proves this click opened exactly one menu. The
        // returned reference points into menus, so use it before the next clickGrid.
        menus.clear();
        click (button);
        EXPECT_EQ (menus.size(), 1u);
        EXPECT_EQ (menus.back().target, &button);
        EXPECT_EQ (menus.back().options.getStandardItemHeight(), 24);
        return menus.back().menu;
    }

    // The path names the items from the top menu down, such as Grid X then 4. A failed ASSERT
    // leaves just this helper, not the calling test, but it does stop a null item or action from
    // being used.
    static void pick (const juce::PopupMenu& menu, std::initializer_list<juce::String> path)
    {
        const auto* item = findItemAt (menu, path);
        ASSERT_NE (item, nullptr);
        ASSERT_TRUE (item->action != nullptr);
        item->action();
    }

    // Entries come oldest first, so with a count of steps taken earlier, undoLabels()[steps] is
    // the first entry recorded since.
    juce::StringArray undoLabels()
    {
        juce::StringArray labels;
        for (const auto& entry : controller().getHistory().undoEntries())
            labels.add (entry.label);
        return labels;
    }

    const TovrelDrawing& drawing() { return controller().getState().drawing; }
};

TEST (TovrelCardGrid, TooltipNamesSnapLinesAndBehaviour)
{
    const juce::String behaviour = "things land on the grid";
    struct Row
    {
        GestureGridSetting grid;
        const char* lines;
    };
    // Both 0 and -1 count as Off. When both axes are 0 the wording changes to "no grid lines"
    // instead of naming X and Y.
    for (const auto& row : { Row { { false, 0, 0 }, "Snap off, no grid lines" }, Row { { true, 4, 0 }, "Snap on (X 4, Y Off)" },
                             Row { { false, -1, 8 }, "Snap off (X Off, Y 8)" }, Row { { true, 16, 64 }, "Snap on (X 16, Y 64)" } })
    {
        SCOPED_TRACE (row.lines);
        EXPECT_EQ (TovrelCard::gridTooltip (row.grid, behaviour),
                   "Grid: " + juce::String (row.lines) + ". While Snap is on, " + behaviour
                       + ". Click to set Snap and the X / Y lines.");
    }
}

TEST_F (TovrelCardGridTest, BothButtonsExplainTheirGridInTheTooltip)
{
    EXPECT_EQ (card->getGestureTools().gestureGridButton.getTooltip(),
               "Grid: Snap off, no grid lines. While Snap is on, Draw, lines, shapes and Select moves land on the "
               "grid; Shift frees lines, shapes and moves. Click to set Snap and the X / Y lines.");

    setMode (TovrelMode::lfo);
    // The property is written straight to the tree, so the card is synced before the tooltip is
    // read.
    tree().setProperty (WaveSnap::propertyID(), true, nullptr);
    card->syncFromController();
    EXPECT_EQ (card->getWaveTools().waveGridButton.getTooltip(),
               "Grid: Snap on (X 16, Y Off). While Snap is on, dragged points, added points, the Pencil and Step "
               "levels land on the grid; Shift places freely. Off keeps the grid for show and for the S&H shape's "
               "steps. Click to set Snap and the X / Y lines.");
}

TEST_F (TovrelCardGridTest, ASnappingGridButtonShowsItsOwnPill)
{
    // The sliding pill belongs to the tools: a lit Grid draws its own, with its text on it.
    setMode (TovrelMode::lfo);
    ASSERT_TRUE (card->getWaveTools().waveGridButton.getToggleState());
    const auto& palette = Theme::skinPalette;
    const auto shot = paintOf (card->getWaveTools().waveGridButton, palette.panel);
    const auto bounds = card->getWaveTools().waveGridButton.getLocalBounds();
    // A third of the area is enough to prove a filled pill while leaving room for the text and the
    // rounded corners. The text gets a wide tolerance of 40 because thin glyphs blend with the
    // pill.
    EXPECT_GT (countNear (shot, bounds, palette.accent, 3), bounds.getWidth() * bounds.getHeight() / 3);
    EXPECT_GT (countNear (shot, bounds, palette.onAccent, 40), 0);
}

TEST_F (TovrelCardGridTest, GestureGridMenuWritesTheTreeWithoutUndoAndShowsItOnTheButton)
{
    setMode (TovrelMode::tovrel);
    // Counted after the mode switch, so that just the menu picks below could change it.
    const int steps = controller().undoCount();

    const auto& menu = clickGrid (card->getGestureTools().gestureGridButton);
    EXPECT_FALSE (findItemAt (menu, { "Snap to grid" })->isTicked);
    // The parent item is ticked when its axis has a division, so it starts unticked and is ticked
    // once X is 4.
    EXPECT_FALSE (findItemAt (menu, { "Grid X" })->isTicked);
    ASSERT_NE (findItemAt (menu, { "Grid X", "32" }), nullptr);
    EXPECT_EQ (findItemAt (menu, { "Grid X", "64" }), nullptr); // the gesture list stops at 32

    pick (menu, { "Grid X", "4" });
    pick (clickGrid (card->getGestureTools().gestureGridButton), { "Snap to grid" });
    EXPECT_EQ (GestureGrid::read (tree()), (GestureGridSetting { true, 4, 0 }));
    EXPECT_EQ (controller().undoCount(), steps);
    EXPECT_TRUE (card->getGestureTools().gestureGridButton.getToggleState());
    // The text is X, a multiplication sign, then Y, with a dash for an axis that is off: X 4 and Y
    // 0 read as 4×–.
    EXPECT_EQ (card->getGestureTools().gestureGridButton.getButtonText(), juce::String::fromUTF8 ("4×–"));
    EXPECT_TRUE (card->getGestureTools().gestureGridButton.getTooltip().startsWith ("Grid: Snap on (X 4, Y Off). While Snap is on, Draw"));

    const auto& again = clickGrid (card->getGestureTools().gestureGridButton);
    EXPECT_TRUE (findItemAt (again, { "Snap to grid" })->isTicked);
    EXPECT_TRUE (findItemAt (again, { "Grid X" })->isTicked);
    EXPECT_FALSE (findItemAt (again, { "Grid Y" })->isTicked);
    EXPECT_TRUE (findItemAt (again, { "Grid X", "4" })->isTicked);
    EXPECT_FALSE (findItemAt (again, { "Grid X", "Off" })->isTicked);
}

TEST_F (TovrelCardGridTest, AStoredDivisionOutsideTheListShowsOffAndSnapWritesWhatItRead)
{
    setMode (TovrelMode::tovrel);
    // 5 is not among the gesture divisions, so it is read as 0 and ticks Off; 8 is in the list and
    // keeps its tick.
    tree().setProperty (GestureGrid::gridXID(), 5, nullptr);
    tree().setProperty (GestureGrid::gridYID(), 8, nullptr);

    const auto& menu = clickGrid (card->getGestureTools().gestureGridButton);
    EXPECT_TRUE (findItemAt (menu, { "Grid X", "Off" })->isTicked);
    EXPECT_TRUE (findItemAt (menu, { "Grid Y", "8" })->isTicked);

    // A menu left open reads the grid afresh when picked: Y changed meanwhile stays changed.
    tree().setProperty (GestureGrid::gridYID(), 12, nullptr);
    pick (menu, { "Snap to grid" });
    // Picking Snap writes the whole setting back as it was read, so the stored 5 becomes 0, while
    // 12 is a listed division and survives.
    EXPECT_EQ ((int) tree()[GestureGrid::gridXID()], 0);
    EXPECT_EQ ((int) tree()[GestureGrid::gridYID()], 12);
    EXPECT_TRUE ((bool) tree()[GestureGrid::snapID()]);
}

TEST_F (TovrelCardGridTest, WaveGridRecordsOneStepPerChangedAxisAndSnapAlone)
{
    setMode (TovrelMode::lfo);
    ASSERT_EQ (drawing().gridX, TovrelDrawing::defaultGridX);
    EXPECT_EQ (card->getWaveTools().waveGridButton.getButtonText(), juce::String::fromUTF8 ("16×–"));
    const int steps = controller().undoCount();

    const auto& menu = clickGrid (card->getWaveTools().waveGridButton);
    ASSERT_NE (findItemAt (menu, { "Grid X", "64" }), nullptr);
    EXPECT_EQ (findItemAt (menu, { "Grid X", "3" }), nullptr); // the wave list doubles

    // The ticked division changes nothing.
    pick (menu, { "Grid X", "16" });
    EXPECT_EQ (controller().undoCount(), steps);

    pick (menu, { "Grid X", "Off" });
    EXPECT_EQ (drawing().gridX, 0);
    EXPECT_EQ (controller().undoCount(), steps + 1);
    // The count went from steps to steps + 1, so the new entry sits at index steps.
    EXPECT_EQ (undoLabels()[steps], "Grid X");
    EXPECT_EQ (card->getWaveTools().waveGridButton.getButtonText(), "Off");

    const bool snap = WaveSnap::read (tree());
    pick (clickGrid (card->getWaveTools().waveGridButton), { "Snap to grid" });
    // Snap flips in the tree without an undo step, so the count stays where the division change
    // left it.
    EXPECT_NE (WaveSnap::read (tree()), snap);
    EXPECT_EQ (controller().undoCount(), steps + 1);

    // Undo brings the divisions back; the button shows them after the resync.
    controller().swapWithHistory (true);
    card->syncFromController();
    EXPECT_EQ (drawing().gridX, 16);
    EXPECT_EQ (card->getWaveTools().waveGridButton.getButtonText(), juce::String::fromUTF8 ("16×–"));
}

TEST_F (TovrelCardGridTest, WaveSetterClampsAndRecordsBothAxesApart)
{
    setMode (TovrelMode::lfo);
    const int steps = controller().undoCount();
    // A division of 1 becomes 0, which is Off, and 500 is clamped to 64. Both axes change, so two
    // steps are recorded, X before Y.
    card->waveGridAccess().setter ({ true, 1, 500 });
    EXPECT_EQ (drawing().gridX, 0);
    EXPECT_EQ (drawing().gridY, 64);
    ASSERT_EQ (controller().undoCount(), steps + 2);
    EXPECT_EQ (undoLabels()[steps], "Grid X");
    EXPECT_EQ (undoLabels()[steps + 1], "Grid Y");
    EXPECT_TRUE (card->getWaveTools().waveGridButton.getToggleState());
    EXPECT_TRUE (card->getWaveTools().waveGridButton.getTooltip().contains ("(X Off, Y 64). While Snap is on, dragged points"));
}

TEST_F (TovrelCardGridTest, AccessOutlivingTheCardDoesNothing)
{
    setMode (TovrelMode::lfo);
    const auto& menu = clickGrid (card->getWaveTools().waveGridButton);
    // The access object and the menu's actions are taken while the card exists and used after it
    // is destroyed. The menu itself is held by the fixture, so it can still be picked from.
    auto gestureAccess = card->gestureGridAccess();
    const int steps = controller().undoCount();
    card.reset();

    pick (menu, { "Grid X", "Off" });
    gestureAccess.setter ({ true, 8, 8 });
    // Neither late call may reach the model: the wave keeps its default of 16, no undo step
    // appears and the gesture property is not created.
    EXPECT_EQ (drawing().gridX, 16);
    EXPECT_EQ (controller().undoCount(), steps);
    EXPECT_FALSE (tree().hasProperty (GestureGrid::gridXID()));
    // With the card gone the getter falls back to Snap off and no divisions.
    EXPECT_EQ (gestureAccess.getter(), (GestureGridSetting { false, 0, 0 }));
}
} // namespace
