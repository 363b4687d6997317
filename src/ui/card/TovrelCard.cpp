/*
 * Lays out, paints and runs a card for one engine's drawing, where a gesture pad and a wave editor
 * share the same place and the mode decides which one shows. Shortcut keys and gesture tool clicks
 * go through the same selection methods, which set the canvas's tool and relight the row. Changes
 * to the drawing come back through syncFromController, which refreshes the buttons and lays the
 * row out again. Layout leaves behind the separators that painting draws, and painting leaves
 * behind the tray rectangle and lit segment that partial repaints and the tool buttons read.
 * Measured widths are cached until the look changes.
 */
#include "TovrelCard.h"

#include "model/TovrelController.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/CardFold.h"
#include "ui/widgets/ClickModifiers.h"

#include <cmath>
#include <optional>

namespace
{
// The hint tables hold key symbols written as UTF-8, which juce::String does not assume of a
// plain char literal.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// The row's top edge; resized also counts it into the canvas's position, so the canvas moves down
// with it.
constexpr int rowTop = 8;
constexpr int litSlideMs = 140;
constexpr int gridMenuItemHeight = 24;

// Each text finishes the sentence "While Snap is on, " in gridTooltip, which adds the closing full
// stop.
const char* const gestureGridBehaviour =
    "Draw, lines, shapes and Select moves land on the grid; Shift frees lines, shapes and moves";
const char* const waveGridBehaviour =
    "dragged points, added points, the Pencil and Step levels land on the grid; Shift places freely. Off keeps "
    "the grid for show and for the S&H shape's steps";

// The 4 px between slots must match the spacing in layoutGroups, or the last group would miss the
// row's right edge. Three slots of 20 give 60 + 8 = 68; an empty group gives 0.
int slotsWidth (const std::vector<TovrelCard::ToolSlot>& group)
{
    int sum = 0;
    for (const auto& s : group)
        sum += s.idealWidth;
    return sum + 4 * juce::jmax (0, (int) group.size() - 1);
}

// A group and each of its buttons, so a button's own visibility says whether it is shown.
void showGroup (juce::Component& group, bool shown)
{
    group.setVisible (shown);

    for (auto* c : group.getChildren())
        c->setVisible (shown);
}

// Shares out the width the groups leave over, with 4 px as the least. Five groups totalling 440 in
// a width of 600 give 160 / 4 = 40. Taking at least 2 groups keeps the divisor from reaching 0.
int gapOf (const std::vector<std::vector<TovrelCard::ToolSlot>>& groups, int w)
{
    int total = 0;
    for (const auto& g : groups)
        total += slotsWidth (g);
    return juce::jmax (4, (w - total) / (juce::jmax ((int) groups.size(), 2) - 1));
}
} // namespace

