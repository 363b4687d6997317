/*
 * Turns pointer gestures and keys on the pad into a set of selected sample indices and into live
 * edits that move, scale or rotate those samples. A press on the selection box starts a transform;
 * a press elsewhere starts a marquee or lasso, and release turns that into the new selection. Each
 * transform step is computed from the memory frozen at the press, shown through the controller as
 * a preview, and committed on release as one edit. The memory stays valid while it reproduces the
 * samples' current positions; otherwise the archive is searched for one that does, and failing
 * that a fresh one is taken. The mouse and key overloads need a pad and wrap the plain versions,
 * which work in screen pixels with the controller alone.
 */
#include "GestureSelectTool.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "SelectionClipboard.h"
#include "model/GestureSelection.h"
#include "platform/Pasteboard.h"
#include "ui/canvas/EditorServices.h"
#include "ui/canvas/LassoPick.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/canvas/SelectCursors.h"
#include "ui/canvas/SelectionClick.h"
#include "ui/canvas/SelectionMarks.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
    // In a plot at x 10 with bottom 120, 200 wide and 100 high, unit (0.5, 0.25) lands on screen
    // at (110, 95). The minimum of 1 also keeps the matrix invertible, which inUnits needs.
    return { std::max (area.getWidth(), 1.0f), 0.0f, area.getX(), 0.0f, -std::max (area.getHeight(), 1.0f), area.getBottom() };
}

// A move or rotation on screen as the same change of unit coordinates.
juce::AffineTransform inUnits (const juce::AffineTransform& onScreen, juce::Rectangle<float> area)
{
    const auto toScreen = plotMapping (area);
    // Reads left to right: unit to screen, the change itself, then back to unit. A shift of 20 px
    // to the right on a plot 200 px wide comes out as +0.1 in unit x.
    return toScreen.followedBy (onScreen).followedBy (toScreen.inverted());
}

juce::Point<float> clampedInto (juce::Rectangle<float> area, juce::Point<float> p)
{
    return { std::clamp (p.x, area.getX(), area.getRight()), std::clamp (p.y, area.getY(), area.getBottom()) };
}

// Halves away from zero.
float roundToSteps (float value, int divisions)
{
    // Divides by divisions, so callers must pass more than zero; they treat zero as an axis
    // without a grid. With 4 divisions, 0.3 becomes 1.2, rounds to 1 and returns 0.25.
    return std::round (value * static_cast<float> (divisions)) / static_cast<float> (divisions);
}

// A scaled edge on the grid, but never nearer the anchor than one step: an edge rounded onto the
// anchor (or back across it) would squash the selection by accident.
float snappedEdge (float edge, float anchor, float oldSpan, int divisions)
{
    const auto step = 1.0f / static_cast<float> (divisions);
    // The side of the anchor on which the edge lies: +1 above, -1 below. An edge exactly on the
    // anchor stays on the side it came from, and a span that was already flat opens upwards.
    const auto side = edge > anchor ? 1.0f : (edge < anchor ? -1.0f : (oldSpan < 0.0f ? -1.0f : 1.0f));
    const auto rounded = roundToSteps (edge, divisions);

    // With 4 divisions and the anchor at 0.5, an edge at 0.55 rounds onto the anchor and is pushed
    // out to 0.75. The half-step threshold matters when the anchor is off the grid: from 0.4 an
    // edge at 0.45 rounds to 0.5, too close, and becomes 0.65, which is a full step away but not
    // on a grid line.
    if (side * (rounded - anchor) >= step * 0.5f)
        return rounded;

    return anchor + side * step;
}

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
    // Characters below a space are control codes, as Ctrl with a letter can produce, so the key
    // code stands in for them.
    if (c < ' ')
        c = static_cast<juce::juce_wchar> (key.getKeyCode());
    return juce::CharacterFunctions::toLowerCase (c);
}
} // namespace

GestureSelectTool::GestureSelectTool (TovrelController& c) : controller (c) {}

GestureSelectTool::GestureSelectTool (TovrelController& c, PadToolHost& host) : controller (c), pad (&host) {}

