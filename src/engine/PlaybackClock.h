#pragma once

#include "model/ExactMath.h"
#include "PlaybackClockState.h"
#include "params/ClockSettings.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

// One loop clock: turns each millisecond tick into a place in a loop, running free at a rate or
// synced to the host's beat, with delay, swing, a loop window, restart and hold. The control
// engine owns nine (four engines, the editor's display, four lanes), ticks them on the audio
// thread and writes the retrigger fields between ticks; the editor reads only publishedPosition.
class PlaybackClock final : public PlaybackClockState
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
        double lengthInverse = 0.25; // ExactMath::exactInverse (lengthBeats)
        double loopStart = 0.0;
        double loopEnd = 1.0;
        bool swings = false;
        double swingShare = 0.5;   // the share of a pair its first step takes
        double swingPair = 0.5;    // beats of two swing steps
        double swingPairInverse = 2.0; // ExactMath::exactInverse (swingPair)
        double swingRest = 0.5;    // 1 - swingShare
    };

    static Plan plan (const ClockSettings& settings, double cyclesPerTick, double beatsPerTick) noexcept;

    // Advances the clock by one tick. cyclesPerTick is rateHz / 1000. Audio thread.
    PlayheadStep tick (const ClockSettings& settings, double cyclesPerTick, const TickTiming& timing) noexcept;

    // The same from a plan made with the tick's settings, rate and timing.beatsPerTick.
    PlayheadStep tick (const Plan& plan, const TickTiming& timing) noexcept;

    // The host beat as every clock takes it, clamped into the range a clock keeps (NaN reads as
    // 0 here; a synced clock tests timing.hostBeat itself for it). The same for all clocks in a
    // tick, so block processing works it out once and passes it to the overloads below.
    static double clampedBeat (const TickTiming& timing) noexcept;

    PlayheadStep tick (const Plan& plan, const TickTiming& timing, double hostBeat) noexcept;

    // Moves the running state (and the host beat and stop memory) on by one tick as tick()
    // does, without working out the place in the loop or anything a tick returns. For a clock
    // whose place is only read after its block: when the block's last tick is a tick() and
    // the transport plays throughout, the clock ends exactly as ticking throughout would leave
    // it, since a playing clock's place depends on nothing but its running state and that
    // tick's host beat. Audio thread.
    void advance (const Plan& plan, const TickTiming& timing) noexcept;
    void advance (const Plan& plan, const TickTiming& timing, double hostBeat) noexcept;

    // Takes the running state of an engine's clock when it differs from ours and then reports
    // the next tick as a restart, so a follower jumps to its engine's place cleanly. Returns
    // whether anything was taken. Audio thread.
    bool follow (const PlaybackClock& engineClock) noexcept;
    bool runningStateEquals (const PlaybackClock& other) const noexcept;

    // Whether everything a tick reads or writes is, bit for bit, what other holds: two such
    // clocks given the same plan and the same retrigger writes tick alike, so one can tick for
    // both and the other take its state afterwards (takeState, publishedPosition included).
    bool sameState (const PlaybackClock& other) const noexcept;
    void takeState (const PlaybackClock& other) noexcept;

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

// The tick is inline: the control engine runs nine clocks a millisecond, and a lane reads its
// step's fields straight after the tick wrote them.
namespace PlaybackClockDetail
{
// Host values beyond these are nonsense (a beat count of 1e12 is thousands of years); keeping
// everything inside them keeps the cycle count exactly representable and its conversion defined.
inline constexpr double maxCycles = 1.0e15;
inline constexpr double maxBeats = 1.0e12;
inline constexpr double maxCyclesPerTick = 1.0e6;
inline constexpr double maxDelayTicks = 1.0e9;
inline constexpr double minLengthBeats = 0.000001;
inline constexpr double epsilon = 0.000000001;

inline double finiteOr (double x, double fallback) noexcept
{
    return std::isfinite (x) ? x : fallback;
}

inline double clampOr (double x, double low, double high, double ifNaN) noexcept
{
    return std::isnan (x) ? ifNaN : std::clamp (x, low, high);
}

// floor (x + epsilon) as a cycle number, defined for any input.
inline std::int64_t cycleOf (double x) noexcept
{
    if (std::isnan (x))
        return 0;

    return static_cast<std::int64_t> (ExactMath::floor (std::clamp (x, -maxCycles, maxCycles) + epsilon));
}

// The position within the cycle that cycleOf (x) starts, never below 0.
inline double phaseWithin (double x, std::int64_t c) noexcept
{
    return std::max (std::clamp (finiteOr (x, 0.0), -maxCycles, maxCycles) - static_cast<double> (c), 0.0);
}

// The first step of each pair is stretched to the share s of the pair, so the off-beat lands late.
inline double applySwing (double beats, const PlaybackClock::Plan& plan) noexcept
{
    if (! plan.swings)
        return beats;

    const auto s = plan.swingShare;
    const auto x = ExactMath::divide (beats, plan.swingPair, plan.swingPairInverse);
    const auto f = ExactMath::floor (x);
    const auto fr = x - f;
    const auto w = fr < s ? fr * 0.5 / s : 0.5 + (fr - s) * 0.5 / plan.swingRest;
    return plan.swingPair * (f + w);
}
} // namespace PlaybackClockDetail

