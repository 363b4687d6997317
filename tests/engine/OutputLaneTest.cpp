#include "engine/OutputLane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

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
