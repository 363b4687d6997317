/*
 * Edits wait in a list, and each pump moves at most one of them into the parameter, which doubles
 * as the handshake: non-zero means the last edit is still untaken. The edit that left stays in
 * inFlight with sent true until a later pump reads 0, so both queries look in both places.
 */
#include "SlotEditQueue.h"

#include <algorithm>

SlotEditQueue::SlotEditQueue()
{
    pending.reserve (static_cast<size_t> (capacity));
}

void SlotEditQueue::request (const SlotEdit& edit)
{
    for (auto& waiting : pending)
    {
        if (waiting.sameTarget (edit))
        {
            // An edit in flight is not merged into; a newer request for its target waits here and
            // goes out later.
            waiting.value = edit.value;
            return;
        }
    }

    pending.push_back (edit);
}

void SlotEditQueue::pump (juce::RangedAudioParameter& slotEditParameter)
{
    const auto current = slotEditParameter.convertFrom0to1 (slotEditParameter.getValue());

    // Rounding absorbs float error from the normalised value.
    if (juce::roundToInt (current) != 0)
        return;

    sent = false;

    if (pending.empty())
        return;

    inFlight = pending.front();
    sent = true;
    pending.erase (pending.begin());

    const auto value = static_cast<float> (inFlight.parameterValue());
    slotEditParameter.beginChangeGesture();
    slotEditParameter.setValueNotifyingHost (slotEditParameter.convertTo0to1 (value));
    slotEditParameter.endChangeGesture();
}

void SlotEditQueue::clear() noexcept
{
    pending.clear();
    sent = false;
}

bool SlotEditQueue::isPending (int lane, int slot, SlotEditField field) const noexcept
{
    const SlotEdit target { lane, slot, field, 0 };
    const auto same = [&target] (const SlotEdit& e) { return e.sameTarget (target); };
    return std::any_of (pending.begin(), pending.end(), same) || (sent && same (inFlight));
}

std::optional<bool> SlotEditQueue::armOnTheWay (int lane, int slot) const noexcept
{
    const SlotEdit target { lane, slot, SlotEditField::arm, 0 };

    // Waiting edits come first because they are newer than the one in flight.
    for (const auto& waiting : pending)
        if (waiting.sameTarget (target))
            return waiting.value > 0;

    if (sent && inFlight.sameTarget (target))
        return inFlight.value > 0;

    return std::nullopt;
}
