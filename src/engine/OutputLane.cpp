/*
 * Turns a lane's settings into a Plan, writes CCs into the MIDI buffer, and plays the ticks that
 * the inline path passes on. The plan's route and inUse together decide whether a tick stays
 * inline or comes through playOutOfLine. What goes out is remembered in lastMain, lastSplit and
 * lastPolarity, and later ticks compare against these to stay silent while nothing changes. A step
 * that sends has to report it, since endTick uses that to hold back the next tick.
 */
#include "OutputLane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
// The largest float below 1: a draw of 2^32 - 1 would round up to 1 and push the target past +1.
constexpr float largestDraw = 0.99999988f;

// At or after incomingEnd no event in the buffer lies after sampleOffset, so the CC goes last,
// where addEvent would put it after searching the buffer from the start. The bytes are addEvent's.
void sendCc (juce::MidiBuffer& midi, int channel, int cc, int value, int sampleOffset, int incomingEnd) noexcept
{
    // The low four bits hold the channel counted from 0, so channel 3 gives 0xB2.
    const juce::uint8 bytes[3] { static_cast<juce::uint8> (0xB0 + std::clamp (channel - 1, 0, 15)),
                                 static_cast<juce::uint8> (cc & 0x7F),
                                 static_cast<juce::uint8> (std::clamp (value, 0, 127)) };

    if (sampleOffset < incomingEnd)
    {
        midi.addEvent (bytes, 3, sampleOffset);
        return;
    }

    const auto start = midi.data.size();
    // MidiBuffer keeps an event as a 32-bit position, a 16-bit length and the bytes, unpadded: 4 +
    // 2 + 3 = 9 bytes here, hence the unaligned writes. Appending keeps the buffer sorted only
    // while the offsets of successive calls never decrease.
    midi.data.insertMultiple (start, 0, static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16) + sizeof (bytes)));
    auto* d = midi.data.begin() + start;
    juce::writeUnaligned<juce::int32> (d, sampleOffset);
    juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), static_cast<juce::uint16> (sizeof (bytes)));
    std::memcpy (d + sizeof (juce::int32) + sizeof (juce::uint16), bytes, sizeof (bytes));
}

std::size_t laneIndex (int lane) noexcept
{
    return static_cast<std::size_t> (std::clamp (lane, 0, 3));
}

} // namespace

const std::array<float, 128> OutputLane::ccShares = []
{
    std::array<float, 128> shares {};

    for (size_t i = 0; i < shares.size(); ++i)
        shares[i] = static_cast<float> (i) / ccScale;

    return shares;
}();

OutputLane::Plan OutputLane::planFor (const EngineSettings::Lane& lane, bool audible) noexcept
{
    Plan p;
    // A split CC equal to the main CC counts as no split, and the lane plays through the single
    // mapping.
    p.split = lane.splitCc >= 0 && lane.splitCc != lane.cc;
    p.splitCc = p.split ? lane.splitCc : -1;
    p.smoothing = lane.smoothMs > 0.0f;

    // Being off or unheard outranks the rest. Smoothing, a split or a polarity CC rules out
    // mainOnly, because playMainOnly only jumps to its target and sends the main CC.
    if (! lane.enabled || ! audible)
        p.route = Route::unheard;
    else if (! p.smoothing && ! p.split && lane.polarityCc < 0)
        p.route = Route::mainOnly;
    else
        p.route = Route::full;

    p.normalises = lane.bipolar == LanePolarity::unipolar;
    p.invert = lane.invert;
    p.source = lane.source;
    p.channel = lane.channel;
    p.cc = lane.cc;
    p.polarityCc = lane.polarityCc;
    // Without a polarity CC, the -1 here and the empty key below equal a forgotten SentCc, so
    // beginTick finds nothing to settle.
    p.polarityValue = lane.polarityCc < 0 ? -1 : (lane.bipolar == LanePolarity::bipolar ? 127 : 0);
    p.mainKey = SentCc::keyOf (p.channel, p.cc);
    p.splitKey = SentCc::keyOf (p.channel, p.splitCc);
    p.polarityKey = lane.polarityCc < 0 ? SentCc {}.key() : SentCc::keyOf (p.channel, p.polarityCc);
    p.coefficient = p.smoothing ? Smoother::coefficientFor (lane.smoothMs) : 0.0f;
    p.low = static_cast<float> (lane.min);
    p.span = static_cast<float> (lane.max - lane.min);
    p.amount = lane.amount;
    p.centre = lane.bipolar == LanePolarity::bipolar ? 0.5f : 0.0f;
    // Bipolar swings about the middle: amount 0.5 and share 1 give (1 - 0.5) * 0.5 + 0.5 = 0.75 of
    // the span. Otherwise a negative amount starts from the top: amount -1 takes share 0 to 1 and
    // share 1 to 0.
    p.offset = lane.bipolar == LanePolarity::bipolar ? 0.5f : (lane.amount < 0.0f ? 1.0f : 0.0f);
    return p;
}

