// The Live mapping device's link, driven through the processor by a fake device: it sends its
// replies as system exclusive among ordinary MIDI, takes slot edits from the parameter and
// acknowledges them by setting it back to 0, as the real device does.
#include "plugin/PluginProcessor.h"

#include "engine/DeviceMessages.h"
#include "params/ParamIDs.h"
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace DeviceMessages;

namespace
{
constexpr int blockSize = 480;

class FakeDevice final
{
public:
    explicit FakeDevice (TovrelLfoProcessor& processorToUse)
        : processor (processorToUse), slotEdit (*processorToUse.getParameterTree().getParameter (ParamIDs::slotEdit))
    {
    }

    void send (const Bytes& reply) { replies.push_back (reply); }

    // One block whose input holds the replies sent since the last block between two notes.
    juce::MidiBuffer block (bool bypassed = false)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);

        for (size_t i = 0; i < replies.size(); ++i)
            add (midi, replies[i], static_cast<int> (i % 400));

        midi.addEvent (juce::MidiMessage::noteOff (1, 60), blockSize - 1);
        replies.clear();

        juce::AudioBuffer<float> audio (0, blockSize);

        if (bypassed)
            processor.processBlockBypassed (audio, midi);
        else
            processor.processBlock (audio, midi);

        return midi;
    }

    // Takes the edit waiting in the parameter, if any. Returns whether there was one.
    bool acknowledge()
    {
        const auto value = juce::roundToInt (slotEdit.convertFrom0to1 (slotEdit.getValue()));

        if (value == 0)
            return false;

        const auto code = value - 1;
        taken.push_back ({ code >> 12, (code >> 9) & 7, static_cast<SlotEditField> ((code >> 7) & 3), code & 127 });
        slotEdit.setValueNotifyingHost (0.0f);
        return true;
    }

    std::vector<SlotEdit> taken;

private:
    TovrelLfoProcessor& processor;
    juce::RangedAudioParameter& slotEdit;
    std::vector<Bytes> replies;
};

bool holdsDeviceReply (const juce::MidiBuffer& midi)
{
    for (const auto event : midi)
        if (MapTargetNames::isDeviceMessage (event.data, event.numBytes))
            return true;

    return false;
}

int notesIn (const juce::MidiBuffer& midi)
{
    int notes = 0;

    for (const auto event : midi)
        notes += event.getMessage().isNoteOnOrOff() ? 1 : 0;

    return notes;
}

MapTargetNames::Report target (TovrelLfoProcessor& p, int lane)
{
    MapTargetNames::Report report;
    EXPECT_TRUE (p.readMapTarget (lane, report));
    return report;
}

class DeviceLinkTest : public ::testing::Test
{
protected:
    DeviceLinkTest() { processor->prepareToPlay (48000.0, blockSize); }

    std::unique_ptr<TovrelLfoProcessor> processor = std::make_unique<TovrelLfoProcessor>();
    FakeDevice device { *processor };
};
} // namespace

TEST_F (DeviceLinkTest, RepliesAreReadBackExactlyAndNeverReachTheOutput)
{
    const std::string longest (40, 'Q');
    device.send (targetReport (0, 1, "Filter Cutoff"));
    device.send (targetReport (1, 8, longest, false));
    device.send (targetReport (3, 2, "Dry/Wet"));
    device.send (slotReport (0, 0, 1, 0, 100, "Filter Cutoff"));
    device.send (slotReport (0, 1, 2, 0, 100, ""));
    device.send (slotReport (3, 7, 3, 25, 75, "Send B", false));

    for (const auto bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "processing");
        const auto out = device.block (bypassed);
        EXPECT_FALSE (holdsDeviceReply (out));
        EXPECT_EQ (notesIn (out), 2);

        EXPECT_EQ (target (*processor, 0).nameText(), "Filter Cutoff");
        EXPECT_EQ (target (*processor, 0).count, 1);
        EXPECT_EQ (target (*processor, 1).nameText(), juce::String (longest));
        EXPECT_EQ (target (*processor, 1).count, 8);
        EXPECT_EQ (target (*processor, 2), MapTargetNames::Report {});
        EXPECT_EQ (target (*processor, 3).nameText(), "Dry/Wet");

        EXPECT_EQ (processor->getMapSlot (0, 0), (MapSlot { true, true, false, 0, 100, "Filter Cutoff" }));
        EXPECT_EQ (processor->getMapSlot (0, 1), (MapSlot { true, false, true, 0, 100, "" }));
        EXPECT_EQ (processor->getMapSlot (3, 7), (MapSlot { true, true, true, 25, 75, "Send B" }));
        EXPECT_EQ (processor->getMapSlot (2, 2), MapSlot {});
        EXPECT_EQ (processor->getMapSlot (4, 0), MapSlot {});
        EXPECT_EQ (processor->getMapSlot (0, 8), MapSlot {});

        // The same replies in a bypassed block next time round.
        device.send (targetReport (1, 8, longest));
        device.send (slotReport (3, 7, 3, 25, 75, "Send B"));
    }
}

