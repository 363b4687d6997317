/*
 * Exercises the whole card: its layout in both modes and when folded, the sliding pill behind the
 * lit tool, keyboard shortcuts, the hint line, the readout and short notes. The tests change the
 * mode, size or skin, then inspect the child components or a painted image. Timers and the
 * animation clock are advanced by hand, so nothing waits on real time. The pill's position is read
 * after a paint, which is when the card brings it up to date. A last test writes pictures of the
 * card when an environment variable names a folder.
 */
#include "model/TovrelController.h"
#include "platform/SystemMotion.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/card/CardFixture.h"
#include "ui/laf/PellixLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace UiTest;
using Tool = GesturePad::Tool;

class TovrelCardTest : public CardFixture
{
protected:
    // The image is thrown away; painting is wanted for its effect on the lit pill, which the
    // callers read afterwards.
    void paintCard() { paintOf (*card, juce::Colours::black); }

    // The toggle is set silently and the callback then called by hand, so the fold happens once
    // and before this returns.
    void fold()
    {
        card->fold.disclosure.setToggleState (false, juce::dontSendNotification);
        card->fold.onToggle();
    }
};

TEST_F (TovrelCardTest, EachModeShowsItsOwnRowAndCanvasAndTheSharedControlsStayPut)
{
    // Kept from the gesture mode to compare with the LFO mode below: switching modes must not move
    // the shared controls.
    const auto tabs = card->engineTabs.getBounds();
    const auto dice = card->getDice().diceButton.getBounds();
    const auto morph = card->getDice().morphButton.getBounds();

    EXPECT_TRUE (card->gesturePad.isVisible());
    EXPECT_TRUE (card->getGestureTools().drawButton.isVisible());
    EXPECT_FALSE (card->getWaveTools().pencilButton.isVisible());
    EXPECT_FALSE (card->getWaveTools().waveClearButton.isVisible());

    // The row reads left to right: tabs, Dice group, grid and mirror, tray, Edit and Clear.
    EXPECT_LT (tabs.getRight(), dice.getX());
    EXPECT_LT (morph.getRight(), card->getGestureTools().gestureGridButton.getX());
    EXPECT_LT (card->getGestureTools().gestureMirrorButton.getRight(), card->getGestureTools().drawButton.getX());
    EXPECT_LT (card->getGestureTools().gestureSelectButton.getRight(), card->getGestureTools().gestureEditButton.getX());
    EXPECT_LT (card->getGestureTools().gestureEditButton.getRight(), card->getGestureTools().gestureClearButton.getX());
    // The card keeps an 8 px margin, so at a width of 870 Clear ends at 862.
    EXPECT_EQ (card->getGestureTools().gestureClearButton.getRight(), card->getWidth() - 8); // pushed to the right end

    // Canvas under the row, the hint and the readout under the canvas, side by side.
    EXPECT_GT (card->gesturePad.getY(), tabs.getBottom());
    EXPECT_GT (card->hintLine.getY(), card->gesturePad.getBottom());
    EXPECT_LT (card->hintLine.getRight(), card->readout.getX());
    EXPECT_EQ (card->readout.getRight(), card->gesturePad.getRight());

    EXPECT_FALSE (card->waveEditor.isVisible());

    setMode (TovrelMode::lfo);
    EXPECT_FALSE (card->gesturePad.isVisible());
    EXPECT_TRUE (card->waveEditor.isVisible());
    // Both canvases take the same place and carry the same tour ID, so a tour step finds a surface
    // in either mode.
    EXPECT_EQ (card->waveEditor.getBounds(), card->gesturePad.getBounds());
    EXPECT_EQ (card->waveEditor.getComponentID(), "tour.surface");
    EXPECT_FALSE (card->getGestureTools().drawButton.isVisible());
    EXPECT_TRUE (card->getWaveTools().pencilButton.isVisible());
    EXPECT_TRUE (card->getWaveTools().waveClearButton.isVisible());
    EXPECT_EQ (card->engineTabs.getBounds(), tabs);
    EXPECT_EQ (card->getDice().diceButton.getBounds(), dice);
    EXPECT_EQ (card->getDice().morphButton.getBounds(), morph);

    // Folding hides both canvases, the one of the current mode included.
    fold();
    for (auto* c : std::initializer_list<juce::Component*> { &card->engineTabs, &card->getDice().diceButton,
                                                            &card->getWaveTools().pencilButton, &card->hintLine,
                                                            &card->readout, &card->gesturePad, &card->waveEditor })
        EXPECT_FALSE (c->isVisible());
}