//==============================================================================
juce::Rectangle<float> GestureSelectTool::boxOnScreen (juce::Rectangle<float> area) const
{
    const auto& gesture = controller.getState().gesture;
    // Guards the bounds call: with no index inside the gesture there is nothing to measure, and
    // the result is an empty rectangle.
    const auto anyValid = std::any_of (selected.begin(), selected.end(), [&] (int i) { return i >= 0 && i < gesture.size(); });

    if (! anyValid)
        return {};

    const auto b = GestureSelection::bounds (gesture, selected);
    // The y edges swap because unit y points up. With the plot bottom at 120 and a height of 100,
    // unit y from 0.2 to 0.6 gives a box from 60 at the top to 100 at the bottom.
    auto box = juce::Rectangle<float>::leftTopRightBottom (area.getX() + b.getX() * area.getWidth(),
                                                           area.getBottom() - b.getBottom() * area.getHeight(),
                                                           area.getX() + b.getRight() * area.getWidth(),
                                                           area.getBottom() - b.getY() * area.getHeight());

    // A single sample or a flattened selection has no width or height of its own; the minimum side
    // leaves something to see and grab.
    return box.withSizeKeepingCentre (std::max (box.getWidth(), minBoxSide), std::max (box.getHeight(), minBoxSide));
}

juce::Point<float> GestureSelectTool::knobOf (juce::Rectangle<float> box, juce::Rectangle<float> area)
{
    return SelectionBox::knobOf (box, area, knobRule);
}

int GestureSelectTool::hitTest (juce::Point<float> p, juce::Rectangle<float> area, Handle& h) const
{
    // Answers before any geometry, since boxOnScreen gives an empty rectangle here that must not
    // be hit.
    if (selected.empty())
        return hitNothing;

    return SelectionBox::hitTest (p, boxOnScreen (area), area, knobRule, bodyMargin, h);
}

//==============================================================================
void GestureSelectTool::press (juce::Point<float> p, juce::Rectangle<float> area, const GestureGridSetting& grid, bool constrainDrag)
{
    gridSnap = grid;
    // Stale indices have to go before the memory is refreshed: selectedPoints skips them, so a
    // memory taken now would hold fewer points than there are selected indices. The refresh in
    // turn has to come before the drag copies the memory, in case the samples were changed since
    // the last drag.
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
        // dragMemory stays fixed for the whole drag, so every step is worked out from the press
        // and rounding does not pile up. previewMemory starts equal to it, so a release without a
        // drag step puts back the same memory.
        dragMemory = previewMemory = memory;
        // Opened here and closed by the commit in release(); clear() goes through release() too
        // when a transform is still in progress.
        controller.beginLiveEdit();
        return;
    }

    // The old memory is archived first because the reset wipes it along with the indices. The
    // reset also sets the drag state to idle, so the new state is set after it.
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
        // Picks are held inside the plot, while the transforms further down take the raw pointer
        // and may follow it outside.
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
    // The state is copied and set to idle before the drag is finished, so finishPick gets the kind
    // of pick as an argument.
    const auto state = dragState;
    dragState = idle;

    if (state == marqueeDrag || state == lassoDrag)
    {
        finishPick (state);
        return false;
    }

    if (state != moveDrag && state != scaleDrag && state != rotateDrag)
        return false;

    // The memory from before the transform is archived under the same indices. If the samples
    // later return to those positions, as after an undo, it matches again and remember() brings it
    // back.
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
        // A press that hardly moved counts as a click and picks nothing, so clicking beside the
        // box deselects. The lasso branch applies the same rule to its whole path.
        if (! SelectionClick::isClick (dragFrom, { dragFrom, dragTo }, clickRule))
        {
            const auto a = toUnit (dragFrom), b = toUnit (dragTo);
            const auto minX = std::min (a.x, b.x), maxX = std::max (a.x, b.x);
            const auto minY = std::min (a.y, b.y), maxY = std::max (a.y, b.y);

            // Walking the samples in order leaves the indices ascending. The archive lookup
            // compares index lists element by element, and paintHalo finds neighbours by looking
            // at adjacent entries, so both depend on this order.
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

    // Stored even when no drag is running, since nudge() takes its step from these divisions. A
    // rotation does not use the grid and so needs no new preview.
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

    // The same indices are placed again at every step, at positions that replace those of the
    // previous preview instead of adding to them.
    controller.previewPlaceSelection (selected, previewMemory.current());
}

