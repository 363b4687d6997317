#pragma once

#include "ShapeSampler.h"
#include "params/EngineSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

// The output side of one lane: the drift wander, the quantise hold, the smoothing of the CC value
// and of the editor's readouts, and the last CCs sent, so that a value goes out only when it
// changes. The control engine owns four and drives them once per tick on the audio thread; the
// editor reads only the published values (relaxed atomics, any thread).
class OutputLane final
{
public:
    // A one-pole glide on the CC scale that reaches 95 % of a step in `smoothMs` ticks (ms).
    struct Smoother
    {
        float value = 0.0f;
        float coefficient = 0.0f;
        float msInUse = -1.0f; // the smoothMs the coefficient was computed for
        bool valid = false;    // false: the next target is taken at once

        // Inline: every lane calls it at least once a tick.
        float process (float target, float smoothMs) noexcept
        {
            if (! (smoothMs > 0.0f) || ! valid)
            {
                value = target;
                valid = true;
                return value;
            }

            if (! juce::exactlyEqual (smoothMs, msInUse))
                setTime (smoothMs);

            value += (target - value) * coefficient;

            if (std::abs (target - value) < 0.001f)
                value = target;

            return value;
        }

        void setTime (float smoothMs) noexcept;
    };

    // The last CC sent on one of the lane's outputs; -1 everywhere for none.
    struct SentCc
    {
        int channel = -1;
        int cc = -1;
        int value = -1;

        void forget() noexcept { *this = {}; }
        bool operator== (const SentCc&) const = default;
    };

    // A slow random wander that moves to a new target at loop wraps, restarts and direction turns.
    struct Drift
    {
        std::uint64_t state = 0; // 48-bit linear congruential generator, never reset
        float target = 0.0f;     // -1..1
        float value = 0.0f;

        void newTarget() noexcept;

        void glide (float amount) noexcept
        {
            // 1 - e^-0.02: a time constant of 50 ticks. At drift 100 % the wander spans 0.2 of the range.
            value += (target * amount * 0.2f - value) * 0.0198013f;
        }
    };

    // A sample held on a beat grid while the lane quantises.
    struct SampleHold
    {
        ShapeSample held;
        std::int64_t holdGrid = std::numeric_limits<std::int64_t>::min();
        bool holdValid = false;
    };

    // Smoothed x, y and wave for the canvas readouts, on the CC scale.
    struct DisplaySmoothing
    {
        Smoother x, y, wave;
        bool lastGestureValid = false;

        void clear() noexcept { x.valid = y.valid = wave.valid = false; }
    };

    // Lanes 1 to 4 drift from these, so a lane's wander is the same in every instance.
    static constexpr std::array<std::uint64_t, 4> driftSeeds { 0x5EED01u, 0x5EED02u, 0x5EED03u, 0x5EED04u };

    // Each lane sends at most four CCs in a tick of 9 bytes of MIDI storage each.
    static constexpr int bytesPerTick = 36;

    // lane 0..3 picks the drift seed (out-of-range lanes use the nearest).
    explicit OutputLane (int lane) noexcept;

    // After prepareToPlay: sends everything again, drift back to the centre (its generator runs
    // on), the hold and the readouts empty, and a send allowed at once.
    void reset() noexcept;

    // The output side of one lane tick, in one call: the readouts for the canvas (smoothed only
    // while the lane plays), the drift (to a new target first when newDriftTarget), then the
    // sample mapped through the lane's settings and what changed sent (the polarity CC, a
    // released split CC, the main and split CCs) at sampleOffset, within midiRoom bytes of the
    // buffer and at most one batch every two ticks. incomingEnd is the time of the last event the
    // buffer came into the block with (the lanes add theirs in time order). Audio thread; never
    // allocates while the buffer has the room that prepareToPlay reserved.
    void play (const EngineSettings::Lane& lane, const ShapeSample& sample, bool audible, bool newDriftTarget,
               float driftAmount, juce::MidiBuffer& midi, int sampleOffset, int midiRoom, int incomingEnd) noexcept;

    // Whether the lane may send at this tick, room allowing: not at the tick after one that sent.
    bool maySendNow() const noexcept { return sendGap >= 2; }

    // A tick at which the lane may not send, and whose values nothing reads (see maySendNow): it
    // only counts towards the gap, as emit would.
    void skipSilentTick() noexcept
    {
        jassert (! maySendNow());
        sendGap = std::min (sendGap, 1) + 1;
    }

    Smoother output;
    bool splitActive = false;
    SentCc lastMain, lastSplit, lastPolarity;
    int sendGap = 0; // ticks since the lane last sent; it may send when this is at least 2

    Drift drift;
    SampleHold hold;
    DisplaySmoothing display;

    // Published for the editor.
    std::atomic<float> publishedOutput { 0.0f }; // share 0..1 of the CC range
    std::atomic<float> lanePosition { 0.0f };    // share 0..1 of the drawing the lane sampled
    std::atomic<int> currentStep { -1 };         // the sequence step playing; -1 unless sequencing
    std::atomic<float> displayX { 0.0f }, displayY { 0.0f }, displayWave { 0.0f };
    std::atomic<bool> displayValid { false };

private:
    bool appendsAtEnd = false; // this tick's CCs go after everything in the buffer

    // play()'s parts, inlined into it.
    void updateDisplay (const ShapeSample& sample, float smoothMs, bool playing) noexcept;
    void emit (const EngineSettings::Lane& lane, const ShapeSample& sample, bool audible,
               juce::MidiBuffer& midi, int sampleOffset, int midiRoom, int incomingEnd) noexcept;
    void write (const EngineSettings::Lane& lane, const ShapeSample& sample, bool audible,
                juce::MidiBuffer& midi, int sampleOffset, bool maySend) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputLane)
};
