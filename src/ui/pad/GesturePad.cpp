#include "GesturePad.h"

#include "PadPlot.h"
#include "SelectionClipboard.h"
#include "model/GestureMirror.h"
#include "model/GestureSelection.h"
#include "model/GestureShapes.h"
#include "params/LoopSampleCount.h"
#include "platform/Pasteboard.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureGrid.h"
#include "ui/canvas/GestureStrokes.h"
#include "ui/canvas/Graticule.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/canvas/SelectionMarks.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/canvas/SpeedInk.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
constexpr float plotLeft = 27.0f;
constexpr float plotTop = 7.5f;

// Shift alone among the keys that pick a tool; Control plays no part.
bool onlyShift (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}

// A unit point seen in a mirror.
juce::Point<float> reflected (juce::Point<float> u, const GestureMirror::Reflection& r)
{
    return { r.flipX ? 1.0f - u.x : u.x, r.flipY ? 1.0f - u.y : u.y };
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
    const auto grid = noGrid ? GestureGridSetting {} : processor.getViewSettings().gestureGrid();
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
    return mods.isShiftDown() ? GestureGridSetting {} : processor.getViewSettings().gestureGrid();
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
        mirrorAxis = processor.getViewSettings().gestureMirror();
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
    groundLayer.valid = false;
    strokeLayerDirty = true;
    repaint();
}

