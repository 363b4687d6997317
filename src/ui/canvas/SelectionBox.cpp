/*
 * Places the knob and the handles from the box alone and settles what the pointer grabs. Targets
 * may overlap, so hitTest's order decides: knob, handle, then body.
 */
#include "SelectionBox.h"

namespace SelectionBox
{
namespace
{
constexpr float knobOffset = 22.0f;
constexpr float knobReach = 7.0f;
constexpr float handleReach = 6.0f;
} // namespace

juce::Point<float> knobOf (juce::Rectangle<float> box, juce::Rectangle<float> plot, KnobRule rule)
{
    auto y = box.getY() - knobOffset;
    // With a clearance of 7 and the plot's top at 0, a box top at 28 puts the knob at 6, and 6 - 7
    // < 0 sends it below.
    if (y - rule.clearance < plot.getY())
    {
        y = box.getBottom() + knobOffset;
        // Without this setting the knob stays below the box even when that lies outside the plot.
        if (rule.insideWhenBelowLeaves && plot.getBottom() < y + rule.clearance)
            y = box.getY() + knobOffset;
    }
    return { box.getCentreX(), y };
}

juce::Point<float> handlePoint (juce::Rectangle<float> box, Handle h)
{
    return { box.getCentreX() + static_cast<float> (h.dx) * box.getWidth() * 0.5f,
             box.getCentreY() + static_cast<float> (h.dy) * box.getHeight() * 0.5f };
}

std::optional<Handle> handleAt (juce::Point<float> p, juce::Rectangle<float> box)
{
    static constexpr Handle order[] { { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 }, { 0, -1 }, { 0, 1 }, { -1, 0 }, { 1, 0 } };
    // The first handle in reach wins, not the nearest: on a box 8 px wide the top midpoint is 4 px
    // from the top left corner, which takes it.
    for (const auto& h : order)
        if (p.getDistanceFrom (handlePoint (box, h)) <= handleReach)
            return h;
    return std::nullopt;
}

Hit hitTest (juce::Point<float> p, juce::Rectangle<float> box, juce::Rectangle<float> plot, KnobRule rule,
             float bodyMargin, Handle& handle)
{
    // A box with no width or no height counts as empty, so it has no knob or handles to grab.
    if (box.isEmpty())
        return hitNothing;

    if (p.getDistanceFrom (knobOf (box, plot, rule)) <= knobReach)
        return hitKnob;

    if (const auto h = handleAt (p, box))
    {
        handle = *h;
        return hitHandle;
    }

    const auto body = box.expanded (bodyMargin);
    return body.getX() <= p.x && p.x < body.getRight() && body.getY() <= p.y && p.y < body.getBottom() ? hitBody : hitNothing;
}
} // namespace SelectionBox
