/*
 * Edits the breakpoints of the wave directly in the editor's own point list. A press decides
 * whether a point drag or a segment bend begins and opens a live edit; each drag event then
 * changes the list, mirrors it when the mirror is on and sends it to the controller as a preview,
 * and the release commits one undo step. Deleting, adding, nudging and straightening run no live
 * edit and go through the editor's commitEdit instead. Indices kept across a mirroring are looked
 * up again by time, since the list may have been rebuilt.
 */
#include "WavePointsTool.h"

#include "WaveformEditor.h"
#include "model/WaveConstruction.h"
#include "model/WaveMirror.h"
#include "model/WaveShape.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/canvas/WaveSnap.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pointGap = 0.001f; // inner points never come closer to a neighbour in time
constexpr float sameTime = 1.0e-5f; // a double-click this near a point changes that point
// Vertical travel that changes a curve by 1: straight to fully bent takes 120 px, one extreme to
// the other 240.
constexpr float bendTravelPx = 120.0f;
} // namespace

WavePointsTool::WavePointsTool (WaveformEditor& owner) : editor (owner) {}

void WavePointsTool::drag (const juce::MouseEvent& e)
{
    if (pointDrag == Drag::point)
        movePoint (e);
    else if (pointDrag == Drag::bend)
        bendCurve (e);
}

void WavePointsTool::hover (const juce::MouseEvent& e)
{
    const auto index = editor.pointAt (e.position);
    // A point wins over the segment it lies on, so the two are not lit together.
    const auto segment = index < 0 ? editor.hitTestSegment (e.position) : -1;
    // A repaint is asked for when the hovered item changes, not for moves within the same one.
    if (index != editor.hoverIndex || segment != editor.hoverSegment)
    {
        editor.hoverIndex = index;
        editor.hoverSegment = segment;
        editor.repaint();
    }
}

void WavePointsTool::cancel()
{
    // Forgets the drag and nothing more: points already moved stay in the editor's list until the
    // caller restores them.
    pointDrag = Drag::none;
    dragIndex = -1;
}

void WavePointsTool::press (const juce::MouseEvent& e)
{
    const auto index = editor.pointAt (e.position);
    const auto n = static_cast<int> (editor.points.size());

    if (e.mods.isPopupMenu())
    {
        // The first and last points hold the ends of the cycle, so a right-click on them deletes
        // nothing.
        if (index > 0 && index < n - 1)
        {
            // Read before the erase, after which the index names the next point. The mirror keeps
            // the half the point was in, so the deletion is copied to the other half. A point at
            // exactly 0.5 counts as left.
            const auto keepLeft = editor.points[static_cast<size_t> (index)].t <= 0.5f;
            editor.points.erase (editor.points.begin() + index);
            editor.mirrorPoints (keepLeft);
            // Later indices have shifted down by one, so both marks are cleared rather than left
            // on a neighbour.
            editor.focusPoint = editor.hoverIndex = -1;
            editor.commitEdit ("Delete Point");
            editor.repaint();
        }
        return;
    }

    if (index >= 0)
    {
        const auto t = editor.points[static_cast<size_t> (index)].t;
        pointDrag = Drag::point;
        dragIndex = editor.focusPoint = index;
        // The half is fixed at the press, so a point pushed against the middle does not change the
        // side that the mirror keeps.
        leftHalf = t <= 0.5f;
        atMiddle = std::abs (t - 0.5f) < 1.0e-4f;
        editor.processor.getController().beginLiveEdit();
        return;
    }

    if (! e.mods.isAltDown())
        return;

    // A segment is named by its left point: segment 2 runs from point 2 to point 3, and its curve
    // is the c of point 2.
    const auto segment = editor.hitTestSegment (e.position);
    if (segment < 0)
        return;

    const auto& a = editor.points[static_cast<size_t> (segment)];
    const auto& b = editor.points[static_cast<size_t> (segment + 1)];
    pointDrag = Drag::bend;
    dragIndex = segment;
    leftHalf = (a.t + b.t) / 2.0f <= 0.5f;
    // The bend is measured from the curve and height at the press instead of being added up per
    // event, so returning to the press height brings the old curve back.
    curveAtPress = a.c;
    pressY = e.getPosition().y;
    // Upward travel adds to c on a rising or level segment and subtracts from it on a falling one.
    curveSign = a.v > b.v ? -1.0f : 1.0f;
    editor.processor.getController().beginLiveEdit();
}

