/*
 * Wires a row of buttons to a waveform editor and builds the menus behind them. The constructor
 * only adds the buttons and hooks up the grid and Clear callbacks; the three initialise methods
 * give the tool buttons their clicks, glyphs and tooltips, with initialiseWaveformTools going
 * first because it resets what the other two refine. A click either sets the editor's tool or
 * opens a menu, whose result changes the editor, the view settings or the controller's drawing.
 * Nothing is cached here: the update methods reread that state and repeat it on the buttons, so
 * they have to run after each change to it.
 */
#include "WaveToolRow.h"

#include "CardGlyphs.h"
#include "CardMenus.h"
#include "model/SeededRandom.h"
#include "model/TovrelController.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/EditorServices.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/glyphs/ShapeGlyphs.h"
#include "ui/glyphs/ToolGlyphs.h"

namespace
{
using Tool = WaveformEditor::Tool;
using SafeRow = juce::Component::SafePointer<WaveToolRow>;

// The wave row's tool buttons light one at a time, apart from the gesture row's.
constexpr int waveRadioGroup = 0x7e52;
// Sits clear of the edit ids 1 to 5, which waveEditChosen turns into edits. Sharing the value 100
// with stepCountBase does no harm, as the two are used in different menus.
constexpr int selectAllId = 100;
// Added to a step count to make its menu id, giving 100, 104, 108, 116 and 132, apart from the low
// ids that the shapes take in the same menu.
constexpr int stepCountBase = 100;
// Stands in for the grid's column count when the drawing's gridX is 0, and is the step count used
// to build templates for comparison.
constexpr int stepsWithoutGrid = 16;

// Sets the toggle of each button in the row without notification, so lighting a tool from code
// does not run its onClick, which would set the tool again or open its menu.
void lightOnly (MenuToolButton& lit, std::initializer_list<MenuToolButton*> row)
{
    for (auto* b : row)
        b->setToggleState (b == &lit, juce::dontSendNotification);
}

// A shape value outside the stamps reads as Paint, as its name does.
juce::String stepBehaviour (WaveSteps::Shape shape)
{
    // Compared as a number because the value may lie outside the enum's stamps. The test relies on
    // Ramp and Random being the lowest and highest stamp values.
    const int value = (int) shape;
    return value < (int) WaveSteps::Shape::Ramp || value > (int) WaveSteps::Shape::Random
               ? "click or drag across the columns to set each one to a flat level, like a step sequencer; Alt-drag "
                 "for a straight stepped line"
               : "drag across the columns to stamp it, from the press's level to the pointer's";
}
} // namespace

// The order is the menu order, and an entry's index plus one is its menu id, so moving an entry
// changes its id but needs no other edit. An entry too many fails to compile, but one left out
// compiles and leaves an empty Choice at the end.
const std::array<WaveToolRow::Choice, numShapePresets>& WaveToolRow::wavePresetChoices()
{
    using P = ShapePreset;
    static const std::array<Choice, numShapePresets> choices { {
        { P::sine, "Sine" },
        { P::triangle, "Triangle" },
        { P::sawUp, "Saw Up" },
        { P::sawDown, "Saw Down" },
        { P::square, "Square" },
        { P::random, "Random" },
        { P::expRise, "Exp Rise" },
        { P::expFall, "Exp Fall" },
        { P::halfSine, "Half-Sine (Bounce)" },
        { P::pulse25, "Pulse 25%" },
        { P::trapezoid, "Trapezoid" },
        { P::stairs4, "Stairs (4)" },
        { P::rampHold, "Ramp & Hold" },
        { P::sidechainPump, "Sidechain Pump" },
        { P::heartbeat, "Heartbeat" },
        { P::randomRamps, "Random ramps" },
        { P::sampleHold, "S&H" },
        { P::sineSecondHarmonic, "Sine + 2nd Harmonic" },
        { P::bounceDecay, "Bounce (Decay)" },
    } };
    return choices;
}