// The dice and both tool rows are handed references to the canvases, so the canvases should stay
// declared ahead of them: members are built in the order the class declares them, not in the order
// listed here.
TovrelCard::TovrelCard (EditorServices& editorServices)
    : gesturePad (editorServices)
    , waveEditor (editorServices)
    , engineTabs (editorServices)
    , services (editorServices)
    , dice (editorServices, gesturePad, waveEditor)
    , gestureTools (editorServices, gesturePad)
    , waveTools (editorServices, waveEditor)
{
    // 1, 2
    addAndMakeVisible (gesturePad);
    addAndMakeVisible (waveEditor);
    addAndMakeVisible (engineTabs);
    engineTabs.onEnginePicked = [this] (int engine)
    {
        if (onEngineChanged)
            onEngineChanged (engine);
    };
    // This is a copy of the handler as it stands now. Giving onEnginePicked another handler later
    // would leave type changes going to this one.
    engineTabs.onEngineTypeChanged = engineTabs.onEnginePicked;
    // resized stops early on a folded card, so opening it is what brings the row and canvases to
    // the card's present size. The outside listener is told last, when the card is already in its
    // new state.
    fold.onToggle = [this]
    {
        updateToolRowVisibility();
        resized();

        if (onFoldChanged)
            onFoldChanged();
    };

    // 3
    dice.getMode = [this] { return mode; };
    // New drawings need the full refresh; a changed selection touches just the wave shape button.
    dice.onDrawingsChanged = [this] { syncFromController(); };
    dice.onSelectionChanged = [this] { updateWaveShapeButton(); };
    dice.initialiseDice();
    dice.initialiseMorphButton();
    addAndMakeVisible (dice);

    // 4
    // Only the nine tools sit under the sliding pill; Grid, Mirror, Edit and Templates light their own.
    auto& wave = waveTools;
    for (auto* b : gestureTools.tray())
        b->setLitSegment (litToolSegment());
    for (auto* b : { &wave.pointsButton, &wave.pencilButton, &wave.stepButton, &wave.waveSelectButton })
        b->setLitSegment (litToolSegment());

    addAndMakeVisible (gestureTools);
    addAndMakeVisible (waveTools);
    gestureTools.drawButton.setToggleState (true, juce::dontSendNotification);
    wave.pencilButton.setToggleState (true, juce::dontSendNotification);

    gestureTools.onToolChosen = [this] (GesturePad::Tool tool) { selectGestureTool (tool); };
    gestureTools.onLayoutChanged = [this] { resized(); };
    gestureTools.onShowAllChanged = [this] { showAllChanged(); };
    gestureTools.onGridClicked = [this]
    {
        showGridMenu (gestureTools.gestureGridButton, gestureGridAccess(),
                      { GestureGrid::divisionChoices.begin(), GestureGrid::divisionChoices.end() });
    };
    // clearDrawings reaches the controller and not the canvases, so each row's Clear follows up on
    // its own canvas: the pad drops its selection here, and the wave editor rereads the controller
    // below.
    gestureTools.onClearClicked = [this]
    {
        clearDrawings();
        gesturePad.resetSelection();
    };
    gestureTools.initialiseGestureTools();
    gestureTools.initialiseShapeTool();

    wave.onLayoutChanged = [this] { resized(); };
    wave.onShowAllChanged = [this] { showAllChanged(); };
    wave.onGridClicked = [this] { showGridMenu (waveTools.waveGridButton, waveGridAccess(), waveDivisionChoices()); };
    wave.onClearClicked = [this]
    {
        clearDrawings();
        waveEditor.syncFromController();
    };
    wave.initialiseWaveformTools();
    wave.initialiseStepTool();
    wave.initialiseWaveSelectTool();
    // The lit pill slides inside the tray, so each step of its tween repaints only the tray.
    litTween.onValue = [this] (float)
    {
        // paint fills trayRectangle, so it is empty until the open card has been painted once, and
        // there is no pill to move yet.
        if (const auto r = trayRectangle.getIntersection (getLocalBounds()); ! r.isEmpty())
            repaint (r);
    };
    updateWaveMirrorButton();

    // 5
    addAndMakeVisible (hintLine);
    addAndMakeVisible (readout);

    // 6
    gesturePad.onEffectiveToolChanged = [this] { updateToolRowVisibility(); };
    // Both canvases tick into the one readout, and showReading picks the canvas by mode, so this
    // check spares the updates a hidden canvas would cause.
    gesturePad.onTick = [this]
    {
        if (gesturePad.isVisible())
            showReading();
    };
    waveEditor.onTick = [this]
    {
        if (waveEditor.isVisible())
            showReading();
    };
    waveEditor.onEffectiveToolChanged = [this]
    {
        // The button lit is the effective tool, not the chosen one: while Shift borrows Select,
        // Select lights up, and the chosen tool lights again once the key is let go.
        waveTools.lightTool (waveEditor.getEffectiveTool());
        refreshHint();
        repaintTray();
    };
    waveEditor.onToolChanged = [this] { refreshHint(); };

    // Both grid updates end in resized, which here runs with the card's size still zero; the
    // clamps there give the components empty bounds instead of negative ones.
    updateGestureGridButton();
    updateWaveGridButton();

    // 7
    updateToolRowVisibility();
    updateMirrorButton();
    updateEditButtons();

    // 8
    auto& gesture = gestureTools;
    // Controls that do the same job in the two modes share an id, so a lookup by id also has to
    // ask which one is showing. Some ids cover buttons that show together as well, such as the
    // dice style and morph buttons.
    engineTabs.setComponentID ("tour.engines");
    gesturePad.setComponentID ("tour.surface");
    waveEditor.setComponentID ("tour.surface");
    gesture.gestureGridButton.setComponentID ("tour.tools.grid");
    wave.waveGridButton.setComponentID ("tour.tools.grid");
    gesture.gestureMirrorButton.setComponentID ("tour.tools.mirror");
    wave.waveMirrorButton.setComponentID ("tour.tools.mirror");
    gesture.drawButton.setComponentID ("tour.tools.draw");
    wave.pencilButton.setComponentID ("tour.tools.draw");
    gesture.cursorButton.setComponentID ("tour.tools");
    gesture.gestureClearButton.setComponentID ("tour.tools");
    wave.waveClearButton.setComponentID ("tour.tools");
    gesture.eraseButton.setComponentID ("tour.tools.erase");
    gesture.shapeButton.setComponentID ("tour.tools.shape");
    gesture.gestureSelectButton.setComponentID ("tour.tools.select");
    wave.waveSelectButton.setComponentID ("tour.tools.select");
    gesture.gestureEditButton.setComponentID ("tour.tools.edit");
    wave.waveEditButton.setComponentID ("tour.tools.edit");
    wave.stepButton.setComponentID ("tour.tools.step");
    wave.pointsButton.setComponentID ("tour.tools.points");
    wave.templatesButton.setComponentID ("tour.tools.templates");
    dice.diceStyleButton.setComponentID ("tour.dice");
    dice.morphButton.setComponentID ("tour.dice");
    dice.diceButton.setComponentID ("tour.dice.roll");
}

TovrelCard::~TovrelCard() { stopTimer(); }

void TovrelCard::repaintCanvases()
{
    gesturePad.repaint();
    waveEditor.repaint();
}

// The setting belongs to both modes, so a click in either row updates both Edit buttons and
// repaints both canvases, the hidden one included.
void TovrelCard::showAllChanged()
{
    updateEditButtons();
    repaintCanvases();
}

void TovrelCard::clearDrawings()
{
    services.getController().clearDrawing (services.getViewSettings().showAllEngines());
}

// Splits at the first colon followed by a space and drops that mark: "Saved: undo to go back"
// gives "Saved" and "undo to go back", the second with its flag set. A note that starts with the
// mark, or has nothing after it, stays in one piece.
std::vector<KeycapHint::Segment> TovrelCard::noteLine (const juce::String& note)
{
    const int colon = note.indexOf (": ");

    if (colon > 0 && note.substring (colon + 2).isNotEmpty())
        return { { {}, note.substring (0, colon), false }, { {}, note.substring (colon + 2), true } };

    return { { {}, note, false } };
}

// A note keeps the line until timerCallback clears noteText. Tool changes still call this
// meanwhile and put the same note back, so they cannot push it out.
void TovrelCard::refreshHint()
{
    if (noteText.isNotEmpty())
        hintLine.setLine (noteLine (noteText));
    else
        hintLine.setLine (mode == TovrelMode::lfo ? waveformHint() : gestureHint());
}

std::vector<KeycapHint::Segment> TovrelCard::gestureHint() const
{
    using Tool = GesturePad::Tool;
    const auto chosen = gesturePad.getChosenTool();
    const auto option = KeycapHint::option(), shift = KeycapHint::shift();

    // Select in effect while another tool is chosen means Shift is held. This has to be asked
    // before the switch, which looks at the chosen tool and would show that tool's line.
    if (gesturePad.getEffectiveTool() == Tool::select && chosen != Tool::select)
        return { { { shift }, "held: drag to select, inside to move" }, { {}, "handles scale, top circle rotates" },
                 { {}, "Let go to carry on; the selection stays", true } };

    switch (chosen)
    {
        case Tool::select:
            return { { {}, "Drag to select, inside to move" }, { {}, "handles scale, top circle rotates" },
                     { { shift }, utf8 ("aspect, 15°") }, { { "H", "F" }, "flip" }, { { "R" }, "reverse" },
                     { { KeycapHint::deleteKey() }, "delete" }, { { KeycapHint::escape() }, "deselect" } };
        case Tool::cursor:
            return { { {}, "Drag to move the cursor without recording" }, { { shift }, "select" },
                     { {}, "Double-click clears", true } };
        case Tool::shape:
            return { { {}, "Drag to place the shape" }, { { shift }, "select; mid-drag, 1:1" },
                     { {}, "Click Shape to pick another", true } };
        case Tool::erase:
            return { { {}, "Drag over the drawing to erase it" }, { { shift }, "select" },
                     { {}, "Click Erase again to change its size", true } };
        case Tool::draw:
        default:
            return { { {}, "Drag to draw, a loose end to move it" }, { { option }, "straight line" },
                     { { option }, "drag a line's middle to bend" }, { { shift }, "select" },
                     { {}, "Double-click clears", true } };
    }
}

