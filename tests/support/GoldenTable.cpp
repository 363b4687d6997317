/*
 * Hashes test output and keeps the results in a text table, one row per line, which read turns
 * into a sorted map and write produces from one. The first space on a line ends the name, so names
 * must not contain spaces.
 */
#include "GoldenTable.h"

#include <cstdlib>

namespace GoldenTable
{
void Hash::add (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);

    for (size_t i = 0; i < size; ++i)
    {
        value ^= bytes[i];
        value *= 1099511628211ull;
    }
}

juce::String Hash::hex() const
{
    // Zero padding gives 16 digits for any value, so 0xab becomes 00000000000000ab.
    return juce::String::toHexString (static_cast<juce::int64> (value)).paddedLeft ('0', 16);
}

juce::File file (const char* relativePath)
{
    return juce::File (TOVREL_TESTS_DIR).getChildFile (relativePath);
}

bool recording()
{
    const auto* flag = std::getenv ("TOVREL_RECORD_GOLDEN");
    return flag != nullptr && juce::String (flag) == "1";
}

std::map<juce::String, juce::String> read (const juce::File& table)
{
    std::map<juce::String, juce::String> rows;
    juce::StringArray lines;
    table.readLines (lines);

    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();

        if (trimmed.isEmpty() || trimmed.startsWithChar ('#'))
            continue;

        // "caseA 3 ff" gives the key "caseA" and the value "3 ff"; a repeated name keeps its last
        // row.
        rows[trimmed.upToFirstOccurrenceOf (" ", false, false)] = trimmed.fromFirstOccurrenceOf (" ", false, false).trim();
    }

    return rows;
}

void write (const juce::File& table, const juce::String& header, const std::map<juce::String, juce::String>& rows)
{
    juce::String text;

    for (const auto& line : juce::StringArray::fromLines (header))
        text << "# " << line << "\n";

    for (const auto& [name, rest] : rows)
        text << name << " " << rest << "\n";

    table.getParentDirectory().createDirectory();
    // The fixed line ending keeps the file the same on each platform.
    table.replaceWithText (text, false, false, "\n");
}
} // namespace GoldenTable
