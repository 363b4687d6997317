/*
 * Feeds ControlEngine::runLane one tick at a time with a hand-built drawing and playhead step, and
 * compares the controller messages and published values with results worked out by hand. The clock
 * and processBlock are left out, so the position, beat, restart and wrap of a tick are exactly
 * what the test passes in. The engine remembers things between ticks, such as the last sent value,
 * the pause after a send, the glide and the held sample, so the order and number of ticks matter
 * and some calls are there only to let the pause pass. The last tests check the drift generator
 * and the interpolation directly.
 */
#include "engine/ControlEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct Cc
{
    int channel = 0; // 1..16
    int cc = 0;
    int value = 0;
    int offset = 0;

    // Compares all four members, so a whole-vector comparison also fails on a wrong offset, an
    // extra message or a different order.
    bool operator== (const Cc&) const = default;
};

// Keeps the buffer's order. JUCE places events of equal offset in the order they were added, so
// the result also shows which controller a lane sent first.
std::vector<Cc> ccsOf (const juce::MidiBuffer& midi)
{
    std::vector<Cc> out;

    for (const auto m : midi)
    {
        const auto msg = m.getMessage();

        if (msg.isController())
            out.push_back ({ msg.getChannel(), msg.getControllerNumber(), msg.getControllerValue(), m.samplePosition });
    }

    return out;
}

// A gesture whose samples are exact binary fractions, so the normalised values are exact too:
// x runs 0.25, 0.375, 0.5, 0.625, 0.75 (range 0.25..0.75), sampled at positions 0, 1/4 .. 1,
// which normalise to 0, 1/4, 1/2, 3/4, 1.
std::unique_ptr<ShapeSnapshot> gestureSnapshot()
{
    auto snap = std::make_unique<ShapeSnapshot>();
    auto& c = snap->curves[0];
    c.x = { 0.25f, 0.375f, 0.5f, 0.625f, 0.75f };
    c.y = { 0.75f, 0.625f, 0.5f, 0.375f, 0.25f };
    c.xRange = { 0.25f, 0.75f };
    c.yRange = { 0.25f, 0.75f };
    // y mirrors x, so x + y is 1 at every sample and half the sum stays at 0.5.
    c.xyRange = { 0.5f, 0.5f };
    return snap;
}

// A flat LFO wave at the given level on engine 1 (index 1), raw range 0..1 for a bipolar lane.
void addFlatWave (ShapeSnapshot& snap, float level)
{
    auto& c = snap.curves[1];
    const WaveShape wave ({ { 0.0f, level, 0.0f }, { 1.0f, level, 0.0f } });
    c.points = wave.points();
    c.wave = PreparedWave (wave);
    // The range has no width, so a unipolar lane has nothing to stretch the level over; a bipolar
    // lane uses the level as it is.
    c.waveRange = { level, level };
}

PlayheadStep stepAt (double position, bool restarted = false, double beat = 0.0)
{
    PlayheadStep s;
    // Previous and current are equal, so the step itself carries no movement. The wrap flag keeps
    // its default; a test that needs a wrap sets it afterwards.
    s.value = s.previousValue = position;
    s.absolute = s.previousAbsolute = position;
    s.restarted = restarted;
    s.beatPosition = beat;
    return s;
}

// Lane 1 reading engine 1's gesture on X, everything else at its defaults.
EngineSettings xLaneSettings()
{
    EngineSettings s;
    s.lanes[0].source = 0;
    s.lanes[0].engine = 0;
    // Mode 0 plays the gesture and mode 1 the wave, which matches the gesture on curve 0 and the
    // flat wave on curve 1.
    s.engineModes = { 0, 1, 0, 1 };
    return s;
}

class LaneFixture : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare (48000.0, 480); }

    // One tick of lane 1; returns what it sent.
    std::vector<Cc> tick (double position, bool restarted = false, double beat = 0.0)
    {
        // A new buffer for each tick, so the result holds this tick's messages alone and the room
        // check starts from an empty buffer.
        juce::MidiBuffer midi;
        // The final 7 is the sample offset of the tick, which is why the expected messages end in
        // 7.
        engine.runLane (0, *snapshot, settings, stepAt (position, restarted, beat), midi, 7);
        return ccsOf (midi);
    }

    // One tick that may send (a tick without sending before it lets the send gap pass).
    std::vector<Cc> send (double position)
    {
        // When this tick falls in the pause after a send, the second one is past it. An empty
        // result therefore means the lane had nothing to send, not that it was waiting.
        auto out = tick (position);

        if (! out.empty())
            return out;

        return tick (position);
    }

    ControlEngine engine;
    std::unique_ptr<ShapeSnapshot> snapshot = gestureSnapshot();
    EngineSettings settings = xLaneSettings();
};
} // namespace

