/*
 * Checks how one block of MIDI becomes held-key states and restart bits for four engines. A buffer
 * goes through scanMidi, which lists note events in order and sets aside what the list can't hold.
 * applyEventsUpTo then plays the list up to a sample offset, applyRemainingEvents finishes it and
 * applyOverflow adds what was set aside; applyBypassed covers the whole block in one call without
 * restarts. Key states carry over from block to block, while the event list is rebuilt by each
 * scan. Some tests call setKeys directly to hold keys without a scan.
 */
#include "engine/RetriggerInput.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Kind = RetriggerInput::Kind;

// Gives each channel 128 consecutive keys, so channel index 2 covers 256 to 383. The index is
// 0..15, one less than the channel number passed to noteOn and noteOff.
int key (int channelIndex, int note)
{
    return channelIndex * 128 + note;
}

// channel is 1..16 as the framework's messages count them.
void noteOn (juce::MidiBuffer& midi, int channel, int note, int sample, juce::uint8 velocity = 100)
{
    // The uint8 type selects the overload that takes velocity as 0..127 rather than the float one.
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, velocity), sample);
}

void noteOff (juce::MidiBuffer& midi, int channel, int note, int sample)
{
    midi.addEvent (juce::MidiMessage::noteOff (channel, note), sample);
}

// Each test gets its own input, as the control engine keeps one for its lifetime.
class RetriggerInputTest : public ::testing::Test
{
protected:
    std::unique_ptr<RetriggerInput> input = std::make_unique<RetriggerInput>();

    // The position of a note is its engine's bit in pendingRestarts, and -1 matches any note.
    void useMidiNotes (int a, int b, int c, int d)
    {
        input->retriggerSource = RetriggerSource::midiNoteIn;
        input->triggerNotes = { a, b, c, d };
    }
};
} // namespace

TEST_F (RetriggerInputTest, ScanKeepsNoteEventsInOrderAndIgnoresTheRest)
{
    juce::MidiBuffer midi;
    noteOn (midi, 1, 60, 0);
    noteOn (midi, 2, 62, 5, 0); // velocity 0: a note-off
    noteOff (midi, 3, 64, 7);
    midi.addEvent (juce::MidiMessage::controllerEvent (4, 123, 0), 9); // all notes off
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 120, 0), 10); // all sound off
    midi.addEvent (juce::MidiMessage::controllerEvent (4, 7, 100), 11); // volume: ignored
    midi.addEvent (juce::MidiMessage::programChange (1, 3), 12); // two bytes: skipped
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 13); // ignored
    midi.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 20), 14); // ignored
    noteOn (midi, 16, 127, 20);

    input->scanMidi (midi);

    // Velocity 0 on channel 2 arrives as a note-off for key 1 * 128 + 62 = 190. Both channel-wide
    // controllers become allNotesOff, carrying the first key of their channel, such as 3 * 128 =
    // 384 for channel 4.
    const RetriggerInput::NoteEvent expected[] = {
        { 0, Kind::noteOn, key (0, 60) },
        { 5, Kind::noteOff, key (1, 62) },
        { 7, Kind::noteOff, key (2, 64) },
        { 9, Kind::allNotesOff, key (3, 0) },
        { 10, Kind::allNotesOff, key (4, 0) },
        { 20, Kind::noteOn, key (15, 127) },
    };

    ASSERT_EQ (input->getEventCount(), 6);
    EXPECT_EQ (input->getNextEvent(), 0);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (input->getEvent (i), expected[i]) << "event " << i;

    // A new block starts a new list.
    input->scanMidi (juce::MidiBuffer());
    EXPECT_EQ (input->getEventCount(), 0);
}

TEST_F (RetriggerInputTest, HeldKeysCountOnEveryChannel)
{
    input->setKeys ({ 0, Kind::noteOn, key (0, 60) });
    input->setKeys ({ 0, Kind::noteOn, key (1, 60) });
    // Note 60 is still held on the second channel, so this release must not make it read as up.
    input->setKeys ({ 0, Kind::noteOff, key (0, 60) });
    EXPECT_TRUE (input->isNoteDown (60));
    EXPECT_FALSE (input->isNoteDown (61));

    input->setKeys ({ 0, Kind::noteOff, key (1, 60) });
    EXPECT_FALSE (input->isNoteDown (60));
    EXPECT_FALSE (input->isAnyKeyDown());
    // Numbers outside 0..127 may be asked for and read as not down.
    EXPECT_FALSE (input->isNoteDown (-1));
    EXPECT_FALSE (input->isNoteDown (128));
}

