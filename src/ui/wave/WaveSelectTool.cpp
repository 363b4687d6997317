/*
 * Picks breakpoints with a lasso or rectangle, then moves, scales or tilts them through a box with
 * handles and a knob. A press on the box freezes the points, plot and memory as the base of the
 * drag; a press elsewhere drops the selection and starts a new pick. Each drag step derives a
 * fresh memory from that base, places it over the frozen points, mirrors and previews the result,
 * and the release commits or cancels. The memory holds the original points plus a transform, so
 * later edits build on unclamped places; replaced memories go to an archive and return when the
 * same points are selected again.
 */
#include "WaveSelectTool.h"

#include "WaveEdits.h"
#include "WavePaint.h"
#include "WaveformEditor.h"
#include "model/WaveSelection.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/LassoPick.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/canvas/SelectionMarks.h"
#include "ui/style/Theme.h"
#include "ui/canvas/SelectionClick.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// Pixels between the outermost selected points and the box, so a single point still gets a box of
// 18 by 18 px.
constexpr float boxMargin = 9.0f;
// A lasso is a click only when all of it stayed near the press: a loop drawn back to where it
// started is no click.
constexpr SelectionClick::Rule clickRule { SelectionClick::Measure::reach };
constexpr float lassoStep = 2.0f;     // px between lasso points
constexpr float collapseWidth = 3.0f; // px: a scaled span narrower than this lies flat
// A span no wider than this counts as zero and is not divided by.
constexpr float flatSpan = 1.0e-6f;
// How far a point may lie from its remembered place, in t or in v, and still count as unmoved.
constexpr float matchTolerance = 1.0e-5f;
constexpr float neighbourGap = 0.001f;  // scaled points stop this far in time from their neighbours
constexpr float noFlipShare = 0.001f;   // a scattered selection shrinks to this share of its width, never past it
// Stands for no limit until a neighbour narrows the span.
constexpr float widestSpan = 1000000.0f;
// The shear uses the tangent, which grows without bound towards 90 degrees; at 80 it is about
// 5.67.
constexpr float tiltLimit = 1.3962635f; // 80 degrees
// 15 degrees, the step of a constrained tilt.
constexpr float tiltStep = juce::MathConstants<float>::pi / 12.0f;

float clampUnit (float v) { return std::clamp (v, 0.0f, 1.0f); }

// Halves away from zero.
float onGrid (float value, int divisions)
{
    // The divisions must be above zero, which the callers check first. With 8 of them, 0.3 becomes
    // round (2.4) / 8 = 0.25.
    return std::round (value * static_cast<float> (divisions)) / static_cast<float> (divisions);
}

juce::Point<float> clampedInto (juce::Rectangle<float> area, juce::Point<float> p)
{
    return { std::clamp (p.x, area.getX(), area.getRight()), std::clamp (p.y, area.getY(), area.getBottom()) };
}

// The arrow keys' step: 1/256 when fine, else one grid division, 1/64 without a grid.
float keyStep (bool fine, int divisions)
{
    if (fine)
        return 1.0f / 256.0f;
    return divisions > 0 ? 1.0f / static_cast<float> (divisions) : 1.0f / 64.0f;
}

// True for an empty selection as well, so callers that need points test for that separately.
bool validFor (const std::vector<int>& selected, size_t count)
{
    return std::all_of (selected.begin(), selected.end(), [count] (int i) { return i >= 0 && static_cast<size_t> (i) < count; });
}
} // namespace

using namespace WavePaint;

WaveSelectTool::WaveSelectTool (WaveformEditor& owner) : editor (owner) {}

//==============================================================================
juce::Rectangle<float> WaveSelectTool::selectionBox (const std::vector<Breakpoint>& points, juce::Rectangle<float> plot) const
{
    if (selected.empty() || ! validFor (selected, points.size()))
        return {};

    // The limits start at the opposite ends of the unit range, so the first point replaces them;
    // this relies on t and v lying in 0 to 1.
    float tmin = 1.0f, vmin = 1.0f, tmax = 0.0f, vmax = 0.0f;
    for (const auto i : selected)
    {
        const auto& p = points[static_cast<size_t> (i)];
        tmin = std::min (tmin, p.t);
        tmax = std::max (tmax, p.t);
        vmin = std::min (vmin, p.v);
        vmax = std::max (vmax, p.v);
    }

    const auto w = plot.getWidth(), h = plot.getHeight();
    const auto left = plot.getX() + tmin * w - boxMargin, right = plot.getX() + tmax * w + boxMargin;
    // Values grow upwards and screen y downwards, so the highest value gives the top. In a plot
    // 200 px high from y = 0, values from 0.25 to 0.75 give 50 - 9 = 41 to 150 + 9 = 159.
    const auto top = plot.getY() + (1.0f - vmax) * h - boxMargin, bottom = plot.getY() + (1.0f - vmin) * h + boxMargin;
    return { left, top, std::max (0.0f, right - left), std::max (0.0f, bottom - top) };
}

