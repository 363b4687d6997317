/*
 * Thins a range of breakpoints by replacing runs of segments with single curved ones. The original
 * wave is first sampled, and the breakpoints that must survive are marked. A greedy walk then
 * starts at each kept point and stretches one segment over as many following breakpoints as the
 * samples allow, fitting its curve at every length. Errors are measured against the original
 * samples, not earlier results, so they do not build up along the range.
 */
#include "WaveSimplify.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace WaveSimplify
{
namespace
{
// Tied to the factor 0.125 used when sampling; the two have to change together.
constexpr int samplesPerSegment = 8;
// Each round keeps about 0.618 of the interval, so 32 rounds narrow the curve range -1..1 to
// roughly 4e-7.
constexpr int searchRounds = 32;
constexpr double goldenFraction = 0.618034;

struct Sample
{
    double t;
    double v;
};

// Uses the same cutoff as WaveShape::evaluate and returns exactly 1.0 for a straight segment,
// which ruleValue tests for to skip the power.
double exponentOf (double c)
{
    c = std::clamp (c, -1.0, 1.0);
    return std::abs (c) < 0.001 ? 1.0 : std::exp2 (-2.0 * c);
}

// The segment rule of WaveShape::evaluate from (t0, v0) to (t1, v1) with the given exponent.
double ruleValue (double t0, double v0, double t1, double v1, double exponent, double t)
{
    // A vertical jump has no width to divide by, so its samples all read the value after the jump.
    if (! (t1 > t0))
        return v1;

    const auto u = std::clamp ((t - t0) / (t1 - t0), 0.0, 1.0);
    return v0 + (v1 - v0) * (juce::exactlyEqual (exponent, 1.0) ? u : std::pow (u, exponent));
}

// Tests for a peak by its height above the higher of the two lows beside it; troughs are found by
// passing negated values. For 0.2, 0.5, 0.3 the middle stands 0.2 above the higher low.
bool isExtreme (const std::vector<double>& v, int i, int first, int last, double tolerance)
{
    const auto e = v[static_cast<std::size_t> (i)];
    const auto at = [&v] (int k) { return v[static_cast<std::size_t> (k)]; };

    if (i > first && e < at (i - 1))
        return false;

    if (i < last && e < at (i + 1))
        return false;

    auto lowLeft = e;
    // The walk ends at the first value above e. Equal values do not stop it, so in 0, 1, 1, 0 both
    // ends of the flat top count as peaks.
    for (int k = i - 1; k >= first && at (k) <= e; --k)
        lowLeft = std::min (lowLeft, at (k));

    auto lowRight = e;
    for (int k = i + 1; k <= last && at (k) <= e; ++k)
        lowRight = std::min (lowRight, at (k));

    return (e > lowLeft || e > lowRight) && e - std::max (lowLeft, lowRight) > tolerance;
}
} // namespace

std::vector<Breakpoint> simplified (const std::vector<Breakpoint>& points, int first, int last, float tolerance)
{
    const auto n = static_cast<int> (points.size());

    // With fewer than three breakpoints there is no inner one to drop. The check also keeps every
    // index below inside the list.
    if (! (first >= 0 && last < n && last - first >= 2))
        return points;

    const auto tol = static_cast<double> (tolerance);
    const auto tolSquared = tol * tol;
    const auto pt = [&points] (int i) -> const Breakpoint& { return points[static_cast<std::size_t> (i)]; };

    // Eight samples along each segment of the range, segment i's at (i - first) * 8.
    std::vector<Sample> samples;
    samples.reserve (static_cast<std::size_t> ((last - first) * samplesPerSegment));

    for (int i = first; i < last; ++i)
    {
        const auto& a = pt (i);
        const auto& b = pt (i + 1);
        const auto exponent = exponentOf (a.c);

        // The end point is left to the next segment's samples: a segment from 0.2 to 0.6 is read
        // at 0.2, 0.25 and so on up to 0.55.
        for (int k = 0; k < samplesPerSegment; ++k)
        {
            const auto t = static_cast<double> (a.t) + k * (static_cast<double> (b.t) - static_cast<double> (a.t)) * 0.125;
            samples.push_back ({ t, ruleValue (a.t, a.v, b.t, b.v, exponent, t) });
        }
    }

    // Features always stay: both sides of a vertical jump, and peaks and troughs taller than the
    // tolerance.
    std::vector<double> values (static_cast<std::size_t> (n)), negated (static_cast<std::size_t> (n));
    for (int i = 0; i < n; ++i)
    {
        values[static_cast<std::size_t> (i)] = pt (i).v;
        negated[static_cast<std::size_t> (i)] = -static_cast<double> (pt (i).v);
    }

    std::vector<bool> feature (static_cast<std::size_t> (n), false);
    for (int i = first; i <= last; ++i)
    {
        const bool jump = (i > 0 && juce::exactlyEqual (pt (i).t, pt (i - 1).t))
                          || (i + 1 < n && juce::exactlyEqual (pt (i).t, pt (i + 1).t));
        feature[static_cast<std::size_t> (i)] = jump
                                                || isExtreme (values, i, first, last, tol)
                                                || isExtreme (negated, i, first, last, tol);
    }

    // The largest squared miss of the segment j..k with the given curve over the samples of j..k-1.
    const auto errorOf = [&] (int j, int k, double curve)
    {
        const auto& a = pt (j);
        const auto& b = pt (k);
        const auto exponent = exponentOf (curve);
        // Sample blocks count from first, so a candidate from first + 1 to first + 3 is checked
        // against samples 8 to 23.
        const auto begin = static_cast<std::size_t> ((j - first) * samplesPerSegment);
        const auto end = static_cast<std::size_t> ((k - first) * samplesPerSegment);
        double worst = 0.0;

        for (auto s = begin; s < end; ++s)
        {
            const auto d = ruleValue (a.t, a.v, b.t, b.v, exponent, samples[s].t) - samples[s].v;
            worst = std::max (worst, d * d);
        }

        return worst;
    };

    // Golden-section search: compares the error at two inner curves and drops the outer part
    // beyond the worse one. It takes the error to have a single low point over the curve range.
    const auto bestCurve = [&] (int j, int k)
    {
        // Between equal end values the curve has no effect, so the search would find nothing to
        // choose between.
        if (juce::exactlyEqual (pt (j).v, pt (k).v))
            return 0.0;

        double lo = -1.0, hi = 1.0;

        for (int round = 0; round < searchRounds; ++round)
        {
            const auto e = hi - goldenFraction * (hi - lo);
            const auto g = lo + goldenFraction * (hi - lo);

            if (errorOf (j, k, e) <= errorOf (j, k, g))
                hi = g;
            else
                lo = e;
        }

        return (lo + hi) * 0.5;
    };

    std::vector<Breakpoint> result (points.begin(), points.begin() + first);

    // j is always a breakpoint that stays. It moves to the end of the accepted segment, or to the
    // next breakpoint if none was accepted, so the loop always advances.
    for (int j = first; j < last;)
    {
        int accepted = -1;
        double acceptedCurve = 0.0;
        double bandLow = 0.0, bandHigh = 0.0;
        bool bandStarted = false;

        // Starts at j + 2, the shortest segment that drops a breakpoint. Only k - 1 needs the
        // feature test, as the earlier inner ones passed it in previous rounds.
        for (int k = j + 2; k <= last; ++k)
        {
            if (feature[static_cast<std::size_t> (k - 1)])
                break;

            // Samples of segments j..k-1 must stay inside the band around the new segment's ends.
            const auto begin = static_cast<std::size_t> ((j - first) * samplesPerSegment);
            const auto end = static_cast<std::size_t> ((k - first) * samplesPerSegment);
            // The band carries over from the previous k, so only the newest segment's samples are
            // added.
            const auto from = bandStarted ? static_cast<std::size_t> ((k - 1 - first) * samplesPerSegment) : begin;

            for (auto s = from; s < end; ++s)
            {
                bandLow = bandStarted ? std::min (bandLow, samples[s].v) : samples[s].v;
                bandHigh = bandStarted ? std::max (bandHigh, samples[s].v) : samples[s].v;
                bandStarted = true;
            }

            const auto vj = static_cast<double> (pt (j).v);
            const auto vk = static_cast<double> (pt (k).v);

            // A curved segment never leaves the range of its end values, so this rejects hopeless
            // candidates before the costly search. With ends 0.2 and 0.6 and a tolerance of 0.012,
            // a sample at 0.62 stops the stretch.
            if (bandLow < std::min (vj, vk) - tol || bandHigh > std::max (vj, vk) + tol)
                break;

            const auto curve = bestCurve (j, k);

            if (errorOf (j, k, curve) > tolSquared)
                break;

            accepted = k;
            acceptedCurve = curve;
        }

        auto start = pt (j);
        // Only the curve changes; a point whose segment was not stretched keeps its own, since
        // that segment stays as it was.
        if (accepted >= 0)
            start.c = static_cast<float> (acceptedCurve);

        result.push_back (start);
        j = accepted >= 0 ? accepted : j + 1;
    }

    // The loop stops before adding last, so it is copied here with its curve, which belongs to the
    // segment after the range.
    result.insert (result.end(), points.begin() + last, points.end());
    return result;
}
} // namespace WaveSimplify
