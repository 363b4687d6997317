/*
 * Turns pointer, key and timer events on the gesture pad into tool actions and paints the gesture
 * with the tools' overlays. A press is offered to the loop handles first, may then merely drop a
 * selection, and otherwise goes to the tool toolForPress picks; drags and the release go to the
 * one toolAtWork finds. Screen points and units from 0 to 1 convert through padArea. Painting
 * keeps a ground layer and a stroke layer, rendered anew when a compared key or a dirty flag asks
 * for it, while the timer repaints just the areas that moved if nothing else changed.
 */
#include "GesturePad.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "SelectionClipboard.h"
#include "params/LoopSampleCount.h"
#include "platform/Pasteboard.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureStrokes.h"
#include "ui/canvas/Graticule.h"
#include "ui/canvas/SpeedInk.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>

namespace
{
// Left and top margins of the plot, in pixels; the ticks and value numbers are drawn outside it.
constexpr float plotLeft = 27.0f;
constexpr float plotTop = 7.5f;

// Shift alone among the keys that pick a tool; Control plays no part.
bool onlyShift (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}
} // namespace

GesturePad::GesturePad (EditorServices& services)
    : selectTool (services.getController(), *this)
    , bendTool (services.getController(), *this)
    , lineEndTool (services.getController(), *this)
    , cornerTool (services.getController(), *this)
    , eraseTool (services.getController(), *this)
    , random (juce::Time::currentTimeMillis())
    , processor (services)
    , cursor (services.getLiveCursor())
    , loopHandles (services, [this] { return loopEndSpots(); },
                   [this] (juce::Point<float> p, double current) { return loopFractionAt (p, current); }, {}, {})
{
    shapeSeed = random.nextInt64();
    setWantsKeyboardFocus (true);
    // Every 33 ms, about 30 ticks a second.
    startTimer (33);
    updateMouseCursor();
}

GesturePad::~GesturePad()
{
    // The timer stops first, so that no tick comes while the tools are being wound up.
    stopTimer();
    penTool.finish(); // a stroke being recorded is stored, and the cursor's flags come down
    eraseTool.end();
}

//==============================================================================
juce::Rectangle<float> GesturePad::padArea() const
{
    // Each difference is held at zero, so a component smaller than its margins gives an empty plot
    // rather than a negative one. At 400 x 300 the plot is 365.5 wide and 277.5 high, with its
    // bottom edge at 285.
    const auto w = std::max (0.0f, std::max (0.0f, static_cast<float> (getWidth()) - plotLeft) - 7.5f);
    const auto h = std::max (0.0f, std::max (0.0f, static_cast<float> (getHeight()) - 15.0f) - plotTop);
    return { plotLeft, plotTop, w, h };
}

// Turns y over, since units grow upwards and pixels downwards: the plot's bottom left is (0, 0).
// Nothing is clamped, so a point outside the plot gives units outside 0 to 1; the floor of 1 px
// avoids dividing by zero.
juce::Point<float> GesturePad::screenToValue (juce::Point<float> p) const
{
    const auto area = padArea();
    return { (p.x - area.getX()) / std::max (area.getWidth(), 1.0f),
             (area.getBottom() - p.y) / std::max (area.getHeight(), 1.0f) };
}

// The inverse of screenToValue on a plot at least 1 px wide and high.
juce::Point<float> GesturePad::valueToScreen (juce::Point<float> unit) const
{
    const auto area = padArea();
    return { area.getX() + unit.x * area.getWidth(), area.getBottom() - unit.y * area.getHeight() };
}

juce::Point<float> GesturePad::snappedOnPad (juce::Point<float> p, bool noGrid) const
{
    const auto grid = noGrid ? GestureGridSetting {} : processor.getViewSettings().gestureGrid();
    const auto area = padArea();
    // Clamping comes before snapping, and applies without a grid as well, so the result lies on
    // the plot in either case.
    const juce::Point<float> clamped { std::clamp (p.x, area.getX(), area.getRight()),
                                       std::clamp (p.y, area.getY(), area.getBottom()) };

    if (! grid.snap || (grid.xDivisions <= 0 && grid.yDivisions <= 0))
        return clamped;

    auto unit = screenToValue (clamped);
    // Each axis snaps by itself, and one with no divisions stays free. With 4 divisions a unit of
    // 0.3 becomes round(1.2) / 4 = 0.25.
    if (grid.xDivisions > 0)
        unit.x = std::round (unit.x * static_cast<float> (grid.xDivisions)) / static_cast<float> (grid.xDivisions);
    if (grid.yDivisions > 0)
        unit.y = std::round (unit.y * static_cast<float> (grid.yDivisions)) / static_cast<float> (grid.yDivisions);

    return valueToScreen (unit);
}

// Tests the whole component, margins included, with the right and bottom edges left out.
bool GesturePad::contains (juce::Point<float> p) const
{
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float> (getWidth()) && p.y < static_cast<float> (getHeight());
}

// Shift swaps the user's grid for a default setting, as noGrid does in snappedOnPad.
GestureGridSetting GesturePad::selectGrid (const juce::ModifierKeys& mods) const
{
    return mods.isShiftDown() ? GestureGridSetting {} : processor.getViewSettings().gestureGrid();
}

//==============================================================================
void GesturePad::setTool (Tool tool)
{
    if (tool == chosenTool)
        return;

    // Both are set directly, so onEffectiveToolChanged is not called for a tool chosen through
    // here.
    chosenTool = effectiveTool = tool;
    shapeTool.cancel();

    if (tool != Tool::select)
        selectTool.clear();

    updateOffers();
    updateMouseCursor();
    repaint();
}

void GesturePad::resetSelection()
{
    selectTool.clear();
    timingBeads = false;
    strokeLayerDirty = true;
    repaint();
}

