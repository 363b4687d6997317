/*
 * Places the window in two stages: the display is chosen by its total area, the first one holding
 * the box's centre or else the one whose centre is nearest, and the position is then clamped to
 * that display's user area.
 */
#include "SequencerPlacement.h"

namespace SequencerPlacement
{
juce::Point<int> topLeft (juce::Rectangle<int> box, const std::vector<FloatingWindows::Display>& displays,
                          juce::Point<int> size)
{
    const auto centre = box.getCentre();
    juce::Point<int> at { centre.x - size.x / 2, centre.y + 16 };

    if (displays.empty())
        return at;

    const FloatingWindows::Display* chosen = nullptr;

    for (const auto& d : displays)
        if (d.totalArea.contains (centre))
        {
            chosen = &d;
            break;
        }

    if (chosen == nullptr)
    {
        double nearest = 0.0;

        for (const auto& d : displays) // the later one wins a tie
        {
            const double distance = d.totalArea.getCentre().toDouble().getDistanceFrom (centre.toDouble());

            if (chosen == nullptr || distance <= nearest)
            {
                chosen = &d;
                nearest = distance;
            }
        }
    }

    const auto ua = chosen->userArea;
    // A window larger than the area is pinned to its start, so its top-left stays visible. With
    // start 0, extent 1000 and span 760, v = 400 becomes 240.
    const auto fit = [] (int v, int start, int extent, int span)
    { return v < start ? start : juce::jmin (v, start + juce::jmax (extent - span, 0)); };

    return { fit (at.x, ua.getX(), ua.getWidth(), size.x), fit (at.y, ua.getY(), ua.getHeight(), size.y) };
}
} // namespace SequencerPlacement
