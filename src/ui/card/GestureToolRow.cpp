/*
 * Turns clicks on the gesture row's buttons into tool changes, menus and gesture edits. A click
 * either reports a tool through chooseTool or opens a menu, whose result comes back later as an
 * item ID and goes to the matching method ending in Chosen. The menu builders hand out those IDs
 * and the Chosen methods decode them, so the two sides must change together; the mirror menu
 * differs in that its items carry their own actions. In the other direction,
 * syncGestureToolButtons and updateMirrorButton read the pad and the view settings back into the
 * buttons' lit state, glyphs and tooltips, and must run again after those values change.
 */
#include "GestureToolRow.h"

#include "CardGlyphs.h"
#include "CardMenus.h"
#include "model/GestureEdits.h"
#include "model/GestureMirror.h"
#include "model/GestureShapes.h"
#include "model/SeededRandom.h"
#include "model/TovrelController.h"
#include "platform/Pasteboard.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/EditorServices.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/glyphs/ShapeGlyphs.h"
#include "ui/glyphs/ToolGlyphs.h"

#include <cmath>
#include <numeric>

namespace
{
using Tool = GesturePad::Tool;
using SafeRow = juce::Component::SafePointer<GestureToolRow>;

// The gesture row's tool buttons light one at a time, apart from the wave row's.
constexpr int gestureRadioGroup = 0x7e51;
// shapeChosen accepts IDs from 1 up to the smaller of this and the preset count.
constexpr int shapeIdCount = 46;

// The item owns the painter through its MenuGlyph and draws after the builder has returned, so a
// painter passed here must capture its values by copy. The ID must not be 0, which JUCE reports
// for a dismissed menu.
juce::PopupMenu::Item glyphItem (int id, const juce::String& text, GlyphPainter painter, bool ticked)
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.isTicked = ticked;
    item.image = std::make_unique<MenuGlyph> (std::move (painter));
    return item;
}
} // namespace

GestureToolRow::GestureToolRow (EditorServices& editorServices, GesturePad& gesturePad)
    : gestureClearButton (GridIcons::drawTrash)
    , services (editorServices)
    , pad (gesturePad)
{
    setInterceptsMouseClicks (false, true);

    for (auto* b : std::initializer_list<juce::Component*> { &drawButton, &cursorButton, &eraseButton, &shapeButton,
                                                            &gestureSelectButton, &gestureEditButton,
                                                            &gestureMirrorButton, &gestureGridButton,
                                                            &gestureClearButton })
        addAndMakeVisible (b);

    // The callback is looked up at click time, so the card may set it after construction; while it
    // is unset a click does nothing.
    gestureGridButton.onClick = [this]
    {
        if (onGridClicked)
            onGridClicked();
    };
    // This copies the handler, so replacing onClick later leaves the right-click with the old one.
    gestureGridButton.onRightClick = gestureGridButton.onClick;
    gestureClearButton.setTooltip ("Clear the gesture (with Show all on: every engine's drawing)");
    gestureClearButton.onClick = [this]
    {
        if (onClearClicked)
            onClearClicked();
    };
}

// Holds the mutually exclusive tools; Edit, Mirror, Grid and Clear stay out because their state
// doesn't depend on the tool. The same list drives the radio set-up and the relighting, so a new
// tool button belongs here and in the choice made by syncGestureToolButtons.
std::array<MenuToolButton*, 5> GestureToolRow::tray() noexcept
{
    return { &drawButton, &cursorButton, &eraseButton, &shapeButton, &gestureSelectButton };
}

// Reports the choice and leaves the pad's tool alone; changing it is up to the receiver of
// onToolChosen.
void GestureToolRow::chooseTool (Tool tool)
{
    if (onToolChosen)
        onToolChosen (tool);
}

// A size other than 0 or 2 reads as Medium, including one out of range.
juce::String GestureToolRow::sizeName (int size)
{
    return size == 0 ? "Small" : (size == 2 ? "Large" : "Medium");
}

// Takes a SelectMode cast to int, so the tooltip is right only while SelectMode::rectangular has
// the value 1.
juce::String GestureToolRow::modeName (int mode) { return mode == 1 ? "Rectangular" : "Free-form"; }

// Takes a MirrorAxis cast to int; a value outside 1 to 3 reads as Off. Reordering that enum means
// changing these cases too.
juce::String GestureToolRow::axisName (int axis)
{
    switch (axis)
    {
        case 1: return "Left/Right";
        case 2: return "Top/Bottom";
        case 3: return "Both";
        default: return "Off";
    }
}

