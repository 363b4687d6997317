/*
 * Works in three passes whose order matters: slots 0 to 7 keep their number, slots 8 and 9 take
 * the lowest page still free, and the active slot is then translated through the finished map.
 */
#include "PageFold.h"

#include <cstddef>

namespace PageFold
{
Result fold (const std::array<bool, 10>& occupied, int activeSlot)
{
    Result result;
    std::array<bool, 8> inUse {};

    for (int i = 0; i < 8; ++i)
    {
        result.pageOf[(std::size_t) i] = i;
        inUse[(std::size_t) i] = occupied[(std::size_t) i];
    }

    for (int legacy = 8; legacy <= 9; ++legacy)
    {
        result.pageOf[(std::size_t) legacy] = -1;

        if (! occupied[(std::size_t) legacy])
            continue;

        for (int page = 0; page < 8; ++page)
        {
            if (! inUse[(std::size_t) page])
            {
                // Slot 9 must not land on the page slot 8 took: with only pages 2 and 5 free, 8
                // goes to 2 and 9 to 5.
                inUse[(std::size_t) page] = true;
                result.pageOf[(std::size_t) legacy] = page;
                break;
            }
        }
    }

    if (activeSlot == 8 || activeSlot == 9)
    {
        const auto page = result.pageOf[(std::size_t) activeSlot];
        // A dropped active slot falls back to the last page, whose content is not what is live,
        // hence the reload.
        result.activePage = page >= 0 ? page : 7;
        result.reloadActive = page < 0;
    }
    else if (activeSlot >= 0 && activeSlot <= 7)
    {
        result.activePage = activeSlot;
        // An empty active page that took in slot 8 or 9 now holds something other than the live
        // drawings.
        result.reloadActive = ! occupied[(std::size_t) activeSlot]
                           && (result.pageOf[8] == activeSlot || result.pageOf[9] == activeSlot);
    }
    else
    {
        result.activePage = activeSlot;
    }

    return result;
}
} // namespace PageFold
