#pragma once

#include <cstdint>

// Counts the mutex locks (pthread_mutex_lock, trylock and timedlock) that the calling thread makes
// while a scope is open. The test binary interposes those functions to feed it, so real-time code
// can be checked for hidden locks, the framework's critical sections and std::mutex included. Any
// thread; each thread counts only itself.
class LockCounter final
{
public:
    LockCounter() noexcept;
    ~LockCounter() noexcept;

    std::int64_t locks() const noexcept;

    LockCounter (const LockCounter&) = delete;
    LockCounter& operator= (const LockCounter&) = delete;

private:
    std::int64_t startLocks = 0;
    bool wasCounting = false;
};
