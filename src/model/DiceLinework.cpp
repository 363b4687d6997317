#include "DiceLinework.h"

namespace DiceLinework
{
std::vector<Point> jaggedAlong (Point a, Point b, const std::vector<float>& offsets, float amount)
{
    // The callers always pass 5 or 14 offsets; the ends alone keep a shorter list drawable.
    if (offsets.size() < 2)
        return { a, b };

    const auto d = b - a;
    const auto length = d.getDistanceFromOrigin();
    const auto normal = length > 1.0e-6f ? Point (-d.y, d.x) / length : Point (0.0f, 1.0f);

    const auto n = static_cast<int> (offsets.size());
    std::vector<Point> points;
    points.reserve (offsets.size());

    for (int i = 0; i < n; ++i)
    {
        const auto f = static_cast<float> (i) / static_cast<float> (n - 1);
        points.push_back (a + d * f + normal * (offsets[static_cast<std::size_t> (i)] * amount));
    }

    return points;
}

std::vector<Point> rectangle (float halfWidth, float halfHeight, int start)
{
    const auto w = halfWidth;
    const auto h = halfHeight;
    const Point ring[8] = { { 0.0f, h }, { -w, h }, { -w, 0.0f }, { -w, -h },
                            { 0.0f, -h }, { w, -h }, { w, 0.0f }, { w, h } };

    if (start < 0 || start > 7)
        start = 7;

    std::vector<Point> points;
    points.reserve (6);

    for (int i = 0; i <= 8; ++i)
    {
        const auto position = (start + i) % 8;

        // Corners sit at odd positions; a mid-side start is kept only where the ring begins and ends.
        if (position % 2 == 1 || i == 0 || i == 8)
            points.push_back (ring[position]);
    }

    return points;
}
} // namespace DiceLinework
