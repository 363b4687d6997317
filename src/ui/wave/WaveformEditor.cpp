#include "WaveformEditor.h"

#include "model/WaveConstruction.h"
#include "model/WaveMirror.h"
#include "model/WaveSelection.h"
#include "model/WaveSimplify.h"
#include "model/WaveShape.h"
#include "params/ParamChoices.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/GestureStrokes.h"
#include "ui/canvas/Graticule.h"
#include "ui/canvas/LaneInk.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/canvas/LoopSnap.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/canvas/SelectionMarks.h"
#include "ui/canvas/WaveSnap.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace
{
constexpr float plotLeft = 27.0f;
constexpr float plotTop = 6.0f;
constexpr float hitRadius = 6.0f;
constexpr float pointGap = 0.001f;   // inner points never come closer to a neighbour in time
constexpr float sameTime = 1.0e-5f;  // a double-click this near a point changes that point
constexpr float bendTravelPx = 120.0f;
constexpr int maxStepColumns = 128;
constexpr int pencilLineSamples = 100;

// The loop window covers the whole cycle: its ends are only grips at the top of the plot.
bool isFullWindow (std::pair<double, double> window) { return std::abs (window.second - window.first) >= 0.9995; }

float onGrid (float value, int divisions)
{
    return static_cast<float> (std::round (value * static_cast<float> (divisions))) / static_cast<float> (divisions);
}

// MurmurHash3's 32-bit finaliser: the Random stamp's levels, one per column, from the drag's seed.
std::uint32_t fmix32 (std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

float stampAt (WaveSteps::Shape shape, int j, int count, int seed)
{
    using Shape = WaveSteps::Shape;
    const auto ramp = count == 0 ? 1.0f : static_cast<float> (j) / static_cast<float> (count);

    switch (shape)
    {
        case Shape::Triangle:
            return count > 1 ? 1.0f - std::abs (2.0f * static_cast<float> (j) / static_cast<float> (count) - 1.0f) : ramp;
        case Shape::Sine:
            return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (j) / static_cast<float> (count + 1));
        case Shape::Alternate:
            return static_cast<float> (j % 2);
        case Shape::Random:
            return static_cast<float> (fmix32 (static_cast<std::uint32_t> (j) * 0x9E3779B9u ^ static_cast<std::uint32_t> (seed)) & 0xFFFFu)
                   / 65535.0f;
        case Shape::Paint:
        case Shape::Ramp:
        default:
            return ramp;
    }
}

// Shift alone picks the select tool for a moment; Ctrl plays no part.
bool onlyShift (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}

bool plainKey (const juce::ModifierKeys& mods)
{
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! ClickModifiers::cmd (mods);
}
} // namespace

WaveformEditor::WaveformEditor (EditorServices& services)
    : processor (services)
    , loopHandles (
          services, [this] { return loopEndSpots(); },
          [this] (juce::Point<float> p, double) { return loopFractionAt (p); },
          [this] (juce::Point<float> p) { return loopHitVeto (p); },
          [this] { return LoopSnap::pointsOf (processor.getController(), processor.getController().getActiveIndex()); })
    , random (juce::Time::currentTimeMillis())
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    syncFromController();
    startTimer (33);
}

WaveformEditor::~WaveformEditor() { stopTimer(); }

//==============================================================================
juce::Rectangle<float> WaveformEditor::plotArea() const { return Graticule::plotWithin (getLocalBounds().toFloat(), plotTop); }

juce::Point<float> WaveformEditor::screenToValue (juce::Point<float> p) const
{
    const auto plot = plotArea();
    const auto t = plot.getWidth() > 0.0f ? std::clamp ((p.x - plotLeft) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const auto v = plot.getHeight() > 0.0f ? std::clamp ((plotTop + plot.getHeight() - p.y) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    return { t, v };
}

juce::Point<float> WaveformEditor::valueToScreen (float t, float v) const
{
    const auto plot = plotArea();
    return { plotLeft + t * plot.getWidth(), plotTop + (1.0f - v) * plot.getHeight() };
}

int WaveformEditor::pointAt (juce::Point<float> p) const
{
    for (size_t i = 0; i < points.size(); ++i)
        if (valueToScreen (points[i].t, points[i].v).getDistanceFrom (p) <= hitRadius)
            return static_cast<int> (i);
    return -1;
}

int WaveformEditor::hitTestSegment (juce::Point<float> p) const
{
    if (points.size() < 2)
        return -1;

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto a = valueToScreen (points[i].t, points[i].v);
        const auto b = valueToScreen (points[i + 1].t, points[i + 1].v);
        const juce::Line<float> chord (a, b);
        juce::Point<float> foot;
        const auto distance = chord.getDistanceFromPoint (p, foot);

        if (distance <= hitRadius && p.x >= std::min (a.x, b.x) - 1.0f && p.x <= std::max (a.x, b.x) + 1.0f)
            return static_cast<int> (i);
    }
    return -1;
}

int WaveformEditor::indexNearest (float t) const
{
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto d = std::abs (points[i].t - t);
        if (best < 0 || d < bestDistance)
        {
            best = static_cast<int> (i);
            bestDistance = d;
        }
    }
    return best;
}

bool WaveformEditor::snapping (const juce::ModifierKeys& mods) const
{
    return processor.getViewSettings().waveSnap() && ! mods.isShiftDown();
}

bool WaveformEditor::mirrorOn() const { return processor.getViewSettings().waveMirror(); }

int WaveformEditor::gridX() const { return processor.getController().getState().drawing.gridX; }

int WaveformEditor::gridY() const { return processor.getController().getState().drawing.gridY; }

int WaveformEditor::stepColumns() const
{
    if (stepColumnCount > 0)
        return stepColumnCount;
    return gridX() > 0 ? gridX() : 16;
}

bool WaveformEditor::isLaneBackwards (int lane) const
{
    return lane >= 0 && lane < EngineSettings::numLanes && laneBackwards[static_cast<size_t> (lane)];
}

//==============================================================================
void WaveformEditor::setTool (Tool tool)
{
    chosenTool = effectiveTool = tool;

    if (tool != Tool::select)
    {
        // A transform cut short under the button keeps what it did as its own step.
        if (selectTool.isTransforming())
        {
            const auto state = selectTool.selectDrag;
            selectTool.selectDrag = WaveSelectTool::idle;
            finishTransform (state);
        }
        selectTool.drop();
    }

    if (tool == Tool::select)
        setMouseCursor (SelectCursors::makeMarqueeCursor());
    else if (tool == Tool::points)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else
        setMouseCursor (juce::MouseCursor::CrosshairCursor);

    stepHover.reset();
    repaint();

    if (onToolChanged)
        onToolChanged();
}

void WaveformEditor::updateEffectiveTool (const juce::ModifierKeys& mods)
{
    if (buttonDown)
        return;

    const auto tool = chosenTool != Tool::select && pointerInside && onlyShift (mods) ? Tool::select : chosenTool;
    if (tool == effectiveTool)
        return;

    effectiveTool = tool;
    repaint();

    if (onEffectiveToolChanged)
        onEffectiveToolChanged();
}

void WaveformEditor::syncFromController()
{
    const auto& wave = processor.getController().getState().wave.points();

    if (wave != points && selectTool.isIdle())
        selectTool.drop();

    points = wave;

    if (focusPoint >= static_cast<int> (points.size()))
        focusPoint = -1;

    repaint();
}

void WaveformEditor::mirrorPoints (bool keepLeft)
{
    if (mirrorOn())
        points = WaveMirror::symmetric (points, keepLeft);
}

void WaveformEditor::commitEdit (const juce::String& label) { processor.getController().setWavePoints (points, label); }

//==============================================================================
// Hover

bool WaveformEditor::hoverLoopHandle (juce::Point<float> p)
{
    if (const auto end = loopHandles.endAt (p); end != loopHandles.hovered)
    {
        loopHandles.hovered = end;
        repaint();
    }

    if (loopHandles.hovered < 0 && loopHandles.grabbed < 0)
    {
        if (chosenTool == Tool::points)
            setMouseCursor (juce::MouseCursor::NormalCursor);
        else if (chosenTool != Tool::select)
            setMouseCursor (juce::MouseCursor::CrosshairCursor);
        return false;
    }

    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    if (stepHover.has_value())
    {
        stepHover.reset();
        repaint();
    }
    return true;
}

void WaveformEditor::mouseMove (const juce::MouseEvent& e)
{
    pointerInside = true;
    updateEffectiveTool (e.mods);

    if (hoverLoopHandle (e.position))
        return;

    updateCursorAt (e.position);

    if (chosenTool == Tool::points)
    {
        const auto index = pointAt (e.position);
        const auto segment = index < 0 ? hitTestSegment (e.position) : -1;
        if (index != hoverIndex || segment != hoverSegment)
        {
            hoverIndex = index;
            hoverSegment = segment;
            repaint();
        }
    }
    else if (chosenTool == Tool::step)
    {
        stepHover = effectiveTool == Tool::step ? std::optional<StepTarget> (stepTargetAt (e)) : std::nullopt;
        repaint();
    }
}

void WaveformEditor::mouseExit (const juce::MouseEvent&)
{
    pointerInside = false;

    if (! buttonDown && effectiveTool != chosenTool)
    {
        effectiveTool = chosenTool;
        if (onEffectiveToolChanged)
            onEffectiveToolChanged();
    }

    loopHandles.hovered = -1;
    hoverIndex = hoverSegment = -1;
    stepHover.reset();
    repaint();
}

void WaveformEditor::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    if (loopHandles.grabbed >= 0)
    {
        loopHandles.placeGrabbed (mods);
        repaint();
        return;
    }

    if (! buttonDown)
        updateEffectiveTool (mods);

    if (pointerInside && ! buttonDown && loopHandles.hovered < 0)
        updateCursorAt (getMouseXYRelative().toFloat());
}

//==============================================================================
// Press routing

void WaveformEditor::consumePress (juce::Point<float> p)
{
    pressKind = Tool::points;
    pressLive = false;
    buttonDown = true;
    selectTool.drop();
    updateCursorAt (p);
}

