/*
 * Each rule edits the map in place for one step between layouts, and source numbers change meaning
 * on the way. toWaveformSources gives 2 to lanes whose engine has mode 1, toEngineTypes reads 2 in
 * that sense to settle the engine modes, and toThreeSources folds everything above 1 into 2. The
 * rules therefore have to run from older to newer, since a later number would be misread by an
 * earlier rule.
 */
#include "TovrelMigration.h"

#include "StoredNumbers.h"

#include "params/ParamIDs.h"

#include <cmath>

namespace TovrelMigration
{
namespace
{
int rounded (float value) { return StoredNumbers::roundedEven (static_cast<double> (value)); }

// Keeps an absent entry distinct from a stored zero, so that rules can leave missing values alone.
std::optional<float> find (const ParamMap& map, const juce::String& id)
{
    if (const auto it = map.find (id); it != map.end())
        return it->second;

    return std::nullopt;
}

// The engine a lane reads: its stored engine choice, else its own.
int engineOfLane (const ParamMap& map, int lane)
{
    // The clamp keeps the result usable as a lane index for findLane: a stored 7 reads as engine
    // 3.
    if (const auto e = findLane (map, lane, "tovrel"))
        return std::clamp (rounded (*e), 0, 3);

    return lane;
}
} // namespace

std::optional<float> findLane (const ParamMap& map, int index, const char* name)
{
    return find (map, ParamIDs::lane (index, name));
}

void toTovrels (TovrelState& state, ParamMap& map)
{
    const auto timing = find (map, "timing");
    // A missing timing does not count as free; only a stored value that rounds to 0 does.
    const auto free = timing.has_value() && rounded (*timing) == 0;
    const auto speed = find (map, "speed");
    const auto firstMode = findLane (map, 0, "mode");
    const auto& gesture = state.drawings[0].gesture;

    if (free && speed && firstMode && rounded (*firstMode) != 1 && ! gesture.empty())
    {
        const auto n = static_cast<double> (std::max (1, gesture.size()));
        const auto a = static_cast<double> (find (map, "loopStart").value_or (0.0f));
        const auto b = static_cast<double> (find (map, "loopEnd").value_or (100.0f));
        // Loop ends 25 and 75 give w = 0.5; with 100 samples and speed 2, r is 2000 / (0.5 * 100)
        // = 40. The 1/n floor keeps the divisor from falling below one sample when the loop ends
        // coincide.
        const auto w = std::abs (b - a) * 0.01;
        const auto r = static_cast<double> (*speed) * 1000.0 / (std::max (1.0 / n, w) * n);
        // Clamped while still a double: an endless or out-of-range speed is simply above the cap.
        map["rate"] = std::isnan (r) ? 0.01f
                                     : static_cast<float> (std::clamp (r, static_cast<double> (0.01f), 50.0));
    }

    for (int i = 0; i < 4; ++i)
    {
        const auto mode = findLane (map, i, "mode");
        const auto m = mode ? std::optional<int> (rounded (*mode)) : std::nullopt;
        // Replaces any stored choice, so engineOfLane gives i for lane i from here on.
        map[ParamIDs::lane (i, "tovrel")] = static_cast<float> (i);

        const auto enable = findLane (map, i, "enable");
        const auto source = findLane (map, i, "source");

        // An enabled lane is switched off when its source does not fit its mode: source 0 or 1
        // under mode 1, or source 2 under another mode.
        if (m && enable && *enable > 0.5f && source)
        {
            const auto s = rounded (*source);

            if ((*m == 1 && s < 2) || (*m != 1 && s == 2))
                map[ParamIDs::lane (i, "enable")] = 0.0f;
        }

        if (source)
        {
            const auto s = rounded (*source);
            // Both old numbers become 4, which leaves 2 free for the meaning toWaveformSources
            // gives it.
            if (s == 2 || s == 3)
                map[ParamIDs::lane (i, "source")] = 4.0f;
        }

        const auto stepped = findLane (map, i, "stepped");

        if (m && *m == 1 && stepped && *stepped > 0.5f)
        {
            auto& drawing = state.drawings[static_cast<size_t> (i)];
            // A gridX of 0 or less counts as 16 steps, and a larger one stops at 128.
            const auto k = std::min (drawing.gridX <= 0 ? 16 : drawing.gridX, 128);
            std::vector<float> levels;
            levels.reserve (static_cast<size_t> (k));

            // Samples the wave at the start of each step: k = 4 reads 0, 0.25, 0.5 and 0.75, never
            // 1.
            for (int j = 0; j < k; ++j)
                levels.push_back (drawing.wave.evaluate (static_cast<double> (static_cast<float> (j) / static_cast<float> (k))));

            drawing.wave = WaveShape::heldSteps (levels);
        }

        // Cleared in every mode; under mode 1 the steps now live in the wave itself.
        if (stepped)
            map[ParamIDs::lane (i, "stepped")] = 0.0f;
    }
}

void toWaveformSources (ParamMap& map)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto engineMode = findLane (map, engineOfLane (map, i), "mode");