void GesturePad::resized()
{
    groundLayer.valid = false;
    strokeLayerDirty = true;
    laneTrails.clear(); // screen points of the old size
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
        mirrorAxis = processor.getViewSettings().gestureMirror();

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
    mirrorAxis = processor.getViewSettings().gestureMirror();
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
// The shape stamp

juce::Rectangle<float> GesturePad::shapeBox01 (juce::Point<float> a, juce::Point<float> b, bool square) const
{
    // Shift squares the box and frees it from the grid in one.
    const auto grid = square ? GestureGridSetting {} : processor.getViewSettings().gestureGrid();
    const auto area = padArea();
    const auto pw = std::max (area.getWidth(), 1.0f), ph = std::max (area.getHeight(), 1.0f);

    auto sx = std::max (2.0f * std::abs (b.x - a.x), 0.24f * area.getWidth());
    auto sy = std::max (2.0f * std::abs (b.y - a.y), 0.24f * area.getHeight());
    if (square)
        sx = sy = std::max (sx, sy);

    auto hx = sx / pw * 0.5f, hy = sy / ph * 0.5f;
    const auto unit = screenToValue (a);
    auto cx = std::clamp (unit.x, 0.12f, 0.88f), cy = std::clamp (unit.y, 0.12f, 0.88f);

    const auto onGrid = [&grid] (float& centre, float& half, int divisions)
    {
        if (! grid.snap || divisions <= 0)
            return;
        const auto d = static_cast<float> (divisions);
        centre = std::round (centre * d) / d;
        half = std::max (1.0f / d, std::round (half * d) / d);
    };
    onGrid (cx, hx, grid.xDivisions);
    onGrid (cy, hy, grid.yDivisions);

    const auto left = std::clamp (cx - hx, 0.0f, 1.0f), right = std::clamp (cx + hx, 0.0f, 1.0f);
    const auto bottom = std::clamp (cy - hy, 0.0f, 1.0f), top = std::clamp (cy + hy, 0.0f, 1.0f);
    return { left, bottom, right - left, top - bottom };
}

std::vector<juce::Path> GesturePad::shapePaths (juce::Rectangle<float> box, MirrorAxis axis) const
{
    const auto outline = GestureShapes::trace (shapePreset, box, 220, shapeSeed);
    const auto closed = GestureShapes::isClosed (shapePreset);

    auto reflections = GestureMirror::reflectionsOf (axis);
    reflections.insert (reflections.begin(), GestureMirror::Reflection {});

    std::vector<juce::Path> paths;
    for (const auto& reflection : reflections)
    {
        juce::Path path;
        for (size_t k = 0; k < outline.size(); ++k)
        {
            const auto p = valueToScreen (reflected (outline[k], reflection));
            if (k == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }
        if (closed && ! outline.empty())
            path.closeSubPath();
        paths.push_back (std::move (path));
    }
    return paths;
}

void GesturePad::stampShape()
{
    shapeDragging = false;
    const auto box = shapeBox01 (shapeStart, shapeEnd, shiftHeld);

    if (! (box.getWidth() > 0.005f) || ! (box.getHeight() > 0.005f))
    {
        mirrorAxis = MirrorAxis::off;
        repaint();
        return; // the seed stays: nothing was stamped
    }

    auto& controller = processor.getController();
    const auto points = GestureShapes::trace (shapePreset, box, loopSampleCount(), shapeSeed);

    if (mirrorAxis != MirrorAxis::off)
    {
        auto drawing = controller.getState().drawing;
        auto& gesture = drawing.gesture;
        const auto first = gesture.size();
        auto fitted = true;

        for (size_t k = 0; k < points.size() && fitted; ++k)
            fitted = gesture.append (std::clamp (points[k].x, 0.0f, 1.0f), std::clamp (points[k].y, 0.0f, 1.0f), k == 0);

        if (fitted)
            GestureMirror::appendMirrors (gesture, first, mirrorAxis);

        controller.loadTovrelDrawing (drawing, TovrelMode::tovrel, "Stamp Shape");
    }
    else if (! points.empty())
    {
        controller.stampShape (points);
    }

    strokeLayerDirty = true;
    shapeSeed = random.nextInt64(); // seeded outlines change at every stamp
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

//==============================================================================
// Hover offers and the cursor

void GesturePad::updateOffers()
{
    auto& controller = processor.getController();
    const auto revision = controller.getRevision();
    const auto area = padArea();
    const auto free = ! pressed && selectTool.selected.empty() && hovering && loopHandles.grabbed < 0 && loopHandles.hovered < 0;
    auto changed = false;

    // Only an offer that shows counts as a change, and it changes when it moves or goes stale.
    const auto store = [&changed] (auto& held, const auto& found)
    {
        if (held.present != found.present || (found.present && ! (held == found)))
            changed = true;
        held = found;
    };

    if (! bendTool.isActive())
    {
        GestureBendTool::Offer found;
        found.revision = revision;
        if (effectiveTool == Tool::draw && free)
        {
            if (const auto run = bendTool.runAt (hoverPoint, area))
                found = { *run, false, true, revision };
            else if (altHeld)
                if (const auto stroke = bendTool.loneStrokeAt (hoverPoint, area))
                    found = { *stroke, true, true, revision };
        }
        store (bendTool.offer, found);
    }

    const auto cornersAllowed = (effectiveTool == Tool::draw || effectiveTool == Tool::cursor) && ! altHeld && ! commandHeld && free;
    if (! cornerTool.isActive())
    {
        GestureCornerTool::Offer found;
        found.revision = revision;
        if (cornersAllowed)
        {
            const auto& gesture = controller.getState().gesture;
            auto best = std::numeric_limits<float>::max();
            for (const auto i : cornerTool.currentPoints (area))
            {
                if (i < 0 || i >= gesture.size())
                    continue;
                const auto d = hoverPoint.getDistanceFrom (PadPlot::sampleOnScreen (area, gesture, i));
                if (d <= 6.0f && d <= best)
                {
                    best = d;
                    found = { i, true, revision };
                }
            }
        }
        store (cornerTool.offer, found);
    }

    if (! lineEndTool.isActive())
    {
        GestureLineEndTool::Offer found;
        found.revision = revision;
        if (effectiveTool == Tool::draw && ! altHeld && ! commandHeld && free)
            if (const auto end = lineEndTool.freeEndAt (hoverPoint, area))
                found = { *end, true, revision };
        store (lineEndTool.offer, found);
    }

    if (cornersAllowed != cornersOffered)
    {
        cornersOffered = cornersAllowed;
        changed = true;
    }

    if (changed)
        repaint();
}

void GesturePad::updateMouseCursor()
{
    const auto area = padArea();
    GestureSelectTool::Handle handle;
    const auto overSelection = ! selectTool.selected.empty() && hovering;
    const auto hit = (effectiveTool == Tool::select && hovering) || overSelection ? selectTool.hitTest (hoverPoint, area, handle)
                                                                                  : GestureSelectTool::hitNothing;

    const auto standard = [this] (juce::MouseCursor::StandardCursorType type)
    { setMouseCursor (type); };

    if (loopHandles.grabbed >= 0)
        return standard (juce::MouseCursor::DraggingHandCursor);
    if (loopHandles.hovered >= 0)
        return standard (juce::MouseCursor::PointingHandCursor);

    if ((effectiveTool == Tool::select && hovering) || (overSelection && hit != GestureSelectTool::hitNothing))
    {
        switch (hit)
        {
            case GestureSelectTool::hitBody:
                return standard (juce::MouseCursor::UpDownLeftRightResizeCursor);
            case GestureSelectTool::hitKnob:
                return setMouseCursor (SelectCursors::makeRotateCursor());
            case GestureSelectTool::hitHandle:
                if (handle.dx == 0)
                    return standard (juce::MouseCursor::UpDownResizeCursor);
                if (handle.dy == 0)
                    return standard (juce::MouseCursor::LeftRightResizeCursor);
                if (handle.dx == handle.dy)
                    return standard (handle.dx < 0 ? juce::MouseCursor::TopLeftCornerResizeCursor
                                                   : juce::MouseCursor::BottomRightCornerResizeCursor);
                return standard (handle.dx > 0 ? juce::MouseCursor::TopRightCornerResizeCursor
                                               : juce::MouseCursor::BottomLeftCornerResizeCursor);
            default:
                return setMouseCursor (SelectCursors::makeMarqueeCursor());
        }
    }

    if (lineEndTool.isActive() || lineEndTool.hasCurrentOffer() || cornerTool.isActive() || bendTool.isActive()
        || (altHeld && bendTool.hasCurrentOffer()))
        return standard (juce::MouseCursor::DraggingHandCursor);
    if (cornerTool.hasCurrentOffer())
        return standard (juce::MouseCursor::PointingHandCursor);

    standard (juce::MouseCursor::CrosshairCursor);
}

//==============================================================================
// Keys and the selection clipboard

namespace
{
bool noModifier (const juce::ModifierKeys& mods)
{
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}

bool onlyCommand (const juce::ModifierKeys& mods)
{
    return ClickModifiers::cmd (mods) && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}

// The letter of a key in lower case, from its character or, where a modifier left none, its code.
juce::juce_wchar letterOf (const juce::KeyPress& key)
{
    auto c = key.getTextCharacter();
    if (c < ' ')
        c = static_cast<juce::juce_wchar> (key.getKeyCode());
    return juce::CharacterFunctions::toLowerCase (c);
}
} // namespace

bool GesturePad::selectionIsCurrent() const
{
    const auto& selected = selectTool.selected;
    return ! selected.empty() && *std::max_element (selected.begin(), selected.end()) < gestureOf (activeEngine()).size();
}

bool GesturePad::keyPressed (const juce::KeyPress& key)
{
    auto& controller = processor.getController();
    const auto mods = key.getModifiers();
    const auto letter = letterOf (key);
    auto& select = selectTool;

    if (noModifier (mods) && (letter == 'h' || letter == 'f' || letter == 'r'))
    {
        if (! buttonDown())
        {
            const auto edit = letter == 'h'   ? GestureEdits::Edit::FlipHorizontal
                              : letter == 'f' ? GestureEdits::Edit::FlipVertical
                                              : GestureEdits::Edit::Reverse;
            if (controller.editGesture (edit, select.selected, processor.getViewSettings().showAllEngines()))
            {
                timingBeads = false;
                strokeLayerDirty = true;
                repaint();
            }
        }
        return true;
    }

    if (onlyCommand (mods) && letter == 'c' && copySelection())
        return true;
    if (onlyCommand (mods) && letter == 'v' && pasteSelection())
        return true; // else the editor's paste of a whole drawing may take the key

    if (effectiveTool == Tool::select && onlyCommand (mods) && letter == 'a')
    {
        select.archiveMemory();
        select.memory = {};
        select.selected.resize (static_cast<size_t> (gestureOf (activeEngine()).size()));
        std::iota (select.selected.begin(), select.selected.end(), 0);
        select.remember();
        repaint();
        return true;
    }

    if (select.selected.empty())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey)
    {
        select.clear();
        updateMouseCursor();
        repaint();
        return true;
    }

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        select.dropIfStale();
        if (! select.selected.empty() && select.dragState == GestureSelectTool::idle)
        {
            controller.deleteGestureSamples (select.selected);
            select.selected.clear();
            select.memory = {}; // those samples are gone: nothing to bring back
            timingBeads = false;
            strokeLayerDirty = true;
            repaint();
        }
        updateMouseCursor();
        return true;
    }

    const auto dx = code == juce::KeyPress::leftKey ? -1 : code == juce::KeyPress::rightKey ? 1
                                                                                            : 0;
    const auto dy = code == juce::KeyPress::downKey ? -1 : code == juce::KeyPress::upKey ? 1
                                                                                         : 0;
    if (dx == 0 && dy == 0)
        return false;

    if (buttonDown())
        return false;

    nudgeSelection (dx, dy, mods.isShiftDown());
    return true;
}

void GesturePad::nudgeSelection (int dx, int dy, bool fine)
{
    auto& select = selectTool;
    select.dropIfStale();
    select.refreshMemory();

    if (select.selected.empty() || select.dragState != GestureSelectTool::idle)
        return;

    select.archiveMemory();

    // The grid's divisions set the step whether or not the pen snaps to it.
    const auto stepOf = [fine] (int divisions)
    { return fine ? 1.0f / 256.0f : divisions > 0 ? 1.0f / static_cast<float> (divisions)
                                                  : 1.0f / 32.0f; };
    const auto sx = stepOf (select.gridSnap.xDivisions), sy = stepOf (select.gridSnap.yDivisions);
    select.memory.transform = select.memory.transform.translated (static_cast<float> (dx) * sx, static_cast<float> (dy) * sy);

    auto& controller = processor.getController();
    controller.beginLiveEdit();
    controller.previewPlaceSelection (select.selected, select.memory.current());
    controller.commitLiveEdit ("Nudge Selection");

    timingBeads = false;
    strokeLayerDirty = true;
    repaint();
}

bool GesturePad::copySelection()
{
    selectTool.dropIfStale();

    if (! isVisible() || buttonDown() || selectTool.dragState != GestureSelectTool::idle || selectTool.selected.empty())
        return false;

    const auto fragment = SelectionClipboard::fragmentOf (gestureOf (activeEngine()), selectTool.selected);
    Pasteboard::writeText (SelectionClipboard::textOf (fragment), Pasteboard::selectionMarker);
    return true;
}

bool GesturePad::pasteSelection()
{
    if (! isVisible() || buttonDown() || selectTool.dragState != GestureSelectTool::idle)
        return false;

    const auto fragment = SelectionClipboard::read (Pasteboard::readText());
    if (! fragment)
        return false;

    const auto m = fragment->size();
    const auto n = gestureOf (activeEngine()).size();
    const auto room = n > GestureData::maxSamples ? 0 : std::min (m, GestureData::maxSamples - n);

    // The pasteboard did hold a selection, so the key is used; but a full gesture takes nothing,
    // and neither the tool nor the selection should change for it.
    if (room <= 0)
        return true;

    std::vector<int> all (static_cast<size_t> (m));
    std::iota (all.begin(), all.end(), 0);
    const auto bounds = GestureSelection::bounds (*fragment, all);
    const auto grid = processor.getViewSettings().gestureGrid();

    // One grid step (or 0.05) up and to the right, or back where the edge is too near.
    const auto offsetOf = [] (float low, float size, int divisions)
    {
        const auto step = divisions > 0 ? 1.0f / static_cast<float> (divisions) : 0.05f;
        if (low + size + step <= 1.0f)
            return step;
        if (low - step >= 0.0f)
            return -step;
        return 0.0f;
    };
    const juce::Point<float> offset { offsetOf (bounds.getX(), bounds.getWidth(), grid.xDivisions),
                                      offsetOf (bounds.getY(), bounds.getHeight(), grid.yDivisions) };

    processor.getController().pasteGestureFragment (*fragment, offset);

    const auto toolChanged = chosenTool != Tool::select;
    if (toolChanged)
    {
        chosenTool = effectiveTool = Tool::select;
        shapeDragging = false;
        updateOffers();
        updateMouseCursor();
        repaint();
    }

    selectTool.archiveMemory();
    selectTool.memory = {};
    selectTool.selected.resize (static_cast<size_t> (room));
    std::iota (selectTool.selected.begin(), selectTool.selected.end(), n);
    selectTool.remember();
    timingBeads = false;
    strokeLayerDirty = true;
    repaint();

    if (toolChanged && onEffectiveToolChanged)
        onEffectiveToolChanged();
    return true;
}

//==============================================================================
// Painting

namespace
{
constexpr int trailRing = 18;
constexpr double beadMs = 1400.0;

// Rounds halves away from zero, as pixel positions and sample indices do.
float roundAway (float v) { return std::round (v); }

int sampleIndex (double phase, int n)
{
    return std::clamp (static_cast<int> (std::lround (phase * (n - 1))), 0, std::max (n - 1, 0));
}

// Halves to even, as the numbers shown to the user round.
int nearestEven (double v) { return static_cast<int> (std::nearbyint (v)); }

int to127 (float v) { return nearestEven (std::clamp (std::isfinite (v) ? v : 0.0f, 0.0f, 1.0f) * 127.0f); }

juce::String padded (int number, int width)
{
    const juce::String text (number);
    return juce::String::repeatedString (" ", std::max (0, width - text.length())) + text;
}

void fillBox (juce::Graphics& g, float x, float y, float w, float h)
{
    if (w > 0.0f && h > 0.0f)
        g.fillRect (juce::Rectangle<float> (x, y, w, h));
}

juce::Colour byteAlpha (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (std::clamp (alpha, 0, 255))); }

// A lane's colour at 35 % of its alpha while its engine is not heard.
juce::Colour dimmedUnlessLive (juce::Colour c, bool live)
{
    if (live)
        return c;
    return byteAlpha (c, static_cast<int> (std::lround (std::min (255.0f, c.getAlpha() * 0.35f))));
}

int engineOfLane (const EngineSettings& settings, int lane, int active)
{
    if (lane < 0 || lane >= EngineSettings::numLanes)
        return active;
    return std::clamp (settings.lanes[static_cast<size_t> (lane)].engine, 0, EngineSettings::numEngines - 1);
}
} // namespace

