/*
 * Checks how Params::Reader turns the raw values of the parameter tree into an EngineSettings
 * struct. Values arrive by two routes: set() goes through the parameter, so its range applies, and
 * setRaw() writes straight into the tree's stored value, so the reader's own rounding and clamping
 * are put to work. A test then calls read() and compares fields in engine units, such as shares of
 * 1 instead of percent and beats instead of list indices. IDs count lanes from 1, while the arrays
 * in the settings count from 0.
 */
#include "params/Params.h"

#include "ParamTestProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class ParamsReaderTest : public ::testing::Test
{
protected:
    // As a host would: through the parameter, so its range and grid apply.
    void set (const juce::String& id, float plainValue)
    {
        // convertTo0to1 is needed because the host call takes a normalised value, not a plain one.
        auto* param = processor.parameters.getParameter (id);
        ASSERT_NE (param, nullptr) << id;
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    }

    // Behind the parameter's back, as a stale or odd stored value could leave it.
    void setRaw (const juce::String& id, float rawValue)
    {
        // This atomic is what the reader reads, and storing into it neither clamps nor snaps the
        // number.
        auto* raw = processor.parameters.getRawParameterValue (id);
        ASSERT_NE (raw, nullptr) << id;
        raw->store (rawValue);
    }

    ParamTestProcessor processor;
    // Must stay below the processor: members are initialised in order of declaration, and the
    // reader is built from the processor's tree.
    Params::Reader reader { processor.parameters };
};
} // namespace

TEST_F (ParamsReaderTest, FreshInstanceReadsTheDefaults)
{
    // Fields are spelled out here instead of being left to the struct's own defaults, so a change
    // to either the layout or the struct shows up.
    EngineSettings expected;
    expected.clock = ClockSettings {}; // synced, 1 Hz, 4 beats, 0..1, no swing on 1/16
    expected.loopLengthIndex = 12;
    expected.retriggerSource = 2;
    expected.retriggerHold = 0;
    expected.retriggerButton = false;
    expected.triggerNotes = { -1, -1, -1, -1 };
    expected.drift = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        auto& lane = expected.lanes[(size_t) i];
        lane.enabled = i == 0;
        lane.source = 2;
        lane.channel = 1;
        // CC and engine are the defaults that differ by lane besides the enable: lane 1 gets CC 20
        // and engine 0, lane 4 gets CC 23 and engine 3.
        lane.cc = 20 + i;
        lane.min = 0;
        lane.max = 127;
        lane.amount = 1.0f;
        lane.delayMs = 0;
        lane.smoothMs = 0.0f;
        lane.bipolar = 0;
        lane.invert = false;
        lane.clockMultiplier = 1.0;
        lane.phase = 0.0;
        lane.quantiseBeats = 0.0;
        lane.direction = 0;
        lane.engine = i;
        lane.splitCc = -1;
        lane.polarityCc = -1;
    }
    expected.engineModes = { 0, 0, 0, 0 };
    expected.loopWindows = { { { 0.0, 1.0 }, { 0.0, 1.0 }, { 0.0, 1.0 }, { 0.0, 1.0 } } };
    expected.audibleMask = 15;

    const auto settings = reader.read();
    // The clock and the lanes are compared on their own first so that a failure names the part;
    // the comparison of the whole struct then covers the remaining fields.
    EXPECT_EQ (settings.clock, expected.clock);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (settings.lanes[i], expected.lanes[i]) << "lane " << i + 1;
    EXPECT_EQ (settings, expected);
}

