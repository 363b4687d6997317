#pragma once

#include "params/ClockSettings.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// One loop clock: turns each millisecond tick into a place in a loop, running free at a rate or
// synced to the host's beat, with delay, swing, a loop window, restart and hold. The control
// engine owns nine (four engines, the editor's display, four lanes), ticks them on the audio
// thread and writes the retrigger fields between ticks; the editor reads only publishedPosition.
class PlaybackClock final
{
public:
    PlaybackClock() noexcept;

    // Back to the state of a new clock, so the next tick restarts; publishedPosition is kept.
    // Audio thread, or prepareToPlay.
    void reset() noexcept;

    // Advances the clock by one tick. cyclesPerTick is rateHz / 1000. Audio thread.
    PlayheadStep tick (const ClockSettings& settings, double cyclesPerTick, const TickTiming& timing) noexcept;

    // Takes the running fields of an engine's clock when they differ from ours and then reports
    // the next tick as a restart, so a follower jumps to its engine's place cleanly. Returns
    // whether anything was taken. Audio thread.
    bool follow (const PlaybackClock& engineClock) noexcept;
    bool runningStateEquals (const PlaybackClock& other) const noexcept;

    // Running fields (the processor writes the retrigger ones between ticks).
    double phase = 0.0; // 0..1, Free timing
    std::int64_t cycle = 0; // completed cycles, Free timing
    double elapsedBeats = 0.0;
    double anchorBeat = 0.0; // host beat where cycle 0 starts, Sync timing
    bool held = false;
    bool resetRequested = false;
    bool reanchorRequested = false;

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

    // The last position in the drawing, read by the editor's timers.
    std::atomic<float> publishedPosition { 0.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackClock)
};
