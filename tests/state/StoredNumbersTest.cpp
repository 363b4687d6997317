/*
 * Checks that StoredNumbers::roundedEven turns any double from a stored state into a usable int.
 */
#include "state/StoredNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (StoredNumbers, RoundsHalvesToEvenAndNeverFailsOnBadNumbers)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto intMax = std::numeric_limits<int>::max();
    constexpr auto intMin = std::numeric_limits<int>::min();

    // NaN and both infinities give 0, while finite values outside the int range stop at the nearer
    // limit. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const struct
    {
        const char* name;
        double value;
        int expected;
    } rows[] { { "half down to even", 2.5, 2 },   { "half up to even", 3.5, 4 },     { "negative half", -2.5, -2 },
               { "plain", 63.7, 64 },             { "NaN", std::nan (""), 0 },       { "infinity", inf, 0 },
               { "minus infinity", -inf, 0 },    { "above int", 1.0e12, intMax },  { "below int", -1.0e12, intMin } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (StoredNumbers::roundedEven (row.value), row.expected);
    }
}
