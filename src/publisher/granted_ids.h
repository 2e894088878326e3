#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The ids of rewards already granted, kept in the save store under one key, newest last and at most `keep` of
/// them: a service that tells the game of the same reward again gets nothing more for it.
class GrantedIds {
public:
    GrantedIds(std::string_view key, size_t keep) : key(key), keep(keep) {}
    bool Has(std::string_view id) const;
    /// Remembers `id`, forgetting the oldest beyond `keep`.
    void Add(const std::string& id) const;

private:
    std::string_view key;
    size_t keep;
};
