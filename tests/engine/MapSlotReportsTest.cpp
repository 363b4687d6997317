/*
 * Sends raw byte messages to a MapSlotReports table and checks what comes back, with the record's
 * sequence number showing whether a write took place. A stored change raises that number by two,
 * so a number that stands still means the message was refused or repeated what was there. Records
 * are addressed in two ways: read takes a lane and a slot, while sequence and readRecord take the
 * flat index lane * 8 + slot. The fixture gives each test a fresh table, so no test depends on
 * what another one stored.
 */
#include "engine/MapSlotReports.h"

#include "DeviceMessages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DeviceMessages;

namespace
{
void receive (MapSlotReports& reports, const Bytes& message)
{
    reports.receive (message.data(), static_cast<int> (message.size()));
}

// The first member is fixed at true, so it is expected even for a report whose flags are 0.
MapSlot slot (bool mapped, bool armed, int minReach, int maxReach, const char* name)
{
    return { true, mapped, armed, minReach, maxReach, name };
}

class MapSlotReportsTest : public ::testing::Test
{
protected:
    std::unique_ptr<MapSlotReports> reports = std::make_unique<MapSlotReports>();
};
} // namespace

TEST_F (MapSlotReportsTest, EveryRecordStartsWrittenOnceWithTheDefaults)
{
    for (int index = 0; index < MapSlotReports::numRecords; ++index)
    {
        EXPECT_EQ (reports->sequence (index), 2u);
        EXPECT_EQ (reports->read (index / 8, index % 8), MapSlot {});
    }

    EXPECT_EQ (MapSlot {}.maxReach, 100);

    // Outside the table: the default, whatever is stored.
    receive (*reports, slotReport (0, 0, 1, 5, 6, "x"));
    // The record stored at 0, 0 would show up here if a bad lane or slot were pulled to zero. Slot
    // 8 of lane 0 must not run on into flat index 8, which is slot 0 of lane 1.
    EXPECT_EQ (reports->read (4, 0), MapSlot {});
    EXPECT_EQ (reports->read (0, 8), MapSlot {});
    EXPECT_EQ (reports->read (-1, 0), MapSlot {});
    EXPECT_EQ (reports->read (0, -1), MapSlot {});
}

TEST_F (MapSlotReportsTest, WellFormedReportsAreStoredExactly)
{
    struct Row
    {
        const char* name;
        Bytes message;
        int lane, slot;
        MapSlot expected;
    };

    // Bit 0 of the flags means mapped and bit 1 armed, so 3 is both. A min reach of 100 above a
    // max reach of 0 is stored as sent: the two are not put in order.
    const Row rows[] = {
        { "mapped with a name", slotReport (0, 0, 1, 0, 100, "Filter Cutoff"), 0, 0, slot (true, false, 0, 100, "Filter Cutoff") },
        { "armed without a name", slotReport (1, 3, 2, 20, 80, ""), 1, 3, slot (false, true, 20, 80, "") },
        { "mapped and armed", slotReport (3, 7, 3, 100, 0, std::string (40, '~'), false), 3, 7,
          slot (true, true, 100, 0, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~") },
        { "nothing", slotReport (2, 5, 0, 0, 0, ""), 2, 5, slot (false, false, 0, 0, "") },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        receive (*reports, row.message);
        EXPECT_EQ (reports->read (row.lane, row.slot), row.expected);
    }

    // Each report went only to its own record.
    EXPECT_EQ (reports->read (0, 1), MapSlot {});
    EXPECT_EQ (reports->sequence (1), 2u);
}

TEST_F (MapSlotReportsTest, MalformedReportsChangeNothing)
{
    const auto good = slotReport (1, 2, 1, 10, 90, "Kept");
    receive (*reports, good);
    const auto kept = reports->read (1, 2);
    const auto keptSequence = reports->sequence (1 * 8 + 2);

    // Works on a copy of good. Bytes 4 to 8 are lane, slot, flags, min reach and max reach, and
    // byte 9 is the first character of the name.
    auto withByte = [&good] (size_t index, int value)
    {
        auto message = good;
        message[index] = static_cast<std::uint8_t> (value);
        return message;
    };

    struct Row
    {
        const char* name;
        Bytes message;
    };

    // The limits are tried one step outside: 101 for a reach, 41 for a name. The eight-byte row
    // stops after the min reach, so its end byte stands where the max reach belongs.
    const Row rows[] = {
        { "empty", {} },
        { "three bytes", bytes ({ 0xf0, 0x7d, 0x74 }) },
        { "eight bytes", bytes ({ 0xf0, 0x7d, 0x74, 0x4d, 1, 2, 1, 10, 0xf7 }) },
        { "other manufacturer", withByte (1, 0x00) },
        { "target kind", withByte (3, 0x4c) },
        { "lane 4", withByte (4, 4) },
        { "slot 8", withByte (5, 8) },
        { "flags 4", withByte (6, 4) },
        { "min reach 101", withByte (7, 101) },
        { "max reach 101", withByte (8, 101) },
        { "name while not mapped", slotReport (1, 2, 2, 10, 90, "Armed") },
        { "name with no flags", slotReport (1, 2, 0, 10, 90, "x") },
        { "41-byte name", slotReport (1, 2, 1, 10, 90, std::string (41, 'n')) },
        { "byte 0x7F", slotReport (1, 2, 1, 10, 90, "a\x7f") },
        { "byte 0x80", slotReport (1, 2, 1, 10, 90, "a\x80") },
        { "end byte inside", withByte (9, 0xf7) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        receive (*reports, row.message);
        EXPECT_EQ (reports->read (1, 2), kept);
        EXPECT_EQ (reports->sequence (1 * 8 + 2), keptSequence);
    }

    reports->receive (nullptr, 12);
    EXPECT_EQ (reports->read (1, 2), kept);
}

TEST_F (MapSlotReportsTest, ARepeatedReportWritesOnce)
{
    const auto index = 2 * 8 + 6;
    receive (*reports, slotReport (2, 6, 1, 0, 50, "Decay"));
    EXPECT_EQ (reports->sequence (index), 4u);

    receive (*reports, slotReport (2, 6, 1, 0, 50, "Decay"));
    EXPECT_EQ (reports->sequence (index), 4u);

    receive (*reports, slotReport (2, 6, 1, 0, 50, "Dec"));
    EXPECT_EQ (reports->sequence (index), 6u);
    EXPECT_EQ (reports->read (2, 6).name, "Dec");

    // The raw record shows the bytes behind the name's length, which the text from read cannot.
    // Byte 3 held the "a" of "Decay" before.
    MapSlotReports::Record record;
    ASSERT_TRUE (reports->readRecord (index, record));
    EXPECT_EQ (record.nameLength, 3);
    EXPECT_EQ (record.name[3], 0); // the longer name's tail is gone
    EXPECT_FALSE (reports->readRecord (MapSlotReports::numRecords, record));
}
