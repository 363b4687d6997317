#include "WaveToolRow.h"

#include "CardGlyphs.h"
#include "CardMenus.h"
#include "TovrelCard.h"
#include "model/SeededRandom.h"
#include "model/TovrelController.h"
#include "model/WaveMirror.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/glyphs/ShapeGlyphs.h"
#include "ui/glyphs/ToolGlyphs.h"

namespace
{
using Tool = WaveformEditor::Tool;
using SafeCard = juce::Component::SafePointer<TovrelCard>;

// The wave row's tool buttons light one at a time, apart from the gesture row's.
constexpr int waveRadioGroup = 0x7e52;
constexpr int selectAllId = 100;
constexpr int stepCountBase = 100;
constexpr int stepsWithoutGrid = 16;

void lightOnly (MenuToolButton& lit, std::initializer_list<MenuToolButton*> row)
{
    for (auto* b : row)
        b->setToggleState (b == &lit, juce::dontSendNotification);
}

// A shape value outside the stamps reads as Paint, as its name does.
juce::String stepBehaviour (WaveSteps::Shape shape)
{
    const int value = (int) shape;
    return value < (int) WaveSteps::Shape::Ramp || value > (int) WaveSteps::Shape::Random
               ? "click or drag across the columns to set each one to a flat level, like a step sequencer; Alt-drag "
                 "for a straight stepped line"
               : "drag across the columns to stamp it, from the press's level to the pointer's";
}
} // namespace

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

bool WaveToolRow::isRandomTemplate (ShapePreset preset) noexcept
{
    return preset == ShapePreset::random || preset == ShapePreset::randomRamps || preset == ShapePreset::sampleHold;
}

bool WaveToolRow::matchesTemplate (ShapePreset preset, const WaveShape& wave)
{
    return ! isRandomTemplate (preset) && WaveShape::makePreset (preset, 1, stepsWithoutGrid).points() == wave.points();
}

WaveToolRow::WaveToolRow (TovrelCard& owner) : card (owner) {}

int WaveToolRow::matchingTemplateId (bool last) const
{
    const auto& wave = card.getServices().getController().getState().drawing.wave;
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
    auto& editor = card.waveEditor;

    for (auto* b : { &card.pointsButton, &card.pencilButton, &card.stepButton, &card.waveSelectButton })
    {
        b->setClickingTogglesState (true);
        b->setRadioGroupId (waveRadioGroup, juce::dontSendNotification);
    }

    card.pencilButton.setGlyph (ToolGlyphs::drawWavePencil);
    card.pencilButton.setTooltip ("Pencil (D): draw the waveform freehand (Alt-drag for a straight line); double-click "
                                  "to add a point, straight lines to the curve a grid step either side");
    card.stepButton.setGlyph (ToolGlyphs::drawWaveStep);
    card.stepButton.setTooltip ("Step (T)");
    card.pointsButton.setGlyph (ToolGlyphs::drawWavePoints);
    card.pointsButton.setTooltip ("Points (P): drag a point to move it, double-click to add one (straight lines to the "
                                  "points either side), right-click to delete one, Alt-drag a segment to bend it, "
                                  "Alt+double-click it to straighten it; the arrow keys nudge the last point dragged");
    card.waveSelectButton.setTooltip ("Select (M)");

    for (auto [button, tool] : { std::pair { &card.pointsButton, Tool::points }, std::pair { &card.pencilButton, Tool::pencil } })
        button->onClick = [b = button, t = tool, &editor]
        {
            if (b->getToggleState())
                editor.setTool (t);
        };

    card.waveGridButton.setGlyph (ToolGlyphs::drawGrid);
    card.waveMirrorButton.setGlyph ([] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                                    { ToolGlyphs::drawMirror (g, area, colour, MirrorAxis::leftRight); });
    for (auto* b : { &card.waveGridButton, &card.waveMirrorButton })
    {
        b->pillWhenOn = true;
        b->glyphSize = 13.0f;
        b->leftAligned = true;
    }
    card.waveEditButton.pillWhenOn = true;

    card.templatesButton.setGlyph (CardGlyphs::drawTemplatesSine);
    card.templatesButton.onClick = card.templatesButton.onRightClick = [this] { showShapeMenu(); };
    card.waveMirrorButton.setTooltip ("Mirror: every edit is reflected left/right about the middle, keeping the half "
                                      "you edit, so the cycle stays symmetric");
    card.waveMirrorButton.onClick = [this] { toggleWaveMirror(); };
    card.waveEditButton.onClick = card.waveEditButton.onRightClick = [this] { showWaveEditMenu(); };

    updateWaveShapeButton();
}

