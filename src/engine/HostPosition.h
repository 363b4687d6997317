#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The host's tempo, bar length and position for one block, with the fallbacks already applied: no
// play head, no position or no tempo means 120 BPM, no time signature means 4 beats to the bar.
// Values no host means (NaN, infinity, absurd sizes, a bar of no beats) count as missing, so none
// reaches a division or an integer conversion downstream. A plain value built on the audio thread.
struct HostPosition
{
    static constexpr double fallbackTempo = 120.0;
    static constexpr double fallbackBeatsPerBar = 4.0;
    static constexpr double maxTempo = 10000.0;   // BPM
    static constexpr double maxBeat = 1.0e12;     // quarter notes, far past any song
    static constexpr int maxSignaturePart = 1024; // beats or note value of a time signature

    double tempoBpm = fallbackTempo;
    double beatsPerBar = fallbackBeatsPerBar;
    bool hasBeat = false; // false: the engine keeps its own beat clock and counts as playing
    double beat = 0.0;    // quarter notes at the block's first sample, when hasBeat
    bool playing = false; // the host's transport, when hasBeat

    // Audio thread: asks the play head once; a null play head gives the fallbacks.
    static HostPosition fromPlayHead (juce::AudioPlayHead* playHead) noexcept;
    static HostPosition fromPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    bool operator== (const HostPosition&) const = default;
};
