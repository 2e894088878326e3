#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "game/world/world_type.h"
#include "level/tagged_assets.h"

namespace engine {
class Material;
class Mesh;
class Template;
struct TypeInfo;
}  // namespace engine

namespace gameplay {
class Checkpoint;
class Crack;
class Ground;
}  // namespace gameplay

namespace level {

/// Owns a mesh merged for one chunk, so that the mesh goes when its object does.
class ChunkMesh final : public engine::Component {
public:
    static void Describe(engine::Type<ChunkMesh>& type);
    std::unique_ptr<engine::Mesh> mesh;
};

class EnvironmentType;
class PavementPlacer;
class TaggedAssetLoader;

/// One chunk of the street, built from its template one item at a time so the work spreads over frames: still
/// meshes are merged into a few meshes, boxes become collision, paving rows lay cracks into the lanes, slots are
/// filled with pieces picked by tag, and anything that must stay alive is copied whole. Last come the merged meshes
/// and the checkpoint gates. Every choice comes from the chunk's own generator, in the order of the walk.
class PersistentLevelChunk {
public:
    static constexpr int32_t MeshesWide = 3;
    static constexpr int32_t MeshesLong = 5;
    static constexpr int32_t kStackSize = 128;

    /// One merged mesh: the pieces of one material and shadow setting in one part of the chunk.
    struct BakedMesh {
        std::vector<engine::MeshInstance> meshes;
        int32_t xPos = 0, yPos = 0;
        engine::Material* material = nullptr;
        bool noShadowsCast = false, noShadowsRecieved = false;
    };
    struct CrackList {
        gameplay::Ground* ground = nullptr;
        gameplay::Crack* firstCrack = nullptr;
        gameplay::Crack* lastCrack = nullptr;
    };

    /// A piece of the meta-game that a chunk's template marks with a component of its own, and which the street
    /// places live where the mark stands: a mission's landmark. The folder that owns the piece says at start-up how
    /// it is made.
    struct LivePiece {
        const engine::TypeInfo* mark = nullptr;  ///< The component that marks the piece in a template.
        const char* objectName = "";             ///< The name of the live object it is made on.
        /// Dresses the live object, already placed and active, from the authored mark.
        void (*make)(const engine::Component& mark, engine::SceneObject& made) = nullptr;
    };
    static void AddLivePiece(const LivePiece& piece);
    /// May place an unlock stand beside a checkpoint gate just placed, under the chunk's root; true when it did.
    /// `distance` is the checkpoint's own, the run distance at which its stretch begins. The stands are the
    /// collection's, which gives this at start-up; without it no stand is placed.
    static inline bool (*placeStandBesideGate)(engine::SceneObject& chunkRoot, const engine::SceneObject& gate,
                                               int32_t distance) = nullptr;

    PersistentLevelChunk(int32_t chunkIndex, WorldType world, const EnvironmentType* start, const EnvironmentType* end,
                         gameplay::Ground& mainLane);
    ~PersistentLevelChunk();
    PersistentLevelChunk(const PersistentLevelChunk&) = delete;
    PersistentLevelChunk& operator=(const PersistentLevelChunk&) = delete;

    /// Starts the walk of `chunkTemplate` under `root`, drawing from `random` from now on. While the game loads
    /// everything at once the chunk is assembled here whole.
    void Init(engine::SceneObject& root, const engine::SceneObject& chunkTemplate, SeededRandom random);
    /// One step of work; false when nothing is left. `heavy` is raised after a costly step.
    bool CreateNextItem(bool& heavy);
    /// Removes everything the chunk made and gives its cracks back.
    void Destroy();
    /// Takes the chunk out of play at once: its cracks, boxes and pooled copies go back, and unless `hide` the rest
    /// stays as it stands (a stretch the player has passed). What is left is taken down a piece at a time by
    /// `TakeDownStep`, so that no frame pays for the whole of it: an onlooker alone costs a tenth of a millisecond.
    void Leave(bool hide);
    /// Switches off and destroys one more piece of what `Leave` left; false once nothing is left.
    bool TakeDownStep();
    /// Gives the cracks back only: for when the chunk's objects go with the scene.
    void ReleaseCracks();

