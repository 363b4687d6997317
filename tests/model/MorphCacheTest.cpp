#include "model/MorphCache.h"

#include <gtest/gtest.h>

using DiceGenerator::MorphCache;

TEST (MorphCache, RollsOncePerKeyAndAfreshForAnother)
{
    MorphCache cache;
    EXPECT_FALSE (cache.gestureKey.has_value());

    const auto& first = cache.gestureFor (5, DiceStyle::mix);
    EXPECT_EQ (first.composition, DiceComposer::compose (5, DiceStyle::mix));
    ASSERT_TRUE (cache.gestureKey.has_value());

    // A marked roll survives a second call with the same key: nothing was recomputed.
    cache.gestureMorph.composition.quarterTurns = 7;
    EXPECT_EQ (&cache.gestureFor (5, DiceStyle::mix), &first);
    EXPECT_EQ (cache.gestureMorph.composition.quarterTurns, 7);

    // Curves rolls as mix but under its own key, so the switch rolls again.
    EXPECT_EQ (cache.gestureFor (5, DiceStyle::curves).composition, DiceComposer::compose (5, DiceStyle::mix));
    EXPECT_EQ (cache.gestureKey->style, DiceStyle::curves);
    EXPECT_EQ (cache.gestureFor (6, DiceStyle::curves).composition, DiceComposer::compose (6, DiceStyle::mix));

    // Waves: a different steps value rolls afresh even with the same seed and style.
    EXPECT_EQ (cache.waveformFor (5, DiceStyle::stepped, 8), DiceGenerator::rollWaveform (5, DiceStyle::stepped, 8));
    cache.waveMorph.levels.clear();
    EXPECT_TRUE (cache.waveformFor (5, DiceStyle::stepped, 8).levels.empty());
    EXPECT_EQ (cache.waveformFor (5, DiceStyle::stepped, 4).levels.size(), 4u);
    EXPECT_EQ (cache.waveKey->steps, 4);

    // Clearing forgets both rolls.
    cache.gestureMorph.composition.quarterTurns = 7;
    cache.clear();
    EXPECT_FALSE (cache.gestureKey.has_value());
    EXPECT_FALSE (cache.waveKey.has_value());
    EXPECT_EQ (cache.gestureFor (6, DiceStyle::curves).composition, DiceComposer::compose (6, DiceStyle::mix));
}