TEST_F (DeviceLinkTest, MalformedRepliesOfEveryKindAreIgnored)
{
    device.send (targetReport (2, 3, "Kept"));
    device.send (slotReport (1, 4, 1, 10, 90, "Kept"));
    device.block();

    const auto keptTarget = target (*processor, 2);
    const auto keptSlot = processor->getMapSlot (1, 4);
    const auto targetSequence = processor->getMapTargets().sequence (2);
    const auto slotSequence = processor->getMapTargets().getSlotReports().sequence (1 * 8 + 4);

    // Each as the device's message kind, so each is taken out of the input whatever its content.
    const Bytes malformed[] = {
        bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0xf7 }),                        // target: no lane
        bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x02, 0xf7 }),                  // target: no count
        bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x04, 0x01, 0x41, 0xf7 }),      // target: lane 4
        bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x02, 0x09, 0x41, 0xf7 }),      // target: count 9
        bytes ({ 0xf0, 0x7d, 0x74, 0x4c, 0x02, 0x00, 0x41, 0xf7 }),      // target: a name with count 0
        targetReport (2, 1, std::string (41, 'x')),                      // target: 41-byte name
        targetReport (2, 1, "bad\x7f"),                                   // target: byte 0x7F
        targetReport (2, 1, "tab\t"),                                     // target: control byte
        targetReport (2, 1, "hi\xc3\xa9"),                                // target: bytes above 0x7F
        bytes ({ 0xf0, 0x7d, 0x74, 0x4d, 0x01, 0x04, 0x01, 0x0a, 0xf7 }), // slot: no max reach
        slotReport (4, 4, 1, 10, 90, ""),                                 // slot: lane 4
        slotReport (1, 8, 1, 10, 90, ""),                                 // slot: slot 8
        slotReport (1, 4, 4, 10, 90, ""),                                 // slot: flags 4
        slotReport (1, 4, 1, 101, 90, ""),                                // slot: min reach 101
        slotReport (1, 4, 1, 10, 120, ""),                                // slot: max reach 120
        slotReport (1, 4, 2, 10, 90, "Armed"),                            // slot: a name while not mapped
        slotReport (1, 4, 0, 10, 90, "Off"),                              // slot: a name with no flags
        slotReport (1, 4, 1, 10, 90, std::string (41, 'y')),              // slot: 41-byte name
        slotReport (1, 4, 1, 10, 90, "bad\x7f"),                          // slot: byte 0x7F
    };

    for (const auto& reply : malformed)
        device.send (reply);

    const auto out = device.block();

    EXPECT_FALSE (holdsDeviceReply (out));
    EXPECT_EQ (notesIn (out), 2);
    EXPECT_EQ (target (*processor, 2), keptTarget);
    EXPECT_EQ (processor->getMapSlot (1, 4), keptSlot);
    EXPECT_EQ (processor->getMapTargets().sequence (2), targetSequence);
    EXPECT_EQ (processor->getMapTargets().getSlotReports().sequence (1 * 8 + 4), slotSequence);

    for (int lane = 0; lane < 4; ++lane)
    {
        for (int slot = 0; slot < 8; ++slot)
        {
            const auto expected = lane == 1 && slot == 4 ? keptSlot : MapSlot {};
            EXPECT_EQ (processor->getMapSlot (lane, slot), expected) << lane << " " << slot;
        }
    }

    // Other makers' system exclusive is not the device's and passes through.
    device.send (bytes ({ 0xf0, 0x7d, 0x75, 0x4c, 0x00, 0x00, 0xf7 }));
    device.send (bytes ({ 0xf0, 0x43, 0x10, 0x4c, 0x00, 0xf7 }));
    int sysex = 0;

    for (const auto event : device.block())
        sysex += event.getMessage().isSysEx() ? 1 : 0;

    EXPECT_EQ (sysex, 2);
}

