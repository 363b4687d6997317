#pragma once

#include "model/LaneSequence.h"
#include "params/ParamChoices.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// One lane's play direction: given the lane's position in its loop, picks the place in the
// drawing to sample: forwards, backwards, ping-pong, a meandering or leaping walk from a fixed
// per-lane seed, or the lane's step sequence with glide and trigger quantise. Owned by the
// control engine, one per lane; audio thread only (reset from prepareToPlay).
class LaneDirection final
{
public:
    // The codes of the lane's "direction" parameter, as EngineSettings::Lane::direction holds them.
    using Direction = LaneDirections::Value;
    using enum LaneDirections::Value;

    // Lanes 1 to 4 walk from these, so every fresh walk of a lane makes the same decisions.
    static constexpr std::array<std::uint32_t, 4> walkSeeds { 0xB08303B9u, 0xF91E26D1u, 0xD0EE7B05u, 0x56D81C87u };

    // One lane and one tick, as the lane engine prepares it.
    struct Input
    {
        double lanePosition = 0.0; // P: lane clock's absolute position x multiplier + phase, in cycles
        double previousLanePosition = 0.0; // F: the same at the previous tick; == P after a restart
        double forwardValue = 0.0; // V: the forward place in the drawing
        bool forwardWrapped = false; // W: P crossed a whole cycle since the last tick, no restart
        double loopStart = 0.0;
        double loopEnd = 1.0;
        bool restarted = false;
        double beatPosition = 0.0;
        int direction = forward;
    };

    struct Result
    {
        double position = 0.0; // share of the drawing to sample
        bool wrapped = false;
        bool newDriftTarget = false;
        int step = -1; // the sequence step playing, -1 unless in stepSequence
    };

    // lane 0..3 picks the walk seed (out-of-range lanes use the nearest).
    explicit LaneDirection (int lane) noexcept;

    // Forgets the running walk and sequence; the seed and the walk's random state stay.
    void reset() noexcept;

    // Inline for the forward direction, which is most lanes' and needs nothing but the input.
    Result advance (const Input& input, const LaneSequence& sequence) noexcept
    {
        if (input.direction != forward)
            return advanceOther (input, sequence);

        return advanceForward (input.forwardValue, input.forwardWrapped);
    }

    // advance() for the forward direction, from the two fields of the input it reads.
    Result advanceForward (double forwardValue, bool forwardWrapped) noexcept
    {
        settleForward();

        Result result;
        result.position = forwardValue;
        result.wrapped = forwardWrapped;
        return result;
    }

    // What advanceForward leaves behind, the same at every forward tick: a lane that goes forward
    // for a whole block settles once, then takes its clock's place and wrap as they are.
    void settleForward() noexcept
    {
        sequenceStarted = false;
        currentStep = -1;
        walkActive = false;
    }

    // The place in the drawing for a lane position while sequencing; sets currentStep.
    double phaseAt (double position, const LaneSequence& sequence) noexcept;

    // A sequencing tick asks phaseAt for its previous position, which the tick before asked for
    // as its own, with the same held step. That answer is kept for the next tick, but only while
    // the sequence stays the same: the control engine forgets it at every block (and a lone tick
    // before it runs), since a new snapshot may bring another sequence.
    void forgetKeptPlace() noexcept { placeKept = false; }

    std::uint32_t walkSeed = walkSeeds[0];
    std::uint32_t walkRandom = 1;
    bool walkActive = false;
    int walkMode = meander;
    double walkPosition = 0.0;
    double nextTurn = 0.0;
    double walkLastAbsolute = 0.0;
    double walkLastBeat = 0.0;
    int walkDirection = 1;
    int currentStep = -1;
    bool sequenceStarted = false;
    double sequencePosition = 0.0;
    double glideOffset = 0.0;
    double glideRemaining = 0.0;
    double glideStart = 0.0;
    double glideLength = 0.0;
    int sequenceClock = 3; // lane clock choice index; 3 is x1
    double triggerGrid = 0.0; // beats; 0 is Off
    double triggerGridInverse = 0.0; // ExactMath::exactInverse (triggerGrid)
    std::int64_t heldStep = 0;
    double heldStepStart = 0.0;
    std::int64_t gridIndex = 0;
    double gridLastBeat = 0.0;

private:
    bool placeKept = false;
    double keptPlaceAt = 0.0;
    double keptPlace = 0.0;

    double keepPlace (double position, double place) noexcept
    {
        placeKept = true;
        keptPlaceAt = position;
        keptPlace = place;
        return place;
    }

    Result advanceOther (const Input& input, const LaneSequence& sequence) noexcept;
    Result walk (const Input& input) noexcept;
    Result playSequence (const Input& input, const LaneSequence& sequence) noexcept;
    void startWalk (const Input& input, Result& result) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneDirection)
};