// These templates depend on a seed, so they get a fresh one when loaded and cannot be recognised
// afterwards by rebuilding them.
bool WaveToolRow::isRandomTemplate (ShapePreset preset) noexcept
{
    return preset == ShapePreset::random || preset == ShapePreset::randomRamps || preset == ShapePreset::sampleHold;
}

// Rebuilds the template and compares the whole point list, so a drawing stops matching once a
// point differs. Random templates are ruled out first, which also saves building them. The seed of
// 1 is the one templateChosen passes for the rest.
bool WaveToolRow::matchesTemplate (ShapePreset preset, const WaveShape& wave)
{
    return ! isRandomTemplate (preset) && WaveShape::makePreset (preset, 1, stepsWithoutGrid).points() == wave.points();
}

juce::String WaveToolRow::stampShapeName (int shape)
{
    switch (shape)
    {
        case 1: return "Ramp";
        case 2: return "Triangle";
        case 3: return "Sine";
        case 4: return "Alternate";
        case 5: return "Random";
        default: return "Paint";
    }
}

WaveToolRow::WaveToolRow (EditorServices& editorServices, WaveformEditor& editor)
    : waveClearButton (GridIcons::drawTrash)
    , services (editorServices)
    , waveEditor (editor)
{
    // Clicks in the gaps between buttons fall through to whatever lies behind the row, while the
    // buttons still receive theirs.
    setInterceptsMouseClicks (false, true);

    for (auto* b : std::initializer_list<juce::Component*> { &pointsButton, &pencilButton, &stepButton,
                                                            &waveSelectButton, &waveGridButton, &templatesButton,
                                                            &waveMirrorButton, &waveEditButton, &waveClearButton })
        addAndMakeVisible (b);

    waveGridButton.onClick = [this]
    {
        // Checked at click time, so the owner may set the callback after construction or leave it
        // empty.
        if (onGridClicked)
            onGridClicked();
    };
    // This copies the function, so a later change to onClick would not reach the right click.
    waveGridButton.onRightClick = waveGridButton.onClick;
    waveClearButton.setTooltip ("Clear the waveform (with Show all on: every engine's drawing)");
    waveClearButton.onClick = [this]
    {
        if (onClearClicked)
            onClearClicked();
    };
}

// Templates belongs to the tray but not to the radio group: it opens a menu and is not one of the
// tools lightTool can light.
std::array<MenuToolButton*, 5> WaveToolRow::tray() noexcept
{
    return { &pencilButton, &stepButton, &pointsButton, &waveSelectButton, &templatesButton };
}

// Changes the buttons alone and leaves the editor's tool as it is. A tool other than points, step
// or select lights the pencil.
void WaveToolRow::lightTool (WaveformEditor::Tool tool)
{
    auto& button = tool == Tool::points   ? pointsButton
                   : tool == Tool::step   ? stepButton
                   : tool == Tool::select ? waveSelectButton
                                          : pencilButton;
    lightOnly (button, { &pointsButton, &pencilButton, &stepButton, &waveSelectButton });
}

void WaveToolRow::updateEditButton (bool showAll)
{
    // The lit state of the Edit button shows that Show all is on; it says nothing about a
    // selection or an edit.
    waveEditButton.setToggleState (showAll, juce::dontSendNotification);
    waveEditButton.setTooltip ("Flip (H/F), Straighten Curves (L) and Simplify (S: fewer points, bent to trace "
                               "the same line): on the selection, or the whole waveform."
                               + CardMenus::showAllNote (showAll));
}

// Returns a menu id, the index plus one, or 0 when no template matches. Two templates may have
// equal points: if indices 2 and 7 both match, the result is 3 with last false and 8 with last
// true.
int WaveToolRow::matchingTemplateId (bool last) const
{
    const auto& wave = services.getController().getState().drawing.wave;
    const auto& choices = wavePresetChoices();
    int found = 0;

    for (size_t i = 0; i < choices.size(); ++i)
        if (matchesTemplate (choices[i].preset, wave))
        {
            found = (int) i + 1;
            if (! last)
                break;
        }

    return found;
}

