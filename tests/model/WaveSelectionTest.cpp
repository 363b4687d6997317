/*
 * Checks WaveSelection::clampMove, which cuts a wished drag of selected breakpoints down to the
 * largest shift that keeps values in 0..1 and the points in time order. One shift applies to the
 * whole selection, so its tightest limit wins; x and y are limited separately. The tests build
 * waves from time and value pairs and compare the returned shift.
 */
#include "model/WaveSelection.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
std::vector<Breakpoint> wave (std::initializer_list<std::pair<float, float>> tv)
{
    std::vector<Breakpoint> points;
    for (const auto& [t, v] : tv)
        points.push_back ({ t, v, 0.0f });
    return points;
}
} // namespace

TEST (WaveSelection, MovesStayInsideValuesAndNeighbours)
{
    // A moving point stops 0.001 short of an unselected neighbour: index 1 at 0.1 may go right by
    // 0.5 - 0.1 - 0.001 = 0.399. With seven points, 7 is the first index past the end.
    const auto points = wave ({ { 0.0f, 0.5f }, { 0.1f, 0.2f }, { 0.5f, 0.7f }, { 0.55f, 1.0f }, { 0.7f, 0.4f }, { 0.95f, 0.5f }, { 1.0f, 0.5f } });

    struct Row
    {
        const char* name;
        std::vector<int> selected;
        juce::Point<float> wished, permitted;
    };

    const Row rows[] {
        { "empty selection", {}, { 0.3f, 0.3f }, { 0.0f, 0.0f } },
        { "only invalid indices", { -1, 7 }, { 0.3f, 0.3f }, { 0.0f, 0.0f } },
        { "first point moves only in value", { 0, 1 }, { 0.05f, 0.1f }, { 0.0f, 0.1f } },
        { "last point moves only in value", { 6 }, { -0.05f, -0.6f }, { 0.0f, -0.5f } },
        { "free move inside the limits", { 2 }, { 0.02f, -0.1f }, { 0.02f, -0.1f } },
        { "value 1 cannot move up", { 3 }, { 0.0f, 0.2f }, { 0.0f, 0.0f } },
        { "down to the lowest value", { 1, 2 }, { 0.0f, -0.5f }, { 0.0f, -0.2f } },
        { "up to the highest value", { 1, 2 }, { 0.0f, 0.5f }, { 0.0f, 0.3f } },
        { "right up to the neighbour", { 1 }, { 0.9f, 0.0f }, { 0.399f, 0.0f } },
        { "left up to the neighbour", { 1 }, { -0.9f, 0.0f }, { -0.099f, 0.0f } },
        // Run {1} allows -0.099..0.399, run {3, 4} -0.049..0.249: the tightest of each wins.
        { "two runs, right", { 1, 3, 4 }, { 0.9f, 0.0f }, { 0.249f, 0.0f } },
        { "two runs, left", { 1, 3, 4 }, { -0.9f, 0.0f }, { -0.049f, 0.0f } },
        { "invalid index skipped", { 1, 99 }, { 0.5f, 0.0f }, { 0.399f, 0.0f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto move = WaveSelection::clampMove (points, row.selected, row.wished);
        EXPECT_NEAR (move.x, row.permitted.x, 1.0e-6f);
        EXPECT_NEAR (move.y, row.permitted.y, 1.0e-6f);
    }
}

TEST (WaveSelection, PointsAlreadyTooCloseMayStillMoveAway)
{
    // Index 2 shares its time with index 1: it may move right, never further left.
    const auto points = wave ({ { 0.0f, 0.5f }, { 0.3f, 0.5f }, { 0.3f, 0.5f }, { 0.6f, 0.5f }, { 1.0f, 0.5f } });

    // The room to the left is 0.3 - 0.3 - 0.001, which is below zero. It has to count as no room,
    // or a leftward wish would push the point right.
    EXPECT_FLOAT_EQ (WaveSelection::clampMove (points, { 2 }, { -0.1f, 0.0f }).x, 0.0f);
    EXPECT_NEAR (WaveSelection::clampMove (points, { 2 }, { 0.1f, 0.0f }).x, 0.1f, 1.0e-6f);
}

TEST (WaveSelection, ANonFiniteWishIsNoMove)
{
    const auto points = wave ({ { 0.0f, 0.5f }, { 0.5f, 0.5f }, { 1.0f, 0.5f } });
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (WaveSelection::clampMove (points, { 1 }, { nan, nan }), juce::Point<float> ());
    // An infinite wish gives a zero shift instead of running to the limit as a large finite one
    // does.
    EXPECT_EQ (WaveSelection::clampMove (points, { 1 }, { inf, -inf }), juce::Point<float> ());
}
