/*
 * Decides whether a stroke end has clear space around it, and pulls such an end while its anchor
 * stays put. The test finds the stroke around the sample, then looks for ink within the radius in
 * other strokes, at the opposite end and along the stroke itself. The pull measures the path from
 * anchor to end first and then hands out the displacement by share of that path. The test scales x
 * by the aspect, while the pull works in plain gesture units.
 */
#include "GestureLineEnds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace GestureLineEnds
{
bool isFree (const GestureData& gesture, int i, float radius, float aspect)
{
    const auto n = gesture.size();

    if (i < 0 || i >= n || ! (aspect > 0.0f))
        return false;

    const auto flagged = [&gesture] (int k) { return gesture.strokeStarts[static_cast<std::size_t> (k)] != 0; };

    // The walk back stops on a flagged sample, which belongs to this stroke; the walk forward
    // below stops one short of the next flag, which does not.
    auto first = i;
    while (first > 0 && ! flagged (first))
        --first;

    auto last = i;
    while (last + 1 < n && ! flagged (last + 1))
        ++last;

    // A stroke of one sample has no end to pull, and an inner sample is not an end.
    if (first == last || (i != first && i != last))
        return false;

    const auto ax = static_cast<double> (aspect);
    const auto r = static_cast<double> (radius);
    const auto xi = static_cast<double> (gesture.x[static_cast<std::size_t> (i)]) * ax;
    const auto yi = static_cast<double> (gesture.y[static_cast<std::size_t> (i)]);

    const auto pos = [&gesture, ax] (int k)
    {
        return std::pair { static_cast<double> (gesture.x[static_cast<std::size_t> (k)]) * ax,
                           static_cast<double> (gesture.y[static_cast<std::size_t> (k)]) };
    };
    const auto near = [&] (int k)
    {
        const auto [x, y] = pos (k);
        return std::hypot (x - xi, y - yi) <= r;
    };

    for (int k = 0; k < n; ++k)
        if ((k < first || k > last) && near (k))
            return false;

    const auto other = i == first ? last : first;

    if (near (other))
        return false;

    // Walk from this end towards the other; once past three radii of path, coming back within
    // the radius would close the stroke on itself.
    const auto step = i == first ? 1 : -1;
    double travelled = 0.0;

    // Runs up to and including the other end, in whichever direction that lies.
    for (int k = i + step; k != other + step; k += step)
    {
        const auto [x0, y0] = pos (k - step);
        const auto [x1, y1] = pos (k);
        travelled += std::hypot (x1 - x0, y1 - y0);

        // The samples next to this end lie within the radius simply by being its neighbours, hence
        // the path condition. With a radius of 0.02, closeness counts only after 0.06 of path.
        if (travelled > 3.0 * r && near (k))
            return false;
    }

    return true;
}

GestureData withEndMoved (const GestureData& gesture, Grab grab, juce::Point<float> displacement)
{
    auto result = gesture;
    const auto n = gesture.size();

    if (grab.end == grab.anchor || grab.end < 0 || grab.end >= n || grab.anchor < 0 || grab.anchor >= n)
        return result;

    const auto step = grab.end > grab.anchor ? 1 : -1;
    const auto steps = std::abs (grab.end - grab.anchor);
    std::vector<double> lengths (static_cast<std::size_t> (steps + 1), 0.0);

    // Entry k is the path length from the anchor to the sample k steps away, whichever way the
    // indices run.
    for (int k = 1; k <= steps; ++k)
    {
        const auto i = static_cast<std::size_t> (grab.anchor + k * step);
        const auto j = static_cast<std::size_t> (grab.anchor + (k - 1) * step);
        lengths[static_cast<std::size_t> (k)] = lengths[static_cast<std::size_t> (k - 1)]
                                                + std::hypot (static_cast<double> (gesture.x[i]) - gesture.x[j],
                                                              static_cast<double> (gesture.y[i]) - gesture.y[j]);
    }

    const auto total = lengths.back();

    for (int k = 1; k <= steps; ++k)
    {
        // Lengths 0, 0.1, 0.4 give shares 0.25 and 1. When all samples coincide the index decides
        // instead, which avoids dividing by 0 and still gives the end a share of 1.
        const auto t = total > 0.0 ? lengths[static_cast<std::size_t> (k)] / total : static_cast<double> (k) / steps;
        const auto i = static_cast<std::size_t> (grab.anchor + k * step);
        result.x[i] = static_cast<float> (std::clamp (gesture.x[i] + displacement.x * t, 0.0, 1.0));
        result.y[i] = static_cast<float> (std::clamp (gesture.y[i] + displacement.y * t, 0.0, 1.0));
    }

    return result;
}
} // namespace GestureLineEnds
