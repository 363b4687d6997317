#include "ControlEngine.h"

#include "ShapeSampler.h"
#include "model/ExactMath.h"
#include "params/ParamChoices.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
constexpr double epsilon = 0.000000001;
constexpr double maxGrid = 1.0e15; // beat-grid lines; far past any host position

std::size_t index (int i, int count) noexcept
{
    return static_cast<std::size_t> (std::clamp (i, 0, count - 1));
}

double frac (double x) noexcept
{
    return x - ExactMath::floor (x);
}

// floor as a grid line number, defined for every input.
std::int64_t gridLine (double x) noexcept
{
    if (std::isnan (x))
        return 0;

    return static_cast<std::int64_t> (ExactMath::floor (std::clamp (x, -maxGrid, maxGrid)));
}

double loopLengthBeats (const EngineSettings& settings, double beatsPerBar) noexcept
{
    const auto& choice = loopLengthChoices[index (settings.loopLengthIndex, static_cast<int> (loopLengthChoices.size()))];
    return choice.inBars ? choice.length * beatsPerBar : choice.length;
}

bool bitSet (unsigned mask, int bit) noexcept
{
    return ((mask >> static_cast<unsigned> (bit)) & 1u) != 0;
}
} // namespace

ControlEngine::ControlEngine() = default;

int ControlEngine::prepare (double newSampleRate, int maximumBlockSize) noexcept
{
    sampleRate = (newSampleRate >= minSampleRate && newSampleRate <= maxSampleRate) ? newSampleRate : fallbackSampleRate;
    samplesPerMs = sampleRate / 1000.0;
    wholeSampleRate = juce::exactlyEqual (sampleRate, std::floor (sampleRate)) ? static_cast<std::int64_t> (sampleRate) : 0;

    blockStartSample = 0;
    tickCount = 0;
    wasPlaying = false;
    jumpPending = true;
    expectedBeat = 0.0;
    internalBeat = 0.0;

    displayClock.reset();
    displayFollowed = -1;

    for (auto& clock : laneClocks)
        clock.reset();

    for (auto& clock : engineClocks)
        clock.reset();

    laneFollowed.fill (-1);
    engineTookFrom.fill (-1);
    laneTookFrom.fill (-1);
    displayTookFrom = -1;
    retrigger.reset();

    for (auto& lane : lanes)
        lane.reset();

    for (auto& direction : directions)
        direction.reset();

    cursorRing.fill ({});
    ringWrite = 0;
    waveHints.fill ({});
    plansValid = false;
    factsVersion = 0;
    holdsCleared = false;

    // Each CC takes 9 bytes of the buffer (position, size, three data bytes) and a lane adds at
    // most four in a tick: 144 bytes per tick for the four lanes, for every millisecond a block
    // spans, plus a margin.
    const auto block = std::clamp (maximumBlockSize, 1, maxRoomBlockSize);
    const auto ticks = static_cast<std::int64_t> (std::ceil (static_cast<double> (block) * 1000.0 / sampleRate));
    laneMidiRoom = static_cast<int> (ticks * 144 + 8336);
    return laneMidiRoom;
}

const ControlEngine::CursorSample& ControlEngine::cursorBack (int ticks) const noexcept
{
    const auto d = std::clamp (ticks, 0, maxDelayTicks);
    return cursorRing[static_cast<std::size_t> ((ringWrite + ringSize - d) % ringSize)];
}

forcedinline void ControlEngine::applyRetrigger (PlaybackClock& clock, int engine, const EngineSettings& settings,
                                    const std::array<bool, numEngines>& restart,
                                    const std::array<bool, numEngines>& held) noexcept
{
    const auto e = index (engine, numEngines);
    const auto transport = settings.retriggerSource == RetriggerSource::transportStart;

    if (settings.retriggerHold == RetriggerMode::restart || transport)
    {
        clock.running.held = false;

        if (restart[e])
        {
            // A transport start lines synced loops up with the song position; any other restart
            // starts the loop again where it is.
            if (transport && settings.clock.synced)
            {
                clock.running.anchorBeat = 0.0;
                clock.running.reanchorRequested = false;
            }
            else
            {
                clock.running.resetRequested = true;
                clock.running.reanchorRequested = true;
            }

            clock.restartPending = true;
        }

        return;
    }

    clock.running.held = held[e];
}

