/*
 * Checks how MapTargetNames takes device replies in, hands them to readers and filters them out of
 * a MIDI buffer. receive parses a single message, while consume walks a whole buffer, stores the
 * target reports, passes slot reports on to the table behind getSlotReports and removes both kinds
 * from the buffer. A lane's sequence starts at 0 and rises by two per stored change, which is how
 * the tests tell a write from a refusal or a repeat. read copies a record out and returns false
 * for a bad lane or when writes keep getting in its way, so its result has to be checked before
 * the copy is used.
 */
#include "engine/MapTargetNames.h"

#include "DeviceMessages.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace DeviceMessages;

namespace
{
// The copy has no bound of its own, so the name must fit the storage in Report; the longest used
// here is 40 characters. Bytes after the name keep their default values.
MapTargetNames::Report report (int count, const std::string& name)
{
    MapTargetNames::Report result;
    result.count = count;
    result.nameLength = static_cast<int> (name.size());
    std::copy (name.begin(), name.end(), result.name.begin());
    return result;
}

void receive (MapTargetNames& names, const Bytes& message)
{
    names.receive (message.data(), static_cast<int> (message.size()));
}

// Owns its bytes, so a list of events can be edited and compared after the buffer it came from has
// changed.
struct Event
{
    Bytes data;
    int samplePosition = 0;

    bool operator== (const Event&) const = default;
};

std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;

    for (const auto event : buffer)
        events.push_back ({ Bytes (event.data, event.data + event.numBytes), event.samplePosition });

    return events;
}

Bytes noteOn (int note, int velocity = 100)
{
    return bytes ({ 0x90, note, velocity });
}

// The table is large (four records and 16 KiB of reserved MIDI), so each test makes its own.
class MapTargetNamesTest : public ::testing::Test
{
protected:
    std::unique_ptr<MapTargetNames> names = std::make_unique<MapTargetNames>();

    // For lanes 0 to 3 while no other thread writes. A refused read is recorded as a failure and
    // gives back a default report.
    MapTargetNames::Report readLane (int lane) const
    {
        MapTargetNames::Report copy;
        EXPECT_TRUE (names->read (lane, copy));
        return copy;
    }
};
} // namespace

TEST_F (MapTargetNamesTest, StartsEmptyAndRefusesLanesOutsideTheTable)
{
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ (readLane (lane), MapTargetNames::Report {});
        // No write has happened yet, unlike the slot table, whose records start at 2.
        EXPECT_EQ (names->sequence (lane), 0u);
    }

    MapTargetNames::Report copy;
    EXPECT_FALSE (names->read (-1, copy));
    EXPECT_FALSE (names->read (4, copy));
}

TEST_F (MapTargetNamesTest, WellFormedReportsAreStoredExactly)
{
    const std::string longest (40, 'z');

    struct Row
    {
        const char* name;
        Bytes message;
        int lane;
        MapTargetNames::Report expected;
    };

    // Row order matters for lane 1: the printable edges, space (0x20) and tilde (0x7E), are stored
    // first, and the count 0 row must then clear them.
    const Row rows[] = {
        { "count and name", targetReport (0, 3, "Filter Cutoff"), 0, report (3, "Filter Cutoff") },
        { "no end byte", targetReport (3, 8, "Dry/Wet", false), 3, report (8, "Dry/Wet") },
        { "40-byte name", targetReport (2, 1, longest), 2, report (1, longest) },
        { "printable edges", targetReport (1, 2, " ~"), 1, report (2, " ~") },
        // The second lane (index 1) unmapped: count 0 and no name.
        { "count 0", bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x01, 0x00, 0xf7 }), 1, report (0, "") },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        receive (*names, row.message);
        EXPECT_EQ (readLane (row.lane), row.expected);
    }

    EXPECT_EQ (readLane (0).nameText(), "Filter Cutoff");
    EXPECT_EQ (readLane (1).nameText(), "");
}

