/*
 * Finds a stroke end near a screen point and lets the pointer pull it, as one live edit on the
 * controller that spans from grab to release. Hovering comes in through offerAt and pressing
 * through freeEndAt, and both use a list of stroke ends that is rebuilt when the controller's
 * revision changes. A grab settles which sample stays put as the anchor, records where the end lay
 * on screen and opens the live edit; drags then preview an offset from that place, and release
 * commits it. The canvas events return at once without a pad, while the overloads taking points
 * and areas work alone.
 */
#include "GestureLineEndTool.h"

#include "PadInk.h"
#include "PadPlot.h"
#include "model/GestureBend.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr float reach = 6.0f;      // px
constexpr float freeRadius = 4.0f; // px of plot height
} // namespace

GestureLineEndTool::GestureLineEndTool (TovrelController& c) : controller (c) {}

GestureLineEndTool::GestureLineEndTool (TovrelController& c, PadToolHost& host) : controller (c), pad (&host) {}

std::optional<int> GestureLineEndTool::freeEndAt (juce::Point<float> p, juce::Rectangle<float> area)
{
    const auto view = controller.getState();
    const auto& g = view.gesture;

    // endsValid forces the first build, whatever revision the controller starts at.
    if (! endsValid || endsRevision != controller.getRevision())
    {
        ends.clear();

        if (view.mode == TovrelMode::tovrel)
        {
            for (int s = 0; s < g.size();)
            {
                const auto stroke = GestureBend::strokeOf (g, s);

                // A stroke of one sample has first equal to last and lists no ends, so it is never
                // offered.
                if (stroke.first < stroke.last)
                {
                    ends.push_back (stroke.first);
                    ends.push_back (stroke.last);
                }

                // Jumps past the whole stroke: with strokes 0..9 and 10..14, s goes 0, 10, 15.
                s = stroke.last + 1;
            }
        }

        endsRevision = controller.getRevision();
        endsValid = true;
    }

    std::vector<std::pair<float, int>> candidates;

    for (const auto end : ends)
        if (end < g.size())
            if (const auto distance = p.getDistanceFrom (PadPlot::sampleOnScreen (area, g, end)); distance <= reach)
                candidates.emplace_back (distance, end);

    // Pairs sort by distance and, on a tie, by sample index, so the order of the tries below is
    // fixed.
    std::sort (candidates.begin(), candidates.end());

    // The freedom test runs from the nearest candidate outwards and stops at the first that
    // passes; a nearer end touching other ink does not block a farther free one.
    for (const auto& [distance, end] : candidates)
        if (GestureLineEnds::isFree (g, end, PadPlot::unitsOfHeight (area, freeRadius), PadPlot::aspect (area)))
            return end;

    return std::nullopt;
}

void GestureLineEndTool::grab (int end, juce::Point<float> press, juce::Rectangle<float> area)
{
    const auto& g = controller.getState().gesture;

    if (end < 0 || end >= g.size())
        return;

    // The far end of a straight stretch that reaches the grabbed end, so only that stretch
    // follows; a hand-drawn stroke without one follows over its whole length.
    const auto stroke = GestureBend::strokeOf (g, end);
    // A straight run replaces this default only when it stops exactly at the grabbed end and stays
    // inside the stroke. For a stroke 0..100 grabbed at 100, a run 60..100 moves the anchor from 0
    // to 60.
    auto anchor = end == stroke.first ? stroke.last : stroke.first;

    for (const auto& run : GestureBend::findStraightRuns (g, { 0.0002f, 0.04f, 8 }))
    {
        if (run.last == end && run.first >= stroke.first)
            anchor = run.first;
        else if (run.first == end && run.last <= stroke.last)
            anchor = run.last;
    }

    active = true;
    grabbedEnd = { end, anchor };
    pressPoint = press;
    endAtPress = PadPlot::sampleOnScreen (area, g, end);
    controller.beginLiveEdit();
}

void GestureLineEndTool::drag (juce::Point<float> p, juce::Rectangle<float> area)
{
    if (! active || controller.getLiveEdit() == nullptr)
        return;

    // The offset is the whole way from the end's place at the press, not the step since the last
    // drag event.
    controller.previewMoveLineEnd (grabbedEnd, PadPlot::toUnit (area, p) - PadPlot::toUnit (area, endAtPress));
}

void GestureLineEndTool::release()
{
    if (! active)
        return;

    active = false;
    // Without its offer the tool shows no ring and no hand cursor until a new one is stored.
    offer = {};
    controller.commitLiveEdit ("Move Line End");
}

//==============================================================================
// On the pad

GestureLineEndTool::Offer GestureLineEndTool::offerAt (juce::Point<float> p, juce::Rectangle<float> area)
{
    Offer found;
    found.revision = controller.getRevision();
    if (const auto end = freeEndAt (p, area))
        found = { *end, true, found.revision };
    return found;
}

void GestureLineEndTool::press (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    const auto area = pad->padArea();
    if (const auto end = freeEndAt (e.position, area))
    {
        grab (*end, e.position, area);
        pad->updateMouseCursor();
        pad->repaintPad();
    }
}

void GestureLineEndTool::drag (const juce::MouseEvent& e)
{
    if (pad == nullptr)
        return;

    // The end moves by the pointer's travel rather than to the pointer, so an off-centre grab
    // makes no jump: end at 100, press at 103 and pointer at 110 ask for 107, which is then
    // snapped.
    drag (pad->snappedOnPad (endAtPress + (e.position - pressPoint), e.mods.isShiftDown()), pad->padArea());
    pad->strokesChanged();
}

void GestureLineEndTool::release (const juce::MouseEvent&)
{
    if (pad == nullptr)
        return;

    release();
    pad->drawingEdited();
}

std::optional<juce::MouseCursor> GestureLineEndTool::cursor() const
{
    if (active || hasCurrentOffer())
        return juce::MouseCursor (juce::MouseCursor::DraggingHandCursor);
    return std::nullopt;
}

void GestureLineEndTool::paintOverlay (juce::Graphics& g) const
{
    if (pad == nullptr)
        return;

    const auto& palette = Theme::skinPalette;
    const auto colour = Theme::engineColour (pad->activeEngineIndex());
    const auto& gesture = pad->activeGesture();
    // A held end goes before an offered one; -1 means neither, and the range test below then draws
    // nothing.
    const auto end = active ? grabbedEnd.end : hasCurrentOffer() ? offer.end
                                                                 : -1;
    if (end >= 0 && end < gesture.size())
    {
        const auto at = PadPlot::sampleOnScreen (pad->padArea(), gesture, end);
        PadInk::disc (g, at, 5.5f, active ? colour : palette.scopeTop);
        PadInk::ring (g, at, 4.5f, 1.5f, active ? palette.text : colour);
    }
}
