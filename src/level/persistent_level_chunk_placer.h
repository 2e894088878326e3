#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/seeded_random.h"
#include "game/world/world_type.h"
#include "level/level_environment.h"
#include "level/tagged_assets.h"

class World;

namespace gameplay {
class Ground;
class SpawnBystanderBiPed;
}  // namespace gameplay

namespace level {

class PersistentLevelChunk;
class PooledAssetSpawner;
class TaggedAssetLoader;

/// Streams the endless street: chunk i starts (i - `baseIndex`) chunk lengths along +z from this object. Every frame
/// it keeps the chunks of a window around the player's in existence, picks each new chunk's template by weighted
/// tag rules and shares assembly work among them. Everything in a chunk follows from its index alone.
class PersistentLevelChunkPlacer final : public engine::Component {
public:
    static void Describe(engine::Type<PersistentLevelChunkPlacer>& type);
    PersistentLevelChunkPlacer();
    ~PersistentLevelChunkPlacer() override;

    static PersistentLevelChunkPlacer* Instance();
    /// The chunk's own generator, seeded with its index and warmed up by (index rem 31) - 1 draws.
    static SeededRandom GetFreshRandForChunkIndex(int32_t chunkIndex);
    /// The chunk at `baseIndex` + round(z / L), halves to even.
    int32_t ChunkAtPosition(float z) const;

    gameplay::Ground* Lane() const { return lane.get(); }
    /// The lane of challenge opponent `index` (from 0), made on first use; nullptr for a negative index.
    gameplay::Ground* OpponentLane(int32_t index);
    int32_t baseIndex() const { return base; }
    /// Every chunk of the window is built with its meshes, for the world being played.
    bool allChunksAreLoaded() const;
    bool IsChunkCompleteAtPos(float zPos) const;
    PersistentLevelChunk* GetChunkAtIndex(int32_t index) const;
    /// Moves the level's origin to chunk `newBaseIndex`, keeping the chunks still in its window unless `forceDestroy`.
    void SetBaseChunkIndex(int32_t newBaseIndex, bool forceDestroy);
    /// Drops the chunks outside the window around the player.
    void OnCheckpointChange();
    int32_t GetGameplayCameraIndexForChunk(int32_t chunkIndex) const;
    /// The template chosen for chunk `index`, drawing the first draw from `random`; nullptr when none fits.
    TaggedAsset* ChooseChunkAsset(int32_t index, SeededRandom& random);
    const LevelPlan& Plan() const { return plan; }
    size_t ChunkCount() const { return chunks.size(); }
    /// One frame's share of work on the window around the player's chunk.
    void Stream();
    /// When the game's developer chunk test is on: builds each chunk of its stretch whole and takes it down again,
    /// then turns the test off.
    void RunTest();
    /// The same around chunk `chunk`: creates what is missing and gives each chunk its share of assembly.
    void StreamAround(int32_t chunk);
    bool AreChunksLoadedAround(int32_t chunk) const;
    /// Drops every chunk outside the window around `chunk`, or made for another world.
    void DropChunksOutsideWindowOf(int32_t chunk);

    TagConditionsSerialized tagConditionIfChunkEnvironmentsAreDifferent;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void RefreshPlan();
    void LoadWhatThePlanMayPlace();
    void WantPiece(TaggedAsset& asset);
    /// Loads the pieces still to load, and what they may place in turn, until `budgetMs` has passed.
    void LoadPieces(double budgetMs);
    bool MayBeChosenAsChunk(const TaggedAsset& asset) const;
    void DropChunksBehindANewCheckpoint();
    int32_t PlayerChunk() const;
    void CreateChunk(int32_t index);
    void GiveWork(PersistentLevelChunk& chunk);
    /// Takes down a share of the chunks that have left play.
    void TakeDownLeavingChunks();
    /// Takes the chunks for which `drop` holds out of play, last to first; their objects go over the next frames,
    /// hidden at once if `hide`.
    template <class Drop>
    void DropChunks(Drop drop, bool hide = true);

    int32_t base = 0;
    std::vector<std::unique_ptr<PersistentLevelChunk>> chunks;
    /// Chunks out of play whose hidden objects are still being taken down, oldest first.
    std::vector<std::unique_ptr<PersistentLevelChunk>> leaving;
    std::unique_ptr<gameplay::Ground> lane;
    std::vector<std::unique_ptr<gameplay::Ground>> opponentLanes;
    LevelPlan plan;
    const World* planFor = nullptr;
    PotentialTagMatches candidates;
    int32_t lastCheckpointStretch = 0;
    bool warnedOfMissingChunk = false;
    std::vector<TaggedAsset*> piecesToLoad;  ///< Pieces the world may place, not loaded yet.
    std::set<const TaggedAsset*> piecesSeen;
    int64_t planRefreshedOnFrame = -1;
    std::vector<TaggedAssetLoader*> pieceLoaders;  ///< Reused while looking inside a loaded piece.
    std::vector<PooledAssetSpawner*> pieceSpawners;
    std::vector<gameplay::SpawnBystanderBiPed*> pieceOnlookers;
};

}  // namespace level