TEST_F (TovrelCardTest, LayoutTableShowsEachStateItsControls)
{
    using Parts = std::vector<juce::Component*>;
    auto& c = *card;
    const Parts shared { &c.engineTabs, &c.getDice().diceButton, &c.getDice().diceStyleButton, &c.getDice().morphButton, &c.hintLine, &c.readout };
    // The canvas comes first in this list and in waveRow, because the loop below takes
    // shown.front() as the canvas.
    const Parts gestureRow { &c.gesturePad, &c.getGestureTools().drawButton, &c.getGestureTools().cursorButton, &c.getGestureTools().eraseButton, &c.getGestureTools().shapeButton,
                             &c.getGestureTools().gestureSelectButton, &c.getGestureTools().gestureEditButton, &c.getGestureTools().gestureMirrorButton,
                             &c.getGestureTools().gestureGridButton, &c.getGestureTools().gestureClearButton };
    const Parts waveRow { &c.waveEditor, &c.getWaveTools().pointsButton, &c.getWaveTools().pencilButton, &c.getWaveTools().stepButton, &c.getWaveTools().waveSelectButton,
                          &c.getWaveTools().waveGridButton, &c.getWaveTools().templatesButton, &c.getWaveTools().waveMirrorButton, &c.getWaveTools().waveEditButton,
                          &c.getWaveTools().waveClearButton };
    struct Row
    {
        const char* name;
        int width, height;
        TovrelMode mode;
        bool open;
    };

    // The rows cross both modes with open and folded at full size, then try a card that is too
    // narrow and one that is too low.
    for (const auto& row : { Row { "open, Tovrel", 870, 467, TovrelMode::tovrel, true },
                             Row { "open, LFO", 870, 467, TovrelMode::lfo, true },
                             Row { "folded, Tovrel", 870, 467, TovrelMode::tovrel, false },
                             Row { "folded, LFO", 870, 467, TovrelMode::lfo, false },
                             Row { "narrow", 300, 467, TovrelMode::lfo, true },
                             Row { "16 px high", 870, 16, TovrelMode::tovrel, true } })
    {
        SCOPED_TRACE (row.name);
        // Set silently, so the layout has to pick the fold state up from the setBounds and setMode
        // that follow.
        c.fold.disclosure.setToggleState (row.open, juce::dontSendNotification);
        c.setBounds (0, 0, row.width, row.height);
        setMode (row.mode);
        const bool gesture = row.mode == TovrelMode::tovrel;

        // Shared parts depend on the fold alone, row parts on the fold and the mode. Size plays no
        // role: in the narrow and low rows the parts still count as visible, even with no width or
        // height.
        for (auto* part : shared)
            EXPECT_EQ (part->isVisible(), row.open);
        for (auto* part : gestureRow)
            EXPECT_EQ (part->isVisible(), row.open && gesture);
        for (auto* part : waveRow)
            EXPECT_EQ (part->isVisible(), row.open && ! gesture);
        // The fold control stays in view in a folded card too, otherwise it could not be opened
        // again.
        EXPECT_TRUE (c.fold.disclosure.isVisible());

        // The rest checks positions, which matter just for an open card.
        if (! row.open)
            continue;

        const auto& shown = gesture ? gestureRow : waveRow;
        // A part squeezed to nothing must still lie inside the card, not past its edge.
        for (auto* part : shown)
            EXPECT_TRUE (c.getLocalBounds().contains (part->getBounds())) << part->getComponentID();

        auto& clear = gesture ? c.getGestureTools().gestureClearButton : c.getWaveTools().waveClearButton;
        auto& edit = gesture ? c.getGestureTools().gestureEditButton : c.getWaveTools().waveEditButton;
        auto* canvas = shown.front();

        if (row.height <= 16)
        {
            // No room below the margins: the row, the canvas and the footer are all 0 high.
            EXPECT_EQ (c.engineTabs.getHeight(), 0);
            EXPECT_EQ (canvas->getHeight(), 0);
            EXPECT_EQ (c.hintLine.getHeight(), 0);
        }
        else if (row.width < 400)
        {
            // Every gap is the 4 px floor and the last slots have no width left.
            EXPECT_EQ (c.getDice().diceButton.getX() - c.engineTabs.getRight(), 4);
            EXPECT_EQ (clear.getWidth(), 0);
        }
        else
        {
            // Separators stand in the gaps before the Dice group, the grid and the tray, not before Edit.
            ASSERT_EQ (c.getSeparators().size(), 3u);
            // The third separator marks the start of the tool tray, so it stands left of the
            // tray's first tool: Draw for gestures, Pencil for waves.
            EXPECT_LT (c.getSeparators()[2].getX(), c.getGestureTools().drawButton.isVisible() ? c.getGestureTools().drawButton.getX() : c.getWaveTools().pencilButton.getX());
            EXPECT_EQ (clear.getRight(), c.getWidth() - 8);
            EXPECT_LT (edit.getRight(), clear.getX());
            // At full size there are 4 px between row, canvas and footer and an 8 px margin at the
            // bottom, so with a height of 467 the hint line ends at 459.
            EXPECT_EQ (canvas->getY(), c.engineTabs.getBottom() + 4);
            EXPECT_EQ (c.hintLine.getY(), canvas->getBottom() + 4);
            EXPECT_EQ (c.hintLine.getBottom(), c.getHeight() - 8);
        }
    }
}

