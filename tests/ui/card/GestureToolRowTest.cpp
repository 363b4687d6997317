/*
 * Tests the gesture tool row: which clicks switch tools and which open menus, what the menus tick
 * and enable, and what a pick does to the pad, the drawing or the settings. Clicks go to the row's
 * buttons, and the menu that would open is caught with takeMenu() and answered by item id. Edits
 * are judged by the controller's undo count and newest label, while settings such as Mirror and
 * Show all are read from the state tree. Some tests call editMenu() or editChosen() directly to
 * reach the same code without a click.
 */
#include "CardFixture.h"
#include "model/GestureMirror.h"
#include "platform/Pasteboard.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/card/CardMenus.h"

#include <cmath>

namespace
{
using namespace UiTest;
using Tool = GesturePad::Tool;

// Turns on the pasteboard's memory mode for the length of a test. The switch is static and would
// outlast the fixture, so the destructor turns it off again.
class GestureToolRowTest : public CardFixture
{
protected:
    GestureToolRowTest() { Pasteboard::useMemoryForTests (true); }
    ~GestureToolRowTest() override { Pasteboard::useMemoryForTests (false); }

    GesturePad& pad() { return card->gesturePad; }

    // Points on a level line at y 0.5, starting at x 0.1. With the default spacing, line (10) ends
    // at x 0.109.
    static std::vector<juce::Point<float>> line (int n, float spacing = 0.001f)
    {
        std::vector<juce::Point<float>> points;
        for (int i = 0; i < n; ++i)
            points.push_back ({ 0.1f + spacing * (float) i, 0.5f });
        return points;
    }

    // A missing item is reported as a failure here and then read as disabled, so a check that
    // expects false cannot pass just because the item is absent, and no null pointer is followed.
    bool enabled (const juce::PopupMenu& menu, int id)
    {
        const auto* item = findItem (menu, id);
        EXPECT_NE (item, nullptr) << id;
        return item != nullptr && item->isEnabled;
    }

    // Handles a missing item as enabled() does: the test fails, and the answer is false.
    bool ticked (const juce::PopupMenu& menu, int id)
    {
        const auto* item = findItem (menu, id);
        EXPECT_NE (item, nullptr) << id;
        return item != nullptr && item->isTicked;
    }

    // The text of the first section header, or an empty string when the menu has none.
    static juce::String headerOf (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isSectionHeader)
                return it.getItem().text;
        return {};
    }
};

// The first click on Erase chooses the tool and a click on the tool already chosen opens its
// sizes. A right click opens them from any tool without switching, but picking a size then
// switches to Erase, since a size is of use only there.
TEST_F (GestureToolRowTest, EraseSwitchesFirstThenOpensItsSizesAndARightClickOpensThemWithoutSwitching)
{
    clickAsUser (card->getGestureTools().eraseButton);
    EXPECT_EQ (pad().getChosenTool(), Tool::erase);
    // No menu was presented, so the first click did nothing but switch.
    EXPECT_TRUE (menus.empty());

    clickAsUser (card->getGestureTools().eraseButton);
    auto sizes = takeMenu();
    EXPECT_EQ (sizes.target, &card->getGestureTools().eraseButton);
    EXPECT_TRUE (ticked (sizes.menu, 2)); // Medium, the pad's default
    EXPECT_FALSE (ticked (sizes.menu, 1));

    clickAsUser (card->getGestureTools().drawButton);
    EXPECT_EQ (pad().getChosenTool(), Tool::draw);
    Mouse (card->getGestureTools().eraseButton).down ({ 5.0f, 5.0f }, right);
    sizes = takeMenu();
    EXPECT_EQ (pad().getChosenTool(), Tool::draw);

    sizes.choose (3);
    EXPECT_EQ (pad().eraseTool.brushSize, GestureEraseTool::large);
    EXPECT_EQ (pad().getChosenTool(), Tool::erase);
    EXPECT_TRUE (card->getGestureTools().eraseButton.getToggleState());
    EXPECT_TRUE (card->getGestureTools().eraseButton.getTooltip().startsWith ("Erase (E; Large): drag over the drawing"));

    // A dismissed menu changes nothing; an unknown size reads as Medium.
    Mouse (card->getGestureTools().eraseButton).down ({ 5.0f, 5.0f }, right);
    // Choosing 0 stands for a menu closed without a pick.
    takeMenu().choose (0);
    EXPECT_EQ (pad().eraseTool.brushSize, GestureEraseTool::large);
    // Written past the menu, so the tooltip has to be refreshed by hand. The value 7 matches no
    // size, and the text must fall back instead of showing an empty name.
    pad().eraseTool.brushSize = 7;
    card->updateToolRowVisibility();
    EXPECT_TRUE (card->getGestureTools().eraseButton.getTooltip().startsWith ("Erase (E; Medium)"));
}