        // Mode 1 sets the source even when the lane had none stored; in the other branch a missing
        // source stays missing.
        if (engineMode && rounded (*engineMode) == 1)
        {
            map[ParamIDs::lane (i, "source")] = 2.0f;
        }
        else if (const auto source = findLane (map, i, "source"))
        {
            const auto s = rounded (*source);
            if (s == 2 || s == 3)
                map[ParamIDs::lane (i, "source")] = 4.0f;
        }
    }
}

// Works in two passes, because the sources can only be corrected once every engine's mode is
// settled. If enabled lanes 0 and 1 read engine 0 with sources 2 and 0, the engine gets mode 0,
// and lane 0's source then becomes 4.
void toEngineTypes (ParamMap& map)
{
    for (int e = 0; e < 4; ++e)
    {
        bool anyOn = false, onWithOtherSource = false, anyWave = false;

        for (int lane = 0; lane < 4; ++lane)
        {
            const auto source = findLane (map, lane, "source");

            if (! source || engineOfLane (map, lane) != e)
                continue;

            const auto wave = rounded (*source) == 2;
            const auto enable = findLane (map, lane, "enable");
            const auto on = enable && *enable > 0.5f;

            anyWave = anyWave || wave;

            if (on)
            {
                anyOn = true;
                onWithOtherSource = onWithOtherSource || ! wave;
            }
        }

        // Enabled lanes decide the mode. Disabled waveform lanes count only when no enabled lane
        // reads the engine, and an engine without either keeps its stored mode.
        if (anyOn)
            map[ParamIDs::lane (e, "mode")] = onWithOtherSource ? 0.0f : 1.0f;
        else if (anyWave)
            map[ParamIDs::lane (e, "mode")] = 1.0f;
    }

    for (int lane = 0; lane < 4; ++lane)
    {
        const auto source = findLane (map, lane, "source");
        const auto engineMode = findLane (map, engineOfLane (map, lane), "mode");

        if (source && rounded (*source) == 2 && engineMode && rounded (*engineMode) != 1)
            map[ParamIDs::lane (lane, "source")] = 4.0f;
    }
}

// Copies the shared loop ends to all four lanes, replacing lane values; an absent shared value
// changes nothing.
void toEngineLoops (ParamMap& map)
{
    for (const auto* name : { "loopStart", "loopEnd" })
        if (const auto value = find (map, name))
            for (int i = 0; i < 4; ++i)
                map[ParamIDs::lane (i, name)] = *value;
}

void toSplitCcs (ParamMap& map)
{
    // try_emplace keeps a value that is already stored, so running this again changes nothing.
    for (int i = 0; i < 4; ++i)
        map.try_emplace (ParamIDs::lane (i, "splitCc"), -1.0f);
}

void toThreeSources (ParamMap& map)
{
    for (int i = 0; i < 4; ++i)
        if (const auto source = findLane (map, i, "source"); source && rounded (*source) > 1)
            map[ParamIDs::lane (i, "source")] = 2.0f;
}

void fillMissingLaneTiming (ParamMap& map)
{
    for (int i = 0; i < 4; ++i)
    {
        map.try_emplace (ParamIDs::lane (i, "clock"), 3.0f);
        map.try_emplace (ParamIDs::lane (i, "phase"), 0.0f);
        map.try_emplace (ParamIDs::lane (i, "quantise"), 0.0f);
        map.try_emplace (ParamIDs::lane (i, "direction"), 0.0f);
    }
}
} // namespace TovrelMigration
