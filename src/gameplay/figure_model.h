#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class Mesh;
}

namespace gameplay {

/// One part of a slice's model, as the slice needs it: its joint point and rest rotation in figure space (soles at
/// y 0, facing +z), the box its shape fills in its own frame, and the shape to draw.
struct FigureNode {
    std::string name;
    std::string parent;  ///< The part this one hangs from; "" for the slice's root.
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::math::Identity();
    engine::Vec3 boundsCenter{0.0f};
    engine::Vec3 boundsSize{0.0f};
    const engine::Mesh* mesh = nullptr;  ///< Kept for the program's life; nullptr for a part with no shapes.
};

/// The parts of one slice of a character, from the model at "Characters/<name>/<root part>.model", parents before
/// their children.
struct FigureModel {
    std::vector<FigureNode> nodes;

    /// The model at a resource path, loaded once; throws `engine::AssetError` naming the file when it is broken or
    /// missing.
    static const FigureModel& Load(const std::string& resourcePath);
};

}  // namespace gameplay
