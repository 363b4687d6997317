#pragma once

#include "MapSlotReports.h"
#include "SequenceCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// The replies of the Live mapping device, which arrive as system exclusive in the plug-in's MIDI
// input: per lane a target report (F0 7D 74 4C: how many Live parameters the lane drives and the
// name of the first) and, in the slot table, the slot reports (F0 7D 74 4D). consume strips them
// from the input before anything else reads it, so they never reach the host with our output.
// Owned by the processor (mapTargets). consume and receive run on the audio thread, the tables'
// only writer, without allocating; read runs on the message thread through each record's
// sequence counter, without locks.
class MapTargetNames final
{
public:
    static constexpr int numLanes = 4;
    static constexpr int maxCount = 8;
    static constexpr int maxNameLength = 40;
    // The input is rebuilt only up to this many bytes of the buffer's storage; larger inputs are
    // parsed but left as they are, rather than grow the buffer on the audio thread.
    static constexpr int keptEventBytes = 16384;

    // A plain copy of one lane's target record.
    struct Report
    {
        int count = 0;      // 0..8
        int nameLength = 0; // 0..40
        std::array<std::uint8_t, maxNameLength> name {};

        bool operator== (const Report&) const = default;

        juce::String nameText() const;
    };

    MapTargetNames();

    // Audio thread, at the start of every block: hands each device message to its receiver and
    // removes it, keeping every other event with its sample position and order.
    void consume (juce::MidiBuffer& buffer) noexcept;

    // Audio thread. Stores one well-formed target report (F0 7D 74 4C lane count name [F7]);
    // anything malformed or out of range is dropped whole, and a report equal to the stored
    // record writes nothing.
    void receive (const std::uint8_t* message, int size) noexcept;

    // Any thread. False for a lane outside 0..3 or when four attempts all met a write.
    bool read (int lane, Report& report) const noexcept;

    // The record's sequence counter (tests follow how often it was written).
    std::uint32_t sequence (int lane) const noexcept;

    MapSlotReports& getSlotReports() noexcept { return slotReports; }
    const MapSlotReports& getSlotReports() const noexcept { return slotReports; }

    // At least 4 bytes beginning F0 7D 74 4C or F0 7D 74 4D.
    static bool isDeviceMessage (const std::uint8_t* data, int size) noexcept;

private:
    struct Target
    {
        SequenceCounter counter;
        std::atomic<int> count { 0 }, nameLength { 0 };
        std::array<std::atomic<std::uint8_t>, maxNameLength> name {};
    };

    void dispatch (const std::uint8_t* data, int size) noexcept;

    std::array<Target, numLanes> targets;
    MapSlotReports slotReports;
    juce::MidiBuffer keptEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapTargetNames)
};