forcedinline void ControlEngine::followEngine (PlaybackClock& follower, int& followed, int engine) noexcept
{
    if (engine == followed)
        return;

    follower.follow (engineClocks[index (engine, numEngines)]);
    followed = engine;
}

void ControlEngine::updatePlans (const EngineSettings& settings, double lengthBeats, double cyclesPerTick, double beatsPerTick) noexcept
{
    // Everything a clock derives from the block's settings and tempo, made again only when one
    // of the values it is made from changed (compared bit for bit).
    std::array<double, planInputs> key {};
    auto k = key.begin();
    const auto& clock = settings.clock;

    for (const auto v : { clock.synced ? 1.0 : 0.0, clock.rateHz, clock.swing, clock.swingUnitBeats, lengthBeats, cyclesPerTick, beatsPerTick })
        *k++ = v;

    for (const auto& window : settings.loopWindows)
    {
        *k++ = window.start;
        *k++ = window.end;
    }

    for (const auto& lane : settings.lanes)
    {
        *k++ = static_cast<double> (lane.engine);
        *k++ = static_cast<double> (lane.delayMs);
    }

    jassert (k == key.end());

    if (plansValid && std::memcmp (key.data(), planKey.data(), sizeof (key)) == 0)
        return;

    planKey = key;
    plansValid = true;

    auto planFor = [&] (int engine, double delayTicks)
    {
        auto c = settings.clock;
        const auto& window = settings.loopWindows[index (engine, numEngines)];
        c.lengthBeats = lengthBeats;
        c.loopStart = window.start;
        c.loopEnd = window.end;
        c.delayTicks = delayTicks;
        return PlaybackClock::plan (c, cyclesPerTick, beatsPerTick);
    };

    for (int e = 0; e < numEngines; ++e)
        enginePlans[static_cast<std::size_t> (e)] = planFor (e, 0.0);

    // Engines' plans differ only by their loop windows.
    using ExactMath::sameBits;

    for (std::size_t e = 0; e < enginePlans.size(); ++e)
    {
        firstOnEnginePlan[e] = e;

        for (std::size_t f = 0; f < e; ++f)
        {
            const auto& a = settings.loopWindows[e];
            const auto& b = settings.loopWindows[f];

            if (sameBits (a.start, b.start) && sameBits (a.end, b.end))
            {
                firstOnEnginePlan[e] = f;
                break;
            }
        }
    }

    for (std::size_t l = 0; l < lanes.size(); ++l)
    {
        const auto& lane = settings.lanes[l];
        const auto delay = std::clamp (lane.delayMs, 0, maxDelayTicks);
        lanePlans[l] = planFor (lane.engine, static_cast<double> (delay));
        laneOnEnginePlan[l] = delay == 0; // then made exactly as its engine's plan
    }
}

forcedinline ControlEngine::LaneBlock ControlEngine::laneBlock (std::size_t laneIndex, const ShapeSnapshot& snapshot,
                                                  const EngineSettings& settings) const noexcept
{
    LaneBlock b;
    b.lane = std::min (laneIndex, lanes.size() - 1);
    const auto& lane = settings.lanes[b.lane];
    b.engine = index (lane.engine, numEngines);
    b.curves = &snapshot.curves[b.engine];
    b.lfo = settings.engineModes[b.engine] == static_cast<int> (TovrelMode::lfo);
    b.followsPen = ! b.lfo && static_cast<int> (b.engine) == std::clamp (snapshot.activeEngine, 0, numEngines - 1);
    b.audible = bitSet (settings.audibleMask, static_cast<int> (b.engine));
    b.ownPlace = ! juce::exactlyEqual (lane.clockMultiplier, 1.0) || ! juce::exactlyEqual (lane.phase, 0.0);
    b.forwardOnClock = lane.direction == LaneDirection::forward && ! b.ownPlace;
    b.quantises = lane.quantiseBeats > 0.0;

    // A lane that sent at the last tick may not send at this one. Without smoothing, and with no
    // quantise hold to catch, nothing the rest of the tick works out (the sample, the readouts,
    // the CC value) outlives the next tick, which works it all out again; only the block's last
    // tick must, since its values are the ones published. Not so where the pen alone gives an
    // empty gesture something to play: a tick that plays keeps its value for the ticks after it
    // that have nothing.
    b.mayRest = ! (lane.smoothMs > 0.0f) && ! (lane.quantiseBeats > 0.0) && ! (b.followsPen && snapshot.curves[b.engine].x.empty());
    b.output = OutputLane::planFor (lane, b.audible);
    return b;
}