void WaveToolRow::initialiseWaveformTools()
{
    auto& editor = waveEditor;

    for (auto* b : { &pointsButton, &pencilButton, &stepButton, &waveSelectButton })
    {
        // In a radio group a click on the lit button leaves it on but still calls onClick, which
        // is what lets Step and Select open their menus on a second click.
        b->setClickingTogglesState (true);
        b->setRadioGroupId (waveRadioGroup, juce::dontSendNotification);
    }

    pencilButton.setGlyph (ToolGlyphs::drawWavePencil);
    pencilButton.setTooltip ("Pencil (D): draw the waveform freehand (Alt-drag for a straight line); double-click "
                             "to add a point, straight lines to the curve a grid step either side");
    // A plain glyph and tooltip until initialiseStepTool replaces them with ones that show the
    // chosen shape. Running this method after that one would bring the plain ones back until the
    // next update.
    stepButton.setGlyph (ToolGlyphs::drawWaveStep);
    stepButton.setTooltip ("Step (T)");
    pointsButton.setGlyph (ToolGlyphs::drawWavePoints);
    pointsButton.setTooltip ("Points (P): drag a point to move it, double-click to add one (straight lines to the "
                             "points either side), right-click to delete one, Alt-drag a segment to bend it, "
                             "Alt+double-click it to straighten it; the arrow keys nudge the last point dragged");
    waveSelectButton.setTooltip ("Select (M)");

    // The bindings are copied into named captures because a C++17 lambda cannot capture a
    // structured binding directly.
    for (auto [button, tool] : { std::pair { &pointsButton, Tool::points }, std::pair { &pencilButton, Tool::pencil } })
        button->onClick = [b = button, t = tool, &editor]
        {
            // Turning on one radio button also sends a click from the one it turns off. Without
            // this test the old tool's button would set its own tool again.
            if (b->getToggleState())
                editor.setTool (t);
        };

    waveGridButton.setGlyph (ToolGlyphs::drawGrid);
    waveMirrorButton.setGlyph ([] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                               { ToolGlyphs::drawMirror (g, area, colour, MirrorAxis::leftRight); });
    for (auto* b : { &waveGridButton, &waveMirrorButton })
    {
        b->pillWhenOn = true;
        b->glyphSize = 13.0f;
        b->leftAligned = true;
    }
    waveEditButton.pillWhenOn = true;

    templatesButton.setGlyph (CardGlyphs::drawTemplatesSine);
    // Both clicks open the menu, as this button has no state of its own to toggle.
    templatesButton.onClick = templatesButton.onRightClick = [this] { showShapeMenu(); };
    waveMirrorButton.setTooltip ("Mirror: every edit is reflected left/right about the middle, keeping the half "
                                      "you edit, so the cycle stays symmetric");
    waveMirrorButton.onClick = [this] { toggleWaveMirror(); };
    waveEditButton.onClick = waveEditButton.onRightClick = [this] { showWaveEditMenu(); };

    updateWaveShapeButton();
}

void WaveToolRow::initialiseStepTool()
{
    auto& step = stepButton;
    step.onClick = [this, &step]
    {
        // Skips the click that JUCE sends when another tool in the group turns this button off;
        // otherwise leaving Step would choose it again or open its menu.
        if (! step.getToggleState())
            return;

        // Asks the editor, because the button is already on by the time onClick runs and cannot
        // tell a first click from a second. Coming from Pencil, the first click sets Step and the
        // next one opens the menu.
        if (waveEditor.getChosenTool() == Tool::step)
            showStepShapeMenu();
        else
            waveEditor.setTool (Tool::step);
    };
    // Opens the menu without changing the tool; Step is set only if an item is then chosen.
    step.onRightClick = [this] { showStepShapeMenu(); };
    updateStepToolButton();
}

