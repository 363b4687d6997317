#pragma once

#include "model/WaveShape.h"

#include <cmath>

// Helpers shared by the wave construction tests.
namespace WaveTestSupport
{
inline bool hasBreakpointAt (const WaveShape& wave, float t)
{
    for (const auto& p : wave.points())
        if (std::abs (p.t - t) < 1e-7f)
            return true;

    return false;
}
} // namespace WaveTestSupport