// Holding Shift over the pad makes Select the effective tool while the chosen tool stays the same.
// The buttons light by the effective tool, but a click goes by the chosen one, so clicking the lit
// Select button must first switch and not open the menu.
TEST_F (GestureToolRowTest, ShiftOverThePadLightsSelectAndItsClickSwitchesBeforeTheModeMenuOpens)
{
    Mouse (pad()).move (pad().getLocalBounds().getCentre().toFloat(), shift);
    EXPECT_EQ (pad().getEffectiveTool(), Tool::select);
    EXPECT_TRUE (card->getGestureTools().gestureSelectButton.getToggleState());
    EXPECT_FALSE (card->getGestureTools().drawButton.getToggleState());

    clickAsUser (card->getGestureTools().gestureSelectButton);
    EXPECT_EQ (pad().getChosenTool(), Tool::select);
    EXPECT_TRUE (menus.empty());

    clickAsUser (card->getGestureTools().gestureSelectButton);
    auto modes = takeMenu();
    EXPECT_TRUE (ticked (modes.menu, 2)); // Rectangular, the default
    modes.choose (1);
    EXPECT_EQ (pad().selectTool.mode, SelectMode::freeForm);
    EXPECT_TRUE (card->getGestureTools().gestureSelectButton.getTooltip().startsWith ("Select (M; Free-form). Arrow keys nudge"));

    // From another tool the mode menu's pick also switches to Select.
    clickAsUser (card->getGestureTools().cursorButton);
    // The pick has two effects here: it sets the mode and replaces Cursor with Select.
    Mouse (card->getGestureTools().gestureSelectButton).down ({ 5.0f, 5.0f }, right);
    takeMenu().choose (2);
    EXPECT_EQ (pad().selectTool.mode, SelectMode::rectangular);
    EXPECT_EQ (pad().getChosenTool(), Tool::select);
    EXPECT_TRUE (card->getGestureTools().gestureSelectButton.getToggleState());
}

// Ids run through the whole library and do not restart in a section, so an id alone names an
// outline: Flying Saucer is 26 although it sits in the Symbols submenu.
TEST_F (GestureToolRowTest, TheOutlineLibraryIsNumberedByListPlaceAndEveryPickDrawsANewSeed)
{
    clickAsUser (card->getGestureTools().shapeButton);
    EXPECT_EQ (pad().getChosenTool(), Tool::shape);
    auto library = takeMenu();
    EXPECT_EQ (library.target, &card->getGestureTools().shapeButton);

    const auto* symbols = findItem (library.menu, "Symbols");
    ASSERT_NE (symbols, nullptr);
    ASSERT_NE (symbols->subMenu, nullptr);
    const auto* saucer = findItem (*symbols->subMenu, "Flying Saucer");
    ASSERT_NE (saucer, nullptr);
    EXPECT_EQ (saucer->itemID, 26);
    EXPECT_NE (saucer->image, nullptr);

    // The default stamp (Square) ticks its item and the section holding it.
    EXPECT_TRUE (findItem (library.menu, "Basic")->isTicked);
    EXPECT_FALSE (symbols->isTicked);
    EXPECT_TRUE (ticked (library.menu, 1));

    library.choose (26);
    EXPECT_EQ (pad().shapePreset, GestureShapePreset::flyingSaucer);
    EXPECT_TRUE (card->getGestureTools().shapeButton.getTooltip().startsWith ("Shape (S; Flying Saucer): click to pick"));
    // Kept to show that picking the same outline again still changes the seed, and so the stamp's
    // variation.
    const auto firstSeed = pad().shapeSeed;

    // A second click on the lit Shape button opens the library again.
    clickAsUser (card->getGestureTools().shapeButton);
    library = takeMenu();
    EXPECT_TRUE (findItem (library.menu, "Symbols")->isTicked);
    library.choose (26);
    EXPECT_NE (pad().shapeSeed, firstSeed);

    const auto seed = pad().shapeSeed;
    Mouse (card->getGestureTools().shapeButton).down ({ 5.0f, 5.0f }, right);
    // An id that stands for no outline must be ignored: both the preset and the seed keep their
    // values.
    takeMenu().choose (47);
    EXPECT_EQ (pad().shapePreset, GestureShapePreset::flyingSaucer);
    EXPECT_EQ (pad().shapeSeed, seed);
}