forcedinline PlayheadStep ControlEngine::tickEngine (std::size_t e, const TickTiming& timing, double beat) noexcept
{
    // Engine 1 leads whenever the engines share a plan, which they do unless their loop windows
    // differ: its clock at a fixed place spares the tick the indexing.
    return e == 0 ? engineClocks[0].tick (enginePlans[0], timing, beat) : engineClocks[e].tick (enginePlans[e], timing, beat);
}

forcedinline void ControlEngine::settleLane (std::size_t l, const LaneBlock& block) noexcept
{
    if (block.forwardOnClock)
        directions[l].settleForward();

    if (! block.quantises)
        lanes[l].hold.holdValid = false;
}

forcedinline void ControlEngine::sampleLane (std::size_t l, const LaneBlock& block, const ShapeSnapshot& snapshot, const EngineSettings& settings,
                                             const PlayheadStep& step, bool publishes, bool driftStill, LaneTick& tick) noexcept
{
    const auto& lane = settings.lanes[l];
    auto& out = lanes[l];

    // The lane's own place in its engine's loop; forwards on its clock's place, only the place
    // and the wrap. Kept as plain values: the compiler packs a Result it builds into registers.
    auto position = step.value;
    auto turned = step.wrapped; // a new drift target: a wrap or a turn of the direction
    auto sequenceStep = -1;

    if (! block.forwardOnClock) // else settled (settleLane)
    {
        LaneDirection::Input input;
        input.loopStart = step.loopStart;
        input.loopEnd = step.loopEnd;
        input.restarted = step.restarted;
        input.beatPosition = step.beatPosition;
        input.direction = lane.direction;

        if (block.ownPlace)
        {
            input.lanePosition = step.absolute * lane.clockMultiplier + lane.phase;
            input.previousLanePosition = step.previousAbsolute * lane.clockMultiplier + lane.phase;
            input.forwardValue = step.loopStart + (step.loopEnd - step.loopStart) * frac (input.lanePosition);
            input.forwardWrapped = gridLine (input.lanePosition) != gridLine (input.previousLanePosition) && ! step.restarted;
        }
        else
        {
            input.lanePosition = step.absolute;
            input.previousLanePosition = step.previousAbsolute;
            input.forwardValue = step.value;
            input.forwardWrapped = step.wrapped;
        }

        const auto direction = directions[l].advance (input, snapshot.sequences[l]);
        position = direction.position;
        // Or'd as bits: the reasons are independent and short-circuiting them only adds branches.
        turned = direction.wrapped | direction.newDriftTarget;
        sequenceStep = direction.step;
    }

    // The editor polls the readouts many blocks apart: a block's last tick's are the ones it needs.
    if (publishes)
        out.currentStep.store (sequenceStep, std::memory_order_relaxed);

    const bool newDriftTarget = turned | step.restarted;

    if (! out.maySendNow() && block.mayRest && ! publishes)
    {
        if (newDriftTarget)
            out.drift.newTarget();

        if (! driftStill)
            out.drift.glide (settings.drift);

        out.skipSilentTick();
        tick.rested = true;
        return;
    }

    tick.rested = false;
    tick.newDriftTarget = newDriftTarget;
    auto& hold = out.hold;
    auto& curves = *block.curves;

    // A lane reading the engine being drawn follows the pen, its delay behind, even before the
    // gesture holds anything.
    auto sampleInto = [&] (ShapeSample& sample, bool withRanges)
    {
        if (withRanges)
            ShapeSampler::sample (curves, block.lfo, position, waveHints[l], sample);
        else
            ShapeSampler::sampleValues (curves, block.lfo, position, waveHints[l], sample);

        if (block.followsPen)
        {
            if (const auto& pen = cursorBack (lane.delayMs); pen.live)
            {
                sample.x = pen.x;
                sample.y = pen.y;
                sample.gestureValid = true;
            }
        }
    };

    if (! block.quantises)
    {
        // The fresh sample holds the block's ranges and the hold stays empty (settleLane).
        sampleInto (tick.fresh, false);

        if (publishes)
            out.lanePosition.store (static_cast<float> (tick.fresh.position), std::memory_order_relaxed);

        tick.used = &tick.fresh;
        return;
    }

    // A quantising lane plays what it sampled where its beat-grid step began, so within the step
    // it need not sample at all (the wave's hint is only a guess, which leaves every value as it is).
    const auto grid = gridLine (ExactMath::divide (step.beatPosition, lane.quantiseBeats, quantiseInverses[l]) + epsilon);

    if (! hold.holdValid || step.restarted || grid != hold.holdGrid)
    {
        sampleInto (hold.held, true); // a hold outlives the block and its snapshot
        hold.holdGrid = grid;
        hold.holdValid = true;
    }

    if (publishes)
        out.lanePosition.store (static_cast<float> (hold.held.position), std::memory_order_relaxed);
    tick.used = &hold.held;
}

