/*
 * Bends the straight run or lone stroke under the pointer into an arc, as one live edit on the
 * controller. Hit tests work in screen pixels, while the displacement handed to the previews is in
 * unit coordinates. begin chooses what is grabbed and opens the edit, drag previews the bend from
 * the press point, and end commits it, so they must come in that order. The mouse-event overloads
 * wrap these with the pad's area and do nothing when the tool has no pad.
 */
#include "GestureBendTool.h"

#include "PadPlot.h"
#include "model/GestureLineEnds.h"
#include "ui/canvas/ScopeSurface.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
constexpr float reach = 6.0f;        // px from the line or sample
constexpr float endClearance = 10.0f; // px the pointer keeps from a run's or stroke's ends
constexpr float minChord = 28.0f;    // px between the ends
constexpr float freeRadius = 4.0f;   // px of plot height round a free end
// A distance in unit coordinates, not pixels, unlike the constants above.
constexpr float straightTolerance = 0.00001f;
} // namespace

GestureBendTool::GestureBendTool (TovrelController& c) : controller (c) {}

GestureBendTool::GestureBendTool (TovrelController& c, PadToolHost& host) : controller (c), pad (&host) {}

GestureBendTool::Offer GestureBendTool::offerAt (juce::Point<float> p, bool lone, juce::Rectangle<float> area)
{
    Offer found;
    // An empty result carries the revision too, but present stays false, so hasCurrentOffer still
    // rejects it.
    found.revision = controller.getRevision();
    if (const auto run = runAt (p, area))
        found = { *run, false, true, found.revision };
    else if (lone)
        if (const auto stroke = loneStrokeAt (p, area))
            found = { *stroke, true, true, found.revision };
    return found;
}

void GestureBendTool::press (const juce::MouseEvent& e)
{
    if (pad == nullptr || ! begin (e.position, pad->padArea()))
        return;

    pad->updateMouseCursor();
    pad->repaintPad();
}

void GestureBendTool::drag (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    drag (e.position, pad->padArea());
    pad->strokesChanged();
}

void GestureBendTool::release (const juce::MouseEvent&)
{
    if (pad == nullptr)
        return;

    end();
    pad->drawingEdited();
}

std::optional<juce::MouseCursor> GestureBendTool::cursor() const
{
    if (pad != nullptr && (active || (pad->pointer().alt && hasCurrentOffer())))
        return juce::MouseCursor (juce::MouseCursor::DraggingHandCursor);
    return std::nullopt;
}

void GestureBendTool::paintOverlay (juce::Graphics& g) const
{
    if (pad != nullptr)
        paint (g, pad->padArea(), Theme::engineColour (pad->activeEngineIndex()), pad->pointer().alt);
}

std::optional<GestureBend::Run> GestureBendTool::runAt (juce::Point<float> p, juce::Rectangle<float> area)
{
    const auto view = controller.getState();

    // The area is part of the key because minChord is converted from pixels to units: the same
    // drawing can have other runs long enough once the plot is resized.
    if (! runsValid || runsRevision != controller.getRevision() || runsArea != area)
    {
        runs = view.mode == TovrelMode::tovrel
                   ? GestureBend::findStraightRuns (view.gesture, { 0.0002f, PadPlot::unitsOnLongerSide (area, minChord), 8 })
                   : std::vector<GestureBend::Run> {};
        runsRevision = controller.getRevision();
        runsArea = area;
        runsValid = true;
    }

    std::optional<GestureBend::Run> best;
    // Starting at reach makes the first accepted run obey the 6 px limit. Of two equally near runs
    // the later one wins, since the test below is <=.
    auto bestDistance = reach;

    for (const auto& run : runs)
    {
        if (run.first < 0 || run.last >= view.gesture.size())
            continue;

        const auto a = PadPlot::sampleOnScreen (area, view.gesture, run.first);
        const auto b = PadPlot::sampleOnScreen (area, view.gesture, run.last);
        const auto ab = b - a;
        const auto lengthSquared = ab.getDotProduct (ab);
        // The nearer end stands in until a perpendicular foot is found. A pointer past either end
        // keeps it, and then fails the endClearance test because the foot lies 0 px from that end.
        auto foot = p.getDistanceFrom (a) <= p.getDistanceFrom (b) ? a : b;

        if (lengthSquared > 0.0f)
        {
            // Position of the foot along the run, 0 at a and 1 at b. With a (0, 0), b (100, 0) and
            // p (30, 4), t is 3000 / 10000 = 0.3, the foot is (30, 0) and the distance 4 px, so
            // the run qualifies.
            const auto t = (p - a).getDotProduct (ab) / lengthSquared;
            if (t >= 0.0f && t <= 1.0f)
                foot = a + ab * t;
        }

        const auto distance = p.getDistanceFrom (foot);

        // Clearance is measured from the foot, so a run of exactly 28 px can be grabbed only along
        // its middle 8 px.
        if (distance <= bestDistance && foot.getDistanceFrom (a) >= endClearance && foot.getDistanceFrom (b) >= endClearance
            && a.getDistanceFrom (b) >= minChord)
        {
            best = run;
            bestDistance = distance;
        }
    }

    return best;
}

