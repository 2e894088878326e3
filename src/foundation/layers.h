#pragma once

// The game's named layers, so that code never spells a layer number. The numbers behind the names are the
// project's assignment below; the engine's layers are named from the same table when the game starts.

#include <cstdint>
#include <string_view>

namespace engine {
class SceneObject;
}

struct ProjectLayer {
    std::string_view name;
    int32_t index;
};

/// Which engine layer each name stands for. Layer 0 is the engine's own default layer.
inline constexpr ProjectLayer kProjectLayers[] = {
    {"Default", 0},
    {"World", 1},
    {"Ground", 2},
    {"SkySphere", 3},
    {"Player", 4},
    {"PlayerBystander", 5},
    {"PlayerOpponent", 6},
    {"PlayerCorpse", 7},
    {"PlayerChaser", 8},
    {"Cuttable", 9},
    {"Car", 10},
    {"Car_Wheel", 11},
    {"UI", 12},
    {"UI_World3D", 13},
    {"UI_ScreenSpace3D", 14},
};

namespace layers_detail {

constexpr int32_t ProjectIndexOf(std::string_view name) {
    for (const ProjectLayer& layer : kProjectLayers)
        if (layer.name == name) return layer.index;
    return -1;
}

/// One named layer: its index, or -1 when the project has no layer of that name, and the mask of only that layer,
/// 0 for a missing one. A missing layer is never shifted into a mask nor used as an index.
class Layer {
public:
    constexpr explicit Layer(std::string_view layerName) : name(layerName), index(ProjectIndexOf(layerName)) {}

    constexpr std::string_view Name() const { return name; }
    constexpr int32_t Index() const { return index; }
    constexpr uint32_t Mask() const { return index < 0 ? 0u : 1u << index; }
    constexpr bool Exists() const { return index >= 0; }
    constexpr operator int32_t() const { return index; }

    /// Puts the object, and with `allChildren` its whole subtree, on this layer; nothing for a missing layer.
    void ApplyToObject(engine::SceneObject* object, bool allChildren) const;

private:
    std::string_view name;
    int32_t index;
};

}  // namespace layers_detail

class Layers {
public:
    using Layer = layers_detail::Layer;

    static constexpr Layer World{"World"};    ///< Level geometry and crack meshes.
    static constexpr Layer Ground{"Ground"};  ///< Paving slabs and their collision boxes.
    static constexpr Layer SkySphere{"SkySphere"};
    static constexpr Layer Player{"Player"};
    static constexpr Layer PlayerBystander{"PlayerBystander"};
    static constexpr Layer PlayerOpponent{"PlayerOpponent"};
    static constexpr Layer PlayerCorpse{"PlayerCorpse"};
    static constexpr Layer PlayerChaser{"PlayerChaser"};
    static constexpr Layer Default{"Default"};
    static constexpr Layer Cuttable{"Cuttable"};  ///< What the see-through cut-out may hide.
    static constexpr Layer Car{"Car"};
    static constexpr Layer Car_Wheel{"Car_Wheel"};
    static constexpr Layer UI{"UI"};                  ///< Interface drawn on screen.
    static constexpr Layer UI_World3D{"UI_World3D"};  ///< Interface standing in the world.
    static constexpr Layer UI_ScreenSpace3D{"UI_ScreenSpace3D"};

    /// Whether a layer is part of the level that bodies land on and bump into.
    static constexpr bool IsWorldCollisionLayer(int32_t layer) {
        return layer >= 0 && (layer == World || layer == Cuttable || layer == Ground || layer == Car);
    }
};
