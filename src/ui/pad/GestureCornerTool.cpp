/*
 * Finds the corners of drawn polylines and moves a grabbed one together with everything at the
 * same spot. currentPoints derives the corner indices from straight runs and caches them, cornerAt
 * picks the nearest, and begin turns that into a grab: the knots that move and the pieces between
 * them and their neighbours. drag then previews the grab at an absolute unit position and end
 * commits it, both doing nothing unless begin succeeded. Corner indices are valid only for the
 * revision they were found at, so readers check them against the gesture's size.
 */
#include "GestureCornerTool.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "model/GestureBend.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
constexpr float reach = 6.0f;      // px
constexpr float minRun = 12.0f;    // px on the longer plot side
constexpr float together = 4.0f;   // px on the longer plot side: knots this close move as one
// About 9.7 degrees; a smaller change of direction does not make a corner.
constexpr double minTurn = 0.17;   // rad

void sortUnique (std::vector<int>& v)
{
    std::sort (v.begin(), v.end());
    v.erase (std::unique (v.begin(), v.end()), v.end());
}

double gap (const GestureData& g, int a, int b)
{
    return std::hypot ((double) g.x[(size_t) b] - g.x[(size_t) a], (double) g.y[(size_t) b] - g.y[(size_t) a]);
}

// Samples of a hand-drawn line lie unevenly; a line laid by the pad or an outline does not.
bool evenlySpaced (const GestureData& g, GestureBend::Run run)
{
    // Needs run.last > run.first, which currentPoints checks before calling.
    auto smallest = gap (g, run.first, run.first + 1), largest = smallest;

    for (int i = run.first + 1; i < run.last; ++i)
    {
        smallest = std::min (smallest, gap (g, i, i + 1));
        largest = std::max (largest, gap (g, i, i + 1));
    }

    // Gaps of 0.010 to 0.019 pass, 0.010 to 0.021 do not. Two samples on one spot give a gap of 0
    // and fail the run.
    return smallest > 0.0 && largest <= 2.0 * smallest;
}

// Whether the path turns at the run's end `end` (the other end is `from`), scanning away from the
// run (by step) within the stroke to the first sample elsewhere; leaving the stroke counts as a turn.
bool turnsAt (const GestureData& g, GestureBend::Run stroke, int from, int end, int step)
{
    const auto dx = (double) g.x[(size_t) end] - g.x[(size_t) from];
    const auto dy = (double) g.y[(size_t) end] - g.y[(size_t) from];

    for (int k = end + step; k >= stroke.first && k <= stroke.last; k += step)
    {
        const auto ex = (double) g.x[(size_t) k] - g.x[(size_t) end];
        const auto ey = (double) g.y[(size_t) k] - g.y[(size_t) end];

        // A sample on the same spot as the end gives no direction, so the scan goes on to the next
        // one.
        if (! (std::abs (ex) > 0.0 || std::abs (ey) > 0.0))
            continue;

        // The angle between the run and the way onward, from their cross and dot products. A run
        // along (1, 0) followed by (0, 1) gives 1.57 rad, a corner; followed by (1, 0.1) it gives
        // about 0.10, below minTurn.
        return std::abs (std::atan2 (dx * ey - dy * ex, dx * ex + dy * ey)) >= minTurn;
    }

    return true;
}
} // namespace

GestureCornerTool::GestureCornerTool (TovrelController& c) : controller (c) {}

GestureCornerTool::GestureCornerTool (TovrelController& c, PadToolHost& host) : controller (c), pad (&host) {}