SelectionMemory GestureSelectTool::moved() const
{
    auto d = dragTo - dragFrom;
    const auto w = plotArea.getWidth(), h = plotArea.getHeight();

    // The displacement is snapped, not the position, so a selection off the grid stays off it.
    if (gridSnap.snap && (gridSnap.xDivisions > 0 || gridSnap.yDivisions > 0) && w > 0.0f && h > 0.0f)
    {
        // Screen y is negated on the way into units and again on the way back. On a plot 200 px
        // wide with 4 divisions, a drag of 60 px is 0.3, snaps to 0.25 and becomes 50 px. An axis
        // with zero divisions moves freely.
        auto ux = d.x / w, uy = -d.y / h;

        if (gridSnap.xDivisions > 0)
            ux = roundToSteps (ux, gridSnap.xDivisions);
        if (gridSnap.yDivisions > 0)
            uy = roundToSteps (uy, gridSnap.yDivisions);

        d = { ux * w, -uy * h };
    }

    auto result = dragMemory;
    // Appended after whatever the memory already carries, so the original points stay untouched
    // and earlier transforms still apply first.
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
        // An edge handle has direction 0 on one axis, which then stays as it is. The test on the
        // extent also keeps the division further down away from an empty plot.
        c.active = direction != 0 && extent > 0.0f;

        if (! c.active)
            return c;

        // The edge opposite the handle is the anchor. Spans are signed from there: for a selection
        // from 0.2 to 0.6, the right handle has an old span of 0.4 and the left one -0.4. Dragging
        // the right handle 40 px on a plot 200 px wide moves the edge to 0.8, a new span of 0.6 or
        // a factor of 1.5. Crossing the anchor flips the sign and mirrors the samples.
        const auto [lo, hi] = dragMemory.spanOn (axis);
        const auto moving = direction > 0 ? hi : lo;
        c.anchor = direction > 0 ? lo : hi;
        c.oldSpan = moving - c.anchor;

        auto edge = moving + pointerMove / extent;

        if (gridSnap.snap && divisions > 0)
            edge = snappedEdge (edge, c.anchor, c.oldSpan, divisions);

        c.newSpan = edge - c.anchor;

        // On a 200 px extent a span of 0.01 is 2 px and becomes exactly zero. With snapping on,
        // the edge stays at least half a step from the anchor, so this is reached only where half
        // a step is under 3 px.
        if (extent * std::abs (c.newSpan) < collapseWidth)
            c.newSpan = 0.0f;

        return c;
    };

    // On screen y grows downwards: the top handle (dy -1) moves the highest unit y.
    auto x = change (SelectionMemory::Axis::X, handle.dx, plotArea.getWidth(), dragTo.x - dragFrom.x, gridSnap.xDivisions);
    auto y = change (SelectionMemory::Axis::Y, -handle.dy, plotArea.getHeight(), -(dragTo.y - dragFrom.y), gridSnap.yDivisions);

    // Applies to corner handles, where both axes are active, and skips flat spans because the
    // ratios divide by them. The factor further from 1 wins: 1.5 against 1.2 scales both axes by
    // 1.5. This comes after snapping, so the other axis may leave the grid.
    if (constrain && x.active && y.active && std::abs (x.oldSpan) > flatSpan && std::abs (y.oldSpan) > flatSpan)
    {
        const auto rx = x.newSpan / x.oldSpan, ry = y.newSpan / y.oldSpan;
        const auto ratio = std::abs (ry - 1.0f) > std::abs (rx - 1.0f) ? ry : rx;
        x.newSpan = ratio * x.oldSpan;
        y.newSpan = ratio * y.oldSpan;
    }

    auto result = dragMemory;

    // Both changes were measured on dragMemory before either is applied, so the x scaling does not
    // alter the anchor or spans used for y.
    if (x.active)
        result = result.scaledAxis (SelectionMemory::Axis::X, x.anchor, x.oldSpan, x.newSpan);
    if (y.active)
        result = result.scaledAxis (SelectionMemory::Axis::Y, y.anchor, y.oldSpan, y.newSpan);

    return result;
}

SelectionMemory GestureSelectTool::rotated() const
{
    const auto c = startBox.getCentre();
    // The difference may be off by a full turn where atan2 wraps, which gives the same rotation. A
    // full turn is 24 steps of 15 degrees, so the constrained rounding is not affected either. An
    // angle of 40 degrees is 2.67 steps and becomes 45.
    auto angle = std::atan2 (dragTo.y - c.y, dragTo.x - c.x) - std::atan2 (dragFrom.y - c.y, dragFrom.x - c.x);

    if (constrain)
    {
        constexpr auto step = juce::MathConstants<float>::pi / 12.0f;
        angle = std::round (angle / step) * step;
    }

    // Turned on screen, so it looks right on a pad that is not square.
    auto result = dragMemory;
    result.transform = result.transform.followedBy (inUnits (juce::AffineTransform::rotation (angle, c.x, c.y), plotArea));

    // An angle of exactly zero keeps the collapsed record, so turning the knob and coming back
    // leaves the memory as it was. When constrained, turns under 7.5 degrees round to zero as
    // well.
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

    // The result can be shorter than the selection when indices lie outside the gesture; matches()
    // then fails on the size.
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

    // A memory may hold positions beyond the plot, so they are clamped before the comparison. A
    // remembered x of 1.2 matches a sample held at 1.0, and moving back can still restore the
    // shape that was pushed over the edge.
    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (clampUnit (current[i].x) - points[i].x) > matchTolerance
            || std::abs (clampUnit (current[i].y) - points[i].y) > matchTolerance)
            return false;

    return true;
}