void WaveformEditor::mouseDown (const juce::MouseEvent& e)
{
    if (loopHandles.mouseDown (e))
    {
        repaint();
        return;
    }

    pointerInside = true;
    updateEffectiveTool (e.mods);

    if (e.getNumberOfClicks() >= 2 && ! pressLive)
    {
        consumePress (e.position);
        return;
    }

    selectTool.dropIfStale (points);
    const auto grabs = selectTool.grabs (e.position, points, plotArea());

    Tool kind = effectiveTool;
    if (effectiveTool == Tool::select)
    {
        if (chosenTool == Tool::points && ! grabs && pointAt (e.position) >= 0)
            kind = Tool::points; // Shift-dragging a point moves it freely
    }
    else if (selectTool.hasSelection())
    {
        if (! grabs)
        {
            consumePress (e.position);
            return;
        }
        kind = Tool::select;
    }

    pressKind = kind;
    pressLive = true;
    buttonDown = true;

    if (kind == Tool::points)
        pressPoints (e);
    else if (kind == Tool::pencil)
        pressPencil (e);
    else if (kind == Tool::step)
        pressStep (e);
    else
        pressSelect (e);
}

void WaveformEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (loopHandles.grabbed >= 0)
    {
        loopHandles.lastPoint = e.position;
        loopHandles.placeGrabbed (e.mods);
        repaint();
        return;
    }

    if (! buttonDown || ! pressLive)
        return;

    if (pressKind == Tool::points)
    {
        if (pointDrag == 1)
            movePoint (e);
        else if (pointDrag == 2)
            bendCurve (e);
    }
    else if (pressKind == Tool::pencil)
    {
        continuePencil (e);
    }
    else if (pressKind == Tool::step && stepDragActive)
    {
        continueStepDrag (e);
    }
    else if (pressKind == Tool::select)
    {
        dragSelect (e);
    }
}

void WaveformEditor::mouseUp (const juce::MouseEvent& e)
{
    if (loopHandles.mouseUp())
    {
        hoverLoopHandle (e.position);
        repaint();
        return;
    }

    const auto wasDown = buttonDown;
    buttonDown = false;
    pointerInside = getLocalBounds().toFloat().contains (e.position);
    updateEffectiveTool (e.mods);

    if (! wasDown || ! pressLive)
        return;

    if (pressKind == Tool::points)
        releasePoints();
    else if (pressKind == Tool::pencil)
        releasePencil();
    else if (pressKind == Tool::step)
        releaseStep();
    else
        releaseSelect();
}

void WaveformEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (loopHandles.mouseDoubleClick (e))
    {
        repaint();
        return;
    }

    if (! pressLive || pressKind == Tool::step || pressKind == Tool::select)
        return;

    processor.getController().cancelLiveEdit();
    pointDrag = 0;
    dragIndex = -1;
    pencilActive = pencilLine = pencilShift = false;
    pencilStroke.clear();

    if (pressKind == Tool::points && e.mods.isAltDown())
        straightenAt (e.position);
    else
        addPointAt (e);
}

//==============================================================================
// Points

void WaveformEditor::pressPoints (const juce::MouseEvent& e)
{
    const auto index = pointAt (e.position);
    const auto n = static_cast<int> (points.size());

    if (e.mods.isPopupMenu())
    {
        if (index > 0 && index < n - 1)
        {
            const auto keepLeft = points[static_cast<size_t> (index)].t <= 0.5f;
            points.erase (points.begin() + index);
            mirrorPoints (keepLeft);
            focusPoint = hoverIndex = -1;
            commitEdit ("Delete Point");
            repaint();
        }
        return;
    }

    if (index >= 0)
    {
        const auto t = points[static_cast<size_t> (index)].t;
        pointDrag = 1;
        dragIndex = focusPoint = index;
        leftHalf = t <= 0.5f;
        atMiddle = std::abs (t - 0.5f) < 1.0e-4f;
        processor.getController().beginLiveEdit();
        return;
    }

    if (! e.mods.isAltDown())
        return;

    const auto segment = hitTestSegment (e.position);
    if (segment < 0)
        return;

    const auto& a = points[static_cast<size_t> (segment)];
    const auto& b = points[static_cast<size_t> (segment + 1)];
    pointDrag = 2;
    dragIndex = segment;
    leftHalf = (a.t + b.t) / 2.0f <= 0.5f;
    curveAtPress = a.c;
    pressY = e.getPosition().y;
    curveSign = a.v > b.v ? -1.0f : 1.0f;
    processor.getController().beginLiveEdit();
}

void WaveformEditor::movePoint (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (points.size());
    if (dragIndex < 0 || dragIndex >= n)
        return;

    auto& point = points[static_cast<size_t> (dragIndex)];
    auto value = screenToValue (e.position);
    const auto snap = snapping (e.mods);
    const auto mirror = mirrorOn();

    if (dragIndex > 0 && dragIndex < n - 1)
    {
        auto lo = points[static_cast<size_t> (dragIndex - 1)].t + pointGap;
        auto hi = points[static_cast<size_t> (dragIndex + 1)].t - pointGap;
        if (mirror)
        {
            if (atMiddle)
                lo = hi = 0.5f;
            else if (leftHalf)
                hi = std::min (hi, 0.499f);
            else
                lo = std::max (lo, 0.501f);
        }

        auto t = std::clamp (value.x, lo, std::max (lo, hi));
        if (snap && gridX() > 0)
            t = std::clamp (onGrid (t, gridX()), lo, std::max (lo, hi));
        point.t = t;
    }

    auto v = value.y;
    if (snap && gridY() > 0)
        v = onGrid (v, gridY());
    point.v = std::clamp (v, 0.0f, 1.0f);

    if (mirror)
    {
        const auto movedT = point.t;
        mirrorPoints (leftHalf);
        dragIndex = indexNearest (movedT);
    }

    focusPoint = dragIndex;
    processor.getController().previewWavePoints (points);
    repaint();
}

void WaveformEditor::bendCurve (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (points.size());
    if (dragIndex < 0 || dragIndex >= n - 1)
        return;

    auto& point = points[static_cast<size_t> (dragIndex)];
    point.c = std::clamp (curveAtPress + static_cast<float> (pressY - e.getPosition().y) * curveSign / bendTravelPx, -1.0f, 1.0f);

    if (mirrorOn())
    {
        const auto startT = point.t;
        mirrorPoints (leftHalf);
        dragIndex = std::min (indexNearest (startT), static_cast<int> (points.size()) - 2);
    }

    processor.getController().previewWavePoints (points);
    repaint();
}

void WaveformEditor::releasePoints()
{
    if (pointDrag == 2)
        processor.getController().commitLiveEdit ("Bend Curve");
    else if (pointDrag == 1)
        processor.getController().commitLiveEdit ("Move Point");

    pointDrag = 0;
    dragIndex = -1;
    repaint();
}

void WaveformEditor::nudgePoint (int index, int dx, int dy, bool fine)
{
    const auto n = static_cast<int> (points.size());
    if (index < 0 || index >= n)
        return;

    const auto mirror = mirrorOn();
    auto& point = points[static_cast<size_t> (index)];
    const auto tBefore = point.t;

    if (dx != 0 && index > 0 && index < n - 1 && ! (mirror && std::abs (point.t - 0.5f) < 1.0e-4f))
    {
        auto lo = points[static_cast<size_t> (index - 1)].t + pointGap;
        auto hi = points[static_cast<size_t> (index + 1)].t - pointGap;
        if (mirror)
        {
            if (point.t <= 0.5f)
                hi = std::min (hi, 0.499f);
            else
                lo = std::max (lo, 0.501f);
        }
        const auto step = fine ? 1.0f / 256.0f : (gridX() > 0 ? 1.0f / static_cast<float> (gridX()) : 1.0f / 64.0f);
        point.t = std::clamp (point.t + static_cast<float> (dx) * step, lo, std::max (lo, hi));
    }

    const auto stepV = fine ? 1.0f / 256.0f : (gridY() > 0 ? 1.0f / static_cast<float> (gridY()) : 1.0f / 64.0f);
    point.v = std::clamp (point.v + static_cast<float> (dy) * stepV, 0.0f, 1.0f);

    const auto tAfter = point.t;
    mirrorPoints (tBefore <= 0.5f);

    focusPoint = indexNearest (tAfter);
    if (hoverIndex >= 0)
        hoverIndex = focusPoint;

    commitEdit ("Nudge Point");
    repaint();
}

void WaveformEditor::straightenAt (juce::Point<float> p)
{
    const auto segment = hitTestSegment (p);
    if (segment < 0 || juce::exactlyEqual (points[static_cast<size_t> (segment)].c, 0.0f))
        return;

    const auto middle = (points[static_cast<size_t> (segment)].t + points[static_cast<size_t> (segment + 1)].t) / 2.0f;
    points[static_cast<size_t> (segment)].c = 0.0f;
    mirrorPoints (middle <= 0.5f);
    commitEdit ("Straighten Curve");
    repaint();
}

