#include "GestureSelectTool.h"

#include "model/GestureSelection.h"
#include "ui/canvas/LassoPick.h"
#include "ui/canvas/SelectionClick.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float minBoxSide = 8.0f;
constexpr float bodyMargin = 3.0f;
constexpr SelectionClick::Rule clickRule { SelectionClick::Measure::extent }; // width plus height of the pick
constexpr float lassoStep = 2.0f;   // px between lasso points
constexpr float collapseWidth = 3.0f; // px: a scaled span narrower than this lies flat
constexpr float flatSpan = 0.000001f;
constexpr float matchTolerance = 0.00001f;

float clampUnit (float v) { return std::clamp (v, 0.0f, 1.0f); }

// Unit (y up) to screen (y down) and back. An empty plot divides by 1, so nothing turns infinite.
juce::AffineTransform plotMapping (juce::Rectangle<float> area)
{
    return { std::max (area.getWidth(), 1.0f), 0.0f, area.getX(), 0.0f, -std::max (area.getHeight(), 1.0f), area.getBottom() };
}

// A move or rotation on screen as the same change of unit coordinates.
juce::AffineTransform inUnits (const juce::AffineTransform& onScreen, juce::Rectangle<float> area)
{
    const auto toScreen = plotMapping (area);
    return toScreen.followedBy (onScreen).followedBy (toScreen.inverted());
}

juce::Point<float> clampedInto (juce::Rectangle<float> area, juce::Point<float> p)
{
    return { std::clamp (p.x, area.getX(), area.getRight()), std::clamp (p.y, area.getY(), area.getBottom()) };
}

// Halves away from zero.
float roundToSteps (float value, int divisions)
{
    return std::round (value * static_cast<float> (divisions)) / static_cast<float> (divisions);
}

// A scaled edge on the grid, but never nearer the anchor than one step: an edge rounded onto the
// anchor (or back across it) would squash the selection by accident.
float snappedEdge (float edge, float anchor, float oldSpan, int divisions)
{
    const auto step = 1.0f / static_cast<float> (divisions);
    const auto side = edge > anchor ? 1.0f : (edge < anchor ? -1.0f : (oldSpan < 0.0f ? -1.0f : 1.0f));
    const auto rounded = roundToSteps (edge, divisions);

    if (side * (rounded - anchor) >= step * 0.5f)
        return rounded;

    return anchor + side * step;
}
} // namespace

GestureSelectTool::GestureSelectTool (TovrelController& c) : controller (c) {}

//==============================================================================
juce::Rectangle<float> GestureSelectTool::boxOnScreen (juce::Rectangle<float> area) const
{
    const auto& gesture = controller.getState().gesture;
    const auto anyValid = std::any_of (selected.begin(), selected.end(), [&] (int i) { return i >= 0 && i < gesture.size(); });

    if (! anyValid)
        return {};

    const auto b = GestureSelection::bounds (gesture, selected);
    auto box = juce::Rectangle<float>::leftTopRightBottom (area.getX() + b.getX() * area.getWidth(),
                                                           area.getBottom() - b.getBottom() * area.getHeight(),
                                                           area.getX() + b.getRight() * area.getWidth(),
                                                           area.getBottom() - b.getY() * area.getHeight());

    return box.withSizeKeepingCentre (std::max (box.getWidth(), minBoxSide), std::max (box.getHeight(), minBoxSide));
}

juce::Point<float> GestureSelectTool::knobOf (juce::Rectangle<float> box, juce::Rectangle<float> area)
{
    return SelectionBox::knobOf (box, area, knobRule);
}

int GestureSelectTool::hitTest (juce::Point<float> p, juce::Rectangle<float> area, Handle& h) const
{
    if (selected.empty())
        return hitNothing;

    return SelectionBox::hitTest (p, boxOnScreen (area), area, knobRule, bodyMargin, h);
}

//==============================================================================
void GestureSelectTool::press (juce::Point<float> p, juce::Rectangle<float> area, const GestureGridSetting& grid, bool constrainDrag)
{
    gridSnap = grid;
    dropIfStale();
    refreshMemory();
    constrain = constrainDrag;
    plotArea = area;

    Handle grabbed;
    const auto hit = hitTest (p, area, grabbed);

    if (hit != hitNothing)
    {
        dragState = hit == hitBody ? moveDrag : (hit == hitHandle ? scaleDrag : rotateDrag);
        handle = grabbed;
        dragFrom = dragTo = p;
        startBox = boxOnScreen (area);
        dragMemory = previewMemory = memory;
        controller.beginLiveEdit();
        return;
    }

    archiveMemory();
    resetSelection();
    dragState = mode == Mode::rectangular ? marqueeDrag : lassoDrag;
    dragFrom = dragTo = clampedInto (area, p);
    lasso = { dragFrom };
}

