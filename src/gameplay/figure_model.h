#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/type.h"

namespace gameplay {

/// One part of a slice's model: its joint point and rest rotation in figure space (soles at y 0, facing +z) and the
/// box it fills in its own frame. Parts are z-up in their own frame: a toe points along local -y, a sole and a hand
/// along local -z.
struct FigureNode {
    static void Describe(engine::Type<FigureNode>& type);

    std::string name;
    std::string parent;  ///< The part this one hangs from; "" for the slice's root.
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{-90.0f, 0.0f, 0.0f};  ///< Euler degrees.
    engine::Vec3 boundsCenter{0.0f};
    engine::Vec3 boundsSize{0.1f};
    std::string color;  ///< A palette name, for drawing.
};

/// The parts of one slice of a character, loaded from "Characters/<name>/<root part>.figure".
struct FigureModel {
    static void Describe(engine::Type<FigureModel>& type);

    std::vector<FigureNode> nodes;

    /// The model at a resource path; throws `engine::AssetError` naming the file and field when it is broken.
    static FigureModel Load(std::string_view resourcePath);
};

/// Reads an authored described value (JSON with comments) at a resource path such as "Tuning/Movement.tuning".
void LoadAuthoredValue(std::string_view resourcePath, const engine::TypeInfo& type, void* target);

template <class T>
T LoadAuthored(std::string_view resourcePath) {
    T value{};
    LoadAuthoredValue(resourcePath, engine::DescriptionOf<T>(), &value);
    return value;
}

}  // namespace gameplay
