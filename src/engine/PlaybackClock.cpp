/*
 * Resets, compares and copies a loop clock's state, and turns settings, rate and tempo into the
 * plan that ticking works from. The work of a tick itself is inline in the header. State is copied
 * in two widths: the running state alone, for a follower that then restarts at its engine's place,
 * and the whole state, for a clock that matched another bit for bit before the tick.
 */
#include "PlaybackClock.h"

#include "model/ExactMath.h"

#include <algorithm>
#include <cmath>

using namespace PlaybackClockDetail;

PlaybackClock::PlaybackClock() noexcept
{
    reset();
}

void PlaybackClock::reset() noexcept
{
    // Assigning only the base part leaves publishedPosition alone; the default state has no
    // restart pending, so the flag is set afterwards.
    static_cast<PlaybackClockState&> (*this) = {};
    restartPending = true;
}

bool PlaybackClock::runningStateEquals (const PlaybackClock& other) const noexcept
{
    return running == other.running;
}

bool PlaybackClock::sameState (const PlaybackClock& other) const noexcept
{
    using ExactMath::sameBits;
    const auto& r = running;
    const auto& o = other.running;

    // Comparing bits tells 0.0 from -0.0, which runningStateEquals takes as equal.
    return sameBits (r.phase, o.phase) && r.cycle == o.cycle && sameBits (r.elapsedBeats, o.elapsedBeats)
           && sameBits (r.anchorBeat, o.anchorBeat) && r.held == o.held && r.resetRequested == o.resetRequested
           && r.reanchorRequested == o.reanchorRequested && sameBits (phaseOut, other.phaseOut)
           && sameBits (lastValue, other.lastValue) && cycleIndex == other.cycleIndex
           && sameBits (lastAbsolute, other.lastAbsolute) && sameBits (beatPosition, other.beatPosition)
           && sameBits (lastHostBeat, other.lastHostBeat) && hasLastHostBeat == other.hasLastHostBeat
           && stopped == other.stopped && restartPending == other.restartPending;
}

void PlaybackClock::takeState (const PlaybackClock& other) noexcept
{
    static_cast<PlaybackClockState&> (*this) = other;
    publishedPosition.store (other.publishedPosition.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

bool PlaybackClock::follow (const PlaybackClock& engineClock) noexcept
{
    if (runningStateEquals (engineClock))
        return false;

    running = engineClock.running;
    // The last value and cycle index are still this clock's own, so without the flag the next step
    // could span from the old place to the new one.
    restartPending = true;
    return true;
}

PlaybackClock::Plan PlaybackClock::plan (const ClockSettings& settings, double cyclesPerTick, double beatsPerTick) noexcept
{
    // Host timing and settings can carry NaN, infinity or absurd sizes. A NaN takes the value a
    // missing one would have (the default setting, no movement); the rest is clamped, so the
    // clock's own state never turns NaN and every cycle number stays a defined conversion.
    Plan p;
    p.synced = settings.synced;
    p.rate = clampOr (cyclesPerTick, 0.0, maxCyclesPerTick, 0.0);
    p.beatsPerTick = clampOr (beatsPerTick, -maxBeats, maxBeats, 0.0);
    p.delay = clampOr (settings.delayTicks, 0.0, maxDelayTicks, 0.0);
    p.rateDelay = p.rate * p.delay;
    p.delayBeats = p.delay * p.beatsPerTick;
    // The lower limit keeps the length above zero, so beats can be divided by it.
    p.lengthBeats = clampOr (settings.lengthBeats, minLengthBeats, maxBeats, 4.0);
    p.lengthInverse = ExactMath::exactInverse (p.lengthBeats);
    p.loopStart = finiteOr (settings.loopStart, 0.0);
    p.loopEnd = finiteOr (settings.loopEnd, 1.0);

    // swing is 0..0.99 here, so the stretched share stays below 1.
    const auto swing = clampOr (settings.swing, 0.0, 0.99, 0.0);
    const auto swingUnitBeats = clampOr (settings.swingUnitBeats, 0.0, maxBeats, 0.0);
    p.swings = swing > epsilon && swingUnitBeats > 0.0;
    // Swing 0.5 gives a share of 0.75: with steps of 0.25 beats the pair spans 0.5, and its second
    // step starts at 0.375 instead of 0.25.
    p.swingShare = 0.5 + 0.5 * swing;
    p.swingPair = 2.0 * swingUnitBeats;
    p.swingPairInverse = ExactMath::exactInverse (p.swingPair);
    p.swingRest = 1.0 - p.swingShare;
    return p;
}

PlayheadStep PlaybackClock::tick (const ClockSettings& settings, double cyclesPerTick, const TickTiming& timing) noexcept
{
    return tick (plan (settings, cyclesPerTick, timing.beatsPerTick), timing);
}