// clear() empties the selection, so the indices are copied out before it and put back before
// remember() runs.
void GesturePad::syncKeepingSelection()
{
    const auto kept = selectTool.selected;
    selectTool.clear();
    selectTool.selected = kept;
    selectTool.remember();
    strokeLayerDirty = true;
    repaint();
}

// The early return matters because mouse moves and key changes come through here repeatedly; the
// callback fires just for a real change.
void GesturePad::setEffectiveTool (Tool tool)
{
    if (tool == effectiveTool)
        return;

    effectiveTool = tool;
    updateMouseCursor();
    repaint();

    if (onEffectiveToolChanged)
        onEffectiveToolChanged();
}

// Shift alone lends the Select tool while the pointer is over the pad. With Draw chosen, Shift
// gives Select and Shift with Alt stays at Draw; letting go of Shift brings back the chosen tool.
void GesturePad::applyEffectiveTool (const juce::ModifierKeys& mods)
{
    setEffectiveTool (chosenTool != Tool::select && hovering && onlyShift (mods) ? Tool::select : chosenTool);
}

//==============================================================================
void GesturePad::mouseMove (const juce::MouseEvent& e)
{
    // The keys and the hover point are stored first, because updateOffers below reads them instead
    // of the event.
    shiftHeld = e.mods.isShiftDown();
    altHeld = e.mods.isAltDown();
    commandHeld = ClickModifiers::cmd (e.mods);
    hoverPoint = e.position;
    hovering = true;
    repaint();

    if (const auto end = loopHandles.endAt (e.position); end != loopHandles.hovered)
    {
        loopHandles.hovered = end;
        repaint();
    }

    // During a press the effective tool stays as it is, so pressing or releasing Shift does not
    // change tools in the middle of a drag.
    if (! pressed)
        applyEffectiveTool (e.mods);

    updateOffers();
    updateMouseCursor();
}

void GesturePad::mouseExit (const juce::MouseEvent&)
{
    // A drag that leaves the pad still belongs to it, so the hover state is kept until mouseUp
    // checks where the pointer is.
    if (pressed)
        return;

    hovering = false;
    loopHandles.hovered = -1;
    setEffectiveTool (chosenTool);
    updateOffers();
    repaint();
}

void GesturePad::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // A held loop end takes the key change for itself: it is placed again with the new keys,
    // though the pointer has not moved.
    if (loopHandles.grabbed >= 0)
    {
        loopHandles.placeGrabbed (mods);
        repaint();
        return;
    }

    if (shapeTool.isDragging() || chosenTool == Tool::shape)
    {
        shiftHeld = mods.isShiftDown();
        repaint();
    }

    selectTool.modifiersChanged (mods);

    if (! pressed)
        applyEffectiveTool (mods);

    altHeld = mods.isAltDown();
    commandHeld = ClickModifiers::cmd (mods);
    updateOffers();
    updateMouseCursor();

    if (bendTool.hasCurrentOffer())
        repaint(); // Alt changes how a bend offer looks
}

// The loop handles come first. When one is grabbed, pressed stays false and no tool sees the
// press, so drags and the release have to test the handles first as well.
void GesturePad::mouseDown (const juce::MouseEvent& e)
{
    const auto grabbedLoopEnd = loopHandles.mouseDown (e);
    hoverPoint = e.position;
    hovering = true;
    repaint();

    if (grabbedLoopEnd)
    {
        updateMouseCursor();
        repaint();
        return;
    }

    altHeld = e.mods.isAltDown();
    commandHeld = ClickModifiers::cmd (e.mods);

    // The keys of this very press decide the tool, since they may differ from those of the last
    // mouse move.
    if (! pressed)
        applyEffectiveTool (e.mods);

    pressed = true;
    pressGrabbedLineEnd = false;
    pressGrabbedCorner = false;

    // selectionClick is 0 when the press has nothing to do with a selection, 1 when it hits one
    // while a drawing tool is in effect, and 2 when it misses one. A repeated click after a 2
    // keeps the 2: the first click has emptied the selection, so judging again would give 0, and
    // the double click would draw and then clear the gesture.
    if (! (e.getNumberOfClicks() > 1 && selectionClick == 2))
    {
        // Runs before the selection is tested, so that a selection gone stale does not swallow the
        // press.
        selectTool.dropIfStale();

        if (effectiveTool == Tool::select || selectTool.selected.empty())
        {
            selectionClick = 0;
        }
        else
        {
            GestureSelectTool::Handle handle;
            selectionClick = selectTool.hitTest (e.position, padArea(), handle) != 0 ? 1 : 2;
        }
    }

    // pressed is true by now, so this takes down the offers of tools that are not yet active.
    updateOffers();

    if (selectionClick == 2)
    {
        // A click off the selection with a drawing tool only drops the selection.
        selectTool.clear();
        updateMouseCursor();
        repaint();
        return;
    }

    // The two flags outlive the drag, because mouseDoubleClick uses them to tell a double click on
    // a line end or corner from one on the open pad.
    auto& tool = toolForPress (e.position);
    pressGrabbedLineEnd = &tool == &lineEndTool;
    pressGrabbedCorner = &tool == &cornerTool;
    tool.press (e);
}

// The order of the tests is the precedence. With Draw, Alt over a bendable place bends and Alt
// elsewhere starts a line; without Alt or Command a corner goes before a free end, and the pen
// takes what is left. The remaining tool knows just corners and the pen.
CanvasTool& GesturePad::toolForPress (juce::Point<float> p)
{
    if (effectiveTool == Tool::select || selectionClick == 1)
        return selectTool;
    if (effectiveTool == Tool::shape)
        return shapeTool;
    if (effectiveTool == Tool::erase)
        return eraseTool;

    const auto area = padArea();
    const auto draw = effectiveTool == Tool::draw;

    if (draw && altHeld && bendTool.isOver (p, area))
        return bendTool;
    if (! altHeld && ! commandHeld && cornerTool.cornerAt (p, area) >= 0)
        return cornerTool;
    if (! draw)
        return penTool;
    if (altHeld)
        return lineTool;
    if (commandHeld)
        return penTool; // Command always draws a free stroke, over ends and corners too
    if (lineEndTool.freeEndAt (p, area))
        return lineEndTool;
    return penTool;
}

