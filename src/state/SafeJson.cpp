#include "SafeJson.h"

#include "SafeXml.h"

#include <algorithm>
#include <cmath>

namespace SafeJson
{
namespace
{
// The parser gathers the digits before a decimal point in a 64-bit integer, whatever follows.
constexpr std::size_t maxIntegerDigits = 18;

// Its decimal reader gathers exponent digits in an int; five already pass any double's range.
constexpr std::size_t maxExponentDigits = 5;

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Steps over a run of digits and returns how many of them follow its leading zeros.
std::size_t skipDigits (const char* text, std::size_t size, std::size_t& i) noexcept
{
    std::size_t significant = 0;

    for (; i < size && isDigit (text[i]); ++i)
        if (significant > 0 || text[i] != '0')
            ++significant;

    return significant;
}
} // namespace

juce::Result checkSize (std::size_t size, const Limits& limits)
{
    if (size > limits.maxBytes)
        return juce::Result::fail ("the text is larger than " + juce::String (static_cast<juce::int64> (limits.maxBytes >> 20)) + " MB");

    return juce::Result::ok();
}

juce::Result check (const char* utf8, std::size_t size, const Limits& limits)
{
    if (auto sized = checkSize (size, limits); sized.failed())
        return sized;

    if (! SafeXml::isStrictUtf8 (utf8, size))
        return juce::Result::fail ("the text is not valid UTF-8");

    int depth = 0;
    std::size_t values = 0;

    // Quotes, brackets and digits mean the same here as to the parser up to its first error, and
    // it reads nothing after that; so counting them outside strings is enough.
    for (std::size_t i = 0; i < size;)
    {
        const auto c = utf8[i];

        if (c == '"' || c == '\'')
        {
            ++values;

            for (++i; i < size && utf8[i] != c; ++i)
                if (utf8[i] == '\\')
                    ++i;

            ++i;
        }
        else if (c == '{' || c == '[')
        {
            ++values;
            ++i;

            if (++depth > limits.maxDepth)
                return juce::Result::fail ("the text nests deeper than " + juce::String (limits.maxDepth) + " levels");
        }
        else if (c == '}' || c == ']')
        {
            depth = std::max (0, depth - 1);
            ++i;
        }
        else if (c == '-')
        {
            // The parser takes whatever follows a minus sign as a digit, the end of the text too.
            for (++i; i < size && isSpace (utf8[i]); ++i)
                ;

            if (i >= size || ! isDigit (utf8[i]))
                return juce::Result::fail ("a minus sign stands before no number");
        }
        else if (isDigit (c))
        {
            ++values;

            if (skipDigits (utf8, size, i) > maxIntegerDigits)
                return juce::Result::fail ("a number has more than " + juce::String (static_cast<int> (maxIntegerDigits)) + " digits before its decimal point");

            if (i < size && utf8[i] == '.')
            {
                ++i;
                skipDigits (utf8, size, i);
            }

            if (i < size && (utf8[i] == 'e' || utf8[i] == 'E'))
            {
                ++i;

                if (i < size && (utf8[i] == '+' || utf8[i] == '-'))
                    ++i;

                if (skipDigits (utf8, size, i) > maxExponentDigits)
                    return juce::Result::fail ("a number's exponent has more than " + juce::String (static_cast<int> (maxExponentDigits)) + " digits");
            }
        }
        else
        {
            if (c == 't' || c == 'f' || c == 'n')
                ++values;

            ++i;
        }
    }

    if (values > limits.maxValues)
        return juce::Result::fail ("the text holds more than " + juce::String (static_cast<juce::int64> (limits.maxValues)) + " values");

    return juce::Result::ok();
}

int toInt (const juce::var& value)
{
    if (value.isInt() || value.isBool())
        return static_cast<int> (value);

    if (value.isInt64() || value.isDouble())
    {
        const auto d = static_cast<double> (value);
        return std::isfinite (d) ? static_cast<int> (std::clamp (std::trunc (d), -2147483648.0, 2147483647.0)) : 0;
    }

    if (value.isString())
        return value.toString().getIntValue();

    return 0;
}

juce::Result parse (const juce::String& text, const Limits& limits, juce::var& result)
{
    const auto* utf8 = text.toRawUTF8();

    if (auto checked = check (utf8, text.getNumBytesAsUTF8(), limits); checked.failed())
        return checked;

    juce::var parsed;

    if (auto parsedResult = juce::JSON::parse (text, parsed); parsedResult.failed())
        return parsedResult;

    result = std::move (parsed);
    return juce::Result::ok();
}
} // namespace SafeJson
