#pragma once

// Small finishing touches of the menus, each a component placed in the scene: a flip-book texture, a breathing
// button, a canvas bound to the game camera, a busy spinner, a random phrase and a player's picture fetched from
// the web. The interface camera's own light is presentation's (`presentation/ui_camera.h`).

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
class MeshRenderer;
class Texture;
struct HttpResponse;
}  // namespace engine

/// A flip-book: the texture holds 32 rows of pictures, and an animation event picks the row to show.
class AnimationEvent final : public engine::Component {
public:
    static constexpr int kRows = 32;

    static void Describe(engine::Type<AnimationEvent>& type);
    /// Shows row `value`, 0 the first.
    void ShowString(float value);

    engine::Ref<engine::MeshRenderer> skinnedMeshRenderer;
};

/// A button that swells and shrinks between two sizes, a little each physics step.
class BreathCode final : public engine::Component {
public:
    static void Describe(engine::Type<BreathCode>& type);

    bool isBreathType = true;  ///< Clearing it stops the pulse where it is.
    float scaleMax = 0.8f;
    float scaleMin = 0.6f;
    float speed = 0.005f;  ///< Of scale a physics step.

private:
    void OnPhysicsStep() override;

    bool turn = false;  ///< Shrinking now.
};

/// Binds the 3D interface that it sits on to the game camera: the object follows the camera at one unit in front
/// of it, so a canvas made for the game camera's view covers it whatever the camera does.
class GetMainCamera final : public engine::Component {
public:
    static void Describe(engine::Type<GetMainCamera>&) {}

private:
    void OnStart() override;
};

/// A busy spinner, turning on the menu clock, with a dark backing that shows as the end-of-run menu's processing
/// element does.
class ProcessingIcon final : public engine::Component {
public:
    static void Describe(engine::Type<ProcessingIcon>& type);

    float speed = 1.0f;  ///< Turns a second.
    engine::Ref<engine::MeshRenderer> darkBacking;

private:
    void OnAfterFrame() override;
};

/// Shows a random phrase among the keys that start with `keyMustStartWith` and are translated in the current
/// language, picked anew each time it is enabled.
class RandomStringOnEnable final : public engine::Component {
public:
    static void Describe(engine::Type<RandomStringOnEnable>& type);

    std::string keyMustStartWith = "CharacterUpsell_";

private:
    void OnEnable() override;
};

/// A player's picture from the address their profile gives, or one of the two stand-in icons. The address comes
/// from outside, so only http and https are fetched and the answer is checked before it is shown as a picture.
class SocialAvatarIcon final : public engine::Component {
public:
    static constexpr const char* LocalPlayerKey = "localPlayer";
    static constexpr const char* OpponentPlayerKey = "opponentPlayer";

    static void Describe(engine::Type<SocialAvatarIcon>& type);

    /// Fetches `url` and shows it once it arrives, unless the address has changed by then.
    void GetWWWTexture(const std::string& url);
    /// The picture shown now.
    engine::Texture* Shown() const { return shown; }

    std::string avatarURL;
    engine::Ref<engine::MeshRenderer> target;
    engine::Texture* defaultSprite = nullptr;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void Show(engine::Texture* texture);
    void Downloaded(const std::string& url, const engine::HttpResponse& response);

    std::string hasAttemptedForURL;
    engine::Texture* shown = nullptr;
    engine::Material* authoredMaterial = nullptr;
    std::unique_ptr<engine::Material> material;  ///< This icon's own copy, so that one picture shows on one icon.
    std::unique_ptr<engine::Texture> downloaded;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  ///< Cleared when destroyed, for late answers.
};