// Gives null when no tool is busy, and the caller then ignores the event. Select and Shape are
// returned by the effective tool alone, without asking whether they are dragging.
CanvasTool* GesturePad::toolAtWork()
{
    // By what is under way rather than by the tool pressed: a tool key may change the tool
    // mid-drag, and the drag then ends the way the new tool would end it.
    if (effectiveTool == Tool::select || selectionClick == 1)
        return &selectTool;
    if (effectiveTool == Tool::shape)
        return &shapeTool;
    if (lineTool.isDragging())
        return &lineTool;
    if (lineEndTool.isActive())
        return &lineEndTool;
    if (bendTool.isActive())
        return &bendTool;
    if (cornerTool.isActive())
        return &cornerTool;
    if (eraseTool.isActive())
        return &eraseTool;
    if (penTool.isDown())
        return &penTool;
    return nullptr;
}

void GesturePad::mouseDrag (const juce::MouseEvent& e)
{
    if (loopHandles.grabbed >= 0)
    {
        // The point is stored first because placeGrabbed is handed only the modifiers.
        loopHandles.lastPoint = e.position;
        loopHandles.placeGrabbed (e.mods);
        hoverPoint = e.position;
        hovering = true;
        repaint();
        return;
    }

    hoverPoint = e.position;
    hovering = true;
    repaint();

    if (auto* tool = toolAtWork())
        tool->drag (e);

    repaint();
}

void GesturePad::mouseUp (const juce::MouseEvent& e)
{
    if (loopHandles.mouseUp())
    {
        if (! contains (e.position))
        {
            hovering = false;
            loopHandles.hovered = -1;
        }
        else if (hovering)
        {
            // The pointer may have been let go away from the handle it was dragging, so the hover
            // is worked out again from its last position.
            loopHandles.hovered = loopHandles.endAt (hoverPoint);
        }

        updateMouseCursor();
        repaint();
        return;
    }

    if (! contains (e.position))
        hovering = false;

    // Looked up before the effective tool is worked out again. If Shift lent Select for the drag
    // and was let go before the button, applyEffectiveTool returns to the drawing tool, and a
    // later lookup would miss the selection's release.
    auto* tool = toolAtWork();
    pressed = false;
    applyEffectiveTool (e.mods);

    if (tool != nullptr)
        tool->release (e);

    // Whatever branch took the release (a tool key may have changed the tool mid-stroke), the pen
    // must not go on recording nor a line stay pending once the button is up.
    penTool.finish();

    lineTool.cancel();

    repaint();
    updateOffers();
    updateMouseCursor();
}

// JUCE sends this after the second click's press and release, so selectionClick and the two flags
// describe that second press. Without Alt the drawing is cleared; with Alt and Draw the bend tool
// tries to straighten what is under the pointer.
void GesturePad::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (loopHandles.mouseDoubleClick (e))
    {
        repaint();
        return;
    }

    if (effectiveTool == Tool::shape || effectiveTool == Tool::select || effectiveTool == Tool::erase
        || selectionClick != 0 || pressGrabbedLineEnd)
        return;

    if (! e.mods.isAltDown())
    {
        if (pressGrabbedCorner)
            return;

        processor.getController().clearDrawing (false);
        // The selection holds sample indices, which mean nothing once the samples are gone.
        selectTool.clear();
        strokeLayerDirty = true;
        repaint();
        return;
    }

    if (effectiveTool == Tool::draw && bendTool.straighten (e.position, padArea()))
    {
        // Bead ranges are sample indices as well, so beads still running may not match the edited
        // stroke.
        timingBeads = false;
        strokeLayerDirty = true;
        repaint();
        updateOffers();
    }
}

// Both layers hold finished pixels in the old colours, so both have to be rendered again.
void GesturePad::lookAndFeelChanged()
{
    groundLayer.valid = false;
    strokeLayerDirty = true;
    repaint();
}

void GesturePad::resized()
{
    // The layers were rendered for the old size, and trails would lie at the old positions.
    groundLayer.valid = false;
    strokeLayerDirty = true;
    playback.clearTrails();
}

//==============================================================================
// The pen

int GesturePad::loopSampleCount() const
{
    // Worked out at each call from the settings, tempo and beats per bar of that moment.
    const auto live = processor.readLiveValues();
    return LoopSampleCount::of (processor.readSettings(), live.tempoBpm, live.beatsPerBar);
}

//==============================================================================
// The shape stamp

void GesturePad::finishErasing()
{
    // The erase is committed first, so that drawingEdited runs on the final gesture.
    eraseTool.end();
    drawingEdited();
}

//==============================================================================
// Hover offers and the cursor

void GesturePad::updateOffers()
{
    auto& controller = processor.getController();
    const auto revision = controller.getRevision();
    const auto area = padArea();
    // Offers need an idle pointer over the pad: a press, a selection, or a loop end held or
    // hovered suppresses them all.
    const auto free = ! pressed && selectTool.selected.empty() && hovering && loopHandles.grabbed < 0 && loopHandles.hovered < 0;
    auto changed = false;

    // Only an offer that shows counts as a change, and it changes when it moves or goes stale.
    const auto store = [&changed] (auto& held, const auto& found)
    {
        // An offer absent before and after is no change, even if its revision moved on. For a line
        // end the revision is part of the comparison, so the same end offered after an edit counts
        // as changed.
        if (held.present != found.present || (found.present && ! (held == found)))
            changed = true;
        // Stored even when nothing visible changed, so the held revision keeps up.
        held = found;
    };

    const auto draw = effectiveTool == Tool::draw && free;
    const auto cornersAllowed = (effectiveTool == Tool::draw || effectiveTool == Tool::cursor) && ! altHeld && ! commandHeld && free;

    // A tool in the middle of its drag keeps the offer it has; the others get a fresh one, or an
    // empty one where offers are not allowed.
    if (! bendTool.isActive())
        store (bendTool.offer, draw ? bendTool.offerAt (hoverPoint, altHeld, area) : GestureBendTool::Offer { {}, false, false, revision });
    if (! cornerTool.isActive())
        store (cornerTool.offer, cornersAllowed ? cornerTool.offerAt (hoverPoint, area) : GestureCornerTool::Offer { -1, false, revision });
    if (! lineEndTool.isActive())
        store (lineEndTool.offer, draw && ! altHeld && ! commandHeld ? lineEndTool.offerAt (hoverPoint, area)
                                                                     : GestureLineEndTool::Offer { -1, false, revision });

    // Repaints when corners become available or stop being so, even with none near the pointer.
    if (cornersAllowed != cornerTool.offered)
    {
        cornerTool.offered = cornersAllowed;
        changed = true;
    }

    if (changed)
        repaint();
}

