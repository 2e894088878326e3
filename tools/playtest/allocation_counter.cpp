// Every global operator new of the playtest program counts, so that a profile can say how much a frame allocates,
// and so does every one of the test program, which builds this file too, so that a test can say that something
// allocates nothing. The game's own build keeps the library's.

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant initialisation sets this to zero before any dynamic initialiser runs, so allocations
// made by other globals ahead of main are counted too.
std::atomic<uint64_t> allocations{0};
thread_local uint64_t threadAllocations = 0;

// Counts the request before trying it, so a failed one is in the tally as well. Null is not
// returned: failure throws, and the nothrow operators below turn that back into null.
void* Allocate(std::size_t size) {
    // Relaxed order is enough because the number publishes no other data; the addition is still
    // atomic across threads.
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // takes one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    std::size_t a = static_cast<std::size_t>(alignment);
    // posix_memalign refuses an alignment smaller than a pointer: with 8-byte pointers, 4 is
    // raised to 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) == 0) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace playtest {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
uint64_t ThreadAllocationCount() { return threadAllocations; }
}  // namespace playtest

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// An exception leaving a noexcept function would end the program, so it is caught here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Forwarding to the single-object form counts the request once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}

// Both malloc and posix_memalign memory goes back through free, so all the forms below can ignore
// size and alignment. The counts do not go down here: they tally allocations made, not blocks
// alive.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