// Sets up what stays fixed. The Select and Shape glyphs and the Erase, Select and Shape tooltips
// depend on the pad's settings and come from syncGestureToolButtons, while the Shape button's
// handlers come from initialiseShapeTool.
void GestureToolRow::initialiseGestureTools()
{
    for (auto* b : tray())
    {
        b->setClickingTogglesState (true);
        b->setRadioGroupId (gestureRadioGroup, juce::dontSendNotification);
    }

    drawButton.setGlyph (ToolGlyphs::drawPencil);
    cursorButton.setGlyph (ToolGlyphs::drawCursor);
    eraseButton.setGlyph (ToolGlyphs::drawEraser);
    gestureGridButton.setGlyph (ToolGlyphs::drawGrid);
    drawButton.setTooltip ("Draw (D)");
    cursorButton.setTooltip ("Cursor (C)");

    gestureEditButton.pillWhenOn = true;
    for (auto* b : { &gestureMirrorButton, &gestureGridButton })
    {
        b->pillWhenOn = true;
        b->glyphSize = 13.0f;
        b->leftAligned = true;
    }
    gestureGridButton.setWantsKeyboardFocus (false);

    // A radio button clicked while lit stays lit and runs its handler again, which is how a second
    // click opens a tool's options; the buttons a click turns off are called too and do nothing.
    const auto whenLit = [] (MenuToolButton& button, std::function<void()> action)
    {
        // Capturing the button by reference is sound because the closure is stored in that same
        // button, which is a member of the row.
        button.onClick = [&button, action = std::move (action)]
        {
            if (button.getToggleState())
                action();
        };
    };

    whenLit (drawButton, [this] { chooseTool (Tool::draw); });
    whenLit (cursorButton, [this] { chooseTool (Tool::cursor); });
    // The button is lit by the time this runs on a first click as well as a second, so the toggle
    // state can't tell them apart. The pad's chosen tool can: it is still the previous tool on the
    // first click, and already erase on the next, which opens the sizes. Select works the same
    // way.
    whenLit (eraseButton, [this]
             {
                 if (pad.getChosenTool() == Tool::erase)
                     showGestureEraserSizeMenu();
                 else
                     chooseTool (Tool::erase);
             });
    whenLit (gestureSelectButton, [this]
             {
                 if (pad.getChosenTool() == Tool::select)
                     showGestureSelectModeMenu();
                 else
                     chooseTool (Tool::select);
             });

    // A right-click opens the options without changing the tool. Picking an entry then switches to
    // that tool, and dismissing the menu leaves the current one.
    eraseButton.onRightClick = [this] { showGestureEraserSizeMenu(); };
    gestureSelectButton.onRightClick = [this] { showGestureSelectModeMenu(); };
    gestureEditButton.onClick = gestureEditButton.onRightClick = [this] { showGestureEditMenu(); };
    gestureMirrorButton.onClick = gestureMirrorButton.onRightClick = [this] { showGestureMirrorMenu(); };
}

void GestureToolRow::initialiseShapeTool()
{
    auto& shape = shapeButton;
    shape.onClick = [this, &shape]
    {
        if (! shape.getToggleState())
            return;

        // The tool is chosen before the menu opens, so dismissing the menu still leaves Shape
        // active with the preset it had. Unlike Erase and Select, the first click opens the menu
        // too.
        chooseTool (Tool::shape);
        showGestureShapeMenu (shape);
    };
    shape.onRightClick = [this, &shape] { showGestureShapeMenu (shape); };
}

void GestureToolRow::syncGestureToolButtons()
{
    // Lighting follows the effective tool, whereas the click handlers compare against the chosen
    // one. A tool without a case of its own below lights Draw.
    const auto effective = pad.getEffectiveTool();
    auto* lit = effective == Tool::cursor   ? &cursorButton
                : effective == Tool::shape  ? &shapeButton
                : effective == Tool::select ? &gestureSelectButton
                : effective == Tool::erase  ? &eraseButton
                                            : &drawButton;

    // Sent without notification because a notified toggle would run the click handlers, which
    // report tools and open menus.
    for (auto* b : tray())
        b->setToggleState (b == lit, juce::dontSendNotification);

    // Copied into the glyph closure, which paints later, so the picture stays at this mode until
    // the next sync. The shape preset below is handled alike.
    const auto mode = pad.selectTool.mode;
    gestureSelectButton.setGlyph ([mode] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                                  { CardGlyphs::drawSelectModeGlyph (g, area, colour, mode); });
    gestureSelectButton.setTooltip ("Select (M; " + modeName ((int) mode)
                                    + "). Arrow keys nudge the selection. Click again or right-click to choose "
                                      "Free-form or Rectangular.");

    const auto preset = pad.shapePreset;
    shapeButton.setGlyph ([preset] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                          { CardGlyphs::drawStampOutline (g, area, colour, preset); });
    eraseButton.setTooltip ("Erase (E; " + sizeName (pad.eraseTool.brushSize)
                            + "): drag over the drawing to rub it out. Click again or right-click to choose the size.");
    shapeButton.setTooltip ("Shape (S; " + GestureShapes::infoFor (preset).name
                            + "): click to pick a shape from the library, then drag on the pad to place it.");
}

