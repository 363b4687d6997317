/*
 * Both functions deal with non-finite or out-of-range values before the cast, so neither
 * conversion is undefined.
 */
#include "StoredNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StoredNumbers
{
int roundedEven (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int> (std::clamp (std::nearbyint (value), -2147483648.0, 2147483647.0));
}

float narrowed (double value) noexcept
{
    if (std::isfinite (value) && std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();

    return static_cast<float> (value);
}
} // namespace StoredNumbers
