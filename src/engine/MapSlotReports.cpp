/*
 * Checks slot reports that arrive as raw bytes and keeps the latest one per lane and slot in a
 * table of atomics. A message is judged whole before the table is touched, then goes into a plain
 * Record and on to write, which encloses its stores in the slot's sequence counter. Readers go the
 * other way: they copy the atomics through that counter, and read then turns the name bytes into a
 * string. Nothing here arbitrates between two writers, so receive has to stay on one thread.
 */
#include "MapSlotReports.h"

#include "DeviceSysEx.h"

#include <algorithm>

namespace
{
// The fields carry no ordering of their own; telling a whole record from a torn one is left to
// each slot's counter.
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

MapSlotReports::MapSlotReports()
{
    for (auto& slot : slots)
        write (slot, Record {});
}

void MapSlotReports::receive (const std::uint8_t* message, int size) noexcept
{
    if (! DeviceSysEx::isOfKind (message, size, DeviceSysEx::slotReport))
        return;

    // The closing F7 is optional, so it is dropped here and the name length follows from size
    // alone.
    if (message[size - 1] == DeviceSysEx::end)
        --size;

    constexpr int headerSize = DeviceSysEx::headerSize + 5; // lane, slot, flags, min and max reach

    // Has to come before the fixed bytes are read, and keeps the name within the 40 bytes that
    // std::copy fills below.
    if (size < headerSize || size > headerSize + maxNameLength)
        return;

    const int lane = message[4], slot = message[5], flags = message[6];
    const int minReach = message[7], maxReach = message[8];
    const int nameLength = size - headerSize;

    // The bytes are unsigned, so upper bounds are enough. Flags above 3 would set bits other than
    // mapped (1) and armed (2).
    if (lane >= numLanes || slot >= numSlots || flags > 3 || minReach > 100 || maxReach > 100)
        return;

    // Only a mapped slot may carry a name: flags 2 with a name is dropped, flags 2 without one is
    // stored as armed.
    if (nameLength > 0 && (flags & 1) == 0)
        return;

    if (! std::all_of (message + headerSize, message + size, DeviceSysEx::isNameByte))
        return;

    Record record;
    record.valid = true;
    record.mapped = (flags & 1) != 0;
    record.armed = (flags & 2) != 0;
    record.minReach = static_cast<std::uint8_t> (minReach);
    record.maxReach = static_cast<std::uint8_t> (maxReach);
    record.nameLength = static_cast<std::uint8_t> (nameLength);
    // Bytes past nameLength stay zero from Record's initialiser, so the comparison below sees no
    // stray bytes.
    std::copy (message + headerSize, message + size, record.name.begin());

    // The audio thread is the only writer, so its own relaxed loads see the stored record whole.
    auto& target = slots[static_cast<size_t> (lane * numSlots + slot)];

    if (load (target) == record)
        return;

    write (target, record);
}

MapSlot MapSlotReports::read (int lane, int slot) const
{
    if (lane < 0 || lane >= numLanes || slot < 0 || slot >= numSlots)
        return {};

    Record record;

    if (! readRecord (lane * numSlots + slot, record))
        return {};

    MapSlot result;
    result.valid = record.valid;
    result.mapped = record.mapped;
    result.armed = record.armed;
    result.minReach = std::min<int> (record.minReach, 100);
    result.maxReach = std::min<int> (record.maxReach, 100);

    // The name ends at nameLength or at the first zero byte. The length is passed on because a
    // full 40-byte name has no terminator.
    const auto* first = record.name.data();
    const auto* last = first + std::min<int> (record.nameLength, maxNameLength);
    const auto* end = std::find (first, last, std::uint8_t { 0 });
    result.name = juce::String::fromUTF8 (reinterpret_cast<const char*> (first), static_cast<int> (end - first));
    return result;
}

bool MapSlotReports::readRecord (int index, Record& copy) const noexcept
{
    if (index < 0 || index >= numRecords)
        return false;

    const auto& slot = slots[static_cast<size_t> (index)];
    // After a false return copy may mix two records and must not be used.
    return slot.counter.read ([&] { copy = load (slot); });
}

std::uint32_t MapSlotReports::sequence (int index) const noexcept
{
    if (index < 0 || index >= numRecords)
        return 0;

    return slots[static_cast<size_t> (index)].counter.get();
}

// Reads field by field, so the result is whole only inside counter.read or on the writer's own
// thread, as in receive.
MapSlotReports::Record MapSlotReports::load (const Slot& slot) noexcept
{
    Record record;
    record.valid = slot.valid.load (relaxed) != 0;
    record.mapped = slot.mapped.load (relaxed) != 0;
    record.armed = slot.armed.load (relaxed) != 0;
    record.minReach = slot.minReach.load (relaxed);
    record.maxReach = slot.maxReach.load (relaxed);
    record.nameLength = slot.nameLength.load (relaxed);

    for (size_t i = 0; i < record.name.size(); ++i)
        record.name[i] = slot.name[i].load (relaxed);

    return record;
}

void MapSlotReports::write (Slot& slot, const Record& record) noexcept
{
    slot.counter.beginWrite();
    slot.valid.store (record.valid ? 1 : 0, relaxed);
    slot.mapped.store (record.mapped ? 1 : 0, relaxed);
    slot.armed.store (record.armed ? 1 : 0, relaxed);
    slot.minReach.store (record.minReach, relaxed);
    slot.maxReach.store (record.maxReach, relaxed);
    slot.nameLength.store (record.nameLength, relaxed);

    // Stores the zeros too, so nothing of a longer earlier name survives.
    for (size_t i = 0; i < record.name.size(); ++i)
        slot.name[i].store (record.name[i], relaxed);

    slot.counter.endWrite();
}