void GestureSelectTool::remember()
{
    const auto points = selectedPoints();

    // Both the index list and the positions must agree, because the same samples may be archived
    // several times in different places.
    if (auto back = archive.takeNewest ([&] (const Archived& entry) { return entry.indices == selected && matches (entry.memory, points); }))
    {
        memory = std::move (back->memory);
        return;
    }

    // A fresh memory takes the present positions as its starting points, with a default transform.
    // For an empty selection it holds no points, and archiveMemory skips it.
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

    // The largest index decides for the whole selection: one sample beyond the end drops them all.
    // The memory is archived first, so picking the same samples again can still find it.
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

    // After a release the memory is the result of the transform, so that is what gets archived. A
    // marquee or lasso in progress is dropped without picking anything.
    archiveMemory();
    resetSelection();
}

void GestureSelectTool::resetSelection()
{
    // Leaves the archive and the controller alone. A live edit is not closed here, which is why
    // clear() releases first.
    selected.clear();
    memory = {};
    lasso.clear();
    dragState = idle;
}

//==============================================================================
// On the pad

void GestureSelectTool::press (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    // Shift constrains when Select is the chosen tool; being the effective tool is not enough.
    press (e.position, pad->padArea(), pad->selectGrid (e.mods), e.mods.isShiftDown() && pad->getChosenTool() == PadToolHost::Tool::select);
    pad->repaintPad();
}

void GestureSelectTool::drag (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    if (drag (e.position, pad->selectGrid (e.mods), e.mods.isShiftDown() && pad->getChosenTool() == PadToolHost::Tool::select))
        pad->strokesChanged();
}

void GestureSelectTool::release (const juce::MouseEvent&)
{
    if (pad == nullptr)
        return;

    if (release())
        pad->strokesChanged();

    // Done even when no samples moved, since a finished pick changes the box and what lies under
    // the pointer.
    pad->updateMouseCursor();
    pad->repaintPad();
}

void GestureSelectTool::modifiersChanged (const juce::ModifierKeys& mods)
{
    if (pad == nullptr)
        return;

    // The pointer has not moved, so the last drag position is previewed again with the new
    // constraint. A scale may be previewed a second time below, when the modifier changes the grid
    // too.
    if (pad->getChosenTool() == PadToolHost::Tool::select && (dragState == scaleDrag || dragState == rotateDrag))
    {
        constrain = mods.isShiftDown();
        previewDrag();
        pad->drawingEdited();
    }

    if (refreshGrid (pad->selectGrid (mods)))
        pad->drawingEdited();
}

bool GestureSelectTool::isCurrent() const
{
    return pad != nullptr && ! selected.empty() && *std::max_element (selected.begin(), selected.end()) < pad->activeGesture().size();
}

