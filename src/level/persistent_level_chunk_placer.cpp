#include "level/persistent_level_chunk_placer.h"

#include <chrono>
#include <limits>
#include <set>

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/ground.h"
#include "gameplay/spawn_bystander_biped.h"
#include "level/obstacles/obstacle.h"
#include "level/persistent_level_chunk.h"
#include "level/pooled_asset_spawner.h"
#include "level/tagged_asset_loader.h"

namespace level {

namespace {

engine::Ref<PersistentLevelChunkPlacer> s_instance;

constexpr int32_t kWarmUpCycle = 31;
constexpr int32_t kAssemblyCalls = 10;
// Loading the pieces of a new world, a frame's share: the menu waits for them, and its frames stay light.
constexpr double kPieceLoadingMsPerFrame = 2.0;  // Counted down to -1: twelve calls at most per chunk and frame.

WorldType CurrentWorld() {
    Game* game = Game::Instance();
    return game ? game->currentWorldType() : WorldType::City;
}

}  // namespace

void PersistentLevelChunkPlacer::Describe(engine::Type<PersistentLevelChunkPlacer>& type) {
    type.Field("tagConditionIfChunkEnvironmentsAreDifferent",
               &PersistentLevelChunkPlacer::tagConditionIfChunkEnvironmentsAreDifferent);
}

PersistentLevelChunkPlacer::PersistentLevelChunkPlacer() : lane(std::make_unique<gameplay::Ground>()) {}

// The chunks' objects are children of this one and go with it; the lane takes their cracks back.
PersistentLevelChunkPlacer::~PersistentLevelChunkPlacer() = default;

PersistentLevelChunkPlacer* PersistentLevelChunkPlacer::Instance() { return s_instance.Get(); }

// An opponent's lane takes no coins: what it walks over pays the player nothing.
gameplay::Ground* PersistentLevelChunkPlacer::OpponentLane(int32_t index) {
    if (index < 0) return nullptr;
    while (static_cast<int32_t>(opponentLanes.size()) <= index) {
        auto l = std::make_unique<gameplay::Ground>();
        l->isForOpponent = static_cast<int32_t>(opponentLanes.size()) + 1;
        l->allowCoins = false;
        opponentLanes.push_back(std::move(l));
    }
    return opponentLanes[static_cast<size_t>(index)].get();
}

void PersistentLevelChunkPlacer::OnCreate() {
    s_instance = this;
    Obstacle::LoadPavingKinds();
    // The game may have set the origin before the level existed.
    if (Game* game = Game::Instance(); game && Game::LengthPerChunk() > 0)
        base = game->GetDistanceForWorldPosition(0.0f) / Game::LengthPerChunk();
}

void PersistentLevelChunkPlacer::OnDestroy() {
    for (auto& c : chunks) c->ReleaseCracks();
    chunks.clear();
    leaving.clear();
    if (s_instance.Get() == this) s_instance.Reset();
}

SeededRandom PersistentLevelChunkPlacer::GetFreshRandForChunkIndex(int32_t chunkIndex) {
    SeededRandom r(chunkIndex);
    for (int32_t k = chunkIndex % kWarmUpCycle; k > 1;) {
        --k;
        r.Next(k);
    }
    return r;
}

void PersistentLevelChunkPlacer::RefreshPlan() {
    const World* world = World::Instance();
    if (world == planFor) return;
    planFor = world;
    plan = LevelPlan{};
    if (!world) return;
    for (const std::string& path : world->environments)
        if (auto* e = engine::Resources::Load<EnvironmentType>(path)) plan.environments.push_back(e);
    for (const std::string& path : world->difficulties)
        if (auto* d = engine::Resources::Load<Difficulty>(path)) plan.difficulties.push_back(d);
    plan.forceOneChunk = world->forceNumberOfChunksToLoad == 1;
    LoadWhatThePlanMayPlace();
}

// A file read in the middle of a walk stalls the frame that needs it, so every piece this world may place is loaded
// before play: the chunks its environments can pick (with the models of their onlookers), then whatever the loaders
// and spawners inside them can pick,
// followed down through the pieces those place. A weight of zero is the only way to be left out. As the scene opens
// it is all loaded at once, behind the picture still on screen; at a change of world it is spread over frames, and
// the street does not count as loaded until it is done.
void PersistentLevelChunkPlacer::LoadWhatThePlanMayPlace() {
    const World* world = World::Instance();
    if (!world->checkpointAsset.empty()) engine::Resources::Load<engine::Template>(world->checkpointAsset);
    world->LoadSpeedupSounds();
    // A checkpoint's sound and the end of a course's play in the middle of a walk: decoded now, not then.
    for (const std::string* sound : {&world->checkpointCompleteOverrideSound, &world->reachedCheckpointSound})
        if (!sound->empty()) engine::Resources::Load<engine::AudioClip>(*sound);
    piecesToLoad.clear();
    piecesSeen.clear();
    if (TaggedAssets* db = TaggedAssets::Instance())
        for (TaggedAsset& a : db->assets)
            if (MayBeChosenAsChunk(a)) WantPiece(a);
    // Otherwise a share each frame from the next on: this one is building the new world's first chunks.
    if (Game::loadThingsInstantly()) LoadPieces(std::numeric_limits<double>::infinity());
    planRefreshedOnFrame = engine::Time::frameCount;
}

void PersistentLevelChunkPlacer::WantPiece(TaggedAsset& asset) {
    if (piecesSeen.insert(&asset).second) piecesToLoad.push_back(&asset);
}

void PersistentLevelChunkPlacer::LoadPieces(double budgetMs) {
    TaggedAssets* db = TaggedAssets::Instance();
    if (!db) piecesToLoad.clear();
    auto wantWhatRulePicks = [&](const TagConditionsSerialized& rule) {
        if (rule.serializedNodes.empty()) return;
        for (TaggedAsset& a : db->assets)
            if (rule.GetChanceForAsset(a) > 0.0f) WantPiece(a);
    };
    const auto started = std::chrono::steady_clock::now();
    while (!piecesToLoad.empty() &&
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() < budgetMs) {
        TaggedAsset* a = piecesToLoad.back();
        piecesToLoad.pop_back();
        const engine::Template* t = a->loadedAsset();
        if (!t) continue;
        pieceLoaders.clear();
        pieceSpawners.clear();
        t->Root().GetComponentsInChildren(pieceLoaders, true);
        t->Root().GetComponentsInChildren(pieceSpawners, true);
        pieceOnlookers.clear();
        t->Root().GetComponentsInChildren(pieceOnlookers, true);
        for (const gameplay::SpawnBystanderBiPed* b : pieceOnlookers) b->LoadModels();
        for (const TaggedAssetLoader* l : pieceLoaders) wantWhatRulePicks(l->tags);
        for (const PooledAssetSpawner* s : pieceSpawners)
            if (!s->asset) wantWhatRulePicks(s->assetTags);
    }
}

// Whether `ChooseChunkAsset` could give the asset any weight for some pair of the plan's environments.
bool PersistentLevelChunkPlacer::MayBeChosenAsChunk(const TaggedAsset& a) const {
    bool someDifficulty = plan.difficulties.empty();
    for (const Difficulty* d : plan.difficulties) someDifficulty |= d->tags.GetChanceForAssetOrOneIfInvalid(a) > 0.0f;
    if (!someDifficulty) return false;
    for (const EnvironmentType* s : plan.environments)
        for (const EnvironmentType* n : plan.environments) {
            const TagConditionsSerialized& rule =
                s != n ? tagConditionIfChunkEnvironmentsAreDifferent : s->tagConditionsForMiddleChunks;
            if (s->tagConditionsForStartOfChunk.GetChanceForAssetOrOneIfInvalid(a) > 0.0f &&
                n->tagConditionsForEndOfChunk.GetChanceForAssetOrOneIfInvalid(a) > 0.0f &&
                rule.GetChanceForAssetOrOneIfInvalid(a) > 0.0f)
                return true;
        }
    return false;
}

int32_t PersistentLevelChunkPlacer::ChunkAtPosition(float z) const {
    float length = static_cast<float>(Game::LengthPerChunk());
    int32_t offset = length > 0.0f ? Utils::RoundToInt(z / length) : 0;
    return engine::math::WrapAdd(base, offset);
}

int32_t PersistentLevelChunkPlacer::PlayerChunk() const {
    Game* game = Game::Instance();
    float z = 0.0f;
    if (game && game->HasPlayerDied())
        z = game->mainMenuCameraZOffset();
    else if (gameplay::BiPed* b = gameplay::BiPed::Instance())
        z = b->averageFootPos().z;
    else if (game)
        z = game->characterSpawnOffset().z;
    return ChunkAtPosition(z);
}

TaggedAsset* PersistentLevelChunkPlacer::ChooseChunkAsset(int32_t index, SeededRandom& random) {
    TaggedAssets* db = TaggedAssets::Instance();
    const EnvironmentType* s = plan.EnvironmentForChunk(engine::math::WrapSub(index, 1));
    const EnvironmentType* n = plan.EnvironmentForChunk(index);
    const Difficulty* d = plan.DifficultyForChunk(index);
    candidates.Reset(db ? db->assets.size() : 0);
    if (db && s && n)
        for (TaggedAsset& a : db->assets) {
            float w = s->tagConditionsForStartOfChunk.GetChanceForAssetOrOneIfInvalid(a);
            if (w > 0.0f) w *= n->tagConditionsForEndOfChunk.GetChanceForAssetOrOneIfInvalid(a);
            // Without a difficulty every band weighs the same.
            if (w > 0.0f && d) w *= d->tags.GetChanceForAssetOrOneIfInvalid(a);
            if (w > 0.0f) {
                const TagConditionsSerialized& rule =
                    s != n ? tagConditionIfChunkEnvironmentsAreDifferent : s->tagConditionsForMiddleChunks;
                w *= rule.GetChanceForAssetOrOneIfInvalid(a);
            }
            candidates.AddPossibleMatch(&a, w);
        }
    return candidates.PickRandom(Utils::NextUnilateral(random));
}

void PersistentLevelChunkPlacer::CreateChunk(int32_t index) {
    SeededRandom random = GetFreshRandForChunkIndex(index);
    TaggedAsset* pick = ChooseChunkAsset(index, random);
    engine::Template* chunkTemplate = pick ? pick->loadedAsset() : nullptr;
    if (!chunkTemplate) {
        // Asked again every frame, so said once: the street ends here until the content is mended.
        if (!warnedOfMissingChunk)
            engine::Log::Warning("No chunk template fits chunk {} of this world{}", index,
                                 pick ? fmt::format(": nothing at '{}'", pick->loadPath) : std::string());
        warnedOfMissingChunk = true;
        return;
    }
    auto chunk = std::make_unique<PersistentLevelChunk>(index, CurrentWorld(),
                                                        plan.EnvironmentForChunk(engine::math::WrapSub(index, 1)),
                                                        plan.EnvironmentForChunk(index), *lane);
    engine::SceneObject& root = GetScene()->CreateObject(chunkTemplate->Root().Name(), &Owner());
    float length = static_cast<float>(Game::LengthPerChunk());
    root.SetLocalPosition(engine::math::kForward * static_cast<float>(engine::math::WrapSub(index, base)) * length);
    PersistentLevelChunk& c = *chunk;
    chunks.push_back(std::move(chunk));
    c.Init(root, chunkTemplate->Root(), random);
}

void PersistentLevelChunkPlacer::GiveWork(PersistentLevelChunk& chunk) {
    bool heavy = false;
    for (int32_t counter = kAssemblyCalls;; --counter) {
        if (!chunk.CreateNextItem(heavy) || heavy || counter == -1) return;
    }
}

template <class Drop>
void PersistentLevelChunkPlacer::DropChunks(Drop drop, bool hide) {
    for (size_t i = chunks.size(); i-- > 0;) {
        if (!drop(*chunks[i])) continue;
        chunks[i]->Leave(hide);
        leaving.push_back(std::move(chunks[i]));
        chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PersistentLevelChunkPlacer::TakeDownLeavingChunks() {
    // One object a frame, whichever chunk it is of: a merged mesh alone costs a tenth of a millisecond to free, and
    // a chunk holds about twenty objects, so a stretch of four is gone in a second and a half.
    while (!leaving.empty() && !leaving.front()->TakeDownStep()) leaving.erase(leaving.begin());
}

void PersistentLevelChunkPlacer::Stream() {
    RunTest();
    StreamAround(PlayerChunk());
}

// The developer's check of a stretch of street: each chunk is built whole and taken down again, outside the window,
// so that its paving's log lines and any error show up at once.
void PersistentLevelChunkPlacer::RunTest() {
    Game* game = Game::Instance();
    if (!game || !game->enableChunkTest) return;
    RefreshPlan();
    for (int32_t i = game->runTestStartIndex; i < game->runTestEndIndex; ++i) {
        SeededRandom random = GetFreshRandForChunkIndex(i);
        TaggedAsset* pick = ChooseChunkAsset(i, random);
        engine::Template* chunkTemplate = pick ? pick->loadedAsset() : nullptr;
        if (!chunkTemplate) continue;
        engine::Log::Info("Chunk placed at index {}", i);
        PersistentLevelChunk chunk(i, CurrentWorld(), plan.EnvironmentForChunk(engine::math::WrapSub(i, 1)),
                                   plan.EnvironmentForChunk(i), *lane);
        engine::SceneObject& root = GetScene()->CreateObject(chunkTemplate->Root().Name(), &Owner());
        root.SetLocalPosition(engine::math::kForward * static_cast<float>(engine::math::WrapSub(i, base)) *
                              static_cast<float>(Game::LengthPerChunk()));
        chunk.Init(root, chunkTemplate->Root(), random);
        bool heavy = false;
        while (chunk.CreateNextItem(heavy)) {
        }
        chunk.Destroy();
    }
    game->enableChunkTest = false;
}

void PersistentLevelChunkPlacer::StreamAround(int32_t i) {
    RefreshPlan();
    if (Game::LengthPerChunk() <= 0) return;
    int32_t first = plan.FirstChunkToLoad(i), last = plan.LastChunkToLoad(i);
    WorldType world = CurrentWorld();
    DropChunks([world](const PersistentLevelChunk& c) { return c.madeForWorldType() != world; });
    for (int32_t k = first; k <= last && k >= first; ++k) {
        if (PersistentLevelChunk* c = GetChunkAtIndex(k))
            GiveWork(*c);
        else
            CreateChunk(k);
    }
}

void PersistentLevelChunkPlacer::OnFrame() {
    if (!piecesToLoad.empty() && engine::Time::frameCount != planRefreshedOnFrame) LoadPieces(kPieceLoadingMsPerFrame);
    Stream();
    DropChunksBehindANewCheckpoint();
    TakeDownLeavingChunks();
}

// The street behind a checkpoint is never walked again in this run, so its chunks go once the player is past it.
void PersistentLevelChunkPlacer::DropChunksBehindANewCheckpoint() {
    const World* world = World::Instance();
    Game* game = Game::Instance();
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    if (!world || !game || !biPed || world->checkpointLength <= 0) return;
    int32_t stretch = game->GetDistanceForWorldPosition(biPed->averageFootPos().z) / world->checkpointLength;
    if (stretch != lastCheckpointStretch) OnCheckpointChange();
    lastCheckpointStretch = stretch;
}

PersistentLevelChunk* PersistentLevelChunkPlacer::GetChunkAtIndex(int32_t index) const {
    for (const auto& c : chunks)
        if (c->chunkIndex() == index) return c.get();
    return nullptr;
}

bool PersistentLevelChunkPlacer::IsChunkCompleteAtPos(float zPos) const {
    PersistentLevelChunk* c = GetChunkAtIndex(ChunkAtPosition(zPos));
    return c && c->isFullyCreated();
}

bool PersistentLevelChunkPlacer::allChunksAreLoaded() const {
    const World* world = World::Instance();
    return piecesToLoad.empty() &&
           AreChunksLoadedAround(world && world->forceNumberOfChunksToLoad >= 1 ? base : PlayerChunk());
}

bool PersistentLevelChunkPlacer::AreChunksLoadedAround(int32_t i) const {
    WorldType current = CurrentWorld();
    for (int32_t k = plan.FirstChunkToLoad(i), last = plan.LastChunkToLoad(i); k <= last && k >= 0; ++k) {
        PersistentLevelChunk* c = GetChunkAtIndex(k);
        if (!c || !c->isFullyCreatedWithMeshes() || c->madeForWorldType() != current) return false;
    }
    return true;
}

void PersistentLevelChunkPlacer::SetBaseChunkIndex(int32_t newBaseIndex, bool forceDestroy) {
    RefreshPlan();
    int32_t old = base;
    base = newBaseIndex;
    int32_t first = plan.FirstChunkToLoad(newBaseIndex), last = plan.LastChunkToLoad(newBaseIndex);
    float shift =
        static_cast<float>(engine::math::WrapSub(newBaseIndex, old)) * static_cast<float>(Game::LengthPerChunk());
    const World* world = World::Instance();
    bool activity = world && world->scoreType == World::ScoreType::COLLECTEDTIME;
    WorldType current = CurrentWorld();
    for (auto* list : {&chunks, &leaving})
        for (auto& c : *list)
            if (engine::SceneObject* r = c->Root())
                r->SetLocalPosition(r->LocalPosition() - engine::math::kForward * shift);
    DropChunks([&](const PersistentLevelChunk& c) {
        return forceDestroy || activity || c.madeForWorldType() != current || c.chunkIndex() < first ||
               c.chunkIndex() > last;
    });
}

void PersistentLevelChunkPlacer::OnCheckpointChange() { DropChunksOutsideWindowOf(PlayerChunk()); }

void PersistentLevelChunkPlacer::DropChunksOutsideWindowOf(int32_t i) {
    int32_t first = plan.FirstChunkToLoad(i), last = plan.LastChunkToLoad(i);
    WorldType current = CurrentWorld();
    // Behind the player, and never walked again: what stands there may go at leisure.
    DropChunks(
        [&](const PersistentLevelChunk& c) {
            return c.madeForWorldType() != current || c.chunkIndex() < first || c.chunkIndex() > last;
        },
        false);
}

int32_t PersistentLevelChunkPlacer::GetGameplayCameraIndexForChunk(int32_t chunkIndex) const {
    const EnvironmentType* e = plan.EnvironmentForChunk(chunkIndex);
    int32_t fromEnvironment = e ? e->GetCameraIndexForChunk(chunkIndex) : -1;
    if (fromEnvironment >= 0) return fromEnvironment;
    const World* world = World::Instance();
    int32_t cameras = world ? static_cast<int32_t>(world->gameplayCameraPositions.size()) : 0;
    return Utils::Mod(chunkIndex / 5, cameras);
}

}  // namespace level