// Ids 1 to 5 are the edits and need a gesture, 100 is Copy and needs a selection, and 101 is Paste
// and needs the pad's marker on the pasteboard. The header names what an edit would reach.
TEST_F (GestureToolRowTest, TheEditMenuEnablesByContentSelectionAndPasteboard)
{
    drawOnEmptyTovrel();
    clickAsUser (card->getGestureTools().gestureEditButton);
    auto edit = takeMenu();
    EXPECT_EQ (edit.target, &card->getGestureTools().gestureEditButton);
    EXPECT_EQ (headerOf (edit.menu), "Whole gesture");
    for (int id = 1; id <= 5; ++id)
        EXPECT_FALSE (enabled (edit.menu, id)) << id;
    EXPECT_FALSE (enabled (edit.menu, 100));
    EXPECT_FALSE (enabled (edit.menu, 101));
    EXPECT_NE (findItem (edit.menu, "Show all"), nullptr);

    // Text from another program is no gesture selection; the pad's own marker is.
    Pasteboard::writeForeignTextForTests ("{\"tovrelLFO\":1}");
    EXPECT_FALSE (enabled (card->getGestureTools().editMenu(), 101));
    Pasteboard::writeText ("{}", Pasteboard::selectionMarker);
    EXPECT_TRUE (enabled (card->getGestureTools().editMenu(), 101));
    Pasteboard::writeText ("{}", Pasteboard::drawingMarker);
    EXPECT_FALSE (enabled (card->getGestureTools().editMenu(), 101));

    setGesture (line (10));
    stateTree().setProperty (ShowAllEngines::propertyID(), true, nullptr);
    // The enabled flags are fixed when the menu is built, so it is built again after a change of
    // content or selection.
    edit.menu = card->getGestureTools().editMenu();
    EXPECT_EQ (headerOf (edit.menu), "Every engine's gesture");
    for (int id = 1; id <= 5; ++id)
        EXPECT_TRUE (enabled (edit.menu, id)) << id;
    EXPECT_FALSE (enabled (edit.menu, 100));

    pad().selectTool.selected = { 2, 3, 4 };
    edit.menu = card->getGestureTools().editMenu();
    // The selection decides the header even though Show all is still on, matching what an edit
    // would change.
    EXPECT_EQ (headerOf (edit.menu), "Selection");
    EXPECT_TRUE (enabled (edit.menu, 100));
}