// The first match wins: a loop end held, one hovered, the selection's own cursor, then line end,
// bend and corner. The crosshair is what remains.
void GesturePad::updateMouseCursor()
{
    const auto standard = [this] (juce::MouseCursor::StandardCursorType type)
    { setMouseCursor (type); };

    if (loopHandles.grabbed >= 0)
        return standard (juce::MouseCursor::DraggingHandCursor);
    if (loopHandles.hovered >= 0)
        return standard (juce::MouseCursor::PointingHandCursor);

    if (const auto selecting = selectTool.cursor())
        return setMouseCursor (*selecting);

    const CanvasTool* const offering[] { &lineEndTool, &bendTool, &cornerTool };
    for (const auto* tool : offering)
        if (const auto offered = tool->cursor())
            return setMouseCursor (*offered);

    standard (juce::MouseCursor::CrosshairCursor);
}

//==============================================================================
// Keys and the selection clipboard

bool GesturePad::keyPressed (const juce::KeyPress& key) { return selectTool.key (key); }

// A stale selection is dropped before copying, so its old indices are not applied to a changed
// gesture. Nothing is copied while the pad is hidden or a button is down.
bool GesturePad::copySelection()
{
    selectTool.dropIfStale();
    return isVisible() && ! buttonDown() && selectTool.copy();
}

bool GesturePad::pasteSelection()
{
    if (! isVisible() || buttonDown() || selectTool.dragState != GestureSelectTool::idle)
        return false;

    const auto fragment = SelectionClipboard::read (Pasteboard::readText());
    if (! fragment)
        return false;

    const auto m = fragment->size();
    // Taken before the paste: the pasted samples are selected below as the range starting at this
    // count.
    const auto n = gestureOf (activeEngine()).size();
    // The number of samples that still fit. With space for 100 more, a fragment of 250 gives 100;
    // the first test keeps an overfull gesture from giving a negative number.
    const auto room = n > GestureData::maxSamples ? 0 : std::min (m, GestureData::maxSamples - n);

    // The pasteboard did hold a selection, so the key is used; but a full gesture takes nothing,
    // and neither the tool nor the selection should change for it.
    if (room <= 0)
        return true;

    const auto grid = processor.getViewSettings().gestureGrid();
    processor.getController().pasteGestureFragment (*fragment, SelectionClipboard::pasteOffset (*fragment, grid.xDivisions, grid.yDivisions));

    const auto toolChanged = chosenTool != Tool::select;
    if (toolChanged)
    {
        // Sets the tool by hand instead of through setEffectiveTool, which would call the callback
        // before the pasted samples are selected.
        chosenTool = effectiveTool = Tool::select;
        shapeTool.cancel();
        updateOffers();
        updateMouseCursor();
        repaint();
    }

    selectTool.selectRange (n, room);
    drawingEdited();

    // Called last, so a listener finds the new selection already in place.
    if (toolChanged && onEffectiveToolChanged)
        onEffectiveToolChanged();
    return true;
}

//==============================================================================
// Painting

namespace
{
// The beads' whole life in milliseconds, fade included.
constexpr double beadMs = 1400.0;

// Rounds halves away from zero, as pixel positions and sample indices do.
float roundAway (float v) { return std::round (v); }

using PadPlot::nearestEven;

// Fills with spaces on the left, so 7 at width 4 becomes three spaces and a 7; a longer number is
// not cut. In the monospaced font the readout keeps its width as the pointer moves.
juce::String padded (int number, int width)
{
    const juce::String text (number);
    return juce::String::repeatedString (" ", std::max (0, width - text.length())) + text;
}

// On a very small pad the differences passed in can be zero or negative, and such boxes are
// skipped.
void fillBox (juce::Graphics& g, float x, float y, float w, float h)
{
    if (w > 0.0f && h > 0.0f)
        g.fillRect (juce::Rectangle<float> (x, y, w, h));
}

using PadInk::byteAlpha;
} // namespace

int GesturePad::activeEngine() const
{
    // Clamped, so the index can be used on the per-engine arrays without another test.
    return std::clamp (processor.getController().getActiveIndex(), 0, EngineSettings::numEngines - 1);
}

// Returns a reference into the controller's drawing state, not a copy.
const GestureData& GesturePad::gestureOf (int engine) const
{
    return processor.getController().getDrawingState().drawings[static_cast<size_t> (std::clamp (engine, 0, 3))].gesture;
}

void GesturePad::paintSpeedInk (juce::Graphics& g, const GestureData& gesture, juce::Colour colour, float glow) const
{
    // SpeedInk gets the size of the whole component rather than of the plot, so padPoint has to
    // allow for the margins itself.
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    SpeedInk::paint (g, gesture, [w, h] (float x, float y) { return SpeedInk::padPoint (w, h, x, y); }, colour, glow);
}

