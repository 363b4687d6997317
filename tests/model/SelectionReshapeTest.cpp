#include "model/SelectionReshape.h"

#include <gtest/gtest.h>

#include <limits>

TEST (SelectionReshape, RunsNeverCrossAStrokeStart)
{
    // Strokes start at 0 and 5.
    GestureData g;
    for (int i = 0; i < 9; ++i)
        g.append (0.5f, 0.5f, i == 0 || i == 5);

    using Runs = std::vector<std::pair<int, int>>;
    struct Row
    {
        const char* name;
        std::vector<int> selected;
        Runs runs;
    };

    const Row rows[] {
        { "empty", {}, {} },
        { "up to a stroke start", { 3, 4, 5 }, { { 3, 4 }, { 5, 5 } } },
        { "from a stroke start", { 5, 6, 7 }, { { 5, 7 } } },
        { "gaps and given order", { 1, 2, 7, 8, 0 }, { { 1, 2 }, { 7, 8 }, { 0, 0 } } },
        { "out-of-range indices skipped", { -2, 1, 9, 2 }, { { 1, 2 } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SelectionReshape::runsOf (g, row.selected), row.runs);
    }
}

TEST (SelectionReshape, RolledValuesSnapToTheValueGrid)
{
    struct Row
    {
        float value;
        int grid;
        float expected;
    };

    const Row rows[] {
        { 0.3f, 0, 0.3f }, { 1.3f, 0, 1.0f }, { -0.2f, 8, 0.0f }, { 0.26f, 4, 0.25f },
        { 0.375f, 4, 0.5f }, // 1.5 steps round away from zero
        { 0.124f, 8, 0.125f }, { 0.9f, 1, 1.0f }, { 0.4f, 1, 0.0f }, { 0.3f, -3, 0.3f },
        { std::numeric_limits<float>::quiet_NaN(), 4, 0.0f }, { std::numeric_limits<float>::infinity(), 4, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.value << " on " << row.grid);
        EXPECT_FLOAT_EQ (SelectionReshape::quantiseValue (row.value, row.grid), row.expected);
    }
}
