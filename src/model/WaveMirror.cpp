/*
 * Rebuilds a wave from one half: symmetric collects that half, finds the centre value and writes
 * the reflection around it. Points are expected in ascending time. The stored switch is only read
 * here; it does not affect symmetric.
 */
#include "WaveMirror.h"

#include "WaveShape.h"

#include <cmath>
#include <cstddef>

namespace WaveMirror
{
namespace
{
constexpr int maxPerHalf = 127;
}

std::vector<Breakpoint> symmetric (const std::vector<Breakpoint>& points, bool keepLeft)
{
    if (points.empty())
        return {};

    std::vector<Breakpoint> kept;
    // Points from 0.4999 to 0.5001 belong to neither half, so the new centre breakpoint is not
    // doubled.
    for (const auto& p : points)
        if (keepLeft ? p.t < 0.4999f : p.t > 0.5001f)
            kept.push_back (p);

    if (kept.size() > static_cast<std::size_t> (maxPerHalf))
    {
        // The outermost ones: the start of the left half, the end of the right half.
        if (keepLeft)
            kept.resize (static_cast<std::size_t> (maxPerHalf));
        else
            kept.erase (kept.begin(), kept.end() - maxPerHalf);
    }

    const Breakpoint* atCentre = nullptr;
    for (const auto& p : points)
    {
        if (std::abs (p.t - 0.5f) <= 0.0001f)
        {
            atCentre = &p;
            break;
        }
    }

    const auto centreValue = atCentre != nullptr ? atCentre->v : WaveShape (points).evaluate (0.5);

    std::vector<Breakpoint> result;
    result.reserve (2 * kept.size() + 1);

    if (keepLeft)
    {
        result = kept;
        result.push_back ({ 0.5f, centreValue, kept.empty() ? 0.0f : -kept.back().c });

        // A curve belongs to the point that starts its segment, so reversal shifts it by one
        // point. Kept curves 0.3 and -0.2 give the centre 0.2, the next point -0.3 and the last 0.
        for (auto i = kept.size(); i-- > 0;)
            result.push_back ({ 1.0f - kept[i].t, kept[i].v, i > 0 ? -kept[i - 1].c : 0.0f });

        return result;
    }

    float centreCurve = 0.0f;
    if (atCentre != nullptr)
    {
        centreCurve = atCentre->c;
    }
    else
    {
        // Ends on the last point before the centre, whose segment crosses it.
        for (const auto& p : points)
            if (p.t <= 0.5001f)
                centreCurve = p.c;
    }

    // The reflected point nearest the centre leads into it, so it mirrors the centre's own curve.
    for (auto i = kept.size(); i-- > 0;)
        result.push_back ({ 1.0f - kept[i].t, kept[i].v, i > 0 ? -kept[i - 1].c : -centreCurve });

    result.push_back ({ 0.5f, centreValue, centreCurve });
    result.insert (result.end(), kept.begin(), kept.end());
    return result;
}

const juce::Identifier& propertyID()
{
    static const juce::Identifier id { "waveMirror" };
    return id;
}

bool read (const juce::ValueTree& tree)
{
    return static_cast<bool> (tree.getProperty (propertyID(), false));
}
} // namespace WaveMirror
