/*
 * Rewrites a sequence's active positions from index formulas. apply gets the step count k from
 * activeCount, asks targetOf for each step's target and stores it as a fraction of k. Targets
 * depend only on the indices and the step count, not on the positions already there, so applying a
 * shape twice gives the same result as once.
 */
#include "SequenceShapes.h"

#include <numeric>

namespace SequenceShapes
{
juce::String nameOf (int shape)
{
    static const char* const names[] = { "Backwards",    "Pairs",      "Half Time", "Double Time",
                                         "Odds & Evens", "Swap Pairs", "Pedal",     "Rocking",
                                         "Leaps",        "Up & Down",  "Retrigger" };

    if (shape < 0 || shape >= (int) all.size())
        return {};

    return names[shape];
}

int activeCount (int steps) noexcept
{
    const int k = juce::jmin (steps, LaneSequence::maxSteps);
    return k < 2 ? 1 : k;
}

int leapsStride (int steps, int k) noexcept
{
    if (steps < 4)
        return 1;

    // A stride sharing no factor with k visits every step once before repeating. For 6 steps, 3
    // fails and 5 is taken; for 8 steps, 3 already works.
    const auto coprime = [k] (int c) { return std::gcd (c, k) == 1; };

    for (int c = 3; c <= 15; c += 2)
        if (coprime (c) || steps < c + 3)
            return coprime (c) ? c : 1;

    return 1; // not reached: the loop ends at 15 with either answer
}

int targetOf (int shape, int i, int k, int steps) noexcept
{
    // The first half is rounded up, so with k = 5 oddsAndEvens gives 0 2 4 1 3 and upAndDown gives
    // 0 2 4 3 1.
    const int h = (k + 1) / 2;
    int q = i;

    switch (shape)
    {
        case backwards:    q = k - 1 - i; break;
        case pairs:        q = i & ~1; break;
        case halfTime:     q = i / 2; break;
        case doubleTime:   q = (2 * i) % k; break;
        case oddsAndEvens: q = i < h ? 2 * i : 2 * (i - h) + 1; break;
        case swapPairs:    q = (i ^ 1) < k ? (i ^ 1) : i; break;
        case pedal:        q = (i % 2 == 0) ? 0 : (i + 1) / 2; break;
        // Gives 0 2 1 3 2 4: two steps forward, then one back.
        case rocking:      q = 2 * i - 3 * (i / 2); break;
        case leaps:        q = (leapsStride (steps, k) * i) % k; break;
        case upAndDown:    q = i < h ? 2 * i : 2 * (k - 1 - i) + 1; break;
        case retrigger:    q = 0; break;
        default: break;
    }

    // Rocking can reach k itself: with k = 2, step 1 yields 2, which wraps to 0.
    const int t = q % k;
    return juce::jlimit (0, k - 1, t);
}

LaneSequence apply (const LaneSequence& sequence, int shape)
{
    auto result = sequence;
    const int k = activeCount (sequence.steps);

    for (int i = 0; i < k; ++i)
        result.positions[(size_t) i] = (float) targetOf (shape, i, k, sequence.steps) / (float) k;

    return result;
}
} // namespace SequenceShapes