TEST_F (ParamsReaderTest, GlobalsConvertToEngineUnits)
{
    set ("timing", 0.0f);
    set ("rate", 2.5f);
    set ("swingAmount", 100.0f);
    set ("swingGrid", 0.0f);
    set ("loopLength", 25.0f);
    set ("retriggerSource", 3.0f);
    set ("retriggerMode", 1.0f);
    set ("retrigger", 1.0f);
    set ("drift", 50.0f);
    set ("lane2_mode", 1.0f);
    set ("lane4_trigNote", 60.0f);
    set ("lane1_loopStart", 80.0f);
    set ("lane1_loopEnd", 20.0f);

    auto settings = reader.read();
    EXPECT_FALSE (settings.clock.synced);
    EXPECT_DOUBLE_EQ (settings.clock.rateHz, 2.5);
    // The percentage is scaled by 0.99, so full swing stays just below 1, and 50 % gives 0.495.
    EXPECT_DOUBLE_EQ (settings.clock.swing, 0.99);
    // Item 0 of the swing grid is 1/8, half a beat; item 1 is 1/16, a quarter of a beat.
    EXPECT_DOUBLE_EQ (settings.clock.swingUnitBeats, 0.5);
    EXPECT_EQ (settings.loopLengthIndex, 25);
    EXPECT_EQ (settings.retriggerSource, 3);
    EXPECT_EQ (settings.retriggerHold, 1);
    EXPECT_TRUE (settings.retriggerButton);
    EXPECT_FLOAT_EQ (settings.drift, 0.5f);
    EXPECT_EQ (settings.engineModes, (std::array<int, 4> { 0, 1, 0, 0 }));
    EXPECT_EQ (settings.triggerNotes, (std::array<int, 4> { -1, -1, -1, 60 }));
    // A window whose start lies past its end is passed on as it is.
    EXPECT_NEAR (settings.loopWindows[0].start, 0.8, 1.0e-6);
    EXPECT_NEAR (settings.loopWindows[0].end, 0.2, 1.0e-6);
    EXPECT_EQ (settings.loopWindows[1], (EngineSettings::LoopWindow { 0.0, 1.0 }));

    set ("swingAmount", 50.0f);
    EXPECT_NEAR (reader.read().clock.swing, 0.495, 1.0e-9);

    // The reader fills every field but the audibility, which the processor owns.
    EXPECT_EQ (reader.read().audibleMask, 15);
}

