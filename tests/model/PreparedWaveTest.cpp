#include "model/PreparedWave.h"

#include <juce_core/juce_core.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
struct WaveRow
{
    std::string name;
    WaveShape wave;
};

// Waves as the editor and the generators make them, and the odd ones: vertical jumps, curves at
// and around the limits of the straight-line test, the fewest points and the most.
std::vector<WaveRow> waveTable()
{
    std::vector<WaveRow> rows;

    for (int preset = 0; preset < numShapePresets; ++preset)
        for (const auto steps : { 1, 7, 128 })
            rows.push_back ({ "preset " + std::to_string (preset) + " steps " + std::to_string (steps),
                              WaveShape::makePreset (preset, 1234 + preset, steps) });

    for (std::int64_t seed = 0; seed < 8; ++seed)
        rows.push_back ({ "starting wave " + std::to_string (seed), WaveShape::makeStartingWave (seed) });

    // A shaky hand: more samples than a wave keeps, so the simplification coarsens to 256.
    juce::Random random (11);
    std::vector<std::pair<float, float>> stroke;

    for (int i = 0; i < 3000; ++i)
        stroke.push_back ({ static_cast<float> (i) / 2999.0f, 0.5f + 0.4f * std::sin (static_cast<float> (i) * 0.05f) + 0.1f * random.nextFloat() });

    rows.push_back ({ "pencil stroke", WaveShape::simplifyPencil (stroke, 0.0f) });

    std::vector<Breakpoint> many;

    for (int i = 0; i < 300; ++i)
        many.push_back ({ static_cast<float> (random.nextInt (40)) / 39.0f, random.nextFloat(), random.nextFloat() * 2.0f - 1.0f });

    rows.push_back ({ "256 random points, many at one t", WaveShape (many) });

    const auto belowLimit = std::nextafter (0.001f, 0.0f);
    rows.push_back ({ "curves at the limits",
                      WaveShape ({ { 0.0f, 0.1f, 1.0f }, { 0.2f, 0.9f, -1.0f }, { 0.4f, 0.2f, 0.001f }, { 0.5f, 0.7f, -0.001f }, { 0.6f, 0.3f, belowLimit }, { 0.7f, 0.8f, -belowLimit }, { 0.9f, 0.4f, 0.5f }, { 1.0f, 0.6f, 0.0f } }) });
    rows.push_back ({ "three points at one t",
                      WaveShape ({ { 0.1f, 0.0f, 0.3f }, { 0.5f, 1.0f, 0.7f }, { 0.5f, 0.2f, -0.4f }, { 0.5f, 0.6f, 0.2f }, { 0.8f, 0.9f, 0.0f } }) });
    rows.push_back ({ "jumps at both ends",
                      WaveShape ({ { 0.0f, 0.1f, 0.0f }, { 0.0f, 0.9f, 0.6f }, { 1.0f, 0.3f, 0.0f }, { 1.0f, 0.7f, 0.0f } }) });
    rows.push_back ({ "every point at 1", WaveShape ({ { 1.0f, 0.2f, 0.0f }, { 1.0f, 0.8f, 0.0f } }) });
    rows.push_back ({ "every point at 0", WaveShape ({ { 0.0f, 0.2f, 0.0f }, { 0.0f, 0.8f, 0.0f } }) });
    rows.push_back ({ "one point", WaveShape ({ { 0.4f, 0.7f, 0.5f } }) });
    rows.push_back ({ "one point at 1", WaveShape ({ { 1.0f, 0.7f, 0.0f } }) });
    rows.push_back ({ "empty", WaveShape() });
    return rows;
}

// Positions a tick may read: a dense sweep, every breakpoint and its float and double
// neighbours, the ends and beyond them, both zeros and NaN.
std::vector<double> positionsFor (const WaveShape& wave)
{
    std::vector<double> xs;

    for (int i = 0; i <= 4096; ++i)
        xs.push_back (static_cast<double> (i) / 4096.0);

    for (const auto& p : wave.points())
    {
        const auto t = static_cast<double> (p.t);
        xs.insert (xs.end(), { t, std::nextafter (t, -1.0), std::nextafter (t, 2.0),
                               static_cast<double> (std::nextafter (p.t, -1.0f)), static_cast<double> (std::nextafter (p.t, 2.0f)) });
    }

    xs.insert (xs.end(), { 0.0, -0.0, 1.0, std::nextafter (1.0, 0.0), 1e-300, -1e-300, -0.5, 1.5,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN() });
    return xs;
}

std::uint32_t bitsOf (float value) { return std::bit_cast<std::uint32_t> (value); }
} // namespace

TEST (PreparedWave, EvaluatesBitForBitAsTheWave)
{
    for (const auto& row : waveTable())
    {
        SCOPED_TRACE (row.name);
        const PreparedWave prepared (row.wave);
        WaveShape::EvaluationHint hint; // carried along the positions, as a lane carries it

        for (const auto x : positionsFor (row.wave))
        {
            const auto expected = WaveShape::evaluate (row.wave.points(), x);

            if (bitsOf (prepared.evaluate (x, hint)) != bitsOf (expected))
            {
                ADD_FAILURE() << "at x = " << x << ": " << prepared.evaluate (x, hint) << " instead of " << expected;
                break;
            }
        }
    }
}

TEST (PreparedWave, AHintNeverChangesTheValue)
{
    // One hint carried across all the waves (as across snapshots) over positions that jump back
    // and forth, now and then overwritten with an index past any wave's end.
    juce::Random random (3);
    WaveShape::EvaluationHint hint;

    for (const auto& row : waveTable())
    {
        SCOPED_TRACE (row.name);
        const PreparedWave prepared (row.wave);
        const auto xs = positionsFor (row.wave);

        for (int step = 0; step < 2000; ++step)
        {
            if (step % 13 == 0)
                hint.segment = step % 2 == 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t> (random.nextInt (300));

            const auto x = xs[static_cast<std::size_t> (random.nextInt (static_cast<int> (xs.size())))];
            const auto expected = WaveShape::evaluate (row.wave.points(), x);
            const auto guess = hint.segment;

            if (bitsOf (prepared.evaluate (x, hint)) != bitsOf (expected))
            {
                ADD_FAILURE() << "at x = " << x << " with the hint at segment " << guess;
                break;
            }
        }
    }
}