std::vector<KeycapHint::Segment> TovrelCard::waveformHint() const
{
    using Tool = WaveformEditor::Tool;
    const auto chosen = waveEditor.getChosenTool();
    const auto option = KeycapHint::option(), shift = KeycapHint::shift();

    // The same test as in gestureHint, with the editor's own tools: a borrowed Select gets its
    // line before the chosen tool is looked at.
    if (waveEditor.getEffectiveTool() == Tool::select && chosen != Tool::select)
        return { { { shift }, "held: drag round points to select, inside to move" },
                 { {}, "handles scale, the top one tilts" }, { {}, "Let go to edit again; the selection stays", true } };

    switch (chosen)
    {
        case Tool::select:
            return { { {}, "Drag round points to select, inside to move" }, { {}, "handles scale, the top one tilts" },
                     { { shift }, utf8 ("15°") }, { { "H", "F" }, "flip" }, { { KeycapHint::deleteKey() }, "delete" },
                     { { KeycapHint::escape() }, "deselect" } };
        case Tool::points:
            return { { {}, "Drag a point to move it" }, { {}, "double-click adds one, right-click deletes" },
                     { { option }, "drag a segment to bend" }, { { option }, "double-click straightens" },
                     { { shift }, "select" }, { {}, "Arrow keys nudge the last point", true } };
        case Tool::step:
        {
            const auto shape = static_cast<int> (waveEditor.stepShape);

            // Shape 0 sets flat steps and is the one shape whose line offers Option's stepped
            // line; the others are named through stampShapeName.
            if (shape == 0)
                return { { {}, "Click or drag across the columns to set flat steps" }, { { option }, "stepped line" },
                         { { shift }, "select" }, { {}, "Click Step again to stamp shapes", true } };

            return { { {}, "Drag across the columns to stamp the " + stampShapeName (shape) + " shape" },
                     { {}, "from the press's level to the pointer's" }, { { shift }, "select" },
                     { {}, "Click Step again for another", true } };
        }
        case Tool::pencil:
        default:
            return { { {}, "Drag to draw freehand over the curve" }, { {}, "double-click adds a point" },
                     { { option }, "straight line" }, { { shift }, "select" } };
    }
}

// Select answers to keys such as H, F, Delete and Escape, so the pad takes the keyboard focus,
// provided it is on screen, as JUCE requires for a focus grab. The tool is set before
// updateToolRowVisibility, which relights the buttons and rewrites the hint from the pad's state.
void TovrelCard::selectGestureTool (GesturePad::Tool tool)
{
    gesturePad.setTool (tool);

    if (tool == GesturePad::Tool::select && gesturePad.isShowing())
        gesturePad.grabKeyboardFocus();

    updateToolRowVisibility();
}

// The hint is not touched here; it is left to the editor's onToolChanged handler. The repaint is
// needed because paintLitSegment is where a newly lit button is noticed and the pill's slide
// begins.
void TovrelCard::selectWaveTool (WaveformEditor::Tool tool)
{
    waveTools.lightTool (tool);
    waveEditor.setTool (tool);
    repaintTray();
}

// Until an open card has been painted there is no tray rectangle to aim at. Repainting the whole
// card then lets paint work it out.
void TovrelCard::repaintTray()
{
    if (trayRectangle.isEmpty())
        repaint();
    else
        repaint (trayRectangle.getIntersection (getLocalBounds()));
}

// The returned function reads litSegment when it is called, so a button sees where the last paint
// left the pill, or an empty rectangle when no tool was lit. It holds a bare pointer to the card
// and must not be called after the card is gone.
std::function<juce::Rectangle<float>()> TovrelCard::litToolSegment()
{
    return [this] { return litSegment; };
}

// Decides what is shown from two facts, the fold and the mode: a folded card hides both canvases
// and their rows, and an open one shows the canvas and row of its mode. Call it after changing
// either fact; syncFromController leaves visibility alone.
void TovrelCard::updateToolRowVisibility()
{
    const bool isOpen = open();
    const bool gesture = isOpen && mode == TovrelMode::tovrel;
    const bool wave = isOpen && mode == TovrelMode::lfo;

    engineTabs.setVisible (isOpen);
    showGroup (dice, isOpen);

    gesturePad.setVisible (gesture);
    waveEditor.setVisible (wave);

    showGroup (gestureTools, gesture);
    // Comes after showGroup, which sets the visibility of each child in the group and would
    // overwrite what was set on the buttons before it.
    syncGestureToolButtons();
    showGroup (waveTools, wave);

    hintLine.setVisible (isOpen);
    readout.setVisible (isOpen);

    // The texts of hidden components can wait: unfolding runs this method again and brings them up
    // to date.
    if (! isOpen)
        return;

    updateDiceStyleButtonText();
    refreshHint();
    showReading();
    repaint();
}

void TovrelCard::showReading()
{
    readout.show (mode == TovrelMode::lfo ? waveEditor.statusReading() : gesturePad.statusReading());
}

// Brings the card in line with a drawing that changed underneath it, for instance through the dice
// or the wave's grid menu. The pad's selection is dropped first so that none is carried over to a
// different drawing.
void TovrelCard::syncFromController()
{
    gesturePad.resetSelection();
    waveEditor.syncFromController();
    updateDiceStyleButtonText();
    updateMirrorButton();
    updateWaveMirrorButton();
    resized();
    updateGestureGridButton();
    updateWaveGridButton();
    updateWaveShapeButton();
    updateEditButtons();
}

// Serves whichever canvas is showing, in spite of its name. updateToolRowVisibility shows at most
// one of them, and on a folded card neither, in which case false leaves the key for someone else.
bool TovrelCard::keyPressedForGesturePad (const juce::KeyPress& key)
{
    if (waveEditor.isVisible())
        return waveEditor.keyPressed (key);

    if (gesturePad.isVisible())
        return gesturePad.keyPressed (key);

    return false;
}

