/*
 * Checks the small value types behind the shapes: what counts as equal, what the defaults are,
 * which engines are audible and how a mirror axis survives being written as text. Equality covers
 * data that is not currently playing, so a change there still counts as a change.
 */
#include "model/LaneSequence.h"
#include "model/MirrorAxis.h"
#include "model/TovrelAudibility.h"
#include "model/TovrelDrawing.h"

#include <gtest/gtest.h>

TEST (LaneSequence, EqualityIncludesPositionsBeyondTheStepCount)
{
    auto a = LaneSequence::makeDefault();
    auto b = a;
    EXPECT_EQ (a, b);

    b.positions[12] = 0.9f;
    EXPECT_EQ (a.steps, 8);
    EXPECT_NE (a, b);
}

TEST (LaneSequence, DefaultRepeatsEighthsInBothHalves)
{
    const auto s = LaneSequence::makeDefault();
    // The second half repeats the first, so position 9 holds 1/8 just like position 1.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (s.positions[(size_t) i], (float) (i % 8) / 8.0f);

    EXPECT_EQ (s.clock, 3);
    EXPECT_EQ (s.order, 0);
    EXPECT_EQ (s.quantise, 0);
    EXPECT_EQ (s.trigQuantise, 0);
    EXPECT_EQ (s.glide, 0.0f);
}

TEST (TovrelAudibility, AudibleMask)
{
    struct Row { const char* name; std::uint8_t off, solo, audible; };
    // Any solo bit among the low four silences the engines without one. Solo bits above those must
    // not count, or the 0xf0 row would give silence.
    const Row rows[] = {
        { "nothing set", 0, 0, 0x0f },
        { "off beats solo", 0b0001, 0b0011, 0b0010 },
        { "all off", 0b1111, 0, 0 },
        { "high bits ignored", 0xf0, 0xf0, 0x0f },
        { "solo one", 0, 0b0100, 0b0100 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ ((TovrelAudibility { row.off, row.solo }.audibleMask()), row.audible);
    }
}

TEST (TovrelDrawing, EqualityComparesDrawingsAndGrids)
{
    TovrelDrawing a, b;
    a.wave.setPoints ({ { 0, 0.5f, 0 } });
    b.wave.setPoints ({ { 0, 0.5f, 0 } });
    EXPECT_EQ (a, b);

    b.gridY = 4;
    EXPECT_NE (a, b);

    // Copying a again undoes the grid change, so only the point's third value differs.
    b = a;
    b.wave.setPoints ({ { 0, 0.5f, 0.1f } });
    EXPECT_NE (a, b);
}

TEST (MirrorAxis, TextRoundTripAndUnknownIsOff)
{
    for (auto axis : { MirrorAxis::off, MirrorAxis::leftRight, MirrorAxis::topBottom, MirrorAxis::both })
        EXPECT_EQ (MirrorAxisText::fromText (MirrorAxisText::toText (axis)), axis);

    EXPECT_EQ (MirrorAxisText::fromText ("sideways"), MirrorAxis::off);
    EXPECT_EQ (MirrorAxisText::fromText (""), MirrorAxis::off);
}
