#pragma once

// Editing arrays and lists by value, counting truths, and plain records as bytes. None of these fails on an index
// or a buffer that does not fit: each says what it does instead.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Utils {

/// A copy one longer, `element` last.
template <class T>
std::vector<T> Append(const std::vector<T>& array, const T& element) {
    std::vector<T> out(array);
    out.push_back(element);
    return out;
}

/// A copy one longer, `element` at `insertAtIndex` held to the array's ends.
template <class T>
std::vector<T> InsertAt(const std::vector<T>& array, const T& element, int32_t insertAtIndex) {
    auto size = static_cast<int64_t>(array.size());
    int64_t at = insertAtIndex < 0 ? 0 : (insertAtIndex > size ? size : insertAtIndex);
    std::vector<T> out(array);
    out.insert(out.begin() + at, element);
    return out;
}

/// A copy without the element at `index`; an index outside the array removes nothing.
template <class T>
std::vector<T> RemoveAt(const std::vector<T>& array, int32_t index) {
    std::vector<T> out(array);
    if (index >= 0 && static_cast<size_t>(index) < out.size()) out.erase(out.begin() + index);
    return out;
}

/// A copy of `newCount` elements holding the old ones that fit; empty for a count below 1.
template <class T>
std::vector<T> Resize(const std::vector<T>& array, int32_t newCount) {
    std::vector<T> out(array);
    out.resize(newCount < 0 ? 0 : static_cast<size_t>(newCount));
    return out;
}

template <class T>
void Swap(T& a, T& b) {
    std::swap(a, b);
}

/// The first index holding `element`, or -1.
template <class T>
int32_t IndexOf(const std::vector<T>& array, const T& element) {
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] == element) return static_cast<int32_t>(i);
    return -1;
}

/// Appends unless an equal element is already there; whether it appended.
template <class T>
bool AddUnique(std::vector<T>& list, const T& thing) {
    if (IndexOf(list, thing) >= 0) return false;
    list.push_back(thing);
    return true;
}

/// Appends unless the last element is equal; whether it appended.
template <class T>
bool AddNew(std::vector<T>& list, const T& thing) {
    if (!list.empty() && list.back() == thing) return false;
    list.push_back(thing);
    return true;
}

/// The value under `key`, made with its default constructor when missing.
template <class Map, class Key>
auto& GetOrCreateNewValueForKey(Map& map, const Key& key) {
    return map[key];
}

inline int32_t CountTruths(std::initializer_list<bool> values) {
    int32_t count = 0;
    for (bool v : values) count += v ? 1 : 0;
    return count;
}
template <class... B>
int32_t CountTruths(B... values) {
    return CountTruths({static_cast<bool>(values)...});
}
inline int32_t CountIf(const std::vector<bool>& values) {
    int32_t count = 0;
    for (bool v : values) count += v ? 1 : 0;
    return count;
}

/// The record's bytes, as they lie in memory (little-endian here).
template <class T>
std::vector<uint8_t> ToByteArray(const T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    return bytes;
}

/// Writes the record's bytes to the start of `outBytes`; false, writing nothing, when they do not fit.
template <class T>
bool ToByteArray(const T& record, std::span<uint8_t> outBytes) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (outBytes.size() < sizeof(T)) return false;
    std::memcpy(outBytes.data(), &record, sizeof(T));
    return true;
}

/// The record in the first bytes; the default record when there are too few.
template <class T>
T FromByteArray(std::span<const uint8_t> bytes) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
    T record{};
    if (bytes.size() >= sizeof(T)) std::memcpy(&record, bytes.data(), sizeof(T));
    return record;
}

}  // namespace Utils