// Returns true when the key belongs to the card, even if nothing came of it. Keys with a modifier
// are passed over, which leaves Shift to the canvases and command shortcuts to others. Engine and
// dice keys are tried first as they work in both modes; the letters after that depend on the mode,
// so T picks Step on a wave and is refused on a gesture.
bool TovrelCard::keyPressedForTools (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (! open() || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || ClickModifiers::cmd (mods))
        return false;

    // A key press can come without a text character. The key code then stands in for it, but
    // within the ASCII range alone, so that larger codes for special keys are not taken for
    // letters.
    auto c = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());
    if (c == 0 && key.getKeyCode() >= 0 && key.getKeyCode() < 128)
        c = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());

    if (c >= '1' && c <= '4')
    {
        // '1' to '4' become engines 0 to 3. The controller switches first, so the tabs' refresh
        // and the handler after it find the new engine already active.
        const int engine = (int) (c - '1');
        services.getController().setActiveTovrel (engine);
        engineTabs.refresh();

        if (engineTabs.onEnginePicked)
            engineTabs.onEnginePicked (engine);

        return true;
    }

    if (c == 'n' || c == 'b')
    {
        auto& button = c == 'n' ? dice.diceButton : dice.morphButton;

        // A roll during a pen stroke would be undone by the stroke's finish, which restores the
        // gesture from the stroke's start; the key is used and does nothing until the stroke ends.
        const bool busy = gesturePad.isMouseButtonDown() || waveEditor.isButtonHeld()
                          || services.getController().getRecorder().isStrokeActive();

        if (! busy && button.isEnabled())
        {
            // Plays a whole click on the button: press, one amount, release. Each handler is
            // checked because calling an empty std::function throws.
            if (button.onPress)
                button.onPress();
            if (button.onAmount)
                button.onAmount (button.clickAmount);
            if (button.onRelease)
                button.onRelease();
        }

        return true;
    }

    if (mode == TovrelMode::lfo)
    {
        using WaveTool = WaveformEditor::Tool;
        // The switch returns for a letter it does not know, so the optional holds a tool by the
        // time it is read below. The gesture branch works the same way.
        std::optional<WaveTool> waveTool;
        switch (c)
        {
            case 'p': waveTool = WaveTool::points; break;
            case 'd': waveTool = WaveTool::pencil; break;
            case 't': waveTool = WaveTool::step; break;
            case 'm': waveTool = WaveTool::select; break;
            default: return false;
        }

        selectWaveTool (*waveTool);
        return true;
    }

    std::optional<GesturePad::Tool> tool;
    switch (c)
    {
        case 'd': tool = GesturePad::Tool::draw; break;
        case 'c': tool = GesturePad::Tool::cursor; break;
        case 's': tool = GesturePad::Tool::shape; break;
        case 'm': tool = GesturePad::Tool::select; break;
        case 'e': tool = GesturePad::Tool::erase; break;
        default: return false;
    }

    selectGestureTool (*tool);
    return true;
}

// Waits for the change that ends a note. While the controller's revision equals the one kept with
// the note, the timer runs on; once it differs, the timer stops and the tool's hint comes back.
void TovrelCard::timerCallback()
{
    if (services.getController().getRevision() == noteRevision)
        return;

    stopTimer();
    noteText.clear();
    refreshHint();
}

// Spaces the caption out, with one space between letters and two between words: "ENGINE 1" becomes
// "E N G I N E  1". The active index counts from 0, hence the 1 added.
juce::String TovrelCard::captionText() const
{
    const juce::String text = "ENGINE " + juce::String (services.getController().getActiveIndex() + 1) + " · "
                              + (mode == TovrelMode::tovrel ? "TOVREL" : "LFO");
    juce::StringArray words;

    for (const auto& word : juce::StringArray::fromTokens (text, " ", {}))
    {
        juce::StringArray letters;
        for (auto p = word.getCharPointer(); ! p.isEmpty(); ++p)
            letters.add (juce::String::charToString (*p));
        words.add (letters.joinIntoString (" "));
    }

    return words.joinIntoString ("  ");
}