// Const for the overlay's sake, yet it refills the mutable cache. The returned reference is to
// that cache, so its contents change at the next call with another revision or area.
const std::vector<int>& GestureCornerTool::currentPoints (juce::Rectangle<float> area) const
{
    if (cornersValid && cornersRevision == controller.getRevision() && cornersArea == area)
        return corners;

    corners.clear();
    const auto view = controller.getState();
    const auto& g = view.gesture;

    // In other modes the list stays empty, and that empty result is cached as well.
    if (view.mode == TovrelMode::tovrel)
    {
        for (const auto& run : GestureBend::findStraightRuns (g, { 0.0002f, PadPlot::unitsOnLongerSide (area, minRun), 4 }))
        {
            if (run.first < 0 || run.last >= g.size() || run.last <= run.first || ! evenlySpaced (g, run))
                continue;

            const auto stroke = GestureBend::strokeOf (g, run.first);

            // The first end is scanned backwards with the run's last sample as origin, the last
            // end forwards with the first as origin, so both look outward from the run.
            if (run.first == stroke.first || turnsAt (g, stroke, run.last, run.first, -1))
                corners.push_back (run.first);
            if (run.last == stroke.last || turnsAt (g, stroke, run.first, run.last, 1))
                corners.push_back (run.last);
        }

        // Two runs meeting at one sample add it twice. begin's binary searches also need the
        // ascending order.
        sortUnique (corners);
    }

    cornersRevision = controller.getRevision();
    cornersArea = area;
    cornersValid = true;
    return corners;
}

int GestureCornerTool::cornerAt (juce::Point<float> p, juce::Rectangle<float> area) const
{
    const auto& points = currentPoints (area);
    const auto& g = controller.getState().gesture;
    const auto n = g.size();

    int corner = -1;
    auto best = reach;

    for (const auto i : points)
    {
        if (i >= n)
            continue;

        // Starting from reach and comparing with <= accepts a corner exactly 6 px away, and gives
        // a tie to the later index.
        if (const auto distance = p.getDistanceFrom (PadPlot::sampleOnScreen (area, g, i)); distance <= best)
        {
            corner = i;
            best = distance;
        }
    }

    return corner;
}

bool GestureCornerTool::begin (juce::Point<float> p, juce::Rectangle<float> area)
{
    const auto corner = cornerAt (p, area);
    if (corner < 0)
        return false;

    const auto points = currentPoints (area); // a copy: the grab below must not see it rebuilt
    const auto& g = controller.getState().gesture;
    const auto n = g.size();

    std::vector<int> knots;
    // Both ends of every stroke are knots even if they are not corners, so the end of a freehand
    // stroke touching the corner moves along.
    for (int s = 0; s < n;)
    {
        const auto stroke = GestureBend::strokeOf (g, s);
        knots.push_back (stroke.first);
        knots.push_back (stroke.last);
        s = stroke.last + 1;
    }
    for (const auto i : points)
        if (i < n)
            knots.push_back (i);
    sortUnique (knots);

    const juce::Point<float> at { g.x[(size_t) corner], g.y[(size_t) corner] };
    const auto radius = PadPlot::unitsOnLongerSide (area, together);
    GestureCorners::Grab newGrab;
    newGrab.corner = at;

    // The corner itself is among the knots at distance 0. Going through them in order leaves
    // moving sorted, which the binary search in moves relies on.
    for (const auto k : knots)
        if (at.getDistanceFrom ({ g.x[(size_t) k], g.y[(size_t) k] }) <= radius)
            newGrab.moving.push_back (k);

    const auto moves = [&] (int k) { return std::binary_search (newGrab.moving.begin(), newGrab.moving.end(), k); };

    for (const auto k : newGrab.moving)
    {
        const auto stroke = GestureBend::strokeOf (g, k);
        // The stroke's ends bound the search, then the nearest corner on each side narrows it. In
        // a stroke 0..20 with corners 0, 10 and 20, k = 10 gives prev 0 and next 20, hence the
        // pieces 0-10 and 10-20.
        auto prev = stroke.first, next = stroke.last;

        const auto above = std::upper_bound (points.begin(), points.end(), k);
        if (above != points.end())
            next = std::min (next, *above);

        const auto below = std::lower_bound (points.begin(), points.end(), k);
        if (below != points.begin())
            prev = std::max (prev, *std::prev (below));

        // A knot at the start of its stroke has prev == k and gets no piece on that side; likewise
        // next at the end.
        if (prev < k)
            newGrab.pieces.push_back ({ prev, k, moves (prev), true });
        if (k < next)
            newGrab.pieces.push_back ({ k, next, true, moves (next) });
    }

    const auto byEnds = [] (const GestureCorners::Piece& a, const GestureCorners::Piece& b)
    { return std::tie (a.from, a.to, a.fromMoves, a.toMoves) < std::tie (b.from, b.to, b.fromMoves, b.toMoves); };
    // A piece whose two ends both move is added once from each: with neighbouring corners 10 and
    // 12 moving, both add 10-12 with both flags true. Sorting puts such twins side by side so that
    // unique keeps one.
    std::sort (newGrab.pieces.begin(), newGrab.pieces.end(), byEnds);
    newGrab.pieces.erase (std::unique (newGrab.pieces.begin(), newGrab.pieces.end()), newGrab.pieces.end());

    if (newGrab.moving.empty())
        return false;

    grab = std::move (newGrab);
    grabbed = corner;
    active = true;
    controller.beginLiveEdit();
    return true;
}