void WaveToolRow::initialiseWaveSelectTool()
{
    auto& select = waveSelectButton;
    select.onClick = [this, &select]
    {
        // The same guard as for Step, against the click sent when this button is turned off.
        if (! select.getToggleState())
            return;

        // Must be read before setTool, which would make each first click look like a second one.
        if (waveEditor.getChosenTool() == Tool::select)
            showWaveSelectModeMenu();
        else
            waveEditor.setTool (Tool::select);
    };
    select.onRightClick = [this] { showWaveSelectModeMenu(); };
    updateWaveSelectToolButton();
}

//==============================================================================
void WaveToolRow::updateStepToolButton()
{
    // The glyph keeps a copy of the shape, so it does not follow later changes to stepShape. Call
    // this method again after each change, as lightStep does.
    const auto shape = waveEditor.stepShape;
    stepButton.setGlyph ([shape] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                         { ToolGlyphs::drawStepShape (g, area, colour, shape); });
    stepButton.setTooltip ("Step (T; " + stampShapeName ((int) shape) + "): " + stepBehaviour (shape)
                           + ". Click again or right-click to choose a shape or how many steps.");
}

void WaveToolRow::updateWaveSelectToolButton()
{
    // A mode other than rectangular is treated as free-form, so the glyph and the tooltip agree.
    const auto mode = waveEditor.selectTool.selectMode == SelectMode::rectangular ? SelectMode::rectangular
                                                                                  : SelectMode::freeForm;
    waveSelectButton.setGlyph ([mode] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                               { CardGlyphs::drawSelectModeGlyph (g, area, colour, mode); });
    waveSelectButton.setTooltip (juce::String ("Select (M; ")
                                 + (mode == SelectMode::rectangular ? "Rectangular" : "Free-form")
                                 + "): drag round points to select them, then drag the box to move them or a "
                                   "handle to scale them. Arrow keys nudge, Delete removes. Click again or "
                                   "right-click to choose Free-form or Rectangular.");
}

void WaveToolRow::updateWaveShapeButton()
{
    juce::String tooltip ("Templates: load a template waveform");

    // Takes the first match when several templates are equal. An id of 4 names choices[3], Saw
    // Down; 0 leaves the tooltip without a name.
    if (const int id = matchingTemplateId (false); id > 0)
        tooltip << " (the drawing is " << wavePresetChoices()[(size_t) id - 1].name << ")";

    templatesButton.setTooltip (tooltip);
}

void WaveToolRow::updateWaveMirrorButton()
{
    // The view setting is the source, and the button only repeats it, so the setting has to be
    // written before this runs.
    waveMirrorButton.setToggleState (services.getViewSettings().waveMirror(), juce::dontSendNotification);
    waveMirrorButton.repaint();
}

void WaveToolRow::toggleWaveMirror()
{
    auto& view = services.getViewSettings();
    view.setWaveMirror (! view.waveMirror());
    updateWaveMirrorButton();

    if (onLayoutChanged)
        onLayoutChanged();

    waveEditor.repaint();
}

// Needed after a menu choice, because a menu opened by right click has not toggled the button. It
// also redraws the glyph, so stepShape must be set first.
void WaveToolRow::lightStep()
{
    lightOnly (stepButton, { &pointsButton, &pencilButton, &stepButton, &waveSelectButton });
    updateStepToolButton();
}

//==============================================================================
// Menus

juce::PopupMenu WaveToolRow::templatesMenu() const
{
    juce::PopupMenu menu;
    const auto& wave = services.getController().getState().drawing.wave;
    const auto& choices = wavePresetChoices();

    for (size_t i = 0; i < choices.size(); ++i)
    {
        // Splits the six basic shapes from the rest. The separator is tied to Exp Rise, so it
        // moves along if that entry does.
        if (choices[i].preset == ShapePreset::expRise)
            menu.addSeparator();

        juce::PopupMenu::Item item (choices[i].name);
        // Starts at 1 because JUCE reports 0 for a menu closed without a choice.
        item.itemID = (int) i + 1;
        // More than one item may be ticked if templates have equal points, and the random ones are
        // never ticked.
        item.isTicked = matchesTemplate (choices[i].preset, wave);
        item.image = std::make_unique<MenuGlyph> (ShapeGlyphs::menuGlyph (choices[i].preset));
        menu.addItem (std::move (item));
    }

    return menu;
}

