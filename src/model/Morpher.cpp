/*
 * Both entry points limit the amount, seed a generator, draw their randomness in a fixed order and
 * write into a copy, measuring against the untouched source. The draws don't depend on the amount,
 * so raising it with one seed deepens the same variation. Gestures are turned, scaled and
 * displaced, then fitted back if a point left the unit square. Waves have their levels moved and
 * their depth restored, in that order, before times and curves change.
 */
#include "Morpher.h"

#include "SeededRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Morpher
{
namespace
{
constexpr auto twoPi = juce::MathConstants<float>::twoPi;

// NaN reads as 0, so a broken amount leaves the drawing alone rather than poisoning it.
float amountLimited (float amount) noexcept
{
    return amount > 0.0f ? std::min (amount, 1.0f) : 0.0f;
}

// A clamp that tolerates lo > hi by a rounding step (it then returns hi) instead of asserting.
float limited (float value, float lo, float hi) noexcept
{
    return std::min (std::max (value, lo), hi);
}

struct FieldWave
{
    float cosTh, sinTh, k, psi, weight;
};

using Field = std::array<FieldWave, 3>;

Field drawField (juce::Random& rng)
{
    Field field;
    auto sum = 0.0f;

    for (auto& wave : field)
    {
        const auto th = twoPi * rng.nextFloat();
        wave.cosTh = std::cos (th);
        wave.sinTh = std::sin (th);
        // Between 0.6 and 1.2 cycles fit into a distance of 1, so nearby samples move almost
        // together and a stroke bends rather than jitters.
        wave.k = (0.6f + 0.6f * rng.nextFloat()) * twoPi;
        wave.psi = twoPi * rng.nextFloat();
        wave.weight = 0.3f + rng.nextFloat();
        sum += wave.weight;
    }

    // With weights adding up to 1, the sum of sines stays within -1..1, which bounds the push in
    // morphGesture to 0.11 x a per axis.
    for (auto& wave : field)
        wave.weight /= sum;

    return field;
}

float fieldAt (const Field& field, float x, float y) noexcept
{
    auto value = 0.0f;

    for (const auto& wave : field)
        value += wave.weight * std::sin (wave.k * (x * wave.cosTh + y * wave.sinTh) + wave.psi);

    return value;
}

struct Box
{
    float minX, maxX, minY, maxY;

    float width() const noexcept { return maxX - minX; }
    float height() const noexcept { return maxY - minY; }
    float centreX() const noexcept { return (minX + maxX) * 0.5f; }
    float centreY() const noexcept { return (minY + maxY) * 0.5f; }
};

// Both vectors must hold at least one value, since the iterators are dereferenced unchecked;
// morphGesture returns early on an empty gesture.
Box boundsOf (const std::vector<float>& xs, const std::vector<float>& ys) noexcept
{
    const auto [minX, maxX] = std::minmax_element (xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element (ys.begin(), ys.end());
    return { *minX, *maxX, *minY, *maxY };
}

bool insideUnitSquare (const std::vector<float>& values) noexcept
{
    return std::all_of (values.begin(), values.end(), [] (float v) { return v >= 0.0f && v <= 1.0f; });
}

// Shrinks (never enlarges) about the centre and moves back inside the unit square.
void fitBack (GestureData& g)
{
    const auto box = boundsOf (g.x, g.y);
    const auto extent = std::max ({ box.width(), box.height(), 1.0e-6f });
    const auto s = std::min (1.0f / extent, 1.0f);
    const auto halfW = 0.5f * s * box.width();
    const auto halfH = 0.5f * s * box.height();
    const auto cx = box.centreX();
    const auto cy = box.centreY();
    // An outline 1.25 wide gets s = 0.8 and halfW = 0.5, leaving 0.5 as the only centre. Rounding
    // can then put the lower limit just above the upper one, hence limited.
    const auto newCx = limited (cx, halfW, 1.0f - halfW);
    const auto newCy = limited (cy, halfH, 1.0f - halfH);

    for (std::size_t i = 0; i < g.x.size(); ++i)
    {
        g.x[i] = std::clamp ((g.x[i] - cx) * s + newCx, 0.0f, 1.0f);
        g.y[i] = std::clamp ((g.y[i] - cy) * s + newCy, 0.0f, 1.0f);
    }
}

// The dead band keeps rounding noise on a flat stretch from counting as a turn.
int directionOf (float difference) noexcept
{
    return difference > 1.0e-6f ? 1 : (difference < -1.0e-6f ? -1 : 0);
}

// The time warp is the integral of 1 + 0.5a x swell over the cycle: it never runs backwards, and
// both harmonics integrate to 0 over a whole cycle, so the ends stay put.
float warpedPosition (float x, const CycleSwell& warp, float a) noexcept
{
    const auto m = warp.mix;
    const auto first = (1.0f - m) * (std::cos (warp.phaseA) - std::cos (twoPi * x + warp.phaseA)) / twoPi;
    const auto second = m * (std::cos (warp.phaseB) - std::cos (2.0f * twoPi * x + warp.phaseB)) / (2.0f * twoPi);
    return x + 0.5f * a * (first + second);
}

void warpTimes (std::vector<Breakpoint>& out, const std::vector<Breakpoint>& source, const CycleSwell& warp, float a)
{
    const auto n = source.size();
    const auto firstT = source.front().t;
    const auto lastT = source.back().t;

    if (n <= 2 || juce::exactlyEqual (firstT, lastT))
        return;

    const auto span = lastT - firstT;

    for (std::size_t k = 1; k + 1 < n; ++k)
    {
        const auto t = source[k].t;

        // Points sharing an end's time must stay on it, or a jump at the start or end of the wave
        // would open into a slope.
        if (juce::exactlyEqual (t, firstT) || juce::exactlyEqual (t, lastT))
            continue;

        // The two points of a vertical jump keep sharing one time.
        if (juce::exactlyEqual (t, source[k - 1].t))
        {
            out[k].t = out[k - 1].t;
            continue;
        }

        const auto x = (t - firstT) / span;
        const auto newT = firstT + warpedPosition (x, warp, a) * span;
        // out[k - 1] already has its new time, so working front to back keeps the order. Starting
        // at the next representable float keeps two separate times from merging into a vertical
        // jump, except where lastT leaves no room.
        const auto lowest = std::min (std::nextafter (out[k - 1].t, std::numeric_limits<float>::infinity()), lastT);
        out[k].t = limited (newT, lowest, lastT);
    }
}

// A flat tread between two vertical jumps keeps its curve, so a stepped wave stays stepped.
bool isStepTread (const std::vector<Breakpoint>& p, std::size_t k) noexcept
{
    if (! juce::exactlyEqual (p[k].v, p[k + 1].v) || juce::exactlyEqual (p[k].t, p[k + 1].t))
        return false;

    return (k >= 1 && juce::exactlyEqual (p[k].t, p[k - 1].t))
           || (k + 2 < p.size() && juce::exactlyEqual (p[k + 2].t, p[k + 1].t));
}

void swellCurves (std::vector<Breakpoint>& out, const std::vector<Breakpoint>& source, const CycleSwell& swell, float a)
{
    const auto depth = 0.8f * a;

    for (std::size_t k = 0; k + 1 < source.size(); ++k)
    {
        if (isStepTread (source, k))
            continue;

        const auto mid = (source[k].t + source[k + 1].t) * 0.5f;
        const auto g = std::min (4.0f * (source[k + 1].t - source[k].t), 1.0f); // short segments change little
        // A segment 0.1 long gives g = 0.4 and takes 0.16 of the swell; from a length of 0.25 it
        // takes all of it.
        out[k].c = std::clamp (source[k].c + swell.at (mid) * depth * g * g, -1.0f, 1.0f);
    }
}
} // namespace

GestureData morphGesture (const GestureData& gesture, float amount, std::int64_t seed)
{
    const auto a = amountLimited (amount);

    if (a <= 0.0f || gesture.empty())
        return gesture;

    auto rng = SeededRandom::fromSeed (seed);
    const auto fieldX = drawField (rng);
    const auto fieldY = drawField (rng);
    const auto w = 1.0f + (2.0f * rng.nextFloat() - 1.0f) * 0.15f * a;
    const auto rho = (2.0f * rng.nextFloat() - 1.0f) * 0.2618f * a; // up to 15 degrees either way
    const auto wCos = w * std::cos (rho);
    const auto wSin = w * std::sin (rho);
    const auto push = 0.11f * a;

    const auto box = boundsOf (gesture.x, gesture.y);
    const auto cx = box.centreX();
    const auto cy = box.centreY();

    auto out = gesture;

    // The displacement is read at the source position, not the turned one. Turning and scaling
    // about the centre of the bounding box keeps the drawing roughly in place.
    for (std::size_t i = 0; i < gesture.x.size(); ++i)
    {
        const auto x = gesture.x[i];
        const auto y = gesture.y[i];
        out.x[i] = cx + wCos * (x - cx) - wSin * (y - cy) + push * fieldAt (fieldX, x, y);
        out.y[i] = cy + wSin * (x - cx) + wCos * (y - cy) + push * fieldAt (fieldY, x, y);
    }

    if (! (insideUnitSquare (out.x) && insideUnitSquare (out.y)))
        fitBack (out);

    return out;
}

WaveShape morphWaveform (const WaveShape& wave, float amount, std::int64_t seed, bool keepSteps)
{
    const auto a = amountLimited (amount);

    // A wave without points has no level to move; it comes back as it was.
    if (a <= 0.0f || wave.empty())
        return wave;

    auto rng = SeededRandom::fromSeed (seed);
    const auto swell = CycleSwell::draw (rng);

    const auto& source = wave.points();
    auto out = source;
    morphLevelsAlongTurns (out, source, swell, 0.35f * a);
    keepDepth (out, source, 0.35f * a);

    // The swell for the levels is drawn first, so a seed moves them alike whether or not the two
    // later draws happen.
    if (keepSteps)
        return WaveShape (std::move (out));

    const auto timeWarp = CycleSwell::draw (rng);
    const auto curveSwell = CycleSwell::draw (rng);

    warpTimes (out, source, timeWarp, a);
    swellCurves (out, source, curveSwell, a);
    return WaveShape (std::move (out));
}

void morphLevelsAlongTurns (std::vector<Breakpoint>& out, const std::vector<Breakpoint>& source,
                            const CycleSwell& swell, float strength)
{
    if (out.size() != source.size())
        out = source;

    const auto n = source.size();

    if (n == 0)
        return;

    // Anchors are the first and last points and each inner point where the direction changes,
    // including into or out of a flat stretch. Levels 0, 0.5, 1, 1, 0 give anchors 0, 2, 3 and 4.
    std::vector<std::size_t> anchors { 0 };

    for (std::size_t i = 1; i + 1 < n; ++i)
        if (directionOf (source[i].v - source[i - 1].v) != directionOf (source[i + 1].v - source[i].v))
            anchors.push_back (i);

    if (n >= 2)
        anchors.push_back (n - 1);

    std::vector<float> levels;
    levels.reserve (anchors.size());

    for (std::size_t j = 0; j < anchors.size(); ++j)
    {
        const auto& p = source[anchors[j]];
        auto level = p.v + strength * swell.at (p.t);

        // A level pushed past an edge is mirrored back, 1.2 becoming 0.8, so peaks near the edge
        // still move instead of piling up on it.
        if (level > 1.0f)
            level = 2.0f - level;
        else if (level < 0.0f)
            level = -level;

        // A run keeps its direction: it may flatten, never turn back.
        if (j > 0)
        {
            const auto d = directionOf (p.v - source[anchors[j - 1]].v);
            const auto previous = levels.back();

            // If a rise from 0.4 to 0.5 moves to 0.6 and 0.55, the second level becomes 0.6 too. A
            // flat run takes the previous level, so it stays flat.
            if (d == 0 || (d > 0 && level < previous) || (d < 0 && level > previous))
                level = previous;
        }

        levels.push_back (level);
        out[anchors[j]].v = std::clamp (level, 0.0f, 1.0f);
    }

    for (std::size_t j = 0; j + 1 < anchors.size(); ++j)
    {
        const auto ia = anchors[j];
        const auto ib = anchors[j + 1];
        const auto va = source[ia].v;
        const auto vb = source[ib].v;
        const auto la = levels[j];
        const auto lb = levels[j + 1];

        // Dividing by such a small vb - va would blow up; d was 0 for this run, so la and lb are
        // equal.
        if (std::abs (vb - va) <= 1.0e-6f)
        {
            for (auto i = ia + 1; i < ib; ++i)
                out[i].v = std::clamp (la, 0.0f, 1.0f);

            continue;
        }

        // The 0.37 offset reads the swell at another place than the run's own middle. The sum can
        // pass 1, so floor wraps it: 1.12 becomes 0.12.
        const auto h = (source[ia].t + source[ib].t) * 0.5f + 0.37f;
        const auto bend = 0.6f * (strength / 0.35f) * swell.at (h - std::floor (h));

        for (auto i = ia + 1; i < ib; ++i)
        {
            const auto f = (source[i].v - va) / (vb - va);
            // The added term is 0 at both ends, so the run still meets its anchors; with bend 0.4
            // the midpoint 0.5 becomes 0.6. The run keeps its direction while bend stays within
            // -1..1.
            const auto bent = f + bend * f * (1.0f - f);
            out[i].v = std::clamp (la + (lb - la) * bent, 0.0f, 1.0f);
        }
    }
}

void keepDepth (std::vector<Breakpoint>& out, const std::vector<Breakpoint>& source, float limit)
{
    if (out.empty() || source.empty() || out.size() != source.size())
        return;

    auto lessLevel = [] (const Breakpoint& p, const Breakpoint& q) { return p.v < q.v; };
    const auto [sourceLow, sourceHigh] = std::minmax_element (source.begin(), source.end(), lessLevel);
    const auto sourceDepth = sourceHigh->v - sourceLow->v;

    if (sourceDepth <= 1.0e-6f)
        return;

    const auto [outLowIt, outHighIt] = std::minmax_element (out.begin(), out.end(), lessLevel);
    const auto outLow = outLowIt->v;
    const auto outHigh = outHighIt->v;
    const auto outDepth = outHigh - outLow;

    if (outDepth <= 1.0e-6f)
        return;

    // The band is centred on out's middle, then shifted to lie within 0..1. With out at 0.3..0.5
    // and a source depth of 0.4, low is 0.2 and the factor 2, so 0.5 becomes 0.6.
    const auto low = limited ((outHigh + outLow) * 0.5f - sourceDepth * 0.5f, 0.0f, 1.0f - sourceDepth);
    const auto factor = sourceDepth / outDepth;

    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const auto v = (out[i].v - outLow) * factor + low;
        const auto sourceV = source[i].v;
        // The limit comes last and wins over the depth, so the result can end up shallower than
        // the source.
        out[i].v = limited (v, std::max (sourceV - limit, 0.0f), std::min (sourceV + limit, 1.0f));
    }
}
} // namespace Morpher
