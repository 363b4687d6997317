#include "GesturePad.h"

#include "model/GestureMirror.h"
#include "params/LoopSampleCount.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/GestureStrokes.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float plotLeft = 27.0f;
constexpr float plotTop = 7.5f;

// Shift alone among the keys that pick a tool; Control plays no part.
bool onlyShift (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}
} // namespace

GesturePad::GesturePad (EditorServices& services)
    : selectTool (services.getController())
    , bendTool (services.getController())
    , lineEndTool (services.getController())
    , cornerTool (services.getController())
    , eraseTool (services.getController())
    , random (juce::Time::currentTimeMillis())
    , processor (services)
    , cursor (services.getLiveCursor())
    , loopHandles (services, [this] { return loopEndSpots(); },
                   [this] (juce::Point<float> p, double current) { return loopFractionAt (p, current); }, {}, {})
{
    shapeSeed = random.nextInt64();
    setWantsKeyboardFocus (true);
    startTimer (33);
    updateMouseCursor();
}

GesturePad::~GesturePad()
{
    stopTimer();
    finishPenDrag(); // a stroke being recorded is stored, and the cursor's flags come down
    eraseTool.end();
}

//==============================================================================
juce::Rectangle<float> GesturePad::padArea() const
{
    const auto w = std::max (0.0f, std::max (0.0f, static_cast<float> (getWidth()) - plotLeft) - 7.5f);
    const auto h = std::max (0.0f, std::max (0.0f, static_cast<float> (getHeight()) - 15.0f) - plotTop);
    return { plotLeft, plotTop, w, h };
}

juce::Point<float> GesturePad::screenToValue (juce::Point<float> p) const
{
    const auto area = padArea();
    return { (p.x - area.getX()) / std::max (area.getWidth(), 1.0f),
             (area.getBottom() - p.y) / std::max (area.getHeight(), 1.0f) };
}

juce::Point<float> GesturePad::valueToScreen (juce::Point<float> unit) const
{
    const auto area = padArea();
    return { area.getX() + unit.x * area.getWidth(), area.getBottom() - unit.y * area.getHeight() };
}

juce::Point<float> GesturePad::snappedOnPad (juce::Point<float> p, bool noGrid) const
{
    const auto grid = noGrid ? GestureGridSetting {} : GestureGrid::read (processor.getParameterTree().state);
    const auto area = padArea();
    const juce::Point<float> clamped { std::clamp (p.x, area.getX(), area.getRight()),
                                       std::clamp (p.y, area.getY(), area.getBottom()) };

    if (! grid.snap || (grid.xDivisions <= 0 && grid.yDivisions <= 0))
        return clamped;

    auto unit = screenToValue (clamped);
    if (grid.xDivisions > 0)
        unit.x = std::round (unit.x * static_cast<float> (grid.xDivisions)) / static_cast<float> (grid.xDivisions);
    if (grid.yDivisions > 0)
        unit.y = std::round (unit.y * static_cast<float> (grid.yDivisions)) / static_cast<float> (grid.yDivisions);

    return valueToScreen (unit);
}

bool GesturePad::contains (juce::Point<float> p) const
{
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float> (getWidth()) && p.y < static_cast<float> (getHeight());
}

GestureGridSetting GesturePad::selectGrid (const juce::ModifierKeys& mods) const
{
    return mods.isShiftDown() ? GestureGridSetting {} : GestureGrid::read (processor.getParameterTree().state);
}

