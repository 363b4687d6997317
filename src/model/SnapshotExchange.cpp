#include "SnapshotExchange.h"

#include <utility>

SnapshotExchange::~SnapshotExchange()
{
    const juce::ScopedLock sl (lock);
    pending.store (nullptr, std::memory_order_seq_cst);
    retired.reset();
    latest.reset();
}

void SnapshotExchange::publish (std::unique_ptr<ShapeSnapshot> snapshot)
{
    if (snapshot == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    const auto* untaken = pending.exchange (snapshot.get(), std::memory_order_seq_cst);

    if (untaken != nullptr)
    {
        // The audio thread never saw `latest`: it can go at once, and `retired` is still the one
        // the audio thread reads.
        jassert (untaken == latest.get());
        latest = std::move (snapshot);
        return;
    }

    // The audio thread has moved on to `latest`, so the one retired before it is unreachable.
    if (latest != nullptr)
        retired = std::move (latest);

    latest = std::move (snapshot);
}

void SnapshotExchange::collectGarbage()
{
    const juce::ScopedLock sl (lock);

    if (latest != nullptr && pending.load (std::memory_order_seq_cst) == nullptr)
        retired = std::move (latest);
}

const ShapeSnapshot* SnapshotExchange::getLatest() const
{
    const juce::ScopedLock sl (lock);
    return latest.get();
}

const ShapeSnapshot* SnapshotExchange::getRetired() const
{
    const juce::ScopedLock sl (lock);
    return retired.get();
}
