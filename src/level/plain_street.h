#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "presentation/media_types.h"

namespace gameplay {
class Ground;
}

/// One row of props beside the pavement: the same model again and again along the street.
struct StreetRow {
    static void Describe(engine::Type<StreetRow>& type);

    MeshAsset* model = nullptr;
    float x = 0.0f;        ///< Units across the street; the pavement's middle is 0, the road is on the +x side.
    float yaw = 0.0f;      ///< Degrees about up.
    float spacing = 4.0f;  ///< Units along the street from one to the next.
    float offset = 0.0f;   ///< Units along the street of the first, from the start of the street.
    float jitter = 0.0f;   ///< Units either way along the street that each may stray.
    bool merge = false;    ///< Drawn as one mesh a stretch of street at a time, for small things by the dozen.
    /// A palette colour of the model that each copy repaints with one of `repaintWith`, in turn at random.
    std::string repaint;
    std::vector<std::string> repaintWith;
};

/// Until the level's chunks are built, the street is one long plain lane: pale slabs of varied lengths with dark
/// joints between them; on the near side a kerb, a strip of grass and the road; behind, a verge with street
/// furniture, house fronts and a skyline. Everything is made by code from a seed, so the street is the same in every
/// run, and the slabs are the main player's lane.
///
/// Lengths are units along +z; the first slab ahead of the start line starts `startSlabLength` / 2 + 0.5 behind
/// it, so that a figure standing half a unit behind the line stands in the middle of a slab.
class PlainStreet final : public engine::Component {
public:
    static void Describe(engine::Type<PlainStreet>& type);
    PlainStreet();
    ~PlainStreet() override;

    /// The street of the scene, or nullptr.
    static PlainStreet* Instance();
    gameplay::Ground* Lane() const { return lane.get(); }
    /// A new run on the same street: every joint is open again and no slab has been stepped on.
    void ResetLane();

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<float> SlabLengths();
    void BuildPaving(engine::SceneObject& root);
    void BuildChunkPaving(engine::SceneObject& root, size_t firstCrack, size_t endCrack, int32_t chunk);
    void BuildColliders(engine::SceneObject& root);
    void BuildProps(engine::SceneObject& root);
    void PlaceMerged(engine::SceneObject& root, std::vector<engine::MeshInstance>& placed);
    void BuildSkyline(engine::SceneObject& root);
    MeshAsset* Keep(engine::MeshData data);
    MeshAsset* Repainted(const StreetRow& row, int32_t variant);

    int32_t seed = 1;
    int32_t slabCount = 900;
    int32_t slabsBehind = 12;  ///< Slabs behind the start one, for the view behind the figure.
    float startSlabLength = 1.5f;
    float minSlabLength = 1.0f;
    float maxSlabLength = 1.5f;
    float jointWidth = 0.05f;   ///< Units of open joint between two slabs along the street.
    float slabWidth = 1.3f;     ///< Units across the street.
    float chunkLength = 15.0f;  ///< Units of street drawn as one mesh.
    float roadWidth = 7.0f;
    float nearVergeWidth = 1.2f;  ///< Grass between the kerb and the road.
    float vergeWidth = 2.2f;      ///< Grass between the pavement and the houses.
    float buildingLine = -3.3f;   ///< x of the house fronts.
    MaterialAsset* material = nullptr;
    std::vector<StreetRow> rows;

    std::unique_ptr<gameplay::Ground> lane;
    std::vector<std::unique_ptr<MeshAsset>> meshes;
    std::vector<std::vector<MeshAsset*>> repainted;  ///< Per row, its model in each colour, made once.
    float streetStart = 0.0f;
    float streetEnd = 0.0f;
};

/// Registers the level's described types.
void RegisterLevelTypes();
