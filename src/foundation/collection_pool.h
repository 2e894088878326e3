#pragma once

// Borrowing a collection for the length of a scope, so that per-frame code need not allocate a fresh one:
//
//     auto scope = ListPoolScope<Crack*>::Create();
//     std::vector<Crack*>& list = *scope.Collection();

#include <optional>
#include <utility>
#include <vector>

/// Empty collections of one type, kept with their storage between borrowings. Main thread only.
template <class C>
class CollectionPool {
public:
    static C Take() {
        std::vector<C>& free = Free();
        if (free.empty()) return C{};
        C c = std::move(free.back());
        free.pop_back();
        return c;
    }
    static void Give(C&& c) {
        c.clear();
        Free().push_back(std::move(c));
    }
    static size_t FreeCount() { return Free().size(); }

private:
    static std::vector<C>& Free() {
        static std::vector<C> free;
        return free;
    }
};

/// Holds a borrowed empty collection until it is disposed of or the scope ends.
template <class C>
class CollectionPoolScope {
public:
    static CollectionPoolScope Create() { return CollectionPoolScope(CollectionPool<C>::Take()); }

    CollectionPoolScope(CollectionPoolScope&& other) noexcept : collection(std::exchange(other.collection, {})) {}
    CollectionPoolScope& operator=(CollectionPoolScope&&) = delete;
    CollectionPoolScope(const CollectionPoolScope&) = delete;
    ~CollectionPoolScope() { Dispose(); }

    /// The borrowed collection; nullptr once given back.
    C* Collection() { return collection ? &*collection : nullptr; }
    /// Gives the collection back to the pool.
    void Dispose() {
        if (!collection) return;
        CollectionPool<C>::Give(std::move(*collection));
        collection.reset();
    }

private:
    explicit CollectionPoolScope(C c) : collection(std::move(c)) {}
    std::optional<C> collection;
};

template <class T>
struct ListPoolScope {
    static CollectionPoolScope<std::vector<T>> Create() { return CollectionPoolScope<std::vector<T>>::Create(); }
};
