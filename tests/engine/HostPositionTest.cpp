/*
 * Checks how a host's play-head report becomes a HostPosition, either through fromPlayHead or from
 * a PositionInfo handed straight to fromPosition. Tempo, signature and beat are judged separately,
 * so one bad value is replaced while the others still come from the host. Tempo and bar length
 * have fallbacks; a missing beat is only marked as missing through hasBeat.
 */
#include "engine/HostPosition.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using PositionInfo = juce::AudioPlayHead::PositionInfo;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// 90 BPM in 3/4 differs from the fallback 120 and 4, so a test can tell a value that was taken
// from one that was replaced.
PositionInfo playingAt (double ppq)
{
    PositionInfo info;
    info.setBpm (90.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });
    info.setPpqPosition (ppq);
    info.setIsPlaying (true);
    return info;
}

class NullPosition final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return {}; }
};
} // namespace

TEST (HostPosition, MissingPlayHeadOrPositionFallsBackTo120In4)
{
    // Equality alone would still pass if the default and the fallback changed together, so the
    // numbers are pinned below as well.
    const HostPosition fallback;
    EXPECT_EQ (HostPosition::fromPlayHead (nullptr), fallback);

    NullPosition none;
    EXPECT_EQ (HostPosition::fromPlayHead (&none), fallback);
    EXPECT_EQ (fallback.tempoBpm, 120.0);
    EXPECT_EQ (fallback.beatsPerBar, 4.0);
    EXPECT_FALSE (fallback.hasBeat);

    // A position with nothing in it: the fallbacks too, and no beat, so the engine runs its own.
    EXPECT_EQ (HostPosition::fromPosition (PositionInfo {}), fallback);
}

TEST (HostPosition, TakesTheHostsTempoSignatureAndBeat)
{
    const auto p = HostPosition::fromPosition (playingAt (17.5));
    EXPECT_EQ (p.tempoBpm, 90.0);
    EXPECT_EQ (p.beatsPerBar, 3.0);
    EXPECT_TRUE (p.hasBeat);
    EXPECT_EQ (p.beat, 17.5);
    EXPECT_TRUE (p.playing);

    auto info = playingAt (2.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    info.setIsPlaying (false);
    const auto q = HostPosition::fromPosition (info);
    // Bars are measured in quarter notes: 7 * 4 / 8 = 3.5.
    EXPECT_EQ (q.beatsPerBar, 3.5);
    EXPECT_FALSE (q.playing);
}

TEST (HostPosition, NonsenseCountsAsMissing)
{
    struct Row
    {
        const char* name;
        double bpm;
        int numerator, denominator;
        double ppq;
        double expectedBpm, expectedBar;
        bool expectedBeat;
    };

    // Each row spoils one input and expects the others to survive. 1.0e300 is finite, so the huge
    // rows need a range limit and not just a finite check. A bad half of the signature drops all
    // of it: 3/0 gives 4 beats, not 3.
    const Row rows[] {
        { "NaN tempo", notANumber, 3, 4, 1.0, 120.0, 3.0, true },
        { "infinite tempo", inf, 3, 4, 1.0, 120.0, 3.0, true },
        { "huge tempo", 1.0e300, 3, 4, 1.0, 120.0, 3.0, true },
        { "negative tempo", -60.0, 3, 4, 1.0, 120.0, 3.0, true },
        { "zero numerator", 90.0, 0, 4, 1.0, 90.0, 4.0, true },
        { "negative numerator", 90.0, -3, 4, 1.0, 90.0, 4.0, true },
        { "zero denominator", 90.0, 3, 0, 1.0, 90.0, 4.0, true },
        { "huge numerator", 90.0, std::numeric_limits<int>::max(), 4, 1.0, 90.0, 4.0, true },
        { "NaN beat", 90.0, 3, 4, notANumber, 90.0, 3.0, false },
        { "infinite beat", 90.0, 3, 4, -inf, 90.0, 3.0, false },
        { "huge beat", 90.0, 3, 4, 1.0e300, 90.0, 3.0, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PositionInfo info;
        info.setBpm (row.bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { row.numerator, row.denominator });
        info.setPpqPosition (row.ppq);
        info.setIsPlaying (true);

        const auto p = HostPosition::fromPosition (info);
        EXPECT_EQ (p.tempoBpm, row.expectedBpm);
        EXPECT_EQ (p.beatsPerBar, row.expectedBar);
        EXPECT_EQ (p.hasBeat, row.expectedBeat);
    }
}
