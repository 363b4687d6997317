/*
 * Tests the single steps of TovrelMigration directly on parameter maps, without a tree or version
 * numbers around them. Each step changes the map in place, and toTovrels also changes the
 * drawings. The values here are therefore those of one step: a wave source can be 4 here, although
 * toThreeSources later folds it to 2.
 */
#include "state/TovrelMigration.h"

#include <gtest/gtest.h>
#include <limits>

using TovrelMigration::ParamMap;

TEST (TovrelMigration, OldSpeedBecomesARate)
{
    // An empty rate means that the step must not add the key at all. The other rates follow speed
    // * 1000 / samples in the loop window, held between 0.01 and 50. With 1000 samples, a window
    // from 25 to 75 leaves 500 and gives 2; an empty window counts as one sample, so speed 0.01
    // gives 10.
    struct Row { const char* name; ParamMap map; int samples; std::optional<float> rate; };
    const Row rows[] = {
        { "synced leaves the rate", { { "timing", 1 }, { "speed", 1 }, { "lane1_mode", 0 } }, 1000, std::nullopt },
        { "missing timing counts as synced", { { "speed", 1 }, { "lane1_mode", 0 } }, 1000, std::nullopt },
        { "1000 samples", { { "timing", 0 }, { "speed", 1 }, { "lane1_mode", 0 } }, 1000, 1.0f },
        { "20000 samples", { { "timing", 0 }, { "speed", 1 }, { "lane1_mode", 0 } }, 20000, 0.05f },
        { "10 samples caps at 50", { { "timing", 0 }, { "speed", 1 }, { "lane1_mode", 0 } }, 10, 50.0f },
        { "half window", { { "timing", 0 }, { "speed", 1 }, { "lane1_mode", 0 }, { "loopStart", 25 }, { "loopEnd", 75 } }, 1000, 2.0f },
        { "empty window", { { "timing", 0 }, { "speed", 0.01f }, { "lane1_mode", 0 }, { "loopStart", 40 }, { "loopEnd", 40 } }, 1000, 10.0f },
        { "an LFO engine never writes one", { { "timing", 0 }, { "speed", 1 }, { "lane1_mode", 1 } }, 1000, std::nullopt },
        { "an endless speed caps at 50", { { "timing", 0 }, { "speed", std::numeric_limits<float>::infinity() }, { "lane1_mode", 0 } }, 1000, 50.0f },
        { "a speed past float range caps at 50", { { "timing", 0 }, { "speed", 3.0e38f }, { "lane1_mode", 0 } }, 1, 50.0f },
        { "a negative speed floors at 0.01", { { "timing", 0 }, { "speed", -1 }, { "lane1_mode", 0 } }, 1000, 0.01f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto state = TovrelState::makeDefault();
        // Only the number of samples in engine 1 matters for the rate, so all of them are the same
        // point.
        for (int i = 0; i < row.samples; ++i)
            state.drawings[0].gesture.append (0.5f, 0.5f, false);

        auto map = row.map;
        TovrelMigration::toTovrels (state, map);

        if (row.rate)
            EXPECT_NEAR (map.at ("rate"), *row.rate, 1e-6f);
        else
            EXPECT_EQ (map.count ("rate"), 0u);
    }
}

// Covers the two halves of the step: which lanes stay on once each has its own engine, and which
// waves are turned into held steps.
TEST (TovrelMigration, LanesGetTheirOwnEnginesAndSteppedWavesAreHeld)
{
    auto state = TovrelState::makeDefault();
    state.drawings[1].gridX = 8;
    state.drawings[2].gridX = 0;

    ParamMap map {
        { "lane1_mode", 1 }, { "lane1_enable", 1 }, { "lane1_source", 0 },
        { "lane2_mode", 1 }, { "lane2_enable", 1 }, { "lane2_source", 2 }, { "lane2_stepped", 1 },
        { "lane3_mode", 1 }, { "lane3_stepped", 1 },
        { "lane4_mode", 0 }, { "lane4_enable", 1 }, { "lane4_source", 2 }, { "lane4_stepped", 1 },
    };
    // A copy taken before the step, because the step overwrites this wave.
    const auto sine = state.drawings[1].wave;
    TovrelMigration::toTovrels (state, map);

    // Lane 1 reads source 0 of an LFO engine and lane 4 reads the wave of a Tovrel engine, so both
    // go off. Lane 2 reads the wave of an LFO engine and stays on.
    EXPECT_EQ (map.at ("lane1_enable"), 0.0f);
    EXPECT_EQ (map.at ("lane2_enable"), 1.0f);
    EXPECT_EQ (map.at ("lane2_source"), 4.0f);
    EXPECT_EQ (map.at ("lane4_enable"), 0.0f);
    EXPECT_EQ (map.at ("lane4_source"), 4.0f);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (map.at ("lane" + juce::String (i + 1) + "_tovrel"), (float) i);

    EXPECT_EQ (state.drawings[1].wave.size(), 16); // 8 held steps
    // Each step takes two points and holds the value from its start: just after 0.125, where the
    // second of 8 steps begins, the wave still has the sine's value at 0.125.
    EXPECT_FLOAT_EQ (state.drawings[1].wave.evaluate (0.125 + 0.01), sine.evaluate (0.125));
    EXPECT_EQ (state.drawings[2].wave.size(), 32); // gridX 0 gives 16 steps
    EXPECT_EQ (state.drawings[3].wave, sine);      // a Tovrel engine keeps its wave
    // The flag is cleared for lane 4 as well, although its wave was left as it is.
    EXPECT_EQ (map.at ("lane2_stepped"), 0.0f);
    EXPECT_EQ (map.at ("lane4_stepped"), 0.0f);
}

TEST (TovrelMigration, MapRules)
{
    // The engine number counts from 0, so lane 1 reads engine 2. Lane 2 names no engine and counts
    // as reading its own, which is also engine 2.
    ParamMap types { { "lane1_tovrel", 1 }, { "lane1_enable", 1 }, { "lane1_source", 2 },
                     { "lane2_enable", 1 }, { "lane2_source", 0 },
                     { "lane3_tovrel", 2 }, { "lane3_enable", 0 }, { "lane3_source", 2 },
                     { "lane4_mode", 1 } };
    TovrelMigration::toEngineTypes (types);
    EXPECT_EQ (types.at ("lane2_mode"), 0.0f);   // engine 2: an on lane reads something else
    EXPECT_EQ (types.at ("lane1_source"), 4.0f);
    EXPECT_EQ (types.at ("lane3_mode"), 1.0f);   // engine 3: only an off lane reads its wave
    EXPECT_EQ (types.at ("lane4_mode"), 1.0f);   // engine 4: read by no lane, kept
    EXPECT_EQ (types.count ("lane1_mode"), 0u);  // engine 1: read by no lane, still missing

    // A missing source is filled in when the lane's engine is an LFO. Of the stored ones, 3 moves
    // up to 4 and 1 stays.
    ParamMap sources { { "lane1_mode", 1 }, { "lane2_source", 3 }, { "lane3_source", 1 }, { "lane4_tovrel", 0 } };
    TovrelMigration::toWaveformSources (sources);
    EXPECT_EQ (sources.at ("lane1_source"), 2.0f);
    EXPECT_EQ (sources.at ("lane2_source"), 4.0f);
    EXPECT_EQ (sources.at ("lane3_source"), 1.0f);
    EXPECT_EQ (sources.at ("lane4_source"), 2.0f); // lane 4 reads engine 1, an LFO

    ParamMap loops { { "loopStart", 10 }, { "loopEnd", 90 } };
    TovrelMigration::toEngineLoops (loops);
    EXPECT_EQ (loops.at ("lane3_loopStart"), 10.0f);
    EXPECT_EQ (loops.at ("lane4_loopEnd"), 90.0f);
    // The shared loop is copied to the lanes, and the old key is left in the map.
    EXPECT_EQ (loops.count ("loopStart"), 1u);

    ParamMap splits { { "lane2_splitCc", 21 } };
    TovrelMigration::toSplitCcs (splits);
    EXPECT_EQ (splits.at ("lane2_splitCc"), 21.0f);
    EXPECT_EQ (splits.at ("lane1_splitCc"), -1.0f);

    ParamMap three { { "lane1_source", 0 }, { "lane2_source", 2 }, { "lane3_source", 3 }, { "lane4_source", 4 } };
    TovrelMigration::toThreeSources (three);
    // Comparing the whole map also shows that no key was added.
    EXPECT_EQ (three, (ParamMap { { "lane1_source", 0 }, { "lane2_source", 2 }, { "lane3_source", 2 }, { "lane4_source", 2 } }));

    ParamMap empty;
    TovrelMigration::fillMissingLaneTiming (empty);
    EXPECT_EQ (empty.size(), 16u);
    EXPECT_EQ (empty.at ("lane3_clock"), 3.0f);
}
