/*
 * Defines the pthread mutex lock functions in the binary itself, so that calls to them arrive here
 * first. Each adds to the calling thread's total if counting is on, then forwards to the C
 * library's function and returns its result unchanged. A counter object reports how far the total
 * has moved since it was built.
 */
#include "LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

namespace
{
thread_local bool counting = false;
thread_local std::int64_t lockCount = 0;

using LockFn = int (*) (pthread_mutex_t*);
using TimedLockFn = int (*) (pthread_mutex_t*, const struct timespec*);

// The C library's own functions, found once behind ours.
template <typename Fn>
Fn next (const char* name) noexcept
{
    // RTLD_NEXT searches only after the object this code is in; a default lookup could find the
    // functions below and recurse for ever.
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}

LockFn realLock = next<LockFn> ("pthread_mutex_lock");
LockFn realTryLock = next<LockFn> ("pthread_mutex_trylock");
TimedLockFn realTimedLock = next<TimedLockFn> ("pthread_mutex_timedlock");

void noteLock() noexcept
{
    if (counting)
        ++lockCount;
}
} // namespace

LockCounter::LockCounter() noexcept
    : startLocks (lockCount), wasCounting (counting)
{
    counting = true;
}

LockCounter::~LockCounter() noexcept { counting = wasCounting; }

std::int64_t LockCounter::locks() const noexcept { return lockCount - startLocks; }

// Before the statics above are set (a lock taken by an earlier static constructor) the functions
// look their targets up themselves.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    noteLock();

    if (realLock == nullptr)
        realLock = next<LockFn> ("pthread_mutex_lock");

    return realLock (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    // Counted before the attempt, so a try that finds the mutex busy counts as well.
    noteLock();

    if (realTryLock == nullptr)
        realTryLock = next<LockFn> ("pthread_mutex_trylock");

    return realTryLock (mutex);
}

extern "C" int pthread_mutex_timedlock (pthread_mutex_t* mutex, const struct timespec* timeout) noexcept
{
    noteLock();

    if (realTimedLock == nullptr)
        realTimedLock = next<TimedLockFn> ("pthread_mutex_timedlock");

    return realTimedLock (mutex, timeout);
}