TEST_F (TovrelCardTest, ANarrowCardShrinksItsGapsAndItsLastSlots)
{
    card->setBounds (0, 0, 300, 467);
    // The separators stand in gaps of the smallest width.
    ASSERT_FALSE (card->getSeparators().empty());
    EXPECT_EQ (card->getDice().diceButton.getX() - card->engineTabs.getRight(), 4);
    // The row gives up width from its right end, so Clear is the slot that reaches 0, and it must
    // still stop at the margin.
    EXPECT_EQ (card->getGestureTools().gestureClearButton.getWidth(), 0);
    EXPECT_LE (card->getGestureTools().gestureClearButton.getRight(), card->getWidth() - 8);

    // 16 px is used up by the 8 px margins above and below, 16 - 2 * 8 = 0, so canvas and hint get
    // no height instead of a negative one.
    card->setBounds (0, 0, 870, 16);
    EXPECT_EQ (card->gesturePad.getHeight(), 0);
    EXPECT_EQ (card->hintLine.getHeight(), 0);
}

TEST_F (TovrelCardTest, AFoldedCardShowsOnlyItsFoldControlAndCaption)
{
    fold();
    const auto shot = paintOf (*card, juce::Colours::black);
    // Goes through the actual children instead of a list of names, so a control added to the card
    // later is covered as well.
    for (auto* c : card->getChildren())
    {
        if (c->isVisible())
        {
            EXPECT_EQ (c, &card->fold.disclosure) << c->getComponentID();
        }
    }
    // No tool shows in a folded card, so there must be no pill left over from before.
    EXPECT_TRUE (card->getLitSegment().isEmpty());

    // Opening again must bring back the gesture row and canvas and leave the wave editor hidden,
    // since the mode did not change.
    card->fold.disclosure.setToggleState (true, juce::dontSendNotification);
    card->fold.onToggle();
    EXPECT_TRUE (card->gesturePad.isVisible());
    EXPECT_TRUE (card->getGestureTools().drawButton.isVisible());
    EXPECT_FALSE (card->waveEditor.isVisible());
}

TEST_F (TovrelCardTest, CaptionIsLetterSpacedWithTheEngineAndItsType)
{
    // Engines are counted from 0 in the controller and from 1 in the caption, so index 2 reads as
    // 3.
    controller().setActiveTovrel (2);
    setMode (TovrelMode::lfo);
    // The bytes c2 b7 are a middle dot in UTF-8, hence CharPointer_UTF8. Letters are spaced by one
    // blank and words by two.
    EXPECT_EQ (card->captionText(), juce::String (juce::CharPointer_UTF8 ("E N G I N E  3  \xc2\xb7  L F O")));
    controller().setActiveTovrel (0);
    setMode (TovrelMode::tovrel);
    EXPECT_EQ (card->captionText(), juce::String (juce::CharPointer_UTF8 ("E N G I N E  1  \xc2\xb7  T O V R E L")));
}

