/*
 * Holds saved values in a map of variants, so a key has one value of one type at a time. The
 * public getters and setters pass through the private Get and Set, which keep the type check and
 * the write count in one place.
 */
#include "foundation/memory_save_store.h"

template <class T>
std::optional<T> MemorySaveStore::Get(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    // Types are not converted: after SetInt, GetFloat on the same key returns nothing although Has
    // is true.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void MemorySaveStore::Set(std::string_view key, Value value) {
    // Counts calls, not changes, so repeating a value counts too; deletions do not.
    ++writes;
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

std::optional<int32_t> MemorySaveStore::GetInt(std::string_view key) const { return Get<int32_t>(key); }
std::optional<float> MemorySaveStore::GetFloat(std::string_view key) const { return Get<float>(key); }
std::optional<std::string> MemorySaveStore::GetString(std::string_view key) const { return Get<std::string>(key); }
void MemorySaveStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void MemorySaveStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void MemorySaveStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool MemorySaveStore::Has(std::string_view key) const { return values.find(key) != values.end(); }

void MemorySaveStore::Delete(std::string_view key) {
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void MemorySaveStore::DeleteAll() { values.clear(); }
