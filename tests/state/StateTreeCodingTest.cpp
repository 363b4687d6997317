/*
 * Checks how StateTree codes bytes and floats as text: Base64 decodes completely or gives nothing,
 * and floats come back within 0 to 1.
 */
#include "state/StateTree.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST (StateTreeCoding, Base64IsStrictAndWhole)
{
    struct Row { const char* name; const char* text; int bytes; };
    const Row rows[] = {
        { "empty", "", 0 },
        { "one byte", "AQ==", 1 },
        { "two bytes", "AQI=", 2 },
        { "three bytes", "AQID", 3 },
        { "ends inside a group", "AQI", 0 },
        { "stray character", "AQ*D", 0 },
        { "line break", "AQID\nAQID", 0 },
        { "padding in the middle", "AQ==AQID", 0 },
        { "padding then a value", "AQ=D", 0 },
        { "padding too early", "A===", 0 },
    };

    // One bad character must empty the whole result; the valid groups before it are not kept.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ ((int) StateTree::decodeBase64 (row.text).getSize(), row.bytes);
    }
}

TEST (StateTreeCoding, UnitFloatsAreClampedAndCapped)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto text = StateTree::encodeFloats ({ 0.25f, -1.0f, 2.0f, std::nanf (""), inf });
    // NaN and infinity have no nearest valid value, so they become the middle, 0.5.
    EXPECT_EQ (StateTree::decodeUnitFloats (text), (std::vector<float> { 0.25f, 0.0f, 1.0f, 0.5f, 0.5f }));

    std::vector<float> many (60010, 0.5f);
    // The ten values too many are dropped and the rest is kept.
    EXPECT_EQ (StateTree::decodeUnitFloats (StateTree::encodeFloats (many)).size(), 60000u);
    EXPECT_TRUE (StateTree::encodeFloats ({}).isEmpty());
}
