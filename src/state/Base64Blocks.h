#pragma once

#include <cstddef>
#include <cstdint>

// Whole groups of base64 (the standard alphabet) to and from their bytes, sixteen characters at a
// time where the processor can: a full state holds tens of megabytes of base64, which a group at
// a time would make the largest cost of a compact save and load. Padding and checking are the
// callers'. Pure functions; any thread.
namespace Base64Blocks
{
// Turns `groups` groups of four characters, every one in the alphabet proper (no '='), into
// three bytes each.
void decode (const unsigned char* chars, size_t groups, std::uint8_t* bytes) noexcept;

// Turns `groups` groups of three bytes into four characters each.
void encode (const std::uint8_t* bytes, size_t groups, char* chars) noexcept;

// The same a group at a time, on any processor: what the fast forms are checked against.
void decodeEachGroup (const unsigned char* chars, size_t groups, std::uint8_t* bytes) noexcept;
void encodeEachGroup (const std::uint8_t* bytes, size_t groups, char* chars) noexcept;
} // namespace Base64Blocks
