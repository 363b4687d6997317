#pragma once

#include "SlotEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// Paces slot edits out to the Live mapping device: one edit at a time goes out through the
// `slotEdit` parameter, and the next leaves only after the device has set the parameter back to
// 0. Edits of the same lane, slot and field merge while they wait, so at most 4 x 8 x 4 = 128 can
// wait. Owned by the processor (slotEdits), pumped by its requests and its 100 ms timer; message
// thread only, so it needs no lock.
class SlotEditQueue final
{
public:
    static constexpr int capacity = SlotEdit::numLanes * SlotEdit::numSlots * 4;

    SlotEditQueue();

    // Gives the first waiting edit of the same target the new value (keeping its place), or
    // queues the edit at the back.
    void request (const SlotEdit& edit);

    // Sends the front edit when the parameter reads 0 (the device took the last one).
    void pump (juce::RangedAudioParameter& slotEditParameter);

    // A restore: the waiting edits are dropped and nothing counts as sent.
    void clear() noexcept;

    const std::vector<SlotEdit>& getPending() const noexcept { return pending; }
    const SlotEdit& getInFlight() const noexcept { return inFlight; }
    bool isSent() const noexcept { return sent; }

    // The armed state that an `arm` edit still on its way will give the slot (the first waiting
    // one, else the one in flight), or nothing. The multimap panel shows it in place of the
    // device's report.
    std::optional<bool> armOnTheWay (int lane, int slot) const noexcept;

    // An edit of that lane, slot and field waits here or is out with the device, not yet taken.
    bool isPending (int lane, int slot, SlotEditField field) const noexcept;

private:
    std::vector<SlotEdit> pending;
    SlotEdit inFlight;
    bool sent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotEditQueue)
};
