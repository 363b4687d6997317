#pragma once

#include <juce_core/juce_core.h>

// Parses XML text that comes from outside (a host's saved state, a blob). The framework's parser
// recurses once per level and trusts its input to be valid UTF-8, so both are checked before it
// runs. Pure functions; any thread.
namespace SafeXml
{
// Well above anything a saved state holds (about seven levels).
inline constexpr int maxStateDepth = 64;

// True when no element of the text lies deeper than maxDepth. Comments, CDATA, processing
// instructions, declarations and quoted attribute values are skipped as the parser would.
bool isWithinDepth (const char* utf8, size_t size, int maxDepth) noexcept;
bool isWithinDepth (const juce::String& text, int maxDepth) noexcept;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no NUL. The framework's
// own check accepts broken continuation bytes, which its text readers (XML and JSON alike) then
// step past.
bool isStrictUtf8 (const char* utf8, size_t size) noexcept;

// The document element, or null when the bytes are not valid UTF-8, nest deeper than maxDepth or
// do not parse.
std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size, int maxDepth = maxStateDepth);
} // namespace SafeXml
