#include "engine/OutputLane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
TEST (OutputLane, CcValuesRoundHalfToEvenAndStayInTheRange)
{
    struct Row
    {
        const char* name;
        float y;
        int expected;
    };

    const Row rows[] {
        { "a tie below goes up to even", 63.5f, 64 },
        { "a tie above goes down to even", 64.5f, 64 },
        { "the tie at the bottom goes to 0", 0.5f, 0 },
        { "the tie at the top goes to 126", 126.5f, 126 },
        { "just under a tie goes down", 3.49999976f, 3 },
        { "just over a tie goes up", 3.50000024f, 4 },
        { "past the top clamps", 127.6f, 127 },
        { "far past the top clamps", 1.0e9f, 127 },
        { "below the bottom clamps", -0.6f, 0 },
        { "far below clamps", -1.0e9f, 0 },
        { "negative zero", -0.0f, 0 },
        { "infinity", std::numeric_limits<float>::infinity(), 127 },
        { "minus infinity", -std::numeric_limits<float>::infinity(), 0 },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (OutputLane::toCcValue (row.y), row.expected);
    }
}

// Every few thousandth float across and beyond the CC range, against the rule itself: the
// nearest integer with ties to even (the default rounding mode), into 0..127.
TEST (OutputLane, CcValuesFollowNearestEvenAcrossTheRange)
{
    const auto from = std::bit_cast<std::uint32_t> (130.0f);
    auto mismatches = 0;

    for (auto sign : { 0u, 0x80000000u })
    {
        for (std::uint32_t bits = 0; bits <= from; bits += 997)
        {
            const auto y = std::bit_cast<float> (bits | sign);
            const auto expected = std::clamp (static_cast<int> (std::nearbyint (y)), 0, 127);

            if (OutputLane::toCcValue (y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "y = " << y << " gave " << OutputLane::toCcValue (y) << ", expected " << expected;
        }
    }

    EXPECT_EQ (mismatches, 0);
}
} // namespace

namespace
{
struct SentCcRow
{
    int channel = 0;
    int cc = 0;
    int value = 0;

    bool operator== (const SentCcRow&) const = default;
};

// One lane played on its own, a tick at a time, at sample offset 0 of a fresh buffer each tick.
struct LanePlayer
{
    OutputLane out { 0 };
    EngineSettings::Lane lane;
    ShapeSample sample;

    LanePlayer()
    {
        out.reset();
        sample.gestureValid = true;
        sample.x = sample.y = 0.5f;
        sample.xRange = sample.yRange = sample.xyRange = { 0.0f, 1.0f };
    }

    std::vector<SentCcRow> tick()
    {
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        out.play (OutputLane::planFor (lane, true), lane, sample, false, 0.0f, midi, 0, 256, 0);
        std::vector<SentCcRow> sent;

        for (const auto m : midi)
        {
            const auto msg = m.getMessage();
            sent.push_back ({ msg.getChannel(), msg.getControllerNumber(), msg.getControllerValue() });
        }

        return sent;
    }

    // A tick at which the lane may send, after one at which it may not if need be.
    std::vector<SentCcRow> settle()
    {
        if (! out.maySendNow())
            tick();

        return tick();
    }
};

// A lane that takes up more than its main CC and goes back to the main CC alone looks after what
// was in use: the split CC let go, the polarity CC forgotten so that it goes out again when it
// comes back, the readouts taken afresh when smoothing comes back. The quick way a lane with its
// main CC alone plays must not skip any of it.
TEST (OutputLane, BackToTheMainCcAloneLooksAfterWhatWasInUse)
{
    {
        SCOPED_TRACE ("split CC");
        LanePlayer p;
        p.sample.x = 0.0f; // the lower half of the swing: the split CC high
        EXPECT_EQ (p.tick(), (std::vector<SentCcRow> { { 1, 20, 0 } }));
        p.settle();
        p.lane.splitCc = 40;
        EXPECT_EQ (p.settle(), (std::vector<SentCcRow> { { 1, 40, 127 } }));
        p.lane.splitCc = -1;
        EXPECT_EQ (p.settle(), (std::vector<SentCcRow> { { 1, 40, 0 } })) << "let go at the lane's min";
        EXPECT_TRUE (p.settle().empty());
        p.lane.splitCc = 40;
        EXPECT_EQ (p.settle(), (std::vector<SentCcRow> { { 1, 40, 127 } }));
    }
    {
        SCOPED_TRACE ("polarity CC");
        LanePlayer p;
        EXPECT_EQ (p.tick(), (std::vector<SentCcRow> { { 1, 20, 64 } }));
        p.settle();
        p.lane.polarityCc = 106;
        EXPECT_EQ (p.settle(), (std::vector<SentCcRow> { { 1, 106, 0 } }));
        p.lane.polarityCc = -1;
        EXPECT_TRUE (p.settle().empty());
        EXPECT_TRUE (p.settle().empty());
        p.lane.polarityCc = 106;
        EXPECT_EQ (p.settle(), (std::vector<SentCcRow> { { 1, 106, 0 } })) << "forgotten, so sent again";
    }
    {
        SCOPED_TRACE ("smoothed readouts");
        LanePlayer p;
        p.settle();
        p.lane.smoothMs = 50.0f;
        p.tick();
        p.sample.x = 1.0f;
        p.tick();
        EXPECT_LT (p.out.displayX.load(), 1.0f) << "glides";
        p.lane.smoothMs = 0.0f;
        p.settle();
        EXPECT_FALSE (p.out.displayValid.load());
        p.sample.x = 0.25f;
        p.settle();
        p.lane.smoothMs = 50.0f;
        p.tick();
        EXPECT_TRUE (p.out.displayValid.load());
        EXPECT_EQ (p.out.displayX.load(), 0.25f) << "taken afresh, not glided from the old value";
    }
}

// With no drift a lane's wander stays exactly at the centre, so that the CCs are those of the
// drawing alone; raised, it wanders, and back at 0 it glides home.
TEST (OutputLane, DriftRestsExactlyAtTheCentreUntilRaised)
{
    OutputLane out (1);
    out.reset();

    for (int i = 0; i < 100; ++i)
    {
        if (i % 10 == 0)
            out.drift.newTarget();

        out.drift.glide (0.0f);
    }

    EXPECT_EQ (std::bit_cast<std::uint32_t> (out.drift.value), 0u) << "+0, not merely near it";

    for (int i = 0; i < 500; ++i)
        out.drift.glide (1.0f);

    EXPECT_NEAR (out.drift.value, out.drift.target * 0.2f, 1.0e-3f);
    const auto wandered = out.drift.value;

    for (int i = 0; i < 50; ++i)
        out.drift.glide (0.0f);

    EXPECT_LT (std::abs (out.drift.value), std::abs (wandered) * 0.5f);
}
} // namespace