juce::Point<float> WaveSelectTool::knobOf (juce::Rectangle<float> box, juce::Rectangle<float> plot)
{
    return SelectionBox::knobOf (box, plot, knobRule);
}

juce::Point<float> WaveSelectTool::handlePoint (juce::Rectangle<float> box, Handle h) { return SelectionBox::handlePoint (box, h); }

std::optional<WaveSelectTool::Handle> WaveSelectTool::handleAt (juce::Point<float> p, juce::Rectangle<float> box) const
{
    return SelectionBox::handleAt (p, box);
}

bool WaveSelectTool::grabs (juce::Point<float> p, const std::vector<Breakpoint>& points, juce::Rectangle<float> plot) const
{
    if (selected.empty() || ! validFor (selected, points.size()))
        return false;

    // hitTest wants a handle to fill in, but here the kind of hit is enough.
    Handle unused;
    return SelectionBox::hitTest (p, selectionBox (points, plot), plot, knobRule, 0.0f, unused) != SelectionBox::hitNothing;
}

//==============================================================================
void WaveSelectTool::archiveMemory()
{
    // The archive is searched by selection and places, so an entry lacking either could not be
    // found again.
    if (selected.empty() || memory.memory.points.empty())
        return;

    archive.put ({ selected, memory });
}

// Lists the selected points as (t, v), reversed for order -1, so that a run flipped in time lines
// up with the memory, whose points stay in the order in which they were first stored. Indices out
// of range are left out, and the shorter list then fails the size test in matches().
std::vector<juce::Point<float>> WaveSelectTool::rememberedOrder (const std::vector<Breakpoint>& points, int order) const
{
    std::vector<juce::Point<float>> result;
    result.reserve (selected.size());
    for (const auto i : selected)
        if (i >= 0 && static_cast<size_t> (i) < points.size())
            result.push_back ({ points[static_cast<size_t> (i)].t, points[static_cast<size_t> (i)].v });

    if (order < 0)
        std::reverse (result.begin(), result.end());
    return result;
}

// Tells whether the points still stand where the memory put them. Once something else has changed
// them, such as an undo, the memory no longer describes them and the callers start a new one.
bool WaveSelectTool::matches (const Remembered& remembered, const std::vector<Breakpoint>& points) const
{
    const auto now = rememberedOrder (points, remembered.order);
    if (now.size() != remembered.memory.points.size())
        return false;

    const auto placedAt = remembered.memory.current();
    // The memory may place points outside 0 to 1 while placed() writes them clamped, so the same
    // clamp comes before the comparison: a remembered value of 1.2 matches a point at 1.
    for (size_t i = 0; i < now.size(); ++i)
        if (std::abs (clampUnit (placedAt[i].x) - now[i].x) > matchTolerance
            || std::abs (clampUnit (placedAt[i].y) - now[i].y) > matchTolerance)
            return false;
    return true;
}

void WaveSelectTool::remember (const std::vector<Breakpoint>& points)
{
    // An archived memory fits when both the indices and the current places agree; it brings back
    // its transform and original points.
    if (auto back = archive.takeNewest ([&] (const Archived& entry) { return entry.selected == selected && matches (entry.remembered, points); }))
    {
        memory = std::move (back->remembered);
        return;
    }

    // A new memory takes the points as they stand, in forward order, with no transform yet.
    memory = { { rememberedOrder (points, 1), {}, {} }, 1 };
}

void WaveSelectTool::reselect (std::vector<int> indices, const std::vector<Breakpoint>& points)
{
    // The same selection at the same places keeps its memory, so a mere refresh does not lose the
    // transform built up so far.
    if (indices == selected && validFor (indices, points.size()) && matches (memory, points))
        return;

    selected = std::move (indices);
    remember (points);
}

// Relies on the indices being sorted and free of duplicates: 3, 4, 5 gives 5 - 3 + 1 = 3, the
// size, while 3, 5, 6 gives 4 against a size of 3.
bool WaveSelectTool::isContiguous() const
{
    return ! selected.empty() && selected.back() - selected.front() + 1 == static_cast<int> (selected.size());
}

