#include "PlaybackClock.h"

#include "model/ExactMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Host values beyond these are nonsense (a beat count of 1e12 is thousands of years); keeping
// everything inside them keeps the cycle count exactly representable and its conversion defined.
constexpr double maxCycles = 1.0e15;
constexpr double maxBeats = 1.0e12;
constexpr double maxCyclesPerTick = 1.0e6;
constexpr double maxDelayTicks = 1.0e9;
constexpr double minLengthBeats = 0.000001;
constexpr double epsilon = 0.000000001;

double finiteOr (double x, double fallback) noexcept
{
    return std::isfinite (x) ? x : fallback;
}

double clampOr (double x, double low, double high, double ifNaN) noexcept
{
    return std::isnan (x) ? ifNaN : std::clamp (x, low, high);
}

// floor (x + epsilon) as a cycle number, defined for any input.
std::int64_t cycleOf (double x) noexcept
{
    if (std::isnan (x))
        return 0;

    return static_cast<std::int64_t> (ExactMath::floor (std::clamp (x, -maxCycles, maxCycles) + epsilon));
}

// The position within the cycle that cycleOf (x) starts, never below 0.
double phaseWithin (double x, std::int64_t c) noexcept
{
    return std::max (std::clamp (finiteOr (x, 0.0), -maxCycles, maxCycles) - static_cast<double> (c), 0.0);
}

// The first step of each pair is stretched to the share s of the pair, so the off-beat lands late.
double applySwing (double beats, const PlaybackClock::Plan& plan) noexcept
{
    if (! plan.swings)
        return beats;

    const auto s = plan.swingShare;
    const auto x = beats / plan.swingPair;
    const auto f = ExactMath::floor (x);
    const auto fr = x - f;
    const auto w = fr < s ? fr * 0.5 / s : 0.5 + (fr - s) * 0.5 / plan.swingRest;
    return plan.swingPair * (f + w);
}
} // namespace

PlaybackClock::PlaybackClock() noexcept
{
    reset();
}

void PlaybackClock::reset() noexcept
{
    running = {};
    phaseOut = 0.0;
    lastValue = 0.0;
    cycleIndex = 0;
    lastAbsolute = 0.0;
    beatPosition = 0.0;
    lastHostBeat = 0.0;
    hasLastHostBeat = false;
    stopped = false;
    restartPending = true;
}

bool PlaybackClock::runningStateEquals (const PlaybackClock& other) const noexcept
{
    return running == other.running;
}

bool PlaybackClock::follow (const PlaybackClock& engineClock) noexcept
{
    if (runningStateEquals (engineClock))
        return false;

    running = engineClock.running;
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
    p.lengthBeats = clampOr (settings.lengthBeats, minLengthBeats, maxBeats, 4.0);
    p.loopStart = finiteOr (settings.loopStart, 0.0);
    p.loopEnd = finiteOr (settings.loopEnd, 1.0);

    // swing is 0..0.99 here, so the stretched share stays below 1.
    const auto swing = clampOr (settings.swing, 0.0, 0.99, 0.0);
    const auto swingUnitBeats = clampOr (settings.swingUnitBeats, 0.0, maxBeats, 0.0);
    p.swings = swing > epsilon && swingUnitBeats > 0.0;
    p.swingShare = 0.5 + 0.5 * swing;
    p.swingPair = 2.0 * swingUnitBeats;
    p.swingRest = 1.0 - p.swingShare;
    return p;
}

PlayheadStep PlaybackClock::tick (const ClockSettings& settings, double cyclesPerTick, const TickTiming& timing) noexcept
{
    return tick (plan (settings, cyclesPerTick, timing.beatsPerTick), timing);
}

inline PlaybackClock::Move PlaybackClock::move (const Plan& plan, const TickTiming& timing, double hostBeat, bool& continuous) noexcept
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
                running.phase = std::max (running.phase - ExactMath::floor (running.phase + epsilon), 0.0);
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

    if (running.reanchorRequested)
        running.anchorBeat = hostBeat;
    else if (running.held && hasLastHostBeat)
        running.anchorBeat += hostBeat - lastHostBeat; // the anchor moves with the host, so the place stays put

    running.anchorBeat = std::clamp (finiteOr (running.anchorBeat, 0.0), -maxBeats, maxBeats);
    running.resetRequested = false;
    running.reanchorRequested = false;

    continuous = hasLastHostBeat && ! stopped && ! timing.jumped;
    lastHostBeat = hostBeat;
    hasLastHostBeat = true;
    stopped = false;
    return Move::playing;
}

void PlaybackClock::advance (const Plan& plan, const TickTiming& timing) noexcept
{
    restartPending = false;
    auto continuous = false;
    move (plan, timing, clampOr (timing.hostBeat, -maxBeats, maxBeats, 0.0), continuous);
}

PlayheadStep PlaybackClock::tick (const Plan& plan, const TickTiming& timing) noexcept
{
    const auto loopStart = plan.loopStart;
    const auto loopEnd = plan.loopEnd;
    const auto hostBeat = clampOr (timing.hostBeat, -maxBeats, maxBeats, 0.0);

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
            c = cycleOf (x);
            phaseOut = phaseWithin (x, c);
        }

        // A jump of the cycle count is a discontinuity.
        restart = (c == cycleIndex || c == cycleIndex + 1) ? r : true;
        wrap = c == cycleIndex + 1;
        cycleIndex = c;
    }
    else if (moved == Move::playing)
    {
        auto beats = hostBeat - plan.delayBeats - running.anchorBeat;
        beats = applySwing (beats, plan);

        beatPosition = beats;
        const auto x = beats / plan.lengthBeats;
        const auto c = cycleOf (x);
        phaseOut = phaseWithin (x, c);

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
