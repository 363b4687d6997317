/*
 * Both functions read samples of a gesture through a list of indices and check each index against
 * the gesture's size, so neither the order nor repeats change the result. One folds the samples
 * into a box; the other marks them in a mask and copies the rest into a new gesture.
 */
#include "GestureSelection.h"

#include <algorithm>
#include <cstddef>

namespace GestureSelection
{
juce::Rectangle<float> bounds (const GestureData& gesture, const std::vector<int>& indices)
{
    const auto n = gesture.size();
    bool any = false;
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;

    for (const auto i : indices)
    {
        if (i < 0 || i >= n)
            continue;

        const auto x = gesture.x[static_cast<std::size_t> (i)];
        const auto y = gesture.y[static_cast<std::size_t> (i)];

        if (! any)
        {
            // Seeded from the first valid sample, because starting from 0 would stretch the box to
            // the origin.
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            continue;
        }

        minX = std::min (minX, x);
        maxX = std::max (maxX, x);
        minY = std::min (minY, y);
        maxY = std::max (maxY, y);
    }

    if (! any)
        return {};

    return { minX, minY, maxX - minX, maxY - minY };
}

GestureData withoutSamples (const GestureData& gesture, const std::vector<int>& indices)
{
    const auto n = gesture.size();
    std::vector<bool> removed (static_cast<std::size_t> (n), false);

    for (const auto i : indices)
        if (i >= 0 && i < n)
            removed[static_cast<std::size_t> (i)] = true;

    GestureData result;
    result.reserve (n);

    for (int i = 0; i < n; ++i)
    {
        const auto k = static_cast<std::size_t> (i);

        if (removed[k])
            continue;

        // With samples 0 to 4 in one stroke, removing 2 keeps 0, 1 and 3, 4, and 3 starts anew.
        const bool starts = i == 0
                            || gesture.strokeStarts[k] != 0
                            || removed[k - 1]
                            || result.empty();

        if (! result.append (gesture.x[k], gesture.y[k], starts))
            break;
    }

    return result;
}
} // namespace GestureSelection