//==============================================================================
void GesturePad::setTool (Tool tool)
{
    if (tool == chosenTool)
        return;

    chosenTool = effectiveTool = tool;
    shapeDragging = false;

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

void GesturePad::syncKeepingSelection()
{
    const auto kept = selectTool.selected;
    selectTool.clear();
    selectTool.selected = kept;
    selectTool.remember();
    strokeLayerDirty = true;
    repaint();
}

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

void GesturePad::applyEffectiveTool (const juce::ModifierKeys& mods)
{
    setEffectiveTool (chosenTool != Tool::select && hovering && onlyShift (mods) ? Tool::select : chosenTool);
}

//==============================================================================
void GesturePad::mouseMove (const juce::MouseEvent& e)
{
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

    if (! pressed)
        applyEffectiveTool (e.mods);

    updateOffers();
    updateMouseCursor();
}

void GesturePad::mouseExit (const juce::MouseEvent&)
{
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
    if (loopHandles.grabbed >= 0)
    {
        loopHandles.placeGrabbed (mods);
        repaint();
        return;
    }

    if (shapeDragging || chosenTool == Tool::shape)
    {
        shiftHeld = mods.isShiftDown();
        repaint();
    }

    if (chosenTool == Tool::select
        && (selectTool.dragState == GestureSelectTool::scaleDrag || selectTool.dragState == GestureSelectTool::rotateDrag))
    {
        selectTool.constrain = mods.isShiftDown();
        selectTool.previewDrag();
        timingBeads = false;
        strokeLayerDirty = true;
        repaint();
    }

    if (selectTool.refreshGrid (selectGrid (mods)))
    {
        timingBeads = false;
        strokeLayerDirty = true;
        repaint();
    }

    if (! pressed)
        applyEffectiveTool (mods);

    altHeld = mods.isAltDown();
    commandHeld = ClickModifiers::cmd (mods);
    updateOffers();
    updateMouseCursor();

    if (bendTool.hasCurrentOffer())
        repaint(); // Alt changes how a bend offer looks
}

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

    if (! pressed)
        applyEffectiveTool (e.mods);

    pressed = true;
    pressGrabbedLineEnd = false;
    pressGrabbedCorner = false;

    const auto area = padArea();

    if (! (e.getNumberOfClicks() > 1 && selectionClick == 2))
    {
        selectTool.dropIfStale();

        if (effectiveTool == Tool::select || selectTool.selected.empty())
        {
            selectionClick = 0;
        }
        else
        {
            GestureSelectTool::Handle handle;
            selectionClick = selectTool.hitTest (e.position, area, handle) != 0 ? 1 : 2;
        }
    }

    updateOffers();

    if (selectionClick == 2)
    {
        // A click off the selection with a drawing tool only drops the selection.
        selectTool.clear();
        updateMouseCursor();
        repaint();
        return;
    }

    if (effectiveTool == Tool::select || selectionClick == 1)
    {
        selectTool.press (e.position, area, selectGrid (e.mods), e.mods.isShiftDown() && chosenTool == Tool::select);
        repaint();
        return;
    }

    if (effectiveTool == Tool::shape)
    {
        shapeDragging = true;
        mirrorAxis = GestureMirror::read (processor.getParameterTree().state);
        shapeStart = shapeEnd = e.position;
        shiftHeld = e.mods.isShiftDown();
        repaint();
        return;
    }

    if (effectiveTool == Tool::erase)
    {
        eraseTool.begin (e.position, area);
        strokeLayerDirty = true;
        repaint();
        return;
    }

    const auto draw = effectiveTool == Tool::draw;

    if (draw && altHeld && bendTool.begin (e.position, area))
    {
        updateMouseCursor();
        repaint();
        return;
    }

    if (! altHeld && ! commandHeld && cornerTool.begin (e.position, area))
    {
        pressGrabbedCorner = true;
        updateMouseCursor();
        repaint();
        return;
    }

    if (! draw)
    {
        beginPenDrag (e.position);
        return;
    }

    if (altHeld)
    {
        beginStraightLine (e.position, e.mods.isShiftDown());
        return;
    }

    if (commandHeld)
    {
        beginPenDrag (e.position); // Command always draws a free stroke, over ends and corners too
        return;
    }

    if (const auto end = lineEndTool.freeEndAt (e.position, area))
    {
        lineEndTool.grab (*end, e.position, area);
        pressGrabbedLineEnd = true;
        updateMouseCursor();
        repaint();
        return;
    }

    beginPenDrag (e.position);
}