// Builds the whole list from the points at the press, with the selected ones put where the memory
// has them. Starting from the press each time keeps drag steps from adding up, and unselected
// points stay as they were.
std::vector<Breakpoint> WaveSelectTool::placed (const Remembered& remembered) const
{
    auto result = pointsAtPress;
    const auto moved = remembered.memory.current();
    const auto n = selected.size();
    const auto reversed = dragStartMemory.order < 0;

    for (size_t k = 0; k < n; ++k)
    {
        const auto index = selected[k];
        // If the run was already flipped at the press, its first index belongs to the memory's
        // last point, so the count goes from the end.
        const auto base = reversed ? n - 1 - k : k;
        if (index < 0 || static_cast<size_t> (index) >= result.size() || base >= moved.size())
            continue;

        // The clamp applies to the written point, not to the memory, so a shape pushed past the
        // edge gets its form back when it returns.
        result[static_cast<size_t> (index)].t = clampUnit (moved[base].x);
        result[static_cast<size_t> (index)].v = clampUnit (moved[base].y);
    }

    // No rewrite is needed when the direction is that of the press, and a scattered selection is
    // not reversed.
    if (remembered.order == dragStartMemory.order || ! isContiguous() || ! validFor (selected, result.size()))
        return result;

    // The run was flipped in time: write it back in time order, each segment running the other
    // way, so its curve is negated.
    const auto a = static_cast<size_t> (selected.front()), b = static_cast<size_t> (selected.back());
    // Reading from a copy keeps the first half of the loop from overwriting places that the second
    // half still needs.
    const auto flipped = result;
    for (auto i = a; i <= b; ++i)
    {
        const auto j = a + b - i;
        result[i].t = flipped[j].t;
        result[i].v = flipped[j].v;
        // With a = 2 and b = 4, point 2 takes the place of point 4 and the negated curve of
        // segment 3, which joined points 3 and 4. The last point's curve belongs to the segment
        // that leaves the run, so it stays with the end of the run unchanged.
        result[i].c = i < b ? -pointsAtPress[j - 1].c : pointsAtPress[b].c;
    }
    return result;
}

void WaveSelectTool::resetMemory() { memory = {}; }

void WaveSelectTool::drop()
{
    // Archived before the selection is cleared, because the entry is filed under those indices.
    archiveMemory();
    selected.clear();
    resetMemory();
    selectDrag = idle;
    lasso.clear();
}

void WaveSelectTool::dropIfStale (const std::vector<Breakpoint>& points)
{
    if (! validFor (selected, points.size()))
        drop();
}

//==============================================================================
bool WaveSelectTool::pressAt (juce::Point<float> pointer, juce::Rectangle<float> plot, const std::vector<Breakpoint>& points)
{
    // The pick starts inside the plot, while the grab test below takes the raw pointer, since the
    // box margin can reach past the plot's edge.
    pressPoint = currentPoint = clampedInto (plot, pointer);
    plotAtPress = plot;
    pointsAtPress = points;
    lasso.clear();

    if (grabs (pointer, points, plot))
    {
        // The points may have changed since the memory was made; a drag must start from one that
        // fits them.
        if (! matches (memory, points))
            remember (points);

        boxAtPress = selectionBox (points, plot);
        Handle grabbed;
        const auto hit = SelectionBox::hitTest (pointer, boxAtPress, plot, knobRule, 0.0f, grabbed);
        // The knob tilts, a handle scales, and the rest of the box moves.
        selectDrag = hit == SelectionBox::hitKnob ? tiltDrag : (hit == SelectionBox::hitHandle ? scaleDrag : moveDrag);
        handle = hit == SelectionBox::hitHandle ? grabbed : Handle {};

        currentPoint = pointer;
        // dragStartMemory stays fixed as the base of the drag, while dragMemory takes the result
        // of each step and becomes the memory at the release if the points changed.
        dragStartMemory = dragMemory = memory;
        return true;
    }

    // The old selection goes at once, before it is known whether this press is a click or a pick,
    // so a plain click clears it.
    drop();
    selectDrag = selectMode == Mode::rectangular ? marqueeDrag : lassoDrag;
    if (selectDrag == lassoDrag)
        lasso = { pressPoint };
    return false;
}

void WaveSelectTool::pickTo (juce::Point<float> pointer)
{
    currentPoint = clampedInto (plotAtPress, pointer);
    // Positions less than 2 px from the last one are skipped, which keeps the polygon short.
    if (selectDrag == lassoDrag && (lasso.empty() || lasso.back().getDistanceFrom (currentPoint) >= lassoStep))
        lasso.push_back (currentPoint);
}

