#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// The counter that guards one multi-field record written by a single thread (the audio thread,
// for the device's reports) and copied by readers on other threads without locks: even while the
// record is stable, odd while it is being written. The record's fields must themselves be atomics
// (stored and loaded relaxed), so that a copy torn by a concurrent write is a well-defined value
// that the counter check then discards. Owned by the record it guards.
class SequenceCounter final
{
public:
    static constexpr int maxReadAttempts = 4;

    SequenceCounter() = default;

    // Writer only: the odd value is visible before any of the record's new data.
    void beginWrite() noexcept
    {
        value.store (value.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
    }

    // Writer only: the record's new data is visible before the even value.
    void endWrite() noexcept
    {
        value.store (value.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // Runs `copy` (which loads the record's fields into the reader's own variables) up to
    // maxReadAttempts times and returns true after the first copy that no write overlapped;
    // false when every attempt met a write, so the caller uses its fallback for this poll.
    template <typename Copy>
    bool read (Copy&& copy) const noexcept
    {
        for (int attempt = 0; attempt < maxReadAttempts; ++attempt)
        {
            const auto before = value.load (std::memory_order_acquire);

            if ((before & 1u) != 0)
                continue;

            copy();
            std::atomic_thread_fence (std::memory_order_acquire);

            if (value.load (std::memory_order_relaxed) == before)
                return true;
        }

        return false;
    }

    std::uint32_t get() const noexcept { return value.load (std::memory_order_acquire); }

private:
    // Unsigned, so a long session's writes wrap instead of overflowing.
    std::atomic<std::uint32_t> value { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequenceCounter)
};
