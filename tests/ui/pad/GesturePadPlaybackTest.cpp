#include "engine/ShapeSampler.h"
#include "params/ParamIDs.h"
#include "ui/support/ProcessorFixture.h"
#include "ui/pad/GesturePad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// The road of one drawn stroke, on a real processor running blocks: while the pen is down lane 1's
// CC follows the live cursor, and once the pen is up the engine loops the stroke it recorded.
namespace
{
using namespace UiTest;

constexpr int laneCc = 20; // lane 1's default CC, on channel 1

class GesturePadPlayback : public ProcessorFixture
{
protected:
    GesturePadPlayback()
    {
        drawOnEmptyTovrel (0); // a new stroke is appended to what the engine holds: start from nothing

        // Lane 1 reads X straight through: bipolar at full amount over 0..127, so a value v of the
        // drawing goes out as 127 v rounded, with no smoothing, delay or drift.
        setPlain (ParamIDs::lane (0, "enable"), 1.0f);
        setPlain (ParamIDs::lane (0, "source"), 0.0f);
        setPlain (ParamIDs::lane (0, "polarity"), 1.0f);
        setPlain (ParamIDs::lane (0, "min"), 0.0f);
        setPlain (ParamIDs::lane (0, "max"), 127.0f);
        setPlain (ParamIDs::lane (0, "amount"), 100.0f);
        setPlain (ParamIDs::lane (0, "smooth"), 0.0f);
        setPlain (ParamIDs::lane (0, "delay"), 0.0f);
        setPlain (ParamIDs::drift, 0.0f);
        setPlain (ParamIDs::lane (0, "tovrel"), 0.0f);

        // Free at 1 Hz: one loop is 1000 ticks, one a block.
        setPlain (ParamIDs::timing, 0.0f);
        setPlain (ParamIDs::rate, 1.0f);
        prepare (48000.0, 48);

        pad = std::make_unique<GesturePad> (services());
        pad->setBounds (0, 0, 235, 223);
    }

    ~GesturePadPlayback() override { pad.reset(); }

    static std::vector<int> laneValues (const juce::MidiBuffer& midi)
    {
        std::vector<int> values;
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (m.isController() && m.getChannel() == 1 && m.getControllerNumber() == laneCc)
                values.push_back (m.getControllerValue());
        }
        return values;
    }

    // Lane 1's mapping of a drawing value, before rounding to the CC scale.
    static float mapped (float x) { return 127.0f * x; }

    std::unique_ptr<GesturePad> pad;
};

TEST_F (GesturePadPlayback, TheLaneFollowsThePenThenLoopsTheRecordedStroke)
{
    const auto ms = 200;
    const auto from = pad->valueToScreen ({ 0.1f, 0.5f });
    const auto to = pad->valueToScreen ({ 0.9f, 0.3f });
    Mouse mouse (*pad);

    // During the drag: each millisecond the pen moves, a block runs and the recorder takes a sample.
    mouse.down (from);
    int followed = 0;
    for (int k = 1; k <= ms; ++k)
    {
        mouse.drag (from + (to - from) * (static_cast<float> (k) / static_cast<float> (ms)));
        const auto penX = liveCursor().getX();

        for (const auto value : laneValues (runBlock (48)))
        {
            ASSERT_NEAR (static_cast<float> (value), mapped (penX), 0.501f) << "ms " << k;
            ++followed;
        }

        advancePen (1.0);
    }
    mouse.up (to);

    EXPECT_GE (followed, ms / 4) << "the CC kept up with the pen";
    EXPECT_TRUE (controller().getHistory().undoCount() > 0);
    EXPECT_EQ (newestUndoLabel(), "Draw Stroke");

    const auto stroke = activeGesture().x;
    ASSERT_EQ (stroke.size(), static_cast<size_t> (ms + 1));

    // After the release: over one loop every CC sent is the stroke at the lane's position.
    int sent = 0, lowest = 127, highest = 0;
    for (int tick = 0; tick < 1000; ++tick)
    {
        const auto values = laneValues (runBlock (48));
        const auto position = proc().getEngine().lanes[0].lanePosition.load();

        for (const auto value : values)
        {
            ASSERT_NEAR (static_cast<float> (value), mapped (ShapeSampler::interpolate (stroke, position)), 0.51f)
                << "tick " << tick << " at " << position;
            lowest = std::min (lowest, value);
            highest = std::max (highest, value);
            ++sent;
        }
    }

    EXPECT_GE (sent, 100);
    EXPECT_LE (lowest, juce::roundToInt (mapped (0.1f)) + 1) << "the loop passed the stroke's start";
    EXPECT_GE (highest, juce::roundToInt (mapped (0.9f)) - 1) << "and its end";
    EXPECT_FALSE (liveCursor().penDown.load());
}
} // namespace
