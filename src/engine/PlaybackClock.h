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

    // What a tick derives from the settings, the rate and the tempo, clamped the way tick()
    // clamps them. It stays the same for every tick of a block, so block processing makes it
    // once per clock and block. A plain value.
    struct Plan
    {
        bool synced = true;
        double rate = 0.0;         // cycles per tick
        double beatsPerTick = 0.0;
        double delay = 0.0;        // ticks
        double rateDelay = 0.0;    // rate * delay, the cycles the delay spans
        double delayBeats = 0.0;   // delay * beatsPerTick
        double lengthBeats = 4.0;
        double loopStart = 0.0;
        double loopEnd = 1.0;
        bool swings = false;
        double swingShare = 0.5;   // the share of a pair its first step takes
        double swingPair = 0.5;    // beats of two swing steps
        double swingRest = 0.5;    // 1 - swingShare
    };

    static Plan plan (const ClockSettings& settings, double cyclesPerTick, double beatsPerTick) noexcept;

    // Advances the clock by one tick. cyclesPerTick is rateHz / 1000. Audio thread.
    PlayheadStep tick (const ClockSettings& settings, double cyclesPerTick, const TickTiming& timing) noexcept;

    // The same from a plan made with the tick's settings, rate and timing.beatsPerTick.
    PlayheadStep tick (const Plan& plan, const TickTiming& timing) noexcept;

    // Moves the running state (and the host beat and stop memory) on by one tick as tick()
    // does, without working out the place in the loop or anything a tick returns. For a clock
    // whose place is only read after its block: when the block's last tick is a tick() and
    // the transport plays throughout, the clock ends exactly as ticking throughout would leave
    // it, since a playing clock's place depends on nothing but its running state and that
    // tick's host beat. Audio thread.
    void advance (const Plan& plan, const TickTiming& timing) noexcept;

    // Takes the running state of an engine's clock when it differs from ours and then reports
    // the next tick as a restart, so a follower jumps to its engine's place cleanly. Returns
    // whether anything was taken. Audio thread.
    bool follow (const PlaybackClock& engineClock) noexcept;
    bool runningStateEquals (const PlaybackClock& other) const noexcept;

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

        bool operator== (const Running&) const = default;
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

    // The last position in the drawing, read by the editor's timers.
    std::atomic<float> publishedPosition { 0.0f };

private:
    enum class Move
    {
        free,
        stopped,
        playing
    };

    // The running state's part of a tick; continuous tells a synced clock that played on.
    Move move (const Plan& plan, const TickTiming& timing, double hostBeat, bool& continuous) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackClock)
};
