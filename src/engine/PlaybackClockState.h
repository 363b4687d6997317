#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Everything a playback clock keeps from one tick to the next, apart from what it publishes. A
// plain value, so that a clock that ticked alike with another takes all of it in one copy.
struct PlaybackClockState
{
    // The running state, which a follower takes whole from its engine's clock; the control
    // engine writes the retrigger fields between ticks. A new clock restarts at its first tick.
    struct Running
    {
        double phase = 0.0; // 0..1, Free timing
        std::int64_t cycle = 0; // completed cycles, Free timing
        double elapsedBeats = 0.0;
        double anchorBeat = 0.0; // host beat where cycle 0 starts, Sync timing
        bool held = false;
        bool resetRequested = true;
        bool reanchorRequested = false;

        // Field by field and exact, as a defaulted comparison would be.
        bool operator== (const Running& other) const noexcept
        {
            return juce::exactlyEqual (phase, other.phase) && cycle == other.cycle
                   && juce::exactlyEqual (elapsedBeats, other.elapsedBeats) && juce::exactlyEqual (anchorBeat, other.anchorBeat)
                   && held == other.held && resetRequested == other.resetRequested && reanchorRequested == other.reanchorRequested;
        }
    };

    Running running;

    // What the last tick produced.
    double phaseOut = 0.0;
    double lastValue = 0.0;
    std::int64_t cycleIndex = 0;
    double lastAbsolute = 0.0;
    double beatPosition = 0.0;
    double lastHostBeat = 0.0;
    bool hasLastHostBeat = false;
    bool stopped = false;
    bool restartPending = false;
};
