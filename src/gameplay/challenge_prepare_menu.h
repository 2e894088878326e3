#pragma once

#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class FlatPanel;
class FlatText;
class FlatWidget;
}  // namespace engine

namespace gameplay {

/// The screen between starting a challenge and its race: the local player and the first opponent, each with a name
/// and an avatar, and a cover that slides down over everything as the screen finishes coming in (the scene reloads
/// under it). Shown while the game is in its challenge-prepare state.
class ChallengePrepareMenu final : public engine::Component {
public:
    static void Describe(engine::Type<ChallengePrepareMenu>& type);

    /// The built-in picture keys an avatar icon falls back on.
    static constexpr std::string_view LocalPlayerKey = "localPlayer";
    static constexpr std::string_view OpponentPlayerKey = "opponentPlayer";

    /// One player's block: their name (or the default name) and their avatar.
    struct PlayerUI {
        engine::Ref<engine::FlatText> usernameText;
        engine::Ref<engine::FlatPanel> avatarIcon;
        engine::Ref<engine::FlatText> avatarInitial;
        std::string avatarAddress;  ///< What the icon shows: an http(s) address, or a built-in key.

        /// `name` is shown as it stands; an empty one shows the default name of a local player or an opponent.
        void Update(const std::string& name, const std::string& avatarURL, bool isLocalPlayer);
    };

    /// The address an avatar may be fetched from: `url` when it is http or https, else the built-in picture.
    static std::string AvatarAddressFor(std::string_view url, bool isLocalPlayer);
    /// The cover's top and bottom, as fractions of the screen's height from its top, at `blend`.
    static engine::Vec2 CoverSpanAt(float blend);

    PlayerUI localPlayerUI;
    PlayerUI opponentPlayerUI;
    engine::Ref<engine::FlatPanel> screenTransitionTransform;

    /// Fills the blocks and places the cover for this blend of the screen.
    void Show(float blend);

private:
    void OnCreate() override;
    void OnAfterFrame() override;
    void Build();
    PlayerUI BuildBlock(engine::FlatWidget& parent, float anchorY);

    engine::Ref<engine::FlatPanel> root;
    engine::Ref<engine::FlatText> title;
    engine::Ref<engine::FlatText> versus;
    engine::Ref<engine::FlatPanel> titleBand, versusBand;
    engine::Ref<engine::SceneObject> canvasObject;
};

}  // namespace gameplay
