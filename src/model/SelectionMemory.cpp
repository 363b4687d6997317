/*
 * Maps remembered points through one affine transform and rescales that transform one axis at a
 * time. An axis is handled as a matrix row, which rowOf reads and withRow puts back, so the other
 * row passes through untouched. scaledAxis changes no points: it returns a copy with a new row,
 * and the collapsed entry carries the row's shape across a squash to zero width.
 */
#include "SelectionMemory.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
constexpr float flatSpan = 0.000001f;

struct Row
{
    float r0, r1, r2;
};

Row rowOf (const juce::AffineTransform& t, SelectionMemory::Axis axis)
{
    if (axis == SelectionMemory::Axis::X)
        return { t.mat00, t.mat01, t.mat02 };

    return { t.mat10, t.mat11, t.mat12 };
}

juce::AffineTransform withRow (const juce::AffineTransform& t, SelectionMemory::Axis axis, Row row)
{
    if (axis == SelectionMemory::Axis::X)
        return { row.r0, row.r1, row.r2, t.mat10, t.mat11, t.mat12 };

    return { t.mat00, t.mat01, t.mat02, row.r0, row.r1, row.r2 };
}
} // namespace

std::vector<juce::Point<float>> SelectionMemory::current() const
{
    std::vector<juce::Point<float>> result;
    result.reserve (points.size());

    for (const auto& p : points)
        result.push_back ({ transform.mat00 * p.x + transform.mat01 * p.y + transform.mat02,
                            transform.mat10 * p.x + transform.mat11 * p.y + transform.mat12 });

    return result;
}

std::pair<float, float> SelectionMemory::spanOn (Axis axis) const
{
    if (points.empty())
        return { 0.0f, 0.0f };

    const auto row = rowOf (transform, axis);
    auto lo = 0.0f, hi = 0.0f;

    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto value = row.r0 * points[i].x + row.r1 * points[i].y + row.r2;
        lo = i == 0 ? value : std::min (lo, value);
        hi = i == 0 ? value : std::max (hi, value);
    }

    return { lo, hi };
}

SelectionMemory SelectionMemory::scaledAxis (Axis axis, float pivot, float fromSpan, float toSpan) const
{
    auto copy = *this;
    auto& record = copy.collapsed[static_cast<std::size_t> (axis == Axis::X ? 0 : 1)];
    const auto row = rowOf (transform, axis);

    // With r0 = 1, r2 = 0, pivot 0.2 and spans 0.5 to 0.25, k is 0.5, so r0 becomes 0.5 and r2
    // becomes 0.1.
    if (std::abs (fromSpan) > flatSpan)
    {
        const auto k = toSpan / fromSpan;
        copy.transform = withRow (transform, axis, { k * row.r0, k * row.r1, pivot + k * (row.r2 - pivot) });

        if (std::abs (toSpan) <= flatSpan)
            record = { { row.r0 / fromSpan, row.r1 / fromSpan }, (row.r2 - pivot) / fromSpan, true };
        else
            record.held = false;

        return copy;
    }

    // A selection that was flat from the start has no row to rebuild from, so it stays as it is.
    if (! record.held)
        return copy;

    copy.transform = withRow (transform, axis, { toSpan * record.scale[0], toSpan * record.scale[1],
                                                 pivot + toSpan * record.offset });

    // A move from flat to flat keeps the record, or the shape would be lost before the selection
    // opens again.
    if (std::abs (toSpan) > flatSpan)
        record.held = false;

    return copy;
}