juce::Path GesturePad::wavePathAcrossPad (const WaveShape& wave) const
{
    const auto area = padArea();
    // About one point per pixel of width, and two on a plot too narrow for three.
    const auto n = nearestEven (area.getWidth());
    return ScopeSurface::waveAcross (wave, area, n < 3 ? 2 : n);
}

void GesturePad::paintGroundLayer (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto ink = palette.ink;
    const auto W = static_cast<float> (getWidth()), H = static_cast<float> (getHeight());
    const auto area = padArea();
    const auto pw = area.getWidth(), ph = area.getHeight();
    // B is the plot's bottom edge; heights are measured up from it, so a fraction q lies at B - q
    // * ph.
    const auto B = plotTop + ph;
    const auto right = roundAway (plotLeft + pw);

    ScopeSurface::paintGround (g, { 0.0f, 0.0f, W, H }, ink);

    for (const auto q : { 0.25f, 0.5f, 0.75f })
    {
        // The middle line has twice the alpha of the quarter lines.
        g.setColour (byteAlpha (ink, juce::exactlyEqual (q, 0.5f) ? 38 : 19));
        fillBox (g, std::floor (plotLeft + q * pw), 8.0f, 1.0f, roundAway (B) - 8.0f);
        fillBox (g, plotLeft, std::floor (B - q * ph), right - plotLeft, 1.0f);
    }

    Graticule::paintLattice (g, area, Graticule::divisions (16), Graticule::divisions (8), Graticule::onQuarter,
                             Graticule::onQuarter);

    g.setColour (byteAlpha (ink, 19));
    fillBox (g, plotLeft, 7.0f, right - plotLeft, 1.0f);
    fillBox (g, std::floor (plotLeft + pw - 1.0f), 8.0f, 1.0f, roundAway (B) - 8.0f);

    // The centre ruler only where its ticks stay readable apart.
    g.setColour (byteAlpha (ink, 56));
    for (int i = 1; i <= 31; ++i)
    {
        const auto f = static_cast<float> (i) / 32.0f;
        // Ticks sit at every 32nd, so the horizontal ones need a plot at least 224 px wide and the
        // vertical ones at least 179.2 px high.
        if (pw / 32.0f >= 7.0f)
            fillBox (g, std::floor (plotLeft + f * pw), std::floor (plotTop + ph / 2.0f) - 1.0f, 1.0f, 3.0f);
        if (ph / 32.0f >= 5.6f)
            fillBox (g, std::floor (plotLeft + pw / 2.0f) - 1.0f, std::floor (B - f * ph), 3.0f, 1.0f);
    }

    g.setColour (byteAlpha (ink, 76));
    fillBox (g, plotLeft, std::floor (B), right - plotLeft, 1.0f);
    fillBox (g, plotLeft, 8.0f, 1.0f, roundAway (B + 1.0f) - 8.0f);
    for (int i = 0; i <= 16; ++i)
    {
        // Every fourth of the 17 ticks is 4 px long, the rest 2 px. The min keeps the last one on
        // the plot's final pixel column: at a width of 365.5 it moves from 392 to 391.
        const auto f = static_cast<float> (i) / 16.0f;
        const auto length = i % 4 == 0 ? 4.0f : 2.0f;
        fillBox (g, std::min (std::floor (plotLeft + pw) - 1.0f, std::floor (plotLeft + f * pw)), std::floor (B) + 1.0f, 1.0f,
                 length);
        fillBox (g, plotLeft - length, std::max (7.0f, std::floor (B - f * ph)), length, 1.0f);
    }

    Graticule::paintValueNumbers (g, area);
    ScopeSurface::caption (g, "64", { plotLeft + (pw - 44.0f) / 2.0f, B + 4.0f, 44.0f, 10.0f }, juce::Justification::centred);
    ScopeSurface::caption (g, "127", { plotLeft, B + 4.0f, pw, 10.0f }, juce::Justification::centredRight);

    // The grid shows whether or not the pen snaps to it.
    const auto gx = shownGrid.xDivisions, gy = shownGrid.yDivisions;
    g.setColour (byteAlpha (ink, 43));
    // Inner lines only: 4 divisions draw at 1/4, 2/4 and 3/4, and a single division draws none.
    for (int i = 1; gx >= 2 && i < gx; ++i)
        fillBox (g, std::floor (plotLeft + static_cast<float> (i) / static_cast<float> (gx) * pw), 8.0f, 1.0f,
                 roundAway (B) - 8.0f);
    for (int j = 1; gy >= 2 && j < gy; ++j)
        fillBox (g, plotLeft, std::floor (B - static_cast<float> (j) / static_cast<float> (gy) * ph), right - plotLeft, 1.0f);

    // Dots mark the crossings, edges included, and need both axes divided: a 4 by 4 grid gets 25.
    if (gx > 0 && gy > 0)
    {
        g.setColour (byteAlpha (ink, 115));
        for (int i = 0; i <= gx; ++i)
            for (int j = 0; j <= gy; ++j)
                fillBox (g, std::floor (plotLeft + static_cast<float> (i) / static_cast<float> (gx) * pw) - 0.5f,
                         std::floor (B - static_cast<float> (j) / static_cast<float> (gy) * ph) - 0.5f, 2.0f, 2.0f);
    }

    shownGuide.paint (g, area);

    g.setColour (byteAlpha (ink, 76));
    // The half pixel inset centres the 1 px outline on whole pixels, which keeps it sharp.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (W - 1.0f, 0.0f), std::max (H - 1.0f, 0.0f) }, 6.0f, 1.0f);
}

