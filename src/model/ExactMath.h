#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// std::floor, std::nearbyint (in the default rounding mode) and std::round, giving the same value
// as the library for every input, the sign of zero included, but inline: where the processor has
// no rounding instruction (the x86-64 baseline) the library call costs more than the arithmetic
// around it, and the audio thread makes several per lane and tick. Pure; any thread.
namespace ExactMath
{
// Doubles at least this large are whole numbers already.
inline constexpr double wholeFrom = 4503599627370496.0; // 2^52

inline double floor (double x) noexcept
{
    if (! (std::abs (x) < wholeFrom)) // whole, infinite or NaN
        return x;

    const auto t = static_cast<double> (static_cast<std::int64_t> (x));

    if (t > x)
        return t - 1.0;

    return t < x ? t : x; // x itself when whole, which keeps -0.0
}

// Nearest whole number, ties to even.
inline double nearbyint (double x) noexcept
{
    const auto magnitude = std::abs (x);

    if (! (magnitude < wholeFrom))
        return x;

    // Adding 2^52 leaves no bits below the point, so the sum is rounded to a whole number, ties to
    // even; the subtraction is exact.
    return std::copysign ((magnitude + wholeFrom) - wholeFrom, x);
}

// Nearest whole number, ties away from zero.
inline double round (double x) noexcept
{
    if (! (std::abs (x) < wholeFrom))
        return x;

    const auto t = static_cast<double> (static_cast<std::int64_t> (x)); // towards zero
    const auto rest = x - t;                                            // exact

    if (rest >= 0.5)
        return t + 1.0;

    if (rest <= -0.5)
        return t - 1.0;

    return std::copysign (t, x);
}

inline float round (float x) noexcept
{
    return static_cast<float> (round (static_cast<double> (x)));
}

// 1 / d when d is a power of two whose reciprocal is a normal double, else 0. For such a d,
// x / d and x * (1 / d) are one real number rounded once, so they agree for every x; a multiply
// is several times quicker than a divide, and loop lengths and beat grids are mostly such powers.
inline double exactInverse (double d) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &d, sizeof (bits));
    const auto exponent = (bits >> 52) & 0x7ff;

    if ((bits & 0xfffffffffffffull) != 0 || exponent < 1 || exponent > 2045)
        return 0.0;

    return 1.0 / d;
}

// Whether a and b are the same double bit for bit: NaNs alike, and 0 apart from -0.
inline bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// x / d, by the inverse exactInverse (d) gave when it is not 0.
inline double divide (double x, double d, double inverse) noexcept
{
    return std::isnormal (inverse) ? x * inverse : x / d;
}
} // namespace ExactMath