juce::PopupMenu WaveToolRow::waveEditMenu()
{
    // With points selected the header reads Selection and Delete Points is enabled; otherwise the
    // header names the whole waveform and Delete Points is greyed out.
    const bool selection = ! waveEditor.selectTool.selected.empty();
    juce::PopupMenu menu;
    menu.addSectionHeader (selection ? "Selection" : "Whole waveform");
    menu.addItem (1, "Flip Horizontal (H)");
    menu.addItem (2, "Flip Vertical (F)");
    menu.addItem (3, "Straighten Curves (L)");
    // The id is out of step with the position because waveEditChosen casts id minus one to
    // WaveformEditor::Edit. Ids follow that enum, so renumbering them by menu order would run the
    // wrong edits.
    menu.addItem (5, "Simplify (S)");
    menu.addSeparator();
    menu.addItem (4, "Delete Points (Delete)", selection);
    menu.addItem (selectAllId, "Select All (Cmd+A)");
    menu.addSeparator();
    CardMenus::addShowAllItem (services, *this, menu,
                               [this]
                               {
                                   if (onShowAllChanged)
                                       onShowAllChanged();
                               });
    return menu;
}

juce::PopupMenu WaveToolRow::selectModeMenu() const
{
    const auto mode = waveEditor.selectTool.selectMode;
    juce::PopupMenu menu;
    menu.addItem (1, "Free-form select", true, mode == SelectMode::freeForm);
    menu.addItem (2, "Rectangular select", true, mode == SelectMode::rectangular);
    return menu;
}

// Each item carries its own action, so no result handler is needed. The ids serve to place the
// menu at the current shape and to keep shapes and step counts apart.
juce::PopupMenu WaveToolRow::stepShapeMenu()
{
    auto& editor = waveEditor;
    juce::PopupMenu menu;

    for (const auto shape : WaveSteps::shapes)
    {
        juce::PopupMenu::Item item (stampShapeName ((int) shape));
        // Offset by one so that a shape whose value is 0 does not get the id that means no choice.
        // showStepShapeMenu adds the same one.
        item.itemID = (int) shape + 1;
        item.isTicked = editor.stepShape == shape;
        item.image = std::make_unique<MenuGlyph> ([shape] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                                                  { ToolGlyphs::drawStepShape (g, area, colour, shape); });
        // The menu is shown asynchronously, so the row may be deleted while it is open. The safe
        // pointer then reads as null and the action does nothing.
        item.setAction ([safe = SafeRow (this), shape]
                        {
                            if (safe == nullptr)
                                return;

                            // Stored before lightStep, which reads it back for the glyph and the
                            // tooltip.
                            safe->waveEditor.stepShape = shape;
                            safe->waveEditor.setTool (Tool::step);
                            safe->lightStep();
                        });
        menu.addItem (std::move (item));

        if (shape == WaveSteps::Shape::Paint)
            menu.addSeparator();
    }

    menu.addSeparator();
    menu.addSectionHeader ("Steps");
    // Read when the menu is built, for the label only: a gridX of 12 gives "Grid (12)" and 0 gives
    // "Grid (16)".
    const int gridX = services.getController().getState().drawing.gridX;

    for (const int count : { 0, 4, 8, 16, 32 })
    {
        juce::PopupMenu::Item item (count == 0 ? "Grid (" + juce::String (gridX > 0 ? gridX : stepsWithoutGrid) + ")"
                                               : juce::String (count));
        item.itemID = stepCountBase + count;
        // A stored count of 0 is the Grid choice; the other counts are fixed numbers.
        item.isTicked = editor.stepColumnCount == count;
        item.setAction ([safe = SafeRow (this), count]
                        {
                            if (safe == nullptr)
                                return;

                            // Choosing the tool again drops the column highlighted under the pointer.
                            safe->waveEditor.stepColumnCount = count;
                            safe->waveEditor.setTool (Tool::step);
                            safe->lightStep();
                        });
        menu.addItem (std::move (item));
    }

    return menu;
}

