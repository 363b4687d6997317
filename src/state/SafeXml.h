#pragma once

#include <juce_core/juce_core.h>

// Parses XML text that comes from outside (a host's saved state, a blob). The framework's parser
// recurses once per level, trusts its input to be valid UTF-8, and loops for ever on some broken
// documents (a processing instruction followed by text inside an element), so it only sees text
// that a scan of our own has shown it reads cleanly to the end of the document element. The scan
// accepts everything the framework's writer makes. Pure functions; any thread.
namespace SafeXml
{
// Well above anything a saved state holds (about seven levels).
inline constexpr int maxStateDepth = 64;

// True when the text, as far as the framework's parser reads it, is: whitespace, an optional
// "<?xml ...?>" declaration, whitespace and comments, then one element, no deeper than maxDepth
// (self-closing elements do not count), in which every '<' begins a start tag (an ASCII name,
// then attributes of the form name="value" or name='value' with only whitespace between), a
// closing tag, a comment or a CDATA section, each ended. Text after the document element is not
// read by the parser and is not looked at. No processing instructions but the declaration, no
// document type, no whitespace or comments inside tags.
bool isWellFormed (const char* utf8, size_t size, int maxDepth) noexcept;
bool isWellFormed (const juce::String& text, int maxDepth) noexcept;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no NUL. The framework's
// own check accepts broken continuation bytes, which its text readers (XML and JSON alike) then
// step past.
bool isStrictUtf8 (const char* utf8, size_t size) noexcept;

// The document element, or null when the bytes are not strict UTF-8, hold a control character
// XML forbids (all but tab, line feed and carriage return; the writer escapes them), an entity
// the writer never makes, or are not well formed as above.
std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size, int maxDepth = maxStateDepth);
} // namespace SafeXml
