#pragma once

#include <deque>
#include <map>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class RigidBody;
class SceneObject;
class Template;
}  // namespace engine

namespace level {

class AssetPool;

/// Ties a pooled object to its pool. On a template it marks the template as pooled; on an instance, switching it
/// off hands it back.
class PoolableAsset final : public engine::Component {
public:
    static void Describe(engine::Type<PoolableAsset>& type);

    AssetPool* ownerPool() const { return pool.Get(); }
    bool isActive = false;  ///< The instance is in use.
    engine::Ref<engine::RigidBody> rigidBodyToReset;

private:
    friend class AssetPool;
    void OnDisable() override;

    engine::Ref<AssetPool> pool;
};

/// The idle copies of one template, waiting switched off under a holder that lives for the whole game.
class AssetPool final : public engine::Component {
public:
    static void Describe(engine::Type<AssetPool>& type);

    /// The template's pool, made when missing; nullptr for no template.
    static AssetPool* GetOrCreateAssetPoolForAsset(const engine::Template* baseAsset);
    /// An instance, oldest idle first, else a new copy: switched off, with the template's scale and rotation. The
    /// caller places, parents and switches it on.
    engine::SceneObject* InstantiateNewPoolableAsset();
    /// Takes an instance back: switched off and queued to move under the holder.
    void DeactivateAsset(PoolableAsset& asset);
    size_t IdleCount() const { return inactivePool.size(); }
    /// Copies this pool ever made, idle or in use.
    size_t CopyCount() const { return copiesMade; }

private:
    const engine::Template* baseAsset = nullptr;
    size_t copiesMade = 0;
    std::deque<engine::Ref<PoolableAsset>> inactivePool;
};

/// Holds every pool, under one object "Pools" that lives for the whole game, and moves released instances under
/// their pools once that is allowed.
class AssetPoolContainer final : public engine::Component {
public:
    static void Describe(engine::Type<AssetPoolContainer>& type);

    /// The container, made on first use; nullptr without a scene.
    static AssetPoolContainer* Instance();
    static void DetatchParent(PoolableAsset& asset);
    /// Moves the queued instances under their pools now, or at the end of the frame.
    static void AttachObjectsToTherePool(bool now);
    /// Copies every pool ever made, idle or in use; 0 before there is a container.
    static size_t CopyCount();

private:
    friend class AssetPool;
    void OnAfterFrame() override;

    std::map<const engine::Template*, engine::Ref<AssetPool>> pools;
    std::deque<engine::Ref<PoolableAsset>> objectsThatHaventDetatchedThereParents;
    bool isQueued = false;
};

/// Releases a level object: switched off, a pooled one goes back to its pool (true), any other is destroyed. The
/// caller moves the pooled ones under their pools with `AssetPoolContainer::AttachObjectsToTherePool`.
bool ReleaseObject(engine::SceneObject& object);

}  // namespace level