void GesturePad::mouseDrag (const juce::MouseEvent& e)
{
    if (loopHandles.grabbed >= 0)
    {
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

    const auto area = padArea();
    const auto noGrid = e.mods.isShiftDown();

    if (effectiveTool == Tool::select || selectionClick == 1)
    {
        if (selectTool.drag (e.position, selectGrid (e.mods), noGrid && chosenTool == Tool::select))
            strokeLayerDirty = true;
    }
    else if (effectiveTool == Tool::shape)
    {
        if (! shapeDragging)
            return;

        shapeEnd = e.position;
        shiftHeld = noGrid;
    }
    else if (lineDragging)
    {
        lineEnd = snappedOnPad (e.position, noGrid);
    }
    else if (lineEndTool.isActive())
    {
        lineEndTool.drag (snappedOnPad (lineEndTool.endAtPress + (e.position - lineEndTool.pressPoint), noGrid), area);
        strokeLayerDirty = true;
    }
    else if (bendTool.isActive())
    {
        bendTool.drag (e.position, area);
        strokeLayerDirty = true;
    }
    else if (cornerTool.isActive())
    {
        cornerTool.drag (screenToValue (snappedOnPad (e.position, noGrid)), area);
        strokeLayerDirty = true;
    }
    else if (eraseTool.isActive())
    {
        if (eraseTool.drag (e.position, area))
            strokeLayerDirty = true;
    }
    else if (penDragging)
    {
        moveLiveCursorTo (e.position);

        if (recording)
            addLiveInk (e.position);
    }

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
            loopHandles.hovered = loopHandles.endAt (hoverPoint);
        }

        updateMouseCursor();
        repaint();
        return;
    }

    if (! contains (e.position))
        hovering = false;

    const auto selectRelease = effectiveTool == Tool::select || selectionClick == 1;
    const auto shapeRelease = effectiveTool == Tool::shape;

    pressed = false;
    applyEffectiveTool (e.mods);

    if (selectRelease)
    {
        if (selectTool.release())
            strokeLayerDirty = true;

        updateMouseCursor();
        repaint();
    }
    else if (shapeRelease)
    {
        if (shapeDragging)
            stampShape();
    }
    else if (lineDragging)
    {
        finishStraightLine();
    }
    else if (lineEndTool.isActive())
    {
        lineEndTool.release();
        timingBeads = false;
        strokeLayerDirty = true;
    }
    else if (bendTool.isActive())
    {
        bendTool.end();
        timingBeads = false;
        strokeLayerDirty = true;
    }
    else if (cornerTool.isActive())
    {
        cornerTool.end();
        timingBeads = false;
        strokeLayerDirty = true;
    }
    else if (eraseTool.isActive())
    {
        finishErasing();
    }

    // Whatever branch took the release (a tool key may have changed the tool mid-stroke), the pen
    // must not go on recording nor a line stay pending once the button is up.
    finishPenDrag();

    if (lineDragging)
    {
        lineDragging = false;
        mirrorAxis = MirrorAxis::off;
    }

    repaint();
    updateOffers();
    updateMouseCursor();
}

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
        selectTool.clear();
        strokeLayerDirty = true;
        repaint();
        return;
    }

    if (effectiveTool == Tool::draw && bendTool.straighten (e.position, padArea()))
    {
        timingBeads = false;
        strokeLayerDirty = true;
        repaint();
        updateOffers();
    }
}

void GesturePad::lookAndFeelChanged()
{
    strokeLayerDirty = true;
    repaint();
}

void GesturePad::resized() { strokeLayerDirty = true; }

bool GesturePad::keyPressed (const juce::KeyPress&) { return false; }

void GesturePad::timerCallback()
{
    repaint();

    if (onTick)
        onTick();
}

//==============================================================================
// The pen

void GesturePad::moveLiveCursorTo (juce::Point<float> p)
{
    const auto unit = screenToValue (snappedOnPad (p, false));
    cursor.setPosition (std::clamp (unit.x, 0.0f, 1.0f), std::clamp (unit.y, 0.0f, 1.0f));
}

void GesturePad::addLiveInk (juce::Point<float> p)
{
    liveInk.push_back (snappedOnPad (p, false));
    liveInkTimes.push_back (processor.getController().getRecorder().now());
}

void GesturePad::beginPenDrag (juce::Point<float> p)
{
    penDragging = true;
    moveLiveCursorTo (p);
    cursor.penDown.store (true, std::memory_order_relaxed);

    liveInk.clear();
    liveInkTimes.clear();
    recording = false;

    if (effectiveTool == Tool::draw)
    {
        mirrorAxis = GestureMirror::read (processor.getParameterTree().state);

        // Refused for an LFO engine, a stroke still held or a full gesture: the pen then only
        // moves the cursor, which the lanes still follow.
        if (processor.getController().beginStroke (mirrorAxis))
        {
            recording = true;
            addLiveInk (p);
        }
    }
    else
    {
        mirrorAxis = MirrorAxis::off;
    }

    repaint();
}

