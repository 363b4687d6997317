#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Parses JSON text that comes from outside (files, the clipboard). The framework's parser recurses
// once per level, keeps every value it reads, overflows its integer arithmetic on long runs of
// digits, steps past the end of its text after a lone minus sign and trusts its input to be valid
// UTF-8; so size, depth, value count, UTF-8 and number forms are checked before it runs. Pure
// functions; any thread.
namespace SafeJson
{
struct Limits
{
    std::size_t maxBytes = 0;
    int maxDepth = 0;
    std::size_t maxValues = 0; // strings, numbers, literals, objects and arrays, keys included
};

// Shape documents and user presets: a full 60000-sample gesture written one number a line is
// about 3 MB and 180000 values; the deepest (a user preset's gesture arrays) is four levels.
inline constexpr Limits documentLimits { std::size_t { 16 } << 20, 32, 1'000'000 };

// Page, bank and factory files: a full bank of eight pages is about 130 MB and six million values,
// seven levels deep.
inline constexpr Limits fileLimits { std::size_t { 1 } << 30, 32, 16'000'000 };

// Ok when text of that many bytes is within the limits: callers can ask before they read a file.
// The message is the one check gives for it.
juce::Result checkSize (std::size_t size, const Limits& limits);

// Ok when the framework's parser may be run on the text; else one message, such as
// "the text nests deeper than 32 levels".
juce::Result check (const char* utf8, std::size_t size, const Limits& limits);

// A value read as an integer, as lenient readers of format versions take it: a decimal truncated
// toward zero (clamped to int's range), a numeric text parsed, a boolean 0 or 1, anything else 0.
// The framework's own conversion is undefined for decimals beyond int's range.
int toInt (const juce::var& value);

// check, then juce::JSON::parse. Fails with the check's message or the parser's description
// ("line:column: error: ..."); result is left alone on failure.
juce::Result parse (const juce::String& text, const Limits& limits, juce::var& result);
} // namespace SafeJson
