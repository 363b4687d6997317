/*
 * Checks that coordinate lists turn into JSON text and come back from parsed JSON values. Writing
 * replaces what JSON cannot hold, while reading is all or nothing: one unsuitable element rejects
 * the whole list. Finite numbers outside 0..1 are not rejected but clamped.
 */
#include "model/GestureClipboard.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Lets a test row mix numbers, text, bools and nested arrays in one braced list; the filled array
// converts to a var on return.
juce::var arrayOf (std::initializer_list<juce::var> elements)
{
    juce::Array<juce::var> array;
    for (const auto& e : elements)
        array.add (e);
    return array;
}
} // namespace

TEST (GestureClipboard, NumberListsUseFiveFixedDecimals)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (GestureClipboard::numberList ({}), "[]");
    EXPECT_EQ (GestureClipboard::numberList ({ 0.5f }), "[0.50000]");
    EXPECT_EQ (GestureClipboard::numberList ({ 0.0f, 1.0f, 0.123456f, -0.25f }), "[0.00000,1.00000,0.12346,-0.25000]");
    // Small values must not switch to exponent form, and the writer does not clamp large ones.
    EXPECT_EQ (GestureClipboard::numberList ({ 1.0e-7f, 12345.0f }), "[0.00000,12345.00000]");
    // JSON has no notation for NaN or infinity, so zeros keep the text parseable and the count
    // unchanged.
    EXPECT_EQ (GestureClipboard::numberList ({ nan, inf, -inf }), "[0.00000,0.00000,0.00000]");
}

TEST (GestureClipboard, ListsReadBackThroughJson)
{
    std::vector<float> values;
    // 37 and 1000 share no factor, so each of 0..999 turns up once in scrambled order, and a
    // misplaced element would show. Dividing by 999 covers 0..1 with both ends, so clamping alters
    // nothing.
    for (int i = 0; i < 1000; ++i)
        values.push_back (static_cast<float> ((i * 37) % 1000) / 999.0f);

    const auto parsed = juce::JSON::parse (GestureClipboard::numberList (values));
    const auto read = GestureClipboard::readCoordinates (parsed);

    ASSERT_TRUE (read.has_value());
    ASSERT_EQ (read->size(), values.size());
    // Rounding to five decimals is off by at most 0.000005; the rest of the tolerance is for float
    // rounding.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR ((*read)[i], values[i], 0.000006f); // five decimals, then float
}

TEST (GestureClipboard, ReadingTakesOnlyArraysOfFiniteNumbers)
{
    struct Row
    {
        const char* name;
        juce::var value;
        std::optional<std::vector<float>> expected;
    };

    // Differs from an empty list: an empty array is valid input and yields a value with no
    // elements.
    const auto none = std::optional<std::vector<float>> {};
    const Row rows[] {
        { "empty array", juce::Array<juce::var> {}, std::vector<float> {} },
        { "clamped into 0..1", arrayOf ({ -1, 2, 0.25 }), std::vector<float> { 0.0f, 1.0f, 0.25f } },
        { "64-bit integers", arrayOf ({ juce::int64 { 1 } << 40, juce::int64 { 0 } }), std::vector<float> { 1.0f, 0.0f } },
        { "a text element", arrayOf ({ 0.5, "x" }), none },
        { "a bool element", arrayOf ({ 0.5, true }), none },
        { "a nested array", arrayOf ({ 0.5, arrayOf ({ 0.5 }) }), none },
        { "an empty element", arrayOf ({ 0.5, juce::var() }), none },
        { "NaN", arrayOf ({ 0.5, std::numeric_limits<double>::quiet_NaN() }), none },
        { "infinity", arrayOf ({ std::numeric_limits<double>::infinity() }), none },
        { "not an array: void", juce::var(), none },
        { "not an array: number", 0.5, none },
        { "not an array: text", "[0.5]", none },
        { "not an array: object", juce::JSON::parse ("{\"x\": [0.5]}"), none },
        { "overflowing JSON number", juce::JSON::parse ("[1e999, 0.5]"), none },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (GestureClipboard::readCoordinates (row.value), row.expected);
    }
}

TEST (GestureClipboard, ReadingStopsAtTheGestureSampleLimit)
{
    juce::Array<juce::var> array;
    // The new elements are void, which reading rejects, so each one is then set to a number.
    array.resize (GestureClipboard::maxValues);
    for (auto& v : array)
        v = 0.5;

    const auto full = GestureClipboard::readCoordinates (array);
    ASSERT_TRUE (full.has_value());
    EXPECT_EQ (full->size(), static_cast<size_t> (GestureData::maxSamples));

    // One element too many refuses the whole list instead of cutting it short.
    array.add (0.5);
    EXPECT_FALSE (GestureClipboard::readCoordinates (array).has_value());
}