int GesturePad::activeEngine() const
{
    return std::clamp (processor.getController().getActiveIndex(), 0, EngineSettings::numEngines - 1);
}

const GestureData& GesturePad::gestureOf (int engine) const
{
    return processor.getController().getDrawingState().drawings[static_cast<size_t> (std::clamp (engine, 0, 3))].gesture;
}

void GesturePad::paintSpeedInk (juce::Graphics& g, const GestureData& gesture, juce::Colour colour, float glow) const
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    SpeedInk::paint (g, gesture, [w, h] (float x, float y) { return SpeedInk::padPoint (w, h, x, y); }, colour, glow);
}

juce::Path GesturePad::wavePathAcrossPad (const WaveShape& wave) const
{
    const auto area = padArea();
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
    const auto B = plotTop + ph;
    const auto right = roundAway (plotLeft + pw);

    ScopeSurface::paintGround (g, { 0.0f, 0.0f, W, H }, ink);

    for (const auto q : { 0.25f, 0.5f, 0.75f })
    {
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
    for (int i = 1; gx >= 2 && i < gx; ++i)
        fillBox (g, std::floor (plotLeft + static_cast<float> (i) / static_cast<float> (gx) * pw), 8.0f, 1.0f,
                 roundAway (B) - 8.0f);
    for (int j = 1; gy >= 2 && j < gy; ++j)
        fillBox (g, plotLeft, std::floor (B - static_cast<float> (j) / static_cast<float> (gy) * ph), right - plotLeft, 1.0f);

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
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (W - 1.0f, 0.0f), std::max (H - 1.0f, 0.0f) }, 6.0f, 1.0f);
}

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

GesturePad::GestureShare GesturePad::activeGestureShare() const
{
    const auto revision = processor.getController().getRevision();
    const auto engine = activeEngine();
    if (shareCache.revision == revision && shareCache.engine == engine)
        return shareCache;

    GestureShare share;
    share.revision = revision;
    share.engine = engine;
    const auto& gesture = gestureOf (engine);
    for (const auto& [first, end] : GestureStrokes::strokeRanges (gesture))
    {
        if (end - first < 2)
            continue;
        const auto stroke = SpeedInk::timedStroke (gesture, first, end);
        share.length += SpeedInk::lengthOf (stroke);
        share.duration += stroke.times.back() - stroke.times.front();
    }
    shareCache = share;
    return share;
}