// Paints from the back forwards: the cached frame, caption and dividers, then the tray's well,
// then the pill. The last two go straight to the screen, so a sliding pill leaves the cached
// picture as it is.
void TovrelCard::paint (juce::Graphics& g)
{
    // Kept within 0 to 3 because it picks one of the four engines' colours.
    const int active = juce::jlimit (0, 3, services.getController().getActiveIndex());
    const bool isOpen = open();

    // Written out only when it changes: the canvas's overlays repaint over the card every frame.
    if (surfaceState.isEmpty() || surfaceKey.active != active || surfaceKey.mode != mode || surfaceKey.open != isOpen
        || (isOpen && surfaceKey.separators != separators))
    {
        // A folded card stores no separators and does not compare them, since it draws none.
        // Anything new that the surface painter comes to read should join both this key and the
        // string below, or a change in it would not show in the state.
        surfaceKey = { active, mode, isOpen, isOpen ? separators : std::vector<juce::Rectangle<int>>() };
        surfaceState = captionText() + (isOpen ? "|open|" : "|folded|") + juce::String (active);

        for (const auto& s : surfaceKey.separators)
            surfaceState << "|" << s.toString();
    }

    const auto& state = surfaceState;

    if (isOpen)
    {
        // The visible Draw button tells which row is on show. Buttons sit in the tray from first
        // to last, so those two span it, and the 2 px added match the margin trayToolsSlot takes
        // off inside. A button squeezed to nothing is left out.
        const auto tray = gestureTools.drawButton.isVisible() ? gestureTools.tray() : waveTools.tray();
        juce::Rectangle<int> well;
        for (auto* b : { tray.front(), tray.back() })
            if (! b->getBounds().isEmpty())
                well = well.isEmpty() ? b->getBounds() : well.getUnion (b->getBounds());

        trayRectangle = well.expanded (2);
    }

    // The canvas shown paints an opaque ground over all but its rounded corners; a pixel in from
    // its edge leaves room for the blend of its layers at a fractional scale.
    juce::RectangleList<int> underCanvas;
    // A faded canvas lets the card show through it, so it does not count as cover. The size test
    // leaves room for two corner radii after a pixel has come off each side, which is what the + 2
    // is for.
    for (const juce::Component* canvas : { static_cast<const juce::Component*> (&gesturePad), static_cast<const juce::Component*> (&waveEditor) })
        if (isOpen && canvas->isVisible() && juce::exactlyEqual (canvas->getAlpha(), 1.0f) && canvas->getWidth() > 2 * ScopeSurface::groundCornerRadius + 2
            && canvas->getHeight() > 2 * ScopeSurface::groundCornerRadius + 2)
            underCanvas.add (SurfaceCache::roundedBody (canvas->getBounds().reduced (1), ScopeSurface::groundCornerRadius));

    // The frame, caption and dividers change only with the size, the skin, the fold, the engine
    // shown and the row's layout.
    surface.paint (g, getLocalBounds(), SurfaceCache::roundedBody (getLocalBounds(), 10), state, [this, active, isOpen] (juce::Graphics& sg)
    {
        const auto& palette = Theme::skinPalette;
        const float w = (float) getWidth(), h = (float) getHeight();

        if (w >= 1.0f && h >= 1.0f)
        {
            // Five faint layers build a soft edge: each is 0.8 px wider and 0.9 px lower than the
            // one before, so the fifth is 4 px wider than the card and 4.5 px down. The frame goes
            // on afterwards and covers their middle.
            if (palette.panelShadows)
                for (int i = 1; i <= 5; ++i)
                {
                    sg.setColour (palette.shadow.withAlpha ((juce::uint8) 0x1A));
                    sg.fillRoundedRectangle (-0.4f * (float) i, 0.9f * (float) i, w + 0.8f * (float) i, h, 10.0f);
                }

            Theme::drawPanelFrame (sg, { 0.0f, 0.0f, w, h }, 10.0f, false, {});
        }

        CardFold::paintCaption (sg, captionText(), getLocalBounds(), ! isOpen, Theme::engineColour (active));

        if (! isOpen)
            return;

        sg.setColour (palette.border);
        for (const auto& s : separators)
            sg.fillRect (s);
    }, underCanvas);

    if (! isOpen)
        return;

    // The well's rounded rim comes out a level apart when painted off its place; it is small, and
    // painted only when a repaint reaches it.
    if (g.clipRegionIntersects (trayRectangle))
        Theme::drawWellOf (g, trayRectangle.toFloat(), Theme::skinPalette.cardWell, false, false, 7.0f);

    paintLitSegment (g);
}

// Draws the pill under the lit button and starts its slide when that button changes. litStart and
// litTarget are the slide's two ends, litButton is where it is heading, and litSegment is where it
// stands in this paint. litSegment is emptied first, so it stays empty when no button is lit.
void TovrelCard::paintLitSegment (juce::Graphics& g)
{
    litSegment = {};
    const auto tray = gestureTools.drawButton.isVisible() ? gestureTools.tray() : waveTools.tray();
    MenuToolButton* lit = nullptr;

    for (auto* b : tray)
        if (b->getToggleState())
            lit = b;

    if (lit == nullptr)
        return;

    const auto bb = lit->getBounds().toFloat();
    const juce::Rectangle<float> target (bb.getX() + 0.5f, bb.getY() + 0.5f, juce::jmax (0.0f, bb.getWidth() - 1.0f),
                                         juce::jmax (0.0f, bb.getHeight() - 1.0f));

    // Places the pill for a tween value from 0 to 1. Just x and width move: from x = 10 to x = 50,
    // a value of 0.5 gives 30. An empty start means there is no slide, and the target is used at
    // once.
    const auto drawnAt = [this] (float v)
    {
        if (litStart.getWidth() > 0.0f && litStart.getHeight() > 0.0f)
            return juce::Rectangle<float> (litStart.getX() + (litTarget.getX() - litStart.getX()) * v, litStart.getY(),
                                           juce::jmax (0.0f, litStart.getWidth()
                                                                 + (litTarget.getWidth() - litStart.getWidth()) * v),
                                           litStart.getHeight());
        return litTarget;
    };

    // True when another button is lit or the lit one has moved or changed size. The pill slides
    // between two buttons of the same row; on the first paint, after a mode change or after a
    // resize the start stays empty and it jumps.
    if (! (lit == litButton && target == litTarget))
    {
        juce::Rectangle<float> start;
        const bool sameRow = std::find (tray.begin(), tray.end(), litButton) != tray.end();

        // A slide that is interrupted goes on from where the pill is now, so quick tool changes do
        // not make it leap. This must be worked out before litStart and litTarget are overwritten,
        // because drawnAt reads them both.
        if (litButton != nullptr && sameRow && litButton != lit)
            start = litStart.isEmpty() ? litTarget : drawnAt (litTween.valueShown());

        litStart = start;
        litTarget = target;
        litButton = lit;

        if (start.getWidth() > 0.0f && start.getHeight() > 0.0f)
            litTween.start (0.0f, 1.0f, litSlideMs, Motion::easeOut);
        else
            litTween.start (1.0f, 1.0f, 0);
    }

    litSegment = drawnAt (litTween.valueShown());

    // The canvases' and tabs' frames repaint beside the pill, not over it; its outline reaches half
    // a pixel out.
    if (g.clipRegionIntersects (litSegment.getSmallestIntegerContainer().expanded (1)))
        Theme::drawRailPill (g, litSegment, Theme::skinPalette.accent, Theme::skinPalette.neutral, 0.0f);
}

int TovrelCard::idealWidthOf (const MenuToolButton& button, const juce::String& label, int height)
{
    // Everything the button's measure reads, so a changed glyph, prefix, dot or chevron measures anew.
    MeasureKey key { &button, label, height, button.hasGlyph(), button.glyphSize, button.getPrefix(),
                     button.hasEditedDot(), button.onRightClick != nullptr };
    auto found = measuredButtons.find (key);

    // Measured once for each key. The look itself is not in the key, which is why
    // lookAndFeelChanged has to empty the map.
    if (found == measuredButtons.end())
        found = measuredButtons.emplace (std::move (key), button.getIdealWidthFor (label, height)).first;

    return found->second;
}