// Evenness is judged within a stroke, not between strokes, and pieces that are too short or do not
// move are left out. When nothing is left to measure, the answer is false.
TEST_F (GestureToolRowTest, EvenSpeedIsTickedOnlyWhenEveryMeasuredPieceMovesEvenly)
{
    // Sample spacings along x: one stroke, or strokes split at the flagged indices.
    struct Case
    {
        // steps[i] is the distance from sample i to sample i + 1, so a gesture has one sample more
        // than it has steps. A number in starts is the index of a sample that begins a new stroke.
        const char* name;
        std::vector<float> steps;
        std::vector<int> starts; // further stroke starts
        bool even;
    };

    // Spells out runs of equal spacing: { { 2, 0.1f }, { 1, 0.2f } } becomes 0.1, 0.1, 0.2.
    const auto repeat = [] (std::initializer_list<std::pair<int, float>> runs)
    {
        std::vector<float> steps;
        for (auto [n, step] : runs)
            steps.insert (steps.end(), (size_t) n, step);
        return steps;
    };

    // For 40 steps of 0.004 and 40 of 0.0065 the mean is 0.00525 and both halves are about 24 %
    // off, so the row is uneven. With 0.0050 and 0.0055 the mean is the same but the halves are
    // under 5 % off. The last row is even although its strokes run at 0.005 and 0.009, as they are
    // measured separately.
    const Case cases[] {
        { "even", repeat ({ { 99, 0.005f } }), {}, true },
        { "strokes under three samples", repeat ({ { 5, 0.01f } }), { 2, 4 }, false },
        { "one window 20 % off", repeat ({ { 40, 0.004f }, { 40, 0.0065f } }), {}, false },
        { "within 20 %", repeat ({ { 40, 0.0050f }, { 40, 0.0055f } }), {}, true },
        { "a still piece is skipped", repeat ({ { 20, 0.0f }, { 1, 0.01f } }), { 21 }, false },
        { "an uneven second stroke", repeat ({ { 40, 0.005f }, { 40, 0.002f }, { 40, 0.008f } }), { 41 }, false },
        { "two even strokes", repeat ({ { 40, 0.005f }, { 40, 0.009f } }), { 41 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GestureData gesture;
        float x = 0.05f;
        gesture.append (x, 0.5f, true);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            x += c.steps[i];
            // Step i leads to sample i + 1, which is therefore the index looked up. Sample 0 was
            // added above and starts the first stroke.
            const bool start = std::find (c.starts.begin(), c.starts.end(), (int) i + 1) != c.starts.end();
            gesture.append (x, 0.5f, start);
        }

        EXPECT_EQ (GestureToolRow::movesEvenly (gesture, {}), c.even);
    }
}

// Follows one edit through the undo list, the menu's tick and the timing beads. The tick is worked
// out from the gesture, so it appears once the samples are evenly spaced.
TEST_F (GestureToolRowTest, EvenSpeedEditsOneStepTicksItselfAndStartsTheBeadsAfterwards)
{
    std::vector<juce::Point<float>> points;
    // The square makes the samples bunch up at the start: the gaps along x grow from about 0.00002
    // to 0.009, far too uneven to be ticked beforehand.
    for (int i = 0; i < 200; ++i)
        points.push_back ({ 0.05f + 0.9f * std::pow ((float) i / 199.0f, 2.0f), 0.3f + 0.001f * (float) i });
    setGesture (points);
    EXPECT_FALSE (ticked (card->getGestureTools().editMenu(), 4));
    EXPECT_FALSE (pad().showsTimingBeads());

    const int before = controller().undoCount();
    clickAsUser (card->getGestureTools().gestureEditButton);
    takeMenu().choose (4);
    EXPECT_EQ (controller().undoCount(), before + 1);
    EXPECT_EQ (newestUndoLabel(), "Even Speed");
    EXPECT_TRUE (pad().showsTimingBeads());
    EXPECT_TRUE (ticked (card->getGestureTools().editMenu(), 4));

    // Another edit ends the beads.
    card->getGestureTools().editChosen (1);
    EXPECT_EQ (newestUndoLabel(), "Flip Horizontal");
    EXPECT_FALSE (pad().showsTimingBeads());
}

// Runs the five edit ids through the menu and checks the label and that the drawing changed, then
// covers the reach of Show all and the ids that must not edit.
TEST_F (GestureToolRowTest, EachEditIdReachesItsEditAndTheClipboardIdsEditNothing)
{
    std::vector<juce::Point<float>> points;
    // A wave, because a level line could come out of a vertical flip or a smoothing unchanged and
    // hide an edit that never ran.
    for (int i = 0; i < 60; ++i)
        points.push_back ({ 0.1f + 0.012f * (float) i, 0.5f + 0.3f * std::sin ((float) i * 0.7f) });

    const std::pair<int, const char*> edits[] {
        { 1, "Flip Horizontal" }, { 2, "Flip Vertical" }, { 3, "Reverse" }, { 4, "Even Speed" }, { 5, "Smooth" },
    };

    for (auto [id, label] : edits)
    {
        SCOPED_TRACE (label);
        setGesture (points);
        const auto before = activeGesture();
        clickAsUser (card->getGestureTools().gestureEditButton);
        takeMenu().choose (id);
        EXPECT_EQ (newestUndoLabel(), label);
        EXPECT_NE (activeGesture(), before);
    }

    // With Show all and no selection the edit reaches every Tovrel engine.
    controller().setActiveTovrel (1);
    controller().setTovrelMode (1, TovrelMode::tovrel);
    setGesture (points);
    controller().setActiveTovrel (0);
    const auto other = controller().getDrawingState().drawings[1].gesture;
    ASSERT_GT (other.size(), 0);
    stateTree().setProperty (ShowAllEngines::propertyID(), true, nullptr);
    card->getGestureTools().editChosen (2);
    EXPECT_NE (controller().getDrawingState().drawings[1].gesture, other);

    // Copy puts the selection on the pasteboard and edits nothing; Paste adds it as one step.
    pad().selectTool.selected = { 5, 6, 7 };
    const int undo = controller().undoCount();
    const auto gesture = activeGesture();
    for (int id : { 100, CardMenus::showAllItemId, 0 })
        card->getGestureTools().editChosen (id);
    EXPECT_EQ (controller().undoCount(), undo);
    EXPECT_EQ (activeGesture(), gesture);
    EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::selectionMarker));

    card->getGestureTools().editChosen (101);
    EXPECT_EQ (controller().undoCount(), undo + 1);
    EXPECT_EQ (activeGesture().size(), gesture.size() + 3);
    EXPECT_EQ (pad().selectTool.selected, std::vector<int> ({ 60, 61, 62 }));
}

