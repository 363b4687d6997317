/*
 * Tests whether a point lies inside a lasso by counting edge crossings.
 */
#include "LassoPick.h"

namespace LassoPick
{
bool encloses (const std::vector<juce::Point<float>>& polygon, juce::Point<float> p)
{
    const auto n = polygon.size();
    if (n < 3)
        return false;

    bool inside = false;
    for (size_t k = 0; k < n; ++k)
    {
        const auto a = polygon[(k + n - 1) % n];
        const auto b = polygon[k];

        // A horizontal edge fails the height test, so the division never sees zero.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = ! inside;
    }
    return inside;
}
} // namespace LassoPick
