#pragma once

// Walks over an object's children or its whole subtree that allocate nothing, for range-for:
//
//     for (engine::SceneObject* child : For::EachChildTransform(object)) ...
//     for (engine::SceneObject* node : For::AllChildrenTransformsRecursive(object)) ...

#include <cstdint>

namespace engine {
class SceneObject;
}

namespace For {

struct WalkEnd {};

/// Adapts an enumerator (MoveNext, Current) to range-for.
template <class Enumerator>
class WalkIterator {
public:
    explicit WalkIterator(Enumerator e) : enumerator(e) { done = !enumerator.MoveNext(); }
    engine::SceneObject* operator*() const { return enumerator.Current(); }
    WalkIterator& operator++() {
        done = !enumerator.MoveNext();
        return *this;
    }
    bool operator!=(WalkEnd) const { return !done; }

private:
    Enumerator enumerator;
    bool done = false;
};

/// The direct children, by index into the live child list: releasing a child during the walk shifts the later ones
/// down, so the walk passes over one of them. Walk from the last index down to remove children.
struct EachChildTransformContainer {
    engine::SceneObject* transform = nullptr;

    struct Enumerator {
        engine::SceneObject* transform = nullptr;
        int32_t childIndex = -1;

        bool MoveNext();
        engine::SceneObject* Current() const;
        void Reset() { childIndex = -1; }
    };

    Enumerator GetEnumerator() const { return {transform}; }
    WalkIterator<Enumerator> begin() const { return WalkIterator<Enumerator>(GetEnumerator()); }
    WalkEnd end() const { return {}; }
};

/// The whole subtree, the root included, each object after all of its children and the root last.
struct AllChildrenTransformsRecursiveContainer {
    engine::SceneObject* transform = nullptr;

    struct Enumerator {
        engine::SceneObject* transform = nullptr;  ///< The root of the walk.
        engine::SceneObject* current = nullptr;    ///< The object last yielded.

        bool MoveNext();
        engine::SceneObject* Current() const { return current; }
        void Reset() { current = nullptr; }
    };

    Enumerator GetEnumerator() const { return {transform}; }
    WalkIterator<Enumerator> begin() const { return WalkIterator<Enumerator>(GetEnumerator()); }
    WalkEnd end() const { return {}; }
};

inline EachChildTransformContainer EachChildTransform(engine::SceneObject* transform) { return {transform}; }
inline AllChildrenTransformsRecursiveContainer AllChildrenTransformsRecursive(engine::SceneObject* transform) {
    return {transform};
}

}  // namespace For
