/*
 * Derives a new lane sequence from a base, a seed and an amount. roll and shuffle each start a
 * fresh generator from the seed and work on a copy of the base, so nothing carries over between
 * calls. The amount scales how far roll moves positions, while in shuffle it sets how many swaps
 * are made.
 */
#include "SequenceDice.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <utility>

namespace SequenceDice
{
namespace
{
float clampedAmount (float amount) noexcept
{
    return std::isnan (amount) ? 0.0f : juce::jlimit (0.0f, 1.0f, amount);
}
} // namespace

int divisionsOf (const LaneSequence& sequence) noexcept
{
    return sequence.quantise > 0 ? sequence.quantise : 16;
}

float snapped (float v, int divisions) noexcept
{
    if (! std::isfinite (v))
        return 0.0f;

    const auto d = (float) juce::jmax (1, divisions);
    return juce::jlimit (0.0f, 1.0f, std::round (v * d) / d);
}

LaneSequence roll (const LaneSequence& base, std::int64_t seed, float amount)
{
    const float a = clampedAmount (amount);
    const int d = divisionsOf (base);
    juce::Random random (seed);
    auto result = base;

    // One number is drawn per slot whatever the amount, so each slot keeps its target as the
    // amount changes.
    for (size_t i = 0; i < result.positions.size(); ++i)
    {
        const float target = snapped (random.nextFloat(), d);
        const float b = base.positions[i];
        result.positions[i] = snapped (b + (target - b) * a, d);
    }

    return result;
}

int swapCount (int k, float amount) noexcept
{
    const double x = (double) (k - 1) * (double) clampedAmount (amount);
    const double whole = std::floor (x);
    const double rest = x - whole;
    auto n = (int) whole;

    // Ties go to even: k = 4 at amount 0.5 gives 1.5 and 2 swaps, k = 6 gives 2.5 and also 2.
    if (rest > 0.5 || (juce::exactlyEqual (rest, 0.5) && n % 2 != 0))
        ++n;

    return n;
}

LaneSequence shuffle (const LaneSequence& base, std::int64_t seed, float amount)
{
    auto result = base;
    const int n = base.steps;

    if (n < 2)
        return result;

    const int k = juce::jmin (n, LaneSequence::maxSteps);
    const int swaps = swapCount (k, amount);
    juce::Random random (seed);

    for (int t = 1; t <= swaps; ++t)
    {
        // Swaps run from the last active step down, so a larger amount repeats the same first
        // swaps and adds more.
        const int i = k - t;

        if (i < 1)
            break;

        const int j = random.nextInt (i + 1);
        std::swap (result.positions[(size_t) i], result.positions[(size_t) j]);
    }

    return result;
}
} // namespace SequenceDice
