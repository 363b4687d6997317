/*
 * Turns a block's MIDI into held keys and restart bits for four engines. Scanning only collects;
 * keys and restarts change when the events are applied, so the tick loop decides the moment. What
 * does not fit the list is reduced to sets that are folded in after it, and a bypassed block makes
 * the same key changes without raising restarts.
 */
#include "RetriggerInput.h"

void RetriggerInput::reset() noexcept
{
    eventCount = 0;
    nextEvent = 0;
    keysDown.reset();
    overflowTouched.reset();
    overflowDown.reset();
    overflowNoteOns.reset();
    overflowed = false;
    lastButton = false;
    pendingRestarts = 0;
}

void RetriggerInput::scanMidi (const juce::MidiBuffer& midi) noexcept
{
    // Events the last block left unapplied are dropped here, so they must be applied before the
    // next scan.
    eventCount = 0;
    nextEvent = 0;

    for (const auto metadata : midi)
    {
        // The messages handled below have three bytes, and data[2] is read for the velocity.
        if (metadata.numBytes < 3)
            continue;

        const auto status = static_cast<int> (metadata.data[0]);
        const auto channel = status & 0x0f;
        const auto data1 = static_cast<int> (metadata.data[1]) & 0x7f;
        // Note 60 on channel index 2 becomes key 316.
        NoteEvent event { metadata.samplePosition, noteOff, channel * 128 + data1 };

        switch (status & 0xf0)
        {
            case 0x80:
                break;
            case 0x90:
                // A note-on with velocity 0 is a note-off in MIDI.
                event.kind = metadata.data[2] != 0 ? noteOn : noteOff;
                break;
            case 0xb0:
                // Controllers 120 and 123 are All Sound Off and All Notes Off.
                if (data1 != 120 && data1 != 123)
                    continue;
                event.kind = allNotesOff;
                event.key = channel * 128;
                break;
            default:
                continue;
        }

        if (eventCount < maxEvents)
        {
            events[static_cast<std::size_t> (eventCount++)] = event;
            continue;
        }

        // Past the list, keep only each key's final state and which notes were struck.
        overflowed = true;

        if (event.kind == allNotesOff)
        {
            // A later note-on in the overflow can set its key again; notes already struck keep
            // their restart.
            for (int k = event.key; k < event.key + 128; ++k)
            {
                overflowTouched.set (static_cast<std::size_t> (k));
                overflowDown.reset (static_cast<std::size_t> (k));
            }
        }
        else
        {
            const auto key = static_cast<std::size_t> (event.key);
            overflowTouched.set (key);
            overflowDown.set (key, event.kind == noteOn);

            if (event.kind == noteOn)
                overflowNoteOns.set (static_cast<std::size_t> (event.key % 128));
        }
    }
}

void RetriggerInput::setKeys (const NoteEvent& event) noexcept
{
    if (event.key < 0 || event.key >= keyCount)
        return;

    switch (event.kind)
    {
        case noteOn:
            keysDown.set (static_cast<std::size_t> (event.key));
            break;
        case noteOff:
            keysDown.reset (static_cast<std::size_t> (event.key));
            break;
        case allNotesOff:
            for (int k = event.key; k < event.key + 128 && k < keyCount; ++k)
                keysDown.reset (static_cast<std::size_t> (k));
            break;
        default:
            break;
    }
}

void RetriggerInput::raiseRestartsFor (int note) noexcept
{
    if (retriggerSource != RetriggerSource::midiNoteIn)
        return;

    for (int e = 0; e < 4; ++e)
    {
        const auto trigger = triggerNotes[static_cast<std::size_t> (e)];

        // With trigger notes -1, 60, 62 and 60, note 60 sets bits 0, 1 and 3.
        if (trigger == -1 || trigger == note)
            pendingRestarts = static_cast<std::uint8_t> (pendingRestarts | (1u << e));
    }
}

void RetriggerInput::applyEvent (const NoteEvent& event) noexcept
{
    setKeys (event);

    if (event.kind == noteOn)
        raiseRestartsFor (event.key % 128);
}

void RetriggerInput::foldOverflow() noexcept
{
    overflowed = false;
    // Touched keys take their last overflow state and the others keep theirs; this must follow the
    // listed events, which came earlier in the buffer.
    keysDown = (keysDown & ~overflowTouched) | overflowDown;

    for (int n = 0; n < 128; ++n)
        if (overflowNoteOns.test (static_cast<std::size_t> (n)))
            raiseRestartsFor (n);

    overflowTouched.reset();
    overflowDown.reset();
    overflowNoteOns.reset();
}

void RetriggerInput::applyBypassed() noexcept
{
    while (nextEvent < eventCount)
        setKeys (events[static_cast<std::size_t> (nextEvent++)]);

    // Emptied first, so that the fold changes keys but raises no restart.
    overflowNoteOns.reset();
    applyOverflow();
    eventCount = 0;
    nextEvent = 0;
}

bool RetriggerInput::isNoteDown (int note) const noexcept
{
    if (note < 0 || note > 127)
        return false;

    // A note held on two channels stays down until both release it.
    for (int c = 0; c < 16; ++c)
        if (keysDown.test (static_cast<std::size_t> (c * 128 + note)))
            return true;

    return false;
}
