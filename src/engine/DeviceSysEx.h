#pragma once

#include <cstdint>

// The framing of the Live mapping device's system-exclusive replies, shared by the two receivers
// (MapTargetNames for target reports, MapSlotReports for slot reports): F0 7D 74, a kind byte,
// the kind's fields, and an optional closing F7. Pure; any thread (the audio thread parses).
namespace DeviceSysEx
{
inline constexpr std::uint8_t start = 0xf0;
inline constexpr std::uint8_t manufacturer = 0x7d; // the non-commercial manufacturer ID
inline constexpr std::uint8_t device = 0x74;
inline constexpr std::uint8_t targetReport = 0x4c;
inline constexpr std::uint8_t slotReport = 0x4d;
inline constexpr std::uint8_t end = 0xf7;

// Bytes before a kind's fields.
inline constexpr int headerSize = 4;

// True when the message opens with the device's header of the given kind.
inline bool isOfKind (const std::uint8_t* message, int size, std::uint8_t kind) noexcept
{
    return message != nullptr && size >= headerSize && message[0] == start && message[1] == manufacturer
           && message[2] == device && message[3] == kind;
}

// Names arrive as printable ASCII only.
inline constexpr bool isNameByte (std::uint8_t byte) noexcept
{
    return byte >= 0x20 && byte <= 0x7e;
}

// True for either kind of reply.
inline bool isDeviceMessage (const std::uint8_t* message, int size) noexcept
{
    return isOfKind (message, size, targetReport) || isOfKind (message, size, slotReport);
}
} // namespace DeviceSysEx