void WaveformEditor::addPointAt (const juce::MouseEvent& e)
{
    auto value = screenToValue (e.position);
    if (snapping (e.mods))
    {
        if (gridX() > 0)
            value.x = onGrid (value.x, gridX());
        if (gridY() > 0)
            value.y = onGrid (value.y, gridY());
    }
    const auto t = std::clamp (value.x, 0.0f, 1.0f);
    const auto v = std::clamp (value.y, 0.0f, 1.0f);

    auto result = points.empty() ? WaveConstruction::flatLine() : points;

    // The new point {t, v, 0} goes after every point at or before t, unless a point lies at t.
    const auto sameAs = [&result, t]
    {
        return std::find_if (result.begin(), result.end(), [t] (const Breakpoint& b) { return std::abs (b.t - t) <= sameTime; });
    };
    const auto insertNew = [&result, t, v]
    {
        const auto after = std::upper_bound (result.begin(), result.end(), t, [] (float x, const Breakpoint& b) { return x < b.t; });
        return result.insert (after, Breakpoint { t, v, 0.0f });
    };

    if (pressKind == Tool::pencil)
    {
        // A spike: the curve is kept outside t -/+ one grid column, straight to the new point.
        const auto half = gridX() > 0 ? 1.0f / static_cast<float> (gridX()) : 1.0f / 8.0f;
        const auto hiT = result[static_cast<size_t> (WaveConstruction::pointOnCurveAt (result, std::min (t + half, 1.0f)))].t;
        const auto loIndex = WaveConstruction::pointOnCurveAt (result, std::max (t - half, 0.0f));
        const auto loT = result[static_cast<size_t> (loIndex)].t;
        result[static_cast<size_t> (loIndex)].c = 0.0f;
        result.erase (std::remove_if (result.begin(), result.end(),
                                      [loT, hiT] (const Breakpoint& b) { return b.t > loT + sameTime && b.t < hiT - sameTime; }),
                      result.end());

        if (const auto same = sameAs(); same != result.end())
            same->v = v;
        else
            insertNew();
    }
    else
    {
        auto at = sameAs();
        if (at != result.end())
            at->v = v;
        else
            at = insertNew();

        at->c = 0.0f;
        if (at != result.begin())
            std::prev (at)->c = 0.0f;
    }

    if (mirrorOn())
        result = WaveMirror::symmetric (result, t <= 0.5f);

    // Past the wave's 256 points the controller would cut the points latest in the cycle, the
    // cycle's end among them: such an add is refused.
    if (static_cast<int> (result.size()) > WaveShape::maxPoints)
        return;

    points = std::move (result);
    focusPoint = indexNearest (t);
    commitEdit ("Add Point");
    repaint();
}

//==============================================================================
// Pencil

void WaveformEditor::pressPencil (const juce::MouseEvent& e)
{
    pencilActive = true;
    pencilShift = e.mods.isShiftDown();
    pencilLine = e.mods.isAltDown();
    pencilStart = screenToValue (e.position);
    pencilStroke = { pencilStart };
    processor.getController().beginLiveEdit();
}

void WaveformEditor::continuePencil (const juce::MouseEvent& e)
{
    if (! pencilActive)
        return;

    const auto value = screenToValue (e.position);
    if (pencilLine)
    {
        pencilStroke.clear();
        for (int k = 0; k < pencilLineSamples; ++k)
            pencilStroke.push_back (pencilStart + (value - pencilStart) * (static_cast<float> (k) / static_cast<float> (pencilLineSamples - 1)));
    }
    else
    {
        pencilStroke.push_back (value);
    }

    pencilShift = e.mods.isShiftDown();

    const auto stroke = strokeToCommit();
    if (! stroke.empty() && processor.getController().getLiveEdit() != nullptr)
        processor.getController().previewPencilStroke (stroke, mirrorOn());

    repaint();
}

std::vector<juce::Point<float>> WaveformEditor::strokeToCommit() const
{
    if (pencilShift || pencilLine || ! processor.getViewSettings().waveSnap())
        return pencilStroke;

    const auto gx = gridX(), gy = gridY();
    const auto level = [gy] (float v) { return gy > 0 ? onGrid (v, gy) : v; };

    std::vector<juce::Point<float>> result;
    if (gx < 1)
    {
        for (const auto& p : pencilStroke)
            result.push_back ({ p.x, level (p.y) });
        return result;
    }

    std::vector<std::optional<float>> columns (static_cast<size_t> (gx + 1));
    for (const auto& p : pencilStroke)
    {
        const auto column = static_cast<int> (std::round (std::clamp (p.x, 0.0f, 1.0f) * static_cast<float> (gx)));
        columns[static_cast<size_t> (column)] = level (p.y);
    }

    for (int c = 0; c <= gx; ++c)
        if (const auto& v = columns[static_cast<size_t> (c)]; v.has_value())
            result.push_back ({ static_cast<float> (c) / static_cast<float> (gx), *v });
    return result;
}

void WaveformEditor::releasePencil()
{
    processor.getController().commitLiveEdit (pencilLine ? "Draw Line" : "Pencil Stroke");
    pencilActive = pencilLine = false;
    pencilStroke.clear();
    syncFromController();
}

//==============================================================================
// Step

