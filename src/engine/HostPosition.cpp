/*
 * Lays each host value that passes its own check over a result that starts at the fallbacks, so
 * one bad value never discards the others.
 */
#include "HostPosition.h"

#include <cmath>

HostPosition HostPosition::fromPlayHead (juce::AudioPlayHead* playHead) noexcept
{
    if (playHead == nullptr)
        return {};

    return fromPosition (playHead->getPosition());
}

HostPosition HostPosition::fromPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    HostPosition result;

    if (! position.hasValue())
        return result;

    // NaN fails both comparisons and infinity the upper one, so no separate finiteness test is
    // needed.
    if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0 && *bpm <= maxTempo)
        result.tempoBpm = *bpm;

    if (const auto signature = position->getTimeSignature(); signature.hasValue())
    {
        const auto numerator = signature->numerator;
        const auto denominator = signature->denominator;

        // Counted in quarter notes: 6/8 gives 6 * 4 / 8 = 3 beats.
        if (numerator > 0 && numerator <= maxSignaturePart && denominator > 0 && denominator <= maxSignaturePart)
            result.beatsPerBar = static_cast<double> (numerator) * 4.0 / static_cast<double> (denominator);
    }

    // Negative beats pass; without a usable beat, the transport flag is not read either.
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq) && std::abs (*ppq) <= maxBeat)
    {
        result.hasBeat = true;
        result.beat = *ppq;
        result.playing = position->getIsPlaying();
    }

    return result;
}
