// The test program's own global operator new, which counts what each thread asks of the heap, so that a test can
// say that something allocates nothing.
#include "heap_count.h"

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own counter, so counting needs no lock and another thread's work cannot
// disturb a test's reading. It only goes up: the delete operators leave it alone, so a test
// compares a reading taken before with one taken after.
thread_local uint64_t allocations = 0;

// All the unaligned forms end here. The count goes up before malloc is tried, so a request that
// fails is counted too.
void* Allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like running out of memory. Asking for one byte
    // gives a zero-sized new a real pointer, as the language requires.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    std::size_t a = static_cast<std::size_t>(alignment);
    // posix_memalign takes only alignments that are a multiple of the pointer size, so with 8-byte
    // pointers a request for 4 is raised to 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) == 0) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testing_support {
uint64_t HeapAllocations() { return allocations; }
}  // namespace testing_support

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate reports failure by throwing, and an exception leaving a noexcept function ends the
// program, so it is turned into null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Forwards to the single-object form and does not count by itself, so one call still adds one.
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

// Every form below can ignore size and alignment, since free takes blocks from both malloc and
// posix_memalign. They are replaced together with the new operators so that both sides use the
// same allocator.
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
