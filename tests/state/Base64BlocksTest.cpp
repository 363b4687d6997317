#include "state/Base64Blocks.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

// The bulk forms must give exactly what the group-at-a-time forms give, at every length (the
// bulk loops stop short of the end and hand the rest over) and for every character.
TEST (Base64Blocks, BulkFormsMatchTheGroupAtATimeForms)
{
    juce::Random r (3);

    for (const int count : { 0, 1, 2, 5, 6, 7, 9, 10, 11, 64, 1001 })
    {
        SCOPED_TRACE (count);
        const auto groups = static_cast<size_t> (count);
        std::vector<std::uint8_t> bytes (3 * groups);

        for (auto& b : bytes)
            b = static_cast<std::uint8_t> (r.nextInt (256));

        // Every 6-bit value appears, in every position of a group.
        for (size_t i = 0; i + 2 < bytes.size() && i < 3 * 64; i += 3)
        {
            const auto bits = static_cast<unsigned> ((i / 3) * 0x041041); // four times the same value
            bytes[i] = static_cast<std::uint8_t> (bits >> 16);
            bytes[i + 1] = static_cast<std::uint8_t> (bits >> 8);
            bytes[i + 2] = static_cast<std::uint8_t> (bits);
        }

        std::vector<char> fast (4 * groups + 1, 0), each (4 * groups + 1, 0);
        Base64Blocks::encode (bytes.data(), groups, fast.data());
        Base64Blocks::encodeEachGroup (bytes.data(), groups, each.data());
        EXPECT_EQ (fast, each);

        // The framework's base64 of the same bytes, which has no padding for whole groups.
        juce::MemoryOutputStream framework;
        juce::Base64::convertToBase64 (framework, bytes.data(), bytes.size());
        EXPECT_EQ (juce::String (fast.data()), framework.toString());

        std::vector<std::uint8_t> back (3 * groups, 0), backEach (3 * groups, 0);
        const auto* chars = reinterpret_cast<const unsigned char*> (fast.data());
        Base64Blocks::decode (chars, groups, back.data());
        Base64Blocks::decodeEachGroup (chars, groups, backEach.data());
        EXPECT_EQ (back, bytes);
        EXPECT_EQ (backEach, bytes);
    }
}