void GesturePad::finishPenDrag()
{
    if (! penDragging)
        return;

    penDragging = false;
    cursor.penDown.store (false, std::memory_order_relaxed);

    if (recording)
    {
        processor.getController().endStroke(); // nothing more when the gesture filled up on its own
        recording = false;
        selectTool.dropIfStale();
        strokeLayerDirty = true;
    }

    liveInk.clear();
    liveInkTimes.clear();
    repaint();
}

void GesturePad::beginStraightLine (juce::Point<float> p, bool noGrid)
{
    lineDragging = true;
    mirrorAxis = GestureMirror::read (processor.getParameterTree().state);
    lineStart = lineEnd = snappedOnPad (p, noGrid);
    repaint();
}

void GesturePad::finishStraightLine()
{
    lineDragging = false;
    const auto a = screenToValue (lineStart);
    const auto b = screenToValue (lineEnd);

    if (a.getDistanceFrom (b) > 0.005f)
    {
        processor.getController().drawStraightLine (a, b, loopSampleCount(), mirrorAxis);
        strokeLayerDirty = true;
    }

    repaint();
}

int GesturePad::loopSampleCount() const
{
    const auto live = processor.readLiveValues();
    return LoopSampleCount::of (processor.readSettings(), live.tempoBpm, live.beatsPerBar);
}

//==============================================================================
// Filled in with the tools they serve.

void GesturePad::stampShape()
{
    shapeDragging = false;
    mirrorAxis = MirrorAxis::off;
    repaint();
}

void GesturePad::finishErasing()
{
    eraseTool.end();
    timingBeads = false;
    strokeLayerDirty = true;
    repaint();
}

void GesturePad::updateOffers()
{
    const auto offered = (effectiveTool == Tool::draw || effectiveTool == Tool::cursor) && ! altHeld && ! commandHeld
                         && ! pressed && selectTool.selected.empty() && hovering && loopHandles.grabbed < 0
                         && loopHandles.hovered < 0;

    if (offered != cornersOffered)
    {
        cornersOffered = offered;
        repaint();
    }
}

void GesturePad::updateMouseCursor()
{
    auto shape = juce::MouseCursor::CrosshairCursor;

    if (loopHandles.grabbed >= 0)
        shape = juce::MouseCursor::DraggingHandCursor;
    else if (loopHandles.hovered >= 0)
        shape = juce::MouseCursor::PointingHandCursor;
    else if (lineEndTool.isActive() || lineEndTool.hasCurrentOffer() || cornerTool.isActive() || bendTool.isActive()
             || (altHeld && bendTool.hasCurrentOffer()))
        shape = juce::MouseCursor::DraggingHandCursor;
    else if (cornerTool.hasCurrentOffer())
        shape = juce::MouseCursor::PointingHandCursor;

    setMouseCursor (shape);
}

bool GesturePad::copySelection() { return false; }

bool GesturePad::pasteSelection() { return false; }

std::optional<std::array<LoopOverlay::EndSpot, 2>> GesturePad::loopEndSpots() const { return std::nullopt; }

double GesturePad::loopFractionAt (juce::Point<float>, double current) const { return current; }

//==============================================================================
void GesturePad::paint (juce::Graphics& g)
{
    // The plain ground, the active gesture and the pen's own marks; the scope look, the grid, the
    // playheads and the tool overlays are layered on by the pad's painting.
    const auto& palette = Theme::skinPalette;
    g.fillAll (palette.background);

    const std::array<juce::Colour, 4> engineColours { palette.engine1, palette.engine2, palette.engine3, palette.engine4 };
    const auto& controller = processor.getController();
    const auto colour = engineColours[(size_t) std::clamp (controller.getActiveIndex(), 0, 3)];
    const auto toScreen = [this] (float x, float y) { return valueToScreen ({ x, y }); };

    g.setColour (colour);
    GestureStrokes::forEachStroke (controller.getState().gesture, toScreen,
                                   [&g] (const juce::Path& stroke) { g.strokePath (stroke, juce::PathStrokeType (1.5f)); }, 1.0f);

    if (recording && liveInk.size() > 1)
    {
        juce::Path ink;
        ink.startNewSubPath (liveInk.front());
        for (size_t k = 1; k < liveInk.size(); ++k)
            ink.lineTo (liveInk[k]);
        g.strokePath (ink, juce::PathStrokeType (2.0f));
    }

    if (lineDragging)
        g.drawLine ({ lineStart, lineEnd }, 1.5f);
}