WaveformEditor::StepTarget WaveformEditor::stepTargetAt (const juce::MouseEvent& e) const
{
    const auto plot = plotArea();
    const auto n = stepColumns();

    auto level = plot.getHeight() > 0.0f ? std::clamp ((plotTop + plot.getHeight() - e.position.y) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    if (snapping (e.mods) && gridY() > 0)
        level = onGrid (level, gridY());

    const auto u = plot.getWidth() > 0.0f ? std::clamp ((e.position.x - plotLeft) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const auto column = std::clamp (static_cast<int> (std::floor (static_cast<float> (n) * u)), 0, std::max (n, 1) - 1);
    return { column, level };
}

void WaveformEditor::pressStep (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    const auto n = std::clamp (stepColumns(), 1, maxStepColumns);
    stepDragActive = true;
    lastStepTarget.reset();
    stepBaseWave = processor.getController().getState().wave.points();

    stepLevels.resize (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        stepLevels[static_cast<size_t> (i)] = WaveShape::evaluate (stepBaseWave, (i + 0.5) / n);
    stepLevelsAtPress = stepLevels;
    stepTouched.assign (static_cast<size_t> (n), false);

    stepPressTarget = stepTargetAt (e);
    stepDragShape = stepShape == WaveSteps::Shape::Paint && e.mods.isAltDown() ? WaveSteps::Shape::Ramp : stepShape;
    stepSeed = random.nextInt();
    processor.getController().beginLiveEdit();
    continueStepDrag (e);
}

void WaveformEditor::continueStepDrag (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (stepLevels.size());
    if (! stepDragActive || n == 0)
        return;

    const auto p = stepTargetAt (e);
    const auto snapY = snapping (e.mods) ? gridY() : 0;
    const auto m = n - 1;
    const auto limit = [m] (int c) { return std::clamp (c, 0, m); };
    const auto finish = [snapY] (float level) { return std::clamp (snapY > 0 ? onGrid (level, snapY) : level, 0.0f, 1.0f); };

    if (stepDragShape != WaveSteps::Shape::Paint)
    {
        stepLevels = stepLevelsAtPress;
        stepTouched.assign (static_cast<size_t> (n), false);

        const auto s = limit (stepPressTarget.has_value() ? stepPressTarget->column : p.column);
        const auto end = limit (p.column);
        const auto count = std::abs (end - s);
        auto from = stepPressTarget.has_value() ? stepPressTarget->level : p.level;
        auto to = p.level;

        if (stepDragShape == WaveSteps::Shape::Random && std::abs (to - from) < 0.5f)
        {
            const auto o = std::clamp ((from + to - 0.5f) / 2.0f, 0.0f, 0.5f);
            if (from <= to)
                from = o, to = o + 0.5f;
            else
                from = o + 0.5f, to = o;
        }

        for (int j = 0; j <= count; ++j)
        {
            const auto column = end < s ? s - j : s + j;
            const auto shaped = from + stampAt (stepDragShape, j, count, stepSeed) * (to - from);
            stepLevels[static_cast<size_t> (column)] = std::clamp (snapY > 0 ? onGrid (shaped, snapY) : shaped, 0.0f, 1.0f);
        }
        for (int c = std::min (s, end); c <= std::max (s, end); ++c)
            stepTouched[static_cast<size_t> (c)] = true;
    }
    else
    {
        const auto q = lastStepTarget.value_or (p);
        const auto s = limit (q.column);
        const auto end = limit (p.column);
        const auto count = std::abs (end - s);

        for (int j = 0; j <= count; ++j)
        {
            const auto column = end < s ? s - j : s + j;
            const auto level = s == end ? p.level : q.level + (static_cast<float> (j) / static_cast<float> (count)) * (p.level - q.level);
            stepLevels[static_cast<size_t> (column)] = finish (level);
        }
        for (int c = std::min (s, end); c <= std::max (s, end); ++c)
            stepTouched[static_cast<size_t> (c)] = true;
    }

    if (mirrorOn() && n >= 2)
    {
        const auto leftToRight = 2 * p.column < n;
        for (int k = 0; k < n / 2; ++k)
        {
            const auto from = static_cast<size_t> (leftToRight ? k : n - 1 - k);
            const auto to = static_cast<size_t> (leftToRight ? n - 1 - k : k);
            stepLevels[to] = stepLevels[from];
            stepTouched[to] = stepTouched[from];
        }
    }

    stepHover = p;
    lastStepTarget = p;
    points = WaveSteps::spliceSteps (WaveShape (stepBaseWave), stepLevels, stepTouched).points();
    processor.getController().previewWavePoints (points);
    repaint();
}

void WaveformEditor::releaseStep()
{
    if (! stepDragActive)
        return;

    const auto label = stepDragShape == WaveSteps::Shape::Paint ? juce::String ("Step Edit")
                                                                : "Step " + juce::String (WaveSteps::labelOf (stepDragShape));
    processor.getController().commitLiveEdit (label);
    stepDragActive = false;
    lastStepTarget.reset();
    stepPressTarget.reset();
    stepLevels.clear();
    stepLevelsAtPress.clear();
    stepTouched.clear();
    syncFromController();
}

//==============================================================================
// Keys

bool WaveformEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto character = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    if (plainKey (mods))
    {
        if (character == 'h' || character == 'r')
            return applyEdit (Edit::flipHorizontal), true;
        if (character == 'f')
            return applyEdit (Edit::flipVertical), true;
        if (character == 'l')
            return applyEdit (Edit::straightenCurves), true;
        if (character == 's')
            return applyEdit (Edit::simplify), true;
    }

    const auto cmdAlone = ClickModifiers::cmd (mods) && ! mods.isShiftDown() && ! mods.isAltDown() && ! mods.isCtrlDown();
    if (cmdAlone && character == 'a' && (effectiveTool == Tool::select || selectTool.hasSelection()) && selectTool.isIdle()
        && chosenTool == Tool::select)
    {
        selectAll();
        return true;
    }

    const auto code = key.getKeyCode();
    const auto isArrow = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey
                         || code == juce::KeyPress::rightKey;

    const auto isDelete = code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey;
    if ((isArrow || isDelete || code == juce::KeyPress::escapeKey) && selectTool.hasSelection() && selectTool.isIdle())
    {
        selectTool.dropIfStale (points);
        if (selectTool.hasSelection())
        {
            const auto dx = code == juce::KeyPress::rightKey ? 1 : (code == juce::KeyPress::leftKey ? -1 : 0);
            const auto dy = code == juce::KeyPress::upKey ? 1 : (code == juce::KeyPress::downKey ? -1 : 0);

            if (isDelete)
                applyEdit (Edit::deletePoints);
            else if (code == juce::KeyPress::escapeKey)
                selectTool.drop();
            else if (dx != 0 && selectTool.selected.size() == points.size())
                wrapCycle (dx, mods.isShiftDown());
            else
                nudgeSelection (dx, dy, mods.isShiftDown());
            repaint();
            return true;
        }
    }

    if (isArrow && chosenTool == Tool::points && pointDrag == 0)
    {
        const auto target = hoverIndex >= 0 ? hoverIndex : focusPoint;
        if (target >= 0 && target < static_cast<int> (points.size()))
        {
            const auto dx = code == juce::KeyPress::rightKey ? 1 : (code == juce::KeyPress::leftKey ? -1 : 0);
            const auto dy = code == juce::KeyPress::upKey ? 1 : (code == juce::KeyPress::downKey ? -1 : 0);
            nudgePoint (target, dx, dy, mods.isShiftDown());
        }
        return true;
    }

    return false;
}

//==============================================================================
// Selection

void WaveformEditor::pressSelect (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    if (selectTool.pressAt (e.position, plotArea(), points))
    {
        processor.getController().beginLiveEdit();
        selectTool.liveEdit = true;
    }
    repaint();
}

void WaveformEditor::dragSelect (const juce::MouseEvent& e)
{
    const auto state = selectTool.selectDrag;
    if (state == WaveSelectTool::lassoDrag || state == WaveSelectTool::marqueeDrag)
    {
        selectTool.pickTo (e.position);
        repaint();
        return;
    }

    if (! selectTool.isTransforming())
        return;

    const auto snap = snapping (e.mods);
    const auto constrain = e.mods.isShiftDown() && chosenTool == Tool::select;
    selectTool.currentPoint = e.position;

    if (state == WaveSelectTool::moveDrag)
        selectTool.dragMemory = selectTool.moved (e.position, snap, gridX(), gridY());
    else if (state == WaveSelectTool::scaleDrag)
        selectTool.dragMemory = selectTool.scaled (e.position, snap, constrain, gridX(), gridY());
    else
        selectTool.dragMemory = selectTool.tilted (e.position, constrain);

    showWithSelection (selectTool.placed (selectTool.dragMemory), selectTool.selected);
    processor.getController().previewWavePoints (points);
    repaint();
}

void WaveformEditor::releaseSelect()
{
    const auto state = selectTool.selectDrag;

    if (state == WaveSelectTool::lassoDrag || state == WaveSelectTool::marqueeDrag)
    {
        selectTool.finishPick (points);
    }
    else
    {
        selectTool.selectDrag = WaveSelectTool::idle;
        finishTransform (state);
    }

    updateCursorAt (getMouseXYRelative().toFloat());
    repaint();
}

void WaveformEditor::finishTransform (int state)
{
    const auto changed = points != selectTool.pointsAtPress;
    juce::String label;
    if (state == WaveSelectTool::moveDrag || state == WaveSelectTool::scaleDrag || state == WaveSelectTool::tiltDrag)
    {
        if (changed)
        {
            selectTool.archiveMemory();
            selectTool.memory = selectTool.dragMemory;
        }
        label = state == WaveSelectTool::moveDrag ? "Move Points" : (state == WaveSelectTool::scaleDrag ? "Scale Points" : "Tilt Points");
    }

    if (! selectTool.liveEdit)
        return;

    selectTool.liveEdit = false;
    if (changed && label.isNotEmpty())
        processor.getController().commitLiveEdit (label);
    else
        processor.getController().cancelLiveEdit();
    syncFromController();
}

void WaveformEditor::selectAll()
{
    setTool (Tool::select);
    selectTool.archiveMemory();
    selectTool.selected.resize (points.size());
    std::iota (selectTool.selected.begin(), selectTool.selected.end(), 0);
    selectTool.memory = {};
    selectTool.remember (points);
    repaint();
}

void WaveformEditor::syncSelecting (const std::vector<int>& indices)
{
    points = processor.getController().getState().wave.points();
    selectTool.reselect (indices, points);
    if (focusPoint >= static_cast<int> (points.size()))
        focusPoint = -1;
    repaint();
}

void WaveformEditor::showWithSelection (std::vector<Breakpoint> newPoints, const std::vector<int>& indices)
{
    points = std::move (newPoints);

    const auto n = static_cast<int> (points.size());
    const auto inside = [n] (int i) { return i >= 0 && i < n; };
    const auto keepLeft = [&] (const std::vector<int>& chosen)
    {
        if (chosen.empty() || ! inside (chosen.front()) || ! inside (chosen.back()))
            return true;
        return (points[static_cast<size_t> (chosen.front())].t + points[static_cast<size_t> (chosen.back())].t) / 2.0f <= 0.5f;
    };

    if (! selectTool.isIdle())
    {
        // Mid-drag the indices stay those of the points at the press.
        mirrorPoints (keepLeft (selectTool.selected));
    }
    else if (mirrorOn())
    {
        std::vector<float> times;
        for (const auto i : indices)
            if (inside (i))
                times.push_back (points[static_cast<size_t> (i)].t);

        mirrorPoints (keepLeft (indices));

        std::vector<int> found;
        for (const auto t : times)
            found.push_back (indexNearest (t));
        std::sort (found.begin(), found.end());
        found.erase (std::unique (found.begin(), found.end()), found.end());
        selectTool.reselect (std::move (found), points);
    }
    else
    {
        selectTool.reselect (indices, points);
    }

    if (focusPoint >= static_cast<int> (points.size()))
        focusPoint = -1;
    repaint();
}

void WaveformEditor::updateCursorAt (juce::Point<float> p)
{
    const auto plot = plotArea();
    const auto grabbed = selectTool.grabs (p, points, plot);

    if (chosenTool == Tool::points && ! grabbed && pointAt (p) >= 0)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor); // a Shift press there moves the point
        return;
    }

    if (effectiveTool == Tool::select || grabbed)
    {
        if (! grabbed)
        {
            setMouseCursor (SelectCursors::makeMarqueeCursor());
            return;
        }

        const auto box = selectTool.selectionBox (points, plot);
        if (p.getDistanceFrom (WaveSelectTool::knobOf (box, plot)) <= 7.0f)
        {
            setMouseCursor (SelectCursors::makeRotateCursor());
        }
        else if (const auto h = selectTool.handleAt (p, box))
        {
            using C = juce::MouseCursor;
            if (h->dx != 0 && h->dy != 0)
                setMouseCursor (h->dx == h->dy ? (h->dx < 0 ? C::TopLeftCornerResizeCursor : C::BottomRightCornerResizeCursor)
                                               : (h->dx > 0 ? C::TopRightCornerResizeCursor : C::BottomLeftCornerResizeCursor));
            else
                setMouseCursor (h->dx == 0 ? C::UpDownResizeCursor : C::LeftRightResizeCursor);
        }
        else
        {
            setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
        }
        return;
    }

    if (chosenTool == Tool::select)
        setMouseCursor (SelectCursors::makeMarqueeCursor());
    else if (chosenTool == Tool::points)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else
        setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

float WaveformEditor::keyStep (bool fine, int divisions)
{
    if (fine)
        return 1.0f / 256.0f;
    return divisions > 0 ? 1.0f / static_cast<float> (divisions) : 1.0f / 64.0f;
}

void WaveformEditor::nudgeSelection (int dx, int dy, bool fine)
{
    const juce::Point<float> wished { static_cast<float> (dx) * keyStep (fine, gridX()), static_cast<float> (dy) * keyStep (fine, gridY()) };
    const auto delta = WaveSelection::clampMove (points, selectTool.selected, wished);
    if (delta.isOrigin())
        return;

    if (! selectTool.matches (selectTool.memory, points))
        selectTool.remember (points);

    selectTool.pointsAtPress = points;
    selectTool.dragStartMemory = selectTool.memory;
    selectTool.archiveMemory();
    selectTool.memory.memory.transform = selectTool.memory.memory.transform.followedBy (juce::AffineTransform::translation (delta));
    showWithSelection (selectTool.placed (selectTool.memory), selectTool.selected);
    commitEdit ("Nudge Points");
    repaint();
}

void WaveformEditor::wrapCycle (int dx, bool fine)
{
    const auto shift = static_cast<double> (dx) * static_cast<double> (keyStep (fine, gridX()));
    const auto s = static_cast<float> (shift - std::floor (shift));
    if (s <= 1.0e-6f || s >= 0.999999f || points.size() < 2)
        return;

    const auto result = WaveformEditor::wrapped (points, s);
    if (! result.has_value() || *result == points)
        return;

    points = *result;
    selectTool.archiveMemory();
    selectTool.selected.resize (points.size());
    std::iota (selectTool.selected.begin(), selectTool.selected.end(), 0);
    selectTool.memory = {};
    selectTool.remember (points);
    commitEdit ("Wrap Waveform");
    repaint();
}

std::optional<std::vector<Breakpoint>> WaveformEditor::wrapped (const std::vector<Breakpoint>& source, float s)
{
    auto w = source;
    if (w.front().t > 0.0f)
        w.insert (w.begin(), Breakpoint { 0.0f, w.front().v, 0.0f });
    if (w.back().t < 1.0f)
        w.push_back (Breakpoint { 1.0f, w.back().v, 0.0f });

    const auto cut = 1.0f - s;
    float firstValue = 0.0f, lastValue = 0.0f, firstCurve = 0.0f;

    const auto atCut = [cut] (const Breakpoint& b) { return juce::exactlyEqual (b.t, cut); };
    const auto firstAt = std::find_if (w.begin(), w.end(), atCut);
    if (firstAt != w.end())
    {
        const auto lastAt = std::find_if (w.rbegin(), w.rend(), atCut);
        firstValue = lastAt->v;
        firstCurve = lastAt->c;
        lastValue = firstAt->v;
    }
    else
    {
        // The segment holding the cut is split: the part before keeps its curve, the part after
        // gets the curve whose midpoint matches the rest of the bend.
        const auto after = std::find_if (w.begin(), w.end(), [cut] (const Breakpoint& b) { return b.t > cut; });
        const auto& b = *after;
        const auto& a = *std::prev (after);
        const auto f = b.t > a.t ? std::clamp ((cut - a.t) / (b.t - a.t), 0.0f, 1.0f) : 0.0f;
        const auto c = a.c;
        const auto p = std::pow (2.0f, -2.0f * c);
        const auto bent = std::abs (c) >= 0.001f;
        const auto value = a.v + (b.v - a.v) * (bent ? std::pow (f, p) : f);

        firstValue = lastValue = value;
        firstCurve = c;
        if (bent && f > 0.0f)
        {
            const auto h = std::pow (f, p);
            if (1.0f - h <= 1.0e-6f)
            {
                firstCurve = 0.0f;
            }
            else
            {
                const auto i = std::clamp ((std::pow ((f + 1.0f) / 2.0f, p) - h) / (1.0f - h), 1.0e-4f, 0.9999f);
                const auto ln2 = std::log (2.0f);
                firstCurve = std::clamp (std::log (std::log (i) / -ln2) / (-2.0f * ln2), -1.0f, 1.0f);
            }
        }
    }

    std::vector<Breakpoint> result;
    result.reserve (w.size() + 2);
    result.push_back ({ 0.0f, firstValue, firstCurve });
    for (const auto& b : w)
        if (b.t > cut)
            result.push_back ({ b.t - cut, b.v, b.c });
    for (const auto& b : w)
        if (b.t < cut)
            result.push_back ({ b.t + s, b.v, b.c });
    result.push_back ({ 1.0f, lastValue, 0.0f });

    // Where the old ends meet again they may lie on one spot: one of them goes.
    for (size_t i = 0; i + 1 < result.size(); ++i)
    {
        if (std::abs (result[i].t - result[i + 1].t) < 1.0e-6f && std::abs (result[i].v - result[i + 1].v) < 1.0e-6f)
        {
            result[i].c = result[i + 1].c;
            result.erase (result.begin() + static_cast<std::ptrdiff_t> (i) + 1);
            break;
        }
    }

    if (static_cast<int> (result.size()) > WaveShape::maxPoints)
        return std::nullopt;
    return result;
}

void WaveformEditor::applyEdit (Edit edit)
{
    selectTool.dropIfStale (points);
    const auto n = static_cast<int> (points.size());
    if (n < 2)
        return;

    const auto& selected = selectTool.selected;
    const auto any = ! selected.empty();
    auto result = points;
    std::vector<int> selection = selected;
    juce::String label;

    switch (edit)
    {
        case Edit::flipHorizontal:
        {
            const auto a = any ? selected.front() : 0, b = any ? selected.back() : n - 1;
            const auto sum = points[static_cast<size_t> (a)].t + points[static_cast<size_t> (b)].t;
            for (int i = a; i <= b; ++i)
            {
                const auto j = a + b - i;
                auto& to = result[static_cast<size_t> (i)];
                const auto& from = points[static_cast<size_t> (j)];
                to.t = std::clamp (sum - from.t, 0.0f, 1.0f);
                to.v = from.v;
                to.c = i < b ? -points[static_cast<size_t> (j - 1)].c : points[static_cast<size_t> (b)].c;
            }
            for (auto& k : selection)
                k = a + b - k;
            std::sort (selection.begin(), selection.end());
            label = "Flip Horizontal";
            break;
        }

        case Edit::flipVertical:
        {
            std::vector<int> chosen = selected;
            if (! any)
            {
                chosen.resize (points.size());
                std::iota (chosen.begin(), chosen.end(), 0);
            }
            float lo = 1.0f, hi = 0.0f;
            for (const auto i : chosen)
            {
                lo = std::min (lo, points[static_cast<size_t> (i)].v);
                hi = std::max (hi, points[static_cast<size_t> (i)].v);
            }
            for (const auto i : chosen)
                result[static_cast<size_t> (i)].v = std::clamp (lo + hi - points[static_cast<size_t> (i)].v, 0.0f, 1.0f);
            label = "Flip Vertical";
            break;
        }

        case Edit::straightenCurves:
        {
            for (int i = 0; i < n; ++i)
            {
                const auto inSelection = [&] (int k) { return std::binary_search (selected.begin(), selected.end(), k); };
                if (! any || (i + 1 < n && inSelection (i) && inSelection (i + 1)))
                    result[static_cast<size_t> (i)].c = 0.0f;
            }
            if (result == points)
                return;
            label = "Straighten Curves";
            break;
        }

        case Edit::deletePoints:
        {
            if (! any)
                return;
            result.clear();
            for (int i = 0; i < n; ++i)
                if (i == 0 || i == n - 1 || ! std::binary_search (selected.begin(), selected.end(), i))
                    result.push_back (points[static_cast<size_t> (i)]);
            selection.clear();
            label = "Delete Points";
            break;
        }

        case Edit::simplify:
        {
            const auto a = any ? selected.front() : 0, b = any ? selected.back() : n - 1;
            result = WaveSimplify::simplified (points, a, b, WaveSimplify::defaultTolerance);
            const auto removed = n - static_cast<int> (result.size());
            if (removed == 0)
                return;
            selection.clear();
            for (int i = a; any && i <= b - removed; ++i)
                selection.push_back (i);
            label = "Simplify";
            break;
        }

        default:
            return;
    }

    showWithSelection (std::move (result), selection);
    commitEdit (label);
    repaint();
}

//==============================================================================
// Loop handles

std::optional<std::array<LoopOverlay::EndSpot, 2>> WaveformEditor::loopEndSpots() const
{
    const auto plot = plotArea();
    const auto window = LoopOverlay::read (processor, processor.getController().getActiveIndex());
    const auto [s, e] = window;
    const auto full = isFullWindow (window);
    const auto font = Theme::monoAtPoint (8.0f, false);

    const auto spotOf = [&] (double value, bool tagRight)
    {
        const auto x = static_cast<float> (std::round (std::clamp (value, 0.0, 1.0) * plot.getWidth() + plotLeft)) + 0.5f;
        LoopOverlay::EndSpot spot;
        spot.marker = { x - 4.0f, plotTop, 8.0f, full ? 16.0f : plot.getHeight() };
        if (! full)
        {
            const auto text = juce::String (static_cast<int> (std::nearbyint (value * 100.0))) + "%"; // halves to even
            const auto tw = juce::GlyphArrangement::getStringWidth (font, text) + 6.0f;
            const auto centre = x + (tagRight ? 1.0f : -1.0f) * (tw / 2.0f + 6.0f);
            const auto left = std::clamp (centre - tw / 2.0f, plotLeft, std::max (plotLeft, plotLeft + plot.getWidth() - tw));
            spot.tag = { left, 8.0f, tw, 12.0f };
        }
        return spot;
    };

    return std::array<LoopOverlay::EndSpot, 2> { spotOf (s, s <= e), spotOf (e, ! (s < e)) };
}

double WaveformEditor::loopFractionAt (juce::Point<float> p) const
{
    const auto w = plotArea().getWidth();
    return w > 0.0f ? std::clamp ((p.x - plotLeft) / w, 0.0f, 1.0f) : 0.0;
}

bool WaveformEditor::loopHitVeto (juce::Point<float> p) const
{
    return chosenTool == Tool::points && isFullWindow (LoopOverlay::read (processor, processor.getController().getActiveIndex()))
           && pointAt (p) >= 0;
}

//==============================================================================
// Timer and readout

std::vector<LanePlayheads::Dot> WaveformEditor::laneDots() const
{
    const auto plot = plotArea();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto live = processor.readLiveValues();
    const auto settings = processor.readSettings();
    const auto& controller = processor.getController();
    const auto& drawings = controller.getDrawingState().drawings;
    const auto active = controller.getActiveIndex();
    const auto ink = LaneInk::layerKey (processor, TovrelMode::lfo);

    const auto engineOf = [&] (int lane)
    {
        return lane >= 0 && lane < EngineSettings::numLanes ? std::clamp (settings.lanes[static_cast<size_t> (lane)].engine, 0, 3) : active;
    };
    const auto onPlot = [&] (float x, float y) { return juce::Point<float> { plotLeft + x * pw, plotTop + ph - y * ph }; };

    const LanePlayheads::Mapping sameMode = [&] (int lane, float p) -> std::optional<juce::Point<float>>
    {
        if (lane >= 0 && lane < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (lane)])
            return onPlot (p, live.laneOutputs[static_cast<size_t> (lane)]);

        const auto& wave = drawings[static_cast<size_t> (engineOf (lane))].wave;
        return onPlot (p, wave.evaluate (std::min (p, 0.99999f)));
    };

    const LanePlayheads::Mapping otherMode = [&] (int lane, float p) -> std::optional<juce::Point<float>>
    {
        const auto engine = engineOf (lane);
        const auto& gesture = drawings[static_cast<size_t> (engine)].gesture;
        if (ink.gestureBehind[static_cast<size_t> (engine)] <= 0.0f || gesture.size() == 0)
            return std::nullopt;

        if (lane >= 0 && lane < EngineSettings::numLanes && live.laneOutputValid[static_cast<size_t> (lane)])
            return onPlot (live.laneOutputX[static_cast<size_t> (lane)], live.laneOutputY[static_cast<size_t> (lane)]);

        const auto n = gesture.size();
        const auto index = std::clamp (static_cast<int> (std::round (p * static_cast<float> (n - 1))), 0, n - 1);
        return onPlot (gesture.x[static_cast<size_t> (index)], gesture.y[static_cast<size_t> (index)]);
    };

    return LanePlayheads::placeDots (processor, TovrelMode::lfo, sameMode, otherMode);
}

