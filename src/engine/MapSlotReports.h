#pragma once

#include "SequenceCounter.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// One mapping slot as the Live mapping device last reported it, for the lanes card and its
// multimap panel. Defaults: nothing reported, no target, full reach 0..100.
struct MapSlot
{
    bool valid = false;
    bool mapped = false;
    bool armed = false;
    int minReach = 0;   // percent, 0..100
    int maxReach = 100; // percent, 0..100
    juce::String name;

    bool operator== (const MapSlot&) const = default;
};

// The device's slot reports (F0 7D 74 4D): the state, reach and target name of each of a lane's
// eight mapping slots, 32 records indexed by lane x 8 + slot. Owned by the device link
// (MapTargetNames); receive runs on the audio thread, its only writer, while the editors read
// on the message thread through each record's sequence counter, without locks.
class MapSlotReports final
{
public:
    static constexpr int numLanes = 4;
    static constexpr int numSlots = 8;
    static constexpr int numRecords = numLanes * numSlots;
    static constexpr int maxNameLength = 40;

    // A plain copy of one record.
    struct Record
    {
        bool valid = false;
        bool mapped = false;
        bool armed = false;
        std::uint8_t minReach = 0;
        std::uint8_t maxReach = 100;
        std::uint8_t nameLength = 0;
        std::array<std::uint8_t, maxNameLength> name {};

        bool operator== (const Record&) const = default;
    };

    // Writes every record once with the defaults, so each counter starts at 2.
    MapSlotReports();

    // Audio thread. Stores one well-formed slot report (F0 7D 74 4D lane slot flags min max name
    // [F7]); anything malformed or out of range is dropped whole, and a report equal to the
    // stored record writes nothing.
    void receive (const std::uint8_t* message, int size) noexcept;

    // Any thread. The default slot for a lane or slot outside the table, or when four attempts
    // all met a write.
    MapSlot read (int lane, int slot) const;

    // Any thread. False for an index outside the table or when four attempts all met a write.
    bool readRecord (int index, Record& copy) const noexcept;

    // The record's sequence counter (tests follow how often it was written).
    std::uint32_t sequence (int index) const noexcept;

private:
    struct Slot
    {
        SequenceCounter counter;
        std::atomic<std::uint8_t> valid { 0 }, mapped { 0 }, armed { 0 };
        std::atomic<std::uint8_t> minReach { 0 }, maxReach { 100 }, nameLength { 0 };
        std::array<std::atomic<std::uint8_t>, maxNameLength> name {};
    };

    static Record load (const Slot& slot) noexcept;
    static void write (Slot& slot, const Record& record) noexcept;

    std::array<Slot, numRecords> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapSlotReports)
};