void GesturePad::paintLiveTrace (juce::Graphics& g) const
{
    if (! recording || ! processor.getController().getRecorder().isStrokeActive() || liveInk.empty())
        return;

    const auto area = padArea();
    const auto pw = std::max (area.getWidth(), 1.0f), ph = std::max (area.getHeight(), 1.0f);

    auto points = liveInk;
    points.push_back (liveInk.back());
    auto times = liveInkTimes;
    times.resize (liveInk.size(), times.empty() ? 0.0 : times.back());
    times.push_back (processor.getController().getRecorder().now()); // a resting pen keeps widening the end

    SpeedInk::TimedStroke live;
    live.times = times;
    for (const auto p : points)
        live.points.push_back ({ (p.x - plotLeft) / pw, (area.getBottom() - p.y) / ph });

    auto length = SpeedInk::lengthOf (live), duration = times.back() - times.front();

    const auto share = activeGestureShare();
    length += share.length;
    duration += share.duration;
    const auto average = duration > 0.0 ? static_cast<float> (length / duration) : 0.0f;

    const auto speeds = SpeedInk::speedsOf (live);
    std::vector<float> widths (points.size(), SpeedInk::defaultWidth);
    if (average > 0.0f)
        for (size_t k = 0; k < widths.size(); ++k)
            widths[k] = SpeedInk::widthFor (average, speeds[k]);

    const auto colour = Theme::engineColour (activeEngine());
    const auto glow = Theme::skinPalette.strokeGlowAlpha;
    SpeedInk::paintSpine (g, SpeedInk::spineOf (points, widths.data()), colour, glow);

    const auto flipX = mirrorAxis == MirrorAxis::leftRight;
    const auto flipY = mirrorAxis == MirrorAxis::topBottom;
    const auto both = mirrorAxis == MirrorAxis::both;
    std::vector<std::pair<bool, bool>> copies;
    if (flipX || both)
        copies.emplace_back (true, false);
    if (flipY || both)
        copies.emplace_back (false, true);
    if (both)
        copies.emplace_back (true, true);

    for (const auto& [fx, fy] : copies)
    {
        std::vector<juce::Point<float>> mirrored;
        mirrored.reserve (points.size());
        for (const auto& u : live.points)
            mirrored.push_back (valueToScreen ({ fx ? 1.0f - u.x : u.x, fy ? 1.0f - u.y : u.y }));
        SpeedInk::paintSpine (g, SpeedInk::spineOf (mirrored, widths.data()), colour, glow);
    }
}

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

    if (! timingBeads)
        timingBeadFrames.stop();

    repaint();
}

void GesturePad::paintTimingBeads (juce::Graphics& g) const
{
    if (! timingBeads)
        return;

    const auto u = std::clamp (((Motion::nowMs() - beadStart) / beadMs - 0.3) / 0.7, 0.0, 1.0);
    const auto fade = 1.0f - Motion::easeInOut (static_cast<float> (u));
    if (fade <= 0.0f)
        return;

    const auto c = Theme::engineColour (activeEngine());
    const auto third = [] (juce::uint8 v) { return static_cast<juce::uint8> (255 - (255 - v) * 2 / 3); };
    const juce::Colour bead (third (c.getRed()), third (c.getGreen()), third (c.getBlue()));
    const auto& gesture = gestureOf (activeEngine());
    const auto n = gesture.size();

    for (const auto& [first, end] : beadRanges)
    {
        if (end > n || end <= first || first < 0)
            continue;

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

std::vector<LanePlayheads::Dot> GesturePad::laneDots() const
{
    const auto settings = processor.readSettings();
    const auto live = processor.readLiveValues();
    const auto active = activeEngine();
    const auto area = padArea();
    const auto& drawings = processor.getController().getDrawingState().drawings;

    const auto sameMode = [&] (int k, float t) -> std::optional<juce::Point<float>>
    {
        const auto& gesture = drawings[static_cast<size_t> (engineOfLane (settings, k, active))].gesture;
        const auto n = gesture.size();
        if (n == 0)
            return std::nullopt;

        if (k >= 0 && k < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (k)])
            return valueToScreen ({ live.laneOutputX[static_cast<size_t> (k)], live.laneOutputY[static_cast<size_t> (k)] });

        const auto i = static_cast<size_t> (sampleIndex (t, n));
        return valueToScreen ({ gesture.x[i], gesture.y[i] });
    };

    const auto otherMode = [&] (int k, float t) -> std::optional<juce::Point<float>>
    {
        const auto engine = engineOfLane (settings, k, active);
        const auto& wave = drawings[static_cast<size_t> (engine)].wave;
        if (! (inkKey.waveBehind[static_cast<size_t> (engine)] > 0.0f) || wave.empty())
            return std::nullopt;

        const auto valid = k >= 0 && k < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (k)];
        const auto v = valid ? live.laneOutputs[static_cast<size_t> (k)] : wave.evaluate (std::min (static_cast<double> (t), 0.99999));
        return juce::Point<float> { area.getX() + t * area.getWidth(), area.getBottom() - v * area.getHeight() };
    };

    return LanePlayheads::placeDots (processor, TovrelMode::tovrel, sameMode, otherMode);
}

GesturePad::PlayheadSample GesturePad::playheadSample() const
{
    if (cursor.penDown.load (std::memory_order_relaxed) || cursor.recording.load (std::memory_order_relaxed))
        return { { cursor.getX(), cursor.getY() }, -1, -1, true };

    const auto dots = laneDots();
    if (dots.empty() || dots.front().otherMode)
        return {};

    const auto& first = dots.front();
    auto k = -1;
    const GestureData* gesture = &processor.getController().getState().gesture;
    if (! first.lanes.empty())
    {
        k = first.lanes.front();
        const auto live = processor.readLiveValues();
        if (k >= 0 && k < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (k)])
            return { { live.laneOutputX[static_cast<size_t> (k)], live.laneOutputY[static_cast<size_t> (k)] }, -1, k, true };

        gesture = &gestureOf (engineOfLane (processor.readSettings(), k, activeEngine()));
    }

    const auto n = gesture->size();
    if (n == 0)
        return {};

    const auto i = sampleIndex (first.position, n);
    return { { gesture->x[static_cast<size_t> (i)], gesture->y[static_cast<size_t> (i)] }, i, k, true };
}

ScopeSurface::PhaseToPoint GesturePad::gestureTrail (const LanePlayheads::Dot& dot) const
{
    const auto k = dot.lanes.empty() ? -1 : dot.lanes.front();
    const auto* gesture = &gestureOf (engineOfLane (processor.readSettings(), k, activeEngine()));

    return [this, gesture] (double phase) -> std::optional<juce::Point<float>>
    {
        const auto n = gesture->size();
        if (n == 0)
            return std::nullopt;

        // Halves to even here; a sample that starts a stroke breaks the trail at the pen lift.
        const auto i = static_cast<size_t> (std::clamp (nearestEven (phase * (n - 1)), 0, n - 1));
        if (i >= gesture->y.size() || (i < gesture->strokeStarts.size() && gesture->strokeStarts[i] != 0))
            return std::nullopt;
        return valueToScreen ({ gesture->x[i], gesture->y[i] });
    };
}