forcedinline PlaybackClock::Move PlaybackClock::move (const Plan& plan, const TickTiming& timing, double hostBeat, bool& continuous) noexcept
{
    if (! plan.synced)
    {
        running.reanchorRequested = false;

        if (running.resetRequested)
        {
            running.resetRequested = false;
            running.phase = 0.0;
            running.cycle = 0;
            running.elapsedBeats = 0.0;
        }
        else if (! running.held)
        {
            running.elapsedBeats += plan.beatsPerTick;
            running.phase += plan.rate;

            if (running.phase >= 0.999999999)
            {
                running.phase = std::max (running.phase - ExactMath::floor (running.phase + PlaybackClockDetail::epsilon), 0.0);
                ++running.cycle;
            }
        }

        return Move::free;
    }

    // A host beat that is not a number is no position at all: a synced clock then stands still
    // as if the transport had stopped, and restarts once a real position comes back.
    if (! timing.playing || std::isnan (timing.hostBeat))
    {
        stopped = true;
        return Move::stopped;
    }

    // The anchor stays a number within maxBeats: the host beat here is one, and so is every
    // anchor that block processing or a follow sets; only the held move can leave the range.
    if (running.reanchorRequested)
    {
        running.anchorBeat = hostBeat;
    }
    else if (running.held && hasLastHostBeat)
    {
        running.anchorBeat += hostBeat - lastHostBeat; // the anchor moves with the host, so the place stays put
        running.anchorBeat = std::clamp (PlaybackClockDetail::finiteOr (running.anchorBeat, 0.0), -PlaybackClockDetail::maxBeats, PlaybackClockDetail::maxBeats);
    }

    running.resetRequested = false;
    running.reanchorRequested = false;

    continuous = hasLastHostBeat && ! stopped && ! timing.jumped;
    lastHostBeat = hostBeat;
    hasLastHostBeat = true;
    stopped = false;
    return Move::playing;
}

inline double PlaybackClock::clampedBeat (const TickTiming& timing) noexcept
{
    return PlaybackClockDetail::clampOr (timing.hostBeat, -PlaybackClockDetail::maxBeats, PlaybackClockDetail::maxBeats, 0.0);
}

inline void PlaybackClock::advance (const Plan& plan, const TickTiming& timing) noexcept
{
    advance (plan, timing, clampedBeat (timing));
}

inline void PlaybackClock::advance (const Plan& plan, const TickTiming& timing, double hostBeat) noexcept
{
    restartPending = false;
    auto continuous = false;
    move (plan, timing, hostBeat, continuous);
}

forcedinline PlayheadStep PlaybackClock::tick (const Plan& plan, const TickTiming& timing) noexcept
{
    return tick (plan, timing, clampedBeat (timing));
}

forcedinline PlayheadStep PlaybackClock::tick (const Plan& plan, const TickTiming& timing, double hostBeat) noexcept
{
    const auto loopStart = plan.loopStart;
    const auto loopEnd = plan.loopEnd;

    const auto r = restartPending;
    restartPending = false;
    auto restart = r;
    auto wrap = false;
    auto continuous = false;
    const auto moved = move (plan, timing, hostBeat, continuous);

    if (moved == Move::free)
    {
        beatPosition = running.elapsedBeats - plan.delayBeats;
        phaseOut = running.phase;
        auto c = running.cycle;

        if (plan.rateDelay > 0.0)
        {
            const auto x = running.phase + static_cast<double> (running.cycle) - plan.rateDelay;
            c = PlaybackClockDetail::cycleOf (x);
            phaseOut = PlaybackClockDetail::phaseWithin (x, c);
        }

        // A jump of the cycle count is a discontinuity.
        restart = (c == cycleIndex || c == cycleIndex + 1) ? r : true;
        wrap = c == cycleIndex + 1;
        cycleIndex = c;
    }
    else if (moved == Move::playing)
    {
        auto beats = hostBeat - plan.delayBeats - running.anchorBeat;
        beats = PlaybackClockDetail::applySwing (beats, plan);

        beatPosition = beats;
        const auto x = ExactMath::divide (beats, plan.lengthBeats, plan.lengthInverse);
        const auto c = PlaybackClockDetail::cycleOf (x);
        phaseOut = PlaybackClockDetail::phaseWithin (x, c);

        // The first playing tick after a start, a stop or a jump, or a backwards or skipping move, restarts.
        if (continuous && (c == cycleIndex || c == cycleIndex + 1))
        {
            restart = r;
            wrap = c == cycleIndex + 1;
        }
        else
        {
            restart = true;
            wrap = false;
        }

        cycleIndex = c;
    }

    PlayheadStep step;
    step.loopStart = loopStart;
    step.loopEnd = loopEnd;
    step.value = loopStart + (loopEnd - loopStart) * phaseOut;
    step.previousValue = restart ? step.value : lastValue;
    step.restarted = restart;
    step.wrapped = wrap && ! restart;
    step.absolute = static_cast<double> (cycleIndex) + phaseOut;
    step.previousAbsolute = restart ? step.absolute : lastAbsolute;
    step.beatPosition = beatPosition;

    lastAbsolute = step.absolute;
    lastValue = step.value;
    publishedPosition.store (static_cast<float> (step.value), std::memory_order_relaxed);
    return step;
}
