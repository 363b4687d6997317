#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds the Live mapping device's replies byte by byte for the device-link tests.
namespace DeviceMessages
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes (std::initializer_list<int> values)
{
    Bytes result;

    for (auto v : values)
        result.push_back (static_cast<std::uint8_t> (v));

    return result;
}

inline Bytes withName (Bytes message, const std::string& name, bool terminate = true)
{
    message.insert (message.end(), name.begin(), name.end());

    if (terminate)
        message.push_back (0xf7);

    return message;
}

inline Bytes targetReport (int lane, int count, const std::string& name, bool terminate = true)
{
    return withName (bytes ({ 0xf0, 0x7d, 0x74, 0x4c, lane, count }), name, terminate);
}

inline Bytes slotReport (int lane, int slot, int flags, int minReach, int maxReach, const std::string& name,
                         bool terminate = true)
{
    return withName (bytes ({ 0xf0, 0x7d, 0x74, 0x4d, lane, slot, flags, minReach, maxReach }), name, terminate);
}

// Adds the bytes as one event; MidiBuffer keeps a system-exclusive event up to its first F7.
inline void add (juce::MidiBuffer& buffer, const Bytes& message, int samplePosition)
{
    buffer.addEvent (message.data(), static_cast<int> (message.size()), samplePosition);
}
} // namespace DeviceMessages