void GestureToolRow::updateMirrorButton()
{
    const auto axis = services.getViewSettings().gestureMirror();
    // The button needs a picture even when mirroring is off, so Off borrows the Left/Right glyph
    // and is told apart by being unlit and by its tooltip.
    const auto shown = axis == MirrorAxis::off ? MirrorAxis::leftRight : axis;

    gestureMirrorButton.setToggleState (axis != MirrorAxis::off, juce::dontSendNotification);
    gestureMirrorButton.setGlyph ([shown] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                                  { ToolGlyphs::drawMirror (g, area, colour, shown); });
    gestureMirrorButton.setTooltip ("Mirror (" + axisName ((int) axis)
                                    + "): each Draw stroke adds its mirror image as the next stroke. Click to "
                                      "choose Off, Left/Right, Top/Bottom or Both.");
    // Comes last, so a layout run from the callback sees the new glyph and state.
    if (onLayoutChanged)
        onLayoutChanged();
}

void GestureToolRow::updateEditButton (bool showAll)
{
    gestureEditButton.setToggleState (showAll, juce::dontSendNotification);
    gestureEditButton.setTooltip ("Flip (H/F), Reverse (R), Even Speed and Smooth: on the selection, or the whole gesture."
                                  + CardMenus::showAllNote (showAll));
}

//==============================================================================
// Menus

juce::PopupMenu GestureToolRow::eraserSizeMenu() const
{
    juce::PopupMenu menu;
    const int size = pad.eraseTool.brushSize;

    // IDs are the size plus one, because 0 stands for a dismissed menu: sizes 0, 1 and 2 become
    // IDs 1, 2 and 3, and eraserSizeChosen subtracts the one again.
    for (int s = 0; s < 3; ++s)
        menu.addItem (s + 1, sizeName (s), true, size == s);

    return menu;
}

juce::PopupMenu GestureToolRow::selectModeMenu() const
{
    juce::PopupMenu menu;
    const auto mode = pad.selectTool.mode;
    menu.addItem (1, "Free-form select", true, mode == SelectMode::freeForm);
    menu.addItem (2, "Rectangular select", true, mode == SelectMode::rectangular);
    return menu;
}

// Builds one submenu for each run of neighbouring presets that share a category. The presets must
// therefore be grouped by category: one that came back later in the list would get a second
// submenu of the same name.
juce::PopupMenu GestureToolRow::shapeMenu() const
{
    juce::PopupMenu menu, section;
    juce::String category;
    bool holdsStamp = false;
    const auto stamp = pad.shapePreset;
    const auto& presets = GestureShapes::allPresets();

    // Adds the collected section under the current category name, ticked if it holds the pad's
    // preset, and starts an empty one. It must run before category is overwritten. At the first
    // preset the section is still empty, so nothing is added.
    const auto closeSection = [&]
    {
        if (section.getNumItems() > 0)
            menu.addSubMenu (category, section, true, nullptr, holdsStamp);

        section = {};
        holdsStamp = false;
    };

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& info = GestureShapes::infoFor (presets[i]);

        if (info.category != category)
        {
            closeSection();
            category = info.category;
        }

        const bool isStamp = presets[i] == stamp;
        holdsStamp = holdsStamp || isStamp;
        // The ID counts through the whole preset list and doesn't restart in each submenu, so
        // shapeChosen can turn it straight back into an index: ID 3 is presets[2], whichever
        // submenu it sits in.
        section.addItem (glyphItem ((int) i + 1, info.name, ShapeGlyphs::menuGlyph (presets[i]), isStamp));
    }

    // The loop closes a section when the category changes, so the last one has to be closed here.
    closeSection();
    return menu;
}

// Returns a copy, because editChosen goes on using the indices after the edit has been applied and
// the pad told of it.
std::vector<int> GestureToolRow::editIndices() const { return pad.selectTool.selected; }

