#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

// Frozen outputs that pin behaviour while the code behind them is rewritten for speed: each case
// reduces its output to one line of counts and FNV-1a hashes, kept in a text file under tests/.
// A test compares its lines with the file's; run with TOVREL_RECORD_GOLDEN=1 it writes the file
// instead, which is only done on purpose, when a change of output is intended and reviewed.
// Test thread only.
namespace GoldenTable
{
// 64-bit FNV-1a over whatever is fed in, in order.
struct Hash
{
    std::uint64_t value = 14695981039346656037ull;

    void add (const void* data, size_t size) noexcept;

    template <typename T>
    void addValue (const T& v) noexcept
    {
        add (&v, sizeof (v));
    }

    juce::String hex() const;
};

// A file under the tests' source folder, e.g. "plugin/golden/ProcessorStreams.txt".
juce::File file (const char* relativePath);

bool recording();

// Case name to the rest of its line; lines starting with '#' are comments.
std::map<juce::String, juce::String> read (const juce::File& table);

// Writes a comment header and then one "name rest" line per case, sorted by name.
void write (const juce::File& table, const juce::String& header, const std::map<juce::String, juce::String>& rows);
} // namespace GoldenTable
