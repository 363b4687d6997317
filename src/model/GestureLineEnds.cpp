#include "GestureLineEnds.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace GestureLineEnds
{
bool isFree (const GestureData& gesture, int i, float radius, float aspect)
{
    const auto n = gesture.size();

    if (i < 0 || i >= n || ! (aspect > 0.0f))
        return false;

    const auto flagged = [&gesture] (int k) { return gesture.strokeStarts[static_cast<std::size_t> (k)] != 0; };

    auto first = i;
    while (first > 0 && ! flagged (first))
        --first;

    auto last = i;
    while (last + 1 < n && ! flagged (last + 1))
        ++last;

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

    for (int k = i + step; k != other + step; k += step)
    {
        const auto [x0, y0] = pos (k - step);
        const auto [x1, y1] = pos (k);
        travelled += std::hypot (x1 - x0, y1 - y0);

        if (travelled > 3.0 * r && near (k))
            return false;
    }

    return true;
}
} // namespace GestureLineEnds
