/*
 * Checks the two flips, reverse, even speed and smooth, plus the helpers that cut a selection into
 * pieces and measure path length. A gesture is built sample by sample, GestureEdits::apply changes
 * it in place for a list of sample indices, and the results are compared with positions and
 * stroke-start flags worked out by hand. Selections may hold bad or repeated indices, and samples
 * outside the selection must keep their place. Since apply overwrites its argument, tests that run
 * several edits go back to a copy of the original.
 */
#include "model/GestureEdits.h"
#include "model/GestureSelection.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// One sample in the order GestureData::append takes it; start is true on the first sample of a
// stroke.
struct Sample
{
    float x, y;
    bool start;
};

GestureData gestureOf (std::initializer_list<Sample> samples)
{
    GestureData g;
    for (const auto& s : samples)
        g.append (s.x, s.y, s.start);
    return g;
}

std::vector<int> allIndices (const GestureData& g)
{
    std::vector<int> indices (static_cast<size_t> (g.size()));
    std::iota (indices.begin(), indices.end(), 0);
    return indices;
}

// Compares position only, so tests that care about stroke starts check strokeStarts themselves.
// The tolerance absorbs float rounding, and the trace puts the sample index into a failure
// message.
void expectSample (const GestureData& g, int i, float x, float y)
{
    SCOPED_TRACE (i);
    EXPECT_NEAR (g.x[(size_t) i], x, 1.0e-6f);
    EXPECT_NEAR (g.y[(size_t) i], y, 1.0e-6f);
}
} // namespace

TEST (GestureEdits, UndoNamesFollowTheMenu)
{
    using E = GestureEdits::Edit;
    EXPECT_EQ (GestureEdits::undoName (E::FlipHorizontal), "Flip Horizontal");
    EXPECT_EQ (GestureEdits::undoName (E::FlipVertical), "Flip Vertical");
    EXPECT_EQ (GestureEdits::undoName (E::Reverse), "Reverse");
    EXPECT_EQ (GestureEdits::undoName (E::EvenSpeed), "Even Speed");
    EXPECT_EQ (GestureEdits::undoName (E::Smooth), "Smooth");
    // A value outside the named edits must give an empty name instead of some other edit's.
    EXPECT_EQ (GestureEdits::undoName (static_cast<E> (7)), juce::String());
}

TEST (GestureEdits, FlipsMirrorAboutTheSelectionsOwnCentre)
{
    // An off-centre selection (x 0.6..0.9, y 0.1..0.3) and one unselected sample.
    const auto original = gestureOf ({ { 0.6f, 0.1f, true }, { 0.7f, 0.3f, false }, { 0.9f, 0.2f, false }, { 0.1f, 0.9f, false } });
    const std::vector<int> selection { 0, 1, 2 };

    auto g = original;
    // The mirror line is the middle of the selected x range, so x becomes 0.6 + 0.9 - x: 0.7 turns
    // into 0.8 and the two outer samples swap sides. Including the unselected sample at 0.1 would
    // move that line.
    GestureEdits::apply (g, selection, GestureEdits::Edit::FlipHorizontal);
    expectSample (g, 0, 0.9f, 0.1f);
    expectSample (g, 1, 0.8f, 0.3f);
    expectSample (g, 2, 0.6f, 0.2f);
    expectSample (g, 3, 0.1f, 0.9f);
    EXPECT_EQ (GestureSelection::bounds (g, selection), GestureSelection::bounds (original, selection));

    // Flipping twice about the same centre must restore the gesture, which works because the first
    // flip left the selection's bounds where they were.
    GestureEdits::apply (g, selection, GestureEdits::Edit::FlipHorizontal);
    for (int i = 0; i < 4; ++i)
        expectSample (g, i, original.x[(size_t) i], original.y[(size_t) i]);

    g = original;
    // The selected y range is 0.1 to 0.3, so y becomes 0.4 - y and the sample at 0.2 stays on the
    // mirror line.
    GestureEdits::apply (g, selection, GestureEdits::Edit::FlipVertical);
    expectSample (g, 0, 0.6f, 0.3f);
    expectSample (g, 1, 0.7f, 0.1f);
    expectSample (g, 2, 0.9f, 0.2f);
    expectSample (g, 3, 0.1f, 0.9f);
    EXPECT_EQ (g.strokeStarts, original.strokeStarts);
}

