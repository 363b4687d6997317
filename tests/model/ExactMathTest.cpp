/*
 * Holds ExactMath's floor, nearbyint, round and divide to the standard library and to plain
 * division, over a shared list of edge cases and random doubles. Results are compared by their
 * bits, because == would take -0.0 for 0.0 and reject a matching NaN. For division, exactInverse
 * first supplies a factor, and divide has to return the plain quotient whether that factor was
 * usable or not.
 */
#include "model/ExactMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// The inline roundings stand in for the library's on the audio thread's paths that must keep their
// output bit for bit, so they are held to the library's exact results, the sign of zero included.
namespace
{
bool sameBits (double a, double b)
{
    // Any NaN matches any other, whatever its payload.
    return std::memcmp (&a, &b, sizeof (a)) == 0 || (std::isnan (a) && std::isnan (b));
}

std::vector<double> inputs()
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and taking the floor would
    // wrongly give 1. The values around 4503599627370496 (2^52) sit where doubles stop having
    // fractions.
    std::vector<double> xs { 0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                             1.0 - 1e-16, 127.5, 128.5, -1.0, 1e-300, -1e-300, 4503599627370495.5, -4503599627370495.5,
                             4503599627370496.0, 9007199254740993.0, 1e15 + 0.5, -1e15 - 0.5, 1e300, -1e300, inf, -inf,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min() };
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> small (-300.0, 300.0), wide (-1e16, 1e16);

    for (int i = 0; i < 20000; ++i)
    {
        xs.push_back (small (random));
        xs.push_back (wide (random));
        // Exact halves, which the uniform draws would hardly ever hit.
        xs.push_back (static_cast<double> (static_cast<int> (small (random))) + 0.5);
    }

    return xs;
}
} // namespace

TEST (ExactMath, MatchesTheLibraryBitForBit)
{
    for (const auto x : inputs())
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (sameBits (ExactMath::floor (x), std::floor (x)));
        EXPECT_TRUE (sameBits (ExactMath::nearbyint (x), std::nearbyint (x)));
        EXPECT_TRUE (sameBits (ExactMath::round (x), std::round (x)));

        const auto f = static_cast<float> (x);
        const auto a = ExactMath::round (f), b = std::round (f);
        EXPECT_TRUE (std::memcmp (&a, &b, sizeof (a)) == 0 || (std::isnan (a) && std::isnan (b)));
    }
}

TEST (ExactMath, MultipliesByAnInverseOnlyWhereThatIsTheQuotient)
{
    constexpr auto tiny = std::numeric_limits<double>::min();
    // Only a power of two has an exact inverse, and that inverse must be a normal number too:
    // 2^1022 gives 2^-1022, the smallest normal double, but 2^1023 gives a subnormal and is
    // refused.
    const struct
    {
        double d;
        bool exact;
    } divisors[] { { 4.0, true }, { 0.25, true }, { 1.0, true }, { -2.0, true }, { 0.0625, true }, { 8192.0, true },
                   { std::ldexp (1.0, 1022), true }, { std::ldexp (1.0, 1023), false }, { tiny, true }, { 2.0 * tiny, true },
                   { 3.5, false }, { 3.0, false }, { 0.1, false }, { 1.0 / 3.0, false }, { 0.0, false }, { -0.0, false },
                   { std::numeric_limits<double>::infinity(), false }, { std::numeric_limits<double>::quiet_NaN(), false },
                   { std::numeric_limits<double>::denorm_min(), false } };

    for (const auto& row : divisors)
    {
        SCOPED_TRACE (row.d);
        const auto inverse = ExactMath::exactInverse (row.d);
        // A refused divisor is signalled by an inverse that is not a normal number.
        EXPECT_EQ (std::isnormal (inverse), row.exact);

        for (const auto x : inputs())
            EXPECT_TRUE (sameBits (ExactMath::divide (x, row.d, inverse), x / row.d)) << x;
    }
}
