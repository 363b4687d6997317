/*
 * Feeds isClick a fixed press at (50, 50) and a table of picks, each judged once by extent and
 * once by reach. Every row states both answers, so a change to one measure shows up without hiding
 * behind the other.
 */
#include "ui/canvas/SelectionClick.h"

#include <gtest/gtest.h>

namespace
{
using SelectionClick::Measure;

struct PickCase
{
    const char* name;
    std::vector<juce::Point<float>> pick; // starts at the press
    bool clickByExtent;
    bool clickByReach;
};

TEST (SelectionClick, ASmallPickIsAClickAndTheTwoMeasuresPartWhereTheyDiffer)
{
    // Neither measure is simply stricter: 5 px on both axes fails extent but passes reach, while 6
    // px on one axis does the opposite.
    const std::vector<PickCase> cases {
        { "a marquee a few px across", { { 50, 50 }, { 53, 51 } }, true, true },
        { "a marquee 5 px on both axes", { { 50, 50 }, { 55, 55 } }, false, true },
        { "a marquee exactly 6 px wide", { { 50, 50 }, { 56, 50 } }, true, false },
        { "a lasso that wandered off and came back", { { 50, 50 }, { 62, 50 }, { 62, 58 }, { 51, 50 } }, false, false },
        { "a lasso that stayed in a small loop", { { 50, 50 }, { 52, 50 }, { 52, 52 }, { 50, 52 } }, true, true },
        { "a press with no pick", {}, true, true },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        const juce::Point<float> press { 50, 50 };
        EXPECT_EQ (SelectionClick::isClick (press, row.pick, { Measure::extent }), row.clickByExtent);
        EXPECT_EQ (SelectionClick::isClick (press, row.pick, { Measure::reach }), row.clickByReach);
    }
}
} // namespace