TEST (GestureEdits, FlipsSkipBadIndicesAndFlipARepeatedIndexOnce)
{
    const auto original = gestureOf ({ { 0.2f, 0.5f, true }, { 0.4f, 0.5f, false }, { 0.5f, 0.5f, false } });

    auto g = original;
    GestureEdits::apply (g, {}, GestureEdits::Edit::FlipHorizontal);
    EXPECT_EQ (g, original);

    // Only 0 and 1 are valid here, so x becomes 0.2 + 0.4 - x. Index 0 is listed twice; flipping
    // it twice would bring it back to 0.2 and fail the check for 0.4.
    GestureEdits::apply (g, { -1, 0, 0, 1, 99 }, GestureEdits::Edit::FlipHorizontal);
    expectSample (g, 0, 0.4f, 0.5f);
    expectSample (g, 1, 0.2f, 0.5f);
    expectSample (g, 2, 0.5f, 0.5f);
}

TEST (GestureEdits, FlipClampsBothCoordinatesOfAFlippedSample)
{
    // A horizontal flip computes a new x only, yet the flipped samples must end with y inside 0..1
    // too: 1.5 ends as 1.0 and -0.5 as 0.0.
    auto g = gestureOf ({ { 0.2f, 1.5f, true }, { 0.4f, -0.5f, false } });
    GestureEdits::apply (g, { 0, 1 }, GestureEdits::Edit::FlipHorizontal);
    expectSample (g, 0, 0.4f, 1.0f);
    expectSample (g, 1, 0.2f, 0.0f);
}