bool GestureSelectTool::drag (juce::Point<float> p, const GestureGridSetting& grid, bool constrainDrag)
{
    refreshGrid (grid);
    constrain = constrainDrag;

    if (dragState == marqueeDrag || dragState == lassoDrag)
    {
        dragTo = clampedInto (plotArea, p);

        if (dragState == lassoDrag && (lasso.empty() || lasso.back().getDistanceFrom (dragTo) >= lassoStep))
            lasso.push_back (dragTo);

        return false;
    }

    if (! isTransforming())
        return false;

    dragTo = p;
    previewDrag();
    return true;
}

bool GestureSelectTool::release()
{
    const auto state = dragState;
    dragState = idle;

    if (state == marqueeDrag || state == lassoDrag)
    {
        finishPick (state);
        return false;
    }

    if (state != moveDrag && state != scaleDrag && state != rotateDrag)
        return false;

    archiveMemory();
    memory = previewMemory;
    controller.commitLiveEdit (state == moveDrag ? "Move Selection" : (state == scaleDrag ? "Scale Selection" : "Rotate Selection"));
    return true;
}

void GestureSelectTool::finishPick (int state)
{
    selected.clear();
    const auto& gesture = controller.getState().gesture;
    const auto w = std::max (plotArea.getWidth(), 1.0f), h = std::max (plotArea.getHeight(), 1.0f);
    const auto toUnit = [&] (juce::Point<float> q) { return juce::Point<float> { (q.x - plotArea.getX()) / w, (plotArea.getBottom() - q.y) / h }; };

    if (state == marqueeDrag)
    {
        if (! SelectionClick::isClick (dragFrom, { dragFrom, dragTo }, clickRule))
        {
            const auto a = toUnit (dragFrom), b = toUnit (dragTo);
            const auto minX = std::min (a.x, b.x), maxX = std::max (a.x, b.x);
            const auto minY = std::min (a.y, b.y), maxY = std::max (a.y, b.y);

            for (int i = 0; i < gesture.size(); ++i)
            {
                const auto x = gesture.x[(size_t) i], y = gesture.y[(size_t) i];

                if (x >= minX && x <= maxX && y >= minY && y <= maxY)
                    selected.push_back (i);
            }
        }
    }
    else if (lasso.size() >= 3)
    {
        if (! SelectionClick::isClick (dragFrom, lasso, clickRule))
        {
            std::vector<juce::Point<float>> polygon;
            polygon.reserve (lasso.size());
            for (const auto& q : lasso)
                polygon.push_back (toUnit (q));

            for (int i = 0; i < gesture.size(); ++i)
                if (LassoPick::encloses (polygon, { gesture.x[(size_t) i], gesture.y[(size_t) i] }))
                    selected.push_back (i);
        }
    }

    lasso.clear();
    remember();
}

bool GestureSelectTool::refreshGrid (const GestureGridSetting& grid)
{
    if (grid == gridSnap)
        return false;

    gridSnap = grid;

    if (dragState != moveDrag && dragState != scaleDrag)
        return false;

    previewDrag();
    return true;
}

//==============================================================================
void GestureSelectTool::previewDrag()
{
    switch (dragState)
    {
        case moveDrag: previewMemory = moved(); break;
        case scaleDrag: previewMemory = scaled(); break;
        case rotateDrag: previewMemory = rotated(); break;
        default: previewMemory = dragMemory; return; // nothing of this tool's is open to preview into
    }

    controller.previewPlaceSelection (selected, previewMemory.current());
}

SelectionMemory GestureSelectTool::moved() const
{
    auto d = dragTo - dragFrom;
    const auto w = plotArea.getWidth(), h = plotArea.getHeight();

    // The displacement is snapped, not the position, so a selection off the grid stays off it.
    if (gridSnap.snap && (gridSnap.xDivisions > 0 || gridSnap.yDivisions > 0) && w > 0.0f && h > 0.0f)
    {
        auto ux = d.x / w, uy = -d.y / h;

        if (gridSnap.xDivisions > 0)
            ux = roundToSteps (ux, gridSnap.xDivisions);
        if (gridSnap.yDivisions > 0)
            uy = roundToSteps (uy, gridSnap.yDivisions);

        d = { ux * w, -uy * h };
    }

    auto result = dragMemory;
    result.transform = result.transform.followedBy (inUnits (juce::AffineTransform::translation (d), plotArea));
    return result;
}