void WaveSelectTool::finishPick (const std::vector<Breakpoint>& points)
{
    const auto state = selectDrag;
    selectDrag = idle;
    // The last position is added whatever its distance, so the lasso reaches the point of release.
    lasso.push_back (currentPoint);
    selected.clear();

    const auto w = plotAtPress.getWidth(), h = plotAtPress.getHeight();
    // A click clears.
    const auto moved = ! SelectionClick::isClick (pressPoint, state == lassoDrag ? lasso : std::vector { pressPoint, currentPoint }, clickRule);

    // The size test also keeps the divisions in toValue away from zero.
    if (moved && w > 0.0f && h > 0.0f)
    {
        // Pixels to (t, v): in a plot of 400 by 200 px at the origin, the pixel (100, 50) becomes
        // (0.25, 0.75).
        const auto toValue = [&] (juce::Point<float> q)
        { return juce::Point<float> { (q.x - plotAtPress.getX()) / w, (plotAtPress.getBottom() - q.y) / h }; };

        if (state == marqueeDrag)
        {
            const auto a = toValue (pressPoint), b = toValue (currentPoint);
            // Sorting the corners lets the rectangle be drawn in either direction; points on its
            // edge are taken.
            const auto t0 = std::min (a.x, b.x), t1 = std::max (a.x, b.x), v0 = std::min (a.y, b.y), v1 = std::max (a.y, b.y);
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].t >= t0 && points[i].t <= t1 && points[i].v >= v0 && points[i].v <= v1)
                    selected.push_back (static_cast<int> (i));
        }
        else if (lasso.size() > 2)
        {
            std::vector<juce::Point<float>> polygon;
            polygon.reserve (lasso.size());
            for (const auto& q : lasso)
                polygon.push_back (toValue (q));

            // Going through the points in order leaves the indices sorted, as isContiguous()
            // needs.
            for (size_t i = 0; i < points.size(); ++i)
                if (LassoPick::encloses (polygon, { points[i].t, points[i].v }))
                    selected.push_back (static_cast<int> (i));
        }
    }

    lasso.clear();
    // This also runs for an empty result, which replaces the memory of the earlier selection.
    remember (points);
}

//==============================================================================
WaveSelectTool::Remembered WaveSelectTool::moved (juce::Point<float> pointer, bool snap, int gridX, int gridY) const
{
    // The plot of the press is used, so pixels convert the same way throughout the drag.
    const auto w = plotAtPress.getWidth(), h = plotAtPress.getHeight();
    auto dx = w > 0.0f ? (pointer.x - pressPoint.x) / w : 0.0f;
    auto dy = h > 0.0f ? (pressPoint.y - pointer.y) / h : 0.0f;

    // The move goes in whole grid steps, so points off the grid keep their offsets from it.
    if (snap && gridX > 0)
        dx = onGrid (dx, gridX);
    if (snap && gridY > 0)
        dy = onGrid (dy, gridY);

    // The clamp comes after the snap and has the last word, so a move stopped by a limit may be
    // less than a whole grid step.
    const auto delta = WaveSelection::clampMove (pointsAtPress, selected, { dx, dy });
    auto result = dragStartMemory;
    // The translation follows the transform of the press, not that of the previous step, so the
    // total travel is applied once.
    result.memory.transform = result.memory.transform.followedBy (juce::AffineTransform::translation (delta));
    return result;
}

