/*
 * Limits a wished drag by bounds gathered from the whole selection, so the selected points shift
 * together and keep their spacing. Value and time are limited separately.
 */
#include "WaveSelection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace WaveSelection
{
namespace
{
constexpr float minGap = 0.001f;

float limited (float wished, float lo, float hi)
{
    // A NaN or infinite wish becomes no movement on that axis.
    if (! std::isfinite (wished))
        return 0.0f;

    return wished < lo ? lo : std::min (wished, hi);
}
} // namespace

juce::Point<float> clampMove (const std::vector<Breakpoint>& points, const std::vector<int>& selected,
                              juce::Point<float> wished)
{
    const auto n = static_cast<int> (points.size());
    std::vector<int> valid;
    valid.reserve (selected.size());

    for (const auto i : selected)
        if (i >= 0 && i < n)
            valid.push_back (i);

    if (valid.empty())
        return {};

    const auto at = [&points] (int i) -> const Breakpoint& { return points[static_cast<std::size_t> (i)]; };

    float vmax = 0.0f, vmin = 1.0f;
    for (const auto i : valid)
    {
        vmax = std::max (vmax, at (i).v);
        vmin = std::min (vmin, at (i).v);
    }

    // Selected values 0.2 and 0.9 leave y a range of -0.2 to 0.1.
    const auto y = limited (wished.y, -vmin, 1.0f - vmax);

    const bool holdsAnEnd = std::any_of (valid.begin(), valid.end(), [n] (int i) { return i == 0 || i == n - 1; });

    if (holdsAnEnd)
        return { 0.0f, y };

    float lo = -1.0f, hi = 1.0f;

    // Adjacent selected points move as one run, so only the gaps outside it count: 2, 3, 5 makes
    // the runs 2..3 and 5.
    for (std::size_t r = 0; r < valid.size();)
    {
        const auto s = valid[r];
        auto e = s;

        while (r + 1 < valid.size() && valid[r + 1] == e + 1)
            e = valid[++r];

        ++r;

        // s > 0 and e < n - 1 here, since neither end is selected.
        lo = std::max (lo, at (s - 1).t + minGap - at (s).t);
        hi = std::min (hi, at (e + 1).t - minGap - at (e).t);
    }

    // Neighbours already closer than minGap would otherwise force a move; including 0 lets the
    // selection stay put.
    lo = std::min (lo, 0.0f);
    hi = std::max (hi, 0.0f);

    return { limited (wished.x, lo, hi), y };
}
} // namespace WaveSelection