void WaveToolRow::showShapeMenu()
{
    // Passes the last matching template's id, or 0 if none matches, whereas the tooltip names the
    // first.
    CardMenus::showForOwner (templatesMenu(), CardMenus::shapeMenuOptions (templatesButton, matchingTemplateId (true)), *this,
                             [this] (int result) { templateChosen (result); });
}

void WaveToolRow::showWaveEditMenu()
{
    CardMenus::showForOwner (waveEditMenu(), juce::PopupMenu::Options().withTargetComponent (&waveEditButton), *this,
                             [this] (int result) { waveEditChosen (result); });
}

void WaveToolRow::showWaveSelectModeMenu()
{
    CardMenus::showForOwner (selectModeMenu(), juce::PopupMenu::Options().withTargetComponent (&waveSelectButton), *this,
                             [this] (int result) { selectModeChosen (result); });
}

void WaveToolRow::showStepShapeMenu()
{
    // The callback is empty because the items' own actions do the work; handling the result here
    // as well would apply a choice twice.
    PopupMenus::showAsync (stepShapeMenu(),
                           CardMenus::shapeMenuOptions (stepButton, (int) waveEditor.stepShape + 1), {});
}

//==============================================================================
// Results

void WaveToolRow::templateChosen (int result)
{
    const auto& choices = wavePresetChoices();
    // Ignores 0, which means the menu was dismissed, and anything past the table, so the index
    // below stays in range.
    if (result < 1 || result > (int) choices.size())
        return;

    const auto preset = choices[(size_t) result - 1].preset;
    // Choosing Random twice draws two seeds and so can give two different drawings. The other
    // templates get the fixed 1 that matchesTemplate also uses.
    const auto seed = isRandomTemplate (preset) ? SeededRandom::drawSeed (waveEditor.getRandom()) : std::int64_t { 1 };

    services.getController().loadShapePreset (preset, seed, services.getViewSettings().waveSnap());
    // Follows the load, so that the editor picks up the new drawing. The tooltip comes after the
    // load too, since it compares the controller's drawing with the templates.
    waveEditor.syncFromController();
    updateWaveShapeButton();
}

// Select All is dealt with first because its id lies outside the edit range. For the edits the id
// less one is the enum value, so 1 becomes 0 and 5 becomes 4.
void WaveToolRow::waveEditChosen (int result)
{
    if (result == selectAllId)
    {
        waveEditor.selectAll();
        // Lights Select directly, since the choice came from the Edit menu and no tool button was
        // clicked.
        lightOnly (waveSelectButton,
                   { &pointsButton, &pencilButton, &stepButton, &waveSelectButton });
        return;
    }

    // Only the five edits exist; other ids (Show all's among them) are not edits.
    if (result >= 1 && result <= 5)
        waveEditor.applyEdit ((WaveformEditor::Edit) (result - 1));
}

void WaveToolRow::selectModeChosen (int result)
{
    // A dismissed menu leaves both the mode and the current tool alone.
    if (result == 0)
        return;

    // Written before the button is updated, because updateWaveSelectToolButton reads the mode back
    // from the editor.
    waveEditor.selectTool.selectMode = result == 1 ? SelectMode::freeForm : SelectMode::rectangular;
    waveEditor.setTool (Tool::select);
    lightOnly (waveSelectButton, { &pointsButton, &pencilButton, &stepButton, &waveSelectButton });
    updateWaveSelectToolButton();
}
