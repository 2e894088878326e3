#pragma once

#include <cstdint>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

namespace level {

/// The level's solid ground: pooled unit boxes placed and sized by their transforms, made in batches ahead of
/// need so that streaming the street makes no physics objects while the player walks. A free box is switched off
/// under the manager; a box in use is a child of what it was placed under.
class BoxManager final : public engine::Component {
public:
    static void Describe(engine::Type<BoxManager>& type);

    static constexpr int32_t kFirstBatch = 350;  ///< Enough for the chunks usually loaded together.
    static constexpr int32_t kLaterBatch = 16;   ///< Small, so that no one frame pays much.

    /// The scene's manager, made when there is none; nullptr without a game scene.
    static BoxManager* Instance();
    /// The scene's manager when there is one, without making it.
    static BoxManager* Existing();
    /// A box of `size` around `center`, placed by `matrix` under `parent`; nullptr when it would be flat on some
    /// axis or, with `maxXPos` above 0, centred that far or further to either side.
    engine::SceneObject* AddBox(engine::SceneObject& parent, int layer, const std::string& tag,
                                const engine::Mat4& matrix, const engine::Vec3& center, const engine::Vec3& size,
                                float maxXPos);
    /// Takes a box back; nothing for none.
    void ReleaseBox(engine::SceneObject* box);

    int32_t boxesCreated = 0;
    int32_t boxesInUse = 0;

private:
    void MakeBatch();
};

}  // namespace level
