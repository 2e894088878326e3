#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"

namespace engine {
class Template;
class SceneObject;
}  // namespace engine

namespace gameplay {

/// The arch over the pavement where a timed course ends. It stands only in timed worlds, at the line the figures
/// finish on, and cheers the player's finish with confetti from its beam and a fanfare: crossing it is a win,
/// although the figure, spent, drops where it stands.
class FinishLine final : public engine::Component {
public:
    static void Describe(engine::Type<FinishLine>& type);

    /// Whether it has cheered the player's finish in this run.
    bool hasCheered() const { return cheered; }

    engine::Ref<engine::SceneObject> arch;  ///< Shown only in timed worlds.
    engine::Template* confetti = nullptr;
    /// Where the confetti bursts from, in the arch's own frame.
    std::vector<engine::Vec3> confettiPoints;
    SoundClip* fanfare = nullptr;

private:
    void OnFrame() override;
    void Cheer();

    bool cheered = false;
};

}  // namespace gameplay