// Draws from back to front: waves, the other engines' gestures, then the active one. Strengths
// come from inkKey, which paint has just brought up to date, and changes to the drawings arrive
// through the revision in noteUnderlay. Anything else read here needs a key of its own, or the
// layer goes stale.
void GesturePad::renderStrokes (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto& drawings = processor.getController().getDrawingState().drawings;
    const auto area = padArea();
    const auto toScreen = [area] (float x, float y)
    { return juce::Point<float> { area.getX() + x * area.getWidth(), area.getBottom() - y * area.getHeight() }; };
    // Plain strokes keep a point per pixel of length: 60000 one-millisecond samples joined one by
    // one cost a frame's budget several times over and look no different.
    constexpr float plainSpacing = 1.0f;

    for (int i = 0; i < EngineSettings::numEngines; ++i)
    {
        const auto s = inkKey.waveBehind[static_cast<size_t> (i)];
        const auto& wave = drawings[static_cast<size_t> (i)].wave;
        if (s > 0.0f && ! wave.empty())
            ScopeSurface::strokeUnderlay (g, wavePathAcrossPad (wave), LaneInk::inkColour (i, s), LaneInk::isDashed (s));
    }

    for (int i = 0; i < EngineSettings::numEngines; ++i)
    {
        const auto s = inkKey.sameMode[static_cast<size_t> (i)];
        if (! (s > 0.0f))
            continue;

        const auto colour = LaneInk::inkColour (i, s);
        const auto& gesture = drawings[static_cast<size_t> (i)].gesture;
        // The glow is scaled by the ink's own alpha, so a faint engine does not glow like the
        // active one.
        if (inkKey.showAll)
            paintSpeedInk (g, gesture, colour, colour.getFloatAlpha() * palette.inkGlowAlpha);
        else
            GestureStrokes::forEachStroke (gesture, toScreen, [&] (const juce::Path& stroke)
                                           { ScopeSurface::strokeUnderlay (g, stroke, colour, LaneInk::isDashed (s)); },
                                           plainSpacing);
    }

    const auto active = std::clamp (inkKey.activeEngine, 0, EngineSettings::numEngines - 1);
    const auto colour = Theme::engineColour (active);
    const auto& gesture = drawings[static_cast<size_t> (active)].gesture;
    if (inkKey.activeHidden)
    {
        // Hidden but still edited here: a faint thin line, never the full ink.
        g.setColour (byteAlpha (colour, 41));
        const juce::PathStrokeType thin { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
        GestureStrokes::forEachStroke (gesture, toScreen, [&] (const juce::Path& stroke) { g.strokePath (stroke, thin); },
                                       plainSpacing);
    }
    else
    {
        paintSpeedInk (g, gesture, colour, palette.inkGlowAlpha);
    }
}

// Each range runs from its first sample up to, but not including, its second. A call during a
// running show replaces the ranges and restarts the clock.
void GesturePad::showTimingBeads (std::vector<std::pair<int, int>> ranges)
{
    beadRanges = std::move (ranges);
    timingBeads = true;
    beadStart = Motion::nowMs();
    if (! timingBeadFrames.isRunning())
        timingBeadFrames.start();
    repaint();
}

void GesturePad::timingBeadTick()
{
    if (timingBeads && Motion::nowMs() - beadStart >= beadMs)
        timingBeads = false;

    // The repaint below still follows the stop, which wipes the last beads off the pad.
    if (! timingBeads)
        timingBeadFrames.stop();

    repaint();
}

void GesturePad::paintTimingBeads (juce::Graphics& g) const
{
    if (! timingBeads)
        return;

    // The beads stay at full strength for the first 30 percent, 420 ms, and fade over the other
    // 980 ms. At 910 ms u is (0.65 - 0.3) / 0.7 = 0.5.
    const auto u = std::clamp (((Motion::nowMs() - beadStart) / beadMs - 0.3) / 0.7, 0.0, 1.0);
    const auto fade = 1.0f - Motion::easeInOut (static_cast<float> (u));
    if (fade <= 0.0f)
        return;

    const auto c = Theme::engineColour (activeEngine());
    // Moves each channel a third of the way to white: 105 becomes 255 - 150 * 2 / 3 = 155.
    const auto third = [] (juce::uint8 v) { return static_cast<juce::uint8> (255 - (255 - v) * 2 / 3); };
    const juce::Colour bead (third (c.getRed()), third (c.getGreen()), third (c.getBlue()));
    const auto& gesture = gestureOf (activeEngine());
    const auto n = gesture.size();

    for (const auto& [first, end] : beadRanges)
    {
        // The gesture can change while beads are showing, so a range that no longer fits is
        // skipped rather than read past the end.
        if (end > n || end <= first || first < 0)
            continue;

        // Short ranges get a bead every 8 samples, longer ones about 16 beads until the spacing
        // reaches 40: a range of 320 uses 20, and 640 or more uses 40.
        const auto step = end - first < 128 ? 8 : std::min (40, (end - first) / 16);
        for (auto idx = first; idx < end; idx += std::max (step, 1))
        {
            const auto p = valueToScreen ({ gesture.x[static_cast<size_t> (idx)], gesture.y[static_cast<size_t> (idx)] });
            g.setColour (ScopeSurface::atAlpha (juce::Colours::black, 0.55f * fade));
            g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (p));
            g.setColour (ScopeSurface::atAlpha (bead, fade));
            g.fillEllipse (juce::Rectangle<float> (5.2f, 5.2f).withCentre (p));
        }
    }
}

//==============================================================================
// Playheads

//==============================================================================
// Readouts and the empty pad

void GesturePad::paintHoverReadout (juce::Graphics& g) const
{
    if (! hovering || effectiveTool == Tool::select || selectTool.dragState != GestureSelectTool::idle)
        return;

    const auto area = padArea();
    const auto pw = area.getWidth(), ph = area.getHeight();
    // Units shown on a scale of 0 to 127 and clamped, so the margins read as the nearest edge. A
    // quarter of the way across is 31.75, shown as 32.
    const auto x = nearestEven (127.0f * std::clamp ((hoverPoint.x - plotLeft) / std::max (pw, 1.0f), 0.0f, 1.0f));
    const auto y = nearestEven (127.0f * std::clamp ((area.getBottom() - hoverPoint.y) / std::max (ph, 1.0f), 0.0f, 1.0f));
    const auto text = "X " + padded (x, 4) + "  Y " + padded (y, 4);

    const auto width = std::ceil (TextWidth::of (Theme::monoAtPoint (8.0f, false), text)) + 10.0f;
    // The right edge of the box lies 4 px inside the plot's, as 31 is the plot's left edge plus 4.
    juce::Rectangle<float> box { 31.0f + std::max (pw - 8.0f, 0.0f) - width, 11.5f, width, 14.0f };

    // Out of the pointer's way: to the plot's top-left corner while the pointer comes near.
    if (box.getX() - 16.0f <= hoverPoint.x && hoverPoint.x < box.getRight() + 16.0f && -4.5f <= hoverPoint.y
        && hoverPoint.y < 41.5f)
        box.setX (31.0f);

    ScopeSurface::paintReadout (g, text, box, std::nullopt);
}