void GesturePad::paintPlayheads (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto area = padArea();
    const auto pw = area.getWidth(), ph = area.getHeight();
    const auto active = activeEngine();
    const auto sample = playheadSample();

    if (sample.present)
    {
        auto j = sample.lane;
        if (j < 0)
            j = LanePlayheads::activeEngineLane (processor);
        if (j < 0)
            j = active;

        const auto x = plotLeft + std::clamp (sample.point.x, 0.0f, 1.0f) * pw;
        const auto yb = std::floor (plotTop + ph) + 1.0f;
        const auto y = plotTop + ph - std::clamp (sample.point.y, 0.0f, 1.0f) * ph;
        juce::Path marks;
        marks.addTriangle (x, yb, x - 2.925f, yb + 4.5f, x + 2.925f, yb + 4.5f);
        marks.addTriangle (plotLeft, y, 22.5f, y - 2.925f, 22.5f, y + 2.925f);
        g.setColour (Theme::engineColour (std::clamp (j, 0, 3)));
        g.fillPath (marks);
    }

    const auto haloDisc = [&g, &palette] (juce::Point<float> centre, juce::Colour c)
    {
        g.setColour (ScopeSurface::atAlpha (c, c.getFloatAlpha() * palette.playheadHaloAlpha * 0.6f));
        g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre));
    };

    if (sample.present && sample.sample < 0 && sample.lane < 0)
    {
        // The pen is down: its own trail and dot, and no lane dots.
        const auto colour = Theme::engineColour (active);
        std::vector<ScopeSurface::TrailPiece> pieces;
        const auto count = cursorTrailCount;
        const auto oldest = (cursorTrailWrite - count + trailRing) % trailRing;
        const auto entry = [&] (int k)
        { return k < count ? cursorTrail[static_cast<size_t> ((oldest + k) % trailRing)].point : sample.point; };

        for (int k = 1; k <= count; ++k)
        {
            const auto a = entry (k - 1), b = entry (k);
            if (a == b || a.getDistanceFrom (b) > 0.2f)
                continue; // a loop wrap leaves a gap, not a streak across the pad
            juce::Path piece;
            piece.startNewSubPath (valueToScreen (a));
            piece.lineTo (valueToScreen (b));
            pieces.push_back ({ std::move (piece), static_cast<float> (k) / static_cast<float> (count) });
        }
        ScopeSurface::paintPhosphorTrail (g, pieces, colour);

        const auto at = valueToScreen (sample.point);
        haloDisc (at, colour);
        ScopeSurface::paintPlayheadDot (g, at, colour);
        return;
    }

    const auto dots = laneDots();
    const auto settings = processor.readSettings();
    const auto playsActive = [&] (const LanePlayheads::Dot& dot)
    {
        return ! dot.otherMode && (dot.lanes.empty() || engineOfLane (settings, dot.lanes.front(), active) == active);
    };
    const auto trailColour = [] (const LanePlayheads::Dot& dot)
    {
        const auto k = dot.lanes.empty() ? -1 : dot.lanes.front();
        return dimmedUnlessLive (Theme::engineColour (k >= 0 ? std::min (k, 3) : 0), dot.live);
    };

    const auto [loopStart, loopEnd] = LoopOverlay::read (processor, active);
    for (const auto& dot : dots)
    {
        if (! playsActive (dot))
            continue;

        const auto k = dot.lanes.empty() ? -1 : dot.lanes.front();
        std::vector<ScopeSurface::TrailPiece> pieces;
        if (k >= 0 && k < EngineSettings::numLanes && laneTrails.count (k) > 0)
        {
            pieces = laneTrails.pieces (dot, 0.2f * pw);
        }
        else
        {
            const auto n = gestureOf (engineOfLane (settings, k, active)).size();
            if (n <= 1)
                continue;

            const auto position = static_cast<double> (dot.position);
            const auto lo = std::min (loopStart, loopEnd), hi = std::max (loopStart, loopEnd);
            const auto inside = lo <= position && position <= hi;
            const auto rangeStart = inside ? lo : 0.0, rangeEnd = inside ? hi : 1.0;
            const auto known = k >= 0 && k < EngineSettings::numLanes && laneDirections[static_cast<size_t> (k)].known;
            const auto backwards = known ? laneDirections[static_cast<size_t> (k)].backwards : loopStart > loopEnd;
            const auto from = backwards ? std::min (position + 0.05, rangeEnd) : std::max (position - 0.05, rangeStart);
            const auto m = static_cast<int> (std::ceil (std::abs (position - from) * (n - 1) / 12.0)) + 1;
            pieces = ScopeSurface::trailAlong (gestureTrail (dot), from, position, m);
        }
        ScopeSurface::paintPhosphorTrail (g, pieces, trailColour (dot));
    }

    for (auto it = dots.rbegin(); it != dots.rend(); ++it)
    {
        const auto colour = trailColour (*it);
        if (playsActive (*it))
            haloDisc (it->point, colour);
        ScopeSurface::paintPlayheadDot (g, it->point, colour);
        LanePlayheads::paintLabel (g, it->point, *it);
    }
}

//==============================================================================
// Readouts and the empty pad

void GesturePad::paintHoverReadout (juce::Graphics& g) const
{
    if (! hovering || effectiveTool == Tool::select || selectTool.dragState != GestureSelectTool::idle)
        return;

    const auto area = padArea();
    const auto pw = area.getWidth(), ph = area.getHeight();
    const auto x = nearestEven (127.0f * std::clamp ((hoverPoint.x - plotLeft) / std::max (pw, 1.0f), 0.0f, 1.0f));
    const auto y = nearestEven (127.0f * std::clamp ((area.getBottom() - hoverPoint.y) / std::max (ph, 1.0f), 0.0f, 1.0f));
    const auto text = "X " + padded (x, 4) + "  Y " + padded (y, 4);

    const auto width = std::ceil (TextWidth::of (Theme::monoAtPoint (8.0f, false), text)) + 10.0f;
    juce::Rectangle<float> box { 31.0f + std::max (pw - 8.0f, 0.0f) - width, 11.5f, width, 14.0f };

    // Out of the pointer's way: to the plot's top-left corner while the pointer comes near.
    if (box.getX() - 16.0f <= hoverPoint.x && hoverPoint.x < box.getRight() + 16.0f && -4.5f <= hoverPoint.y
        && hoverPoint.y < 41.5f)
        box.setX (31.0f);

    ScopeSurface::paintReadout (g, text, box, std::nullopt);
}

