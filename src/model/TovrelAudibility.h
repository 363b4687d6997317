#pragma once

#include <cstdint>

// Which engines are switched off and which are soloed (bit i for engine i; bits 4..7 unused).
// Passed by value.
struct TovrelAudibility
{
    std::uint8_t off = 0;
    std::uint8_t solo = 0;

    // An engine is heard when it is not off and either nothing is soloed or it is soloed.
    constexpr std::uint8_t audibleMask() const noexcept
    {
        const auto soloSet = (solo & 0x0f) != 0 ? static_cast<unsigned> (solo) : 0x0fu;
        return static_cast<std::uint8_t> (~static_cast<unsigned> (off) & soloSet & 0x0fu);
    }

    bool operator== (const TovrelAudibility&) const = default;
};
