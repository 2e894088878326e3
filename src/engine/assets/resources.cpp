// Not built yet: the loader, the cache and polled requests.
#include "engine/assets/resources.h"

namespace engine {

struct AssetRequestState {
    bool done = true;
    Asset* result = nullptr;
};

bool AssetRequest::IsDone() const { return !state || state->done; }
Asset* AssetRequest::Result() const { return state ? state->result : nullptr; }

namespace {
std::filesystem::path& RootFolder() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path assetsFolder) { RootFolder() = std::move(assetsFolder); }
const std::filesystem::path& Resources::Root() { return RootFolder(); }
void Resources::RegisterLoader(std::string, Loader) {}
Asset* Resources::Load(std::string_view, const TypeInfo*) { return nullptr; }
Asset* Resources::LoadOrThrow(std::string_view path, const TypeInfo*) {
    throw AssetError("no asset at " + std::string(path));
}
AssetRequest Resources::Request(std::string_view, const TypeInfo*) { return {}; }
void Resources::Update() {}
std::vector<std::string> Resources::AllPaths() { return {}; }
void Resources::ClearForTests() {}

}  // namespace engine