void WavePointsTool::movePoint (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (editor.points.size());
    if (dragIndex < 0 || dragIndex >= n)
        return;

    auto& point = editor.points[static_cast<size_t> (dragIndex)];
    auto value = editor.screenToValue (e.position);
    const auto snap = editor.snapping (e.mods);
    const auto mirror = editor.mirrorOn();

    // The two end points skip this block: they keep their time and move in value alone.
    if (dragIndex > 0 && dragIndex < n - 1)
    {
        auto lo = editor.points[static_cast<size_t> (dragIndex - 1)].t + pointGap;
        auto hi = editor.points[static_cast<size_t> (dragIndex + 1)].t - pointGap;
        // The mirror holds the middle point at 0.5 and stops the others at 0.499 or 0.501, so a
        // point does not meet its own mirror image.
        if (mirror)
        {
            if (atMiddle)
                lo = hi = 0.5f;
            else if (leftHalf)
                hi = std::min (hi, 0.499f);
            else
                lo = std::max (lo, 0.501f);
        }

        // Neighbours closer than two gaps put hi below lo. std::clamp needs ordered bounds, so the
        // upper one is raised and the point sits at lo.
        auto t = std::clamp (value.x, lo, std::max (lo, hi));
        // A grid line may lie at or past a neighbour, so the snapped time is clamped again: with
        // the next point at 0.25, a snap to 0.25 ends at 0.249.
        if (snap && editor.gridX() > 0)
            t = std::clamp (WaveSnap::onGrid (t, editor.gridX()), lo, std::max (lo, hi));
        point.t = t;
    }

    auto v = value.y;
    if (snap && editor.gridY() > 0)
        v = WaveSnap::onGrid (v, editor.gridY());
    point.v = std::clamp (v, 0.0f, 1.0f);

    if (mirror)
    {
        // Mirroring may rebuild the list, so the time is copied first and the reference is not
        // used afterwards; the copy finds the dragged point again.
        const auto movedT = point.t;
        editor.mirrorPoints (leftHalf);
        dragIndex = editor.indexNearest (movedT);
    }

    editor.focusPoint = dragIndex;
    editor.processor.getController().previewWavePoints (editor.points);
    editor.repaint();
}

void WavePointsTool::bendCurve (const juce::MouseEvent& e)
{
    const auto n = static_cast<int> (editor.points.size());
    // The last point starts no segment, hence n - 1.
    if (dragIndex < 0 || dragIndex >= n - 1)
        return;

    auto& point = editor.points[static_cast<size_t> (dragIndex)];
    // From c = 0.2 on a rising segment, 60 px up gives 0.2 + 60 / 120 = 0.7; 120 px up would give
    // 1.2 and is held at 1.
    point.c = std::clamp (curveAtPress + static_cast<float> (pressY - e.getPosition().y) * curveSign / bendTravelPx, -1.0f, 1.0f);

    if (editor.mirrorOn())
    {
        const auto startT = point.t;
        editor.mirrorPoints (leftHalf);
        // The cap at size - 2 keeps the index on a point that starts a segment, should the nearest
        // one be the last.
        dragIndex = std::min (editor.indexNearest (startT), static_cast<int> (editor.points.size()) - 2);
    }

    editor.processor.getController().previewWavePoints (editor.points);
    editor.repaint();
}

void WavePointsTool::release (const juce::MouseEvent&)
{
    // A right-click, or a press that hit nothing, left the state at none, so nothing is committed
    // for it.
    if (pointDrag == Drag::bend)
        editor.processor.getController().commitLiveEdit ("Bend Curve");
    else if (pointDrag == Drag::point)
        editor.processor.getController().commitLiveEdit ("Move Point");

    pointDrag = Drag::none;
    dragIndex = -1;
    editor.repaint();
}


