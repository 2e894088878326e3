/*
 * Enters the level's assets and components in the engine's type registry, each under a string
 * name, then names the values of one enum and hands the object pools to the shared destroy helper.
 * All of it happens inside a single function, so nothing takes effect until that is called.
 */
#include "level/level_types.h"

#include "engine/scene/type.h"
#include "foundation/utils.h"
#include "level/asset_pool.h"
#include "level/box_manager.h"
#include "level/level_environment.h"
#include "level/pavement_pattern.h"
#include "level/pavement_placer.h"
#include "level/pavement_placer_extra.h"
#include "level/persistent_level_chunk.h"
#include "level/persistent_level_chunk_placer.h"
#include "level/pooled_asset_spawner.h"
#include "level/randomised_level_component.h"
#include "level/static_lod.h"
#include "level/tagged_asset_identifier_restrictions.h"
#include "level/tagged_asset_loader.h"
#include "level/tagged_assets.h"

// Declared outside namespace level, so callers need no qualifier, while the types inside are
// spelled with theirs.
void RegisterLevelTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    // The name is a plain string, not derived from the type: renaming a class leaves its
    // registered name as it was until the string is changed too.
    r.Register<level::TaggedAssets>("TaggedAssets");
    r.Register<level::EnvironmentType>("EnvironmentType");
    r.Register<level::Difficulty>("Difficulty");
    r.Register<level::PavementPlacer>("PavementPlacer");
    r.Register<level::PavementPlacerExtra>("PavementPlacerExtra");
    r.Register<level::PaverInfo>("PaverInfo");
    r.Register<level::PavementPattern>("PavementPattern");
    r.Register<level::RandomisedLevelComponent>("RandomisedLevelComponent");
    r.Register<level::TaggedAssetLoader>("TaggedAssetLoader");
    r.Register<level::TaggedAssetIdentifierRestrictions>("TaggedAssetIdentifierRestrictions");
    r.Register<level::PersistentLevelChunkPlacer>("PersistentLevelChunkPlacer");
    r.Register<level::ChunkMesh>("ChunkMesh");
    r.Register<level::BoxManager>("BoxManager");
    r.Register<level::StaticLOD>("StaticLOD");
    r.Register<level::PoolableAsset>("PoolableAsset");
    r.Register<level::AssetPool>("AssetPool");
    r.Register<level::AssetPoolContainer>("AssetPoolContainer");
    r.Register<level::PooledAssetSpawner>("PooledAssetSpawner");
    // Pairs each name with its number by hand, so a change to the numbering of SpawnIn has to be
    // repeated here.
    engine::SetEnumNames<level::PooledAssetSpawner::SpawnIn>({{"Me", 0}, {"Root", 1}, {"Cars", 2}});
    // Whatever is released through Utils::DestroyObject goes back to its pool through these.
    Utils::SetObjectPools({&level::ReleaseObject, &level::AssetPoolContainer::AttachObjectsToTherePool});
}
