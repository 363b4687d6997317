#include "SelectionReshape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace SelectionReshape
{
std::vector<std::pair<int, int>> runsOf (const GestureData& gesture, const std::vector<int>& selected)
{
    const auto n = gesture.size();
    std::vector<std::pair<int, int>> runs;

    for (const auto i : selected)
    {
        if (i < 0 || i >= n)
            continue;

        if (! runs.empty() && i == runs.back().second + 1 && gesture.strokeStarts[static_cast<std::size_t> (i)] == 0)
            runs.back().second = i;
        else
            runs.emplace_back (i, i);
    }

    return runs;
}

float quantiseValue (float value, int gridDivisions)
{
    if (std::isnan (value))
        return 0.0f;

    value = std::clamp (value, 0.0f, 1.0f);

    if (gridDivisions < 1)
        return value;

    const auto g = static_cast<float> (gridDivisions);
    return std::round (value * g) / g;
}
} // namespace SelectionReshape
