/*
 * Cuts a gesture's samples into strokes at the start flags, then turns each into a screen path
 * with close samples thinned out. Each path goes to the callback as soon as it is built, so the
 * paths are not all held at once.
 */
#include "GestureStrokes.h"

#include <algorithm>

namespace GestureStrokes
{
std::vector<std::pair<int, int>> strokeRanges (const GestureData& gesture)
{
    const auto n = static_cast<int> (std::min ({ gesture.x.size(), gesture.y.size(), gesture.strokeStarts.size() }));

    std::vector<int> starts;
    for (const auto start : gesture.strokeStartIndices())
        if (start < n)
            starts.push_back (start);

    std::vector<std::pair<int, int>> ranges;
    ranges.reserve (starts.size());
    // A stroke ends where the next begins and the last runs to n: starts 2 and 6 with n 10 give
    // [2, 6) and [6, 10).
    for (size_t i = 0; i < starts.size(); ++i)
        ranges.emplace_back (starts[i], i + 1 < starts.size() ? starts[i + 1] : n);

    return ranges;
}

void forEachStroke (const GestureData& gesture, const ToScreen& toScreen,
                    const std::function<void (const juce::Path&)>& onStroke, float spacing)
{
    if (! toScreen || ! onStroke)
        return;

    for (const auto& [first, end] : strokeRanges (gesture))
    {
        if (end - first < 2)
            continue;

        const auto at = [&] (int k)
        { return toScreen (gesture.x[static_cast<size_t> (k)], gesture.y[static_cast<size_t> (k)]); };

        juce::Path path;
        auto last = at (first);
        path.startNewSubPath (last);

        for (int k = first + 1; k < end; ++k)
        {
            // Squared, to spare a hypot per sample: tens of thousands per paint.
            const auto p = at (k);
            const auto dx = p.x - last.x, dy = p.y - last.y;
            // Distance is measured from the last point added, not from the previous sample, so
            // slow movement adds up until it counts. With spacing 2, points at 0, 1, 2.5 and 3
            // along a line keep 0, 2.5 and the final 3.
            if (k == end - 1 || spacing <= 0.0f || dx * dx + dy * dy >= spacing * spacing)
            {
                path.lineTo (p);
                last = p;
            }
        }

        onStroke (path);
    }
}
} // namespace GestureStrokes