// Unipolar amounts scale from the bottom: half of 1 is 0.5, so 63.5 sends 64. Bipolar amounts
// scale around the centre: 0.75 becomes 0.5 + 0.25 * 0.5 = 0.625, so 79.375 sends 79. Bipolar
// invert gives 1 - 0.75 = 0.25, so 31.75 sends 32.
TEST_F (LaneFixture, MapsTheDrawingThroughPolarityInvertAmountAndRange)
{
    struct Row
    {
        const char* name;
        int bipolar;
        bool invert;
        float amount;
        int min, max;
        double position;
        int expected;
    };

    // Unipolar lanes stretch x 0.25..0.75 over 0..1 (v = position); bipolar lanes use raw x.
    const Row rows[] {
        { "unipolar middle rounds 63.5 to even", 0, false, 1.0f, 0, 127, 0.5, 64 },
        { "unipolar top of the drawing", 0, false, 1.0f, 0, 127, 1.0, 127 },
        { "unipolar bottom of the drawing", 0, false, 1.0f, 0, 127, 0.0, 0 },
        { "negative amount turns it over", 0, false, -1.0f, 0, 127, 1.0, 0 },
        { "negative amount, bottom", 0, false, -1.0f, 0, 127, 0.0, 127 },
        { "half amount", 0, false, 0.5f, 0, 127, 1.0, 64 },
        { "invert", 0, true, 1.0f, 0, 127, 0.25, 95 },
        { "inside a range", 0, false, 1.0f, 10, 20, 0.5, 15 },
        { "min above max inverts the range", 0, false, 1.0f, 100, 20, 1.0, 20 },
        { "bipolar uses the raw value", 1, false, 1.0f, 0, 127, 1.0, 95 },
        { "bipolar half amount", 1, false, 0.5f, 0, 127, 1.0, 79 },
        { "bipolar invert", 1, true, 1.0f, 0, 127, 1.0, 32 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Preparing again clears what the previous row left in the lane. Otherwise the pause after
        // its send would swallow this row's only tick.
        engine.prepare (48000.0, 480);
        auto& lane = settings.lanes[0];
        lane.bipolar = row.bipolar;
        lane.invert = row.invert;
        lane.amount = row.amount;
        lane.min = row.min;
        lane.max = row.max;

        const auto out = tick (row.position);
        ASSERT_EQ (out.size(), 1u);
        EXPECT_EQ (out[0], (Cc { 1, 20, row.expected, 7 }));
        // The published value is the sent one over 127, not its place between min and max: 15 in
        // the range 10..20 publishes 15 / 127.
        EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), static_cast<float> (row.expected) / 127.0f);
    }
}

TEST_F (LaneFixture, BipolarWaveAtHalfAmount)
{
    addFlatWave (*snapshot, 1.0f);
    settings.lanes[0].engine = 1;
    settings.lanes[0].bipolar = 1;
    settings.lanes[0].amount = 0.5f;

    // s = (1 - 0.5) * 0.5 + 0.5 = 0.75, so 95.25 sends 95.
    EXPECT_EQ (tick (0.3), (std::vector<Cc> { { 1, 20, 95, 7 } }));
}

TEST_F (LaneFixture, FlatDrawingGivesAUnipolarLaneTheMiddle)
{
    addFlatWave (*snapshot, 0.9f);
    settings.lanes[0].engine = 1;
    // Without a width to stretch over, the level 0.9 counts as 0.5, so 63.5 sends 64 rather than
    // the 114 of the raw level.
    EXPECT_EQ (tick (0.3), (std::vector<Cc> { { 1, 20, 64, 7 } }));
}

TEST_F (LaneFixture, SendsOnlyChangesAndSkipsTheTickAfterSending)
{
    EXPECT_EQ (tick (0.5).size(), 1u);
    EXPECT_TRUE (tick (1.0).empty()) << "the tick after a send sends nothing";
    EXPECT_EQ (tick (1.0), (std::vector<Cc> { { 1, 20, 127, 7 } }));
    // This tick is still inside the pause, so only the next one proves that an unchanged value
    // stays unsent.
    EXPECT_TRUE (tick (1.0).empty());
    EXPECT_TRUE (tick (1.0).empty()) << "an unchanged value is not sent again";

    // A lane switched off and on sends its value again.
    settings.lanes[0].enabled = false;
    // The lane has to run a tick while off to forget its last value; a flag flipped and restored
    // between ticks would go unnoticed.
    EXPECT_TRUE (tick (1.0).empty());
    settings.lanes[0].enabled = true;
    EXPECT_EQ (tick (1.0), (std::vector<Cc> { { 1, 20, 127, 7 } }));
}

