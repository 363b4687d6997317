#pragma once

#include "HostPosition.h"
#include "LaneDirection.h"
#include "OutputLane.h"
#include "PlaybackClock.h"
#include "RetriggerInput.h"
#include "model/LiveCursor.h"
#include "model/ShapeSnapshot.h"
#include "model/WaveShape.h"
#include "params/EngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Everything the audio thread runs and keeps between blocks: the control tick once per millisecond
// of host time, the nine playback clocks, note retrigger, the pen's cursor ring and the four lanes
// that turn shapes into MIDI CC. It takes a snapshot, the block's settings and the host position
// rather than the host itself, so tests drive it directly. Owned by the processor; audio thread
// (prepare from prepareToPlay, which the host never runs during a block). The editor reads only
// the published values, which are relaxed atomics.
class ControlEngine final
{
public:
    static constexpr int numLanes = EngineSettings::numLanes;
    static constexpr int numEngines = EngineSettings::numEngines;
    static constexpr int ringSize = 5001; // the pen over the last 5001 ticks: lane delays up to 5 s
    static constexpr int maxDelayTicks = ringSize - 1;

    // Accepted host values; outside them the fallbacks apply.
    static constexpr double fallbackSampleRate = 44100.0;
    static constexpr double minSampleRate = 1000.0; // below, ticks pile up on each sample without bound
    static constexpr double maxSampleRate = 1.0e7;
    static constexpr int maxRoomBlockSize = 1 << 20;

    struct CursorSample
    {
        float x = 0.5f;
        float y = 0.5f;
        bool live = false; // the pen was down or recording
    };

    ControlEngine();

    // Resets every running state and returns the MIDI room, in bytes, that a block of up to
    // maximumBlockSize samples needs for the lanes' CC events.
    int prepare (double newSampleRate, int maximumBlockSize) noexcept;

    // One host block of numSamples: applies note retriggers, advances the clocks and runs every
    // lane once per tick, adding CC events to midi at the ticks' sample offsets. The incoming
    // events stay where they are.
    void processBlock (const ShapeSnapshot& snapshot, const EngineSettings& settings, const HostPosition& host,
                       const LiveCursor& cursor, juce::MidiBuffer& midi, int numSamples) noexcept;

    // The same, for a caller that numbers its settings and takes a new number (never 0) whenever
    // anything in them changed: while the number, the settings object, the snapshot, the tempo
    // and the bar stay those of the last block, what the ticks derive from them is kept instead
    // of worked out again. 0 keeps nothing.
    void processBlock (const ShapeSnapshot& snapshot, const EngineSettings& settings, const HostPosition& host,
                       const LiveCursor& cursor, juce::MidiBuffer& midi, int numSamples,
                       std::uint64_t settingsVersion) noexcept;

    // A bypassed block: the held keys follow its notes, nothing restarts, no tick runs.
    void processBypassed (const juce::MidiBuffer& midi) noexcept;

    // One lane's tick, right after its clock ticked with result `step`.
    void runLane (std::size_t lane, const ShapeSnapshot& snapshot, const EngineSettings& settings,
                  const PlayheadStep& step, juce::MidiBuffer& midi, int sampleOffset) noexcept;

    // The absolute sample at which tick `tick` lies: exact integers for a whole-number rate.
    // Inline: block processing asks once per tick.
    std::int64_t tickPosition (std::int64_t tick) const noexcept
    {
        if (wholeSampleRate > 0)
            return tick * wholeSampleRate / 1000;

        return static_cast<std::int64_t> (std::floor (static_cast<double> (tick) * samplesPerMs + 0.000001));
    }

    const CursorSample& cursorBack (int ticks) const noexcept;

    // Timing.
    double sampleRate = fallbackSampleRate;
    double samplesPerMs = fallbackSampleRate / 1000.0;
    std::int64_t wholeSampleRate = 44100; // the rate as an integer when it is one, else 0
    std::int64_t blockStartSample = 0;
    std::int64_t tickCount = 0;
    int laneMidiRoom = std::numeric_limits<int>::max(); // nothing refused before the first prepare

    // Transport memory.
    bool wasPlaying = false;
    bool jumpPending = true;
    double expectedBeat = 0.0;
    double internalBeat = 0.0;

    // Borrowed from the processor's snapshot exchange: the newest one taken.
    const ShapeSnapshot* currentSnapshot = nullptr;

    PlaybackClock displayClock; // follows the active engine for the editor's playhead
    std::array<PlaybackClock, numLanes> laneClocks;
    std::array<PlaybackClock, numEngines> engineClocks;
    int displayFollowed = -1;
    std::array<int, numLanes> laneFollowed { -1, -1, -1, -1 };

    RetriggerInput retrigger;

    std::array<OutputLane, numLanes> lanes { OutputLane (0), OutputLane (1), OutputLane (2), OutputLane (3) };
    std::array<LaneDirection, numLanes> directions { LaneDirection (0), LaneDirection (1), LaneDirection (2), LaneDirection (3) };

    std::array<CursorSample, ringSize> cursorRing {};
    int ringWrite = 0;