std::optional<GestureBend::Run> GestureBendTool::loneStrokeAt (juce::Point<float> p, juce::Rectangle<float> area) const
{
    const auto view = controller.getState();
    const auto& g = view.gesture;

    if (view.mode != TovrelMode::tovrel)
        return std::nullopt;

    int nearest = -1;
    auto nearestDistance = reach;

    // Measures to the samples, not to the line between them: a pointer midway between two samples
    // 20 px apart is 10 px from both and finds nothing.
    for (int i = 0; i < g.size(); ++i)
    {
        const auto distance = p.getDistanceFrom (PadPlot::sampleOnScreen (area, g, i));

        if (distance <= nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }

    if (nearest < 0)
        return std::nullopt;

    const auto stroke = GestureBend::strokeOf (g, nearest);

    // A stroke without a sample between its two ends has nothing to curve.
    if (stroke.last - stroke.first + 1 < 3)
        return std::nullopt;

    const auto first = PadPlot::sampleOnScreen (area, g, stroke.first);
    const auto last = PadPlot::sampleOnScreen (area, g, stroke.last);

    // The chord test also turns down closed strokes, whose ends meet. Here clearance is taken from
    // the pointer itself, not from a foot on the line.
    if (first.getDistanceFrom (last) < minChord || p.getDistanceFrom (first) < endClearance || p.getDistanceFrom (last) < endClearance)
        return std::nullopt;

    const auto radius = PadPlot::unitsOfHeight (area, freeRadius);
    const auto xScale = PadPlot::aspect (area);

    if (! GestureLineEnds::isFree (g, stroke.first, radius, xScale) || ! GestureLineEnds::isFree (g, stroke.last, radius, xScale))
        return std::nullopt;

    return stroke;
}

bool GestureBendTool::begin (juce::Point<float> p, juce::Rectangle<float> area)
{
    // Runs come first: a lone stroke is tried only where no run is under the press, which also
    // decides the preview and the undo name used later.
    auto found = runAt (p, area);
    auto lone = false;

    if (! found)
    {
        found = loneStrokeAt (p, area);
        lone = found.has_value();
    }

    if (! found)
        return false;

    active = true;
    grab = *found;
    grabLone = lone;
    // Kept in unit coordinates so that drag can subtract it from the pointer converted the same
    // way.
    pressPoint = PadPlot::toUnit (area, p);
    controller.beginLiveEdit();
    return true;
}

void GestureBendTool::drag (juce::Point<float> p, juce::Rectangle<float> area)
{
    if (! active || controller.getLiveEdit() == nullptr)
        return;

    // The whole displacement since the press, not the step since the last move, so each preview
    // replaces the one before instead of adding to it.
    const auto d = PadPlot::toUnit (area, p) - pressPoint;

    if (grabLone)
        controller.previewBendStroke (grab, d, PadPlot::aspect (area));
    else
        controller.previewBendLine (grab, d, PadPlot::aspect (area));
}

void GestureBendTool::end()
{
    if (! active)
        return;

    // Only active is cleared: grabLone is still needed for the name below, and grab keeps its old
    // value until the next begin.
    active = false;
    offer = {};
    controller.commitLiveEdit (grabLone ? "Curve Stroke" : "Bend Line");
}

bool GestureBendTool::straighten (juce::Point<float> p, juce::Rectangle<float> area)
{
    const auto stroke = loneStrokeAt (p, area);

    if (! stroke)
        return false;

    const auto& g = controller.getState().gesture;

    if (stroke->first < 0 || stroke->last >= g.size() || stroke->last - stroke->first < 2)
        return false;

    const auto x0 = (double) g.x[(size_t) stroke->first], y0 = (double) g.y[(size_t) stroke->first];
    const auto x1 = (double) g.x[(size_t) stroke->last], y1 = (double) g.y[(size_t) stroke->last];
    const auto span = (double) (stroke->last - stroke->first);
    auto straight = true;

    for (int i = stroke->first + 1; i < stroke->last && straight; ++i)
    {
        // Each inner sample is compared with its evenly spaced place, not just with the line. With
        // five samples from x 0 to 0.4, the second belongs at 0.1; at 0.15 it is on the line yet
        // 0.05 off, so the stroke is still straightened.
        const auto t = (double) (i - stroke->first) / span;
        straight = std::hypot (g.x[(size_t) i] - (x0 + (x1 - x0) * t), g.y[(size_t) i] - (y0 + (y1 - y0) * t)) <= straightTolerance;
    }

    // Already straight: returning here avoids an edit that would change nothing.
    if (straight)
        return false;

    controller.straightenStroke (*stroke);
    offer = {};
    return true;
}

void GestureBendTool::paint (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool altHeld) const
{
    // A held run goes before the offer, whose revision may no longer be current during the edit.
    const auto run = active              ? std::optional<GestureBend::Run> (grab)
                     : hasCurrentOffer() ? std::optional<GestureBend::Run> (offer.run)
                                         : std::nullopt;
    const auto& gesture = controller.getState().gesture;

    if (! run || run->first < 0 || run->last >= gesture.size() || run->last < run->first)
        return;

    juce::Path path;
    juce::Point<float> previous;
    for (int i = run->first; i <= run->last; ++i)
    {
        const auto p = PadPlot::sampleOnScreen (area, gesture, i);
        // Samples on the same screen point as the one before add no segment, so the path has no
        // zero-length pieces.
        if (i == run->first)
            path.startNewSubPath (p);
        else if (p != previous)
            path.lineTo (p);
        previous = p;
    }

    ScopeSurface::paintBendMarker (g, path, colour, active || altHeld);
}
