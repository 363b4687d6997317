#include "LaneSequence.h"

#include <cstddef>

LaneSequence LaneSequence::makeDefault() noexcept
{
    LaneSequence s;

    for (int i = 0; i < maxSteps; ++i)
        s.positions[static_cast<std::size_t> (i)] = static_cast<float> (i % 8) * 0.125f;

    return s;
}