TEST_F (LaneFixture, ChannelAndControllerGoIntoTheMessage)
{
    settings.lanes[0].channel = 16;
    settings.lanes[0].cc = 74;
    // A first value of 0 goes out too, so a lane that has sent nothing must not count as having
    // sent 0.
    EXPECT_EQ (tick (0.0), (std::vector<Cc> { { 16, 74, 0, 7 } }));
}

TEST_F (LaneFixture, SilencedEngineOrEmptyDrawingSendsNothing)
{
    // One bit per engine, engine 0 in the lowest: 0x0e silences just the engine this lane reads.
    settings.audibleMask = 0x0e;
    EXPECT_TRUE (send (0.5).empty());
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 0.0f);

    settings.audibleMask = 0x0f;
    EXPECT_EQ (send (0.5).size(), 1u);

    // An empty gesture keeps the last output.
    snapshot->curves[0] = {};
    EXPECT_TRUE (send (1.0).empty());
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 64.0f / 127.0f);
}

TEST_F (LaneFixture, SplitCarriesTheLowerHalfOfTheSwing)
{
    settings.lanes[0].splitCc = 30;

    // Above the centre the main controller takes (0.75 - 0.5) * 2 = 0.5 of its range, 63.5 rounded
    // to 64, and the split rests at 0. Below it the roles swap.
    EXPECT_EQ (tick (0.75), (std::vector<Cc> { { 1, 20, 64, 7 }, { 1, 30, 0, 7 } }));
    // With a split the published value is the place in the whole swing, not the main controller's
    // 64 / 127.
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 0.75f);

    tick (0.25);
    EXPECT_EQ (tick (0.25), (std::vector<Cc> { { 1, 20, 0, 7 }, { 1, 30, 64, 7 } }));
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 0.25f);

    // Switching the split off lets CC 30 go back to min once; the main CC takes the whole value.
    settings.lanes[0].splitCc = -1;
    tick (0.25);
    // The released controller goes out before the main one, which now carries 0.25 * 127 = 31.75,
    // rounded to 32.
    EXPECT_EQ (tick (0.25), (std::vector<Cc> { { 1, 30, 0, 7 }, { 1, 20, 32, 7 } }));
    tick (0.25);
    EXPECT_TRUE (tick (0.25).empty());
}

TEST_F (LaneFixture, SplitOnTheMainControllerIsNoSplit)
{
    settings.lanes[0].splitCc = 20;
    EXPECT_EQ (tick (1.0), (std::vector<Cc> { { 1, 20, 127, 7 } }));

    // A silenced lane with a split shows the centre, or 0 when the split is its own CC; a lane
    // that is off shows 0.
    settings.audibleMask = 0;
    tick (1.0);
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 0.0f);
    settings.lanes[0].splitCc = 31;
    tick (1.0);
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 0.5f);
    settings.lanes[0].enabled = false;
    tick (1.0);
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 0.0f);
}

TEST_F (LaneFixture, SmoothingGlidesNinetyFivePercentInItsTime)
{
    settings.lanes[0].smoothMs = 100.0f;
    // The first value is taken without a glide, which gives the curve below a known start at 0.
    tick (0.0); // takes 0 at once

    for (int i = 0; i < 100; ++i)
        tick (1.0);

    // 127 * (1 - e^-3) after 100 ticks of the coefficient 1 - e^-0.03.
    EXPECT_NEAR (engine.lanes[0].output.coefficient, 0.029554f, 1.0e-6f);
    EXPECT_NEAR (engine.lanes[0].output.value, 127.0f * (1.0f - std::exp (-3.0f)), 0.01f);
    EXPECT_NEAR (engine.lanes[0].output.value, 120.68f, 0.01f);

    // An unchanged target settles exactly.
    for (int i = 0; i < 1000; ++i)
        tick (1.0);

    // The comparison is exact: a tick closes only about 3 % of the remaining gap, so the glide has
    // to end by landing on its target.
    EXPECT_EQ (engine.lanes[0].output.value, 127.0f);
}