// Shares its map with the overload above. The fields that do not apply here get fixed values, and
// the button's address keeps the two kinds of entry apart.
int TovrelCard::idealWidthOf (const DiceDragButton& button, int height)
{
    MeasureKey key { &button, button.label, height, false, 0.0f, {}, false, false };
    auto found = measuredButtons.find (key);

    if (found == measuredButtons.end())
        found = measuredButtons.emplace (std::move (key), button.getIdealWidthFor (height)).first;

    return found->second;
}

// Lets one slot hold a whole tray: it names no component and places the buttons through its
// function. The 12 covers a 2 px margin at each end and four 2 px spaces between five buttons; a
// tray of four needs 10. Widths are measured 4 px below the row's height because that is the
// height the buttons are given.
TovrelCard::ToolSlot TovrelCard::trayToolsSlot (const std::vector<MenuToolButton*>& buttons, int rowHeight)
{
    int sum = 0;
    for (auto* b : buttons)
        sum += idealWidthOf (*b, b->getButtonText(), juce::jmax (0, rowHeight - 4));

    return { nullptr, sum + 12, [this, buttons] (juce::Rectangle<int> r)
             {
                 auto inner = r.reduced (2);
                 inner.setSize (juce::jmax (0, r.getWidth() - 4), juce::jmax (0, r.getHeight() - 4));
                 int x = inner.getX(), remaining = inner.getWidth();

                 // Widths and spaces are both cut to what remains, so in a narrow tray the last
                 // buttons shrink to nothing instead of running past its edge.
                 for (auto* b : buttons)
                 {
                     const int bw = juce::jmin (remaining, idealWidthOf (*b, b->getButtonText(), inner.getHeight()));
                     b->setBounds (x, inner.getY(), bw, inner.getHeight());
                     x += bw;
                     remaining -= bw;
                     const int spacing = juce::jmin (remaining, 2);
                     x += spacing;
                     remaining -= spacing;
                 }
             } };
}

int TovrelCard::readoutWidth (int kind)
{
    auto& width = readoutWidths[kind == 1 ? 1 : 0];

    // A negative width marks a kind not measured yet; lookAndFeelChanged puts that mark back.
    if (width < 0)
    {
        // The widest reading of its kind, so the readout never moves while the numbers change.
        auto sample = CanvasReadout::Reading::fresh (kind, 0);
        sample.valid = true;
        sample.x = sample.y = sample.value = 127;
        sample.bar = sample.beat = 9;
        sample.sixteenth = 4;
        sample.degrees = -1;
        float total = 0.0f;
        for (const auto& run : CanvasReadout::runsOf (sample))
            total += TextWidth::of (Theme::monoAtPoint (9.5f, run.isValue), run.text);
        // Rounded up with 2 px to spare, so 101.3 becomes 104 and the last character is not cut
        // off.
        width = (int) std::ceil (total) + 2;
    }

    return width;
}

// Reserves room for the longest style name, so picking another style does not shift the row. A
// style added elsewhere needs its name in this list too.
int TovrelCard::widestDiceStyle (int r)
{
    int widest = 0;
    for (const auto* label : { "Tovrel", "Polygon", "Line", "Stepped", "Curves", "Hybrid" })
        widest = juce::jmax (widest, dice.diceStyleButton.getIdealWidthFor (label, r));
    return widest + 4;
}

// Measures the texts of both modes' grids on the gesture button, because the two Grid buttons
// share one width. A division added to waveDivisionChoices belongs in the second list as well, or
// its text may not fit.
int TovrelCard::widestGridText (int r)
{
    int widest = 0;
    const auto measure = [&] (int x, int y)
    {
        widest = juce::jmax (widest, gestureTools.gestureGridButton.getIdealWidthFor (GestureGrid::buttonText ({ true, x, y }), r));
    };

    for (int x : GestureGrid::divisionChoices)
        for (int y : GestureGrid::divisionChoices)
            measure (x, y);

    for (int x : { 0, 2, 4, 8, 16, 32, 64 })
        for (int y : { 0, 2, 4, 8, 16, 32, 64 })
            measure (x, y);

    return widest + 4;
}

// Describes the row as five groups in either mode. The tabs and the dice are the same components
// in both, while the later groups take their buttons from the row asked for. Grid and Mirror get a
// width that suits both modes, so they do not change size with the mode.
std::vector<std::vector<TovrelCard::ToolSlot>> TovrelCard::toolGroups (bool gestureRow, int r)
{
    // The second list in widestGridText alone measures 49 texts, so the results are kept for each
    // row height: the dice style's width first, the grid's second.
    auto cached = measuredWidths.find (r);
    if (cached == measuredWidths.end())
        cached = measuredWidths.emplace (r, std::array<int, 2> { widestDiceStyle (r), widestGridText (r) }).first;

    auto& g = gestureTools;
    auto& v = waveTools;
    const int mirrorWidth = juce::jmax (idealWidthOf (g.gestureMirrorButton, "Mirror", r),
                                        idealWidthOf (v.waveMirrorButton, "Mirror", r))
                            + 4;
    auto& grid = gestureRow ? g.gestureGridButton : v.waveGridButton;
    auto& mirror = gestureRow ? g.gestureMirrorButton : v.waveMirrorButton;
    auto& edit = gestureRow ? g.gestureEditButton : v.waveEditButton;
    juce::Component& clear = gestureRow ? static_cast<juce::Component&> (g.gestureClearButton) : v.waveClearButton;
    const auto tray = gestureRow ? g.tray() : v.tray();

    return { { { &engineTabs, 182, {} } },
             { { &dice.diceButton, idealWidthOf (dice.diceButton, r), {} },
               { &dice.diceStyleButton, cached->second[0], {} },
               { &dice.morphButton, idealWidthOf (dice.morphButton, r), {} } },
             { { &grid, cached->second[1], {} }, { &mirror, mirrorWidth, {} } },
             { trayToolsSlot ({ tray.begin(), tray.end() }, r) },
             { { &edit, idealWidthOf (edit, edit.getButtonText(), r) + 4, {} }, { &clear, 26, {} } } };
}

