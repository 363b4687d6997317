#pragma once

#include "params/ParamChoices.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>
#include <cstdint>

// The note side of retrigger: collects a block's note events so the tick loop can apply them at
// their own millisecond, and keeps the keys held down across blocks. Owned by the control engine;
// audio thread only (reset from prepareToPlay). Fixed storage: nothing here allocates.
class RetriggerInput final
{
public:
    static constexpr int maxEvents = 512;
    static constexpr int keyCount = 16 * 128; // channel index * 128 + note number

    enum Kind : int
    {
        noteOff = 0,
        noteOn = 1,
        allNotesOff = 2
    };

    struct NoteEvent
    {
        int sampleOffset = 0;
        int kind = noteOff;
        int key = 0; // for allNotesOff, the channel's first key

        bool operator== (const NoteEvent&) const = default;
    };

    RetriggerInput() = default;

    // Drops the events, every held key and the overflow sets, and the pending restarts.
    void reset() noexcept;

    // Collects the block's note events in buffer order; events past the first maxEvents go to
    // the overflow sets, so they still count, at the block's end.
    void scanMidi (const juce::MidiBuffer& midi) noexcept;

    void setKeys (const NoteEvent& event) noexcept;

    // Applies, in order, the collected events not yet applied whose offset is at most
    // sampleOffset: their keys, and with source MIDI note in the restarts of note-ons.
    // Inline: asked at every tick, and nearly always there is nothing to apply.
    void applyEventsUpTo (int sampleOffset) noexcept
    {
        while (nextEvent < eventCount && events[static_cast<std::size_t> (nextEvent)].sampleOffset <= sampleOffset)
            applyEvent (events[static_cast<std::size_t> (nextEvent++)]);
    }

    void applyRemainingEvents() noexcept
    {
        while (nextEvent < eventCount)
            applyEvent (events[static_cast<std::size_t> (nextEvent++)]);
    }

    // Folds the overflow events into the held keys and pending restarts, then forgets them.
    void applyOverflow() noexcept
    {
        if (overflowed)
            foldOverflow();
    }

    // A bypassed block: every event changes the held keys at once and none restarts anything.
    void applyBypassed() noexcept;

    bool isNoteDown (int note) const noexcept;
    bool isAnyKeyDown() const noexcept { return keysDown.any(); }

    int getEventCount() const noexcept { return eventCount; }
    int getNextEvent() const noexcept { return nextEvent; }
    const NoteEvent& getEvent (int index) const noexcept { return events[static_cast<std::size_t> (index)]; }

    // The retrigger context, written by the block before the events are applied.
    int retriggerSource = RetriggerSource::off; // a RetriggerSource value
    std::array<int, 4> triggerNotes { -1, -1, -1, -1 }; // per engine, -1 for any note
    bool lastButton = false;
    std::uint8_t pendingRestarts = 0; // bit e for engine e

private:
    void applyEvent (const NoteEvent& event) noexcept;
    void foldOverflow() noexcept;
    void raiseRestartsFor (int note) noexcept;

    std::array<NoteEvent, maxEvents> events {};
    int eventCount = 0;
    int nextEvent = 0;

    std::bitset<keyCount> keysDown;
    std::bitset<keyCount> overflowTouched;
    std::bitset<keyCount> overflowDown;
    std::bitset<128> overflowNoteOns;
    bool overflowed = false; // anything in the overflow sets

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RetriggerInput)
};
