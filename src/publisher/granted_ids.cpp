/*
 * Keeps a bounded list of ids as one newline-separated text in the save store. Both methods read
 * the saved list anew, so nothing is cached between calls and the store holds the only copy.
 */
#include "publisher/granted_ids.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/store.h"

namespace {

/// One id a line.
std::vector<std::string> Read(std::string_view key) {
    std::vector<std::string> ids;
    if (!engine::Engine::Exists()) return ids;
    std::string saved = engine::Engine::Instance().Store().GetString(key);
    size_t from = 0;
    while (from < saved.size()) {
        // The last id may lack its newline.
        size_t end = std::min(saved.find('\n', from), saved.size());
        if (end > from) ids.push_back(saved.substr(from, end - from));
        from = end + 1;
    }
    return ids;
}

}  // namespace

bool GrantedIds::Has(std::string_view id) const {
    std::vector<std::string> ids = Read(key);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void GrantedIds::Add(const std::string& id) const {
    if (!engine::Engine::Exists()) return;
    std::vector<std::string> ids = Read(key);
    ids.push_back(id);
    // With a `keep` of 3 and four ids, the erase stops before the second, so just the oldest goes.
    if (ids.size() > keep) ids.erase(ids.begin(), ids.end() - static_cast<ptrdiff_t>(keep));
    std::string saved;
    for (const std::string& each : ids) saved += each + '\n';
    engine::Engine::Instance().Store().SetString(key, saved);
}