// While the pointer is pressed on the pad an edit must leave the drawing alone, since the gesture
// may be in use by a drag. The same id is accepted after the release.
TEST_F (GestureToolRowTest, EditsWaitForThePointerToLeaveThePadAndEmptyEditsRecordNothing)
{
    setGesture (line (50));
    // Cursor replaces Draw so that the press does not start a new stroke over the gesture under
    // test.
    clickAsUser (card->getGestureTools().cursorButton);
    const int before = controller().undoCount();

    Mouse mouse (pad());
    const auto centre = pad().getLocalBounds().getCentre().toFloat();
    mouse.down (centre);
    ASSERT_TRUE (pad().isPressed());
    card->getGestureTools().editChosen (3);
    EXPECT_EQ (controller().undoCount(), before);
    mouse.up (centre);

    card->getGestureTools().editChosen (3);
    EXPECT_EQ (newestUndoLabel(), "Reverse");

    drawOnEmptyTovrel();
    const int empty = controller().undoCount();
    // Smoothing an empty gesture changes nothing, so there must be no step to undo and no beads.
    card->getGestureTools().editChosen (5);
    EXPECT_EQ (controller().undoCount(), empty);
    EXPECT_FALSE (pad().showsTimingBeads());
}

// The axis is a setting and not part of the drawing: a pick is stored as text in the state tree,
// and the undo count stays the same.
TEST_F (GestureToolRowTest, MirrorPicksAnAxisIntoTheSettingsWithoutAStep)
{
    EXPECT_FALSE (card->getGestureTools().gestureMirrorButton.getToggleState());
    EXPECT_TRUE (card->getGestureTools().gestureMirrorButton.getTooltip().startsWith ("Mirror (Off): each Draw stroke"));
    EXPECT_EQ (card->getGestureTools().gestureMirrorButton.glyphSize, 13.0f);
    EXPECT_TRUE (card->getGestureTools().gestureMirrorButton.leftAligned);
    EXPECT_FALSE (card->getGestureTools().gestureGridButton.getWantsKeyboardFocus());
    EXPECT_TRUE (card->getGestureTools().gestureEditButton.getWantsKeyboardFocus());

    const int before = controller().undoCount();
    clickAsUser (card->getGestureTools().gestureMirrorButton);
    auto mirror = takeMenu();
    // The menu is told to start on the axis in use, id 1 for Off and later 3 for Top/Bottom, which
    // is what makes Return pick it again.
    EXPECT_EQ (mirror.options.getInitiallySelectedItemId(), 1);
    EXPECT_TRUE (ticked (mirror.menu, 1));
    EXPECT_EQ (findItem (mirror.menu, 3)->text, "Top/Bottom");
    mirror.choose (3);

    EXPECT_EQ (stateTree().getProperty (GestureMirror::propertyID()).toString(), "Top/Bottom");
    EXPECT_EQ (GestureMirror::read (stateTree()), MirrorAxis::topBottom);
    EXPECT_EQ (controller().undoCount(), before);
    EXPECT_TRUE (card->getGestureTools().gestureMirrorButton.getToggleState());
    EXPECT_TRUE (card->getGestureTools().gestureMirrorButton.getTooltip().startsWith ("Mirror (Top/Bottom)"));

    Mouse (card->getGestureTools().gestureMirrorButton).down ({ 5.0f, 5.0f }, right);
    mirror = takeMenu();
    EXPECT_EQ (mirror.options.getInitiallySelectedItemId(), 3);
    EXPECT_TRUE (ticked (mirror.menu, 3));
    mirror.choose (1);
    EXPECT_EQ (stateTree().getProperty (GestureMirror::propertyID()).toString(), "Off");
    EXPECT_FALSE (card->getGestureTools().gestureMirrorButton.getToggleState());
}