// Fills the row from the left, with x as the place reached and e as the width left. Each piece is
// cut to e, so a row too narrow squeezes its last slots to zero and stays inside. The gaps between
// groups are returned for resized to put the dividers in.
std::vector<juce::Rectangle<int>> TovrelCard::layoutGroups (juce::Rectangle<int> row,
                                                            const std::vector<std::vector<ToolSlot>>& groups, int gap)
{
    std::vector<juce::Rectangle<int>> gaps;
    int e = row.getWidth(), x = row.getX();
    const int top = row.getY(), height = row.getHeight();

    for (size_t d = 0; d < groups.size(); ++d)
    {
        if (d > 0)
        {
            int gw = gap;
            // The last gap takes up the slack, so Edit and Clear end at the row's right edge
            // whatever the rounding or the shared gap left over. With 100 left and a last group of
            // 60 it is 40 wide.
            if (d == groups.size() - 1)
                gw = juce::jmax (0, e - slotsWidth (groups.back()));
            gw = juce::jmin (e, gw);
            gaps.emplace_back (x, top, gw, height);
            x += gw;
            e -= gw;
        }

        for (size_t i = 0; i < groups[d].size(); ++i)
        {
            const auto& slot = groups[d][i];

            if (i > 0)
            {
                const int spacing = juce::jmin (e, 4);
                x += spacing;
                e -= spacing;
            }

            const int s = juce::jmin (e, slot.idealWidth);
            const juce::Rectangle<int> bounds (x, top, s, height);

            // A slot's own placing function goes before its component, which is how the tray
            // spreads several buttons over one slot.
            if (slot.placer)
                slot.placer (bounds);
            else if (slot.component != nullptr)
                slot.component->setBounds (bounds);

            x += s;
            e -= s;
        }
    }

    return gaps;
}

void TovrelCard::lookAndFeelChanged()
{
    // These caches hold widths measured with the old look, so they are emptied together and the
    // next layout measures again.
    measuredWidths.clear();
    measuredButtons.clear();
    readoutWidths = { -1, -1 };
}

// Works from top to bottom: the tool row, the canvas, then the line with the hint and the readout.
// A folded card stops after its fold and the button groups. Sizes are clamped on the way, so a
// tiny card gets empty parts and never negative ones.
void TovrelCard::resized()
{
    fold.layout (getLocalBounds());

    // The groups cover the card, so the layout below places their buttons in the card's coordinates.
    for (auto* group : std::initializer_list<juce::Component*> { &dice, &gestureTools, &waveTools })
        group->setBounds (getLocalBounds());

    if (! open())
        return;

    // The first 22 px of the width are kept free, with 8 px of margin on either side of the rest.
    // A card of 600 by 300 gives x0 = 30, w = 562, a = 284 and r = 26.
    const int W = getWidth(), H = getHeight();
    const int f = juce::jmin (W, 22);
    const int x0 = f + 8;
    const int w = juce::jmax (0, W - f - 16);
    const int a = juce::jmax (0, H - 16);
    const int r = juce::jmin (26, a);

    // The dividers are painted by the card and not by child components, so moving buttons does not
    // redraw them. The band reaches 4 px above and below the row: a row from 8 to 34 repaints 4 to
    // 38.
    const int left = juce::jmax (0, f + 4), right = juce::jmin (W, f + w + 12), bottom = juce::jmin (H, r + 12);
    if (right > left && bottom > 4)
        repaint (left, 4, right - left, bottom - 4);

    const bool gestureMode = mode == TovrelMode::tovrel;
    // Both rows are measured and the smaller gap is used for both, so the groups they share stay
    // where they are when the mode changes.
    const auto mine = toolGroups (gestureMode, r);
    const auto other = toolGroups (! gestureMode, r);
    const int g = juce::jmin (gapOf (mine, w), gapOf (other, w));
    const juce::Rectangle<int> row (x0, rowTop, w, r);

    // The hidden row is placed first, because the tabs and dice buttons are in both rows and the
    // last placement stands. The row on show has to have the final word.
    layoutGroups (row, other, g);
    const auto gaps = layoutGroups (row, mine, g);

    separators.clear();
    // Stops one short, so the gap before Edit and Clear gets no divider: five groups have four
    // gaps and three dividers. Each is 1 by 18 in the middle of its gap, so a gap of 40 starting
    // at x = 100 puts it at 119.
    for (size_t i = 0; i + 1 < gaps.size(); ++i)
    {
        const auto& gr = gaps[i];
        separators.emplace_back (gr.getX() + (gr.getWidth() - 1) / 2, gr.getY() + (gr.getHeight() - 18) / 2, 1, 18);
    }

    // Shares out the height under the row: 4 px of space, up to 16 for the text line, and the rest
    // for the canvas. For a height of 300, rest is 258 and ch is 238, so the canvas runs from y =
    // 38 for 234 px and the text line starts at 276.
    const int rest = a - r;
    const int g1 = juce::jmin (4, rest);
    const int fh = juce::jmin (16, rest - g1);
    const int ch = rest - g1 - fh;
    const int cy = rowTop + r + g1;
    const int fy = cy + ch;

    const int rw = juce::jmin (w, readoutWidth (mode == TovrelMode::lfo ? 1 : 0));

    // The readout sits at the right edge and the hint gets what is left, less up to 12 px between
    // them. In a width of 562 with a readout of 100, the hint is 450 wide.
    readout.setBounds (x0 + w - rw, fy, rw, fh);
    hintLine.setBounds (x0, fy, (w - rw) - juce::jmin (12, w - rw), fh);
    gesturePad.setBounds (x0, cy, w, ch - juce::jmin (4, ch));
    waveEditor.setBounds (gesturePad.getBounds());
}

//==============================================================================
TovrelCard::GridAccess TovrelCard::gestureGridAccess()
{
    juce::Component::SafePointer<TovrelCard> card (this);

    return { [card]
             { return card != nullptr ? card->services.getViewSettings().gestureGrid() : GestureGridSetting {}; },
             [card] (const GestureGridSetting& s)
             {
                 if (card == nullptr)
                     return;

                 // Stored first, because the button update reads the setting back.
                 card->services.getViewSettings().setGestureGrid (s);
                 card->updateGestureGridButton();
                 card->gesturePad.repaint();
             } };
}

