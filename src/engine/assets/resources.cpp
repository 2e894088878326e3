#include "engine/assets/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/assets/json_asset.h"
#include "engine/platform/log.h"
#include "engine/scene/time.h"

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing, and would pass for an empty file.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return std::nullopt;
    std::filesystem::path underRoot = file.lexically_relative(Resources::Root());
    bool inside = !underRoot.empty() && *underRoot.begin() != "..";
    Resources::CountLoadWork((inside ? underRoot : file).generic_string());
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Read into one buffer of the file's size: a stream that grows as it reads leaves a trail of larger copies.
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    // A file that grew while being read is read to its end.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += std::move(rest).str();
    }
    return bytes;
}

namespace fs = std::filesystem;

struct AssetRequestState {
    bool done = false;
    Asset* result = nullptr;
};

bool AssetRequest::IsDone() const { return !state || state->done; }
Asset* AssetRequest::Result() const { return state ? state->result : nullptr; }

namespace {

struct PendingRequest {
    std::shared_ptr<AssetRequestState> state;
    std::string path;
    const TypeInfo* type = nullptr;
    int64_t askedInFrame = 0;
};

struct Store {
    fs::path root;
    std::map<std::string, Resources::Loader, std::less<>> loaders{{".json", LoadJsonAsset}};
    std::unordered_map<std::string, std::unique_ptr<Asset>> cache;
    std::set<std::string> loading;  ///< Paths whose loader is running, to catch files that refer back to themselves.
    std::vector<PendingRequest> pending;
    /// Assets forgotten by a test's clear. They are kept alive, never used again: tables that load once per
    /// program may still point at them, and an asset promises to live as long as the program does.
    std::vector<std::unique_ptr<Asset>> retired;
    std::thread::id mainThread;  ///< The thread whose load work stalls frames.
    int64_t loadWork = 0;
    std::vector<std::string> latestLoadWork;
};

// Assets live for the whole program, so the store is never torn down: tearing it down after the table of objects
// at exit would touch what is already gone.
Store& TheStore() {
    static Store* store = new Store();
    return *store;
}

/// "A\\B//C" as "A/B/C"; nothing for an empty path or one with "." or ".." parts, which could leave the root.
std::optional<std::string> Normalise(std::string_view path) {
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find_first_of("/\\", start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..") return std::nullopt;
        if (!part.empty()) {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string DisplayName(const fs::path& file) {
    const fs::path& root = TheStore().root;
    return (root.filename() / file.lexically_relative(root)).generic_string();
}

bool HasLoader(const fs::path& file) { return TheStore().loaders.contains(file.extension().string()); }

/// The loadable file for a normalised path; nothing if there is none; throws if two files share the path.
std::optional<fs::path> FindFile(const std::string& path) {
    fs::path full = TheStore().root / fs::path(path);
    fs::path folder = full.parent_path();
    std::string stem = full.filename().string();
    std::error_code error;
    // Reading a folder stalls a frame as reading a file does.
    Resources::CountLoadWork("searching for " + path);
    if (!fs::is_directory(folder, error)) return std::nullopt;
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().stem() == stem && HasLoader(entry.path()))
            matches.push_back(entry.path());
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    if (matches.size() > 1)
        throw AssetError(fmt::format("{}: '{}' is also {}: a resource path names one file", DisplayName(matches[0]),
                                     path, DisplayName(matches[1])));
    return matches[0];
}

std::string ReadBytes(const fs::path& file) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) throw AssetError(fmt::format("{}: cannot be read", DisplayName(file)));
    return std::move(*bytes);
}

std::unique_ptr<Asset> RunLoader(const AssetSource& source) {
    const Resources::Loader& loader = TheStore().loaders.find(source.file.extension().string())->second;
    std::unique_ptr<Asset> asset;
    try {
        asset = loader(source);
    } catch (const AssetError&) {
        throw;
    } catch (const std::exception& e) {
        throw AssetError(fmt::format("{}: {}", source.fileName, e.what()));
    }
    if (!asset || !asset->HasTypeInfo())
        throw AssetError(fmt::format("{}: its loader made no asset of a known type", source.fileName));
    return asset;
}

/// The cached or newly loaded asset; nullptr if no file has the path; throws `AssetError` if the file is broken.
Asset* Obtain(const std::string& path, const TypeInfo* type) {
    Store& store = TheStore();
    if (auto it = store.cache.find(path); it != store.cache.end()) return it->second.get();
    if (store.loading.contains(path)) throw AssetError(fmt::format("'{}' refers back to itself", path));
    std::optional<fs::path> file = FindFile(path);
    if (!file) return nullptr;
    AssetSource source{path, *file, DisplayName(*file), ReadBytes(*file), type};
    store.loading.insert(path);
    std::unique_ptr<Asset> asset;
    try {
        asset = RunLoader(source);
    } catch (...) {
        store.loading.erase(path);
        throw;
    }
    store.loading.erase(path);
    asset->SetPath(path);
    if (asset->Name().empty()) asset->SetName(file->stem().string());
    return store.cache.emplace(path, std::move(asset)).first->second.get();
}

bool Fits(const Asset& asset, const TypeInfo* type) { return !type || asset.GetTypeInfo().IsA(*type); }

std::string WrongType(const Asset& asset, const TypeInfo& type) {
    return fmt::format("'{}' is a {}, not a {}", asset.Path(), asset.GetTypeInfo().name, type.name);
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsFolder) {
    fs::path root = assetsFolder.lexically_normal();
    if (root.filename().empty()) root = root.parent_path();
    TheStore().root = std::move(root);
    TheStore().mainThread = std::this_thread::get_id();
}

const std::filesystem::path& Resources::Root() { return TheStore().root; }

void Resources::RegisterLoader(std::string extension, Loader loader) {
    TheStore().loaders[std::move(extension)] = std::move(loader);
}

Asset* Resources::Load(std::string_view path, const TypeInfo* type) {
    std::optional<std::string> normal = Normalise(path);
    if (!normal) {
        if (!path.empty()) Log::Error("Resources -> Load: '{}' is not a path under the assets folder", path);
        return nullptr;
    }
    try {
        Asset* asset = Obtain(*normal, type);
        if (asset && !Fits(*asset, type)) {
            Log::Error("Resources -> Load: {}", WrongType(*asset, *type));
            return nullptr;
        }
        return asset;
    } catch (const AssetError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

Asset* Resources::LoadOrThrow(std::string_view path, const TypeInfo* type) {
    std::optional<std::string> normal = Normalise(path);
    if (!normal) throw AssetError(fmt::format("'{}' is not a path under the assets folder", path));
    Asset* asset = Obtain(*normal, type);
    if (!asset) throw AssetError(fmt::format("no asset at '{}'", *normal));
    if (!Fits(*asset, type)) throw AssetError(WrongType(*asset, *type));
    return asset;
}

AssetRequest Resources::Request(std::string_view path, const TypeInfo* type) {
    AssetRequest request;
    request.state = std::make_shared<AssetRequestState>();
    TheStore().pending.push_back({request.state, std::string(path), type, Time::frameCount});
    return request;
}

void Resources::Update() {
    // Only requests from an earlier frame: a caller must never see its request finish in the frame that made it.
    std::vector<PendingRequest> due;
    auto& pending = TheStore().pending;
    auto notDue = std::stable_partition(pending.begin(), pending.end(),
                                        [](const PendingRequest& r) { return r.askedInFrame >= Time::frameCount; });
    std::move(notDue, pending.end(), std::back_inserter(due));
    pending.erase(notDue, pending.end());
    for (PendingRequest& r : due) {
        r.state->result = Load(r.path, r.type);
        r.state->done = true;
    }
}

void Resources::CountLoadWork(std::string_view what) {
    Store& store = TheStore();
    if (std::this_thread::get_id() != store.mainThread) return;
    ++store.loadWork;
    if (store.latestLoadWork.size() >= kLoadWorkKept) store.latestLoadWork.erase(store.latestLoadWork.begin());
    store.latestLoadWork.emplace_back(what);
}

int64_t Resources::LoadWorkCount() { return TheStore().loadWork; }

std::vector<std::string> Resources::TakeLoadWork() { return std::exchange(TheStore().latestLoadWork, {}); }

std::vector<std::string> Resources::AllPaths() {
    const fs::path& root = TheStore().root;
    std::set<std::string> paths;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file(error) || !HasLoader(entry.path())) continue;
        paths.insert(entry.path().lexically_relative(root).replace_extension().generic_string());
    }
    return {paths.begin(), paths.end()};
}

void Resources::ClearForTests() {
    Store& store = TheStore();
    for (PendingRequest& r : store.pending) r.state->done = true;
    store.pending.clear();
    for (auto& [path, asset] : store.cache) store.retired.push_back(std::move(asset));
    store.cache.clear();
    store.loading.clear();
}

}  // namespace engine
