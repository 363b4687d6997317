#pragma once

#include "ShapeSampler.h"
#include "params/EngineSettings.h"
#include "params/ParamChoices.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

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
        float coefficient = 0.0f; // the last glide's
        bool valid = false;       // false: the next target is taken at once

        // The glide's coefficient for a smoothMs above 0; the plan keeps it, so that a tick
        // needs no exp, nor a compare to find it in place.
        static float coefficientFor (float smoothMs) noexcept;

        // One tick of the glide with a coefficientFor the lane's smoothMs.
        forcedinline float glide (float target, float coefficientToUse) noexcept
        {
            if (! valid)
                return jump (target);

            coefficient = coefficientToUse;
            value += (target - value) * coefficient;

            if (std::abs (target - value) < 0.001f)
                value = target;

            return value;
        }

        // glide() without smoothing.
        float jump (float target) noexcept
        {
            value = target;
            valid = true;
            return value;
        }
    };

    // The last CC sent on one of the lane's outputs; -1 everywhere for none.
    struct SentCc
    {
        int channel = -1;
        int cc = -1;
        int value = -1;

        void forget() noexcept { *this = {}; }
        bool operator== (const SentCc&) const = default;

        // The channel and CC as one word, compared in one go.
        static std::uint64_t keyOf (int channel, int cc) noexcept
        {
            return static_cast<std::uint32_t> (channel) | static_cast<std::uint64_t> (static_cast<std::uint32_t> (cc)) << 32;
        }

        // keyOf (channel, cc) read as the word it is in memory.
        std::uint64_t key() const noexcept
        {
            static_assert (offsetof (SentCc, channel) == 0 && offsetof (SentCc, cc) == 4 && std::endian::native == std::endian::little);
            std::uint64_t k;
            std::memcpy (&k, this, sizeof (k));
            return k;
        }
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
            // With no drift, a wander at +0 (it starts there and never turns -0: a sum is -0 only
            // of two -0s) stays there bit for bit, the target being finite; most lanes never drift.
            if ((std::bit_cast<std::uint32_t> (value) | std::bit_cast<std::uint32_t> (amount)) == 0)
                return;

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

    // How a plan plays: inline in full; inline with the main CC alone (on, heard, unsmoothed,
    // without a split or polarity CC) while the lane has nothing else in use; or out of line (off
    // or not heard).
    enum class Route : std::uint8_t
    {
        mainOnly,
        full,
        unheard
    };

    // What a lane's ticks take from its settings and whether its engine is heard, worked out
    // again only when those change (the control engine keeps it with the block's other facts).
    struct Plan
    {
        Route route = Route::unheard;
        bool split = false;        // a split CC apart from the main one
        bool smoothing = false;    // smoothMs > 0
        bool normalises = true;    // unipolar: the drawing's extent fills the range
        bool invert = false;
        int source = 0;
        int channel = 1;
        int cc = 20;
        int splitCc = -1;          // -1 unless split
        int polarityCc = -1;       // -1: none to send
        int polarityValue = -1;    // -1 unless polarityCc
        float coefficient = 0.0f;  // Smoother::coefficientFor (smoothMs) while smoothing
        float low = 0.0f;          // min, on the CC scale
        float span = 127.0f;       // max - min
        float amount = 1.0f;
        float centre = 0.0f;       // the swing is (v - centre) * amount + offset of the span
        float offset = 0.0f;
        // SentCc::keyOf the channel and each CC; without a polarity CC, a forgotten SentCc's.
        std::uint64_t mainKey = 0, splitKey = 0, polarityKey = SentCc {}.key();

        bool operator== (const Plan&) const = default;
    };

    static Plan planFor (const EngineSettings::Lane& lane, bool audible) noexcept;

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
    // buffer came into the block with (the lanes add theirs in time order). plan is planFor
    // (lane, audible). Audio thread; never allocates while the buffer has the room that
    // prepareToPlay reserved. driftStill: neither driftAmount nor the wander has left +0, so the
    // wander stays there (see Drift::glide) and mapping may take it as 0; block processing knows it
    // for a whole block and says so, to spare every tick the look.
    //
    // Inline: every lane calls it nearly every tick, and most ticks send nothing. A lane that is
    // off or not heard, whose split CC changed since it last played, or that comes to play its
    // main CC alone with more in use still, goes out of line.
    forcedinline void play (const Plan& plan, const EngineSettings::Lane& lane, const ShapeSample& sample, bool newDriftTarget,
                            float driftAmount, juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd,
                            bool driftStill = false) noexcept
    {
        if (plan.route == Route::mainOnly && inUse == 0)
            playMainOnly (plan, sample, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd, driftStill);
        else if (plan.route == Route::full)
            playInFull (plan, lane, sample, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd, driftStill);
        else
            playOutOfLine (plan, lane, sample, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd);
    }

    // A value on the CC scale as the CC sent: the nearest integer, ties to even, then into 0..127.
    // NaN, which no valid input makes, reads as 0. Any thread.
    static int toCcValue (float y) noexcept
    {
#if JUCE_INTEL
        // Into 0..127 first, where rounding stays inside: a value outside rounds to the same end
        // as it would clamped after, and NaN fails the compare to 0. The conversion rounds as the
        // float sum below does (in the current rounding mode, ties to even by default).
        const auto aboveZero = y > 0.0f ? y : 0.0f;
        return _mm_cvtss_si32 (_mm_set_ss (aboveZero < 127.0f ? aboveZero : 127.0f));
#else
        const auto clamped = std::clamp (y, -1.0f, 128.0f);

        if (std::isnan (y))
            return 0;

        // Every float in -1..128 is exact in double and rounds the same in float: adding 2^23 leaves
        // no bits below the point, ties to even, as the double form's 2^52 does.
        const auto magnitude = std::abs (clamped);
        const auto rounded = std::copysign ((magnitude + 8388608.0f) - 8388608.0f, clamped);
        return std::clamp (static_cast<int> (rounded), 0, 127);
#endif
    }

    // Whether the lane may send at this tick, room allowing: not at the tick after one that sent.
    bool maySendNow() const noexcept { return sendGap >= 2; }

    // A tick at which the lane may not send, and whose values nothing reads (see maySendNow): it
    // only counts towards the gap, as play would.
    void skipSilentTick() noexcept
    {
        jassert (! maySendNow());
        sendGap = std::min (sendGap, 1) + 1;
    }

    Smoother output;
    bool splitActive = false;
    // What besides the main CC the lane may have in use, as bits: none lets a mainOnly plan play
    // the main CC alone. readoutsInUse: a display smoother may hold a value; othersMayBeInUse:
    // a split CC or a polarity CC may be, until a tick that plays in full finds neither.
    static constexpr std::uint8_t readoutsInUse = 1, othersMayBeInUse = 2;
    std::uint8_t inUse = othersMayBeInUse;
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
    // What every tick does before mapping its sample: the drift (to a new target first when
    // newDriftTarget), then, room and send gap allowing, the polarity CC, by which the mapping
    // device inside Live learns whether the lane swings both ways; it goes out whether or not
    // the lane is on. Returns whether the lane may send at this tick.
    forcedinline bool beginTick (const Plan& plan, bool newDriftTarget, float driftAmount, juce::MidiBuffer& midi,
                                 int sampleOffset, std::int64_t midiRoom, int incomingEnd, bool& sent, bool driftStill = false) noexcept
    {
        const auto maySend = moveDrift (newDriftTarget, driftAmount, midi, midiRoom, driftStill);

        // Without a polarity CC the plan's is the forgotten one, so that the one compare finds
        // both in place, the CC sent or the one sent forgotten.
        if (maySend && ! (plan.polarityValue == lastPolarity.value && plan.polarityKey == lastPolarity.key()))
            sent = settlePolarity (plan, midi, sampleOffset, incomingEnd) || sent;

        return maySend;
    }

    // play() for a lane on and heard, everything that may be in use looked after.
    forcedinline void playInFull (const Plan& plan, const EngineSettings::Lane& lane, const ShapeSample& sample, bool newDriftTarget,
                                  float driftAmount, juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd,
                                  bool driftStill = false) noexcept
    {
        updateDisplay (sample, plan.coefficient, plan.smoothing);
        auto sent = false;
        const auto maySend = beginTick (plan, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd, sent, driftStill);

        if (float share = 0.0f; ! mapped (plan, sample, share, driftStill))
        {
            // Nothing to play: the last output stays.
        }
        else
        {
            if (! splitSettled (plan))
                sent = settleSplit (plan, lane.min, maySend, midi, sampleOffset, incomingEnd) || sent;

            if (! plan.split)
            {
                const auto target = mainTarget (plan, share);
                const auto out = toCcValue (plan.smoothing ? output.glide (target, plan.coefficient) : output.jump (target));
                publishedOutput.store (ccShares[static_cast<std::size_t> (out)], std::memory_order_relaxed);

                if (maySend)
                    sent = sendIfChanged (lastMain, plan.mainKey, out, midi, sampleOffset, incomingEnd) || sent;
            }
            else
            {
                // The upper half of the swing raises the main CC from min, the lower half the split CC.
                const auto swing = (2.0f * share - 1.0f) * plan.amount * ccScale;
                const auto y = plan.smoothing ? output.glide (swing, plan.coefficient) : output.jump (swing);
                publishedOutput.store (0.5f + y * 0.5f / ccScale, std::memory_order_relaxed);

                if (maySend)
                {
                    const auto main = toCcValue (std::max (y, 0.0f) * plan.span / ccScale + plan.low);
                    const auto low = toCcValue (std::max (-y, 0.0f) * plan.span / ccScale + plan.low);
                    sent = sendIfChanged (lastMain, plan.mainKey, main, midi, sampleOffset, incomingEnd) || sent;
                    sent = sendIfChanged (lastSplit, plan.splitKey, low, midi, sampleOffset, incomingEnd) || sent;
                }
            }
        }

        endTick (maySend, sent);
    }

    // The drift (to a new target first when newDriftTarget); returns whether the lane may send
    // at this tick.
    forcedinline bool moveDrift (bool newDriftTarget, float driftAmount, const juce::MidiBuffer& midi, std::int64_t midiRoom,
                                 bool driftStill) noexcept
    {
        if (newDriftTarget)
            drift.newTarget();

        if (! driftStill)
            drift.glide (driftAmount);

        // A room past anything a buffer holds leaves the compare to the compiler.
        return static_cast<std::int64_t> (midi.data.size()) <= midiRoom - bytesPerTick
               && maySendNow();
    }

    // play() for a mainOnly plan while the lane has nothing else in use: what the rest of
    // playInFull does comes to nothing then.
    forcedinline void playMainOnly (const Plan& plan, const ShapeSample& sample, bool newDriftTarget, float driftAmount,
                                    juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd,
                                    bool driftStill) noexcept
    {
        displayValid.store (false, std::memory_order_relaxed);
        const auto maySend = moveDrift (newDriftTarget, driftAmount, midi, midiRoom, driftStill);
        auto sent = false;

        if (float share = 0.0f; mapped (plan, sample, share, driftStill))
        {
            const auto out = toCcValue (output.jump (mainTarget (plan, share)));
            publishedOutput.store (ccShares[static_cast<std::size_t> (out)], std::memory_order_relaxed);

            if (maySend)
                sent = sendIfChanged (lastMain, plan.mainKey, out, midi, sampleOffset, incomingEnd);
        }

        endTick (maySend, sent);
    }

    // The main CC's value on the CC scale for a share of the swing, before any smoothing.
    static float mainTarget (const Plan& plan, float share) noexcept
    {
        const auto s = (share - plan.centre) * plan.amount + plan.offset; // v - 0 is v: unipolar needs no branch
        return plan.low + plan.span * s;
    }

    // After a tick that sent anything the lane skips one: at most one batch every 2 ms. A tick
    // that might have sent had a gap of at least 2, and keeps 2.
    void endTick (bool maySend, bool sent) noexcept
    {
        sendGap = sent ? 1 : (maySend ? 2 : std::min (sendGap, 1) + 1);
    }

    // value / 127 for every CC value, as the published output reads it.
    static const std::array<float, 128> ccShares;

    // The sample as a share 0..1 of the lane's swing, drift and inversion in; false when it holds
    // nothing to play.
    forcedinline bool mapped (const Plan& plan, const ShapeSample& sample, float& share, bool driftStill) const noexcept
    {
        float v = 0.0f;
        ShapeCurves::Range range;

        if (! picked (plan.source, sample, v, range))
            return false;

        if (plan.normalises)
            v = normalise (v, range);

        // A still wander is +0, which the sum keeps adding: a -0 comes out +0 either way.
        v = clampUnit (v + (driftStill ? 0.0f : drift.value));

        if (plan.invert)
            v = 1.0f - v;

        share = v;
        return true;
    }

    // The value the lane's source reads from the sample, and the drawing's range of it; false
    // when the sample holds nothing to play.
    forcedinline static bool picked (int source, const ShapeSample& sample, float& v, ShapeCurves::Range& range) noexcept
    {
        if (sample.gestureValid)
        {
            switch (source)
            {
                case static_cast<int> (LaneSource::X): v = sample.x; range = sample.xRange; break;
                case static_cast<int> (LaneSource::Y): v = sample.y; range = sample.yRange; break;
                default: v = (sample.x + sample.y) * 0.5f; range = sample.xyRange; break;
            }

            return true;
        }

        if (! sample.waveValid)
            return false;

        v = sample.wave;
        range = sample.waveRange;
        return true;
    }

    // Whether the split CC is as the plan has it, so that playing needs neither a switch between
    // the two mappings nor a split CC let go.
    bool splitSettled (const Plan& plan) const noexcept
    {
        return splitActive == plan.split
               && (lastSplit.cc < 0 || (lastSplit.cc == plan.splitCc && lastSplit.channel == plan.channel));
    }

    // The stretch of a unipolar lane: the drawing's own extent fills the output range.
    static float normalise (float v, const ShapeCurves::Range& range) noexcept
    {
        const auto span = range.max - range.min;

        if (! (span >= 0.000001f))
            return 0.5f;

        return clampUnit ((v - range.min) / span);
    }

    // std::clamp (v, 0.0f, 1.0f), NaN and -0 alike.
    static float clampUnit (float v) noexcept
    {
#if JUCE_INTEL
        // maxss and minss give their second operand unless the first is beyond it, as std::clamp's
        // compares do; the compiler will not make them of the compares themselves.
        return _mm_cvtss_f32 (_mm_min_ss (_mm_set_ss (1.0f), _mm_max_ss (_mm_setzero_ps(), _mm_set1_ps (v))));
#else
        return std::clamp (v, 0.0f, 1.0f);
#endif
    }

    // Sends now unless it is what `last` says went out, and remembers it; true if it sent. key is
    // the output's channel and CC (see Plan). The compare inline, the sending not: most ticks
    // send nothing.
    forcedinline static bool sendIfChanged (SentCc& last, std::uint64_t key, int value, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept
    {
        if (value == last.value && key == last.key())
            return false;

        send (last, key, value, midi, sampleOffset, incomingEnd);
        return true;
    }

    static void send (SentCc& last, std::uint64_t key, int value, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept;

    // play() for a lane that is off or whose engine is not heard, or whose plan is mainOnly while
    // the lane may have more in use.
    void playOutOfLine (const Plan& plan, const EngineSettings::Lane& lane, const ShapeSample& sample, bool newDriftTarget,
                        float driftAmount, juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd) noexcept;

    // play() for a lane that is off or whose engine is not heard: it sends only the polarity CC.
    void playUnheard (const Plan& plan, const EngineSettings::Lane& lane, const ShapeSample& sample, bool newDriftTarget,
                      float driftAmount, juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd) noexcept;

    // Sends the plan's polarity CC, or forgets the one sent when the plan has none; true if it sent.
    bool settlePolarity (const Plan& plan, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept;

    // Takes the split CC to what the plan has: a change between one mapping and two starts the
    // output glide afresh, and a split CC no longer in use is let go at the lane's min, unless it
    // is now the lane's main CC, which takes over from here. Returns whether it sent.
    bool settleSplit (const Plan& plan, int min, bool maySend, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept;

    // The canvas readouts; smoothed (only ever with a plan's coefficient while smoothing) while
    // the lane plays.
    forcedinline void updateDisplay (const ShapeSample& sample, float coefficient, bool smoothed) noexcept
    {
        if (! smoothed)
        {
            // What the gesture last was matters only while a smoother holds a value, and
            // smoothers that are clear need no clearing: most lanes never smooth.
            if ((inUse & readoutsInUse) != 0)
            {
                display.clear();
                inUse &= static_cast<std::uint8_t> (~readoutsInUse);
            }

            displayValid.store (false, std::memory_order_relaxed);
            return;
        }

        if (sample.gestureValid != display.lastGestureValid)
            display.clear();

        display.lastGestureValid = sample.gestureValid;
        inUse |= readoutsInUse;
        displayValid.store (true, std::memory_order_relaxed);

        if (sample.gestureValid)
        {
            displayX.store (display.x.glide (sample.x * ccScale, coefficient) / ccScale, std::memory_order_relaxed);
            displayY.store (display.y.glide (sample.y * ccScale, coefficient) / ccScale, std::memory_order_relaxed);
        }

        if (sample.waveValid)
            displayWave.store (display.wave.glide (sample.wave * ccScale, coefficient) / ccScale, std::memory_order_relaxed);
    }

    static constexpr float ccScale = 127.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputLane)
};