void GestureCornerTool::drag (juce::Point<float> target, juce::Rectangle<float> area)
{
    if (! active || controller.getLiveEdit() == nullptr)
        return;

    // An absolute target rather than a displacement, so previews do not accumulate.
    controller.previewMoveCorner (grab, target, PadPlot::aspect (area));
}

void GestureCornerTool::end()
{
    if (! active)
        return;

    active = false;
    // Reset so that grabbedCorner and currentGrab report nothing once the move is over; the offer
    // goes too, until the next hover.
    grab = {};
    grabbed = -1;
    offer = {};
    controller.commitLiveEdit ("Move Point");
}

//==============================================================================
// On the pad

GestureCornerTool::Offer GestureCornerTool::offerAt (juce::Point<float> p, juce::Rectangle<float> area)
{
    Offer found;
    found.revision = controller.getRevision();
    if (const auto corner = cornerAt (p, area); corner >= 0)
        found = { corner, true, found.revision };
    return found;
}

void GestureCornerTool::press (const juce::MouseEvent& e)
{
    if (pad == nullptr || ! begin (e.position, pad->padArea()))
        return;

    pad->updateMouseCursor();
    pad->repaintPad();
}

void GestureCornerTool::drag (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    // Only the drag is snapped; press tests the raw pointer, so snapping cannot pull it away from
    // a corner within reach.
    drag (pad->screenToValue (pad->snappedOnPad (e.position, e.mods.isShiftDown())), pad->padArea());
    pad->strokesChanged();
}

void GestureCornerTool::release (const juce::MouseEvent&)
{
    if (pad == nullptr)
        return;

    end();
    pad->drawingEdited();
}

std::optional<juce::MouseCursor> GestureCornerTool::cursor() const
{
    if (active)
        return juce::MouseCursor (juce::MouseCursor::DraggingHandCursor);
    if (hasCurrentOffer())
        return juce::MouseCursor (juce::MouseCursor::PointingHandCursor);
    return std::nullopt;
}

void GestureCornerTool::paintOverlay (juce::Graphics& g) const
{
    if (pad == nullptr)
        return;

    const auto& palette = Theme::skinPalette;
    const auto area = pad->padArea();
    const auto colour = Theme::engineColour (pad->activeEngineIndex());
    const auto& gesture = pad->activeGesture();
    const auto n = gesture.size();
    const auto screenOf = [&] (int i)
    { return PadPlot::sampleOnScreen (area, gesture, i); };

    // The held corner goes before the hovered one. It is left out of the rings below and drawn
    // last, larger and on top.
    const auto hot = active ? grabbed : hasCurrentOffer() ? offer.corner
                                                          : -1;
    if (offered)
        for (const auto i : currentPoints (area))
            if (i != hot && i >= 0 && i < n)
            {
                PadInk::disc (g, screenOf (i), 3.5f, palette.scopeTop);
                PadInk::ring (g, screenOf (i), 2.75f, 1.5f, palette.text);
            }

    // While held, the corner is marked even if the offers are switched off.
    if (hot >= 0 && hot < n && (offered || active))
    {
        PadInk::disc (g, screenOf (hot), 9.5f, PadInk::byteAlpha (colour, 64));
        PadInk::disc (g, screenOf (hot), 5.5f, palette.scopeTop);
        PadInk::disc (g, screenOf (hot), 4.5f, palette.text);
    }
}
