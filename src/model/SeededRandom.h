#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Every reproducible random shape starts here: a 64-bit seed goes through one SplitMix64 step into
// the framework's 48-bit generator, so nearby seeds give unrelated sequences. Pure functions.
namespace SeededRandom
{
// The golden-ratio increments that spread successive indices apart before a finaliser mixes them.
inline constexpr std::uint32_t goldenGamma32 = 0x9E3779B9u;
inline constexpr std::uint64_t goldenGamma64 = 0x9E3779B97F4A7C15ull;

// The SplitMix64 finaliser with its published constants.
std::uint64_t splitMix64 (std::uint64_t seed) noexcept;

// Output `index` of the SplitMix64 sequence that starts at `seed` (index 0 is splitMix64 (seed)):
// the finaliser of seed + (index + 1) x the golden-ratio increment.
std::uint64_t splitMix64At (std::uint64_t seed, std::uint64_t index) noexcept;

// MurmurHash3's 32-bit finaliser: neighbouring inputs land on unrelated outputs.
std::uint32_t fmix32 (std::uint32_t h) noexcept;

// A generator seeded with splitMix64 (seed).
juce::Random fromSeed (std::int64_t seed) noexcept;

// A fresh 64-bit seed from two successive 32-bit draws of `random`, the first in the high half:
// what each dice press, outline pick and random template load starts from.
std::int64_t drawSeed (juce::Random& random) noexcept;
} // namespace SeededRandom