bool GestureSelectTool::key (const juce::KeyPress& key)
{
    if (pad == nullptr)
        return false;

    const auto mods = key.getModifiers();
    const auto letter = letterOf (key);

    if (noModifier (mods) && (letter == 'h' || letter == 'f' || letter == 'r'))
    {
        // These letters are handled before the check for an empty selection, so editGesture may
        // receive an empty list. The key is consumed even while the pad is busy, though nothing is
        // edited then.
        if (! pad->busy())
        {
            const auto edit = letter == 'h'   ? GestureEdits::Edit::FlipHorizontal
                              : letter == 'f' ? GestureEdits::Edit::FlipVertical
                                              : GestureEdits::Edit::Reverse;
            if (controller.editGesture (edit, selected, pad->toolServices().getViewSettings().showAllEngines()))
                pad->drawingEdited();
        }
        return true;
    }

    if (onlyCommand (mods) && letter == 'c' && pad->copySelection())
        return true;
    if (onlyCommand (mods) && letter == 'v' && pad->pasteSelection())
        return true; // else the editor's paste of a whole drawing may take the key

    if (pad->getEffectiveTool() == PadToolHost::Tool::select && onlyCommand (mods) && letter == 'a')
    {
        selectRange (0, pad->activeGesture().size());
        pad->repaintPad();
        return true;
    }

    // The keys below act on a selection, so without one they are left for others to handle. Select
    // all comes earlier because it has to work from nothing.
    if (selected.empty())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey)
    {
        clear();
        pad->updateMouseCursor();
        pad->repaintPad();
        return true;
    }

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        // Stale indices are dropped before they can reach the controller. During a drag nothing is
        // deleted, but the key is still consumed.
        dropIfStale();
        if (! selected.empty() && dragState == idle)
        {
            controller.deleteGestureSamples (selected);
            selected.clear();
            memory = {}; // those samples are gone: nothing to bring back
            pad->drawingEdited();
        }
        pad->updateMouseCursor();
        return true;
    }

    const auto dx = code == juce::KeyPress::leftKey ? -1 : code == juce::KeyPress::rightKey ? 1
                                                                                            : 0;
    // Up is positive, as in unit coordinates and unlike the handles' screen directions.
    const auto dy = code == juce::KeyPress::downKey ? -1 : code == juce::KeyPress::upKey ? 1
                                                                                         : 0;
    if (dx == 0 && dy == 0)
        return false;

    if (pad->busy())
        return false;

    nudge (dx, dy, mods.isShiftDown());
    return true;
}

void GestureSelectTool::nudge (int dx, int dy, bool fine)
{
    // The same preparation as a press, in the same order and for the same reasons.
    dropIfStale();
    refreshMemory();

    if (selected.empty() || dragState != idle)
        return;

    archiveMemory();

    // The grid's divisions set the step whether or not the pen snaps to it.
    const auto stepOf = [fine] (int divisions)
    { return fine ? 1.0f / 256.0f : divisions > 0 ? 1.0f / static_cast<float> (divisions)
                                                  : 1.0f / 32.0f; };
    // With 8 divisions an arrow moves by 0.125. The step is already in units, so the transform is
    // extended directly, without the plot mapping that a drag needs.
    const auto sx = stepOf (gridSnap.xDivisions), sy = stepOf (gridSnap.yDivisions);
    memory.transform = memory.transform.translated (static_cast<float> (dx) * sx, static_cast<float> (dy) * sy);

    controller.beginLiveEdit();
    controller.previewPlaceSelection (selected, memory.current());
    controller.commitLiveEdit ("Nudge Selection");

    if (pad != nullptr)
        pad->drawingEdited();
}

bool GestureSelectTool::copy()
{
    if (pad == nullptr || dragState != idle || selected.empty())
        return false;

    const auto fragment = SelectionClipboard::fragmentOf (pad->activeGesture(), selected);
    Pasteboard::writeText (SelectionClipboard::textOf (fragment), Pasteboard::selectionMarker);
    return true;
}

void GestureSelectTool::selectRange (int first, int count)
{
    // Archived while the old indices are still in place, because the entry is stored under them.
    // The count must be zero or more as it becomes a size; first 5 and count 3 select 5, 6 and 7.
    archiveMemory();
    memory = {};
    selected.resize (static_cast<size_t> (count));
    std::iota (selected.begin(), selected.end(), first);
    remember();
}

std::optional<juce::MouseCursor> GestureSelectTool::cursor() const
{
    if (pad == nullptr)
        return std::nullopt;

    const auto pointer = pad->pointer();
    const auto selecting = pad->getEffectiveTool() == PadToolHost::Tool::select && pointer.over;
    const auto overSelection = ! selected.empty() && pointer.over;
    Handle grabbed;
    const auto hit = selecting || overSelection ? hitTest (pointer.point, pad->padArea(), grabbed) : hitNothing;

    // With another tool in effect, the cursor changes only over a part of the selection box. With
    // Select, the whole pad gets one, down to the marquee cursor where nothing is hit.
    if (! selecting && ! (overSelection && hit != hitNothing))
        return std::nullopt;

    using Cursor = juce::MouseCursor;
    switch (hit)
    {
        case hitBody:
            return Cursor (Cursor::UpDownLeftRightResizeCursor);
        case hitKnob:
            return SelectCursors::makeRotateCursor();
        case hitHandle:
            if (grabbed.dx == 0)
                return Cursor (Cursor::UpDownResizeCursor);
            if (grabbed.dy == 0)
                return Cursor (Cursor::LeftRightResizeCursor);
            // Equal signs are the top left and bottom right corners; dx 1 with dy -1 is the top
            // right.
            if (grabbed.dx == grabbed.dy)
                return Cursor (grabbed.dx < 0 ? Cursor::TopLeftCornerResizeCursor : Cursor::BottomRightCornerResizeCursor);
            return Cursor (grabbed.dx > 0 ? Cursor::TopRightCornerResizeCursor : Cursor::BottomLeftCornerResizeCursor);
        default:
            return SelectCursors::makeMarqueeCursor();
    }
}