void GesturePad::paintEmptyCard (juce::Graphics& g)
{
    // The card's target is zero as soon as a pen stroke, shape or line is under way, although the
    // gesture itself may still be empty.
    const auto allowed = ! penTool.isDown() && ! shapeTool.isDragging() && ! lineTool.isDragging();
    const auto target = allowed && gestureOf (activeEngine()).size() == 0 ? 1.0f : 0.0f;
    const auto v = emptyFade.advance (target, allowed);
    if (v <= 0.0f)
        return;

    const auto& palette = Theme::skinPalette;
    const juce::String title ("No gesture drawn");
    const auto hint = juce::String (juce::CharPointer_UTF8 ("Drag to draw  \xc2\xb7  stamp a shape  \xc2\xb7  or roll the dice"));
    const auto titleFont = Theme::sansAtPoint (13.0f, true);
    const auto hintFont = Theme::sansAtPoint (10.0f, false);
    const auto wc = std::ceil (std::max (juce::GlyphArrangement::getStringWidth (titleFont, title),
                                         juce::GlyphArrangement::getStringWidth (hintFont, hint)))
                    + 36.0f;

    const auto area = padArea();
    const juce::Rectangle<float> card { plotLeft + area.getWidth() / 2.0f - wc / 2.0f, plotTop + area.getHeight() / 2.0f - 35.0f,
                                        wc, 70.0f };
    g.setColour (ScopeSurface::atAlpha (palette.scopeTop, 0.88f * v));
    g.fillRoundedRectangle (card, 8.0f);

    const auto sx = card.getX() + wc / 2.0f - 15.0f, cy = card.getY();
    juce::Path squiggle;
    squiggle.startNewSubPath (sx, cy + 21.2f);
    squiggle.quadraticTo (sx + 9.0f, cy + 10.0f, sx + 15.0f, cy + 17.0f);
    squiggle.quadraticTo (sx + 22.8f, cy + 24.0f, sx + 30.0f, cy + 12.0f);
    g.setColour (ScopeSurface::atAlpha (Theme::engineColour (activeEngine()), 0.7f * v));
    g.strokePath (squiggle, { 1.75f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    g.setFont (titleFont);
    g.setColour (ScopeSurface::atAlpha (palette.text, 0.85f * v));
    g.drawText (title, juce::Rectangle<float> (card.getX(), cy + 29.0f, wc, 18.0f), juce::Justification::centred, false);
    g.setFont (hintFont);
    g.setColour (ScopeSurface::atAlpha (palette.textDim, 0.8f * v));
    g.drawText (hint, juce::Rectangle<float> (card.getX(), cy + 47.0f, wc, 14.0f), juce::Justification::centred, false);
}

// Everything the layers read, namely the guide, the grid, the ink key and the underlay key, is
// compared and refreshed before the layer using it is prepared. A renderer that ran before its key
// was updated would draw the old state and then be taken as valid.
void GesturePad::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // Told of the page while strokeLayer still holds what was last rendered, before the code below
    // can replace it.
    pageFade.notePage (processor.getPresetBank().activePage(), { &strokeLayer });

    const auto settings = processor.readSettings();
    if (const auto guide = BipolarGuide::from (settings, TovrelMode::tovrel, activeEngine()); guide != shownGuide)
    {
        shownGuide = guide;
        groundLayer.valid = false;
    }
    if (const auto grid = processor.getViewSettings().gestureGrid(); grid != shownGrid)
    {
        shownGrid = grid;
        groundLayer.valid = false;
    }
    if (const auto key = LaneInk::layerKey (processor, TovrelMode::tovrel); key != inkKey)
    {
        inkKey = key;
        strokeLayerDirty = true;
    }

    // Both layers render (when stale) before either is shown: at rest they go on screen as one.
    const auto shown = groundLayer.prepare (g, bounds, [this] (juce::Graphics& layer)
                                            {
                                                ++groundRenders;
                                                paintGroundLayer (layer);
                                            });
    // Has to come before the dirty test, because it may set the flag.
    noteUnderlay();

    if (strokeLayerDirty)
    {
        strokeLayer.valid = false;
        strokeLayerDirty = false;
    }
    strokeLayer.prepare (g, bounds, [this] (juce::Graphics& layer)
                         {
                             ++strokeRenders;
                             // The halo and the mirror guides go under the ink, which stays on top
                             // within this layer.
                             paintSelectionHalo (layer);
                             paintMirrorGuides (layer);
                             renderStrokes (layer);
                         });

    if (shown && pageFade.isFading())
    {
        // The ground stays at full strength through a page fade; only the strokes pass from the
        // old page to the new.
        groundLayer.paint (g, 1.0f);
        pageFade.paintOutgoing (g, bounds);
        strokeLayer.paint (g, pageFade.incomingOpacity());
    }
    else if (shown)
    {
        flatLayers.draw (g, groundLayer, strokeLayer);
    }

    penTool.paintOverlay (g);
    paintTimingBeads (g);
    paintOffers (g);
    // Through a footprint, as the playheads below: a frame's few small repaints mostly miss the
    // loop's shade and markers, which are then left out rather than outlined and cut away.
    PaintFootprint::paintThrough (g, [this] (juce::Graphics& loop) { paintLoopWindow (loop, padArea()); });
    // The area the playheads really covered is handed on, so that the next timer tick can work out
    // what to repaint.
    overlayDamage.notePainted (PaintFootprint::paintThrough (g, [this] (juce::Graphics& playheads) { paintPlayheads (playheads); }));
    paintToolPreviews (g);
    selectTool.paintOverlay (g);
    paintHoverReadout (g);
    paintEmptyCard (g);
}

//==============================================================================
// Tool overlays

void GesturePad::paintInk (juce::Graphics& g, const std::vector<juce::Point<float>>& points, juce::Colour colour) const
{
    // front() below needs at least one point. The points are in pixels, not units.
    if (points.empty())
        return;

    juce::Path path;
    path.startNewSubPath (points.front());
    for (size_t k = 1; k < points.size(); ++k)
        path.lineTo (points[k]);
    ScopeSurface::paintGlowStroke (g, path, colour, 2.6f, Theme::skinPalette.strokeGlowAlpha);
}

// Collects what the halo, the guides and the strokes depend on besides the ink key, and marks the
// stroke layer dirty when any of it differs. A selection that is not current counts as none, so
// the halo goes away with it.
void GesturePad::noteUnderlay()
{
    const auto revision = processor.getController().getRevision();
    const auto engine = activeEngine();
    const auto ink = Theme::skinPalette.accent;
    const auto mirror = processor.getViewSettings().gestureMirror();
    const auto current = selectTool.isCurrent();
    const auto& selected = selectTool.selected;

    if (underlayKey.revision == revision && underlayKey.engine == engine && underlayKey.ink == ink && underlayKey.mirror == mirror
        && (current ? underlayKey.selected == selected : underlayKey.selected.empty()))
        return;

    underlayKey = { revision, engine, current ? selected : std::vector<int> {}, ink, mirror };
    strokeLayerDirty = true;
}

void GesturePad::paintSelectionHalo (juce::Graphics& g) const
{
    if (underlayKey.selected.empty())
        return;

    ++haloRenders;
    // Uses the selection copied into the key, not the tool's own, so the halo matches the key the
    // layer was rendered for.
    selectTool.paintHalo (g, underlayKey.selected, underlayKey.ink);
}

void GesturePad::paintMirrorGuides (juce::Graphics& g) const
{
    const auto axis = underlayKey.mirror;
    const auto area = padArea();
    const float dashes[] { 2.0f, 4.0f };
    g.setColour (byteAlpha (Theme::skinPalette.accent, 140));

    const auto guide = [&g, &dashes] (juce::Line<float> line)
    {
        // Leaves out a line with practically no length, as on an empty plot.
        if (line.getLength() >= 0.1f)
            g.drawDashedLine (line, dashes, 2, 1.0f);
    };

    // Mirroring left to right is shown by a vertical line, top to bottom by a horizontal one, and
    // both by the two together.
    if (axis == MirrorAxis::leftRight || axis == MirrorAxis::both)
        guide ({ area.getCentreX(), area.getY(), area.getCentreX(), area.getBottom() });
    if (axis == MirrorAxis::topBottom || axis == MirrorAxis::both)
        guide ({ area.getX(), area.getCentreY(), area.getRight(), area.getCentreY() });
}

void GesturePad::paintOffers (juce::Graphics& g) const
{
    bendTool.paintOverlay (g);
    lineEndTool.paintOverlay (g);
    cornerTool.paintOverlay (g);
}

void GesturePad::paintToolPreviews (juce::Graphics& g) const
{
    shapeTool.paintOverlay (g);
    lineTool.paintOverlay (g);
    eraseTool.paintOverlay (g);
}

//==============================================================================
// The timer, the loop handles' callbacks and the card's readout

void GesturePad::timerCallback()
{
    // The engine card hides the canvas of the other engine type: nothing of it is seen.
    if (getParentComponent() != nullptr && ! isVisible())
    {
        // Old trails are dropped so they do not show when the pad comes back; onTick is not called
        // for a hidden pad either.
        playback.forgetTrails();
        return;
    }

    // Playback moves on first, because repaintWhatMoved compares its new inputs with what was last
    // shown.
    playback.tick (penTool.isRecording());
    repaintWhatMoved();

    if (onTick)
        onTick();
}

// The state whose change calls for a full repaint. The ink key is built just as in paint, so the
// timer notices the same changes.
GesturePad::Scene GesturePad::currentScene() const
{
    return { processor.readSettings(), LaneInk::layerKey (processor, TovrelMode::tovrel), processor.getPresetBank().activePage(),
             processor.getViewSettings().gestureGrid() };
}

PaintFootprint::Summary GesturePad::playheadFootprint() const
{
    // Measures with the same paintPlayheads that paint uses, so the two cannot disagree about
    // where the playheads are.
    return PaintFootprint::of ([this] (juce::Graphics& g) { paintPlayheads (g); });
}

void GesturePad::repaintWhatMoved()
{
    // Settings, drawings, pages and the grid reach the pad from other views without telling it;
    // a drag or a stroke being drawn changes more than the playback.
    auto scene = currentScene();
    const auto sceneChanged = scene != shownScene;
    // The kept footprint is looked up by the playback inputs alone, which may be unchanged
    // although the scene is not.
    if (sceneChanged)
        keptPlayheads.forget();

    // Runs even when the whole pad is repainted below, so the record of what was shown does not
    // fall behind.
    const auto moved = overlayDamage.tick (playback.showedNothing() ? PaintFootprint::ofNothing()
                                                                     : keptPlayheads.of (playback.inputs(), [this] { return playheadFootprint(); }));

    if (sceneChanged || buttonDown() || penTool.isRecording())
    {
        // Moved only after the comparison above; scene is not used again.
        shownScene = std::move (scene);
        repaint();
        return;
    }

    for (const auto& r : moved)
        repaint (r);
}