TEST_F (RetriggerInputTest, AllNotesOffClearsOnlyItsChannel)
{
    // One note per channel index 0..3, both ends of channel 3's key range and the keys either side.
    for (int c = 0; c < 4; ++c)
        input->setKeys ({ 0, Kind::noteOn, key (c, 10 + c) });

    // Keys 256 and 382 + 1 = 383 are the ends of the range to be cleared; key 255 below it and key
    // 384 above it must not be touched.
    input->setKeys ({ 0, Kind::noteOn, key (2, 0) });
    input->setKeys ({ 0, Kind::noteOn, key (2, 127) });
    input->setKeys ({ 0, Kind::noteOn, key (1, 127) });

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 123, 0), 0); // channel 3 is index 2
    noteOn (midi, 4, 0, 1); // channel 4's first key
    input->scanMidi (midi);
    // Needs no offset: it applies whatever the list still holds, here both events.
    input->applyRemainingEvents();

    EXPECT_TRUE (input->isNoteDown (10));
    EXPECT_TRUE (input->isNoteDown (11));
    EXPECT_FALSE (input->isNoteDown (12));
    EXPECT_TRUE (input->isNoteDown (13));
    EXPECT_TRUE (input->isNoteDown (0)); // only through channel 4
    EXPECT_TRUE (input->isNoteDown (127)); // only through channel 2

    // Releasing the one remaining holder of each note shows that the cleared channel left no copy
    // behind.
    input->setKeys ({ 0, Kind::noteOff, key (1, 127) });
    input->setKeys ({ 0, Kind::noteOff, key (3, 0) });
    EXPECT_FALSE (input->isNoteDown (127));
    EXPECT_FALSE (input->isNoteDown (0));
}

TEST_F (RetriggerInputTest, NoteOnsRestartTheirEnginesAtTheirOffset)
{
    useMidiNotes (60, -1, 62, 60);

    juce::MidiBuffer midi;
    noteOn (midi, 5, 60, 10);
    noteOn (midi, 1, 62, 30);
    noteOff (midi, 5, 60, 40);
    input->scanMidi (midi);

    // The first event is at sample 10, so offset 9 must leave both keys and restarts alone.
    input->applyEventsUpTo (9);
    EXPECT_EQ (input->pendingRestarts, 0);
    EXPECT_FALSE (input->isNoteDown (60));

    // The offset is inclusive. Note 60 matches positions 0 and 3, and the -1 at position 1 matches
    // too, giving 0b1011.
    input->applyEventsUpTo (10);
    EXPECT_EQ (input->pendingRestarts, 0b1011); // engines 1, 2 and 4
    EXPECT_TRUE (input->isNoteDown (60));
    // Zeroed by hand so that the next check sees just the bits of the following events.
    input->pendingRestarts = 0;

    input->applyEventsUpTo (35);
    EXPECT_EQ (input->pendingRestarts, 0b0110); // engine 3 and the any-note engine
    // Two of the three events are applied, so the index points at the note-off at sample 40.
    EXPECT_EQ (input->getNextEvent(), 2);
    input->pendingRestarts = 0;

    input->applyRemainingEvents();
    EXPECT_EQ (input->pendingRestarts, 0); // note-offs restart nothing
    EXPECT_FALSE (input->isNoteDown (60));
    EXPECT_TRUE (input->isNoteDown (62));
}

TEST_F (RetriggerInputTest, OtherSourcesKeepKeysButRestartNothing)
{
    for (const auto source : { 0, 1, 2 })
    {
        SCOPED_TRACE (source);
        // The same input serves all three passes; without the reset, note 60 held from the
        // previous pass would satisfy the last check by itself.
        input->reset();
        input->retriggerSource = source;
        // With any-note triggers on all four engines, a source that did react to notes would set
        // every bit.
        input->triggerNotes = { -1, -1, -1, -1 };

        juce::MidiBuffer midi;
        noteOn (midi, 1, 60, 0);
        input->scanMidi (midi);
        input->applyRemainingEvents();

        EXPECT_EQ (input->pendingRestarts, 0);
        EXPECT_TRUE (input->isNoteDown (60));
    }
}