void GesturePad::paintEmptyCard (juce::Graphics& g)
{
    const auto allowed = ! penDragging && ! shapeDragging && ! lineDragging;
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

void GesturePad::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    pageFade.notePage (processor.getPresetBank().activePage, { &strokeLayer });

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
    noteUnderlay();

    if (strokeLayerDirty)
    {
        strokeLayer.valid = false;
        strokeLayerDirty = false;
    }
    strokeLayer.prepare (g, bounds, [this] (juce::Graphics& layer)
                         {
                             ++strokeRenders;
                             paintSelectionHalo (layer);
                             paintMirrorGuides (layer);
                             renderStrokes (layer);
                         });

    if (shown && pageFade.isFading())
    {
        groundLayer.paint (g, 1.0f);
        pageFade.paintOutgoing (g, bounds);
        strokeLayer.paint (g, pageFade.incomingOpacity());
    }
    else if (shown)
    {
        flatLayers.draw (g, groundLayer, strokeLayer);
    }

    paintLiveTrace (g);
    paintTimingBeads (g);
    paintOffers (g);
    paintLoopWindow (g, padArea());
    {
        // A save made now, not left pending on g, as the playheads write to its context directly.
        const juce::Graphics::ScopedSaveState save (g);
        g.setFont (g.getCurrentFont());
        PaintFootprint traced (&g.getInternalContext());
        {
            juce::Graphics playheads (traced);
            paintPlayheads (playheads);
        }
        overlayDamage.notePainted (traced.summary());
    }
    paintToolPreviews (g);
    paintSelectOverlays (g);
    paintHoverReadout (g);
    paintEmptyCard (g);
}

//==============================================================================
// Tool overlays

namespace
{
void disc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

void ring (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), thickness);
}


const juce::PathStrokeType roundStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

void GesturePad::paintInk (juce::Graphics& g, const std::vector<juce::Point<float>>& points, juce::Colour colour) const
{
    if (points.empty())
        return;

    juce::Path path;
    path.startNewSubPath (points.front());
    for (size_t k = 1; k < points.size(); ++k)
        path.lineTo (points[k]);
    ScopeSurface::paintGlowStroke (g, path, colour, 2.6f, Theme::skinPalette.strokeGlowAlpha);
}

void GesturePad::noteUnderlay()
{
    const auto revision = processor.getController().getRevision();
    const auto engine = activeEngine();
    const auto ink = Theme::skinPalette.accent;
    const auto mirror = processor.getViewSettings().gestureMirror();
    const auto current = selectionIsCurrent();
    const auto& selected = selectTool.selected;

    if (underlayKey.revision == revision && underlayKey.engine == engine && underlayKey.ink == ink && underlayKey.mirror == mirror
        && (current ? underlayKey.selected == selected : underlayKey.selected.empty()))
        return;

    underlayKey = { revision, engine, current ? selected : std::vector<int> {}, ink, mirror };
    strokeLayerDirty = true;
}

void GesturePad::paintSelectionHalo (juce::Graphics& g) const
{
    const auto& selected = underlayKey.selected;
    if (selected.empty())
        return;

    ++haloRenders;
    const auto& gesture = gestureOf (activeEngine());
    const auto n = std::min ({ gesture.size(), static_cast<int> (gesture.y.size()) });
    const auto starts = [&gesture] (int i)
    { return static_cast<size_t> (i) < gesture.strokeStarts.size() && gesture.strokeStarts[static_cast<size_t> (i)] != 0; };

    juce::Path chains, dots;
    for (size_t k = 0; k < selected.size(); ++k)
    {
        const auto i = selected[k];
        if (i < 0 || i >= n)
            continue;

        const auto p = valueToScreen ({ gesture.x[static_cast<size_t> (i)], gesture.y[static_cast<size_t> (i)] });
        const auto fromPrevious = k > 0 && selected[k - 1] == i - 1 && ! starts (i);
        const auto toNext = k + 1 < selected.size() && selected[k + 1] == i + 1 && ! starts (i + 1);

        if (fromPrevious)
            chains.lineTo (p);
        else if (toNext)
            chains.startNewSubPath (p);
        else
            dots.addEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (p));
    }

    g.setColour (byteAlpha (underlayKey.ink, 76));
    g.strokePath (chains, roundStroke (6.0f));
    g.fillPath (dots);
}

void GesturePad::paintMirrorGuides (juce::Graphics& g) const
{
    const auto axis = underlayKey.mirror;
    const auto area = padArea();
    const float dashes[] { 2.0f, 4.0f };
    g.setColour (byteAlpha (Theme::skinPalette.accent, 140));

    const auto guide = [&g, &dashes] (juce::Line<float> line)
    {
        if (line.getLength() >= 0.1f)
            g.drawDashedLine (line, dashes, 2, 1.0f);
    };

    if (axis == MirrorAxis::leftRight || axis == MirrorAxis::both)
        guide ({ area.getCentreX(), area.getY(), area.getCentreX(), area.getBottom() });
    if (axis == MirrorAxis::topBottom || axis == MirrorAxis::both)
        guide ({ area.getX(), area.getCentreY(), area.getRight(), area.getCentreY() });
}

void GesturePad::paintOffers (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const auto area = padArea();
    const auto colour = Theme::engineColour (activeEngine());
    const auto& gesture = gestureOf (activeEngine());
    const auto n = gesture.size();
    const auto screenOf = [&] (int i)
    { return PadPlot::sampleOnScreen (area, gesture, i); };

    bendTool.paint (g, area, colour, altHeld);

    const auto end = lineEndTool.isActive() ? lineEndTool.grabbed().end : lineEndTool.hasCurrentOffer() ? lineEndTool.offer.end
                                                                                                        : -1;
    if (end >= 0 && end < n)
    {
        const auto dragging = lineEndTool.isActive();
        disc (g, screenOf (end), 5.5f, dragging ? colour : palette.scopeTop);
        ring (g, screenOf (end), 4.5f, 1.5f, dragging ? palette.text : colour);
    }

    const auto hot = cornerTool.isActive() ? cornerTool.grabbedCorner() : cornerTool.hasCurrentOffer() ? cornerTool.offer.corner
                                                                                                       : -1;
    if (cornersOffered)
        for (const auto i : cornerTool.currentPoints (area))
            if (i != hot && i >= 0 && i < n)
            {
                disc (g, screenOf (i), 3.5f, palette.scopeTop);
                ring (g, screenOf (i), 2.75f, 1.5f, palette.text);
            }

    if (hot >= 0 && hot < n && (cornersOffered || cornerTool.isActive()))
    {
        disc (g, screenOf (hot), 9.5f, byteAlpha (colour, 64));
        disc (g, screenOf (hot), 5.5f, palette.scopeTop);
        disc (g, screenOf (hot), 4.5f, palette.text);
    }
}