    // Where each lane last found its place in a wave, so the next tick rarely searches.
    std::array<WaveShape::EvaluationHint, numLanes> waveHints {};

    // Published for the editor: what the last block used.
    std::atomic<double> tempoBpm { HostPosition::fallbackTempo };
    std::atomic<double> beatsPerBar { HostPosition::fallbackBeatsPerBar };

private:
    // The clocks' plans and the block values they were made from, kept while those stay the same.
    static constexpr std::size_t planInputs = 7 + 2 * numEngines + 2 * numLanes;
    std::array<double, planInputs> planKey {};
    bool plansValid = false;
    std::array<PlaybackClock::Plan, numEngines> enginePlans;
    std::array<PlaybackClock::Plan, numLanes> lanePlans;
    std::array<bool, numLanes> laneOnEnginePlan {}; // the lane's plan is its engine's: no delay
    std::array<std::size_t, numEngines> firstOnEnginePlan {}; // the first engine whose plan is this one's

    // The engine whose clock's state each clock took at the end of the last block, -1 for none:
    // the two are still alike, which the next block then knows without comparing them.
    std::array<int, numEngines> engineTookFrom { -1, -1, -1, -1 };
    std::array<int, numLanes> laneTookFrom { -1, -1, -1, -1 };
    int displayTookFrom = -1;

    // The tick's shared steps, one per engine. Kept here rather than made with each block, as a
    // step's fields start at their defaults.
    std::array<PlayheadStep, numEngines> steps;
    int incomingEnd = 0; // the time of the last event the block's buffer came with
    std::array<double, numLanes> quantiseInverses {}; // ExactMath::exactInverse of each lane's grid, per block

    // What a lane's ticks take from the block's snapshot and settings, worked out once per block.
    struct LaneBlock
    {
        bool forwardOnClock = true; // forwards at its clock's place: the direction needs only that
        bool quantises = false;
        std::size_t lane = 0;
        std::size_t engine = 0;
        const ShapeCurves* curves = nullptr; // the engine's, in the block's snapshot
        bool lfo = false;
        bool followsPen = false;    // reads the engine being drawn, as a gesture
        bool audible = true;
        bool ownPlace = false;      // a clock multiplier or phase moves the lane off its clock's place
        bool mayRest = false;       // a tick that may not send can skip its sample (see playLane)
        OutputLane::Plan output;    // the lane's settings as its output side reads them
    };

    LaneBlock laneBlock (std::size_t lane, const ShapeSnapshot& snapshot, const EngineSettings& settings) const noexcept;

    // The block's derived facts (the plans, quantiseInverses, laneBlocks) and the inputs they
    // were made from; factsVersion 0 when there are none to keep.
    std::array<LaneBlock, numLanes> laneBlocks;
    std::uint64_t factsVersion = 0;
    const EngineSettings* factsSettings = nullptr;
    const ShapeSnapshot* factsSnapshot = nullptr;
    double factsTempo = 0.0;
    double factsBarBeats = 0.0;
    bool holdsCleared = false; // no clock holds: the last block's first tick cleared them all

    // What a lane's tick sampled, for its output to play.
    struct LaneTick
    {
        ShapeSample fresh;
        const ShapeSample* used = &fresh; // the fresh sample or the quantise hold
        bool newDriftTarget = false;
        bool rested = false; // nothing to play: the tick only counted towards the send gap
    };

    // Each lane's tick, kept with the block's facts: a fresh sample takes the drawing's ranges
    // (ShapeSampler::takeRanges) only when those are made.
    std::array<LaneTick, numLanes> laneTicks;

    // One tick of engine e's clock on its plan.
    PlayheadStep tickEngine (std::size_t e, const TickTiming& timing, double beat) noexcept;

    // What every tick of a block would do alike for a lane, done once before its first: a lane
    // forward on its clock settles its direction, and one that does not quantise keeps no hold.
    void settleLane (std::size_t l, const LaneBlock& block) noexcept;

    // runLane's body in two halves, inlined into the block's loop so that the step's fields pass
    // in registers: the lane's place and sample, then its output. publishes: the tick's values
    // are read after it (the block's last tick, or a lone one); midiRoom and driftStill as
    // OutputLane::play takes them.
    void sampleLane (std::size_t l, const LaneBlock& block, const ShapeSnapshot& snapshot, const EngineSettings& settings,
                     const PlayheadStep& step, bool publishes, bool driftStill, LaneTick& tick) noexcept;
    void playLane (std::size_t l, const LaneBlock& block, const EngineSettings& settings, const LaneTick& tick,
                   juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, bool driftStill) noexcept;

    void updatePlans (const EngineSettings& settings, double lengthBeats, double cyclesPerTick, double beatsPerTick) noexcept;
    void applyRetrigger (PlaybackClock& clock, int engine, const EngineSettings& settings,
                         const std::array<bool, numEngines>& restart, const std::array<bool, numEngines>& held) noexcept;
    void followEngine (PlaybackClock& follower, int& followed, int engine) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEngine)
};
