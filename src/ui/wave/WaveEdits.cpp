/*
 * Computes edited copies of a breakpoint wave: the menu edits in applied, a rotation in time in
 * wrapped. A point's c bends the segment from that point to the next, so curves need their own
 * handling whenever points are reordered or a segment is cut. The inputs are never modified, and
 * an empty optional means there is nothing to install.
 */
#include "WaveEdits.h"

#include "model/WaveShape.h"
#include "model/WaveSimplify.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace WaveEdits
{
std::optional<Result> applied (Edit edit, const std::vector<Breakpoint>& points, const std::vector<int>& selected)
{
    const auto n = static_cast<int> (points.size());
    if (n < 2)
        return std::nullopt;

    const auto any = ! selected.empty();
    auto result = points;
    std::vector<int> selection = selected;
    juce::String label;

    switch (edit)
    {
        case Edit::flipHorizontal:
        {
            // The whole index range turns, including unselected points between the first and last
            // selected.
            const auto a = any ? selected.front() : 0, b = any ? selected.back() : n - 1;
            const auto sum = points[static_cast<size_t> (a)].t + points[static_cast<size_t> (b)].t;
            for (int i = a; i <= b; ++i)
            {
                // Point i receives its mirror j: times 0.2, 0.3 and 0.6 have the end sum 0.8 and
                // become 0.2, 0.5 and 0.6.
                const auto j = a + b - i;
                auto& to = result[static_cast<size_t> (i)];
                const auto& from = points[static_cast<size_t> (j)];
                to.t = std::clamp (sum - from.t, 0.0f, 1.0f);
                to.v = from.v;
                // The segment after i is the old one from j - 1 to j read backwards, so it takes
                // that curve with the sign turned. The curve of b shapes the segment leaving the
                // range and stays.
                to.c = i < b ? -points[static_cast<size_t> (j - 1)].c : points[static_cast<size_t> (b)].c;
            }
            for (auto& k : selection)
                k = a + b - k;
            // Mirroring reverses the order, and selections are kept ascending.
            std::sort (selection.begin(), selection.end());
            label = "Flip Horizontal";
            break;
        }

        case Edit::flipVertical:
        {
            std::vector<int> chosen = selected;
            if (! any)
            {
                chosen.resize (points.size());
                std::iota (chosen.begin(), chosen.end(), 0);
            }
            // The mirror line lies midway between the lowest and highest chosen value: with
            // extremes 0.2 and 0.6, 0.5 becomes 0.3.
            float lo = 1.0f, hi = 0.0f;
            for (const auto i : chosen)
            {
                lo = std::min (lo, points[static_cast<size_t> (i)].v);
                hi = std::max (hi, points[static_cast<size_t> (i)].v);
            }
            for (const auto i : chosen)
                result[static_cast<size_t> (i)].v = std::clamp (lo + hi - points[static_cast<size_t> (i)].v, 0.0f, 1.0f);
            label = "Flip Vertical";
            break;
        }

        case Edit::straightenCurves:
        {
            for (int i = 0; i < n; ++i)
            {
                const auto inSelection = [&] (int k) { return std::binary_search (selected.begin(), selected.end(), k); };
                // With a selection, a segment is straightened only if both its ends are selected.
                if (! any || (i + 1 < n && inSelection (i) && inSelection (i + 1)))
                    result[static_cast<size_t> (i)].c = 0.0f;
            }
            if (result == points)
                return std::nullopt;
            label = "Straighten Curves";
            break;
        }

        case Edit::deletePoints:
        {
            if (! any)
                return std::nullopt;
            result.clear();
            // The two end points stay even when selected, so at least two points remain.
            for (int i = 0; i < n; ++i)
                if (i == 0 || i == n - 1 || ! std::binary_search (selected.begin(), selected.end(), i))
                    result.push_back (points[static_cast<size_t> (i)]);
            selection.clear();
            label = "Delete Points";
            break;
        }

        case Edit::simplify:
        {
            const auto a = any ? selected.front() : 0, b = any ? selected.back() : n - 1;
            result = WaveSimplify::simplified (points, a, b, WaveSimplify::defaultTolerance);
            const auto removed = n - static_cast<int> (result.size());
            if (removed == 0)
                return std::nullopt;
            selection.clear();
            // The survivors close up: 2 to 8 with three removed leaves 2 to 5.
            for (int i = a; any && i <= b - removed; ++i)
                selection.push_back (i);
            label = "Simplify";
            break;
        }

        default:
            return std::nullopt;
    }

    return Result { std::move (result), std::move (selection), label };
}

// source must not be empty and s must lie within 0 to 1.
std::optional<std::vector<Breakpoint>> wrapped (const std::vector<Breakpoint>& source, float s)
{
    auto w = source;
    // With flat ends added, the cut always lands on a point or inside a segment, so the search
    // below finds a point on either side.
    if (w.front().t > 0.0f)
        w.insert (w.begin(), Breakpoint { 0.0f, w.front().v, 0.0f });
    if (w.back().t < 1.0f)
        w.push_back (Breakpoint { 1.0f, w.back().v, 0.0f });

    const auto cut = 1.0f - s;
    float firstValue = 0.0f, lastValue = 0.0f, firstCurve = 0.0f;

    const auto atCut = [cut] (const Breakpoint& b) { return juce::exactlyEqual (b.t, cut); };
    const auto firstAt = std::find_if (w.begin(), w.end(), atCut);
    if (firstAt != w.end())
    {
        // Points sharing the cut's time form a vertical step: the last of them opens the new cycle
        // and the first closes it.
        const auto lastAt = std::find_if (w.rbegin(), w.rend(), atCut);
        firstValue = lastAt->v;
        firstCurve = lastAt->c;
        lastValue = firstAt->v;
    }
    else
    {
        // The segment holding the cut is split: the part before keeps its curve, the part after
        // gets the curve whose midpoint matches the rest of the bend.
        const auto after = std::find_if (w.begin(), w.end(), [cut] (const Breakpoint& b) { return b.t > cut; });
        const auto& b = *after;
        const auto& a = *std::prev (after);
        const auto f = b.t > a.t ? std::clamp ((cut - a.t) / (b.t - a.t), 0.0f, 1.0f) : 0.0f;
        const auto c = a.c;
        // c = -0.5 gives exponent 2, so halfway in time is a quarter of the way in value. The
        // start of a power curve is the same power curve scaled, so the part before the cut keeps
        // its c.
        const auto p = std::pow (2.0f, -2.0f * c);
        const auto bent = std::abs (c) >= 0.001f;
        const auto value = a.v + (b.v - a.v) * (bent ? std::pow (f, p) : f);

        firstValue = lastValue = value;
        firstCurve = c;
        if (bent && f > 0.0f)
        {
            const auto h = std::pow (f, p);
            // Almost no rise is left after the cut, and it is the divisor below.
            if (1.0f - h <= 1.0e-6f)
            {
                firstCurve = 0.0f;
            }
            else
            {
                // i is how far the remainder has risen at its midpoint, and firstCurve solves 0.5
                // ^ (2 ^ (-2c)) = i. For c = -0.5 and f = 0.5, i is 0.3125 / 0.75 = 0.417, giving
                // about -0.17. The clamp keeps both logarithms finite.
                const auto i = std::clamp ((std::pow ((f + 1.0f) / 2.0f, p) - h) / (1.0f - h), 1.0e-4f, 0.9999f);
                const auto ln2 = std::log (2.0f);
                firstCurve = std::clamp (std::log (std::log (i) / -ln2) / (-2.0f * ln2), -1.0f, 1.0f);
            }
        }
    }

    std::vector<Breakpoint> result;
    result.reserve (w.size() + 2);
    result.push_back ({ 0.0f, firstValue, firstCurve });
    // With s = 0.25 the cut is 0.75: a point at 0.9 moves to 0.15, one at 0.5 to 0.75. Points on
    // the cut are skipped, as the new ends stand for them.
    for (const auto& b : w)
        if (b.t > cut)
            result.push_back ({ b.t - cut, b.v, b.c });
    for (const auto& b : w)
        if (b.t < cut)
            result.push_back ({ b.t + s, b.v, b.c });
    result.push_back ({ 1.0f, lastValue, 0.0f });

    // Where the old ends meet again they may lie on one spot: one of them goes.
    for (size_t i = 0; i + 1 < result.size(); ++i)
    {
        if (std::abs (result[i].t - result[i + 1].t) < 1.0e-6f && std::abs (result[i].v - result[i + 1].v) < 1.0e-6f)
        {
            // The second point's curve shapes the segment that follows, so it survives the merge.
            result[i].c = result[i + 1].c;
            result.erase (result.begin() + static_cast<std::ptrdiff_t> (i) + 1);
            break;
        }
    }

    if (static_cast<int> (result.size()) > WaveShape::maxPoints)
        return std::nullopt;
    return result;
}
} // namespace WaveEdits