juce::PopupMenu GestureToolRow::editMenu()
{
    const auto& selection = pad.selectTool.selected;
    const bool showAll = services.getViewSettings().showAllEngines();
    const auto& gesture = services.getController().getState().gesture;
    // The edits are greyed out for an empty gesture. With Show all on, this and the Even Speed
    // tick still look at this one gesture.
    const bool hasSamples = gesture.size() > 0;

    juce::PopupMenu menu;
    menu.addSectionHeader (! selection.empty() ? "Selection" : (showAll ? "Every engine's gesture" : "Whole gesture"));
    // IDs 1 to 5 are GestureEdits::Edit values plus one, and editChosen casts them back, so these
    // items must keep the enum's order. Copy and Paste use 100 and 101 to stay clear of that
    // range.
    menu.addItem (1, "Flip Horizontal (H)", hasSamples);
    menu.addItem (2, "Flip Vertical (F)", hasSamples);
    menu.addItem (3, "Reverse (R)", hasSamples);
    menu.addSeparator();
    menu.addItem (4, "Even Speed", hasSamples, movesEvenly (gesture, selection));
    menu.addItem (5, "Smooth", hasSamples);
    menu.addSeparator();
    menu.addItem (100, "Copy Selection (Cmd+C)", ! selection.empty());
    // Depends on the pasteboard alone, so pasting is offered for an empty gesture too.
    menu.addItem (101, "Paste Selection (Cmd+V)", Pasteboard::hasMarker (Pasteboard::selectionMarker));
    menu.addSeparator();
    CardMenus::addShowAllItem (services, *this, menu,
                               [this]
                               {
                                   if (onShowAllChanged)
                                       onShowAllChanged();
                               });
    return menu;
}

juce::PopupMenu GestureToolRow::mirrorMenu()
{
    juce::PopupMenu menu;
    const auto current = services.getViewSettings().gestureMirror();

    for (size_t i = 0; i < GestureMirror::all.size(); ++i)
    {
        const auto axis = GestureMirror::all[i];
        auto item = glyphItem ((int) i + 1, axisName ((int) axis),
                               [axis] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
                               { ToolGlyphs::drawMirror (g, area.reduced (2.0f), colour, axis); },
                               axis == current);
        // The action carries the axis itself, so the ID isn't decoded afterwards.
        item.setAction ([safe = SafeRow (this), axis]
                        {
                            if (safe == nullptr)
                                return;

                            // The axis must be stored first, since updateMirrorButton reads it
                            // back from the view settings.
                            safe->services.getViewSettings().setGestureMirror (axis);
                            safe->updateMirrorButton();
                            safe->pad.repaint();
                        });
        menu.addItem (std::move (item));
    }

    return menu;
}

void GestureToolRow::showGestureEraserSizeMenu()
{
    // The callback's plain this relies on showForOwner dropping the result once the owner passed
    // to it is gone. The select, shape and edit menus rely on the same.
    CardMenus::showForOwner (eraserSizeMenu(), juce::PopupMenu::Options().withTargetComponent (&eraseButton), *this,
                             [this] (int result) { eraserSizeChosen (result); });
}

void GestureToolRow::showGestureSelectModeMenu()
{
    CardMenus::showForOwner (selectModeMenu(), juce::PopupMenu::Options().withTargetComponent (&gestureSelectButton), *this,
                             [this] (int result) { selectModeChosen (result); });
}

void GestureToolRow::showGestureShapeMenu (juce::Component& target)
{
    CardMenus::showForOwner (shapeMenu(), CardMenus::shapeMenuOptions (target, 0), *this,
                             [this] (int result) { shapeChosen (result); });
}

void GestureToolRow::showGestureEditMenu()
{
    CardMenus::showForOwner (editMenu(), juce::PopupMenu::Options().withTargetComponent (&gestureEditButton), *this,
                             [this] (int result) { editChosen (result); });
}

void GestureToolRow::showGestureMirrorMenu()
{
    const auto axis = services.getViewSettings().gestureMirror();
    // The result callback is empty because the items act for themselves. The axis value plus one
    // matches an ID from mirrorMenu as long as GestureMirror::all lists the axes in value order.
    PopupMenus::showAsync (mirrorMenu(), CardMenus::shapeMenuOptions (gestureMirrorButton, (int) axis + 1), {});
}

//==============================================================================
// Results

