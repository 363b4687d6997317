/*
 * Mixes integers into scattered bits and builds generators and new seeds from them. The mixers use
 * only wrapping unsigned arithmetic, so an input gives the same bits on every platform.
 */
#include "SeededRandom.h"

namespace SeededRandom
{
std::uint64_t splitMix64 (std::uint64_t seed) noexcept
{
    auto z = seed + goldenGamma64;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t splitMix64At (std::uint64_t seed, std::uint64_t index) noexcept
{
    return splitMix64 (seed + index * goldenGamma64);
}

std::uint32_t fmix32 (std::uint32_t h) noexcept
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

juce::Random fromSeed (std::int64_t seed) noexcept
{
    return juce::Random (static_cast<juce::int64> (splitMix64 (static_cast<std::uint64_t> (seed))));
}

std::int64_t drawSeed (juce::Random& random) noexcept
{
    // Two statements fix which draw becomes the high half; within one expression the compiler
    // could choose the order.
    const auto high = static_cast<std::uint32_t> (random.nextInt());
    const auto low = static_cast<std::uint32_t> (random.nextInt());
    return static_cast<std::int64_t> ((static_cast<std::uint64_t> (high) << 32) | low);
}
} // namespace SeededRandom