WaveSelectTool::Remembered WaveSelectTool::scaled (juce::Point<float> pointer, bool snap, bool constrain, int gridX, int gridY) const
{
    struct AxisChange
    {
        bool active = false;
        float anchor = 0.0f, oldSpan = 0.0f, newSpan = 0.0f;
    };

    using Axis = SelectionMemory::Axis;
    const auto& start = dragStartMemory.memory;
    const auto w = plotAtPress.getWidth(), h = plotAtPress.getHeight();
    const auto n = static_cast<int> (pointsAtPress.size());
    // A selection holding the first or last point does not scale in time, as that would pull an
    // end of the cycle away from its place.
    const auto holdsAnEnd = std::any_of (selected.begin(), selected.end(), [n] (int i) { return i == 0 || i == n - 1; });

    const auto change = [&] (Axis axis, bool active, bool movesMax, float delta, float extent, int divisions)
    {
        AxisChange c;
        c.active = active;
        if (! active)
            return c;

        // The edge opposite the handle is the anchor, and spans are signed. With lo 0.2 and hi
        // 0.6, dragging the low edge by 0.1 gives anchor 0.6, old span -0.4 and new span -0.3, a
        // factor of 0.75. An edge dragged past its anchor changes the sign, which is a flip.
        const auto [lo, hi] = start.spanOn (axis);
        const auto moving = movesMax ? hi : lo;
        c.anchor = movesMax ? lo : hi;
        c.oldSpan = moving - c.anchor;

        // Unlike a move, the edge itself lands on the grid, not the distance travelled.
        auto edge = moving + delta;
        if (snap && divisions > 0)
            edge = onGrid (edge, divisions);
        c.newSpan = edge - c.anchor;
        // Judged in pixels: on a plot 600 px wide, a span under 0.005 becomes exactly flat.
        if (std::abs (c.newSpan) * extent < collapseWidth)
            c.newSpan = 0.0f;
        return c;
    };

    auto x = change (Axis::X, handle.dx != 0 && w > 0.0f && ! holdsAnEnd, handle.dx > 0, w > 0.0f ? (pointer.x - pressPoint.x) / w : 0.0f,
                     w, gridX);
    // On screen y grows downwards: the top handle moves the highest value.
    auto y = change (Axis::Y, handle.dy != 0 && h > 0.0f, handle.dy < 0, h > 0.0f ? (pressPoint.y - pointer.y) / h : 0.0f, h, gridY);

    // Both old spans must be clearly above zero, as a flat one has no factor to share.
    if (constrain && x.active && y.active && std::abs (x.oldSpan) > flatSpan && std::abs (y.oldSpan) > flatSpan)
    {
        const auto rx = x.newSpan / x.oldSpan, ry = y.newSpan / y.oldSpan;
        // The factor further from 1 wins, so 1.5 in time and 1.2 in value become 1.5 in both; a
        // tie goes to time.
        const auto r = std::abs (ry - 1.0f) <= std::abs (rx - 1.0f) ? rx : ry;
        x.newSpan = x.oldSpan * r;
        y.newSpan = y.oldSpan * r;
    }

    auto result = dragStartMemory;

    if (x.active)
    {
        // Every point keeps 0.001 from the unselected neighbours of its run, whatever the span.
        auto lowest = -widestSpan, highest = widestSpan;
        const auto current = start.current();
        const auto& row = start.collapsed[0];
        const auto count = selected.size();

        for (size_t k = 0; k < count; ++k)
        {
            const auto base = dragStartMemory.order < 0 ? count - 1 - k : k;
            if (base >= current.size())
                continue;

            // u is the point's share of the old span, 0 at the anchor and 1 at the moving edge.
            // Its new time is anchor + u * new span, which turns limits on its time into limits on
            // the span. When the span is flat the current times say nothing, so the share comes
            // from the row held for the collapsed axis.
            float u = 0.0f;
            if (std::abs (x.oldSpan) > flatSpan)
                u = (current[base].x - x.anchor) / x.oldSpan;
            else if (row.held)
                u = row.scale[0] * start.points[base].x + row.scale[1] * start.points[base].y + row.offset;

            // Finds the run of consecutive indices around this point; the points just outside it
            // are the unselected neighbours.
            auto first = k, last = k;
            while (first > 0 && selected[first - 1] == selected[first] - 1)
                --first;
            while (last + 1 < count && selected[last + 1] == selected[last] + 1)
                ++last;

            const auto before = selected[first] - 1, after = selected[last] + 1;
            // A point on the anchor does not move, and dividing by its share would give no usable
            // limit.
            if (before < 0 || after >= n || std::abs (u) < 1.0e-9f)
                continue;

            const auto loT = pointsAtPress[static_cast<size_t> (before)].t + neighbourGap;
            const auto hiT = pointsAtPress[static_cast<size_t> (after)].t - neighbourGap;
            // With anchor 0.2, u = 0.5 and neighbours at 0.1 and 0.8, the limits are 0.101 and
            // 0.799, so the span may run from -0.198 to 1.198; the negative part allows a flip. A
            // negative u swaps the two, hence the min and max below.
            const auto a = (loT - x.anchor) / u, b = (hiT - x.anchor) / u;
            lowest = std::max (lowest, std::min (a, b));
            highest = std::min (highest, std::max (a, b));
        }

        // placed() puts a flipped selection back in time order when it is one run. A scattered one
        // is therefore kept from flipping and holds the sign of its span.
        if (! isContiguous())
        {
            if (x.oldSpan > 0.0f)
                lowest = std::max (lowest, noFlipShare * x.oldSpan);
            else if (x.oldSpan < 0.0f)
                highest = std::min (highest, noFlipShare * x.oldSpan);
        }

        // std::clamp needs ordered limits. If the neighbours leave no room, or the span is flat
        // and nothing is held for it, the times stay as at the press.
        if (lowest <= highest && (std::abs (x.oldSpan) > flatSpan || row.held))
            result.memory = result.memory.scaledAxis (Axis::X, x.anchor, x.oldSpan, std::clamp (x.newSpan, lowest, highest));
    }

    // Values have no neighbours to respect, so the new span goes in unlimited and placed() clamps
    // the result.
    if (y.active)
        result.memory = result.memory.scaledAxis (Axis::Y, y.anchor, y.oldSpan, y.newSpan);

    if (result.memory.points.size() > 1)
    {
        const auto placedAt = result.memory.current();
        // The direction is forward when the last remembered point lies later than the first. On a
        // flat span neither holds, so the direction of the press is kept.
        const auto d = placedAt.back().x - placedAt.front().x;
        result.order = std::abs (d) > flatSpan ? (d > 0.0f ? 1 : -1) : dragStartMemory.order;
    }
    else
    {
        // A single point has no direction.
        result.order = 1;
    }
    return result;
}