TEST_F (TovrelCardTest, LitPillSlidesBetweenToolsOfOneRowAndJumpsOtherwise)
{
    paintCard();
    // This first paint places the pill on Draw, and its position is the start of the slide checked
    // below.
    const auto drawPill = card->getLitSegment();
    EXPECT_TRUE (drawPill.toNearestInt().intersects (card->getGestureTools().drawButton.getBounds()));

    ASSERT_TRUE (card->keyPressedForTools (key ('c')));
    EXPECT_EQ (card->gesturePad.getChosenTool(), Tool::cursor);
    paintCard();
    // The clock has not moved since the key press, so this paint starts the slide but still shows
    // the pill at Draw.
    EXPECT_NEAR (card->getLitSegment().getX(), drawPill.getX(), 0.5f); // starts where Draw's pill was
    EXPECT_TRUE (card->getLitTween().isRunning());

    // now is the clock the animation reads. After 70 the pill is somewhere between the two tools,
    // and after another 80, 150 in total, it has arrived.
    now += 70.0;
    paintCard();
    EXPECT_GT (card->getLitSegment().getX(), drawPill.getX() + 1.0f);
    EXPECT_LT (card->getLitSegment().getX(), (float) card->getGestureTools().cursorButton.getX());

    now += 80.0;
    paintCard();
    // The pill sits half a pixel inside the button's left edge, hence the 0.5.
    EXPECT_NEAR (card->getLitSegment().getX(), (float) card->getGestureTools().cursorButton.getX() + 0.5f, 0.01f);

    // A relayout moving the lit tool places the pill at once.
    const int cursorX = card->getGestureTools().cursorButton.getX();
    card->setBounds (0, 0, 700, 467);
    // Makes sure the narrower card really moved the button; otherwise the checks after it would
    // prove nothing.
    ASSERT_NE (card->getGestureTools().cursorButton.getX(), cursorX);
    paintCard();
    EXPECT_FALSE (card->getLitTween().isRunning());
    EXPECT_NEAR (card->getLitSegment().getX(), (float) card->getGestureTools().cursorButton.getX() + 0.5f, 0.01f);

    // A type switch places the pill at once.
    setMode (TovrelMode::lfo);
    paintCard();
    EXPECT_FALSE (card->getLitTween().isRunning());
    // Pencil is the lit tool on entering the LFO mode, so the pill belongs there after a single
    // paint.
    EXPECT_NEAR (card->getLitSegment().getX(), (float) card->getWaveTools().pencilButton.getX() + 0.5f, 0.01f);

    // With reduced motion a tool change jumps.
    setMode (TovrelMode::tovrel);
    paintCard();
    // Reduced motion is switched on after the paint above has put the pill on the gesture row, so
    // the next tool change would otherwise slide.
    SystemMotion::forceForTests (true);
    card->keyPressedForTools (key ('e'));
    paintCard();
    EXPECT_NEAR (card->getLitSegment().getX(), (float) card->getGestureTools().eraseButton.getX() + 0.5f, 0.01f);
}