void WavePointsTool::straightenAt (juce::Point<float> p)
{
    const auto segment = editor.hitTestSegment (p);
    // A segment that is already straight returns here, so it adds no undo step.
    if (segment < 0 || juce::exactlyEqual (editor.points[static_cast<size_t> (segment)].c, 0.0f))
        return;

    // The segment's middle in time picks the half that the mirror keeps, as in a bend.
    const auto middle = (editor.points[static_cast<size_t> (segment)].t + editor.points[static_cast<size_t> (segment + 1)].t) / 2.0f;
    editor.points[static_cast<size_t> (segment)].c = 0.0f;
    editor.mirrorPoints (middle <= 0.5f);
    editor.commitEdit ("Straighten Curve");
    editor.repaint();
}

void WavePointsTool::paintOverlay (juce::Graphics& g) const
{
    // A loop handle under the pointer or in the hand takes precedence, so no bend is offered then.
    if (editor.loopHandles.hovered >= 0 || editor.loopHandles.grabbed >= 0)
        return;

    // During a bend the marker stays on the dragged segment even when the pointer has left it.
    const auto segment = pointDrag == Drag::bend ? dragIndex : editor.hoverSegment;
    if (segment < 0 || segment + 1 >= static_cast<int> (editor.points.size()))
        return;

    WaveShape wave;
    wave.setPoints (editor.points);
    const auto plot = editor.plotArea();
    const auto t0 = editor.points[static_cast<size_t> (segment)].t, t1 = editor.points[static_cast<size_t> (segment + 1)].t;
    // About one step per pixel, with at least 32 for short segments: a plot 800 px wide and a
    // segment from 0.25 to 0.5 give 200.
    const auto n = std::max (32, static_cast<int> (std::round (plot.getWidth() * (t1 - t0))));

    juce::Path path;
    for (int j = 0; j <= n; ++j)
    {
        // A segment that ends at 1 is sampled up to 0.99999, so evaluate is not asked for t = 1
        // itself.
        const auto t = std::min (t0 + static_cast<float> (j) * (t1 - t0) / static_cast<float> (n), 0.99999f);
        const auto p = editor.valueToScreen (t, wave.evaluate (t));
        if (j == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    // Alt is read now, so the marker turns solid on the first repaint after the key goes down.
    ScopeSurface::paintBendMarker (g, path, editor.activeColour(), pointDrag == Drag::bend || juce::ModifierKeys::currentModifiers.isAltDown());
}

void WavePointsTool::nudge (int index, int dx, int dy, bool fine)
{
    const auto n = static_cast<int> (editor.points.size());
    if (index < 0 || index >= n)
        return;

    const auto mirror = editor.mirrorOn();
    auto& point = editor.points[static_cast<size_t> (index)];
    const auto tBefore = point.t;

    // The end points, and the middle one under the mirror, keep their time but still take the
    // vertical step below.
    if (dx != 0 && index > 0 && index < n - 1 && ! (mirror && std::abs (point.t - 0.5f) < 1.0e-4f))
    {
        auto lo = editor.points[static_cast<size_t> (index - 1)].t + pointGap;
        auto hi = editor.points[static_cast<size_t> (index + 1)].t - pointGap;
        if (mirror)
        {
            if (point.t <= 0.5f)
                hi = std::min (hi, 0.499f);
            else
                lo = std::max (lo, 0.501f);
        }
        // The step is added, not snapped, so a point off the grid keeps its offset: with 8
        // columns, 0.3 goes to 0.425.
        const auto step = fine ? 1.0f / 256.0f : (editor.gridX() > 0 ? 1.0f / static_cast<float> (editor.gridX()) : 1.0f / 64.0f);
        point.t = std::clamp (point.t + static_cast<float> (dx) * step, lo, std::max (lo, hi));
    }

    const auto stepV = fine ? 1.0f / 256.0f : (editor.gridY() > 0 ? 1.0f / static_cast<float> (editor.gridY()) : 1.0f / 64.0f);
    point.v = std::clamp (point.v + static_cast<float> (dy) * stepV, 0.0f, 1.0f);

    // Copied before the mirroring, because point refers into the list that may be rebuilt.
    const auto tAfter = point.t;
    editor.mirrorPoints (tBefore <= 0.5f);

    editor.focusPoint = editor.indexNearest (tAfter);
    // key() prefers the hovered point, so the hover follows the moved one and the next arrow press
    // reaches it although the pointer stayed behind.
    if (editor.hoverIndex >= 0)
        editor.hoverIndex = editor.focusPoint;

    editor.commitEdit ("Nudge Point");
    editor.repaint();
}

bool WavePointsTool::key (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto isArrow = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey
                         || code == juce::KeyPress::rightKey;
    // A nudge commits an edit of its own, which must not happen in the middle of a live edit.
    if (! isArrow || pointDrag != Drag::none)
        return false;

    const auto target = editor.hoverIndex >= 0 ? editor.hoverIndex : editor.focusPoint;
    if (target >= 0 && target < static_cast<int> (editor.points.size()))
    {
        const auto dx = code == juce::KeyPress::rightKey ? 1 : (code == juce::KeyPress::leftKey ? -1 : 0);
        const auto dy = code == juce::KeyPress::upKey ? 1 : (code == juce::KeyPress::downKey ? -1 : 0);
        nudge (target, dx, dy, key.getModifiers().isShiftDown());
    }
    // An arrow counts as handled even without a point to move.
    return true;
}

void WavePointsTool::addPointAt (const juce::MouseEvent& e, bool spike)
{
    auto value = editor.screenToValue (e.position);
    if (editor.snapping (e.mods))
    {
        if (editor.gridX() > 0)
            value.x = WaveSnap::onGrid (value.x, editor.gridX());
        if (editor.gridY() > 0)
            value.y = WaveSnap::onGrid (value.y, editor.gridY());
    }
    const auto t = std::clamp (value.x, 0.0f, 1.0f);
    const auto v = std::clamp (value.y, 0.0f, 1.0f);

    // The work is done on a copy, so a refused add leaves the editor's points as they were.
    auto result = editor.points.empty() ? WaveConstruction::flatLine() : editor.points;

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

    if (spike)
    {
        // A spike: the curve is kept outside t -/+ one grid column, straight to the new point.
        const auto half = editor.gridX() > 0 ? 1.0f / static_cast<float> (editor.gridX()) : 1.0f / 8.0f;
        // The right edge is found first and kept as a time, since finding the left one may insert
        // a point and shift the indices. With 8 columns and t = 0.5 the edges are 0.375 and 0.625;
        // near the ends they are cut at 0 and 1.
        const auto hiT = result[static_cast<size_t> (WaveConstruction::pointOnCurveAt (result, std::min (t + half, 1.0f)))].t;
        const auto loIndex = WaveConstruction::pointOnCurveAt (result, std::max (t - half, 0.0f));
        const auto loT = result[static_cast<size_t> (loIndex)].t;
        result[static_cast<size_t> (loIndex)].c = 0.0f;
        // The tolerance spares the two edge points; whatever lies between them goes.
        result.erase (std::remove_if (result.begin(), result.end(),
                                      [loT, hiT] (const Breakpoint& b) { return b.t > loT + sameTime && b.t < hiT - sameTime; }),
                      result.end());

        // A point at t can survive the erase when t is itself an edge, as at 0 or 1. Its value is
        // set then, so no two points share a time.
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

        // A point's c bends the segment to its right, so straight sides need this one and the
        // previous one cleared.
        at->c = 0.0f;
        if (at != result.begin())
            std::prev (at)->c = 0.0f;
    }

    // Mirrored before the size check, so that the check counts the points of the list that would
    // really be stored.
    if (editor.mirrorOn())
        result = WaveMirror::symmetric (result, t <= 0.5f);

    // Past the wave's 256 points the controller would cut the points latest in the cycle, the
    // cycle's end among them: such an add is refused.
    if (static_cast<int> (result.size()) > WaveShape::maxPoints)
        return;

    editor.points = std::move (result);
    editor.focusPoint = editor.indexNearest (t);
    editor.commitEdit ("Add Point");
    editor.repaint();
}