TEST_F (DeviceLinkTest, SlotEditsGoOutOneAtATimeAsTheDeviceTakesThem)
{
    processor->requestSlotEdit ({ 0, 3, SlotEditField::maxReach, 75 }); // sent at once
    processor->requestSlotEdit ({ 3, 7, SlotEditField::arm, 1 });
    processor->requestSlotEdit ({ 1, 0, SlotEditField::unmap, 0 });
    processor->requestSlotEdit ({ 3, 7, SlotEditField::arm, 0 });      // merges into the waiting arm
    processor->requestSlotEdit ({ 2, 2, static_cast<SlotEditField> (5), 9 });

    EXPECT_EQ (processor->getSlotEdits().getPending().size(), 3u);
    EXPECT_EQ (processor->getSlotEdits().armOnTheWay (3, 7), std::optional<bool> (false));

    // The device is slow: timer ticks send nothing while it holds an edit.
    processor->timerCallback();
    processor->timerCallback();
    EXPECT_EQ (processor->getSlotEdits().getPending().size(), 3u);

    while (device.acknowledge())
        processor->timerCallback(); // the next edit leaves at the next tick

    const std::vector<SlotEdit> expected {
        { 0, 3, SlotEditField::maxReach, 75 },
        { 3, 7, SlotEditField::arm, 0 },
        { 1, 0, SlotEditField::unmap, 0 },
        { 2, 2, SlotEditField::arm, 1 }, // field 5 goes as arm, its value clamped to 1
    };

    EXPECT_EQ (device.taken, expected);
    EXPECT_TRUE (processor->getSlotEdits().getPending().empty());
    EXPECT_FALSE (processor->getSlotEdits().isSent());
}

TEST_F (DeviceLinkTest, ALoadResetsTheLinkButKeepsTheReports)
{
    device.send (targetReport (0, 2, "Kept"));
    device.block();

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    processor->getParameterTree().getParameter (ParamIDs::lane (2, "mapRequest"))->setValueNotifyingHost (1.0f);
    processor->getParameterTree().getParameter (ParamIDs::transportRequest)->setValueNotifyingHost (1.0f);
    processor->requestSlotEdit ({ 0, 0, SlotEditField::arm, 1 });
    processor->requestSlotEdit ({ 0, 1, SlotEditField::arm, 1 });

    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_EQ (processor->getParameterTree().getParameter (ParamIDs::lane (2, "mapRequest"))->getValue(), 0.0f);
    EXPECT_EQ (processor->getParameterTree().getParameter (ParamIDs::transportRequest)->getValue(), 0.0f);
    EXPECT_EQ (processor->getParameterTree().getParameter (ParamIDs::slotEdit)->getValue(), 0.0f);
    EXPECT_TRUE (processor->getSlotEdits().getPending().empty());
    EXPECT_FALSE (processor->getSlotEdits().isSent());
    EXPECT_EQ (target (*processor, 0).nameText(), "Kept");

    // Idle again, so the next edit goes out at once.
    processor->requestSlotEdit ({ 1, 1, SlotEditField::minReach, 5 });
    ASSERT_TRUE (device.acknowledge());
    EXPECT_EQ (device.taken.back(), (SlotEdit { 1, 1, SlotEditField::minReach, 5 }));
}

TEST_F (DeviceLinkTest, BlocksWithRepliesNeitherAllocateNorLock)
{
    juce::AudioBuffer<float> audio (0, blockSize);
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi); // the one allowed enlargement of the host's buffer

    std::int64_t allocations = 0, locks = 0;

    for (int b = 0; b < 200; ++b)
    {
        midi.clear();
        add (midi, bytes ({ 0x90, 60, 100 }), 0);
        add (midi, targetReport (b % 4, 1 + b % 8, "Name " + std::to_string (b)), 10);
        add (midi, slotReport (b % 4, b % 8, b % 4, b % 101, 100, (b % 4) & 1 ? "Slot" : ""), 20);
        add (midi, targetReport (0, 9, "malformed"), 30);

        AllocationCounter allocationCounter;
        LockCounter lockCounter;
        processor->processBlock (audio, midi);
        allocations += allocationCounter.allocations() + allocationCounter.frees();
        locks += lockCounter.locks();
        EXPECT_FALSE (holdsDeviceReply (midi));
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}