TEST_F (LaneFixture, QuantiseHoldsTheSampleUntilTheNextGridLine)
{
    settings.lanes[0].quantiseBeats = 1.0;

    EXPECT_EQ (tick (0.0, false, 0.1), (std::vector<Cc> { { 1, 20, 0, 7 } }));
    tick (1.0, false, 0.5);
    EXPECT_TRUE (tick (1.0, false, 0.9).empty()) << "held until beat 1";
    // The lane publishes the position of the held sample, 0, although the playhead is already at
    // 1.
    EXPECT_FLOAT_EQ (engine.lanes[0].lanePosition.load(), 0.0f);

    EXPECT_EQ (tick (1.0, false, 1.0), (std::vector<Cc> { { 1, 20, 127, 7 } }));

    // A restart takes a fresh sample inside the same grid cell.
    tick (0.5, false, 1.2);
    EXPECT_TRUE (tick (0.5, false, 1.3).empty());
    EXPECT_EQ (tick (0.5, true, 1.4), (std::vector<Cc> { { 1, 20, 64, 7 } }));
}

TEST_F (LaneFixture, PolarityControllerGoesOutOnceEvenWhenTheLaneIsOff)
{
    settings.lanes[0].enabled = false;
    settings.lanes[0].polarityCc = 106;
    settings.lanes[0].bipolar = 1;

    EXPECT_EQ (tick (0.5), (std::vector<Cc> { { 1, 106, 127, 7 } }));
    tick (0.5);
    // The sent polarity is remembered while the lane is off, unlike the lane's value, which is
    // forgotten then.
    EXPECT_TRUE (tick (0.5).empty());

    settings.lanes[0].bipolar = 0;
    EXPECT_EQ (tick (0.5), (std::vector<Cc> { { 1, 106, 0, 7 } }));
}

TEST_F (LaneFixture, RoomCheckHoldsBackEventsUntilThereIsRoom)
{
    // One message takes 9 bytes and would fit, but a lane sends only when four, the most it can
    // add in a tick, have room.
    engine.laneMidiRoom = 30; // less than one tick's 36 bytes

    EXPECT_TRUE (tick (1.0).empty());
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 1.0f) << "computed and published all the same";

    engine.laneMidiRoom = 36;
    // The refused tick neither counted as a send nor started the pause, so the value goes out at
    // the first chance.
    EXPECT_EQ (tick (1.0), (std::vector<Cc> { { 1, 20, 127, 7 } }));
}

TEST_F (LaneFixture, LaneReadingTheDrawnEngineFollowsThePenThroughItsDelay)
{
    snapshot->curves[0] = {}; // nothing drawn yet
    snapshot->activeEngine = 0;
    settings.lanes[0].delayMs = 3;
    settings.lanes[0].bipolar = 1; // raw pen value, no stretch over the empty drawing's range

    engine.ringWrite = 10;
    engine.cursorRing[7] = { 0.75f, 0.25f, true };
    // At one tick per millisecond a delay of 3 reads slot 10 - 3 = 7. The newest slot holds
    // another x, so ignoring the delay would send 0 instead of 95.
    engine.cursorRing[10] = { 0.0f, 0.0f, true };

    EXPECT_EQ (tick (0.5), (std::vector<Cc> { { 1, 20, 95, 7 } })) << "0.75 from 3 ticks back";

    // Another engine's lane does not follow the pen.
    snapshot->activeEngine = 1;
    tick (0.5);
    EXPECT_TRUE (tick (0.5).empty());
    // With the pen no longer followed, the lane is back to its empty gesture and keeps its last
    // output.
    EXPECT_FLOAT_EQ (engine.lanes[0].publishedOutput.load(), 95.0f / 127.0f);
}

TEST_F (LaneFixture, DisplayValuesSmoothOnlyWhileTheLanePlays)
{
    settings.lanes[0].smoothMs = 50.0f;
    tick (1.0);
    EXPECT_TRUE (engine.lanes[0].displayValid.load());
    // Display values are raw coordinates, here the last sample (0.75, 0.25), and the first tick
    // takes them without a glide.
    EXPECT_FLOAT_EQ (engine.lanes[0].displayX.load(), 0.75f);
    EXPECT_FLOAT_EQ (engine.lanes[0].displayY.load(), 0.25f);

    tick (0.0);
    EXPECT_GT (engine.lanes[0].displayX.load(), 0.25f) << "glides, does not jump";
    EXPECT_LT (engine.lanes[0].displayX.load(), 0.75f);

    settings.lanes[0].smoothMs = 0.0f;
    tick (0.0);
    EXPECT_FALSE (engine.lanes[0].displayValid.load());
}