void GesturePad::paintLoopWindow (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const auto& gesture = gestureOf (activeEngine());
    const auto n = gesture.size();
    if (n < 2)
        return;

    const auto& palette = Theme::skinPalette;
    const auto colour = Theme::engineColour (activeEngine());
    const auto [s, e] = LoopOverlay::read (processor, activeEngine());
    const auto window = std::abs (e - s) < 0.9995;
    const auto indexOf = [n] (double f)
    { return std::clamp (nearestEven (f * (n - 1)), 0, n - 1); };
    const auto screenOf = [&] (int i)
    { return PadPlot::sampleOnScreen (plot, gesture, i); };

    if (window)
    {
        const auto i0 = indexOf (std::min (s, e)), i1 = indexOf (std::max (s, e));
        const auto revision = processor.getController().getRevision();

        // The outlines of the shade are kept until the drawing, the window or the plot changes:
        // stroking them is most of a frame with a long gesture.
        if (! (shadeCache.revision == revision && shadeCache.engine == activeEngine() && shadeCache.first == i0
               && shadeCache.last == i1 && shadeCache.plot == plot))
        {
            // Sparse polylines straight across pen lifts: enough to shade, a fraction of the samples.
            const auto shade = [&] (int from, int to)
            {
                const auto k = std::max (1, (to - from) / 1500);
                juce::Path path;
                path.startNewSubPath (screenOf (from));
                for (auto i = from + k; i < to; i += k)
                    path.lineTo (screenOf (i));
                path.lineTo (screenOf (to));
                return path;
            };

            juce::Path outside;
            if (i0 > 0)
                outside.addPath (shade (0, i0));
            if (i1 < n - 1)
                outside.addPath (shade (i1, n - 1));

            shadeCache = { revision, activeEngine(), i0, i1, plot, {} };
            roundStroke (5.0f).createStrokedPath (shadeCache.outline, outside);
        }

        g.setColour (byteAlpha (palette.background, 178));
        g.fillPath (shadeCache.outline);
    }

    const auto hot = loopHandles.grabbed >= 0 ? loopHandles.grabbed : loopHandles.hovered;
    const auto start = screenOf (indexOf (s)), finish = screenOf (indexOf (e));
    const auto startLit = window && hot == 0, endLit = window && hot == 1;

    if (startLit)
        disc (g, start, 10.0f, byteAlpha (colour, 64));
    disc (g, start, 5.0f, startLit ? colour : palette.scopeTop);
    ring (g, start, 5.0f, 2.0f, colour);

    if (endLit)
        disc (g, finish, 10.0f, byteAlpha (colour, 64));
    const auto square = juce::Rectangle<float> (9.0f, 9.0f).withCentre (finish);
    g.setColour (colour);
    g.fillRoundedRectangle (square, 2.0f);
    g.setColour (endLit ? palette.playhead : palette.scopeTop);
    g.drawRoundedRectangle (square, 2.0f, 1.5f);

    if (window)
    {
        LoopOverlay::paintTag (g, start.x, start.y - 18.0f, juce::String (nearestEven (s * 100.0)) + "%", colour, hot == 0, plot);
        LoopOverlay::paintTag (g, finish.x, finish.y - 18.0f, juce::String (nearestEven (e * 100.0)) + "%", colour, hot == 1, plot);
    }
}

void GesturePad::paintToolPreviews (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto area = padArea();
    const auto colour = Theme::engineColour (activeEngine());

    if (effectiveTool == Tool::shape && ! shapeDragging && ! pressed && hovering && hoverPoint.x >= area.getX()
        && hoverPoint.x < area.getRight() && hoverPoint.y >= area.getY() && hoverPoint.y < area.getBottom())
    {
        const auto box = shapeBox01 (hoverPoint, hoverPoint, shiftHeld);
        for (const auto& path : shapePaths (box, processor.getViewSettings().gestureMirror()))
            ScopeSurface::strokeDashed (g, path, byteAlpha (colour, 178));
    }

    if (chosenTool == Tool::shape && shapeDragging)
    {
        const auto box = shapeBox01 (shapeStart, shapeEnd, shiftHeld);
        if (box.getWidth() > 0.005f && box.getHeight() > 0.005f)
        {
            juce::Path frame;
            frame.addRectangle (juce::Rectangle<float>::leftTopRightBottom (
                valueToScreen (box.getPosition()).x, valueToScreen ({ 0.0f, box.getBottom() }).y,
                valueToScreen ({ box.getRight(), 0.0f }).x, valueToScreen (box.getPosition()).y));
            ScopeSurface::strokeDashed (g, frame, byteAlpha (palette.accent, 107));
            for (const auto& path : shapePaths (box, mirrorAxis))
                ScopeSurface::paintGlowStroke (g, path, colour, 1.75f, palette.strokeGlowAlpha);
        }
    }

    if (lineDragging)
    {
        paintInk (g, { lineStart, lineEnd }, colour);
        const auto a = screenToValue (lineStart), b = screenToValue (lineEnd);
        for (const auto& reflection : GestureMirror::reflectionsOf (mirrorAxis))
            paintInk (g, { valueToScreen (reflected (a, reflection)), valueToScreen (reflected (b, reflection)) }, colour);
        disc (g, lineStart, 3.5f, palette.scopeTop);
        ring (g, lineStart, 3.0f, 1.5f, colour);
    }

    if (effectiveTool == Tool::erase && hovering)
    {
        const auto r = eraseTool.radiusOn (area);
        disc (g, hoverPoint, r, byteAlpha (colour, 20));
        ring (g, hoverPoint, r, 1.2f, byteAlpha (colour, 217));
    }
}

void GesturePad::paintSelectOverlays (juce::Graphics& g) const
{
    const auto& select = selectTool;
    if (effectiveTool != Tool::select && select.selected.empty())
        return;

    const auto& palette = Theme::skinPalette;
    const auto ink = palette.accent;

    if (select.dragState == GestureSelectTool::marqueeDrag)
    {
        juce::Path outline;
        outline.addRectangle (juce::Rectangle<float> (select.dragFrom, select.dragTo));
        SelectionMarks::paintOutline (g, outline, 20);
        return;
    }

    if (select.dragState == GestureSelectTool::lassoDrag)
    {
        if (select.lasso.size() >= 2)
        {
            juce::Path outline;
            outline.startNewSubPath (select.lasso.front());
            for (size_t k = 1; k < select.lasso.size(); ++k)
                outline.lineTo (select.lasso[k]);
            outline.closeSubPath();
            SelectionMarks::paintOutline (g, outline, 20);
        }
        return;
    }

    if (! selectionIsCurrent())
        return;

    const auto area = padArea();
    const auto box = select.boxOnScreen (area);

    if (select.dragState == GestureSelectTool::rotateDrag)
    {
        const auto c = select.startBox.getCentre();
        auto angle = std::atan2 (select.dragTo.y - c.y, select.dragTo.x - c.x) - std::atan2 (select.dragFrom.y - c.y, select.dragFrom.x - c.x);
        if (select.constrain)
        {
            const auto step = juce::MathConstants<float>::pi / 12.0f;
            angle = std::round (angle / step) * step;
        }
        juce::Path outline;
        outline.addRectangle (select.startBox);
        outline.applyTransform (juce::AffineTransform::rotation (angle, c.x, c.y));
        ScopeSurface::strokeDashed (g, outline, byteAlpha (ink, 178));
        return;
    }

    juce::Path outline;
    outline.addRectangle (box);

    if (select.dragState != GestureSelectTool::idle)
    {
        ScopeSurface::strokeDashed (g, outline, byteAlpha (ink, 178));
        return;
    }

    SelectionMarks::paintOutline (g, outline, 10);
    SelectionMarks::paintGrips (g, box, GestureSelectTool::knobOf (box, area));
}