// The lit tool wears the same pill as a lit Grid beside it, and its glyph, inked for that pill,
// stands out from it at least as much as the Grid's text does.
TEST_F (TovrelCardTest, TheLitToolSitsOnTheLitGridsPillAndStandsOutAsMuch)
{
    // The gesture grid's Snap starts off and has to be lit for the comparison. The wave grid is
    // expected to be lit already, which the ASSERT in the loop confirms.
    stateTree().setProperty (GestureGrid::snapID(), true, nullptr);

    for (const auto skin : bothSkins)
        for (const auto mode : { TovrelMode::tovrel, TovrelMode::lfo })
        {
            SCOPED_TRACE (juce::String (skinName (skin)) + (mode == TovrelMode::lfo ? " LFO" : " Tovrel"));
            // The skin is set before painting, so that the card and the palette colours read below
            // belong to the same skin.
            useSkin (skin);
            setMode (mode);
            const bool lfo = mode == TovrelMode::lfo;
            auto& tool = lfo ? card->getWaveTools().pencilButton : card->getGestureTools().drawButton;
            auto& grid = lfo ? card->getWaveTools().waveGridButton : card->getGestureTools().gestureGridButton;
            ASSERT_TRUE (tool.getToggleState());
            ASSERT_TRUE (grid.getToggleState());

            const auto& palette = Theme::skinPalette;
            const auto shot = paintOf (*card, palette.background);
            const auto pill = palette.accent;
            const auto toolArea = tool.getBounds(), gridArea = grid.getBounds();
            // A third of each button in the accent colour shows that both have a filled pill and
            // not just an outline.
            EXPECT_GT (countNear (shot, gridArea, pill, 3), gridArea.getWidth() * gridArea.getHeight() / 3);
            EXPECT_GT (countNear (shot, toolArea, pill, 3), toolArea.getWidth() * toolArea.getHeight() / 3);

            // Inside the rim and the rounded corners, only the pill and what is drawn on it.
            const auto glyphContrast = difference (strongestInk (shot, toolArea.reduced (6, 3), pill), pill);
            const auto textContrast = difference (strongestInk (shot, gridArea.reduced (6, 3), pill), pill);
            // An absolute floor comes first: if the Grid's own text were faint, the comparison on
            // the next line would pass for an equally faint glyph.
            EXPECT_GT (textContrast, 200);
            EXPECT_GE (glyphContrast, textContrast);
        }
}

TEST_F (TovrelCardTest, ToolKeysFollowTheModeAndLeaveModifiedKeysToOthers)
{
    EXPECT_TRUE (card->keyPressedForTools (key ('m')));
    EXPECT_EQ (card->gesturePad.getChosenTool(), Tool::select);
    EXPECT_TRUE (card->getGestureTools().gestureSelectButton.getToggleState());
    // Tool keys ignore case: a capital D chooses Draw.
    EXPECT_TRUE (card->keyPressedForTools (key ('D')));
    EXPECT_EQ (card->gesturePad.getChosenTool(), Tool::draw);
    // T is the Step tool of the LFO mode. In the gesture mode it is not taken, so the caller can
    // pass the key on.
    EXPECT_FALSE (card->keyPressedForTools (key ('t')));
    // C alone chooses the cursor, but with Shift, Command or Option it is refused, which leaves
    // such combinations to other shortcuts.
    EXPECT_FALSE (card->keyPressedForTools (key ('c', shift)));
    EXPECT_FALSE (card->keyPressedForTools (key ('c', cmd)));
    EXPECT_FALSE (card->keyPressedForTools (key ('c', alt)));

    setMode (TovrelMode::lfo);
    using WaveTool = WaveformEditor::Tool;
    // The same letters now act on the wave tools. Pencil is last on purpose: the hint checked
    // after the loop is the Pencil's.
    for (auto [k, tool, button] : { std::tuple { 't', WaveTool::step, &card->getWaveTools().stepButton },
                                    std::tuple { 'p', WaveTool::points, &card->getWaveTools().pointsButton },
                                    std::tuple { 'm', WaveTool::select, &card->getWaveTools().waveSelectButton },
                                    std::tuple { 'd', WaveTool::pencil, &card->getWaveTools().pencilButton } })
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) k));
        EXPECT_TRUE (card->keyPressedForTools (key (k)));
        EXPECT_EQ (card->waveEditor.getChosenTool(), tool);
        // Looks at the whole tray, so a button left lit by the previous key is noticed.
        for (auto* b : card->getWaveTools().tray())
            EXPECT_EQ (b->getToggleState(), b == button);
    }
    EXPECT_EQ (card->hintLine.getLine()[0].text, "Drag to draw freehand over the curve");

    int reported = -1;
    card->onEngineChanged = [&] (int engine) { reported = engine; };
    // Digits choose an engine counted from 1, so 2 makes index 1 active, and the callback reports
    // the same index.
    EXPECT_TRUE (card->keyPressedForTools (key ('2')));
    EXPECT_EQ (controller().getActiveIndex(), 1);
    EXPECT_EQ (reported, 1);

    int rolls = 0;
    // Replaces the button's action with a counter, so the test sees how often a roll is asked for
    // without changing the drawing.
    card->getDice().diceButton.onPress = [&] { ++rolls; };
    EXPECT_TRUE (card->keyPressedForTools (key ('n')));
    EXPECT_EQ (rolls, 1);
    {
        Mouse pen (card->gesturePad); // a stroke in progress
        pen.down (card->gesturePad.getLocalBounds().getCentre().toFloat());
        // The key is reported as used but does not roll, since a new drawing would replace the one
        // under the pen. The gesture pad is hidden in this mode, yet a press held on it still
        // counts.
        EXPECT_TRUE (card->keyPressedForTools (key ('n')));
        EXPECT_EQ (rolls, 1);
        // The press is ended before the next block, so that the wave editor alone is held there.
        pen.up (card->gesturePad.getLocalBounds().getCentre().toFloat());
    }
    {
        Mouse pen (card->waveEditor); // held on the other canvas
        pen.down (card->waveEditor.getLocalBounds().getCentre().toFloat());
        EXPECT_TRUE (card->keyPressedForTools (key ('n')));
        EXPECT_EQ (rolls, 1);
        pen.up (card->waveEditor.getLocalBounds().getCentre().toFloat());
    }
    card->getDice().diceButton.setEnabled (false);
    EXPECT_TRUE (card->keyPressedForTools (key ('n'))); // used, without a roll
    EXPECT_EQ (rolls, 1);

    fold();
    // A folded card takes no tool keys, so the engine chosen earlier stays active.
    EXPECT_FALSE (card->keyPressedForTools (key ('3')));
    EXPECT_EQ (controller().getActiveIndex(), 1);
}

