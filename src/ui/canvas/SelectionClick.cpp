/*
 * Tells a click from a drag by how far the picked points spread. With size 6, a marquee dragged 4
 * by 3 px from the press is a click by reach, but not by extent, since 4 + 3 > 6.
 */
#include "SelectionClick.h"

#include <algorithm>
#include <cmath>

namespace SelectionClick
{
bool isClick (juce::Point<float> press, const std::vector<juce::Point<float>>& pick, Rule rule)
{
    if (pick.empty())
        return true;

    if (rule.measure == Measure::reach)
        return std::none_of (pick.begin(), pick.end(), [&] (juce::Point<float> q)
                             { return std::abs (q.x - press.x) >= rule.size || std::abs (q.y - press.y) >= rule.size; });

    auto lo = pick.front(), hi = pick.front();
    for (const auto& q : pick)
    {
        lo = { std::min (lo.x, q.x), std::min (lo.y, q.y) };
        hi = { std::max (hi.x, q.x), std::max (hi.y, q.y) };
    }
    return (hi.x - lo.x) + (hi.y - lo.y) <= rule.size;
}
} // namespace SelectionClick