//==============================================================================
// The timer, the loop handles' callbacks and the card's readout

void GesturePad::timerCallback()
{
    // The engine card hides the canvas of the other engine type: nothing of it is seen, and its
    // trails would join the places from before it was hidden to the new ones.
    if (getParentComponent() != nullptr && ! isVisible())
    {
        cursorTrailCount = 0;
        laneTrails.clear();
        return;
    }

    const auto sample = playheadSample();
    if (! recording && sample.present && sample.sample < 0 && sample.lane < 0)
    {
        cursorTrail[static_cast<size_t> (cursorTrailWrite)] = sample;
        cursorTrailWrite = (cursorTrailWrite + 1) % trailRing;
        cursorTrailCount = std::min (cursorTrailCount + 1, trailRing);
    }
    else
    {
        cursorTrailCount = 0;
    }

    const auto dots = laneDots();
    for (const auto& dot : dots)
    {
        for (const auto lane : dot.lanes)
        {
            if (lane < 0 || lane >= EngineSettings::numLanes)
                continue;

            auto& direction = laneDirections[static_cast<size_t> (lane)];
            const auto delta = dot.position - direction.last;
            // A jump of a quarter or more is a wrap or a seek, not a direction.
            if (direction.hasLast && ! juce::exactlyEqual (delta, 0.0f) && std::abs (delta) < 0.25f)
            {
                direction.backwards = delta < 0.0f;
                direction.known = true;
            }
            direction.last = dot.position;
            direction.hasLast = true;
        }
    }

    laneTrails.update (dots, processor.readLiveValues().laneOutputValid);
    repaintWhatMoved();

    if (onTick)
        onTick();
}

GesturePad::Scene GesturePad::currentScene() const
{
    return { processor.readSettings(), LaneInk::layerKey (processor, TovrelMode::tovrel), processor.getPresetBank().activePage,
             GestureGrid::read (processor.getParameterTree().state) };
}

PaintFootprint::Summary GesturePad::playheadFootprint() const
{
    PaintFootprint footprint;
    {
        juce::Graphics g (footprint);
        paintPlayheads (g);
    }
    return footprint.summary();
}

void GesturePad::repaintWhatMoved()
{
    const auto moved = overlayDamage.tick (playheadFootprint());

    // Settings, drawings, pages and the grid reach the pad from other views without telling it;
    // a drag or a stroke being drawn changes more than the playheads.
    auto scene = currentScene();
    if (scene != shownScene || buttonDown() || recording)
    {
        shownScene = std::move (scene);
        repaint();
        return;
    }

    for (const auto& r : moved)
        repaint (r);
}

std::optional<std::array<LoopOverlay::EndSpot, 2>> GesturePad::loopEndSpots() const
{
    const auto [start, end] = LoopOverlay::read (processor, activeEngine());
    if (std::abs (end - start) >= 0.9995)
        return std::nullopt;

    const auto& gesture = gestureOf (activeEngine());
    const auto n = gesture.size();
    if (n < 2)
        return std::nullopt;

    const auto area = padArea();
    const auto font = Theme::monoAtPoint (8.0f, false);
    std::array<LoopOverlay::EndSpot, 2> spots;
    const double fractions[] { start, end };
    for (size_t s = 0; s < 2; ++s)
    {
        const auto f = fractions[s];
        const auto k = static_cast<size_t> (std::clamp (nearestEven (f * (n - 1)), 0, n - 1));
        const auto p = valueToScreen ({ gesture.x[k], gesture.y[k] });
        const auto tw = juce::GlyphArrangement::getStringWidth (font, juce::String (nearestEven (f * 100.0)) + "%");
        const auto w = tw + 6.0f;
        auto left = p.x - w / 2.0f;
        if (left < plotLeft)
            left = plotLeft;
        else if (left + w > area.getRight())
            left = std::max (plotLeft, area.getRight() - w);

        spots[s].marker = juce::Rectangle<float> (16.0f, 16.0f).withCentre (p);
        spots[s].tag = { left, p.y - 18.0f, w, 12.0f };
    }
    return spots;
}

double GesturePad::loopFractionAt (juce::Point<float> pointer, double current) const
{
    const auto& gesture = gestureOf (activeEngine());
    const auto n = gesture.size();
    if (n <= 1)
        return current;

    const auto step = std::max (1, n / 1500);
    std::vector<std::pair<int, float>> distances;
    for (int k = 0; k < n; k += step)
        distances.emplace_back (k, pointer.getDistanceFrom (valueToScreen ({ gesture.x[static_cast<size_t> (k)],
                                                                            gesture.y[static_cast<size_t> (k)] })));

    auto dmin = std::numeric_limits<float>::max();
    for (const auto& entry : distances)
        dmin = std::min (dmin, entry.second);

    // Every pass near the pointer is a candidate; the one nearest in time to the end wins.
    auto best = -1;
    auto bestGap = std::numeric_limits<double>::max();
    for (size_t i = 0; i < distances.size(); ++i)
    {
        const auto d = distances[i].second;
        const auto localMin = (i == 0 || d <= distances[i - 1].second) && (i + 1 == distances.size() || d <= distances[i + 1].second);
        if (! localMin || d > dmin + 6.0f)
            continue;

        const auto gap = std::abs (distances[i].first / static_cast<double> (n - 1) - current);
        if (gap < bestGap)
        {
            bestGap = gap;
            best = distances[i].first;
        }
    }

    if (best < 0)
        best = std::clamp (nearestEven (current * (n - 1)), 0, n - 1);
    return best / static_cast<double> (n - 1);
}

CanvasReadout::Reading GesturePad::statusReading() const
{
    auto reading = CanvasReadout::Reading::fresh (0, processor.getController().getActiveIndex());
    juce::Point<float> source;

    if (cursor.penDown.load (std::memory_order_relaxed) || cursor.recording.load (std::memory_order_relaxed))
    {
        source = { cursor.getX(), cursor.getY() };
    }
    else
    {
        const auto published = LanePlayheads::Published::read (processor);
        const auto lane = LanePlayheads::activeEngineLane (published);
        const auto live = processor.readLiveValues();
        const auto& gesture = gestureOf (activeEngine());

        if (lane >= 0 && lane < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (lane)])
            source = { live.laneOutputX[static_cast<size_t> (lane)], live.laneOutputY[static_cast<size_t> (lane)] };
        else if (gesture.size() > 0)
        {
            const auto i = static_cast<size_t> (sampleIndex (LanePlayheads::activeEnginePosition (published), gesture.size()));
            source = { gesture.x[i], gesture.y[i] };
        }
        else
            return reading;
    }

    reading.valid = true;
    reading.x = to127 (source.x);
    reading.y = to127 (source.y);
    return reading;
}

bool GesturePad::isLaneBackwards (int lane) const
{
    return lane >= 0 && lane < EngineSettings::numLanes && laneDirections[static_cast<size_t> (lane)].known
           && laneDirections[static_cast<size_t> (lane)].backwards;
}