TEST_F (LaneFixture, DriftMovesOnlyAtWrapsAndStaysInsideItsSwing)
{
    settings.drift = 1.0f;
    auto& drift = engine.lanes[0].drift;

    for (int i = 0; i < 200; ++i)
        tick (0.5);

    EXPECT_EQ (drift.target, 0.0f) << "no wrap, no new target";
    EXPECT_EQ (drift.value, 0.0f);

    auto wrap = stepAt (0.5);
    wrap.wrapped = true;
    juce::MidiBuffer midi;
    engine.runLane (0, *snapshot, settings, wrap, midi, 0);
    // The seed is fixed, so this draw is the same in every run and cannot happen to be 0.
    EXPECT_NE (drift.target, 0.0f);
    EXPECT_GE (drift.target, -1.0f);
    EXPECT_LT (drift.target, 1.0f);

    for (int i = 0; i < 2000; ++i)
        tick (0.5);

    // Full drift swings by at most 0.2 either way. The 2000 ticks contain no wrap, so the target
    // stands still while the value settles on it.
    EXPECT_NEAR (drift.value, drift.target * 0.2f, 1.0e-4f);
}

TEST (LaneDrift, LargestDrawStaysBelowOne)
{
    // Find the state whose next step has all 32 drawn bits set: next = (s * a + 11) mod 2^48.
    constexpr std::uint64_t a = 0x5DEECE66Dull;
    constexpr std::uint64_t mask = (std::uint64_t { 1 } << 48) - 1;
    // Correct in its lowest bit because a is odd. Each Newton round doubles the number of correct
    // bits, so six rounds give 64, enough for 48. Unsigned overflow does no harm, since 2^48
    // divides 2^64.
    std::uint64_t inverse = 1;

    for (int i = 0; i < 6; ++i)
        inverse = (inverse * (2 - a * inverse)) & mask; // Newton: a * inverse = 1 mod 2^48

    const std::uint64_t next = 0xFFFFFFFFFFFFull;
    OutputLane::Drift drift;
    drift.state = ((next - 11) * inverse) & mask;
    drift.newTarget();

    // Confirms that the inverted step matches the generator's own; otherwise the checks below
    // would be looking at some other draw.
    ASSERT_EQ (drift.state, next);
    // A float has 24 significant bits, so 2^32 - 1 converts to 2^32, and dividing by 2^32 would
    // give exactly 1.
    EXPECT_LT (drift.target, 1.0f) << "a draw of 2^32 - 1 must not round up to 1";
    EXPECT_FLOAT_EQ (drift.target, 2.0f * 0.99999988f - 1.0f);
}

TEST (LaneDrift, EachLaneHasItsOwnFixedSeed)
{
    ControlEngine a, b;

    for (std::size_t l = 0; l < 4; ++l)
    {
        EXPECT_EQ (a.lanes[l].drift.state, OutputLane::driftSeeds[l]);
        a.lanes[l].drift.newTarget();
        b.lanes[l].drift.newTarget();
        EXPECT_EQ (a.lanes[l].drift.target, b.lanes[l].drift.target);
    }

    // Different seeds keep the lanes from drifting in step, while two engines still repeat each
    // other lane by lane.
    EXPECT_NE (a.lanes[0].drift.target, a.lanes[1].drift.target);
}

TEST (LaneSampling, InterpolatesEvenlySpacedValues)
{
    const std::vector<float> v { 0.0f, 1.0f, 0.5f };
    EXPECT_EQ (ShapeSampler::interpolate ({}, 0.3), 0.0f);
    EXPECT_EQ (ShapeSampler::interpolate ({ 0.7f }, 0.3), 0.7f);
    // Three values lie 0.5 apart, so 0.25 is halfway from 0 to 1 and 0.75 halfway from 1 to 0.5.
    EXPECT_FLOAT_EQ (ShapeSampler::interpolate (v, 0.25), 0.5f);
    EXPECT_FLOAT_EQ (ShapeSampler::interpolate (v, 0.75), 0.75f);
    EXPECT_EQ (ShapeSampler::interpolate (v, 1.0), 0.5f);
    // Positions outside 0..1 stop at the nearer end instead of wrapping round.
    EXPECT_EQ (ShapeSampler::interpolate (v, 7.0), 0.5f);
    EXPECT_EQ (ShapeSampler::interpolate (v, -1.0), 0.0f);
    // A NaN passes ordinary range comparisons as false and must not reach the conversion to an
    // index, which would be undefined.
    EXPECT_EQ (ShapeSampler::interpolate (v, std::nan ("")), 0.0f);
}