void GestureSelectTool::paintHalo (juce::Graphics& g, const std::vector<int>& samples, juce::Colour ink) const
{
    if (pad == nullptr)
        return;

    const auto area = pad->padArea();
    const auto& gesture = pad->activeGesture();
    const auto n = std::min ({ gesture.size(), static_cast<int> (gesture.y.size()) });
    const auto starts = [&gesture] (int i)
    { return static_cast<size_t> (i) < gesture.strokeStarts.size() && gesture.strokeStarts[static_cast<size_t> (i)] != 0; };

    juce::Path chains, dots;
    for (size_t k = 0; k < samples.size(); ++k)
    {
        const auto i = samples[k];
        if (i < 0 || i >= n)
            continue;

        const auto p = PadPlot::sampleOnScreen (area, gesture, i);
        // Samples 3, 4, 5 and 9 give one chain through 3 to 5 and a dot at 9. If 5 begins a new
        // stroke, the chain stops at 4 and 5 becomes a dot, so separate strokes are not joined.
        // The dots are as wide as the chain's stroke.
        const auto fromPrevious = k > 0 && samples[k - 1] == i - 1 && ! starts (i);
        const auto toNext = k + 1 < samples.size() && samples[k + 1] == i + 1 && ! starts (i + 1);

        if (fromPrevious)
            chains.lineTo (p);
        else if (toNext)
            chains.startNewSubPath (p);
        else
            dots.addEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (p));
    }

    g.setColour (PadInk::byteAlpha (ink, 76));
    g.strokePath (chains, PadInk::roundStroke (6.0f));
    g.fillPath (dots);
}

void GestureSelectTool::paintOverlay (juce::Graphics& g) const
{
    if (pad == nullptr || (pad->getEffectiveTool() != PadToolHost::Tool::select && selected.empty()))
        return;

    const auto& palette = Theme::skinPalette;
    const auto ink = palette.accent;

    if (dragState == marqueeDrag)
    {
        juce::Path outline;
        outline.addRectangle (juce::Rectangle<float> (dragFrom, dragTo));
        SelectionMarks::paintOutline (g, outline, 20);
        return;
    }

    if (dragState == lassoDrag)
    {
        if (lasso.size() >= 2)
        {
            juce::Path outline;
            outline.startNewSubPath (lasso.front());
            for (size_t k = 1; k < lasso.size(); ++k)
                outline.lineTo (lasso[k]);
            // Closed while it is being drawn, because the release tests the samples against the
            // closed polygon.
            outline.closeSubPath();
            SelectionMarks::paintOutline (g, outline, 20);
        }
        return;
    }

    if (! isCurrent())
        return;

    const auto area = pad->padArea();
    const auto box = boxOnScreen (area);

    if (dragState == rotateDrag)
    {
        const auto c = startBox.getCentre();
        // The same angle as in rotated(), rounding included; a change to one has to be made in
        // both. The box from the press is turned here because the upright bounds of the turning
        // samples would change size along the way.
        auto angle = std::atan2 (dragTo.y - c.y, dragTo.x - c.x) - std::atan2 (dragFrom.y - c.y, dragFrom.x - c.x);
        if (constrain)
        {
            const auto step = juce::MathConstants<float>::pi / 12.0f;
            angle = std::round (angle / step) * step;
        }
        juce::Path outline;
        outline.addRectangle (startBox);
        outline.applyTransform (juce::AffineTransform::rotation (angle, c.x, c.y));
        ScopeSurface::strokeDashed (g, outline, PadInk::byteAlpha (ink, 178));
        return;
    }

    juce::Path outline;
    outline.addRectangle (box);

    // Move and scale show the box around the previewed samples, and the grips stay hidden until
    // the drag ends.
    if (dragState != idle)
    {
        ScopeSurface::strokeDashed (g, outline, PadInk::byteAlpha (ink, 178));
        return;
    }

    SelectionMarks::paintOutline (g, outline, 10);
    SelectionMarks::paintGrips (g, box, knobOf (box, area));
}