TEST (GestureEdits, ReverseKeepsEveryPenJumpBetweenTheSameTwoSamples)
{
    // Strokes 0..2 and 3..5; x holds the sample's original index / 10.
    const auto original = gestureOf ({ { 0.0f, 0.0f, true }, { 0.1f, 0.0f, false }, { 0.2f, 0.0f, false },
                                       { 0.3f, 0.0f, true }, { 0.4f, 0.0f, false }, { 0.5f, 0.0f, false } });

    // One selection with the x order and stroke-start flags expected after reversing it. As x
    // encodes the old index, 0.4 in place 1 means that old sample 4 moved there.
    struct Row
    {
        const char* name;
        std::vector<int> selection;
        std::vector<float> x;
        std::vector<std::uint8_t> flags;
    };

    const Row rows[] {
        { "whole gesture", { 0, 1, 2, 3, 4, 5 }, { 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f }, { 1, 0, 0, 1, 0, 0 } },
        // Old samples 2 and 3 straddle the jump; reversed they sit at 3 and 2, the jump between.
        { "run across the jump", { 1, 2, 3, 4 }, { 0.0f, 0.4f, 0.3f, 0.2f, 0.1f, 0.5f }, { 1, 0, 0, 1, 0, 0 } },
        { "jump next to the run's start", { 2, 3, 4, 5 }, { 0.0f, 0.1f, 0.5f, 0.4f, 0.3f, 0.2f }, { 1, 0, 0, 0, 0, 1 } },
        { "two runs", { 0, 1, 4, 5 }, { 0.1f, 0.0f, 0.2f, 0.3f, 0.5f, 0.4f }, { 1, 0, 0, 1, 0, 0 } },
        { "single sample", { 4 }, { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f }, { 1, 0, 0, 1, 0, 0 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto g = original;
        // Each run of consecutive indices is reversed within itself, so the "two runs" row swaps 0
        // with 1 and 4 with 5. Flags follow the gap between two samples, not a sample: reversing
        // 2..5 puts old samples 3 and 2 at 4 and 5, so the flag moves from 3 to 5.
        GestureEdits::apply (g, row.selection, GestureEdits::Edit::Reverse);

        for (size_t i = 0; i < row.x.size(); ++i)
            EXPECT_FLOAT_EQ (g.x[i], row.x[i]) << "sample " << i;

        EXPECT_EQ (g.strokeStarts, row.flags);
    }
}

TEST (GestureEdits, EvenSpeedSpacesSamplesEvenlyAlongThePath)
{
    struct Row
    {
        const char* name;
        GestureData gesture;
        std::vector<Sample> expected;
    };

    const Row rows[] {
        { "three samples move only the middle",
          gestureOf ({ { 0.0f, 0.0f, true }, { 0.1f, 0.0f, false }, { 1.0f, 0.0f, false } }),
          { { 0.0f, 0.0f, true }, { 0.5f, 0.0f, false }, { 1.0f, 0.0f, false } } },
        { "uneven line",
          gestureOf ({ { 0.0f, 0.2f, true }, { 0.1f, 0.2f, false }, { 0.2f, 0.2f, false }, { 0.9f, 0.2f, false }, { 1.0f, 0.2f, false } }),
          { { 0.0f, 0.2f, true }, { 0.25f, 0.2f, false }, { 0.5f, 0.2f, false }, { 0.75f, 0.2f, false }, { 1.0f, 0.2f, false } } },
        { "corner of an L (path length 2)",
          gestureOf ({ { 0.0f, 0.0f, true }, { 0.2f, 0.0f, false }, { 1.0f, 0.0f, false }, { 1.0f, 0.9f, false }, { 1.0f, 1.0f, false } }),
          { { 0.0f, 0.0f, true }, { 0.5f, 0.0f, false }, { 1.0f, 0.0f, false }, { 1.0f, 0.5f, false }, { 1.0f, 1.0f, false } } },
        { "repeated samples are walked past",
          gestureOf ({ { 0.0f, 0.0f, true }, { 0.0f, 0.0f, false }, { 0.0f, 0.0f, false }, { 0.6f, 0.0f, false } }),
          { { 0.0f, 0.0f, true }, { 0.2f, 0.0f, false }, { 0.4f, 0.0f, false }, { 0.6f, 0.0f, false } } },
        { "coincident samples stay",
          gestureOf ({ { 0.3f, 0.3f, true }, { 0.3f, 0.3f, false }, { 0.3f, 0.3f, false }, { 0.3f, 0.3f, false } }),
          { { 0.3f, 0.3f, true }, { 0.3f, 0.3f, false }, { 0.3f, 0.3f, false }, { 0.3f, 0.3f, false } } },
        { "each stroke on its own",
          gestureOf ({ { 0.0f, 0.0f, true }, { 0.1f, 0.0f, false }, { 0.4f, 0.0f, false }, { 0.4f, 0.5f, true }, { 0.4f, 0.6f, false }, { 0.4f, 1.0f, false } }),
          { { 0.0f, 0.0f, true }, { 0.2f, 0.0f, false }, { 0.4f, 0.0f, false }, { 0.4f, 0.5f, true }, { 0.4f, 0.75f, false }, { 0.4f, 1.0f, false } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto g = row.gesture;
        // Each stroke's length is shared out equally between its samples while its two ends stay
        // put. The L is 2 long with four steps of 0.5, so its third sample lands on the corner. In
        // the last row the strokes have steps of 0.2 and 0.25, as the jump between them adds no
        // length.
        GestureEdits::apply (g, allIndices (g), GestureEdits::Edit::EvenSpeed);

        // Must stop the test on a mismatch, because the loop below uses the gesture's size to
        // index the expected list.
        ASSERT_EQ (g.size(), static_cast<int> (row.expected.size()));
        for (int i = 0; i < g.size(); ++i)
        {
            expectSample (g, i, row.expected[(size_t) i].x, row.expected[(size_t) i].y);
            EXPECT_EQ (g.strokeStarts[(size_t) i] != 0, row.expected[(size_t) i].start);
        }
    }
}

TEST (GestureEdits, EvenSpeedLeavesUnselectedSamplesAlone)
{
    auto g = gestureOf ({ { 0.0f, 0.0f, true }, { 0.1f, 0.0f, false }, { 0.2f, 0.0f, false }, { 0.3f, 0.0f, false }, { 0.9f, 0.0f, false }, { 1.0f, 0.0f, false } });
    // The selected piece runs from 0.2 to 0.9, so its ends hold still and the middle sample goes
    // to 0.2 + 0.7 / 2 = 0.55. Neighbours 1 and 5 play no part in the spacing.
    GestureEdits::apply (g, { 2, 3, 4 }, GestureEdits::Edit::EvenSpeed);

    expectSample (g, 0, 0.0f, 0.0f);
    expectSample (g, 1, 0.1f, 0.0f);
    expectSample (g, 2, 0.2f, 0.0f);
    expectSample (g, 3, 0.55f, 0.0f);
    expectSample (g, 4, 0.9f, 0.0f);
    expectSample (g, 5, 1.0f, 0.0f);
}

TEST (GestureEdits, SmoothWindowShrinksTowardsThePieceEnds)
{
    // On x = i^2 / 1000 the mean over i - r .. i + r exceeds x by r (r + 1) / 3000, so the change
    // of each sample tells the radius the edit used.
    constexpr int n = 25;
    GestureData g;
    for (int i = 0; i < n; ++i)
        g.append (static_cast<float> (i * i) / 1000.0f, 0.5f, i == 0);

    const auto original = g;
    GestureEdits::apply (g, allIndices (g), GestureEdits::Edit::Smooth);

    for (int k = 0; k < n; ++k)
    {
        SCOPED_TRACE (k);
        // The window reaches equally far to both sides, so its radius is the distance to the
        // nearer end, capped at 10. Sample 3 averages 0..6 and rises by 3 * 4 / 3000 = 0.004.
        const int r = (k == 0 || k == n - 1) ? 0 : std::min ({ k, n - 1 - k, 10 });
        const auto expected = static_cast<float> (k * k) / 1000.0f + static_cast<float> (r * (r + 1)) / 3000.0f;
        EXPECT_NEAR (g.x[(size_t) k], expected, 2.0e-6f);
        EXPECT_FLOAT_EQ (g.y[(size_t) k], 0.5f);

        // With 25 samples the full radius fits only at 10..14. This confirms that the test covers
        // both the capped and the shrinking window.
        if (k >= 10 && k <= 14)
            EXPECT_EQ (r, 10);
        else
            EXPECT_LT (r, 10);
    }

    EXPECT_EQ (g.strokeStarts, original.strokeStarts);
}

TEST (GestureEdits, SmoothDoesNotBlendAcrossAStrokeStart)
{
    // Two strokes of 4 samples each, far apart in y.
    auto g = gestureOf ({ { 0.1f, 0.0f, true }, { 0.2f, 0.3f, false }, { 0.3f, 0.0f, false }, { 0.4f, 0.0f, false },
                          { 0.5f, 1.0f, true }, { 0.6f, 1.0f, false }, { 0.7f, 0.7f, false }, { 0.8f, 1.0f, false } });
    // Each stroke of four has radii 0, 1, 1, 0. Samples 1 and 2 both become (0.3 + 0 + 0) / 3 =
    // 0.1, which needs the mean taken from the old values: reading the already smoothed 0.1 would
    // give sample 2 about 0.033.
    GestureEdits::apply (g, allIndices (g), GestureEdits::Edit::Smooth);

    expectSample (g, 0, 0.1f, 0.0f);
    expectSample (g, 1, 0.2f, 0.1f);
    expectSample (g, 2, 0.3f, 0.1f);
    expectSample (g, 3, 0.4f, 0.0f);
    expectSample (g, 4, 0.5f, 1.0f);
    expectSample (g, 5, 0.6f, 0.9f);
    expectSample (g, 6, 0.7f, 0.9f);
    expectSample (g, 7, 0.8f, 1.0f);
}

TEST (GestureEdits, StrokePiecesNeverCrossAStrokeStart)
{
    // Strokes start at 0, 4 and 6.
    GestureData g;
    for (int i = 0; i < 10; ++i)
        g.append (0.5f, 0.5f, i == 0 || i == 4 || i == 6);

    using Pieces = std::vector<GestureEdits::Piece>;
    // Pieces are half-open, so { 1, 4 } covers samples 1, 2 and 3.
    struct Row
    {
        const char* name;
        std::vector<int> selection;
        Pieces pieces;
    };

    const Row rows[] {
        { "empty", {}, {} },
        { "inside one stroke", { 1, 2, 3 }, { { 1, 4 } } },
        { "across two starts", { 2, 3, 4, 5, 6, 7 }, { { 2, 4 }, { 4, 6 }, { 6, 8 } } },
        { "starting on a start", { 4, 5 }, { { 4, 6 } } },
        { "given order, gaps and bad indices", { 8, 9, -3, 1, 2, 12, 2 }, { { 8, 10 }, { 1, 3 }, { 2, 3 } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A piece ends at a stroke start or where the next valid index is not one higher. The last
        // row shows that the selection is not sorted or stripped of repeats: 8, 9 comes first, and
        // the second 2 opens a piece of its own.
        EXPECT_EQ (GestureEdits::strokePieces (g, row.selection), row.pieces);
    }
}

TEST (GestureEdits, CumulativeLengthsAddTheStepsAlongAPiece)
{
    const auto g = gestureOf ({ { 0.9f, 0.9f, true }, { 0.0f, 0.0f, false }, { 0.3f, 0.4f, false }, { 0.3f, 0.4f, false }, { 0.3f, 0.0f, false } });

    // The piece covers samples 1 to 4, so the distance from sample 0 is left out and the first
    // length is 0. The steps are 0.5 (a 0.3 by 0.4 diagonal), 0 for the repeated point and 0.4.
    const auto lengths = GestureEdits::cumulativeLengths (g, { 1, 5 });
    ASSERT_EQ (lengths.size(), 4u);
    EXPECT_DOUBLE_EQ (lengths[0], 0.0);
    EXPECT_NEAR (lengths[1], 0.5, 1.0e-6);
    EXPECT_NEAR (lengths[2], 0.5, 1.0e-6);
    EXPECT_NEAR (lengths[3], 0.9, 1.0e-6);

    // An empty piece, a negative start and an end beyond the five samples must each give an empty
    // list.
    EXPECT_TRUE (GestureEdits::cumulativeLengths (g, { 3, 3 }).empty());
    EXPECT_TRUE (GestureEdits::cumulativeLengths (g, { -1, 2 }).empty());
    EXPECT_TRUE (GestureEdits::cumulativeLengths (g, { 2, 6 }).empty());
}