TEST_F (ParamsReaderTest, LaneChoicesPickTheirTableValues)
{
    struct Case
    {
        const char* name;
        float clock, quantise, direction;
        double multiplier, beats;
        int value;
    };
    // Clock and quantise are indices into tables. Clock 0 is /8, so 0.125, and 6 is x8. Quantise 1
    // is a whole note of 4 beats and 6 is 1/32, or 0.125 beats, while 0 switches it off with 0
    // beats. A direction is passed on as its own index.
    const Case cases[] {
        { "first items", 0.0f, 0.0f, 0.0f, 0.125, 0.0, 0 },
        { "last items", 6.0f, 6.0f, 5.0f, 8.0, 0.125, 5 },
        { "middle items", 3.0f, 1.0f, 2.0f, 1.0, 4.0, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set ("lane3_clock", c.clock);
        set ("lane3_quantise", c.quantise);
        set ("lane3_direction", c.direction);
        const auto lane = reader.read().lanes[2];
        EXPECT_DOUBLE_EQ (lane.clockMultiplier, c.multiplier);
        EXPECT_DOUBLE_EQ (lane.quantiseBeats, c.beats);
        EXPECT_EQ (lane.direction, c.value);
    }

    set ("lane3_enable", 1.0f);
    set ("lane3_invert", 1.0f);
    set ("lane3_polarity", 1.0f);
    set ("lane3_amount", -50.0f);
    set ("lane3_phase", 25.0f);
    set ("lane3_smooth", 120.0f);
    set ("lane3_delay", 5000.0f);
    // Lane 3 uses engine 2 by default, so choosing 0 proves that the choice is read and not
    // derived from the lane number.
    set ("lane3_tovrel", 0.0f);
    set ("lane3_splitCc", 64.0f);
    set ("lane3_min", 100.0f);
    set ("lane3_max", 10.0f);
    const auto lane = reader.read().lanes[2];
    EXPECT_TRUE (lane.enabled);
    EXPECT_TRUE (lane.invert);
    EXPECT_EQ (lane.bipolar, 1);
    // Amount keeps its sign when it goes from percent to a share, unlike delay and smoothing,
    // which stay in milliseconds.
    EXPECT_FLOAT_EQ (lane.amount, -0.5f);
    EXPECT_NEAR (lane.phase, 0.25, 1.0e-6);
    EXPECT_FLOAT_EQ (lane.smoothMs, 120.0f);
    EXPECT_EQ (lane.delayMs, 5000);
    EXPECT_EQ (lane.engine, 0);
    EXPECT_EQ (lane.splitCc, 64);
    // Nothing reorders a minimum above its maximum.
    EXPECT_EQ (lane.min, 100);
    EXPECT_EQ (lane.max, 10);
}

TEST_F (ParamsReaderTest, OddRawValuesAreRoundedAndClamped)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        float raw;
        int loopLength, source, channel, cc, delay, engine, splitCc, triggerNote, retriggerSource;
        double multiplier;
    };
    // One raw number goes into ten parameters, and each clamps it to its own range: 3.5 rounds to
    // 4, but source stops at 2 and engine at 3. A value of 2.5 gives 2, where rounding halves up
    // would give 3. NaN lands on the lower end, which is 1 for the channel and -1 for the split CC
    // and trigger note. Infinity and NaN have no int value, so they must be caught before the
    // conversion.
    const Case cases[] {
        { "ties go to even, down", 2.5f, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0.5 },
        { "ties go to even, up", 3.5f, 4, 2, 4, 4, 4, 3, 4, 4, 3, 2.0 },
        { "far above", 1.0e9f, 25, 2, 16, 127, 5000, 3, 127, 127, 3, 8.0 },
        { "infinity", inf, 25, 2, 16, 127, 5000, 3, 127, 127, 3, 8.0 },
        { "below", -3.0f, 0, 0, 1, 0, 0, 0, -1, -1, 0, 0.125 },
        { "minus infinity", -inf, 0, 0, 1, 0, 0, 0, -1, -1, 0, 0.125 },
        { "NaN", nan, 0, 0, 1, 0, 0, 0, -1, -1, 0, 0.125 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto* id : { "loopLength", "lane1_source", "lane1_channel", "lane1_cc", "lane1_delay",
                                "lane1_tovrel", "lane1_splitCc", "lane1_trigNote", "retriggerSource", "lane1_clock" })
            setRaw (id, c.raw);

        const auto settings = reader.read();
        const auto& lane = settings.lanes[0];
        EXPECT_EQ (settings.loopLengthIndex, c.loopLength);
        EXPECT_EQ (lane.source, c.source);
        EXPECT_EQ (lane.channel, c.channel);
        EXPECT_EQ (lane.cc, c.cc);
        EXPECT_EQ (lane.delayMs, c.delay);
        EXPECT_EQ (lane.engine, c.engine);
        EXPECT_EQ (lane.splitCc, c.splitCc);
        EXPECT_EQ (settings.triggerNotes[0], c.triggerNote);
        EXPECT_EQ (settings.retriggerSource, c.retriggerSource);
        // The rounded value is an index here, so clamping also keeps the table access in bounds:
        // 2.5 picks entry 2, which is 0.5, and 3.5 picks entry 4, which is 2.
        EXPECT_DOUBLE_EQ (lane.clockMultiplier, c.multiplier);
    }

    // Shares clamp to 0..1 and a NaN counts as 0.
    setRaw ("swingAmount", 250.0f);
    setRaw ("lane2_phase", -40.0f);
    setRaw ("lane2_smooth", 900.0f);
    auto settings = reader.read();
    // 250 % is first held at a share of 1 and then scaled by 0.99.
    EXPECT_DOUBLE_EQ (settings.clock.swing, 0.99);
    EXPECT_DOUBLE_EQ (settings.lanes[1].phase, 0.0);
    // Smoothing is a time, not a share, so its limit is 500 ms.
    EXPECT_FLOAT_EQ (settings.lanes[1].smoothMs, 500.0f);

    setRaw ("swingAmount", nan);
    setRaw ("lane2_phase", nan);
    setRaw ("lane2_smooth", nan);
    settings = reader.read();
    EXPECT_DOUBLE_EQ (settings.clock.swing, 0.0);
    EXPECT_DOUBLE_EQ (settings.lanes[1].phase, 0.0);
    EXPECT_FLOAT_EQ (settings.lanes[1].smoothMs, 0.0f);

    // Two-way choices compare the rounded value, so an odd value is neither item.
    setRaw ("timing", 2.0f);
    setRaw ("lane1_mode", 2.0f);
    setRaw ("swingGrid", -1.0f);
    settings = reader.read();
    // Sync and engine type test for item 1, so 2 reads as free running and as type 0. The swing
    // grid tests for item 0, so -1 falls to the 1/16 grid of 0.25 beats.
    EXPECT_FALSE (settings.clock.synced);
    EXPECT_EQ (settings.engineModes[0], 0);
    EXPECT_DOUBLE_EQ (settings.clock.swingUnitBeats, 0.25);
}

TEST_F (ParamsReaderTest, ReadMakesNoAllocation)
{
    set ("lane2_enable", 1.0f);
    EngineSettings settings;
    // Starts at -1 so that a count that was never taken cannot pass as zero.
    std::int64_t allocations = -1;
    {
        // The inner scope ends the counting before the expectations run, as those may allocate
        // themselves. The settings live outside it so that they can still be checked.
        AllocationCounter counter;
        settings = reader.read();
        allocations = counter.allocations();
    }
    EXPECT_EQ (allocations, 0);
    // Shows that the counted read did fetch the values.
    EXPECT_TRUE (settings.lanes[1].enabled);
}
