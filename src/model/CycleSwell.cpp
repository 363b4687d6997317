/*
 * Blends two sines whose weights add up to 1, which bounds the result, and whose whole cycle
 * counts per unit of x make both ends meet.
 */
#include "CycleSwell.h"

#include <cmath>

CycleSwell CycleSwell::draw (juce::Random& rng)
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;

    CycleSwell swell;
    swell.mix = 0.15f + 0.3f * rng.nextFloat();
    swell.phaseA = twoPi * rng.nextFloat();
    swell.phaseB = twoPi * rng.nextFloat();
    return swell;
}

float CycleSwell::at (float x) const noexcept
{
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    return (1.0f - mix) * std::sin (twoPi * x + phaseA) + mix * std::sin (2.0f * twoPi * x + phaseB);
}