TEST_F (MapTargetNamesTest, MalformedReportsChangeNothing)
{
    // All four lanes are filled first, so a bad report that lands in the wrong lane is noticed as
    // well.
    for (int lane = 0; lane < 4; ++lane)
        receive (*names, targetReport (lane, 2, "Kept"));

    // The message is taken by value, so good stays intact for the next row. Byte 4 is the lane,
    // byte 5 the count, and the name starts at byte 6.
    auto withByte = [] (Bytes message, size_t index, int value)
    {
        message[index] = static_cast<std::uint8_t> (value);
        return message;
    };

    const auto good = targetReport (1, 5, "Name");

    struct Row
    {
        const char* name;
        Bytes message;
    };

    // The name limit cannot be judged by the message length alone: 41 characters without an end
    // byte make 6 + 41 = 47 bytes, just as 40 characters with one make 6 + 40 + 1.
    const Row rows[] = {
        { "empty", {} },
        { "three bytes", bytes ({ 0xf0, 0x7d, 0x74 }) },
        { "header only", bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0xf7 }) },
        { "no count", bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x01 }) },
        { "not system exclusive", withByte (good, 0, 0x90) },
        { "other manufacturer", withByte (good, 1, 0x7e) },
        { "other product", withByte (good, 2, 0x75) },
        { "slot kind", withByte (good, 3, 0x4d) },
        { "lane 4", withByte (good, 4, 4) },
        { "count 9", withByte (good, 5, 9) },
        { "name with count 0", bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x01, 0x00, 0x41, 0xf7 }) },
        { "41-byte name", targetReport (1, 1, std::string (41, 'a')) },
        { "41-byte name, no end", targetReport (1, 1, std::string (41, 'a'), false) },
        { "byte 0x7F", targetReport (1, 1, "ab\x7f") },
        { "byte 0x1F", targetReport (1, 1, "\x1f") },
        { "end byte inside", withByte (good, 7, 0xf7) },
        { "zero byte in name", withByte (good, 7, 0x00) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        receive (*names, row.message);

        for (int lane = 0; lane < 4; ++lane)
        {
            EXPECT_EQ (readLane (lane), report (2, "Kept"));
            // Still the one write from the setup, so a refused message did not even rewrite the
            // same contents.
            EXPECT_EQ (names->sequence (lane), 2u);
        }
    }

    names->receive (nullptr, 8);
    EXPECT_EQ (readLane (1), report (2, "Kept"));
}

TEST_F (MapTargetNamesTest, ARepeatedReportWritesOnce)
{
    receive (*names, targetReport (2, 4, "Pan"));
    EXPECT_EQ (names->sequence (2), 2u);

    receive (*names, targetReport (2, 4, "Pan", false)); // the same report without its end byte
    EXPECT_EQ (names->sequence (2), 2u);

    receive (*names, targetReport (2, 4, "Pa"));
    EXPECT_EQ (names->sequence (2), 4u);
    EXPECT_EQ (readLane (2), report (4, "Pa")); // the shorter name leaves no tail of the longer one
}

TEST_F (MapTargetNamesTest, ConsumeStripsTheRepliesAndKeepsEveryOtherEvent)
{
    juce::MidiBuffer buffer;
    add (buffer, noteOn (60), 0);
    add (buffer, slotReport (0, 2, 1, 10, 90, "Volume"), 0);
    add (buffer, noteOn (62), 0);
    add (buffer, targetReport (1, 1, "Send A"), 17);
    add (buffer, bytes ({ 0xf0, 0x7d, 0x74, 0xf7 }), 17); // our manufacturer, not a device reply
    add (buffer, bytes ({ 0xf0, 0x43, 0x10, 0x4c, 0x00, 0xf7 }), 17); // another maker's 4C
    add (buffer, bytes ({ 0xc0, 0x05 }), 30);
    add (buffer, targetReport (1, 9, "bad count"), 31); // malformed: dropped all the same
    add (buffer, bytes ({ 0x80, 60, 0 }), 64);

    // The list must be taken before consume changes the buffer. Erasing from the back keeps the
    // earlier indexes right: 7 is the bad count, 3 the target report and 1 the slot report.
    auto expected = eventsOf (buffer);
    expected.erase (expected.begin() + 7);
    expected.erase (expected.begin() + 3);
    expected.erase (expected.begin() + 1);

    names->consume (buffer);

    EXPECT_EQ (eventsOf (buffer), expected);
    EXPECT_EQ (readLane (1), report (1, "Send A"));

    // The slot report came in through the same call and went to the other table.
    const auto slot = names->getSlotReports().read (0, 2);
    EXPECT_TRUE (slot.mapped);
    EXPECT_EQ (slot.name, "Volume");
    EXPECT_EQ (slot.minReach, 10);
    EXPECT_EQ (slot.maxReach, 90);
}