    bool isFullyCreated() const { return fullyCreated; }
    bool isFullyCreatedWithMeshes() const {
        return fullyCreated && bakedMeshesCreated >= static_cast<int32_t>(bakedMeshes.size());
    }
    int32_t chunkIndex() const { return index; }
    WorldType madeForWorldType() const { return world; }
    engine::SceneObject* Root() const { return root.Get(); }
    const std::vector<CrackList>& CrackLists() const { return crackLists; }
    CrackList& GetCrackListForGround(gameplay::Ground& ground);
    /// Which merged mesh a piece centred at `pos` (chunk space) goes in.
    BakedMesh& GetBakedMeshForPos(const engine::Vec3& pos, engine::Material* material, bool noShadowsCast,
                                  bool noShadowsRecieved);
    void AddMesh(const engine::Mesh* mesh, const engine::Mat4& matrix, engine::Material* material, bool noShadowsCast,
                 bool noShadowsRecieved);

private:
    struct CreationStack {
        engine::Mat4 transform{1.0f};
        const engine::SceneObject* asset = nullptr;
        TaggedAsset* assetToLoad = nullptr;
        int32_t childrenMade = 0;
        size_t restrictedTagsCount = 0;
        int32_t forceLoadOnChild = -1;
        const TaggedAssetLoader* assetLoader = nullptr;
        bool walkChildren = true;
        bool processed = false;
    };

    bool AssembleStep(bool& heavy);
    bool ProcessItem(CreationStack& t, bool& heavy);
    bool HandleComponents(CreationStack& t, bool& heavy);
    engine::SceneObject* AddBox(const engine::SceneObject& item, const engine::Mat4& matrix, const engine::Vec3& centre,
                                const engine::Vec3& size, float sideLimit, const char* tag, int layer);
    void PlaceRows(PavementPlacer& placer, const CreationStack& t, bool& heavy);
    void PlacePavers(SeededRandom& generator, PavementPlacer& placer, float xOffset, gameplay::Ground& ground,
                     const CreationStack& t, bool& heavy);
    void DecorateCrack(gameplay::Crack& c, gameplay::Ground& ground, const PavementPlacer& placer, bool& heavy);
    void AddDecoratedPaver(gameplay::Crack& c);
    /// The next child or slot to walk into; false when the entry has none left.
    bool PushNextChild(CreationStack& t);
    bool FillSlot(CreationStack& t, int32_t k, CreationStack& pushed);
    int32_t NumChildrenToMake(const CreationStack& t) const;
    bool BakeStep(bool& heavy);
    void PlaceCheckpoints();
    engine::SceneObject& Clone(const engine::SceneObject& original, const engine::Mat4& matrix);
    void PlacePooled(const engine::Template& original, const engine::Mat4& matrix);
    void PlaceLivePiece(const LivePiece& piece, const engine::Component& mark, const engine::Mat4& matrix);

    int32_t index;
    WorldType world;
    const EnvironmentType* startEnviron;
    const EnvironmentType* endEnviron;
    gameplay::Ground* mainLane;
    SeededRandom rand{0};
    engine::Ref<engine::SceneObject> root, dynamicObjects, boxes;
    std::vector<BakedMesh> bakedMeshes;
    int32_t bakedMeshesCreated = 0;
    bool fullyCreated = false;
    bool checkUnlocks = true;
    int32_t currentStackDepth = 0;
    std::unique_ptr<std::array<CreationStack, kStackSize>> creationStack;
    RestrictedTagIdentifiers restrictedTags;
    std::vector<CrackList> crackLists;
};

}  // namespace level
