/*
 * Takes the mapping device's messages out of a block's MIDI and keeps the latest target report of
 * each lane. consume is the way in: it hands device messages to dispatch and gathers the other
 * events in keptEvents before writing them back. dispatch looks at the fourth byte to choose
 * between receive, which stores into targets, and the slot table's own receive. Another thread
 * gets at a lane's record through read, which copies it under the lane's sequence counter.
 */
#include "MapTargetNames.h"

#include "DeviceSysEx.h"

#include <algorithm>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

juce::String MapTargetNames::Report::nameText() const
{
    // The clamp keeps first + length inside the array whatever nameLength holds; a zero byte ends
    // the text early.
    const auto length = std::clamp (nameLength, 0, maxNameLength);
    const auto* first = name.data();
    const auto* end = std::find (first, first + length, std::uint8_t { 0 });
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (first), static_cast<int> (end - first));
}

MapTargetNames::MapTargetNames()
{
    // Kept events come from a buffer of at most this many bytes, so reserving them here spares
    // consume an allocation.
    keptEvents.ensureSize (static_cast<size_t> (keptEventBytes));
}

bool MapTargetNames::isDeviceMessage (const std::uint8_t* data, int size) noexcept
{
    return DeviceSysEx::isDeviceMessage (data, size);
}

void MapTargetNames::dispatch (const std::uint8_t* data, int size) noexcept
{
    // Callers must have passed isDeviceMessage, which guarantees the fourth byte and leaves only
    // two kinds, so anything else here is a slot report.
    if (data[3] == DeviceSysEx::targetReport)
        receive (data, size);
    else
        slotReports.receive (data, size);
}

void MapTargetNames::consume (juce::MidiBuffer& buffer) noexcept
{
    // This first look changes nothing, so a block without device messages keeps its buffer
    // untouched.
    const auto anyDeviceMessage = std::any_of (buffer.cbegin(), buffer.cend(), [] (const auto& event)
                                               { return isDeviceMessage (event.data, event.numBytes); });

    if (! anyDeviceMessage)
        return;

    keptEvents.clear();

    // The storage counts each event's position and length as well as its bytes, and keptEvents
    // needs the same: 16384 bytes are still rebuilt, 16385 are not.
    if (buffer.data.size() > keptEventBytes)
    {
        for (const auto event : buffer)
            if (isDeviceMessage (event.data, event.numBytes))
                dispatch (event.data, event.numBytes);

        return;
    }

    // Events go back in buffer order; equal sample positions keep their order, since a new event
    // is placed after those already at its position. The reserved room holds them all.
    for (const auto event : buffer)
    {
        if (isDeviceMessage (event.data, event.numBytes))
            dispatch (event.data, event.numBytes);
        else
            keptEvents.addEvent (event.data, event.numBytes, event.samplePosition);
    }

    // Clearing keeps the host buffer's storage, which held more than the kept events need.
    buffer.clear();

    for (const auto event : keptEvents)
        buffer.addEvent (event.data, event.numBytes, event.samplePosition);

    keptEvents.clear();
}

void MapTargetNames::receive (const std::uint8_t* message, int size) noexcept
{
    if (! DeviceSysEx::isOfKind (message, size, DeviceSysEx::targetReport))
        return;

    if (message[size - 1] == DeviceSysEx::end)
        --size;

    constexpr int headerSize = DeviceSysEx::headerSize + 2; // lane, count

    // Runs before lane and count are read, so a message cut short after its header is dropped;
    // nameLength then lies in 0..40.
    if (size < headerSize || size > headerSize + maxNameLength)
        return;

    const int lane = message[4], count = message[5];
    const int nameLength = size - headerSize;

    // A count of 0 means there is no target to name, so a name beside it drops the report. A count
    // of 3 with an empty name is accepted.
    if (lane >= numLanes || count > maxCount || (count == 0 && nameLength > 0))
        return;

    const auto* name = message + headerSize;

    if (! std::all_of (name, name + nameLength, DeviceSysEx::isNameByte))
        return;

    // The audio thread is the only writer, so its own relaxed loads see the stored record whole.
    auto& target = targets[static_cast<size_t> (lane)];
    // The name is compared only while count and length match, which is why bytes past nameLength
    // need no look.
    auto same = target.count.load (relaxed) == count && target.nameLength.load (relaxed) == nameLength;

    for (int i = 0; same && i < nameLength; ++i)
        same = target.name[static_cast<size_t> (i)].load (relaxed) == name[i];

    if (same)
        return;

    target.counter.beginWrite();

    // Fills the whole array: a 4-byte name stored over an 8-byte one zeroes the last 4 bytes.
    for (size_t i = 0; i < target.name.size(); ++i)
        target.name[i].store (static_cast<int> (i) < nameLength ? name[i] : std::uint8_t { 0 }, relaxed);

    target.nameLength.store (nameLength, relaxed);
    target.count.store (count, relaxed);
    target.counter.endWrite();
}

bool MapTargetNames::read (int lane, Report& report) const noexcept
{
    if (lane < 0 || lane >= numLanes)
        return false;

    const auto& target = targets[static_cast<size_t> (lane)];

    // Sets every field at each attempt, with zeros past nameLength so that equal reports compare
    // equal. On false, report may hold parts of two records.
    return target.counter.read ([&]
    {
        report.count = std::clamp (target.count.load (relaxed), 0, maxCount);
        report.nameLength = std::clamp (target.nameLength.load (relaxed), 0, maxNameLength);

        for (size_t i = 0; i < report.name.size(); ++i)
            report.name[i] = static_cast<int> (i) < report.nameLength ? target.name[i].load (relaxed) : std::uint8_t { 0 };
    });
}

std::uint32_t MapTargetNames::sequence (int lane) const noexcept
{
    if (lane < 0 || lane >= numLanes)
        return 0;

    return targets[static_cast<size_t> (lane)].counter.get();
}
