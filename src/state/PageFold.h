#pragma once

#include <array>

// Folds the ten page slots of older banks onto the eight pages of today's. Pure; used only by the
// migration of old states.
namespace PageFold
{
struct Result
{
    std::array<int, 10> pageOf {}; // the page each legacy slot goes to, or -1 when dropped
    int activePage = -1;
    bool reloadActive = false;     // the live drawings no longer belong to the active page

    bool operator== (const Result&) const = default;
};

Result fold (const std::array<bool, 10>& occupied, int activeSlot);
} // namespace PageFold
