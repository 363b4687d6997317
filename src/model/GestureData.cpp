/*
 * Keeps the three parallel arrays of a gesture the same length by growing, emptying and reserving
 * them together, and refuses samples beyond the limit.
 */
#include "GestureData.h"

#include <cstddef>

bool GestureData::append (float newX, float newY, bool strokeStart)
{
    if (size() >= maxSamples)
        return false;

    x.push_back (newX);
    y.push_back (newY);
    strokeStarts.push_back (strokeStart ? 1 : 0);
    return true;
}

std::vector<int> GestureData::strokeStartIndices() const
{
    std::vector<int> indices;

    for (std::size_t i = 0; i < strokeStarts.size(); ++i)
        if (strokeStarts[i] != 0)
            indices.push_back (static_cast<int> (i));

    return indices;
}

void GestureData::clear() noexcept
{
    x.clear();
    y.clear();
    strokeStarts.clear();
}

void GestureData::reserve (int samples)
{
    // Bounded both ways: a negative count would become a huge unsigned one, and 70000 asks for
    // 60000.
    const auto n = static_cast<std::size_t> (samples < 0 ? 0 : (samples > maxSamples ? maxSamples : samples));
    x.reserve (n);
    y.reserve (n);
    strokeStarts.reserve (n);
}