WaveSelectTool::Remembered WaveSelectTool::tilted (juce::Point<float> pointer, bool constrain) const
{
    const auto centre = boxAtPress.getCentre();
    // The remainder removes the jump of atan2 at the left of the centre: going from 170 to -170
    // degrees counts as 20, not -340.
    auto angle = std::remainder (std::atan2 (pointer.y - centre.y, pointer.x - centre.x)
                                     - std::atan2 (pressPoint.y - centre.y, pressPoint.x - centre.x),
                                 juce::MathConstants<float>::twoPi);
    if (constrain)
        angle = std::round (angle / tiltStep) * tiltStep;
    // Clamped after the rounding, so a constrained tilt goes 60, 75 and then 80 degrees.
    angle = std::clamp (angle, -tiltLimit, tiltLimit);

    // A shear, not a rotation: values move with their distance in time from the middle, and the
    // times stay, so no point ever passes another.
    const auto k = -std::tan (angle) * plotAtPress.getWidth() / std::max (plotAtPress.getHeight(), 1.0f);
    // The middle in time is the pivot: the value changes by k * (t - cx). With k = 2 and cx = 0.5,
    // a point at 0.6 rises by 0.2 and one at 0.4 falls by 0.2.
    const auto [lo, hi] = dragStartMemory.memory.spanOn (SelectionMemory::Axis::X);
    const auto cx = (lo + hi) / 2.0f;

    auto result = dragStartMemory;
    result.memory.transform = result.memory.transform.followedBy ({ 1.0f, 0.0f, 0.0f, k, 1.0f, -k * cx });
    // A real tilt discards what was held for a collapsed axis; at an angle of zero it is kept, so
    // a tilt brought back to its start loses nothing.
    if (! juce::exactlyEqual (k, 0.0f))
        result.memory.collapsed = {};
    return result;
}

//==============================================================================
// The editor's pointer, keys and paint while the selection is at work

void WaveSelectTool::press (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    // A live edit is opened for a transform alone, as a pick changes no points.
    if (pressAt (e.position, editor.plotArea(), editor.points))
    {
        editor.processor.getController().beginLiveEdit();
        liveEdit = true;
    }
    editor.repaint();
}

void WaveSelectTool::drag (const juce::MouseEvent& e)
{
    const auto state = selectDrag;
    if (state == lassoDrag || state == marqueeDrag)
    {
        pickTo (e.position);
        editor.repaint();
        return;
    }

    // Also covers a drag whose press was ignored, such as one with the right button.
    if (! isTransforming())
        return;

    const auto snap = editor.snapping (e.mods);
    // Shift constrains when Select is the chosen tool, not when this tool works under another one.
    const auto constrain = e.mods.isShiftDown() && editor.chosenTool == WaveformEditor::Tool::select;
    currentPoint = e.position;

    if (state == moveDrag)
        dragMemory = moved (e.position, snap, editor.gridX(), editor.gridY());
    else if (state == scaleDrag)
        dragMemory = scaled (e.position, snap, constrain, editor.gridX(), editor.gridY());
    else
        dragMemory = tilted (e.position, constrain);

    // The editor's list is replaced and mirrored first, so the preview on the next line carries
    // the mirrored wave.
    showWithSelection (placed (dragMemory), selected);
    editor.processor.getController().previewWavePoints (editor.points);
    editor.repaint();
}

void WaveSelectTool::release (const juce::MouseEvent&)
{
    const auto state = selectDrag;

    if (state == lassoDrag || state == marqueeDrag)
    {
        finishPick (editor.points);
    }
    else
    {
        // Set to idle before finishing, so code reached from the commit finds no drag running; the
        // kind of drag is passed on instead.
        selectDrag = idle;
        finishTransform (state);
    }

    editor.updateCursorAt (editor.getMouseXYRelative().toFloat());
    editor.repaint();
}

void WaveSelectTool::finishTransform (int state)
{
    // Compares the points, not the pointer, so a drag that came back to its start is cancelled and
    // adds no undo step.
    const auto changed = editor.points != pointsAtPress;
    juce::String label;
    if (state == moveDrag || state == scaleDrag || state == tiltDrag)
    {
        if (changed)
        {
            // The memory from before the drag is filed first, so after an undo reselect() can find
            // it by its old places.
            archiveMemory();
            memory = dragMemory;
        }
        label = state == moveDrag ? "Move Points" : (state == scaleDrag ? "Scale Points" : "Tilt Points");
    }

    if (! liveEdit)
        return;

    liveEdit = false;
    if (changed && label.isNotEmpty())
        editor.processor.getController().commitLiveEdit (label);
    else
        editor.processor.getController().cancelLiveEdit();
    // After a cancel the editor still holds the last preview, so its points are read back from the
    // controller.
    editor.syncFromController();
}

void WaveSelectTool::selectAll()
{
    editor.setTool (WaveformEditor::Tool::select);
    // Must come before the resize, as the old memory is filed under the old indices.
    archiveMemory();
    selected.resize (editor.points.size());
    std::iota (selected.begin(), selected.end(), 0);
    memory = {};
    remember (editor.points);
    editor.repaint();
}