void WaveformEditor::timerCallback()
{
    // The engine card hides the canvas of the other engine type: nothing of it is seen, and its
    // trails would join the places from before it was hidden to the new ones.
    if (getParentComponent() != nullptr && ! isVisible())
    {
        laneTrails.clear();
        return;
    }

    const auto dots = laneDots();

    for (const auto& dot : dots)
        for (const auto lane : dot.lanes)
        {
            if (lane < 0 || lane >= EngineSettings::numLanes)
                continue;

            const auto k = static_cast<size_t> (lane);
            if (lastLanePositionValid[k])
            {
                const auto step = dot.position - lastLanePosition[k];
                if (! juce::exactlyEqual (step, 0.0f) && std::abs (step) < 0.25f) // larger steps are loop wraps
                    laneBackwards[k] = step < 0.0f;
            }
            lastLanePosition[k] = dot.position;
            lastLanePositionValid[k] = true;
        }

    // Only lanes feed the trails: the engine's own dot, which lists none, leaves them alone.
    laneTrails.update (dots, processor.readLiveValues().laneOutputValid);
    repaintWhatMoved();

    if (onTick)
        onTick();
}

WaveformEditor::Scene WaveformEditor::currentScene() const
{
    const auto& drawing = processor.getController().getState().drawing;
    return { processor.readSettings(), LaneInk::layerKey (processor, TovrelMode::lfo), processor.getPresetBank().activePage,
             processor.readLiveValues().beatsPerBar, drawing.gridX, drawing.gridY, mirrorOn() };
}