TEST_F (TovrelCardTest, TheVisibleCanvasTakesTheKeysAndFeedsTheReadout)
{
    setMode (TovrelMode::lfo);
    EXPECT_TRUE (card->keyPressedForGesturePad (key ('l'))); // the wave editor's Straighten

    // On a tick the readout takes the wave editor's reading, and repaints only on a change.
    setLaneOutput (0, 0.5f, 0.5f, 0.5f);
    // Called directly to stand for one timer tick. The reading is taken over from the editor, and
    // its kind is 1 for the wave and 0 for the gesture pad.
    card->waveEditor.timerCallback();
    EXPECT_EQ (card->readout.getReading(), card->waveEditor.statusReading());
    EXPECT_EQ (card->readout.getReading().kind, 1);
    RepaintCount repaints (card->readout);
    // Nothing changed since the last tick, so the reading is equal and must not cost a repaint.
    card->waveEditor.timerCallback();
    EXPECT_EQ (repaints.get(), 0);

    setMode (TovrelMode::tovrel);
    // No tick is called here: the readout must already follow the gesture pad once the mode has
    // switched.
    EXPECT_EQ (card->readout.getReading(), card->gesturePad.statusReading());
    EXPECT_EQ (card->readout.getReading().kind, 0);

    fold(); // no canvas shows, so no canvas takes a key
    EXPECT_FALSE (card->keyPressedForGesturePad (key ('l')));
}

TEST_F (TovrelCardTest, ShiftOverTheWaveEditorLightsSelectAndShowsTheHeldHint)
{
    setMode (TovrelMode::lfo);
    paintCard();
    Mouse pointer (card->waveEditor);
    // The pointer is placed over the editor before Shift goes down, because the test is about
    // Shift held while hovering.
    pointer.move (card->waveEditor.getLocalBounds().getCentre().toFloat());
    card->waveEditor.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    ASSERT_EQ (card->waveEditor.getEffectiveTool(), WaveformEditor::Tool::select);
    // Holding Shift changes the tool in effect for as long as it is held, and the lit button
    // follows that tool.
    EXPECT_TRUE (card->getWaveTools().waveSelectButton.getToggleState());
    EXPECT_FALSE (card->getWaveTools().pencilButton.getToggleState());
    EXPECT_EQ (card->hintLine.getLine().back().text, "Let go to edit again; the selection stays");

    // An empty set of modifiers means Shift was released. Pencil is lit again without being chosen
    // anew, and its own hint returns.
    card->waveEditor.modifierKeysChanged ({});
    EXPECT_TRUE (card->getWaveTools().pencilButton.getToggleState());
    EXPECT_EQ (card->hintLine.getLine()[0].text, "Drag to draw freehand over the curve");
}