void WaveSelectTool::syncSelecting (const std::vector<int>& indices)
{
    // The controller's wave replaces whatever the editor showed; reselect() then keeps the memory
    // if it still fits, or looks for one in the archive.
    editor.points = editor.processor.getController().getState().wave.points();
    reselect (indices, editor.points);
    if (editor.focusPoint >= static_cast<int> (editor.points.size()))
        editor.focusPoint = -1;
    editor.repaint();
}

void WaveSelectTool::showWithSelection (std::vector<Breakpoint> newPoints, const std::vector<int>& indices)
{
    editor.points = std::move (newPoints);

    const auto n = static_cast<int> (editor.points.size());
    const auto inside = [n] (int i) { return i >= 0 && i < n; };
    // The half to keep is the one holding the midpoint between the first and last chosen points;
    // without usable indices it is the left.
    const auto keepLeft = [&] (const std::vector<int>& chosen)
    {
        if (chosen.empty() || ! inside (chosen.front()) || ! inside (chosen.back()))
            return true;
        return (editor.points[static_cast<size_t> (chosen.front())].t + editor.points[static_cast<size_t> (chosen.back())].t) / 2.0f <= 0.5f;
    };

    if (! isIdle())
    {
        // Mid-drag the indices stay those of the points at the press.
        editor.mirrorPoints (keepLeft (selected));
    }
    else if (editor.mirrorOn())
    {
        // The times are noted before the mirroring, which may rebuild the list, and the points are
        // then found again by time.
        std::vector<float> times;
        for (const auto i : indices)
            if (inside (i))
                times.push_back (editor.points[static_cast<size_t> (i)].t);

        editor.mirrorPoints (keepLeft (indices));

        std::vector<int> found;
        for (const auto t : times)
            found.push_back (editor.indexNearest (t));
        // Two times may lead to the same point, and isContiguous() needs sorted indices without
        // duplicates.
        std::sort (found.begin(), found.end());
        found.erase (std::unique (found.begin(), found.end()), found.end());
        reselect (std::move (found), editor.points);
    }
    else
    {
        reselect (indices, editor.points);
    }

    if (editor.focusPoint >= static_cast<int> (editor.points.size()))
        editor.focusPoint = -1;
    editor.repaint();
}

void WaveSelectTool::nudgeSelection (int dx, int dy, bool fine)
{
    const juce::Point<float> wished { static_cast<float> (dx) * keyStep (fine, editor.gridX()), static_cast<float> (dy) * keyStep (fine, editor.gridY()) };
    // A move that the limits reduce to nothing stops below, so pushing against an edge adds no
    // undo steps.
    const auto delta = WaveSelection::clampMove (editor.points, selected, wished);
    if (delta.isOrigin())
        return;

    if (! matches (memory, editor.points))
        remember (editor.points);

    // placed() reads pointsAtPress and dragStartMemory, so a nudge sets both as a press would.
    pointsAtPress = editor.points;
    dragStartMemory = memory;
    // Filed before the transform changes, so that undoing the nudge can bring this memory back.
    archiveMemory();
    memory.memory.transform = memory.memory.transform.followedBy (juce::AffineTransform::translation (delta));
    showWithSelection (placed (memory), selected);
    editor.commitEdit ("Nudge Points");
    editor.repaint();
}

void WaveSelectTool::wrapCycle (int dx, bool fine)
{
    const auto shift = static_cast<double> (dx) * static_cast<double> (keyStep (fine, editor.gridX()));
    // Brings the shift into one cycle: a step of 1/16 to the left gives -0.0625 + 1 = 0.9375.
    const auto s = static_cast<float> (shift - std::floor (shift));
    // A shift of a whole cycle, as with a grid of one column, would change nothing.
    if (s <= 1.0e-6f || s >= 0.999999f || editor.points.size() < 2)
        return;

    const auto result = WaveEdits::wrapped (editor.points, s);
    if (! result.has_value() || *result == editor.points)
        return;

    editor.points = *result;
    archiveMemory();
    // The wrapped wave may have another number of points, so the selection is made anew to cover
    // the full list.
    selected.resize (editor.points.size());
    std::iota (selected.begin(), selected.end(), 0);
    memory = {};
    remember (editor.points);
    editor.commitEdit ("Wrap Waveform");
    editor.repaint();
}

void WaveSelectTool::applyEdit (WaveEdits::Edit edit)
{
    // Indices that no longer fit the points would make the edit read past the list.
    dropIfStale (editor.points);
    auto result = WaveEdits::applied (edit, editor.points, selected);
    if (! result.has_value())
        return;

    // The edit returns its own selection, since it may have removed or added points.
    showWithSelection (std::move (result->points), result->selection);
    editor.commitEdit (result->label);
    editor.repaint();
}

