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

// A fresh 64-bit seed from two successive 32-bit draws of `random`, the first in the high half:
// what each dice press, outline pick and random template load starts from.
std::int64_t drawSeed (juce::Random& random) noexcept;
} // namespace SeededRandom
