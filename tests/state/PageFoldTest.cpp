/*
 * Checks how the occupancy of ten slots folds onto eight pages. Each block hands fold the filled
 * slots and the active index, then reads back where slots 8 and 9 land, which page is active and
 * whether the live setup must be reloaded. A slot that finds no free page gets -1.
 */
#include "state/PageFold.h"

#include <gtest/gtest.h>

TEST (PageFold, SlotsNineAndTenFindFreePages)
{
    auto occupied = [] (std::initializer_list<int> slots)
    {
        std::array<bool, 10> o {};
        for (auto s : slots)
            o[(size_t) s] = true;
        return o;
    };

    {
        SCOPED_TRACE ("pages 0 to 6 full: slot 8 goes to 7, slot 9 is dropped");
        const auto r = PageFold::fold (occupied ({ 0, 1, 2, 3, 4, 5, 6, 8, 9 }), 9);
        EXPECT_EQ (r.pageOf[8], 7);
        EXPECT_EQ (r.pageOf[9], -1);
        EXPECT_EQ (r.activePage, 7);
        EXPECT_TRUE (r.reloadActive);
        // Active slot 8 moves to page 7 with its own content, so nothing reloads; active slot 9
        // was dropped, so page 7 brings in another setup.
        EXPECT_EQ (PageFold::fold (occupied ({ 0, 1, 2, 3, 4, 5, 6, 8, 9 }), 8).activePage, 7);
        EXPECT_FALSE (PageFold::fold (occupied ({ 0, 1, 2, 3, 4, 5, 6, 8, 9 }), 8).reloadActive);
    }
    {
        SCOPED_TRACE ("the lowest free page, not the active one");
        const auto r = PageFold::fold (occupied ({ 0, 8 }), 3);
        EXPECT_EQ (r.pageOf[8], 1);
        EXPECT_EQ (r.activePage, 3);
        EXPECT_FALSE (r.reloadActive);
    }
    {
        SCOPED_TRACE ("a slot placed on the empty active page replaces the live setup");
        const auto r = PageFold::fold (occupied ({ 0, 2, 8 }), 1);
        EXPECT_EQ (r.pageOf[8], 1);
        EXPECT_TRUE (r.reloadActive);
    }
    {
        SCOPED_TRACE ("no active page");
        const auto r = PageFold::fold (occupied ({ 9 }), -1);
        EXPECT_EQ (r.pageOf[9], 0);
        EXPECT_EQ (r.activePage, -1);
        EXPECT_FALSE (r.reloadActive);
    }
}
