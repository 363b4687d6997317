/*
 * Turns the clock settings into a loop time in milliseconds, which at 1 kHz is also the sample
 * count, from the tempo when synced and from the rate when free.
 */
#include "LoopSampleCount.h"

#include "ParamChoices.h"
#include "model/GestureData.h"

#include <algorithm>
#include <cmath>

namespace LoopSampleCount
{
int of (const EngineSettings& settings, double tempoBpm, double beatsPerBar)
{
    auto ms = 1000.0;

    if (settings.clock.synced)
    {
        const auto last = static_cast<int> (loopLengthChoices.size()) - 1;
        const auto& choice = loopLengthChoices[static_cast<size_t> (std::clamp (settings.loopLengthIndex, 0, last))];
        const auto quarters = choice.inBars ? choice.length * (beatsPerBar > 0.0 ? beatsPerBar : 4.0) : choice.length;
        // A quarter lasts 60000 / tempoBpm ms, so one bar of four at 120 gives 4 * 500 = 2000.
        ms = tempoBpm > 0.0 ? quarters * 60000.0 / tempoBpm : quarters * 500.0;
    }
    else if (settings.clock.rateHz > 0.0001)
    {
        ms = 1000.0 / settings.clock.rateHz;
    }

    // A tempo near zero makes an infinite loop, which the cap takes care of.
    return static_cast<int> (std::clamp (std::round (ms), 1.0, static_cast<double> (GestureData::maxSamples)));
}
} // namespace LoopSampleCount
