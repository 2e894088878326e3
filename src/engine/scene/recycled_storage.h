#pragma once

#include <cstddef>
#include <new>

namespace engine {

/// Storage for scene objects and components that the engine keeps when they are destroyed and hands out again for
/// the next of about the same size, so that a street taken down and built again in play does not ask the heap for
/// its objects each time. Blocks come in a few sizes of whole `kGrain`s up to `kLargestBlock`; anything larger goes
/// straight to the heap and back. At most `kMostBytesKept` of freed blocks are kept; beyond that they go back to the
/// heap too, so a scene that shrinks for good does not hold on to its peak.
///
/// Nothing may depend on where a block lands: it is memory, and only memory, reused.
class RecycledStorage {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargestBlock = 2048;
    static constexpr size_t kMostBytesKept = size_t{4} << 20;

    /// A block of at least `size` bytes, aligned as the heap aligns, recycled where one is kept.
    static void* Take(size_t size);
    /// Gives back a block from `Take` of the same `size`.
    static void Give(void* block, size_t size) noexcept;

    /// Whether freed blocks are kept at all: not under the address sanitizer, so that a use after destruction is
    /// caught rather than landing in storage handed to the next object.
    static bool Recycles();
    /// Bytes of freed blocks kept for reuse now.
    static size_t BytesKept();
    /// Gives every kept block back to the heap.
    static void Release();
};

/// A base that puts a type's heap copies in `RecycledStorage`: for the many small things made and unmade all through
/// play, such as scene objects, components and the physics world's records of them.
class Recycled {
public:
    static void* operator new(std::size_t size) { return RecycledStorage::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledStorage::Give(block, size); }
    // Over-aligned types keep the heap's own aligned storage.
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }
    // Construction in storage of the caller's own, as with any type.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

}  // namespace engine