TEST_F (TovrelCardTest, ShiftOverThePadShowsTheHeldSelectHintUntilReleased)
{
    Mouse pointer (card->gesturePad);
    pointer.move (card->gesturePad.getLocalBounds().getCentre().toFloat());
    // The same hover case for the gesture pad, where Draw is the tool to go back to.
    changeModifiers (card->gesturePad, shift);
    ASSERT_EQ (card->gesturePad.getEffectiveTool(), Tool::select);
    EXPECT_TRUE (card->getGestureTools().gestureSelectButton.getToggleState());
    EXPECT_EQ (card->hintLine.getLine().back().text, "Let go to carry on; the selection stays");
    // The held hint opens with the Shift key cap and ends with what happens on release.
    EXPECT_EQ (card->hintLine.getLine()[0].keys, juce::StringArray (KeycapHint::shift()));

    changeModifiers (card->gesturePad, 0);
    EXPECT_TRUE (card->getGestureTools().drawButton.getToggleState());
    EXPECT_EQ (card->hintLine.getLine()[0].text, "Drag to draw, a loose end to move it");
}

TEST_F (TovrelCardTest, TheStepHintNamesTheStampShape)
{
    setMode (TovrelMode::lfo);
    // The stamp wording belongs to the Step tool, so that tool has to be chosen first.
    card->keyPressedForTools (key ('t'));
    struct Row
    {
        int shape;
        const char* first;
    };
    // Shape 0 sets flat steps and has a sentence of its own. The other rows share one sentence
    // with the shape's name put in, such as Sine for 3.
    for (const auto& row : { Row { 0, "Click or drag across the columns to set flat steps" },
                             Row { 3, "Drag across the columns to stamp the Sine shape" },
                             Row { 5, "Drag across the columns to stamp the Random shape" },
                             Row { 6, "Drag across the columns to stamp the Paint shape" } })
    {
        SCOPED_TRACE (row.shape);
        // The field is written directly, so the hint has to be rebuilt by hand before it is read.
        card->waveEditor.stepShape = static_cast<WaveSteps::Shape> (row.shape);
        card->refreshHint();
        EXPECT_EQ (card->hintLine.getLine()[0].text, row.first);
    }
}

TEST_F (TovrelCardTest, WaveClearEmptiesTheWaveTheEditorShowsInOneStep)
{
    setMode (TovrelMode::lfo);
    // Copied before clearing, so the last check can tell that the wave really changed.
    const auto before = card->waveEditor.getPoints();
    const int steps = controller().undoCount();
    card->getWaveTools().waveClearButton.onClick();
    // The clear is a single undo step, so one undo brings the wave back.
    EXPECT_EQ (controller().undoCount(), steps + 1);
    EXPECT_EQ (controller().getHistory().undoEntries().back().label, "Clear");
    // The editor must show the cleared wave straight after the click, without a sync called by the
    // test.
    EXPECT_EQ (card->waveEditor.getPoints(), controller().getState().wave.points());
    EXPECT_NE (card->waveEditor.getPoints(), before);
}

TEST_F (TovrelCardTest, ANoteStaysUntilTheFirstTickAfterAnEdit)
{
    card->noteText = "Preset loaded: Bright Sweep";
    // Ties the note to the current revision. An edit moves the revision on, and the next tick can
    // then tell that the note is out of date.
    card->noteRevision = controller().getRevision();
    card->hintLine.setLine (TovrelCard::noteLine (card->noteText));
    card->startTimer (250);

    // Neither a hint refresh nor a tick may replace the note while the drawing is unedited.
    card->refreshHint();
    card->timerCallback();
    // The note is split at the colon into a title and a secondary part, which gives two segments.
    ASSERT_EQ (card->hintLine.getLine().size(), 2u);
    EXPECT_EQ (card->hintLine.getLine()[0].text, "Preset loaded");
    EXPECT_TRUE (card->hintLine.getLine()[1].secondary);

    // This is the edit that ends the note. The tick after it removes the text, stops the timer and
    // puts the tool's hint back.
    controller().clearDrawing (false);
    card->timerCallback();
    EXPECT_TRUE (card->noteText.isEmpty());
    EXPECT_FALSE (card->isTimerRunning());
    ASSERT_FALSE (card->hintLine.getLine().empty());
    EXPECT_EQ (card->hintLine.getLine()[0].text, "Drag to draw, a loose end to move it");
}