void WaveSelectTool::paintOverlay (juce::Graphics& g) const
{
    const auto& palette = Theme::skinPalette;
    const auto ink = palette.accent;
    const auto plot = editor.plotArea();
    // The points can change under the selection, so the indices are checked before they are used
    // for painting.
    const auto valid = ! selected.empty()
                       && std::all_of (selected.begin(), selected.end(), [this] (int i) { return i >= 0 && i < static_cast<int> (editor.points.size()); });

    if (valid)
    {
        std::vector<juce::Point<float>> centres;
        for (const auto i : selected)
            centres.push_back (editor.valueToScreen (editor.points[static_cast<size_t> (i)].t, editor.points[static_cast<size_t> (i)].v));
        fillDiscs (g, centres, 5.5f, withByte (ink, 0x4C));
    }

    // Painted after the discs and before the outline, so the points stay visible on their
    // highlight.
    editor.paintHandles (g);

    const auto state = selectDrag;
    juce::Path shape;
    auto fillAlpha = 0x14;
    if (state == lassoDrag)
    {
        if (lasso.size() >= 2)
        {
            shape.startNewSubPath (lasso.front());
            for (size_t k = 1; k < lasso.size(); ++k)
                shape.lineTo (lasso[k]);
            // Closing the path shows the edge from the last position back to the first, which also
            // bounds the pick.
            shape.closeSubPath();
        }
    }
    else if (state == marqueeDrag)
    {
        shape.addRectangle (juce::Rectangle<float> (pressPoint, currentPoint));
    }
    else if (valid)
    {
        shape.addRectangle (selectionBox (editor.points, plot));
        fillAlpha = 0x0A;
    }
    SelectionMarks::paintOutline (g, shape, fillAlpha);

    // The grips are left out while a drag runs.
    if (state == idle && valid)
    {
        const auto box = selectionBox (editor.points, plot);
        SelectionMarks::paintGrips (g, box, knobOf (box, plot));
    }
}

bool WaveSelectTool::key (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto isArrow = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey
                         || code == juce::KeyPress::rightKey;
    const auto isDelete = code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey;
    // Without a selection, or during a drag, the key is reported as not handled.
    if (! ((isArrow || isDelete || code == juce::KeyPress::escapeKey) && hasSelection() && isIdle()))
        return false;

    dropIfStale (editor.points);
    // Dropping a stale selection may have emptied it, so it is tested again.
    if (! hasSelection())
        return false;

    const auto dx = code == juce::KeyPress::rightKey ? 1 : (code == juce::KeyPress::leftKey ? -1 : 0);
    const auto dy = code == juce::KeyPress::upKey ? 1 : (code == juce::KeyPress::downKey ? -1 : 0);
    const auto fine = key.getModifiers().isShiftDown();

    // With the whole wave selected, left and right turn the cycle round instead of moving points;
    // up and down still nudge.
    if (isDelete)
        applyEdit (WaveEdits::Edit::deletePoints);
    else if (code == juce::KeyPress::escapeKey)
        drop();
    else if (dx != 0 && selected.size() == editor.points.size())
        wrapCycle (dx, fine);
    else
        nudgeSelection (dx, dy, fine);
    editor.repaint();
    return true;
}

juce::MouseCursor WaveSelectTool::cursorAt (juce::Point<float> p) const
{
    const auto plot = editor.plotArea();
    if (! grabs (p, editor.points, plot))
        return SelectCursors::makeMarqueeCursor();

    const auto box = selectionBox (editor.points, plot);
    // Tested in the order knob, handle, inside, so the smaller targets win over the box they
    // belong to.
    if (p.getDistanceFrom (knobOf (box, plot)) <= 7.0f)
        return SelectCursors::makeRotateCursor();

    if (const auto h = handleAt (p, box))
    {
        using C = juce::MouseCursor;
        // dy is negative at the top, so equal signs mean the top left or bottom right corner and
        // opposite signs the other two.
        if (h->dx != 0 && h->dy != 0)
            return h->dx == h->dy ? (h->dx < 0 ? C::TopLeftCornerResizeCursor : C::BottomRightCornerResizeCursor)
                                  : (h->dx > 0 ? C::TopRightCornerResizeCursor : C::BottomLeftCornerResizeCursor);
        return h->dx == 0 ? C::UpDownResizeCursor : C::LeftRightResizeCursor;
    }
    return juce::MouseCursor::UpDownLeftRightResizeCursor;
}

void WaveSelectTool::putDown()
{
    // A transform still under way is finished as at a release, so its changes are committed and
    // not lost; the selection is dropped after that.
    if (isTransforming())
    {
        const auto state = selectDrag;
        selectDrag = idle;
        finishTransform (state);
    }
    drop();
}
