/*
 * Exercises a check that scans raw bytes before the framework's JSON parser gets them, with limits
 * on size, depth and number of values. The check judges only those limits, the encoding and the
 * form of numbers; syntax errors are left to the parser. SafeJson::parse runs both in turn and
 * changes its result only on success. The last tests cover reading a parsed value as an int and
 * testing a size without its text.
 */
#include "state/SafeJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// 64 bytes, 3 levels and 8 values, low enough for short literals to cross the last two.
constexpr SafeJson::Limits small { 64, 3, 8 };

// Passes pointer and length, so cut-off sequences reach the check exactly as written.
juce::Result checkBytes (const std::string& bytes, const SafeJson::Limits& limits = SafeJson::documentLimits)
{
    return SafeJson::check (bytes.data(), bytes.size(), limits);
}
} // namespace

// Every input here would make the framework's parser overflow an integer, recurse without bound
// or read past the end of its text; the check refuses them first.
TEST (SafeJson, RefusesWhatTheParserCannotTakeSafely)
{
    struct Row
    {
        const char* name;
        std::string bytes;
        const char* message;
    };

    // Several inputs sit just past a limit: 1 followed by 18 zeros is the smallest number of
    // nineteen digits, and 33 brackets are one level too many. Those brackets are never closed,
    // yet the message is about depth, so depth is judged while scanning. The bytes c0 af spell "/"
    // in two bytes where one is required.
    const Row rows[] {
        { "lone minus at the end", "[-", "a minus sign stands before no number" },
        { "minus before a letter", "[- x]", "a minus sign stands before no number" },
        { "nineteen digits", "[1000000000000000000]", "a number has more than 18 digits before its decimal point" },
        { "nineteen digits before a point", "[9999999999999999999.5]", "a number has more than 18 digits before its decimal point" },
        { "long exponent", "[1e1234567890]", "a number's exponent has more than 5 digits" },
        { "deep arrays", std::string (33, '['), "the text nests deeper than 32 levels" },
        { "deep objects", [] { std::string s; for (int i = 0; i < 40; ++i) s += "{\"a\":"; return s; }(), "the text nests deeper than 32 levels" },
        { "truncated UTF-8", "[\"\xe2\x80", "the text is not valid UTF-8" },
        { "overlong UTF-8", "[\"\xc0\xaf\"]", "the text is not valid UTF-8" },
        { "lone continuation byte", "[\x85]", "the text is not valid UTF-8" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (checkBytes (row.bytes).getErrorMessage(), row.message);
    }
}

TEST (SafeJson, TakesWhatValidDocumentsHold)
{
    // Near misses that must pass: 18 digits before the point, any number behind it, leading zeros,
    // and a space after a minus sign. Brackets and digits inside quotes count for nothing, even
    // after an escaped quote. Exactly 32 levels are allowed, and empty text is left to the parser.
    const std::string rows[] {
        R"({"a": [-0.5, - 1, 1e-5, 1E+300, 123456789012345678, 0.1234567890123456789012345, 000000000000000000000001]})",
        R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", "-", "12345678901234567890123", 'single [[[[ quoted', "escaped \" [[[["])",
        "{\"caf\xc3\xa9\": \"\xf0\x9f\x8e\xb9\"}",
        std::string (32, '[') + std::string (32, ']'),
        "",
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row);
        EXPECT_TRUE (checkBytes (row).wasOk()) << checkBytes (row).getErrorMessage();
    }
}

TEST (SafeJson, SizeAndValueCountHaveCaps)
{
    // Arrays count as values too. Here five numbers and two arrays make 7; in the next text eight
    // numbers and their array make 9, one over the limit.
    EXPECT_TRUE (checkBytes ("[1, 2, 3, [4, 5]]", small).wasOk());
    EXPECT_EQ (checkBytes ("[1, 2, 3, 4, 5, 6, 7, 8]", small).getErrorMessage(), "the text holds more than 8 values");
    EXPECT_EQ (checkBytes ("[[[[]]]]", small).getErrorMessage(), "the text nests deeper than 3 levels");

    constexpr SafeJson::Limits oneMegabyte { std::size_t { 1 } << 20, 3, 8 };
    // Blanks add neither depth nor values, so size alone decides: the limit itself passes and one
    // byte more fails.
    EXPECT_TRUE (checkBytes (std::string (oneMegabyte.maxBytes, ' '), oneMegabyte).wasOk());
    EXPECT_EQ (checkBytes (std::string (oneMegabyte.maxBytes + 1, ' '), oneMegabyte).getErrorMessage(), "the text is larger than 1 MB");
}

TEST (SafeJson, ParseReportsTheCheckOrTheParserAndKeepsTheResultOnFailure)
{
    juce::var result ("kept");

    EXPECT_EQ (SafeJson::parse ("[-", SafeJson::documentLimits, result).getErrorMessage(), "a minus sign stands before no number");
    EXPECT_EQ (result.toString(), "kept");

    juce::var ignored;
    // Asks the framework for its own message instead of spelling it out here. This text passes the
    // check, so the parser's error must come through unchanged.
    const auto expected = juce::JSON::parse ("[1, }", ignored).getErrorMessage();
    EXPECT_EQ (SafeJson::parse ("[1, }", SafeJson::documentLimits, result).getErrorMessage(), expected);
    EXPECT_EQ (result.toString(), "kept");

    ASSERT_TRUE (SafeJson::parse (R"({"a": [1, 2.5]})", SafeJson::documentLimits, result).wasOk());
    EXPECT_EQ (static_cast<double> (result["a"][1]), 2.5);
}

TEST (SafeJson, ToIntTruncatesClampsAndParsesText)
{
    EXPECT_EQ (SafeJson::toInt (juce::var (1.9)), 1);
    EXPECT_EQ (SafeJson::toInt (juce::var (-1.9)), -1);
    // Finite values beyond the range stop at the largest int, but infinity gives 0, as an empty
    // value does.
    EXPECT_EQ (SafeJson::toInt (juce::var (1e300)), 2147483647);
    EXPECT_EQ (SafeJson::toInt (juce::var (std::numeric_limits<double>::infinity())), 0);
    EXPECT_EQ (SafeJson::toInt (juce::var (static_cast<juce::int64> (1) << 40)), 2147483647);
    EXPECT_EQ (SafeJson::toInt (juce::var ("12")), 12);
    EXPECT_EQ (SafeJson::toInt (juce::var (true)), 1);
    EXPECT_EQ (SafeJson::toInt (juce::var()), 0);
}

TEST (SafeJson, ASizeAloneIsCheckedAsTheTextWouldBe)
{
    constexpr SafeJson::Limits oneMegabyte { std::size_t { 1 } << 20, 3, 8 };
    EXPECT_TRUE (SafeJson::checkSize (oneMegabyte.maxBytes, oneMegabyte).wasOk());
    // Compares with what the full check reports, so both paths must keep the same wording.
    EXPECT_EQ (SafeJson::checkSize (oneMegabyte.maxBytes + 1, oneMegabyte).getErrorMessage(),
               checkBytes (std::string (oneMegabyte.maxBytes + 1, ' '), oneMegabyte).getErrorMessage());
}