// More than 512 note events in a block: the list keeps the first 512 and the rest still count,
// at the block's end.
TEST_F (RetriggerInputTest, OverflowKeepsKeyStatesAndRetriggers)
{
    useMidiNotes (64, 70, -1, 80);
    input->setKeys ({ 0, Kind::noteOn, key (2, 30) }); // held from an earlier block on channel 3
    input->setKeys ({ 0, Kind::noteOn, key (3, 30) }); // and on channel 4

    juce::MidiBuffer midi;

    // These release a key that was never struck, so they use up the list without changing any
    // state.
    for (int i = 0; i < RetriggerInput::maxEvents; ++i)
        noteOff (midi, 16, 1, 0); // fills the list

    noteOn (midi, 1, 64, 1); // struck and released within the overflow
    noteOff (midi, 1, 64, 2);
    noteOn (midi, 1, 65, 3); // struck and held
    noteOn (midi, 2, 66, 4, 0); // velocity 0
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 120, 0), 5);
    noteOn (midi, 3, 31, 6); // after the all-notes-off of its channel: stays down

    input->scanMidi (midi);
    EXPECT_EQ (input->getEventCount(), RetriggerInput::maxEvents);

    // Finishing the list doesn't touch the overflow, which has its own call.
    input->applyRemainingEvents();
    EXPECT_FALSE (input->isNoteDown (65)); // not yet
    EXPECT_EQ (input->pendingRestarts, 0);

    input->applyOverflow();
    // The overflow keeps the final state of a key apart from the fact that it was struck: note 64
    // ends up released, yet still restarts engine 1.
    EXPECT_FALSE (input->isNoteDown (64));
    EXPECT_TRUE (input->isNoteDown (65));
    EXPECT_FALSE (input->isNoteDown (66));
    EXPECT_TRUE (input->isNoteDown (31));
    EXPECT_TRUE (input->isNoteDown (30)); // channel 4's copy survives
    // Notes 64, 65 and 31 were struck: engine 1 (64) and engine 3 (any); 70 and 80 never came.
    EXPECT_EQ (input->pendingRestarts, 0b0101);

    // The sets are spent.
    input->pendingRestarts = 0;
    // If the overflow were applied a second time, note 65 would come down again after this
    // release.
    input->setKeys ({ 0, Kind::noteOff, key (0, 65) });
    input->applyOverflow();
    EXPECT_FALSE (input->isNoteDown (65));
    EXPECT_EQ (input->pendingRestarts, 0);
}

TEST_F (RetriggerInputTest, BypassUpdatesKeysAndRestartsNothing)
{
    useMidiNotes (-1, -1, -1, -1);
    input->setKeys ({ 0, Kind::noteOn, key (0, 60) });

    juce::MidiBuffer midi;
    noteOff (midi, 1, 60, 0);
    noteOn (midi, 1, 61, 1);

    // Two events are already listed, so 510 of these fit and the last two overflow, followed by
    // note 62.
    for (int i = 0; i < RetriggerInput::maxEvents; ++i)
        noteOff (midi, 16, 1, 2);

    noteOn (midi, 1, 62, 3); // in the overflow

    input->scanMidi (midi);
    // Takes in the list and the overflow together and leaves the list empty. Every engine accepts
    // any note here, so a restart would show.
    input->applyBypassed();

    EXPECT_FALSE (input->isNoteDown (60));
    EXPECT_TRUE (input->isNoteDown (61));
    EXPECT_TRUE (input->isNoteDown (62));
    EXPECT_EQ (input->pendingRestarts, 0);
    EXPECT_EQ (input->getEventCount(), 0);
}

TEST_F (RetriggerInputTest, ResetForgetsEverything)
{
    useMidiNotes (-1, -1, -1, -1);
    juce::MidiBuffer midi;

    // Two more than the list holds, so notes 0 and 1 are struck again in the overflow.
    for (int i = 0; i < RetriggerInput::maxEvents + 2; ++i)
        noteOn (midi, 1, i % 128, 0);

    input->scanMidi (midi);
    // Every event sits at sample 0, so this applies the full list and leaves the overflow waiting.
    input->applyEventsUpTo (0);
    input->lastButton = true;
    ASSERT_TRUE (input->isAnyKeyDown());

    input->reset();
    // Would strike notes 0 and 1 if the reset had kept the overflow.
    input->applyOverflow();
    EXPECT_FALSE (input->isAnyKeyDown());
    EXPECT_EQ (input->pendingRestarts, 0);
    EXPECT_FALSE (input->lastButton);
    EXPECT_EQ (input->getEventCount(), 0);
}

TEST_F (RetriggerInputTest, BlockWorkMakesNoAllocation)
{
    useMidiNotes (60, -1, 62, 60);
    juce::MidiBuffer midi;
    // The buffer is reserved and filled before the counter starts, so building it isn't measured.
    midi.ensureSize (16384);

    // 1400 note events and one controller make 1401, so 512 are listed and 889 take the overflow
    // path.
    for (int i = 0; i < 700; ++i)
    {
        noteOn (midi, 1 + i % 16, i % 128, i);
        noteOff (midi, 1 + i % 16, i % 128, i + 1);
    }

    midi.addEvent (juce::MidiMessage::controllerEvent (2, 123, 0), 900);
    auto down = false;

    const AllocationCounter counter;

    for (int block = 0; block < 3; ++block)
    {
        input->scanMidi (midi);

        for (int offset = 0; offset < 1000; offset += 48)
        {
            input->applyEventsUpTo (offset);
            down = down || input->isNoteDown (60) || input->isAnyKeyDown();
        }

        input->applyRemainingEvents();
        input->applyOverflow();
        // Scans the same block again so that the bypass path is measured as well.
        input->scanMidi (midi);
        input->applyBypassed();
    }

    EXPECT_EQ (counter.allocations(), 0);
    // Shows that the measured calls did real work: note 0 is struck at sample 0 and is down after
    // the first step.
    EXPECT_TRUE (down);
}