// The same pair for the wave, whose grid lives in two places: Snap in the view settings, and the
// divisions in the controller's drawing.
TovrelCard::GridAccess TovrelCard::waveGridAccess()
{
    juce::Component::SafePointer<TovrelCard> card (this);

    return { [card]
             {
                 if (card == nullptr)
                     return GestureGridSetting {};

                 const auto& drawing = card->services.getController().getState().drawing;
                 return GestureGridSetting { card->services.getViewSettings().waveSnap(), drawing.gridX,
                                             drawing.gridY };
             },
             [card] (const GestureGridSetting& s)
             {
                 if (card == nullptr)
                     return;

                 auto& controller = card->services.getController();
                 // Clamped before the comparison, so a value that clamps to the present division
                 // counts as no change.
                 const int x = TovrelDrawing::clampGrid (s.xDivisions), y = TovrelDrawing::clampGrid (s.yDivisions);

                 // An axis left as it is records nothing, so Snap alone is never an undo step.
                 if (x != controller.getState().drawing.gridX)
                     controller.setWaveGridX (x);
                 if (y != controller.getState().drawing.gridY)
                     controller.setWaveGridY (y);

                 card->services.getViewSettings().setWaveSnap (s.snap);
                 // Comes after the divisions and Snap are both stored, since the wave's grid
                 // button is redrawn from the two together.
                 card->syncFromController();
             } };
}

const std::vector<int>& TovrelCard::waveDivisionChoices()
{
    static const std::vector<int> choices { TovrelDrawing::gridOff, 2, 4, 8, 16, 32, TovrelDrawing::maxGrid };
    return choices;
}

// Returns while the menu is still open. The items carry their own actions with their own copies of
// the access pair, so no result callback is passed and the arguments may go out of scope.
void TovrelCard::showGridMenu (MenuToolButton& button, GridAccess access, std::vector<int> divisions)
{
    PopupMenus::showAsync (gridMenu (access, divisions),
                           juce::PopupMenu::Options().withTargetComponent (&button).withStandardItemHeight (gridMenuItemHeight),
                           {});
}

juce::PopupMenu TovrelCard::gridMenu (const GridAccess& access, const std::vector<int>& divisions)
{
    // This reading sets the ticks as the menu opens. The Snap action reads the grid again when
    // chosen, so it flips the state of that moment.
    const auto s = access.getter();
    juce::PopupMenu menu;

    menu.addItem (juce::PopupMenu::Item ("Snap to grid").setTicked (s.snap).setAction ([access]
                                                                                      {
                                                                                          auto t = access.getter();
                                                                                          t.snap = ! t.snap;
                                                                                          access.setter (t);
                                                                                      }));
    menu.addSeparator();
    // The last argument ticks the submenu when its axis has lines, which shows without opening it.
    menu.addSubMenu ("Grid X", gridDivisionMenu (access, divisions, true), true, nullptr, s.xDivisions > 0);
    menu.addSubMenu ("Grid Y", gridDivisionMenu (access, divisions, false), true, nullptr, s.yDivisions > 0);
    return menu;
}

juce::PopupMenu TovrelCard::gridDivisionMenu (const GridAccess& access, const std::vector<int>& divisions, bool isX)
{
    const auto s = access.getter();
    const int current = isX ? s.xDivisions : s.yDivisions;
    juce::PopupMenu menu;

    for (const int d : divisions)
        // Each action reads the grid afresh, so a menu left open does not undo a change made
        // meanwhile on the other axis.
        menu.addItem (juce::PopupMenu::Item (d < 1 ? juce::String ("Off") : juce::String (d))
                          .setTicked (d == current)
                          .setAction ([access, d, isX]
                                      {
                                          auto t = access.getter();
                                          (isX ? t.xDivisions : t.yDivisions) = d;
                                          access.setter (t);
                                      }));
    return menu;
}

// Snap on with X at 8 and Y off reads "Grid: Snap on (X 8, Y Off)", followed by the behaviour
// text. The brackets give way to ", no grid lines" when both axes are off.
juce::String TovrelCard::gridTooltip (const GestureGridSetting& s, const juce::String& behaviour)
{
    const auto axis = [] (int d) { return d < 1 ? juce::String ("Off") : juce::String (d); };
    const auto lines = s.xDivisions < 1 && s.yDivisions < 1
                           ? juce::String (", no grid lines")
                           : " (X " + axis (s.xDivisions) + ", Y " + axis (s.yDivisions) + ")";

    return "Grid: " + juce::String (s.snap ? "Snap on" : "Snap off") + lines + ". While Snap is on, " + behaviour
           + ". Click to set Snap and the X / Y lines.";
}

namespace
{
void showGrid (MenuToolButton& button, const GestureGridSetting& s, const juce::String& tooltip)
{
    // The light stands for Snap, not for visible lines, and is set without a notification so that
    // showing the state does not act like a click.
    button.setToggleState (s.snap, juce::dontSendNotification);

    if (const auto text = GestureGrid::buttonText (s); text != button.getButtonText())
        button.setButtonText (text);

    button.setTooltip (tooltip);
}
} // namespace

void TovrelCard::updateGestureGridButton()
{
    const auto s = services.getViewSettings().gestureGrid();
    showGrid (gestureTools.gestureGridButton, s, gridTooltip (s, gestureGridBehaviour));
    resized();
}

void TovrelCard::updateWaveGridButton()
{
    const auto& drawing = services.getController().getState().drawing;
    // Joins the same two sources as the getter in waveGridAccess, so the button and the menu's
    // ticks agree.
    const GestureGridSetting s { services.getViewSettings().waveSnap(), drawing.gridX, drawing.gridY };
    showGrid (waveTools.waveGridButton, s, gridTooltip (s, waveGridBehaviour));
    resized();
}

//==============================================================================
void TovrelCard::syncGestureToolButtons() { gestureTools.syncGestureToolButtons(); }

void TovrelCard::updateWaveMirrorButton() { waveTools.updateWaveMirrorButton(); }

void TovrelCard::updateEditButtons()
{
    // One setting drives both Edit buttons, so the row that is hidden already shows the right
    // state when the mode changes.
    const bool on = services.getViewSettings().showAllEngines();
    gestureTools.updateEditButton (on);
    waveTools.updateEditButton (on);
}

void TovrelCard::updateDiceStyleButtonText() { dice.updateDiceStyleButtonText(); }

void TovrelCard::updateMirrorButton() { gestureTools.updateMirrorButton(); }

void TovrelCard::updateWaveShapeButton() { waveTools.updateWaveShapeButton(); }
