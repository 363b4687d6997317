#pragma once

#include <cstdint>

// Counts heap allocations and frees made by the calling thread while a scope is open. The test
// binary replaces the global operator new and delete to feed it, so real-time code can be checked
// for hidden allocations. Any thread; each thread counts only itself.
class AllocationCounter final
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter() noexcept;

    std::int64_t allocations() const noexcept;
    std::int64_t frees() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    std::int64_t startAllocations = 0, startFrees = 0;
    bool wasCounting = false;
};
