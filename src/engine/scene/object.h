#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/recycled_storage.h"

namespace engine {

struct TypeInfo;

/// Thrown when an empty `Ref` is used. The hook dispatcher catches it, logs it and carries on.
class EmptyRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Anything a `Ref` can point at: scene objects, components and assets. Each takes a slot in a global table whose
/// generation changes when it is destroyed, so every handle to it reads as empty from then on.
/// Scene objects and components come and go all through play, so their storage is recycled.
class Object : public Recycled {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }

    /// The object in `slot` if it is still of `generation`, else nullptr. Every use of a `Ref` asks this, some
    /// thousands of times a frame, so it is inline.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= slots.size()) return nullptr;
        const SlotEntry& e = slots[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    /// Live objects in the table; for leak and growth checks.
    static size_t LiveCount();

protected:
    std::string name;

private:
    struct SlotEntry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Slot 0 is never used, so that a zeroed handle is empty. Constant-initialised, so it is there before any
    // object is made and outlives every object of static storage.
    static std::vector<SlotEntry> slots;

    uint32_t slot = 0;
    uint32_t generation = 0;
};

/// A generation-checked handle. It reads as empty once its target is destroyed; using an empty one throws
/// `EmptyRefError`. Compare with `nullptr` or test in a condition, as with a pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = target;
            slot = o->Slot();
            generation = o->Generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr when there is none.
    T* Get() const {
        if (slot == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot, generation));
    }
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { slot = generation = 0; }

private:
    T* Checked() const {
        T* t = Get();
        if (!t) throw EmptyRefError("use of an empty reference");
        return t;
    }

    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace engine