void OutputLane::send (SentCc& last, std::uint64_t key, int value, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept
{
    // Undoes SentCc::keyOf: channel in the low word, CC in the high word.
    const auto channel = static_cast<int> (static_cast<std::uint32_t> (key));
    const auto cc = static_cast<int> (static_cast<std::uint32_t> (key >> 32));
    sendCc (midi, channel, cc, value, sampleOffset, incomingEnd);
    last = { channel, cc, value };
}

// smoothMs is a divisor and must be above 0; planFor calls this only while smoothing. For 100 ms
// the result is 1 - e^-0.03, about 0.0296 per tick.
float OutputLane::Smoother::coefficientFor (float smoothMs) noexcept
{
    // One tick per millisecond, so the glide covers 95 % (e^-3 left) of a step in smoothMs ticks.
    return static_cast<float> (1.0 - std::exp (-3.0 / (static_cast<double> (smoothMs) * 1000.0 / 1000.0)));
}

void OutputLane::Drift::newTarget() noexcept
{
    // The mask keeps the state to 48 bits. The draw takes the upper 32, as the low bits of such a
    // generator repeat after short periods.
    state = (state * 0x5DEECE66Dull + 11u) & ((std::uint64_t { 1 } << 48) - 1);
    const auto bits = static_cast<std::uint32_t> ((state >> 16) & 0xFFFFFFFFu);
    const auto u = std::min (static_cast<float> (static_cast<double> (bits) * 0x1.0p-32), largestDraw);
    target = 2.0f * u - 1.0f;
}

OutputLane::OutputLane (int lane) noexcept
{
    drift.state = driftSeeds[laneIndex (lane)];
}

void OutputLane::reset() noexcept
{
    output.valid = false;
    // splitActive is not reset, so a mainOnly plan has to play in full once to settle it. Dropping
    // the readouts bit matches display.clear below.
    inUse = othersMayBeInUse; // the split CC's state stays
    lastMain.forget();
    lastSplit.forget();
    lastPolarity.forget();
    sendGap = 2;
    drift.target = 0.0f;
    drift.value = 0.0f;
    hold.holdValid = false;
    hold.holdGrid = std::numeric_limits<std::int64_t>::min();
    display.clear();
    displayValid.store (false, std::memory_order_relaxed);
    currentStep.store (-1, std::memory_order_relaxed);
}

void OutputLane::playOutOfLine (const Plan& plan, const EngineSettings::Lane& lane, const ShapeSample& sample, bool newDriftTarget,
                                float driftAmount, juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd) noexcept
{
    if (plan.route == Route::unheard)
    {
        playUnheard (plan, lane, sample, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd);
        return;
    }

    // A mainOnly plan comes here while inUse is not 0, and playing in full settles what is left
    // over. If the send gap or the room blocks the release of a split CC, lastSplit stays set and
    // the lane keeps coming here until it goes out.
    playInFull (plan, lane, sample, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd);
    const auto others = splitActive || lastSplit.cc >= 0 || lastPolarity.cc >= 0;
    inUse = static_cast<std::uint8_t> ((inUse & readoutsInUse) | (others ? othersMayBeInUse : 0));
}

void OutputLane::playUnheard (const Plan& plan, const EngineSettings::Lane& lane, const ShapeSample& sample, bool newDriftTarget,
                              float driftAmount, juce::MidiBuffer& midi, int sampleOffset, std::int64_t midiRoom, int incomingEnd) noexcept
{
    updateDisplay (sample, plan.coefficient, false);
    auto sent = false;
    const auto maySend = beginTick (plan, newDriftTarget, driftAmount, midi, sampleOffset, midiRoom, incomingEnd, sent);

    // When the lane is heard again, its output jumps to the first target instead of gliding from
    // an old value.
    output.valid = false;

    // A lane that is off sends its values again once switched on, even unchanged ones; one that is
    // merely unheard remembers them and later sends only a difference.
    if (! lane.enabled)
    {
        lastMain.forget();
        lastSplit.forget();
    }

    auto shown = 0.0f;

    // 0.5 is what playInFull publishes for a split lane with no swing.
    if (lane.enabled && lane.splitCc >= 0)
        shown = lane.splitCc == lane.cc ? 0.0f : 0.5f;

    publishedOutput.store (shown, std::memory_order_relaxed);
    endTick (maySend, sent);
}

bool OutputLane::settlePolarity (const Plan& plan, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept
{
    if (plan.polarityCc < 0)
    {
        lastPolarity.forget();
        return false;
    }

    send (lastPolarity, plan.polarityKey, plan.polarityValue, midi, sampleOffset, incomingEnd);
    // Once this CC has been sent, a later mainOnly plan must play in full first, so that
    // lastPolarity is forgotten.
    inUse |= othersMayBeInUse;
    return true;
}

bool OutputLane::settleSplit (const Plan& plan, int min, bool maySend, juce::MidiBuffer& midi, int sampleOffset, int incomingEnd) noexcept
{
    // With a split the smoother holds a signed swing around 0, without one the main CC's value, so
    // a glide must not run on across the switch.
    if (plan.split != splitActive)
        output.valid = false;

    inUse |= othersMayBeInUse;
    splitActive = plan.split;

    // When sending is not allowed, lastSplit is kept, so splitSettled stays false and a later tick
    // tries again.
    if (! maySend || lastSplit.cc < 0)
        return false;

    if (splitActive && lastSplit.channel == plan.channel && lastSplit.cc == plan.splitCc)
        return false;

    auto sent = false;

    // With min 0 and main CC 20, a split CC 21 last sent at 64 gets a 0. If 21 has become the main
    // CC on the same channel, nothing goes out here and sendIfChanged takes it from there.
    if ((lastSplit.channel != plan.channel || lastSplit.cc != plan.cc) && lastSplit.value != min)
    {
        sendCc (midi, lastSplit.channel, lastSplit.cc, min, sampleOffset, incomingEnd);
        sent = true;
    }

    // Forgetting it makes playInFull send a new split CC's value whatever the old one was.
    lastSplit.forget();
    return sent;
}