void GestureToolRow::eraserSizeChosen (int result)
{
    if (result < 1 || result > 3)
        return;

    // The settings are written before chooseTool, so a sync started by its callback already sees
    // the new size.
    pad.eraseTool.brushSize = result - 1;
    pad.repaint();
    chooseTool (Tool::erase);
}

void GestureToolRow::selectModeChosen (int result)
{
    if (result == 0)
        return;

    // IDs 1 and 2 come from selectModeMenu; a nonzero result other than 1 counts as rectangular.
    pad.selectTool.mode = result == 1 ? SelectMode::freeForm : SelectMode::rectangular;
    chooseTool (Tool::select);
}

void GestureToolRow::shapeChosen (int result)
{
    const auto& presets = GestureShapes::allPresets();

    if (result < 1 || result > juce::jmin (shapeIdCount, (int) presets.size()))
        return;

    pad.shapePreset = presets[(size_t) result - 1];
    // A fresh seed is drawn on each pick, even when the same shape is picked again.
    pad.shapeSeed = SeededRandom::drawSeed (pad.random);
    pad.repaint();
    chooseTool (Tool::shape);
}

void GestureToolRow::editChosen (int result)
{
    // Paste and Copy are handled ahead of the pointer check below, so that check doesn't hold them
    // back.
    if (result == 101)
    {
        pad.pasteSelection();
        return;
    }

    if (result == 100)
    {
        pad.copySelection();
        return;
    }

    // An edit under a held pointer would be overwritten by the drag's own commit.
    if (result < 1 || result > 5 || pad.isPressed())
        return;

    // Undoes the offset of the menu IDs: ID 1 is the enum value 0, ID 5 the value 4.
    const auto edit = (GestureEdits::Edit) (result - 1);
    const auto selection = editIndices();

    // When the controller returns false, the pad isn't told of an edit and no beads are shown.
    if (! services.getController().editGesture (edit, selection, services.getViewSettings().showAllEngines()))
        return;

    pad.drawingEdited();

    if (edit != GestureEdits::Edit::EvenSpeed)
        return;

    // Fetched after the edit, so the pieces are cut from the edited samples. As in movesEvenly, an
    // empty selection stands for the whole gesture and is spelled out as the indices 0 to size -
    // 1.
    const auto& gesture = services.getController().getState().gesture;
    std::vector<int> indices = selection;
    if (indices.empty())
    {
        indices.resize ((size_t) gesture.size());
        std::iota (indices.begin(), indices.end(), 0);
    }

    std::vector<std::pair<int, int>> beads;
    // A piece is a half-open range of samples, so (2, 5) holds three and is kept while (0, 2) is
    // dropped. The limit of three matches movesEvenly.
    for (const auto& piece : GestureEdits::strokePieces (gesture, indices))
        if (piece.second - piece.first >= 3)
            beads.push_back (piece);

    if (! beads.empty())
        pad.showTimingBeads (std::move (beads));
}

// Compares the distance covered in a sliding window of steps with what a constant speed over the
// whole piece would cover. One window off by more than a fifth fails the whole gesture, and pieces
// that can't be measured are passed over.
bool GestureToolRow::movesEvenly (const GestureData& gesture, const std::vector<int>& selection)
{
    std::vector<int> indices = selection;
    if (indices.empty())
    {
        indices.resize ((size_t) gesture.size());
        std::iota (indices.begin(), indices.end(), 0);
    }

    bool ticked = false;

    for (const auto& piece : GestureEdits::strokePieces (gesture, indices))
    {
        const int m = piece.second - piece.first;
        if (m < 3)
            continue;

        const auto lengths = GestureEdits::cumulativeLengths (gesture, piece);
        // The indexing below needs one cumulative length for each sample.
        if ((int) lengths.size() != m)
            continue;

        const double total = lengths[(size_t) m - 1];
        // Written as a negation so that NaN is skipped along with zero; a piece without travel
        // would otherwise make expected zero and the division meaningless.
        if (! (total > 0.0))
            continue;

        const int z = juce::jmin (m - 1, 25);
        // For a piece of 51 samples and length 100, z is 25 and expected is 100 * 25 / 50 = 50, so
        // each window of 25 steps must cover between 40 and 60.
        const double expected = total * z / (m - 1);

        for (int i = 0; i + z <= m - 1; ++i)
            if (std::abs ((lengths[(size_t) (i + z)] - lengths[(size_t) i]) / expected - 1.0) > 0.2)
                return false;

        // Set only after a piece has passed all its windows, so a gesture with nothing measurable
        // returns false.
        ticked = true;
    }

    return ticked;
}
