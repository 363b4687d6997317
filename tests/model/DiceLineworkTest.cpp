/*
 * Checks the point lists of the two polyline builders against corners worked out by hand, and the
 * text names of the dice styles by reading them back. The geometry tests check the point count
 * first and then go point by point through one shared comparison with a tolerance of 1e-6.
 */
#include "model/DiceLinework.h"
#include "model/DiceStyle.h"

#include <gtest/gtest.h>

namespace
{
using Point = DiceLinework::Point;

void expectNear (Point a, Point b)
{
    EXPECT_NEAR (a.x, b.x, 1.0e-6f);
    EXPECT_NEAR (a.y, b.y, 1.0e-6f);
}
} // namespace

TEST (DiceLinework, JaggedAlongPushesEachVertexAlongTheLeftNormal)
{
    // Baseline (0, 0) to (2, 0): the left normal is +y.
    const auto points = DiceLinework::jaggedAlong ({ 0.0f, 0.0f }, { 2.0f, 0.0f }, { 0.0f, 1.0f, -1.0f, 0.5f, 0.0f }, 0.5f);
    ASSERT_EQ (points.size(), 5u);
    expectNear (points[0], { 0.0f, 0.0f });
    expectNear (points[1], { 0.5f, 0.5f });
    expectNear (points[2], { 1.0f, -0.5f });
    expectNear (points[3], { 1.5f, 0.25f });
    expectNear (points[4], { 2.0f, 0.0f });

    // A baseline shorter than 1e-6 pushes along (0, 1).
    const auto still = DiceLinework::jaggedAlong ({ 0.3f, 0.3f }, { 0.3f, 0.3f }, { 0.0f, 1.0f, 0.0f }, 1.0f);
    ASSERT_EQ (still.size(), 3u);
    expectNear (still[1], { 0.3f, 1.3f });
}

TEST (DiceLinework, RectangleStartsAndEndsOnItsStartPosition)
{
    // These are half sizes: the corners lie at plus and minus w and h. They differ so that swapped
    // axes would show.
    const auto w = 1.0f, h = 0.5f;

    struct Row
    {
        const char* name;
        int start;
        std::vector<Point> expected;
    };

    // Corners run counter-clockwise with y up. A corner start gives five points; a mid-side start
    // gives six, because its own point is added at both ends.
    const Row rows[] = {
        { "corner start 7", 7, { { w, h }, { -w, h }, { -w, -h }, { w, -h }, { w, h } } },
        { "mid-side start 0", 0, { { 0, h }, { -w, h }, { -w, -h }, { w, -h }, { w, h }, { 0, h } } },
        { "mid-side start 6", 6, { { w, 0 }, { w, h }, { -w, h }, { -w, -h }, { w, -h }, { w, 0 } } },
        { "above 7 acts as 7", 12, { { w, h }, { -w, h }, { -w, -h }, { w, -h }, { w, h } } },
        { "below 0 acts as 7", -1, { { w, h }, { -w, h }, { -w, -h }, { w, -h }, { w, h } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto points = DiceLinework::rectangle (w, h, row.start);
        ASSERT_EQ (points.size(), row.expected.size());

        for (std::size_t i = 0; i < points.size(); ++i)
            expectNear (points[i], row.expected[i]);
    }
}

TEST (DiceStyle, NamesReadBackAndAnythingElseIsMix)
{
    for (const auto style : { DiceStyle::stepped, DiceStyle::line, DiceStyle::mix, DiceStyle::polygon, DiceStyle::curves })
        EXPECT_EQ (DiceStyleText::fromText (DiceStyleText::toText (style)), style);

    EXPECT_EQ (DiceStyleText::toText (DiceStyle::polygon), "Polygon");
    EXPECT_EQ (DiceStyleText::fromText ("curves"), DiceStyle::mix);
    EXPECT_EQ (DiceStyleText::fromText (""), DiceStyle::mix);
}
