#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Every reproducible random shape starts here: a 64-bit seed goes through one SplitMix64 step into
// the framework's 48-bit generator, so nearby seeds give unrelated sequences. Pure functions.
namespace SeededRandom
{
// The SplitMix64 finaliser with its published constants.
std::uint64_t splitMix64 (std::uint64_t seed) noexcept;

// A generator seeded with splitMix64 (seed).
juce::Random fromSeed (std::int64_t seed) noexcept;
} // namespace SeededRandom
