/*
 * Builds one chunk of level in small steps and takes it down again. Init puts the chunk's template
 * on a stack; each CreateNextItem call then assembles one item or, once the walk is over, joins
 * one bucket of meshes, and last places the checkpoint gates. Templates are read in place: boxes
 * go to the box manager, meshes into buckets and slabs into lanes, while pooled, live or
 * unrecognised pieces become objects of their own. The walk shares one generator and one list of
 * tag restrictions, so its order decides the result. Leave must run before the root is destroyed,
 * to give back what is borrowed.
 */
#include "level/persistent_level_chunk.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "foundation/utils_transforms.h"
#include "foundation/utils_vectors.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/challenges.h"
#include "gameplay/checkpoint.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "level/asset_pool.h"
#include "level/box_manager.h"
#include "level/level_environment.h"
#include "level/pavement_placer.h"
#include "level/persistent_level_chunk_placer.h"
#include "level/randomised_level_component.h"
#include "level/static_lod.h"
#include "level/tagged_asset_identifier_restrictions.h"
#include "level/tagged_asset_loader.h"

namespace level {

using gameplay::Crack;

namespace {

constexpr float kSideLimit = 8.0f;        // Boxes this far to either side are never reached by anything.
constexpr float kBucketWidth = -12.0f;    // Merged meshes split every 12 units away from the street.
constexpr float kFewerShadowsX = -0.1f;   // Left of the lane, pieces cast no shadow.
constexpr float kCheckpointLine = 0.01f;  // Just past a line, so that the distance is the line's own.
constexpr const char* kPathCollision = "PathCollision";

engine::Material* LevelMaterial(engine::Material* wanted) {
    if (wanted) return wanted;
    GlobalReferences* g = GlobalReferences::Instance();
    if (g && g->levelMaterial) return g->levelMaterial;
    return engine::Resources::Load<engine::Material>("Materials/Toy");
}

// Position, rotation and scale can't express shear, so a matrix that has some, as from a turned
// child under an uneven scale, is only approximated.
void Place(engine::SceneObject& o, const engine::Mat4& m) {
    o.SetLocalPosition(Utils::GetTranslation(m));
    o.SetLocalRotation(Utils::GetRotation(m));
    o.SetLocalScale(Utils::GetScale(m));
}

engine::Mat4 LocalMatrix(const engine::SceneObject& o) {
    return engine::math::TRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
}

std::vector<PersistentLevelChunk::LivePiece>& LivePieces() {
    // The list comes into being on first use, so pieces can be registered during static
    // initialisation, whatever order that runs in.
    static std::vector<PersistentLevelChunk::LivePiece> pieces;
    return pieces;
}

const PersistentLevelChunk::LivePiece* LivePieceMarkedBy(const engine::Component& c) {
    // The first registered piece whose mark matches wins, derived types included. The pointer
    // leads into the list, so it must not be kept across a call to AddLivePiece, which can move
    // the elements.
    for (const PersistentLevelChunk::LivePiece& piece : LivePieces())
        if (piece.mark && c.GetType().IsA(*piece.mark)) return &piece;
    return nullptr;
}

}  // namespace

void ChunkMesh::Describe(engine::Type<ChunkMesh>&) {}

PersistentLevelChunk::PersistentLevelChunk(int32_t chunkIndex, WorldType w, const EnvironmentType* start,
                                           const EnvironmentType* end, gameplay::Ground& lane)
    : index(chunkIndex),
      world(w),
      startEnviron(start),
      endEnviron(end),
      mainLane(&lane),
      creationStack(std::make_unique<std::array<CreationStack, kStackSize>>()) {}

PersistentLevelChunk::~PersistentLevelChunk() = default;

void PersistentLevelChunk::Init(engine::SceneObject& chunkRoot, const engine::SceneObject& chunkTemplate,
                                SeededRandom random) {
    rand = random;
    root = &chunkRoot;
    // Live loaders inside the chunk seed themselves from here, so they fill the same way every time it is built.
    auto* seeded = chunkRoot.GetComponent<RandomisedLevelComponent>();
    if (!seeded) seeded = &chunkRoot.AddComponent<RandomisedLevelComponent>();
    seeded->RecalcSeedForIndex(index);
    engine::Scene& scene = *chunkRoot.GetScene();
    boxes = &scene.CreateObject("Boxes", &chunkRoot);
    dynamicObjects = &scene.CreateObject("DynamicObjects", &chunkRoot);
    CreationStack& top = (*creationStack)[0];
    top = CreationStack{};
    top.asset = &chunkTemplate;
    top.restrictedTagsCount = restrictedTags.count();
    currentStackDepth = 0;
    bool heavy = false;
    // With instant loading the whole chunk is finished here, joined meshes and gates included.
    // Otherwise nothing is assembled until CreateNextItem is called from outside.
    while (Game::loadThingsInstantly() && CreateNextItem(heavy)) {
    }
}

// The order matters: any item may still add a mesh to any bucket, so none is joined before the
// walk ends, and the gates need the finished rows. True asks for another call; placing the gates
// is the last act and already gives false.
bool PersistentLevelChunk::CreateNextItem(bool& heavy) {
    heavy = false;
    if (!root) return false;
    if (!fullyCreated) return AssembleStep(heavy);
    if (bakedMeshesCreated < static_cast<int32_t>(bakedMeshes.size())) return BakeStep(heavy);
    if (checkUnlocks) PlaceCheckpoints();
    return false;
}

bool PersistentLevelChunk::AssembleStep(bool& heavy) {
    // The stack is an array of fixed size, so this reference stays good while deeper entries are
    // pushed.
    CreationStack& t = (*creationStack)[static_cast<size_t>(currentStackDepth)];
    if (!t.processed) {
        if (!ProcessItem(t, heavy)) return true;
        t.processed = true;
    }
    // Leaving an entry goes on with its parent's next child in the same step.
    while (!PushNextChild((*creationStack)[static_cast<size_t>(currentStackDepth)]))
        if (fullyCreated) return true;
    return true;
}

// The item's own work, once, when its entry is first on top. False when it must wait for its template.
bool PersistentLevelChunk::ProcessItem(CreationStack& t, bool& heavy) {
    if (t.assetToLoad && !t.asset) {
        engine::Template* loaded = t.assetToLoad->loadedAsset();
        if (!loaded) {
            // Nothing will ever be there: the slot stays empty rather than holding up the chunk.
            engine::Log::Warning("No template at '{}' for chunk {}", t.assetToLoad->loadPath, index);
            // With neither an asset nor children to walk, the entry counts no children and is left
            // in this same step.
            t.walkChildren = false;
            t.assetToLoad = nullptr;
            return true;
        }
        // A dynamic asset comes whole from its pool, children included, so the walk doesn't go
        // into it.
        if (t.assetToLoad->isDynamic()) {
            PlacePooled(*loaded, t.transform);
            heavy = true;
            t.walkChildren = false;
            return true;
        }
        t.asset = &loaded->Root();
    }
    // The count is taken before the item's components add pairs of their own. Cutting the list
    // back to it on leaving drops what the item and its descendants added and keeps what was there
    // before.
    t.restrictedTagsCount = restrictedTags.count();
    if (t.asset) t.walkChildren = HandleComponents(t, heavy);
    return true;
}

// False when the item was copied whole, so that its children come with it.
bool PersistentLevelChunk::HandleComponents(CreationStack& t, bool& heavy) {
    const engine::SceneObject& item = *t.asset;
    const engine::MeshRenderer* renderer = nullptr;
    const StaticLOD* lod = nullptr;
    bool cloneWhole = false;
    for (size_t i = 0; i < item.ComponentCount(); ++i) {
        engine::Component& c = item.ComponentAt(i);
        if (auto* box = dynamic_cast<engine::BoxCollider*>(&c)) {
            // The slabs bring their own PathCollision boxes in DecorateCrack, so those authored in
            // the template are left out.
            if (item.Tag() == kPathCollision)
                engine::Log::Info("Removing collision");
            else
                AddBox(item, t.transform, box->Center(), box->Size(), kSideLimit, nullptr, item.Layer());
        } else if (auto* restrictions = dynamic_cast<TaggedAssetIdentifierRestrictions*>(&c)) {
            // A pair with identifier 0 is still open: FillSlot fills it from the first asset
            // picked, and later picks must then agree with it.
            for (const auto& r : restrictions->ensureIdentifiersAreSameForTags)
                restrictedTags.AddPair({r.tag, r.forceAlwaysToBeThisIdentifier, r.forceAlwaysToBeThisIdentifier > 0});
        } else if (auto* loader = dynamic_cast<TaggedAssetLoader*>(&c)) {
            // A limit below 1 means no limit. With a limit of 3 the loader works at stack depths 0
            // to 2; deeper down its children are walked as ordinary ones.
            if (loader->maxTransformDepth < 1 || currentStackDepth < loader->maxTransformDepth) t.assetLoader = loader;
        } else if (auto* r = dynamic_cast<engine::MeshRenderer*>(&c)) {
            renderer = r;
        } else if (auto* l = dynamic_cast<StaticLOD*>(&c)) {
            lod = l;
        } else if (auto* placer = dynamic_cast<PavementPlacer*>(&c)) {
            PlaceRows(*placer, t, heavy);
        } else if (const LivePiece* piece = LivePieceMarkedBy(c)) {
            PlaceLivePiece(*piece, c, t.transform);
            heavy = true;
        } else if (dynamic_cast<RandomisedLevelComponent*>(&c) || dynamic_cast<PoolableAsset*>(&c)) {
            // Seeds and pool marks mean something only to live copies.
        } else {
            // A component of a kind not handled here needs a live object, so one such component
            // turns the whole item into a copy.
            cloneWhole = true;
        }
    }
    if (cloneWhole) {
        Clone(item, t.transform);
        heavy = true;
        return false;
    }
    // The mesh waits until all components are seen: the StaticLOD may come after the renderer, and
    // an item copied whole already brings its own renderer.
    if (renderer && renderer->GetMesh()) {
        const engine::Mesh* mesh = lod ? lod->MeshFor(*renderer->GetMesh(), t.transform) : renderer->GetMesh();
        AddMesh(mesh, t.transform, renderer->GetMaterial(), !renderer->CastShadows(), !renderer->ReceiveShadows());
    }
    return true;
}

int32_t PersistentLevelChunk::NumChildrenToMake(const CreationStack& t) const {
    if (!t.asset || !t.walkChildren) return 0;
    int32_t n = static_cast<int32_t>(t.asset->ChildCount());
    // A loader without children still fills one slot, which then stands at the loader's own place.
    return t.assetLoader && n < 2 ? 1 : n;
}

bool PersistentLevelChunk::PushNextChild(CreationStack& t) {
    int32_t n = NumChildrenToMake(t);
    // Children that would go beyond the last stack entry are not made; the parent is then left as
    // if it were finished.
    while (t.childrenMade < n && currentStackDepth < kStackSize - 1) {
        int32_t k = t.childrenMade++;
        CreationStack pushed;
        if (t.assetLoader) {
            if (!FillSlot(t, k, pushed)) continue;
        } else {
            const engine::SceneObject& child = t.asset->Child(static_cast<size_t>(k));
            if (!child.ActiveSelf()) continue;
            // Transforms build up from parent to child, so each entry holds its place relative to
            // the chunk and needs no look back up the stack.
            pushed.transform = t.transform * LocalMatrix(child);
            pushed.asset = &child;
        }
        (*creationStack)[static_cast<size_t>(++currentStackDepth)] = pushed;
        return true;
    }
    restrictedTags.Truncate(t.restrictedTagsCount);
    t = CreationStack{};
    // Leaving the bottom entry ends the walk. The depth goes back to 0 so that it stays a valid
    // index.
    if (--currentStackDepth < 0) {
        currentStackDepth = 0;
        fullyCreated = true;
        return false;
    }
    return false;
}

bool PersistentLevelChunk::FillSlot(CreationStack& t, int32_t k, CreationStack& pushed) {
    const TaggedAssetLoader& loader = *t.assetLoader;
    // The slot to be filled whatever its own draw says is chosen once, at the first slot, and kept
    // for the loader's other slots.
    if (k == 0) t.forceLoadOnChild = loader.forceAtLeastOne ? rand.Next(0, NumChildrenToMake(t)) : -1;
    const engine::SceneObject* slot =
        k < static_cast<int32_t>(t.asset->ChildCount()) ? &t.asset->Child(static_cast<size_t>(k)) : nullptr;
    // The slot's draws are made before any test can turn it down, and the pick below uses the
    // number drawn here. How many assets match therefore takes nothing further from the generator.
    TaggedAssetLoader::SpawnState s = loader.GetSpawnState(rand);
    engine::Mat4 slotMatrix = slot ? LocalMatrix(*slot) : engine::Mat4(1.0f);
    // The random offset and scale apply within the slot's own frame, so they turn and grow with
    // it.
    engine::Mat4 m = t.transform * (slotMatrix * engine::math::TRS(s.offset, engine::math::Identity(), s.scale));
    // The scale compared is the one built up through all the parents: a slot of 0.4 under a parent
    // of 0.5 comes to 0.2 and is dropped at a threshold of 0.25.
    if (loader.minScaleThreshold > 0.0f && Utils::MinAbsElement(Utils::GetScale(m)) < loader.minScaleThreshold) {
        t.forceLoadOnChild = -1;
        return false;
    }
    if (!s.spawn && k != t.forceLoadOnChild) return false;
    // In a chunk of 50, a slot at 30 follows the environment at the chunk's end, and one at
    // exactly 25 still follows that at its start.
    const EnvironmentType* e = Utils::GetTranslation(m).z > Game::LengthPerChunk() * 0.5f ? endEnviron : startEnviron;
    // These pairs go in before the slot has an entry of its own, so in the ordinary course they
    // last until the loader itself is left and also bind its later slots.
    if (e)
        for (const TagWithIdentifier& r : e->restrictTags) restrictedTags.AddTagIdentifier(r.tag, r.identifier, false);
    TaggedAssets* db = TaggedAssets::Instance();
    if (!db) return false;
    // One list serves all calls and all chunks, so its content counts only until the next call,
    // and two threads must not fill slots at the same time.
    static PotentialTagMatches candidates;
    db->GeneratePotentialMatches(loader.tags, candidates, &restrictedTags);
    TaggedAsset* pick = candidates.PickRandom(s.assetRandomness);
    if (!pick) return false;
    // If a pair is open and the picked asset has identifier 3 for its tag, later picks under this
    // restriction are held to 3. An identifier of 0 leaves the pair open.
    for (RestrictedPair& p : restrictedTags.Pairs())
        if (p.identifier == 0) p.identifier = pick->GetIdentifierForTag(p.tag);
    pushed.transform = m;
    // Only the choice is recorded here; ProcessItem gets the template when the entry's turn comes.
    pushed.assetToLoad = pick;
    return true;
}

void PersistentLevelChunk::PlacePooled(const engine::Template& original, const engine::Mat4& matrix) {
    AssetPool* pool = AssetPool::GetOrCreateAssetPoolForAsset(&original);
    engine::SceneObject* o = pool ? pool->InstantiateNewPoolableAsset() : nullptr;
    if (!o) return;
    o->SetParent(dynamicObjects.Get(), false);
    // The pooled copy is placed before it is switched on, so nothing in it wakes at the place of
    // its last use.
    Place(*o, matrix);
    o->SetActive(true);
}

engine::SceneObject& PersistentLevelChunk::Clone(const engine::SceneObject& original, const engine::Mat4& matrix) {
    // Placed as it comes to life: a loader inside takes its seed from where it stands when first enabled.
    engine::SceneObject& o = root->GetScene()->Instantiate(original, dynamicObjects.Get(),
                                                           Utils::GetTranslation(matrix), Utils::GetRotation(matrix));
    o.SetLocalScale(Utils::GetScale(matrix));
    o.SetActive(true);
    return o;
}

void PersistentLevelChunk::AddLivePiece(const LivePiece& piece) { LivePieces().push_back(piece); }

void PersistentLevelChunk::PlaceLivePiece(const LivePiece& piece, const engine::Component& mark,
                                          const engine::Mat4& matrix) {
    engine::SceneObject& o = root->GetScene()->CreateObject(piece.objectName, dynamicObjects.Get());
    Place(o, matrix);
    o.SetActive(true);
    // The new object is already placed and active when `make` fills it. The mark still belongs to
    // the template, so it is there to be read and not to be moved.
    if (piece.make) piece.make(mark, o);
}

engine::SceneObject* PersistentLevelChunk::AddBox(const engine::SceneObject& item, const engine::Mat4& matrix,
                                                  const engine::Vec3& centre, const engine::Vec3& size, float sideLimit,
                                                  const char* tag, int layer) {
    BoxManager* manager = BoxManager::Instance();
    if (!manager) return nullptr;
    // The slabs pass the boxes' parent as `item` and name their tag outright; items from templates
    // pass no tag and keep their own.
    return manager->AddBox(*boxes, layer, tag ? std::string(tag) : item.Tag(), matrix, centre, size, sideLimit);
}

PersistentLevelChunk::CrackList& PersistentLevelChunk::GetCrackListForGround(gameplay::Ground& ground) {
    // Each lane has one entry, however many placers add rows to it.
    for (CrackList& l : crackLists)
        if (l.ground == &ground) return l;
    crackLists.push_back({&ground, nullptr, nullptr});
    return crackLists.back();
}

// On the race track every lane has a generator of its own: the player's comes from the chunk's, and each opponent's
// from the chunk its run began in, so that an opponent meets the same slabs whatever chunk it walks.
void PersistentLevelChunk::PlaceRows(PavementPlacer& placer, const CreationStack& t, bool& heavy) {
    if (world != WorldType::RaceTrack) {
        PlacePavers(rand, placer, 0.0f, *mainLane, t, heavy);
        return;
    }
    // One draw seeds the player's lane, so the chunk's generator moves by the same amount whatever
    // the number of slabs or opponents. Taking it before the loop also keeps the player's row
    // independent of the opponents' rows.
    SeededRandom mainRand(rand.Next());
    auto* placerOfChunks = PersistentLevelChunkPlacer::Instance();
    World* w = World::Instance();
    const gameplay::ChallengeInfo& challenge = gameplay::WendleChallenges::currentChallengeInfo();
    const int32_t length = Game::LengthPerChunk();
    for (int32_t k = 0; placerOfChunks && k < gameplay::WendleChallenges::DesiredOpponentCount(); ++k) {
        // A challenge opponent whose start is unknown gets no paving. The race's own opponent runs from the first
        // chunk on, so its lane is paved from chunk 0 too.
        int32_t j = index;
        bool paved = j >= 0;
        if (challenge.opponents) {
            const gameplay::ChallengeInfo::Opponent* o = challenge.OpponentAt(k);
            // The division drops the remainder: a start at 130 with chunks of 50 gives chunk 2.
            j = o && length > 0 ? o->startingDistance / length : 0;
            paved = j > 0;
        }
        gameplay::Ground* lane = placerOfChunks->OpponentLane(k);
        if (!paved || !lane) continue;
        SeededRandom g = PersistentLevelChunkPlacer::GetFreshRandForChunkIndex(j);
        // One number is passed over before the lane's seed is taken; without this step the
        // opponents' rows would come out differently.
        Utils::NextUnilateral(g);
        SeededRandom laneRand(g.Next());
        float offset = w ? w->opponentPlayerOffset : 0.0f;
        // The lanes lie side by side: an offset of 3 puts the first opponent at -3 and the second
        // at -6.
        PlacePavers(laneRand, placer, -(offset * static_cast<float>(k + 1)), *lane, t, heavy);
    }
    PlacePavers(mainRand, placer, 0.0f, *mainLane, t, heavy);
}

void PersistentLevelChunk::PlacePavers(SeededRandom& generator, PavementPlacer& placer, float xOffset,
                                       gameplay::Ground& ground, const CreationStack& t, bool& heavy) {
    float startPos = Utils::GetTranslation(t.transform).z;
    Crack *first = nullptr, *last = nullptr;
    placer.CreateCracks(generator, ground, *root, startPos, xOffset, first, last);
    CrackList& list = GetCrackListForGround(ground);
    // The walk relies on CreateCracks having put the row into the lane, as it follows the lane's
    // own links up to the row's last crack.
    for (Crack* c = first; c; c = c == last ? nullptr : c->nextCrack()) {
        // A chunk may hold several placers, so the list widens to the lowest and highest crack
        // index met. ReleaseCracks later gives back everything between the two.
        if (!list.firstCrack || list.firstCrack->crackIndex > c->crackIndex) list.firstCrack = c;
        if (!list.lastCrack || list.lastCrack->crackIndex < c->crackIndex) list.lastCrack = c;
        // Coins are taken away after the row is laid, so a lane without coins uses the same draws
        // and gets the same slabs.
        if (!ground.allowCoins) c->hasCoin = c->isCoinBag = false;
        DecorateCrack(*c, ground, placer, heavy);
    }
}

void PersistentLevelChunk::DecorateCrack(Crack& c, gameplay::Ground&, const PavementPlacer& placer, bool& heavy) {
    World* w = World::Instance();
    float h = c.scale.y;
    if (c.customObject) {
        AddDecoratedPaver(c);
    } else if (!w || !w->noPaverDrawing) {
        // The centre lies half a thickness below Crack::Height, which puts the top of the box
        // exactly at that height.
        engine::Vec3 centre{c.xPos, Crack::Height - h * 0.5f, c.localStartPoint + c.length * 0.5f};
        c.collision =
            AddBox(*boxes, engine::Mat4(1.0f), centre, {c.width, h, c.length}, 0.0f, kPathCollision, Layers::Ground);
        // A slab that draws itself still gets its box above; only the merged mesh is left out.
        if (!c.isSelfDrawn()) {
            c.customPaverColorIndex = placer.pavementMeshIndex;
            GlobalReferences* g = GlobalReferences::Instance();
            MeshAsset* mesh =
                g ? Utils::GetClampedElementOrDefault(g->PavementMesh, placer.pavementMeshIndex) : nullptr;
            AddMesh(mesh, c.localChunkTransformMatrix(), nullptr, false, false);
        }
    }
    if (c.customSound) {
        // Under the dynamic objects the sound is taken down together with the chunk.
        c.customSound->SetParent(dynamicObjects.Get(), true);
        heavy = true;
    }
    if (c.crackType == Crack::CrackType::EXPLOSIVE) {
        float g = c.maxPos() - c.minPos();
        // The joint before an explosive slab gets a floor of its own. With a joint of 0.6 and a
        // slab starting at 10, the centre is 9.7 and the box reaches from 9.4 to 10.
        engine::Vec3 centre{c.xPos, Crack::Height - h * 0.5f, c.localStartPoint - g * 0.5f};
        AddBox(*boxes, engine::Mat4(1.0f), centre, {c.width, h, g}, 0.0f, kPathCollision, Layers::Ground);
    }
}

// A decorated slab draws its own model and stands on its own boxes, scaled with the slab.
void PersistentLevelChunk::AddDecoratedPaver(Crack& c) {
    const engine::SceneObject& paver = *c.customObject;
    engine::Mat4 matrix = c.localChunkTransformMatrix();
    if (const auto* renderer = paver.GetComponent<engine::MeshRenderer>())
        AddMesh(renderer->GetMesh(), matrix, renderer->GetMaterial(), false, false);
    if (const auto* box = paver.GetComponent<engine::BoxCollider>())
        c.collision = AddBox(*boxes, matrix, box->Center(), box->Size(), 0.0f, kPathCollision, Layers::Ground);
    std::vector<engine::BoxCollider*> colliders;
    paver.GetComponentsInChildren(colliders, true);
    // The boxes' matrices include wherever the template itself stands. Going through the root's
    // inverse first leaves their place relative to the slab, which `matrix` then carries into the
    // chunk.
    engine::Mat4 toPaver = paver.WorldToLocal();
    for (const engine::BoxCollider* box : colliders)
        AddBox(*boxes, matrix * toPaver * box->Owner().LocalToWorld(), box->Center(), box->Size(), 0.0f, kPathCollision,
               box->Owner().Layer());
}

PersistentLevelChunk::BakedMesh& PersistentLevelChunk::GetBakedMeshForPos(const engine::Vec3& pos,
                                                                          engine::Material* material,
                                                                          bool noShadowsCast, bool noShadowsRecieved) {
    float length = static_cast<float>(Game::LengthPerChunk());
    // The negative width makes bucket numbers grow towards negative x: -30 gives 2.5 and so bucket
    // 2, while 5 gives about -0.42, floors to -1 and is clamped to 0.
    float across = std::floor(pos.x / kBucketWidth);
    float along = length > 0.0f ? std::floor(pos.z / (length / MeshesLong)) : 0.0f;
    // The value is clamped as a float before the cast, because converting a float outside the
    // integer's range is undefined. A position that is not finite goes to bucket 0.
    int32_t x = std::isfinite(across) ? std::clamp(static_cast<int32_t>(std::clamp(across, -1.0f, 3.0f)), 0, 2) : 0;
    int32_t y = std::isfinite(along) ? std::clamp(static_cast<int32_t>(std::clamp(along, -1.0f, 5.0f)), 0, 4) : 0;
    // The shadow flags are settled before the search because they are part of the key. A piece at
    // -15 is in bucket 1 and neither casts nor receives shadows; one at -5 is in bucket 0 and only
    // stops casting.
    if (x != 0) noShadowsCast = noShadowsRecieved = true;
    if (pos.x < kFewerShadowsX) noShadowsCast = true;
    for (BakedMesh& b : bakedMeshes)
        if (b.xPos == x && b.yPos == y && b.material == material && b.noShadowsCast == noShadowsCast &&
            b.noShadowsRecieved == noShadowsRecieved)
            return b;
    bakedMeshes.push_back({{}, x, y, material, noShadowsCast, noShadowsRecieved});
    return bakedMeshes.back();
}

void PersistentLevelChunk::AddMesh(const engine::Mesh* mesh, const engine::Mat4& matrix, engine::Material* material,
                                   bool noShadowsCast, bool noShadowsRecieved) {
    if (!mesh) return;
    // A missing material is resolved before the bucket is sought, so such pieces share a bucket
    // with those that name the same material outright.
    material = LevelMaterial(material);
    engine::Vec3 centre = engine::Vec3(matrix * engine::Vec4(mesh->GetBounds().Center(), 1.0f));
    // The bucket follows from the centre of the mesh, so a piece that spans a border goes whole
    // into one bucket. Only the address of the mesh data is stored: the source mesh has to stay
    // alive until its bucket is joined.
    GetBakedMeshForPos(centre, material, noShadowsCast, noShadowsRecieved).meshes.push_back({&mesh->Data(), matrix});
}

bool PersistentLevelChunk::BakeStep(bool& heavy) {
    // The counter moves on first, so an empty bucket is also passed over for good.
    BakedMesh& b = bakedMeshes[static_cast<size_t>(bakedMeshesCreated++)];
    if (b.meshes.empty()) return true;
    engine::SceneObject& o = root->GetScene()->CreateObject("BakedMesh", root.Get());
    o.SetLayer(Layers::World);
    auto& owner = o.AddComponent<ChunkMesh>();
    // The component owns the joined mesh, and the renderer beside it gets only a bare pointer;
    // being on one object, they go together.
    owner.mesh = std::make_unique<engine::Mesh>(engine::CombineMeshes(b.meshes, true));
    // Nothing reads a chunk's joined vertices once they are drawn: GL's copy is the one kept.
    owner.mesh->SetKeepsDataAfterUpload(false);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(owner.mesh.get());
    r.SetMaterial(b.material);
    r.SetCastShadows(!b.noShadowsCast);
    r.SetReceiveShadows(!b.noShadowsRecieved);
    // The list of sources is freed, but the bucket stays in its place, as bakedMeshesCreated
    // counts by position.
    b.meshes.clear();
    b.meshes.shrink_to_fit();
    heavy = true;
    return true;
}

void PersistentLevelChunk::PlaceCheckpoints() {
    // Cleared before anything can fail, so further calls of CreateNextItem don't place the gates
    // twice.
    checkUnlocks = false;
    World* w = World::Instance();
    Game* game = Game::Instance();
    if (!w || !game) return;
    CrackList& list = GetCrackListForGround(*mainLane);
    for (Crack* c = list.firstCrack; c; c = c == list.lastCrack ? nullptr : c->nextCrack()) {
        if (!c->isFirstCrackOfCheckpoint) continue;
        // The slab's start is nudged by 0.01, so that rounding doesn't put a gate standing on a
        // line into the distance before it.
        if (game->GetDistanceForWorldPosition(c->maxPos() + kCheckpointLine) < w->disableCheckpointSpawnsBeforeDistance)
            continue;
        // Loaded now, whatever the frame: a gate that is not there yet would be lost with its coins.
        auto* gate = engine::Resources::Load<engine::Template>(w->checkpointAsset);
        if (!gate) {
            engine::Log::Warning("No checkpoint gate at '{}'", w->checkpointAsset);
            continue;
        }
        engine::Vec3 at = engine::math::kForward * c->localStartPoint + w->checkpointOffset;
        engine::SceneObject& o = root->GetScene()->Instantiate(gate->Root(), dynamicObjects.Get());
        o.SetLocalPosition(at);
        o.SetLocalRotation(engine::math::Identity());
        o.SetLocalScale(engine::Vec3(1.0f));
        o.SetActive(true);
        // The checkpoint's distance is the one its stretch starts from: that of the slab before the gate.
        const int32_t distance = c->prev() ? c->prev()->DistanceReachedForCrack()
                                           : game->GetDistanceForWorldPosition(c->maxPos() + kCheckpointLine);
        // The callback is optional and gets the gate when it is already placed and active.
        if (placeStandBesideGate) placeStandBesideGate(*root, o, distance);
    }
}

void PersistentLevelChunk::Destroy() {
    // The borrowed cracks, boxes and pooled copies have to leave first, or they would be destroyed
    // along with the root.
    Leave(true);
    if (engine::SceneObject* r = root.Get()) r->GetScene()->Destroy(*r);
    root.Reset();
}

void PersistentLevelChunk::Leave(bool hide) {
    ReleaseCracks();
    // Released boxes may leave this parent, so the loop runs from the back, where a removal
    // doesn't shift the children still to come.
    if (engine::SceneObject* solid = boxes.Get(); solid && BoxManager::Instance())
        for (size_t i = solid->ChildCount(); i-- > 0;) BoxManager::Instance()->ReleaseBox(&solid->Child(i));
    // Pooled copies go home at once, for the chunks being built to take again; the live copies of the chunk's
    // own go with the rest.
    if (engine::SceneObject* live = dynamicObjects.Get())
        for (size_t i = live->ChildCount(); i-- > 0;) {
            const auto* pooled = live->Child(i).GetComponent<PoolableAsset>();
            if (pooled && pooled->ownerPool()) Utils::DestroyObject(&live->Child(i), true);
        }
    // Buckets not yet joined are dropped here. Meshes already joined belong to objects under the
    // root and last until those are destroyed.
    bakedMeshes.clear();
    if (engine::SceneObject* r = root.Get(); r && hide) r->SetActive(false);
}

// Destruction waits for the end of the frame: asked twice in one frame, this would name the same object again.
bool PersistentLevelChunk::TakeDownStep() {
    engine::SceneObject* r = root.Get();
    if (!r) return false;
    engine::SceneObject* live = dynamicObjects.Get();
    // Live copies go first, then the root's own children from the last backwards, then the root.
    // With two live copies, one joined mesh and the two holders made in Init, that takes five
    // calls that give true and a sixth that gives false.
    engine::SceneObject* piece = live && live->ChildCount() > 0 ? &live->Child(live->ChildCount() - 1)
                                 : r->ChildCount() > 0          ? &r->Child(r->ChildCount() - 1)
                                                                : nullptr;
    if (piece) {
        piece->SetActive(false);
        r->GetScene()->Destroy(*piece);
        return true;
    }
    r->GetScene()->Destroy(*r);
    root.Reset();
    return false;
}

void PersistentLevelChunk::ReleaseCracks() {
    for (CrackList& l : crackLists) {
        Crack* c = l.firstCrack;
        while (c) {
            // Giving a crack back unlinks it, so the next one is found first.
            Crack* next = c == l.lastCrack ? nullptr : c->nextCrack();
            Crack::Destroy(c);
            c = next;
        }
        // The ends are cleared because they now name cracks that have been given back.
        l.firstCrack = l.lastCrack = nullptr;
    }
    crackLists.clear();
}

}  // namespace level
