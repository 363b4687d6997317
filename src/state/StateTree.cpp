#include "StateTree.h"

#include "model/GestureData.h"

#include <cmath>
#include <cstring>

namespace StateTree
{
juce::String encodeFloats (const std::vector<float>& values)
{
    if (values.empty())
        return {};

    juce::MemoryOutputStream bytes (values.size() * 4);

    for (auto v : values)
        bytes.writeFloat (v); // little-endian, as the coding wants

    return juce::Base64::toBase64 (bytes.getData(), bytes.getDataSize());
}

juce::String encodeBytes (const void* data, size_t size)
{
    if (size == 0)
        return {};

    return juce::Base64::toBase64 (data, size);
}

juce::MemoryBlock decodeBase64 (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    const auto length = std::strlen (utf8);

    if (length % 4 != 0)
        return {};

    auto valueOf = [] (unsigned char ch) -> int
    {
        if (ch >= 'A' && ch <= 'Z') return ch - 'A';
        if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
        if (ch >= '0' && ch <= '9') return ch - '0' + 52;
        if (ch == '+') return 62;
        if (ch == '/') return 63;
        return -1;
    };

    juce::MemoryBlock out;
    out.ensureSize (length / 4 * 3);
    size_t written = 0;
    auto* dest = static_cast<std::uint8_t*> (out.getData());

    for (size_t g = 0; g < length; g += 4)
    {
        const auto last = g + 4 == length;
        int v[4];
        int padding = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto ch = static_cast<unsigned char> (utf8[g + static_cast<size_t> (i)]);

            if (ch == '=' && last && i >= 2)
            {
                v[i] = 0;
                ++padding;
                continue;
            }

            // Padding only ends the text, and a value never follows it.
            if (padding > 0 || (v[i] = valueOf (ch)) < 0)
                return {};
        }

        const auto bits = (static_cast<std::uint32_t> (v[0]) << 18) | (static_cast<std::uint32_t> (v[1]) << 12)
                        | (static_cast<std::uint32_t> (v[2]) << 6) | static_cast<std::uint32_t> (v[3]);
        dest[written++] = static_cast<std::uint8_t> (bits >> 16);

        if (padding < 2) dest[written++] = static_cast<std::uint8_t> (bits >> 8);
        if (padding < 1) dest[written++] = static_cast<std::uint8_t> (bits);
    }

    out.setSize (written);
    return out;
}

std::vector<float> decodeUnitFloats (const juce::String& text)
{
    const auto bytes = decodeBase64 (text);
    const auto count = std::min (bytes.getSize() / 4, static_cast<size_t> (GestureData::maxSamples));

    std::vector<float> values (count);
    const auto* src = static_cast<const std::uint8_t*> (bytes.getData());

    for (size_t i = 0; i < count; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (src + i * 4);
        float v;
        std::memcpy (&v, &bits, sizeof (v));
        values[i] = std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.5f;
    }

    return values;
}
} // namespace StateTree