TEST_F (MapTargetNamesTest, ConsumeLeavesAnInputWithoutRepliesUntouched)
{
    juce::MidiBuffer buffer;
    add (buffer, noteOn (60), 3);
    add (buffer, bytes ({ 0xf0, 0x7d, 0x74, 0x4e, 0x00, 0xf7 }), 5);
    add (buffer, bytes ({ 0xb0, 7, 100 }), 5);
    // The raw storage is compared rather than the events, so even the layout of the bytes must
    // stay as it was.
    const auto before = buffer.data;

    names->consume (buffer);

    EXPECT_EQ (buffer.data, before);
}

TEST_F (MapTargetNamesTest, AnInputAboveTheRoomIsParsedButPassesThrough)
{
    juce::MidiBuffer buffer;
    // Counts the notes; 64 of them share a sample position, so positions never go back. The loop
    // stops at the first size above the limit: 1821 notes make 16389 bytes.
    int position = 0;

    // Nine bytes of storage per note: well past the 16384 bytes the rebuild may use.
    while (buffer.data.size() <= MapTargetNames::keptEventBytes)
        add (buffer, noteOn (60), position++ / 64);

    // Placed last, so it is found only if the oversized buffer is parsed to its end.
    add (buffer, targetReport (3, 2, "Big"), position / 64);
    const auto before = buffer.data;

    names->consume (buffer);

    EXPECT_EQ (buffer.data, before);
    EXPECT_EQ (readLane (3), report (2, "Big"));
}

TEST_F (MapTargetNamesTest, ConsumeMakesNoAllocation)
{
    // The two buffers cover both ways through consume: small is rebuilt without its replies, while
    // large is over the limit and keeps them.
    juce::MidiBuffer small, large;
    small.ensureSize (4096);

    for (int i = 0; i < 64; ++i)
        add (small, noteOn (i), i);

    add (small, targetReport (0, 1, "Reverb Size"), 10);
    add (small, slotReport (0, 0, 3, 0, 100, "Reverb Size"), 10);

    while (large.data.size() <= MapTargetNames::keptEventBytes)
        add (large, noteOn (60), 0);

    add (large, targetReport (1, 1, "Other"), 0);

    // Counting starts after the buffers are filled, so their own growth is not charged to consume.
    AllocationCounter counter;
    names->consume (small);
    names->consume (large);
    EXPECT_EQ (counter.allocations(), 0);
    EXPECT_EQ (counter.frees(), 0);
    EXPECT_EQ (small.getNumEvents(), 64);
}

TEST_F (MapTargetNamesTest, ReadersNeverSeeAHalfWrittenRecord)
{
    // The audio thread flips lane 0 between two reports while this thread polls: every copy that
    // read accepts must be one of them whole. Bounded by counts, not by time.
    const auto a = targetReport (0, 1, std::string (40, 'A'));
    // The two reports differ in count, in length and in their letters, so a copy mixed from both
    // matches neither.
    const auto b = targetReport (0, 8, "bb");
    std::atomic<bool> done { false };
    int bad = 0;

    std::thread writer ([&]
    {
        // Even turns send b and odd turns a, so no message repeats the one before and each is a
        // write: 200000 writes of two steps give the final 400000. The last turn, 199999, is odd
        // and leaves a in the lane.
        for (int i = 0; i < 200000; ++i)
            receive (*names, (i & 1) != 0 ? a : b);

        done = true;
    });

    // The body runs before done is tested, so at least one poll is made even if the writer
    // finishes first. The continue below jumps to that test and cannot keep the loop going
    // forever.
    do
    {
        MapTargetNames::Report copy;

        if (! names->read (0, copy))
            continue; // four attempts met a write: the next poll tries again

        const auto isA = copy == report (1, std::string (40, 'A'));
        const auto isB = copy == report (8, "bb");
        // The first polls may come before the first write, so the empty report counts as whole
        // too.
        const auto isStart = copy == MapTargetNames::Report {};
        bad += (isA || isB || isStart) ? 0 : 1;
    } while (! done.load());

    // After the join no write can be under way, so the final read has no reason to be refused.
    writer.join();
    EXPECT_EQ (bad, 0);
    EXPECT_EQ (readLane (0), report (1, std::string (40, 'A')));
    EXPECT_EQ (names->sequence (0), 400000u);
}
