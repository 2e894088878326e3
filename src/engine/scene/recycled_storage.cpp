#include "engine/scene/recycled_storage.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine {

namespace {

// Under the address sanitizer every block goes to the heap and back, so that a use after destruction is still
// caught rather than landing in storage handed to the next object.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

/// The sizes blocks come in: every grain up to 128 bytes, then four steps to each doubling, so that a block serves
/// any size within a quarter of it and freed storage finds takers among many types.
constexpr std::array<size_t, 24> kBlockSizes = {
    16,  32,  48,  64,  80,  96,  112, 128,  160,  192,  224,  256,
    320, 384, 448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048,
};
constexpr size_t kClasses = kBlockSizes.size();
static_assert(kBlockSizes.back() == RecycledStorage::kLargestBlock);

/// For each whole number of grains, the smallest block that holds it.
constexpr auto kClassOfGrains = [] {
    std::array<uint8_t, RecycledStorage::kLargestBlock / RecycledStorage::kGrain + 1> table{};
    size_t cls = 0;
    for (size_t grains = 0; grains < table.size(); ++grains) {
        while (kBlockSizes[cls] < grains * RecycledStorage::kGrain) ++cls;
        table[grains] = static_cast<uint8_t>(cls);
    }
    return table;
}();

/// A kept block, linked through its own first bytes: keeping it costs nothing more.
struct FreeBlock {
    FreeBlock* next;
};

struct Kept {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> heads{};
    size_t bytes = 0;
};

// Made on first use and never destroyed: objects of static storage may be freed after everything else.
Kept& TheKept() {
    static Kept* kept = new Kept();
    return *kept;
}

size_t ClassOf(size_t size) { return kClassOfGrains[(size + RecycledStorage::kGrain - 1) / RecycledStorage::kGrain]; }
size_t BlockSize(size_t cls) { return kBlockSizes[cls]; }

}  // namespace

void* RecycledStorage::Take(size_t size) {
    if (size == 0) size = 1;
    if (!kRecycle || size > kLargestBlock) return ::operator new(size);
    const size_t cls = ClassOf(size);
    Kept& kept = TheKept();
    {
        std::lock_guard guard(kept.lock);
        if (FreeBlock* b = kept.heads[cls]) {
            kept.heads[cls] = b->next;
            kept.bytes -= BlockSize(cls);
            return b;
        }
    }
    return ::operator new(BlockSize(cls));
}

void RecycledStorage::Give(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (!kRecycle || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const size_t cls = ClassOf(size);
    Kept& kept = TheKept();
    {
        std::lock_guard guard(kept.lock);
        if (kept.bytes + BlockSize(cls) <= kMostBytesKept) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = kept.heads[cls];
            kept.heads[cls] = b;
            kept.bytes += BlockSize(cls);
            return;
        }
    }
    ::operator delete(block);
}

bool RecycledStorage::Recycles() { return kRecycle; }

size_t RecycledStorage::BytesKept() {
    Kept& kept = TheKept();
    std::lock_guard guard(kept.lock);
    return kept.bytes;
}

void RecycledStorage::Release() {
    Kept& kept = TheKept();
    std::array<FreeBlock*, kClasses> heads{};
    {
        std::lock_guard guard(kept.lock);
        heads = kept.heads;
        kept.heads = {};
        kept.bytes = 0;
    }
    for (FreeBlock* b : heads) {
        while (b) {
            FreeBlock* next = b->next;
            ::operator delete(b);
            b = next;
        }
    }
}

}  // namespace engine
