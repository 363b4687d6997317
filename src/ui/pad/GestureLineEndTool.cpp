#include "GestureLineEndTool.h"

#include "PadPlot.h"
#include "model/GestureBend.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr float reach = 6.0f;      // px
constexpr float freeRadius = 4.0f; // px of plot height
} // namespace

GestureLineEndTool::GestureLineEndTool (TovrelController& c) : controller (c) {}

std::optional<int> GestureLineEndTool::freeEndAt (juce::Point<float> p, juce::Rectangle<float> area)
{
    const auto view = controller.getState();
    const auto& g = view.gesture;

    if (! endsValid || endsRevision != controller.getRevision())
    {
        ends.clear();

        if (view.mode == TovrelMode::tovrel)
        {
            for (int s = 0; s < g.size();)
            {
                const auto stroke = GestureBend::strokeOf (g, s);

                if (stroke.first < stroke.last)
                {
                    ends.push_back (stroke.first);
                    ends.push_back (stroke.last);
                }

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

    std::sort (candidates.begin(), candidates.end());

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

    controller.previewMoveLineEnd (grabbedEnd, PadPlot::toUnit (area, p) - PadPlot::toUnit (area, endAtPress));
}

void GestureLineEndTool::release()
{
    if (! active)
        return;

    active = false;
    offer = {};
    controller.commitLiveEdit ("Move Line End");
}
