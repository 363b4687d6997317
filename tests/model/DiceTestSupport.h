/*
 * Reduces a generated drawing or wave to one 64-bit number that a test can compare with a stored
 * constant, and checks the order of wave points. Each fingerprint overload adds the size first and
 * then the fields point by point, so changing that order or the set of fields invalidates the
 * stored constants.
 */
#pragma once

#include "model/GestureData.h"
#include "model/WaveShape.h"

#include <bit>
#include <cstdint>
#include <vector>

// Fingerprints of generated drawings for the frozen reproducibility checks: FNV-1a over the exact
// bits, so any change of a single float or flag shows.
namespace DiceTestSupport
{
struct Fingerprint
{
    std::uint64_t hash = 0xcbf29ce484222325ull;

    void add (std::uint32_t word) noexcept
    {
        // Shifting takes the lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
        {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }

    // Bits, not values: 0.0f and -0.0f hash differently.
    void add (float value) noexcept { add (std::bit_cast<std::uint32_t> (value)); }
};

inline std::uint64_t fingerprint (const GestureData& g)
{
    Fingerprint f;
    f.add (static_cast<std::uint32_t> (g.size()));

    for (int i = 0; i < g.size(); ++i)
    {
        const auto k = static_cast<std::size_t> (i);
        f.add (g.x[k]);
        f.add (g.y[k]);
        f.add (static_cast<std::uint32_t> (g.strokeStarts[k]));
    }

    return f.hash;
}

inline std::uint64_t fingerprint (const WaveShape& w)
{
    Fingerprint f;
    f.add (static_cast<std::uint32_t> (w.size()));

    for (const auto& p : w.points())
    {
        f.add (p.t);
        f.add (p.v);
        f.add (p.c);
    }

    return f.hash;
}

inline bool isSorted (const WaveShape& w)
{
    const auto& p = w.points();

    // Equal neighbours pass, since two points at one t form a jump.
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i].t < p[i - 1].t)
            return false;

    return true;
}
} // namespace DiceTestSupport
