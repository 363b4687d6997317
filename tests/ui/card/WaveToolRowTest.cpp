/*
 * Drives the card's row of wave tools with simulated clicks and reads the outcome back from the
 * controller's wave, the undo labels, the state tree and the buttons' lit states, tooltips and
 * pixels. The card starts each test in the LFO mode. A click that opens a menu leaves it for
 * takeMenu, and choose then stands for the user's pick by item id. A test that writes to the
 * controller or the state tree behind the card's back calls syncFromController before it looks at
 * the buttons.
 */
#include "CardFixture.h"
#include "model/WaveMirror.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/card/CardMenus.h"
#include "ui/style/Theme.h"

#include <cmath>
#include <set>

namespace
{
using namespace UiTest;
using Tool = WaveformEditor::Tool;

class WaveToolRowTest : public CardFixture
{
protected:
    WaveToolRowTest() { setMode (TovrelMode::lfo); }

    WaveformEditor& editor() { return card->waveEditor; }
    // Refers to the controller's live wave, so a later load shows through it. Tests that compare
    // before and after take a copy with auto.
    const WaveShape& wave() { return controller().getState().drawing.wave; }

    // The Templates menu's pick of the row named `name`.
    void loadTemplate (const juce::String& name)
    {
        // Finds the row by its name, so callers need no item ids. The fatal assertion below leaves
        // this helper alone: the test that called it runs on with its old wave.
        clickAsUser (card->getWaveTools().templatesButton);
        auto menu = takeMenu();
        const auto* item = findItem (menu.menu, name);
        ASSERT_NE (item, nullptr) << name;
        menu.choose (item->itemID);
    }

