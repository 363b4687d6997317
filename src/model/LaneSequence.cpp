#include "LaneSequence.h"

#include "SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

LaneSequence LaneSequence::makeDefault() noexcept
{
    LaneSequence s;

    for (int i = 0; i < maxSteps; ++i)
        s.positions[static_cast<std::size_t> (i)] = static_cast<float> (i % 8) * 0.125f;

    return s;
}

namespace
{
std::int64_t positiveRemainder (std::int64_t a, std::int64_t b) noexcept
{
    const auto r = a % b;
    return r < 0 ? r + b : r;
}

// Neighbouring counts land on unrelated steps.
std::uint32_t hashStep (std::int64_t index) noexcept
{
    const auto c = static_cast<std::uint64_t> (index);
    return SeededRandom::fmix32 ((static_cast<std::uint32_t> (c) ^ static_cast<std::uint32_t> (c >> 32)) + SeededRandom::goldenGamma32);
}

// The meander is one fixed walk of 2^32 single steps, two in three of them forwards. Rather than
// store it, each halving of the range draws how many of its forward moves fall in the first
// half (a seeded, roughly normal draw around the even split), so any prefix count comes from 32
// draws and neighbouring counts always differ by one move.
std::int64_t meanderForwardMoves (std::uint32_t count) noexcept
{
    const auto c = static_cast<std::uint64_t> (count);
    std::uint64_t total = 0xAAAAAAABull;
    std::uint64_t offset = 0;
    std::uint64_t ups = 0;
    const auto sqrt3 = std::sqrt (3.0);

    for (int bit = 31; bit >= 0; --bit)
    {
        const auto o = std::uint64_t { 1 } << bit;
        const auto z = SeededRandom::splitMix64 ((offset << 6) | static_cast<std::uint64_t> (bit));
        const auto w = static_cast<double> ((z & 0xffff) + ((z >> 16) & 0xffff) + ((z >> 32) & 0xffff) + (z >> 48));
        const auto g = w / 65535.0 - 2.0;

        const auto half = static_cast<double> (o);
        const auto t = static_cast<double> (total);
        const auto b = t / (2.0 * half);
        const auto sd = std::sqrt ((1.0 - b) * half * half * b / (2.0 * half - 1.0));
        const auto low = static_cast<double> (total > o ? total - o : 0);
        const auto high = static_cast<double> (std::min (o, total));
        const auto inFirstHalf = static_cast<std::uint64_t> (std::clamp (std::floor (t * 0.5 + g * sqrt3 * sd + 0.5), low, high));

        if (c < offset + o)
        {
            total = inFirstHalf;
        }
        else
        {
            ups += inFirstHalf;
            offset += o;
            total -= inFirstHalf;
        }
    }

    return static_cast<std::int64_t> (ups);
}
} // namespace

int LaneSequence::stepAt (std::int64_t index) const noexcept
{
    if (steps < 2)
        return 0;

    const std::int64_t n = std::min (steps, maxSteps);

    switch (order)
    {
        case reverse:
            return static_cast<int> (n - 1 - positiveRemainder (index, n));

        case pingPong:
        {
            // Ends played once: 0 1 2 3 2 1 0 1 ...
            const auto h = 2 * n - 2;
            const auto v = positiveRemainder (index, h);
            return static_cast<int> (v < n ? v : h - v);
        }

        case pongRepeat:
        {
            // Each end played twice: 0 1 2 3 3 2 1 0 0 1 ...
            const auto h = 2 * n;
            const auto v = positiveRemainder (index, h);
            return static_cast<int> (v < n ? v : 2 * n - 1 - v);
        }

        case random:
            return static_cast<int> (hashStep (index) % static_cast<std::uint32_t> (n));

        case meander:
        {
            const auto c = static_cast<std::uint32_t> (index); // the walk repeats every 2^32 moves
            const auto ups = meanderForwardMoves (c);
            return static_cast<int> (positiveRemainder (2 * ups - static_cast<std::int64_t> (c), n));
        }

        case forward:
        default:
            return static_cast<int> (positiveRemainder (index, n));
    }
}