void WaveToolRow::initialiseStepTool()
{
    auto& step = card.stepButton;
    step.onClick = [this, &step]
    {
        if (! step.getToggleState())
            return;

        if (card.waveEditor.getChosenTool() == Tool::step)
            showStepShapeMenu();
        else
            card.waveEditor.setTool (Tool::step);
    };
    step.onRightClick = [this] { showStepShapeMenu(); };
    updateStepToolButton();
}

void WaveToolRow::initialiseWaveSelectTool()
{
    auto& select = card.waveSelectButton;
    select.onClick = [this, &select]
    {
        if (! select.getToggleState())
            return;

        if (card.waveEditor.getChosenTool() == Tool::select)
            showWaveSelectModeMenu();
        else
            card.waveEditor.setTool (Tool::select);
    };
    select.onRightClick = [this] { showWaveSelectModeMenu(); };
    updateWaveSelectToolButton();
}

//==============================================================================
void WaveToolRow::updateStepToolButton()
{
    const auto shape = card.waveEditor.stepShape;
    card.stepButton.setGlyph ([shape] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                              { ToolGlyphs::drawStepShape (g, area, colour, shape); });
    card.stepButton.setTooltip ("Step (T; " + TovrelCard::stampShapeName ((int) shape) + "): " + stepBehaviour (shape)
                                + ". Click again or right-click to choose a shape or how many steps.");
}

void WaveToolRow::updateWaveSelectToolButton()
{
    const auto mode = card.waveEditor.selectTool.selectMode == SelectMode::rectangular ? SelectMode::rectangular
                                                                                       : SelectMode::freeForm;
    card.waveSelectButton.setGlyph ([mode] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                                    { CardGlyphs::drawSelectModeGlyph (g, area, colour, mode); });
    card.waveSelectButton.setTooltip (juce::String ("Select (M; ")
                                      + (mode == SelectMode::rectangular ? "Rectangular" : "Free-form")
                                      + "): drag round points to select them, then drag the box to move them or a "
                                        "handle to scale them. Arrow keys nudge, Delete removes. Click again or "
                                        "right-click to choose Free-form or Rectangular.");
}

void WaveToolRow::updateWaveShapeButton()
{
    juce::String tooltip ("Templates: load a template waveform");

    if (const int id = matchingTemplateId (false); id > 0)
        tooltip << " (the drawing is " << wavePresetChoices()[(size_t) id - 1].name << ")";

    card.templatesButton.setTooltip (tooltip);
}

void WaveToolRow::updateWaveMirrorButton()
{
    card.waveMirrorButton.setToggleState (WaveMirror::read (card.getServices().getParameterTree().state),
                                          juce::dontSendNotification);
    card.waveMirrorButton.repaint();
}

void WaveToolRow::toggleWaveMirror()
{
    auto& tree = card.getServices().getParameterTree().state;
    tree.setProperty (WaveMirror::propertyID(), ! WaveMirror::read (tree), nullptr);
    card.updateWaveMirrorButton();
    card.resized();
    card.waveEditor.repaint();
}

void WaveToolRow::lightStep()
{
    lightOnly (card.stepButton, { &card.pointsButton, &card.pencilButton, &card.stepButton, &card.waveSelectButton });
    updateStepToolButton();
}

//==============================================================================
// Menus

juce::PopupMenu WaveToolRow::templatesMenu() const
{
    juce::PopupMenu menu;
    const auto& wave = card.getServices().getController().getState().drawing.wave;
    const auto& choices = wavePresetChoices();

    for (size_t i = 0; i < choices.size(); ++i)
    {
        if (choices[i].preset == ShapePreset::expRise)
            menu.addSeparator();

        juce::PopupMenu::Item item (choices[i].name);
        item.itemID = (int) i + 1;
        item.isTicked = matchesTemplate (choices[i].preset, wave);
        item.image = std::make_unique<MenuGlyph> (ShapeGlyphs::menuGlyph (choices[i].preset));
        menu.addItem (std::move (item));
    }

    return menu;
}

juce::PopupMenu WaveToolRow::waveEditMenu()
{
    const bool selection = ! card.waveEditor.selectTool.selected.empty();
    juce::PopupMenu menu;
    menu.addSectionHeader (selection ? "Selection" : "Whole waveform");
    menu.addItem (1, "Flip Horizontal (H)");
    menu.addItem (2, "Flip Vertical (F)");
    menu.addItem (3, "Straighten Curves (L)");
    menu.addItem (5, "Simplify (S)");
    menu.addSeparator();
    menu.addItem (4, "Delete Points (Delete)", selection);
    menu.addItem (selectAllId, "Select All (Cmd+A)");
    menu.addSeparator();
    CardMenus::addShowAllItem (card, menu);
    return menu;
}