PaintFootprint::Summary WaveformEditor::laneDotFootprint() const
{
    PaintFootprint footprint;
    {
        juce::Graphics g (footprint);
        paintLaneDots (g);
    }
    return footprint.summary();
}

void WaveformEditor::repaintWhatMoved()
{
    const auto moved = overlayDamage.tick (laneDotFootprint());

    // Settings, drawings, pages, the grid and the mirror reach the editor from other views
    // without telling it; a press changes more than the playheads.
    auto scene = currentScene();
    if (scene != shownScene || buttonDown)
    {
        shownScene = std::move (scene);
        repaint();
        return;
    }

    for (const auto& r : moved)
        repaint (r);
}

CanvasReadout::Reading WaveformEditor::statusReading() const
{
    const auto& controller = processor.getController();
    const auto active = controller.getActiveIndex();
    auto reading = CanvasReadout::Reading::fresh (1, active);
    reading.valid = ! controller.getState().wave.empty();
    reading.colour = Theme::engineColour (std::clamp (active, 0, 3));

    const auto published = LanePlayheads::Published::read (processor);
    const auto live = processor.readLiveValues();
    const auto lane = LanePlayheads::activeEngineLane (published);
    const auto pos = LanePlayheads::activeEnginePosition (published);

    const auto u = lane >= 0 && live.laneOutputValid[static_cast<size_t> (lane)]
                       ? live.laneOutputs[static_cast<size_t> (lane)]
                       : controller.getState().wave.evaluate (std::min (pos, 0.99999f));
    reading.value = static_cast<int> (std::nearbyint (static_cast<double> (std::clamp (u, 0.0f, 1.0f)) * 127.0)); // halves to even

    reading.bar = 1;
    reading.beat = 1;
    reading.sixteenth = 0;
    reading.degrees = -1;

    const auto settings = processor.readSettings();
    if (! settings.clock.synced)
    {
        reading.degrees = std::clamp (static_cast<int> (std::floor (pos * 360.0f)), 0, 359);
        return reading;
    }

    const auto& choice = loopLengthChoices[static_cast<size_t> (std::clamp (settings.loopLengthIndex, 0, 25))];
    const auto b = live.beatsPerBar;
    const auto length = choice.length * (choice.inBars ? b : 1.0);
    const auto bb = std::max (b, 1.0e-6);
    const auto beats = std::max (length, 0.0) * std::clamp (static_cast<double> (pos), 0.0, 1.0);
    const auto bar = std::floor (beats / bb + 1.0e-6);
    const auto rest = beats - bar * bb;
    const auto beat = std::floor (rest + 1.0e-6);
    reading.sixteenth = length < 1.999999 ? static_cast<int> (std::floor ((rest - beat) * 4.0 + 1.0e-6)) + 1 : 0;
    reading.bar = static_cast<int> (bar) + 1;
    reading.beat = static_cast<int> (beat) + 1;
    return reading;
}

//==============================================================================
void WaveformEditor::resized()
{
    laneTrails.clear();
    groundLayer.valid = false;
    curveLayer.valid = false;
}

void WaveformEditor::lookAndFeelChanged()
{
    groundLayer.valid = behindLayer.valid = curveLayer.valid = false;
    repaint();
}

//==============================================================================
// Painting

namespace
{
juce::Colour withByte (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (std::clamp (alpha, 0, 255))); }

juce::Colour timesAlpha (juce::Colour c, float factor) { return ScopeSurface::atAlpha (c, c.getFloatAlpha() * factor); }

int to127 (float share) { return static_cast<int> (std::nearbyint (std::clamp (share, 0.0f, 1.0f) * 127.0f)); } // halves to even

float textWidth (const juce::String& text) { return TextWidth::of (Theme::monoAtPoint (8.0f, false), text); }

// A readout box beside a point: above right, flipped left past `right` and below past `top`,
// then kept inside `inside`.
juce::Rectangle<float> readoutBeside (juce::Point<float> at, float width, float right, float top, juce::Rectangle<float> inside)
{
    juce::Rectangle<float> box { at.x + 8.0f, at.y - 22.0f, width, 14.0f };
    if (box.getRight() > right)
        box.setX (at.x - 8.0f - width);
    if (box.getY() < top)
        box.setY (at.y + 8.0f);
    box.setX (std::max (inside.getX(), std::min (box.getX(), inside.getRight() - width)));
    box.setY (std::max (inside.getY(), std::min (box.getY(), inside.getBottom() - 14.0f)));
    return box;
}

// Many discs of one colour, or rings (even-odd between two radii), as one path: a 256-point wave
// costs one fill, not 256.
void fillDiscs (juce::Graphics& g, const std::vector<juce::Point<float>>& centres, float radius, juce::Colour colour)
{
    if (centres.empty())
        return;
    juce::Path discs;
    for (const auto& c : centres)
        discs.addEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (colour);
    g.fillPath (discs);
}

void fillRings (juce::Graphics& g, const std::vector<juce::Point<float>>& centres, float radius, float thickness, juce::Colour colour)
{
    if (centres.empty())
        return;
    const auto outer = radius + thickness / 2.0f, inner = radius - thickness / 2.0f;
    juce::Path rings;
    rings.setUsingNonZeroWinding (false);
    for (const auto& c : centres)
    {
        rings.addEllipse (c.x - outer, c.y - outer, 2.0f * outer, 2.0f * outer);
        rings.addEllipse (c.x - inner, c.y - inner, 2.0f * inner, 2.0f * inner);
    }
    g.setColour (colour);
    g.fillPath (rings);
}
} // namespace

int WaveformEditor::activeEngine() const { return std::clamp (processor.getController().getActiveIndex(), 0, 3); }

juce::Colour WaveformEditor::activeColour() const { return Theme::engineColour (activeEngine()); }

juce::Path WaveformEditor::buildCurvePath (const std::vector<Breakpoint>& wavePoints) const
{
    WaveShape wave;
    wave.setPoints (wavePoints);
    return ScopeSurface::waveAcross (wave, plotArea(), getWidth() < 3 ? 2 : getWidth());
}

ScopeSurface::PhaseToPoint WaveformEditor::curveTrail (const LanePlayheads::Dot&) const
{
    const auto plot = plotArea();
    const auto& wave = processor.getController().getState().wave;
    return [plot, &wave] (double phase) -> std::optional<juce::Point<float>>
    {
        const auto q = std::clamp (phase, 0.0, 0.99999);
        return juce::Point<float> { plot.getX() + static_cast<float> (q) * plot.getWidth(),
                                    plot.getBottom() - wave.evaluate (q) * plot.getHeight() };
    };
}

void WaveformEditor::renderGround (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto plot = plotArea();

    ScopeSurface::paintGround (g, { 0.0f, 0.0f, w, h }, palette.ink);
    const auto grid = Graticule::makeTimeGrid (groundKey.synced, groundKey.loopBeats, groundKey.beatsPerBar, groundKey.plotWidth,
                                               groundKey.gridX);
    Graticule::paintWave (g, plot, grid, groundKey.gridY);
    groundKey.guide.paint (g, plot);

    g.setColour (withByte (palette.ink, 0x4C));
    g.drawRoundedRectangle ({ 0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f) }, 6.0f, 1.0f);
}

void WaveformEditor::renderBehind (juce::Graphics& g) const
{
    const auto plot = plotArea();
    const auto& drawings = processor.getController().getDrawingState().drawings;
    const auto toScreen = [plot] (float x, float y)
    { return juce::Point<float> { plot.getX() + x * plot.getWidth(), plot.getBottom() - y * plot.getHeight() }; };

    for (int i = 0; i < EngineSettings::numEngines; ++i)
    {
        const auto s = inkKey.gestureBehind[static_cast<size_t> (i)];
        if (! (s > 0.0f))
            continue;

        const auto colour = LaneInk::inkColour (i, s);
        const auto dashed = LaneInk::isDashed (s);
        GestureStrokes::forEachStroke (drawings[static_cast<size_t> (i)].gesture, toScreen,
                                       [&] (const juce::Path& stroke) { ScopeSurface::strokeUnderlay (g, stroke, colour, dashed); }, 0.5f);
    }
}

