#pragma once

#include <algorithm>

// Which part of a lane's mapping slot an edit changes, with the values it takes.
enum class SlotEditField : int
{
    minReach = 0, // 0..100 percent
    maxReach = 1, // 0..100 percent
    unmap = 2,    // always 0
    arm = 3       // 1 arms the slot for mapping, 0 disarms it
};

// One edit of a lane's mapping slot, queued for the Live mapping device and sent as the plain
// value of the `slotEdit` parameter. Made by the multimap panel, held by SlotEditQueue; message
// thread. Out-of-range fields are clamped when sent, never rejected.
struct SlotEdit
{
    static constexpr int numLanes = 4;
    static constexpr int numSlots = 8;

    int lane = 0; // 0..3
    int slot = 0; // 0..7
    SlotEditField field = SlotEditField::minReach;
    int value = 0;

    bool operator== (const SlotEdit&) const = default;

    // True when both edit the same field of the same slot, so the later one replaces the earlier.
    bool sameTarget (const SlotEdit& other) const noexcept
    {
        return lane == other.lane && slot == other.slot && field == other.field;
    }

    SlotEdit clamped() const noexcept
    {
        SlotEdit result;
        result.lane = std::clamp (lane, 0, numLanes - 1);
        result.slot = std::clamp (slot, 0, numSlots - 1);
        const auto fieldIndex = std::clamp (static_cast<int> (field), 0, 3);
        result.field = static_cast<SlotEditField> (fieldIndex);
        const int highest[] = { 100, 100, 0, 1 };
        result.value = std::clamp (value, 0, highest[fieldIndex]);
        return result;
    }

    // lane x 4096 + slot x 512 + field x 128 + value, plus 1 so that 0 stays the idle value: 1 to
    // 16258, inside the parameter's 0..16383.
    int parameterValue() const noexcept
    {
        const auto edit = clamped();
        return edit.lane * 4096 + edit.slot * 512 + static_cast<int> (edit.field) * 128 + edit.value + 1;
    }
};
