#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/object.h"
#include "engine/scene/type.h"

namespace engine {

/// Something loaded from `assets/` by resource path, shared: one object per path, kept for the program's life.
class Asset : public Object {
public:
    static constexpr TypeKind kKind = TypeKind::Asset;

    /// The resource path it was loaded from, such as "Characters/Wendle/Pelvis"; empty if made in code.
    const std::string& Path() const { return path; }
    void SetPath(std::string value) { path = std::move(value); }
    /// The asset's own type; every asset is made by `MakeAsset`, which sets it.
    const TypeInfo& GetTypeInfo() const { return *typeInfo; }
    void SetTypeInfo(const TypeInfo& t) { typeInfo = &t; }
    bool HasTypeInfo() const { return typeInfo != nullptr; }

private:
    std::string path;
    const TypeInfo* typeInfo = nullptr;
};

/// A new asset of type T, which knows its type.
template <class T, class... A>
std::unique_ptr<T> MakeAsset(A&&... args) {
    auto a = std::make_unique<T>(std::forward<A>(args)...);
    a->SetTypeInfo(TypeOf<T>());
    return a;
}

/// What a loader is handed: the resource path, the file found for it and that file's bytes.
struct AssetSource {
    std::string path;                  ///< "Characters/Wendle/Pelvis"
    std::filesystem::path file;        ///< ".../assets/Characters/Wendle/Pelvis.model"
    std::string fileName;              ///< The file as messages name it: "assets/Characters/Wendle/Pelvis.model"
    std::string bytes;                 ///< The whole file.
    const TypeInfo* wanted = nullptr;  ///< The type the caller asked for, if any.
};

/// The whole of a file; nothing when it cannot be opened or read. A read on the main thread counts as load work.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

/// A pending load, polled each frame until done. A path with nothing there finishes with no asset.
class AssetRequest {
public:
    AssetRequest() = default;
    bool IsDone() const;
    Asset* Result() const;
    template <class T>
    T* Result() const {
        Asset* a = Result();
        return a && a->GetTypeInfo().IsA(TypeOf<T>()) ? static_cast<T*>(a) : nullptr;
    }

private:
    friend class Resources;
    std::shared_ptr<struct AssetRequestState> state;
};

/// Loads assets by resource path: the path under the root folder without the file's extension, so that
/// "Characters/Wendle/Pelvis" finds "Characters/Wendle/Pelvis.model". "\" and "/" are the same separator; a path
/// may not climb out of the root with "..". Two loadable files with one path are an error. Inside an asset a
/// missing or broken reference is an error naming the file and field; code that asks for a path with nothing
/// there gets nullptr. ".json" files are read here (see template.h); other modules register the rest.
class Resources {
public:
    /// Turns a file's bytes into an asset; throws `AssetError` naming the place when the file is broken.
    using Loader = std::function<std::unique_ptr<Asset>(const AssetSource&)>;

    /// The folder that resource paths start from.
    static void SetRoot(const std::filesystem::path& assetsFolder);
    static const std::filesystem::path& Root();
    /// Files with this extension (".model") are read by `loader`.
    static void RegisterLoader(std::string extension, Loader loader);

    /// The asset at `path`, loaded now if needed; nullptr if nothing is there or it is of another type. A broken
    /// file logs one error naming the place and also gives nullptr.
    static Asset* Load(std::string_view path, const TypeInfo* type = nullptr);
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, &TypeOf<T>()));
    }
    /// Like Load, but throws an `AssetError` instead of logging, also when nothing is there or the asset is of
    /// another type; for loaders resolving their own references.
    static Asset* LoadOrThrow(std::string_view path, const TypeInfo* type);
    template <class T>
    static T* LoadOrThrow(std::string_view path) {
        return static_cast<T*>(LoadOrThrow(path, &TypeOf<T>()));
    }
    /// Starts a load that finishes in a later frame, never in the one that asked.
    static AssetRequest Request(std::string_view path, const TypeInfo* type = nullptr);
    template <class T>
    static AssetRequest Request(std::string_view path) {
        return Request(path, &TypeOf<T>());
    }
    /// Finishes the requests that are due; the engine's frame calls it.
    static void Update();
    /// Notes work that stalls the frame doing it: a file read or a sound decoded, named by `what`. Only the
    /// thread that set the root counts; work on threads of its own does not stall a frame. Play should do none:
    /// whatever a scene may need is loaded while it opens.
    static void CountLoadWork(std::string_view what);
    /// How much load work the main thread has done since the program started.
    static int64_t LoadWorkCount();
    /// What the latest load work named, oldest first, at most `kLoadWorkKept` of them; then forgets them.
    static std::vector<std::string> TakeLoadWork();
    static constexpr size_t kLoadWorkKept = 16;
    /// Every resource path under the root that a loader can read, for the test that loads them all.
    static std::vector<std::string> AllPaths();
    /// Forgets every loaded asset, so that the next load reads its file again; for tests only. The old objects
    /// stay alive, since assets outlive everything that points at them.
    static void ClearForTests();
};

}  // namespace engine