SelectionMemory GestureSelectTool::scaled() const
{
    struct AxisChange
    {
        bool active = false;
        float anchor = 0.0f, oldSpan = 0.0f, newSpan = 0.0f;
    };

    const auto change = [this] (SelectionMemory::Axis axis, int direction, float extent, float pointerMove, int divisions)
    {
        AxisChange c;
        c.active = direction != 0 && extent > 0.0f;

        if (! c.active)
            return c;

        const auto [lo, hi] = dragMemory.spanOn (axis);
        const auto moving = direction > 0 ? hi : lo;
        c.anchor = direction > 0 ? lo : hi;
        c.oldSpan = moving - c.anchor;

        auto edge = moving + pointerMove / extent;

        if (gridSnap.snap && divisions > 0)
            edge = snappedEdge (edge, c.anchor, c.oldSpan, divisions);

        c.newSpan = edge - c.anchor;

        if (extent * std::abs (c.newSpan) < collapseWidth)
            c.newSpan = 0.0f;

        return c;
    };

    // On screen y grows downwards: the top handle (dy -1) moves the highest unit y.
    auto x = change (SelectionMemory::Axis::X, handle.dx, plotArea.getWidth(), dragTo.x - dragFrom.x, gridSnap.xDivisions);
    auto y = change (SelectionMemory::Axis::Y, -handle.dy, plotArea.getHeight(), -(dragTo.y - dragFrom.y), gridSnap.yDivisions);

    if (constrain && x.active && y.active && std::abs (x.oldSpan) > flatSpan && std::abs (y.oldSpan) > flatSpan)
    {
        const auto rx = x.newSpan / x.oldSpan, ry = y.newSpan / y.oldSpan;
        const auto ratio = std::abs (ry - 1.0f) > std::abs (rx - 1.0f) ? ry : rx;
        x.newSpan = ratio * x.oldSpan;
        y.newSpan = ratio * y.oldSpan;
    }

    auto result = dragMemory;

    if (x.active)
        result = result.scaledAxis (SelectionMemory::Axis::X, x.anchor, x.oldSpan, x.newSpan);
    if (y.active)
        result = result.scaledAxis (SelectionMemory::Axis::Y, y.anchor, y.oldSpan, y.newSpan);

    return result;
}

SelectionMemory GestureSelectTool::rotated() const
{
    const auto c = startBox.getCentre();
    auto angle = std::atan2 (dragTo.y - c.y, dragTo.x - c.x) - std::atan2 (dragFrom.y - c.y, dragFrom.x - c.x);

    if (constrain)
    {
        constexpr auto step = juce::MathConstants<float>::pi / 12.0f;
        angle = std::round (angle / step) * step;
    }

    // Turned on screen, so it looks right on a pad that is not square.
    auto result = dragMemory;
    result.transform = result.transform.followedBy (inUnits (juce::AffineTransform::rotation (angle, c.x, c.y), plotArea));

    if (std::abs (angle) > 0.0f)
        result.collapsed = {};

    return result;
}

//==============================================================================
std::vector<juce::Point<float>> GestureSelectTool::selectedPoints() const
{
    std::vector<juce::Point<float>> points;
    const auto& gesture = controller.getState().gesture;
    points.reserve (selected.size());

    for (const auto i : selected)
        if (i >= 0 && i < gesture.size())
            points.push_back ({ gesture.x[(size_t) i], gesture.y[(size_t) i] });

    return points;
}

bool GestureSelectTool::matches (const SelectionMemory& candidate, const std::vector<juce::Point<float>>& points) const
{
    if (candidate.points.empty() || candidate.points.size() != points.size())
        return false;

    const auto current = candidate.current();

    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (clampUnit (current[i].x) - points[i].x) > matchTolerance
            || std::abs (clampUnit (current[i].y) - points[i].y) > matchTolerance)
            return false;

    return true;
}

void GestureSelectTool::remember()
{
    const auto points = selectedPoints();

    if (auto back = archive.takeNewest ([&] (const Archived& entry) { return entry.indices == selected && matches (entry.memory, points); }))
    {
        memory = std::move (back->memory);
        return;
    }

    memory = { points, {}, {} };
}

void GestureSelectTool::refreshMemory()
{
    if (selected.empty())
    {
        memory = {};
        return;
    }

    if (! matches (memory, selectedPoints()))
        remember();
}

void GestureSelectTool::archiveMemory()
{
    if (selected.empty() || memory.points.empty())
        return;

    archive.put ({ selected, memory });
}

void GestureSelectTool::dropIfStale()
{
    if (selected.empty())
        return;

    if (*std::max_element (selected.begin(), selected.end()) >= controller.getState().gesture.size())
    {
        archiveMemory();
        resetSelection();
    }
}

void GestureSelectTool::clear()
{
    // A transform cut short (the tool changed under the button) keeps what it did as its own step.
    if (isTransforming())
        release();

    archiveMemory();
    resetSelection();
}

void GestureSelectTool::resetSelection()
{
    selected.clear();
    memory = {};
    lasso.clear();
    dragState = idle;
}