    // True when value is a multiple of 1 / divisions. The tolerance counts in grid steps: 0.375
    // with 8 divisions gives 3 and passes, 0.3 gives 2.4 and fails.
    bool onGrid (float value, int divisions) { return std::abs (value * (float) divisions - std::round (value * (float) divisions)) < 1.0e-4f; }
};

TEST_F (WaveToolRowTest, TheTemplatesTooltipNamesTheLoadedTemplateUntilAPointMoves)
{
    // A wave of the user's own, which no template makes.
    controller().setWavePoints ({ { 0.0f, 0.2f, 0.0f }, { 0.3f, 0.9f, 0.0f }, { 1.0f, 0.2f, 0.0f } }, "Draw");
    card->syncFromController();
    EXPECT_FALSE (card->getWaveTools().templatesButton.getTooltip().contains ("(the drawing is"));
    loadTemplate ("Sine");
    EXPECT_EQ (newestUndoLabel(), "Load Template");
    EXPECT_EQ (card->getWaveTools().templatesButton.getTooltip(), "Templates: load a template waveform (the drawing is Sine)");

    clickAsUser (card->getWaveTools().templatesButton);
    auto menu = takeMenu();
    EXPECT_TRUE (findItem (menu.menu, "Sine")->isTicked);
    // The ticked row is also the one the menu starts from: id 1 here, and 0 further down, where no
    // template matches.
    EXPECT_EQ (menu.options.getInitiallySelectedItemId(), 1);
    // Result 0 is a menu dismissed without a pick, so Sine stays loaded for the next step.
    menu.choose (0);

    // Works on a copy of the points. Moving one level by 0.01 is enough for the drawing to lose
    // its template's name.
    auto points = wave().points();
    points[1].v += 0.01f;
    controller().setWavePoints (points, "Move Point");
    card->syncFromController();
    EXPECT_EQ (card->getWaveTools().templatesButton.getTooltip(), "Templates: load a template waveform");
    clickAsUser (card->getWaveTools().templatesButton);
    menu = takeMenu();
    EXPECT_FALSE (findItem (menu.menu, "Sine")->isTicked);
    EXPECT_EQ (menu.options.getInitiallySelectedItemId(), 0);
}

TEST_F (WaveToolRowTest, RandomTemplatesDifferAtEveryLoadAndNeverMatchTheOthersRepeat)
{
    // The control for the check on Random: a fixed template loaded twice gives an equal wave, so
    // the difference found below comes from the template itself and not from loading.
    loadTemplate ("Sine");
    const auto sine = wave();
    loadTemplate ("Sine");
    EXPECT_EQ (wave(), sine);

    loadTemplate ("Random");
    const auto first = wave();
    loadTemplate ("Random");
    EXPECT_NE (wave(), first);
    // Random stands for no fixed shape, so even right after its own load it is neither ticked nor
    // named in the tooltip.
    EXPECT_FALSE (findItem (card->getWaveTools().templatesMenu(), "Random")->isTicked);
    EXPECT_FALSE (card->getWaveTools().templatesButton.getTooltip().contains ("(the drawing is"));

    const auto& choices = WaveToolRow::wavePresetChoices();
    // Fatal, because the lines below index up to 18, the last of the 19 choices.
    ASSERT_EQ (choices.size(), 19u);
    EXPECT_STREQ (choices[16].name, "S&H");
    EXPECT_EQ (choices[16].preset, ShapePreset::sampleHold);
    EXPECT_STREQ (choices[18].name, "Bounce (Decay)");
}

TEST_F (WaveToolRowTest, SampleAndHoldTakesTheGridsStepsAndWithSnapItsLevels)
{
    // The two grid settings and the snap flag go in; steps is the number of held levels expected
    // from them.
    struct Row
    {
        int gridX, gridY;
        bool snap;
        int steps;
    };

    // Without a horizontal grid (0) the shape falls back to 16 steps. The last row has no vertical
    // grid and no snap, so its levels are left unchecked.
    for (const auto& row : { Row { 8, 4, true, 8 }, Row { 0, 4, true, 16 }, Row { 8, 0, false, 8 } })
    {
        SCOPED_TRACE (juce::String (row.gridX) + " x " + juce::String (row.gridY) + (row.snap ? " snap" : ""));
        // The rows share one card, so each writes all three settings and inherits none from the
        // row before.
        controller().setWaveGridX (row.gridX);
        controller().setWaveGridY (row.gridY);
        stateTree().setProperty (WaveSnap::propertyID(), row.snap, nullptr);
        loadTemplate ("S&H");

        // One held level per step: the distinct times are the step edges.
        std::set<float> times;
        for (const auto& p : wave().points())
            times.insert (p.t);
        // Eight steps have nine edges, 0, 1/8 and so on up to 1. Either 8 or 9 distinct times
        // pass, so one outer edge may be absent, but a time between the edges would push the count
        // up or fail the grid check below.
        EXPECT_GE ((int) times.size(), row.steps);
        EXPECT_LE ((int) times.size(), row.steps + 1);

        bool levelsOnGrid = true;
        for (const auto& p : wave().points())
        {
            EXPECT_TRUE (onGrid (p.t, row.steps)) << p.t;
            // The 4 is the gridY of both rows that snap. The result is gathered over all points
            // and asserted only for those rows.
            levelsOnGrid = levelsOnGrid && onGrid (p.v, 4);
        }
        if (row.snap)
        {
            EXPECT_TRUE (levelsOnGrid);
        }
    }
}

TEST_F (WaveToolRowTest, TheLitStepButtonOpensItsMenuWhoseGridItemFollowsTheWaveGrid)
{
    controller().setWaveGridX (8);
    card->syncFromController();
    // While another tool is chosen, a click only switches to Step. The menu needs a second click,
    // on the button that is now lit.
    clickAsUser (card->getWaveTools().stepButton);
    EXPECT_EQ (editor().getChosenTool(), Tool::step);
    EXPECT_TRUE (menus.empty());

    clickAsUser (card->getWaveTools().stepButton);
    auto menu = takeMenu();
    EXPECT_EQ (menu.target, &card->getWaveTools().stepButton);
    const auto* grid = findItem (menu.menu, 100);
    ASSERT_NE (grid, nullptr);
    EXPECT_EQ (grid->text, "Grid (8)");
    EXPECT_TRUE (grid->isTicked);
    EXPECT_TRUE (findItem (menu.menu, 1)->isTicked); // Paint
    EXPECT_NE (findItem (menu.menu, "Steps"), nullptr);

    // Id 132 is 100 plus 32 columns, while 100 itself follows the wave grid. Choosing a fixed
    // count moves the tick off the Grid item.
    menu.choose (132);
    EXPECT_EQ (editor().stepColumnCount, 32);
    Mouse (card->getWaveTools().stepButton).down ({ 5.0f, 5.0f }, right);
    menu = takeMenu();
    EXPECT_TRUE (findItem (menu.menu, 132)->isTicked);
    EXPECT_FALSE (findItem (menu.menu, 100)->isTicked);

    // A shape pick from another tool switches to Step and names the shape.
    clickAsUser (card->getWaveTools().pointsButton);
    EXPECT_EQ (editor().getChosenTool(), Tool::points);
    // The menu taken above is still in hand, so the shape is picked while Points is the tool.
    // Neither the switch nor the new shape is an edit of the wave, so the undo count must stand
    // still.
    const int undo = controller().undoCount();
    menu.choose (3); // Triangle
    EXPECT_EQ (editor().stepShape, WaveSteps::Shape::Triangle);
    EXPECT_EQ (editor().getChosenTool(), Tool::step);
    EXPECT_TRUE (card->getWaveTools().stepButton.getToggleState());
    EXPECT_FALSE (card->getWaveTools().pointsButton.getToggleState());
    EXPECT_TRUE (card->getWaveTools().stepButton.getTooltip().startsWith ("Step (T; Triangle): drag across the columns to stamp it"));
    EXPECT_EQ (controller().undoCount(), undo);

    // A value outside the listed shapes is shown as Paint. Writing the field directly tells the
    // button nothing, hence the explicit update.
    editor().stepShape = (WaveSteps::Shape) 9;
    card->getWaveTools().updateStepToolButton();
    EXPECT_TRUE (card->getWaveTools().stepButton.getTooltip().startsWith ("Step (T; Paint): click or drag across the columns"));
}

TEST_F (WaveToolRowTest, TheEditMenuRunsItsEditsAndSelectAllLightsSelect)
{
    controller().setWavePoints ({ { 0.0f, 0.2f, 0.0f }, { 0.3f, 0.9f, 0.0f }, { 0.6f, 0.4f, 0.0f }, { 1.0f, 0.2f, 0.0f } },
                                "Set");
    card->syncFromController();

    clickAsUser (card->getWaveTools().waveEditButton);
    auto menu = takeMenu();
    EXPECT_FALSE (findItem (menu.menu, 4)->isEnabled); // Delete Points without a selection
    EXPECT_TRUE (findItem (menu.menu, 1)->isEnabled);
    EXPECT_NE (findItem (menu.menu, "Whole waveform"), nullptr);

    menu.choose (2);
    EXPECT_EQ (newestUndoLabel(), "Flip Vertical");

    Mouse (card->getWaveTools().waveEditButton).down ({ 5.0f, 5.0f }, right);
    // Id 100 selects every point and has to bring the Select tool with it, so that the selection
    // can be seen and used.
    takeMenu().choose (100);
    EXPECT_EQ (editor().getChosenTool(), Tool::select);
    EXPECT_EQ (editor().selectTool.selected.size(), wave().points().size());
    EXPECT_TRUE (card->getWaveTools().waveSelectButton.getToggleState());
    EXPECT_FALSE (card->getWaveTools().pencilButton.getToggleState());

    // Builds the menu afresh, since its enabled rows and its heading are settled from the
    // selection at that moment.
    menu.menu = card->getWaveTools().waveEditMenu();
    EXPECT_TRUE (findItem (menu.menu, 4)->isEnabled);
    EXPECT_NE (findItem (menu.menu, "Selection"), nullptr);

    // Show all from the wave menu lights both Edit buttons.
    findItem (menu.menu, "Show all")->action();
    // The flag lives in the state tree that both tool groups read, so a pick in the wave menu also
    // lights the gesture Edit button.
    EXPECT_TRUE (ShowAllEngines::read (stateTree()));
    EXPECT_TRUE (card->getWaveTools().waveEditButton.getToggleState());
    EXPECT_TRUE (card->getGestureTools().gestureEditButton.getToggleState());
    EXPECT_TRUE (card->getWaveTools().waveEditButton.getTooltip().endsWith (CardMenus::showAllNote (true)));

    const int undo = controller().undoCount();
    // The show-all row has already run through its own action. Its id, like the 0 of a dismissed
    // menu, must pass through here without adding an undo step.
    card->getWaveTools().waveEditChosen (CardMenus::showAllItemId);
    card->getWaveTools().waveEditChosen (0);
    EXPECT_EQ (controller().undoCount(), undo);
}

TEST_F (WaveToolRowTest, SelectSwitchesFirstThenOpensItsModesAndMirrorFlipsTheSettingWithoutAStep)
{
    clickAsUser (card->getWaveTools().waveSelectButton);
    EXPECT_EQ (editor().getChosenTool(), Tool::select);
    EXPECT_TRUE (menus.empty());
    clickAsUser (card->getWaveTools().waveSelectButton);
    auto menu = takeMenu();
    EXPECT_TRUE (findItem (menu.menu, 2)->isTicked);
    menu.choose (1);
    EXPECT_EQ (editor().selectTool.selectMode, SelectMode::freeForm);
    EXPECT_TRUE (card->getWaveTools().waveSelectButton.getTooltip().startsWith ("Select (M; Free-form): drag round points"));

    // Mirror is a setting in the state tree and no edit of the wave, so switching it on and off
    // again must leave this count alone.
    const int undo = controller().undoCount();
    EXPECT_FALSE (card->getWaveTools().waveMirrorButton.getToggleState());
    clickAsUser (card->getWaveTools().waveMirrorButton);
    EXPECT_TRUE (WaveMirror::read (stateTree()));
    EXPECT_TRUE (card->getWaveTools().waveMirrorButton.getToggleState());
    clickAsUser (card->getWaveTools().waveMirrorButton);
    EXPECT_FALSE (WaveMirror::read (stateTree()));
    EXPECT_FALSE (card->getWaveTools().waveMirrorButton.getToggleState());
    EXPECT_EQ (controller().undoCount(), undo);
}

TEST_F (WaveToolRowTest, GridAndMirrorShowTheirOwnLitStateOutsideTheToolsPill)
{
    // Paints the whole card on each call and counts the accent pixels inside the component, less a
    // 2 pixel rim. The bounds are relative to the parent, so this suits components placed directly
    // on the card.
    const auto accentIn = [this] (juce::Component& c)
    {
        const auto img = paintOf (*card, Theme::skinPalette.background);
        return countNear (img, c.getBounds().reduced (2), Theme::skinPalette.accent);
    };

    stateTree().setProperty (WaveSnap::propertyID(), false, nullptr);
    card->syncFromController();
    const int gridOff = accentIn (card->getWaveTools().waveGridButton), mirrorOff = accentIn (card->getWaveTools().waveMirrorButton);
    stateTree().setProperty (WaveSnap::propertyID(), true, nullptr);
    card->syncFromController();
    card->getWaveTools().waveMirrorButton.onClick(); // no click flash: the pill in its resting colour

    // Asks for 50 pixels more than in the unlit state, so a few stray accent pixels can't pass for
    // a lit button.
    EXPECT_GT (accentIn (card->getWaveTools().waveGridButton), gridOff + 50);
    EXPECT_GT (accentIn (card->getWaveTools().waveMirrorButton), mirrorOff + 50);
}

TEST_F (WaveToolRowTest, TemplatePicksAfterTheCardIsGoneDoNothing)
{
    clickAsUser (card->getWaveTools().templatesButton);
    auto templates = takeMenu();
    // Two clicks: the first switches to Step, the second opens its menu.
    clickAsUser (card->getWaveTools().stepButton);
    clickAsUser (card->getWaveTools().stepButton);
    auto steps = takeMenu();
    const auto before = wave();

    // Both menus outlive the card here, so their callbacks have to notice that it is gone. The
    // controller lives on, which lets the wave still be read and compared.
    card.reset();
    templates.choose (2);
    steps.choose (104);
    EXPECT_EQ (wave(), before);
}
} // namespace