forcedinline void ControlEngine::playLane (std::size_t l, const LaneBlock& block, const EngineSettings& settings, const LaneTick& tick,
                                           juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, bool driftStill) noexcept
{
    if (! tick.rested)
        lanes[l].play (block.output, settings.lanes[l], *tick.used, tick.newDriftTarget, settings.drift,
                       midi, sampleOffset, midiRoom, incomingEnd, driftStill);
}

void ControlEngine::processBlock (const ShapeSnapshot& snapshot, const EngineSettings& settings, const HostPosition& host,
                                  const LiveCursor& cursor, juce::MidiBuffer& midi, int numSamples) noexcept
{
    processBlock (snapshot, settings, host, cursor, midi, numSamples, 0);
}

void ControlEngine::processBlock (const ShapeSnapshot& snapshot, const EngineSettings& settings, const HostPosition& host,
                                  const LiveCursor& cursor, juce::MidiBuffer& midi, int numSamples,
                                  std::uint64_t settingsVersion) noexcept
{
    const auto n = std::max (numSamples, 0);
    const auto tempo = host.tempoBpm;
    const auto barBeats = host.beatsPerBar;

    auto b0 = host.beat;
    auto playing = host.playing;

    // Without a host position the engines run on their own beat clock at the tempo in use.
    if (! host.hasBeat)
    {
        b0 = internalBeat;
        internalBeat += static_cast<double> (n) * tempo / 60.0 / sampleRate;
        playing = true;
    }

    const auto beatsPerSample = tempo / 60.0 / sampleRate;

    const auto started = playing && ! wasPlaying;
    retrigger.retriggerSource = settings.retriggerSource;
    retrigger.triggerNotes = settings.triggerNotes;

    if (settings.retriggerSource == RetriggerSource::button && settings.retriggerButton && ! retrigger.lastButton)
        retrigger.pendingRestarts = 0x0f;

    if (settings.retriggerSource == RetriggerSource::transportStart && started)
        retrigger.pendingRestarts = 0x0f;

    retrigger.lastButton = settings.retriggerButton;
    retrigger.scanMidi (midi);
    // The latest time in the buffer (the framework keeps it in time order, but nothing here needs
    // it to be): a lane's CC at or after it goes at the end without a search.
    incomingEnd = std::numeric_limits<int>::min();

    for (const auto metadata : midi)
        incomingEnd = std::max (incomingEnd, metadata.samplePosition);

    // More than 4 ms worth of beats away from where the last block ended counts as a jump.
    if (playing && (! wasPlaying || std::abs (b0 - expectedBeat) > samplesPerMs * 4.0 * beatsPerSample + 0.000001))
        jumpPending = true;

    wasPlaying = playing;
    tempoBpm.store (tempo, std::memory_order_relaxed);
    beatsPerBar.store (barBeats, std::memory_order_relaxed);

    const auto end = blockStartSample + n;
    const auto active = static_cast<int> (index (snapshot.activeEngine, numEngines));
    const auto source = settings.retriggerSource;
    const auto beatsPerTick = samplesPerMs * beatsPerSample;

    const auto factsKept = settingsVersion != 0 && settingsVersion == factsVersion && &settings == factsSettings
                           && &snapshot == factsSnapshot && juce::exactlyEqual (tempo, factsTempo)
                           && juce::exactlyEqual (barBeats, factsBarBeats);

    if (! factsKept)
    {
        updatePlans (settings, loopLengthBeats (settings, barBeats), settings.clock.rateHz / 1000.0, beatsPerTick);

        for (std::size_t l = 0; l < lanes.size(); ++l)
        {
            quantiseInverses[l] = ExactMath::exactInverse (settings.lanes[l].quantiseBeats);
            laneBlocks[l] = laneBlock (l, snapshot, settings);
            ShapeSampler::takeRanges (snapshot.curves[laneBlocks[l].engine], laneTicks[l].fresh);
        }

        factsVersion = settingsVersion;
        factsSettings = &settings;
        factsSnapshot = &snapshot;
        factsTempo = tempo;
        factsBarBeats = barBeats;
    }

    // Without hold, retrigger only clears hold (which nothing sets again within the block) and
    // applies restarts, so after the block's first tick it has work only when a restart is due;
    // the clocks follow their engines only when the block's settings changed which one.
    const auto holdFollowsInput = settings.retriggerHold == RetriggerMode::hold && source != RetriggerSource::transportStart;
    // The engines' and the display's places are read only after the block: while the transport
    // plays, their ticks before the last only move the running fields on.
    const auto placeAtLastTick = playing;
    auto p = tickPosition (tickCount);

    for (auto& direction : directions)
        direction.forgetKeptPlace();

    // Clocks on one plan and in one state tick alike as long as the retrigger writes them alike,
    // so one ticks for all and the others take its state after the block: a lane clock on its
    // engine's plan (no delay), the display, and, in a block where no restart reaches one engine
    // without the others and no hold follows the input, engines on the same plan. Follow finds
    // nothing to take from the engine such a clock shares.
    const auto enginesAlike = ! holdFollowsInput && (retrigger.pendingRestarts == 0 || retrigger.pendingRestarts == 0x0f)
                              && (source != RetriggerSource::midiNoteIn || retrigger.getEventCount() == 0);
    std::array<std::size_t, numEngines> leader {};
    std::array<bool, numEngines> stepped {}; // a leader whose steps lanes read

    for (std::size_t e = 0; e < engineClocks.size(); ++e)
    {
        leader[e] = e;
        const auto f = firstOnEnginePlan[e];

        if (enginesAlike && f != e && leader[f] == f
            && (engineTookFrom[e] == static_cast<int> (f) || engineClocks[e].sameState (engineClocks[f])))
            leader[e] = f;
    }

    std::array<std::size_t, numLanes> laneStep {}; // the shared step a lane reads; numEngines + l for its own clock's

    for (std::size_t l = 0; l < lanes.size(); ++l)
    {
        const auto e = index (settings.lanes[l].engine, numEngines);

        if (laneOnEnginePlan[l] && (laneTookFrom[l] == static_cast<int> (e) || laneClocks[l].sameState (engineClocks[e])))
        {
            laneStep[l] = leader[e];
            stepped[leader[e]] = true;
        }
        else
        {
            laneStep[l] = numEngines + l;
        }
    }

    std::array<std::size_t, numEngines> ownEngines {}; // leaders that no lane reads
    std::array<std::size_t, numEngines> steppedEngines {};
    std::size_t numOwnEngines = 0, numSteppedEngines = 0;

    for (std::size_t e = 0; e < engineClocks.size(); ++e)
    {
        if (stepped[e])
            steppedEngines[numSteppedEngines++] = e;
        else if (leader[e] == e)
            ownEngines[numOwnEngines++] = e;
    }

    const auto displayTwinned = displayTookFrom == active || displayClock.sameState (engineClocks[static_cast<std::size_t> (active)]);

    if (p < end)
        for (std::size_t l = 0; l < lanes.size(); ++l)
            settleLane (l, laneBlocks[l]);

    // In most blocks every lane reads one shared step, and the lanes can neither run out of MIDI
    // room (each lane tick adds at most bytesPerTick, and a block holds at most n / samplesPerMs
    // + 1 ticks) nor move a drift (an amount and wanders all at +0, where they stay): such a
    // block runs ticks made for it, which hand every lane that step and make neither look.
    const auto ticksAtMost = static_cast<std::int64_t> (static_cast<double> (n) / samplesPerMs) + 2;
    const auto roomAmple = static_cast<std::int64_t> (midi.data.size()) + ticksAtMost * numLanes * OutputLane::bytesPerTick
                           <= static_cast<std::int64_t> (laneMidiRoom);
    auto driftStill = std::bit_cast<std::uint32_t> (settings.drift) == 0;

    for (const auto& lane : lanes)
        driftStill = driftStill && std::bit_cast<std::uint32_t> (lane.drift.value) == 0;

    auto oneStep = laneStep[0] < numEngines;

    for (const auto s : laneStep)
        oneStep = oneStep && s == laneStep[0];

    // Inlined, so that each kind of tick reaches the block's values as its own rather than
    // through the closure.
    auto runTicks = [&] (auto steadyBlock) __attribute__ ((always_inline))
    {
        constexpr bool steady = decltype (steadyBlock)::value;
        const auto room = steady ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t> (laneMidiRoom);

        for (auto first = true; p < end; first = false)
        {
            const auto next = tickPosition (tickCount + 1);
            const auto last = next >= end;
            const auto offset = static_cast<int> (p - blockStartSample);

            TickTiming timing;
            timing.playing = playing;
            timing.hostBeat = b0 + static_cast<double> (offset) * beatsPerSample;
            timing.jumped = jumpPending;
            timing.beatsPerTick = beatsPerTick;
            jumpPending = false;
            const auto beat = PlaybackClock::clampedBeat (timing);

            retrigger.applyEventsUpTo (offset);

            if (first && ! holdFollowsInput && retrigger.pendingRestarts == 0)
            {
                // What the general case below comes to with no restart due and no hold to follow;
                // nothing else sets a hold, so once is enough until the general case runs again.
                if (! holdsCleared)
                {
                    for (auto& clock : engineClocks)
                        clock.running.held = false;

                    displayClock.running.held = false;

                    for (auto& clock : laneClocks)
                        clock.running.held = false;

                    holdsCleared = true;
                }
            }
            else if (first || holdFollowsInput || retrigger.pendingRestarts != 0)
            {
                holdsCleared = false;
                std::array<bool, numEngines> restart {};
                std::array<bool, numEngines> held {};

                for (int e = 0; e < numEngines; ++e)
                {
                    const auto ue = static_cast<std::size_t> (e);
                    restart[ue] = bitSet (retrigger.pendingRestarts, e);

                    if (source == RetriggerSource::midiNoteIn)
                    {
                        const auto note = settings.triggerNotes[ue];
                        held[ue] = note < 0 ? retrigger.isAnyKeyDown() : retrigger.isNoteDown (note);
                    }
                    else if (source == RetriggerSource::button)
                    {
                        held[ue] = settings.retriggerButton;
                    }
                }

                retrigger.pendingRestarts = 0;

                for (int e = 0; e < numEngines; ++e)
                    applyRetrigger (engineClocks[static_cast<std::size_t> (e)], e, settings, restart, held);

                applyRetrigger (displayClock, active, settings, restart, held);

                for (std::size_t l = 0; l < lanes.size(); ++l)
                    applyRetrigger (laneClocks[l], settings.lanes[l].engine, settings, restart, held);
            }

            if (first)
            {
                followEngine (displayClock, displayFollowed, active);

                for (std::size_t l = 0; l < lanes.size(); ++l)
                    followEngine (laneClocks[l], laneFollowed[l], static_cast<int> (index (settings.lanes[l].engine, numEngines)));
            }

            if (placeAtLastTick && ! last)
            {
                for (std::size_t i = 0; i < numOwnEngines; ++i)
                    engineClocks[ownEngines[i]].advance (enginePlans[ownEngines[i]], timing, beat);

                if (! displayTwinned)
                    displayClock.advance (enginePlans[static_cast<std::size_t> (active)], timing, beat);
            }
            else
            {
                for (std::size_t i = 0; i < numOwnEngines; ++i)
                    engineClocks[ownEngines[i]].tick (enginePlans[ownEngines[i]], timing, beat);

                if (! displayTwinned)
                    displayClock.tick (enginePlans[static_cast<std::size_t> (active)], timing, beat);
            }

            auto& entry = cursorRing[static_cast<std::size_t> (ringWrite)];
            entry.x = cursor.getX();
            entry.y = cursor.getY();
            entry.live = cursor.penDown.load (std::memory_order_relaxed) || cursor.recording.load (std::memory_order_relaxed);

            if constexpr (! steady)
            {
                for (std::size_t i = 0; i < numSteppedEngines; ++i)
                {
                    const auto e = steppedEngines[i];
                    steps[e] = tickEngine (e, timing, beat);
                }
            }

            // Every lane samples before any plays: a lane's two halves touch only its own state and
            // the lanes send in lane order all the same, so the lanes' samplings, each a long chain
            // of dependent steps, overlap instead of waiting on one another's output. A lane's own
            // step goes straight from its clock to the lane, in registers.
            if constexpr (steady)
            {
                // The one engine whose steps the lanes read is the only one stepped; its step goes
                // to them as a plain value, which no store of theirs can touch.
                const auto step = tickEngine (laneStep[0], timing, beat);

#pragma GCC unroll 4
                for (std::size_t l = 0; l < lanes.size(); ++l)
                    sampleLane (l, laneBlocks[l], snapshot, settings, step, last, true, laneTicks[l]);
            }
            else
            {
#pragma GCC unroll 4
                for (std::size_t l = 0; l < lanes.size(); ++l)
                {
                    if (laneStep[l] < numEngines)
                        sampleLane (l, laneBlocks[l], snapshot, settings, steps[laneStep[l]], last, false, laneTicks[l]);
                    else
                        sampleLane (l, laneBlocks[l], snapshot, settings, laneClocks[l].tick (lanePlans[l], timing, beat), last, false,
                                    laneTicks[l]);
                }
            }

#pragma GCC unroll 4
            for (std::size_t l = 0; l < lanes.size(); ++l)
                playLane (l, laneBlocks[l], settings, laneTicks[l], midi, offset, room, steady);

            ringWrite = ringWrite + 1 < ringSize ? ringWrite + 1 : 0;
            ++tickCount;
            p = next;
        }
    };

    jassert (! oneStep || (numSteppedEngines == 1 && steppedEngines[0] == laneStep[0]));

    if (oneStep && roomAmple && driftStill)
        runTicks (std::true_type {});
    else
        runTicks (std::false_type {});

    for (std::size_t e = 0; e < engineClocks.size(); ++e)
    {
        engineTookFrom[e] = -1;

        if (leader[e] != e)
        {
            engineClocks[e].takeState (engineClocks[leader[e]]);
            engineTookFrom[e] = static_cast<int> (leader[e]);
        }
    }

    for (std::size_t l = 0; l < lanes.size(); ++l)
    {
        laneTookFrom[l] = -1;

        if (laneStep[l] < numEngines)
        {
            laneClocks[l].takeState (engineClocks[laneStep[l]]);
            laneTookFrom[l] = static_cast<int> (index (settings.lanes[l].engine, numEngines));
        }
    }

    displayTookFrom = -1;

    if (displayTwinned)
    {
        displayClock.takeState (engineClocks[static_cast<std::size_t> (active)]);
        displayTookFrom = active;
    }

    blockStartSample = end;

    // Notes after the last tick restart at the next block's first tick.
    retrigger.applyRemainingEvents();
    retrigger.applyOverflow();
    expectedBeat = b0 + static_cast<double> (n) * beatsPerSample;
}

void ControlEngine::processBypassed (const juce::MidiBuffer& midi) noexcept
{
    retrigger.scanMidi (midi);
    retrigger.applyBypassed();
}

void ControlEngine::runLane (std::size_t lane, const ShapeSnapshot& snapshot, const EngineSettings& settings,
                             const PlayheadStep& step, juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    const auto block = laneBlock (lane, snapshot, settings);
    directions[block.lane].forgetKeptPlace();
    LaneTick tick;
    settleLane (block.lane, block);
    ShapeSampler::takeRanges (snapshot.curves[block.engine], tick.fresh);
    sampleLane (block.lane, block, snapshot, settings, step, true, false, tick);
    playLane (block.lane, block, settings, tick, midi, sampleOffset, laneMidiRoom, false);
}