juce::PopupMenu WaveToolRow::selectModeMenu() const
{
    const auto mode = card.waveEditor.selectTool.selectMode;
    juce::PopupMenu menu;
    menu.addItem (1, "Free-form select", true, mode == SelectMode::freeForm);
    menu.addItem (2, "Rectangular select", true, mode == SelectMode::rectangular);
    return menu;
}

juce::PopupMenu WaveToolRow::stepShapeMenu()
{
    auto& editor = card.waveEditor;
    juce::PopupMenu menu;

    for (const auto shape : WaveSteps::shapes)
    {
        juce::PopupMenu::Item item (TovrelCard::stampShapeName ((int) shape));
        item.itemID = (int) shape + 1;
        item.isTicked = editor.stepShape == shape;
        item.image = std::make_unique<MenuGlyph> ([shape] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                                                  { ToolGlyphs::drawStepShape (g, area, colour, shape); });
        item.setAction ([safe = SafeCard (&card), shape]
                        {
                            if (safe == nullptr)
                                return;

                            safe->waveEditor.stepShape = shape;
                            safe->waveEditor.setTool (Tool::step);
                            safe->waveTools.lightStep();
                        });
        menu.addItem (std::move (item));

        if (shape == WaveSteps::Shape::Paint)
            menu.addSeparator();
    }

    menu.addSeparator();
    menu.addSectionHeader ("Steps");
    const int gridX = card.getServices().getController().getState().drawing.gridX;

    for (const int count : { 0, 4, 8, 16, 32 })
    {
        juce::PopupMenu::Item item (count == 0 ? "Grid (" + juce::String (gridX > 0 ? gridX : stepsWithoutGrid) + ")"
                                               : juce::String (count));
        item.itemID = stepCountBase + count;
        item.isTicked = editor.stepColumnCount == count;
        item.setAction ([safe = SafeCard (&card), count]
                        {
                            if (safe == nullptr)
                                return;

                            // Choosing the tool again drops the column highlighted under the pointer.
                            safe->waveEditor.stepColumnCount = count;
                            safe->waveEditor.setTool (Tool::step);
                            safe->waveTools.lightStep();
                        });
        menu.addItem (std::move (item));
    }

    return menu;
}

void WaveToolRow::showShapeMenu()
{
    CardMenus::showForCard (templatesMenu(), CardMenus::shapeMenuOptions (card.templatesButton, matchingTemplateId (true)), card,
                           [] (TovrelCard& shown, int result) { shown.waveTools.templateChosen (result); });
}

void WaveToolRow::showWaveEditMenu()
{
    CardMenus::showForCard (waveEditMenu(), juce::PopupMenu::Options().withTargetComponent (&card.waveEditButton), card,
                           [] (TovrelCard& shown, int result) { shown.waveTools.waveEditChosen (result); });
}

void WaveToolRow::showWaveSelectModeMenu()
{
    CardMenus::showForCard (selectModeMenu(), juce::PopupMenu::Options().withTargetComponent (&card.waveSelectButton), card,
                           [] (TovrelCard& shown, int result) { shown.waveTools.selectModeChosen (result); });
}

void WaveToolRow::showStepShapeMenu()
{
    PopupMenus::showAsync (stepShapeMenu(),
                           CardMenus::shapeMenuOptions (card.stepButton, (int) card.waveEditor.stepShape + 1), {});
}

//==============================================================================
// Results

void WaveToolRow::templateChosen (int result)
{
    const auto& choices = wavePresetChoices();
    if (result < 1 || result > (int) choices.size())
        return;

    const auto preset = choices[(size_t) result - 1].preset;
    const auto seed = isRandomTemplate (preset) ? SeededRandom::drawSeed (card.waveEditor.getRandom()) : std::int64_t { 1 };
    auto& services = card.getServices();

    services.getController().loadShapePreset (preset, seed, WaveSnap::read (services.getParameterTree().state));
    card.waveEditor.syncFromController();
    updateWaveShapeButton();
}

void WaveToolRow::waveEditChosen (int result)
{
    if (result == selectAllId)
    {
        card.waveEditor.selectAll();
        lightOnly (card.waveSelectButton,
                   { &card.pointsButton, &card.pencilButton, &card.stepButton, &card.waveSelectButton });
        return;
    }

    // Only the five edits exist; other ids (Show all's among them) are not edits.
    if (result >= 1 && result <= 5)
        card.waveEditor.applyEdit ((WaveformEditor::Edit) (result - 1));
}

void WaveToolRow::selectModeChosen (int result)
{
    if (result == 0)
        return;

    card.waveEditor.selectTool.selectMode = result == 1 ? SelectMode::freeForm : SelectMode::rectangular;
    card.waveEditor.setTool (Tool::select);
    lightOnly (card.waveSelectButton, { &card.pointsButton, &card.pencilButton, &card.stepButton, &card.waveSelectButton });
    updateWaveSelectToolButton();
}
