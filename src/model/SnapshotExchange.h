#pragma once

#include "ShapeSnapshot.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// Hands immutable shape snapshots from the message thread to the audio thread. The message thread
// publishes and collects under a lock that only it takes; the audio thread takes the newest
// snapshot with one atomic exchange, never locking, allocating or freeing. The exchange owns every
// snapshot: the one the audio thread reads is always `latest` or `retired`, and a snapshot is
// freed only once a newer one has been taken, or when it was never taken at all. Owned by the
// processor; destroyed after the audio thread has stopped.
class SnapshotExchange final
{
public:
    SnapshotExchange() = default;
    ~SnapshotExchange();

    // Message thread. Makes `snapshot` the one the audio thread takes next; a snapshot still
    // waiting is freed unseen. A null snapshot changes nothing.
    void publish (std::unique_ptr<ShapeSnapshot> snapshot);

    // Message thread, from the processor's timer: once the audio thread has taken the newest
    // snapshot, the one before it can no longer be reached and is freed.
    void collectGarbage();

    // Audio thread, once per block: the snapshot published since the last take, or null when there
    // is none (keep playing the current one). Wait-free; the result stays valid until the next
    // take, so the caller reads no other snapshot after it.
    const ShapeSnapshot* takePending() noexcept { return pending.exchange (nullptr, std::memory_order_seq_cst); }

    // Message thread, for checks: what the exchange holds right now.
    const ShapeSnapshot* getLatest() const;
    const ShapeSnapshot* getRetired() const;
    bool hasPending() const noexcept { return pending.load (std::memory_order_seq_cst) != nullptr; }

private:
    juce::CriticalSection lock;
    std::unique_ptr<ShapeSnapshot> latest;
    std::unique_ptr<ShapeSnapshot> retired;       // the audio thread may still be reading it
    std::atomic<ShapeSnapshot*> pending { nullptr }; // borrows latest while not yet taken

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotExchange)
};