// The gesture and wave rows read the same setting, so switching it on from one menu must light
// both buttons and change both tooltips.
TEST_F (GestureToolRowTest, ShowAllFromTheGestureEditMenuLightsBothEditButtons)
{
    EXPECT_FALSE (card->getGestureTools().gestureEditButton.getToggleState());
    EXPECT_TRUE (card->getGestureTools().gestureEditButton.getTooltip().endsWith (CardMenus::showAllNote (false)));

    clickAsUser (card->getGestureTools().gestureEditButton);
    auto edit = takeMenu();
    const auto* showAll = findItem (edit.menu, "Show all");
    ASSERT_NE (showAll, nullptr);
    EXPECT_FALSE (showAll->isTicked);
    // Show all carries its own action, so the test calls that instead of answering the menu with
    // an id.
    showAll->action();

    EXPECT_TRUE (ShowAllEngines::read (stateTree()));
    EXPECT_TRUE (card->getGestureTools().gestureEditButton.getToggleState());
    EXPECT_TRUE (card->getWaveTools().waveEditButton.getToggleState());
    EXPECT_TRUE (card->getGestureTools().gestureEditButton.getTooltip().endsWith (CardMenus::showAllNote (true)));
    EXPECT_TRUE (card->getWaveTools().waveEditButton.getTooltip().endsWith (CardMenus::showAllNote (true)));
    EXPECT_TRUE (findItem (card->getGestureTools().editMenu(), "Show all")->isTicked);
}

// Three menus are opened and kept while the card is destroyed, then answered. Their callbacks must
// notice that the card is gone; the controller and state tree outlive it, so they can show that
// nothing was edited and no setting changed.
TEST_F (GestureToolRowTest, AnswersArrivingAfterTheCardIsGoneDoNothing)
{
    setGesture (line (30));
    clickAsUser (card->getGestureTools().gestureEditButton);
    auto edit = takeMenu();
    clickAsUser (card->getGestureTools().gestureMirrorButton);
    auto mirror = takeMenu();
    Mouse (card->getGestureTools().eraseButton).down ({ 5.0f, 5.0f }, right);
    auto sizes = takeMenu();
    const int before = controller().undoCount();

    card.reset();
    edit.choose (1);
    mirror.choose (4);
    sizes.choose (1);
    // The item's own action is a separate path from the menu's answer and needs the same guard.
    findItem (edit.menu, "Show all")->action();

    EXPECT_EQ (controller().undoCount(), before);
    EXPECT_EQ (GestureMirror::read (stateTree()), MirrorAxis::off);
    EXPECT_FALSE (ShowAllEngines::read (stateTree()));
}
} // namespace
