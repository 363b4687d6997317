#include "StoredNumbers.h"

#include <algorithm>
#include <cmath>

namespace StoredNumbers
{
int roundedEven (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    return static_cast<int> (std::clamp (std::nearbyint (value), -2147483648.0, 2147483647.0));
}
} // namespace StoredNumbers