TEST_F (TovrelCardTest, TheToolHintsSpeakTheirKeySymbols)
{
    // The hint tables write the key symbols as UTF-8: read as plain chars they turned into
    // mojibake that neither painted as a key cap nor spoke as its name.
    card->refreshHint();
    // Checked through the spoken text, because a key symbol that was read wrongly would not come
    // out as the word Option or Shift.
    const auto drawLine = KeycapHint::spokenLine (card->hintLine.getLine());
    EXPECT_TRUE (drawLine.contains ("Option straight line")) << drawLine;
    EXPECT_TRUE (drawLine.contains ("Shift select")) << drawLine;
}

TEST (TovrelCardNote, NoteLineSplitsATitleOnlyWhenTextFollows)
{
    struct Row
    {
        const char* note;
        size_t segments;
    };
    // A split needs text on both sides of the colon and blank. With nothing before it or nothing
    // after it the note stays one segment, and an empty note also gives one.
    for (const auto& row : { Row { "Saved: My set", 2 }, Row { ": leading", 1 }, Row { "Trailing: ", 1 },
                             Row { "Plain note", 1 }, Row { "", 1 } })
    {
        SCOPED_TRACE (row.note);
        EXPECT_EQ (TovrelCard::noteLine (row.note).size(), row.segments);
    }
}

TEST_F (TovrelCardTest, ComponentIdsLeadTheTourToTheCardsControls)
{
    EXPECT_EQ (card->engineTabs.getComponentID(), "tour.engines");
    EXPECT_EQ (card->gesturePad.getComponentID(), "tour.surface");
    EXPECT_EQ (card->getGestureTools().drawButton.getComponentID(), "tour.tools.draw");
    // Draw and Pencil share an ID on purpose: just one of them shows at a time, so the same tour
    // step works in both modes.
    EXPECT_EQ (card->getWaveTools().pencilButton.getComponentID(), "tour.tools.draw");
    EXPECT_EQ (card->getDice().diceButton.getComponentID(), "tour.dice.roll");
    EXPECT_EQ (card->getDice().morphButton.getComponentID(), "tour.dice");
}
} // namespace

namespace
{
// Writes the card in both modes and skins as PNGs into $TOVREL_CARD_SNAPSHOT, to look at.
TEST_F (TovrelCardTest, SnapshotForLookingAt)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TOVREL_CARD_SNAPSHOT", {});

    // Without the variable the test is skipped, so ordinary runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP();

    PellixLookAndFeel lookAndFeel;
    // The card outlives this local object, so the pointer has to be taken back at the end of the
    // test.
    card->setLookAndFeel (&lookAndFeel);

    for (const auto skin : bothSkins)
        for (const auto mode : { TovrelMode::tovrel, TovrelMode::lfo })
        {
            useSkin (skin);
            // Tells the card and its children about the new skin before they are painted.
            card->sendLookAndFeelChange();
            setMode (mode);
            // Painted at twice the size to make small details easier to judge.
            const auto image = paintAtScale (*card, 2.0f, Theme::skinPalette.background);
            juce::FileOutputStream out (juce::File (folder).getChildFile (
                juce::String (mode == TovrelMode::lfo ? "lfo-" : "tovrel-") + skinName (skin) + ".png"));
            // A FileOutputStream on an existing file starts at its end. Going back to 0 and
            // truncating replaces an earlier picture instead of adding a second PNG after it.
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

    // Must come before lookAndFeel goes out of scope, because the fixture's card is destroyed
    // later than this local.
    card->setLookAndFeel (nullptr);
}
} // namespace
