/*
 * Replaces the program's operator new and delete with versions built on malloc and free that add
 * to per-thread totals while counting is on. The totals are never reset: a counter object notes
 * them when built and reports the difference. Plain, array, sized, nothrow and aligned forms all
 * end in three shared helpers.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local std::int64_t allocationCount = 0;
thread_local std::int64_t freeCount = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocationCount;

    // malloc may answer a request for zero bytes with null, which would look like a failure here,
    // so one byte is asked for.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocationCount;

    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 * 64
    // = 128.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (auto* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    // Deleting null frees nothing, so it is not counted.
    if (p != nullptr && counting)
        ++freeCount;

    std::free (p);
}
} // namespace

AllocationCounter::AllocationCounter() noexcept
    : startAllocations (allocationCount), startFrees (freeCount), wasCounting (counting)
{
    counting = true;
}

// Puts back the earlier state rather than false, so an outer scope keeps counting after an inner
// one closes.
AllocationCounter::~AllocationCounter() noexcept { counting = wasCounting; }

std::int64_t AllocationCounter::allocations() const noexcept { return allocationCount - startAllocations; }
std::int64_t AllocationCounter::frees() const noexcept { return freeCount - startFrees; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving a noexcept function would end the program, so failure becomes null
    // here.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