void WaveformEditor::renderCurves (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto& drawings = processor.getController().getDrawingState().drawings;
    const auto& ink = curveKey.ink;

    for (int i = 0; i < EngineSettings::numEngines; ++i)
    {
        const auto s = ink.sameMode[static_cast<size_t> (i)];
        const auto& wave = drawings[static_cast<size_t> (i)].wave;
        if (! (s > 0.0f) || wave.empty())
            continue;

        const auto colour = LaneInk::inkColour (i, s);
        const auto path = buildCurvePath (wave.points());
        if (ink.showAll)
            ScopeSurface::paintGlowStroke (g, path, colour, 2.0f, colour.getFloatAlpha() * palette.inkGlowAlpha);
        else
            ScopeSurface::strokeUnderlay (g, path, colour, LaneInk::isDashed (s));
    }

    const auto c = Theme::engineColour (std::clamp (ink.activeEngine, 0, 3));
    const auto path = buildCurvePath (curveKey.points);
    const juce::PathStrokeType line { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    if (ink.activeHidden)
    {
        // Hidden but still edited here: a faint line, never the full ink.
        g.setColour (withByte (c, 0x29));
        g.strokePath (path, line);
        return;
    }

    const auto plot = plotArea();
    const auto bipolar = curveKey.horizontal;
    const auto base = bipolar ? plot.getY() + plot.getHeight() / 2.0f : plot.getBottom();
    auto fill = path;
    fill.lineTo (plot.getRight(), base);
    fill.lineTo (plot.getX(), base);
    fill.closeSubPath();

    juce::ColourGradient gradient (withByte (c, 0x42), 0.0f, plot.getY(), withByte (c, bipolar ? 0x42 : 0x05), 0.0f, plot.getBottom(), false);
    if (bipolar)
        gradient.addColour (0.5, withByte (c, 0x05)); // fading towards the centre line from both sides
    g.setGradientFill (gradient);
    g.fillPath (fill);

    ScopeSurface::paintGlowStroke (g, path, c, 2.0f, palette.inkGlowAlpha);
}

const juce::Image& WaveformEditor::handleSprite (float scale) const
{
    const auto& palette = Theme::skinPalette;
    if (! handleStamp.image.isValid() || ! juce::exactlyEqual (handleStamp.scale, scale) || handleStamp.fill != palette.scopeTop
        || handleStamp.ring != palette.text)
    {
        constexpr float side = 9.0f;
        const auto pixels = juce::roundToInt (std::ceil (side * scale));
        handleStamp.image = juce::Image (juce::Image::ARGB, pixels, pixels, true);
        juce::Graphics stamp (handleStamp.image);
        stamp.addTransform (juce::AffineTransform::scale (scale));
        const juce::Point<float> centre { side / 2.0f, side / 2.0f };
        fillDiscs (stamp, { centre }, 3.5f, palette.scopeTop);
        fillRings (stamp, { centre }, 2.75f, 1.5f, palette.text);
        handleStamp.scale = scale;
        handleStamp.fill = palette.scopeTop;
        handleStamp.ring = palette.text;
    }
    return handleStamp.image;
}

void WaveformEditor::paintHandles (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto n = static_cast<int> (points.size());
    const auto highlighted = pointDrag == 0 ? hoverIndex : (pointDrag == 1 ? dragIndex : -1);

    std::vector<juce::Point<float>> centres;
    centres.reserve (points.size());
    for (int i = 0; i < n; ++i)
        if (i != highlighted)
            centres.push_back (valueToScreen (points[static_cast<size_t> (i)].t, points[static_cast<size_t> (i)].v));

    // Every handle looks the same: one small image drawn at each point costs far less than
    // filling 256 discs and rings.
    const auto scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto& sprite = handleSprite (scale);
    constexpr float spriteSide = 9.0f;
    for (const auto& c : centres)
    {
        // A tick repaints only round the playheads: handles elsewhere are not even looked at.
        if (! g.clipRegionIntersects (juce::Rectangle<float> (spriteSide + 2.0f, spriteSide + 2.0f).withCentre (c).getSmallestIntegerContainer()))
            continue;
        const auto x = std::round ((c.x - spriteSide / 2.0f) * scale), y = std::round ((c.y - spriteSide / 2.0f) * scale);
        g.drawImageTransformed (sprite, juce::AffineTransform::scale (1.0f / scale).translated (x / scale, y / scale));
    }

    if (highlighted < 0 || highlighted >= n)
        return;

    const auto& point = points[static_cast<size_t> (highlighted)];
    const auto p = valueToScreen (point.t, point.v);
    fillDiscs (g, { p }, 9.5f, withByte (activeColour(), 0x40));
    fillDiscs (g, { p }, 5.5f, palette.scopeTop);
    fillDiscs (g, { p }, 4.5f, palette.text);

    const auto text = juce::String (to127 (point.v));
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto box = readoutBeside (p, std::ceil (textWidth (text)) + 10.0f, w - 2.0f, 2.0f,
                                    { 2.0f, 2.0f, std::max (0.0f, w - 4.0f), std::max (0.0f, h - 4.0f) });
    ScopeSurface::paintReadout (g, text, box, std::nullopt);
}

void WaveformEditor::paintSelectionOverlay (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto ink = palette.accent;
    const auto plot = plotArea();
    const auto& selected = selectTool.selected;
    const auto valid = ! selected.empty()
                       && std::all_of (selected.begin(), selected.end(), [this] (int i) { return i >= 0 && i < static_cast<int> (points.size()); });

    if (valid)
    {
        std::vector<juce::Point<float>> centres;
        for (const auto i : selected)
            centres.push_back (valueToScreen (points[static_cast<size_t> (i)].t, points[static_cast<size_t> (i)].v));
        fillDiscs (g, centres, 5.5f, withByte (ink, 0x4C));
    }

    paintHandles (g);

    const auto state = selectTool.selectDrag;
    juce::Path shape;
    auto fillAlpha = 0x14;
    if (state == WaveSelectTool::lassoDrag)
    {
        if (selectTool.lasso.size() >= 2)
        {
            shape.startNewSubPath (selectTool.lasso.front());
            for (size_t k = 1; k < selectTool.lasso.size(); ++k)
                shape.lineTo (selectTool.lasso[k]);
            shape.closeSubPath();
        }
    }
    else if (state == WaveSelectTool::marqueeDrag)
    {
        shape.addRectangle (juce::Rectangle<float> (selectTool.pressPoint, selectTool.currentPoint));
    }
    else if (valid)
    {
        shape.addRectangle (selectTool.selectionBox (points, plot));
        fillAlpha = 0x0A;
    }
    SelectionMarks::paintOutline (g, shape, fillAlpha);

    if (state == WaveSelectTool::idle && valid)
    {
        const auto box = selectTool.selectionBox (points, plot);
        SelectionMarks::paintGrips (g, box, WaveSelectTool::knobOf (box, plot));
    }
}

void WaveformEditor::paintStepOverlay (juce::Graphics& g) const
{
    const auto plot = plotArea();
    const auto n = std::max (1, stepColumns());
    const auto cw = plot.getWidth() / static_cast<float> (n);

    if (n > 1)
    {
        g.setColour (withByte (Theme::skinPalette.ink, 0x09));
        for (int i = 1; i < n; i += 2)
            g.fillRect (juce::Rectangle<float> (plot.getX() + static_cast<float> (i) * cw, plot.getY(), cw, plot.getHeight()));
    }

    if (! stepHover.has_value() || stepHover->column < 0 || stepHover->column >= n)
        return;

    const auto c = activeColour();
    const auto x = plot.getX() + static_cast<float> (stepHover->column) * cw;
    g.setColour (withByte (c, 0x1A));
    g.fillRect (juce::Rectangle<float> (x, plot.getY(), cw, plot.getHeight()));
    g.setColour (c);
    g.fillRect (juce::Rectangle<float> (x, plot.getBottom() - stepHover->level * plot.getHeight() - 1.0f, cw, 2.0f));
}

void WaveformEditor::paintBendMarker (juce::Graphics& g) const
{
    if (loopHandles.hovered >= 0 || loopHandles.grabbed >= 0)
        return;

    const auto segment = pointDrag == 2 ? dragIndex : hoverSegment;
    if (segment < 0 || segment + 1 >= static_cast<int> (points.size()))
        return;

    WaveShape wave;
    wave.setPoints (points);
    const auto plot = plotArea();
    const auto t0 = points[static_cast<size_t> (segment)].t, t1 = points[static_cast<size_t> (segment + 1)].t;
    const auto n = std::max (32, static_cast<int> (std::round (plot.getWidth() * (t1 - t0))));

    juce::Path path;
    for (int j = 0; j <= n; ++j)
    {
        const auto t = std::min (t0 + static_cast<float> (j) * (t1 - t0) / static_cast<float> (n), 0.99999f);
        const auto p = valueToScreen (t, wave.evaluate (t));
        if (j == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    // Alt is read now, so the marker turns solid on the first repaint after the key goes down.
    ScopeSurface::paintBendMarker (g, path, activeColour(), pointDrag == 2 || juce::ModifierKeys::currentModifiers.isAltDown());
}

void WaveformEditor::paintLoopWindow (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto plot = plotArea();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto [s, e] = LoopOverlay::read (processor, activeEngine());
    const auto full = isFullWindow ({ s, e });
    const auto lit = loopHandles.grabbed >= 0 ? loopHandles.grabbed : loopHandles.hovered;
    const auto c = activeColour();

    if (! full)
    {
        const auto xLo = plotLeft + static_cast<float> (std::clamp (std::min (s, e), 0.0, 1.0)) * pw;
        const auto xHi = plotLeft + static_cast<float> (std::clamp (std::max (s, e), 0.0, 1.0)) * pw;
        g.setColour (withByte (palette.background, 0x8C));
        g.fillRect (juce::Rectangle<float> (plotLeft, plotTop, std::max (0.0f, xLo - plotLeft), ph));
        g.fillRect (juce::Rectangle<float> (xHi, plotTop, std::max (0.0f, plotLeft + pw - xHi), ph));
    }

    const auto marker = [&] (int end, double value, bool tagRight)
    {
        const auto highlighted = lit == end;
        const auto x = static_cast<float> (std::round (plotLeft + std::clamp (value, 0.0, 1.0) * pw)) + 0.5f;

        g.setColour (highlighted ? c : timesAlpha (c, 0.7f));
        g.fillRect (juce::Rectangle<float> (x - 0.75f, plotTop, 1.5f, ph));

        const juce::Rectangle<float> knob { x - 4.0f, plotTop, 8.0f, 16.0f };
        if (highlighted)
        {
            fillDiscs (g, { { x, 14.0f } }, 10.0f, withByte (c, 0x40));
            g.setColour (c);
            g.fillRoundedRectangle (knob, 2.0f);
            g.setColour (palette.playhead);
            g.drawRoundedRectangle ({ x - 3.5f, 6.5f, 7.0f, 15.0f }, 2.0f, 1.0f);
        }
        else
        {
            g.setColour (c);
            g.fillRoundedRectangle (knob, 2.0f);
        }

        if (highlighted || ! full)
        {
            const auto text = juce::String (static_cast<int> (std::nearbyint (value * 100.0))) + "%"; // halves to even
            const auto dx = (textWidth (text) + 6.0f) / 2.0f + 6.0f;
            LoopOverlay::paintTag (g, x + (tagRight ? dx : -dx), 8.0f, text, c, highlighted, plot);
        }
    };

    marker (0, s, e >= s);
    marker (1, e, ! (s < e));
}

void WaveformEditor::paintLaneDots (juce::Graphics& g) const
{
    const auto dots = laneDots();
    if (dots.empty())
        return;

    const auto& palette = Theme::skinPalette;
    const auto plot = plotArea();
    const auto pw = plot.getWidth(), ph = plot.getHeight();
    const auto settings = processor.readSettings();
    const auto active = processor.getController().getActiveIndex();
    const auto [s, e] = LoopOverlay::read (processor, activeEngine());

    const auto engineOfLane = [&] (int lane)
    { return lane >= 0 && lane < EngineSettings::numLanes ? std::clamp (settings.lanes[static_cast<size_t> (lane)].engine, 0, 3) : active; };
    const auto onActive = [&] (const LanePlayheads::Dot& dot) { return dot.lanes.empty() || engineOfLane (dot.lanes.front()) == active; };
    const auto colourOf = [] (const LanePlayheads::Dot& dot)
    {
        const auto colour = LanePlayheads::colourOf (dot);
        return dot.live ? colour : timesAlpha (colour, 0.35f);
    };

    for (const auto& dot : dots)
    {
        if (dot.otherMode || ! onActive (dot))
            continue;

        const auto lane = dot.lanes.empty() ? -1 : dot.lanes.front();
        std::vector<ScopeSurface::TrailPiece> pieces;
        if (lane >= 0 && lane < EngineSettings::numLanes && laneTrails.count (lane) > 0)
        {
            pieces = laneTrails.pieces (dot, 0.2f * pw);
        }
        else
        {
            const auto p = static_cast<double> (dot.position);
            const auto lo = std::min (s, e), hi = std::max (s, e);
            const auto inside = lo <= p && p <= hi;
            const auto from0 = inside ? lo : 0.0, to1 = inside ? hi : 1.0;
            const auto known = lane >= 0 && lane < EngineSettings::numLanes && lastLanePositionValid[static_cast<size_t> (lane)];
            const auto backwards = known ? laneBackwards[static_cast<size_t> (lane)] : e < s;
            const auto from = backwards ? std::min (p + 0.05, to1) : std::max (p - 0.05, from0);
            const auto samples = static_cast<int> (std::ceil (static_cast<double> (pw) * std::abs (p - from) / 12.0)) + 1;
            pieces = ScopeSurface::trailAlong (curveTrail (dot), from, p, samples);
        }
        ScopeSurface::paintPhosphorTrail (g, pieces, colourOf (dot));
    }

    for (auto it = dots.rbegin(); it != dots.rend(); ++it)
    {
        const auto colour = colourOf (*it);
        const auto x = it->point.x;
        if (! it->otherMode && onActive (*it))
        {
            g.setColour (timesAlpha (colour, 0.55f));
            g.fillRect (juce::Rectangle<float> (x - 0.5f, plot.getY(), 1.0f, ph));
            fillDiscs (g, { it->point }, 11.0f, timesAlpha (colour, palette.playheadHaloAlpha * 0.6f));
        }
        else if (! it->otherMode)
        {
            juce::ColourGradient fade (colour.withAlpha (0.0f), 0.0f, plot.getY(), colour.withAlpha (0.0f), 0.0f, plot.getBottom(), false);
            fade.addColour (0.3, timesAlpha (colour, 0.45f));
            fade.addColour (0.7, timesAlpha (colour, 0.45f));
            g.setGradientFill (fade);
            g.fillRect (juce::Rectangle<float> (x - 0.5f, plot.getY(), 1.0f, ph));
        }
        ScopeSurface::paintPlayheadDot (g, it->point, colour);
        LanePlayheads::paintLabel (g, it->point, *it);
    }

    const auto& first = dots.front();
    if (pointDrag != 0 || pencilActive || first.otherMode)
        return;

    const auto value = ph > 0.0f ? to127 ((plot.getBottom() - first.point.y) / ph) : 0;
    const auto text = juce::String (value);
    const auto box = readoutBeside (first.point, std::ceil (textWidth (text)) + 19.0f, plot.getRight(), plot.getY(), plot);
    ScopeSurface::paintReadout (g, text, box, colourOf (first));
}

void WaveformEditor::paintPencil (juce::Graphics& g) const
{
    const auto c = activeColour();
    const auto stroke = strokeToCommit();

    g.setColour (withByte (c, 0x4C));
    g.strokePath (buildCurvePath (processor.getController().getState().wave.points()),
                  { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    if (stroke.size() == 1)
    {
        g.setColour (c);
        g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (valueToScreen (stroke.front().x, stroke.front().y)));
    }
    else if (stroke.size() > 1)
    {
        juce::Path path;
        path.startNewSubPath (valueToScreen (stroke.front().x, stroke.front().y));
        for (size_t k = 1; k < stroke.size(); ++k)
            path.lineTo (valueToScreen (stroke[k].x, stroke[k].y));
        ScopeSurface::paintGlowStroke (g, path, c, 2.0f, Theme::skinPalette.strokeGlowAlpha);
    }
}

void WaveformEditor::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    pageFade.notePage (processor.getPresetBank().activePage, { &behindLayer, &curveLayer });

    const auto settings = processor.readSettings();
    const auto& drawing = processor.getController().getState().drawing;
    const auto beatsPerBar = processor.readLiveValues().beatsPerBar;
    GroundKey ground;
    ground.known = true;
    ground.gridX = drawing.gridX;
    ground.synced = settings.clock.synced;
    ground.loopBeats = Graticule::loopLengthInBeats (settings.loopLengthIndex, beatsPerBar);
    ground.beatsPerBar = beatsPerBar;
    ground.plotWidth = plotArea().getWidth();
    ground.gridY = drawing.gridY;
    ground.guide = BipolarGuide::from (settings, TovrelMode::lfo, activeEngine());
    if (ground != groundKey)
    {
        groundKey = ground;
        groundLayer.valid = false;
    }

    const auto ink = LaneInk::layerKey (processor, TovrelMode::lfo);
    if (! inkKnown || ink.revision != inkKey.revision || ink.gestureBehind != inkKey.gestureBehind)
    {
        inkKey = ink;
        inkKnown = true;
        behindLayer.valid = false;
    }
    if (! pencilActive
        && (! curveKey.known || curveKey.points != points || curveKey.horizontal != ground.guide.horizontal || curveKey.ink != ink))
    {
        curveKey = { true, points, ground.guide.horizontal, ink };
        curveLayer.valid = false;
    }

    const auto drawGround = [this, bounds] (juce::Graphics& target)
    {
        groundLayer.draw (target, bounds, [this] (juce::Graphics& layer)
                          {
                              ++groundRenders;
                              renderGround (layer);
                          }, 1.0f);
    };
    const auto drawDrawings = [this, bounds] (juce::Graphics& target, float opacity)
    {
        behindLayer.draw (target, bounds, [this] (juce::Graphics& layer)
                          {
                              ++behindRenders;
                              renderBehind (layer);
                          }, opacity);

        if (mirrorOn())
        {
            const auto plot = plotArea();
            const float dashes[] = { 2.0f, 4.0f };
            target.setColour (withByte (Theme::skinPalette.accent, 0x8C));
            target.drawDashedLine ({ plot.getCentreX(), plot.getY(), plot.getCentreX(), plot.getBottom() }, dashes, 2, 1.0f);
        }

        if (! pencilActive)
            curveLayer.draw (target, bounds, [this] (juce::Graphics& layer)
                             {
                                 ++curveRenders;
                                 renderCurves (layer);
                             }, opacity);
    };

    const auto layersCurrent = groundLayer.valid && behindLayer.valid && (pencilActive || curveLayer.valid);
    if (pageFade.isFading() || ! layersCurrent)
    {
        drawGround (g);
        pageFade.paintOutgoing (g, bounds);
        drawDrawings (g, pageFade.incomingOpacity());
    }
    else
    {
        // At rest the layers are blended once into one image, so a steady frame copies one
        // image instead of three. While a layer changes (a drag) they are drawn one by one.
        const StackKey stack { mirrorOn(), pencilActive, groundRenders, behindRenders, curveRenders };
        if (stack != stackKey)
        {
            stackKey = stack;
            stackLayer.valid = false;
        }
        stackLayer.draw (g, bounds, [&] (juce::Graphics& layer)
                         {
                             drawGround (layer);
                             drawDrawings (layer, 1.0f);
                         }, 1.0f);
    }

    if (pencilActive)
        paintPencil (g);

    if (effectiveTool == Tool::select || selectTool.hasSelection())
        paintSelectionOverlay (g);
    else if (chosenTool == Tool::step)
        paintStepOverlay (g);
    else if (chosenTool == Tool::points)
    {
        paintBendMarker (g);
        paintHandles (g);
    }
    else if (chosenTool == Tool::pencil)
        paintHandles (g);

    paintLoopWindow (g);

    // A save made now, not left pending on g, as the dots write to its context directly.
    const juce::Graphics::ScopedSaveState save (g);
    g.setFont (g.getCurrentFont());
    PaintFootprint traced (&g.getInternalContext());
    {
        juce::Graphics dots (traced);
        paintLaneDots (dots);
    }
    overlayDamage.notePainted (traced.summary());
}
