#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}  // namespace engine
class LightingSettings;

/// The camera that draws the 3D interface. While it draws, the interface is lit by the lighting director's
/// interface look and a light of its own direction; the world keeps its light.
class UICamera final : public engine::Component {
public:
    static void Describe(engine::Type<UICamera>& type);

    /// The enabled interface camera, or else one found in the scene (not remembered); nullptr without one.
    static engine::Camera* Instance();
    static engine::SceneObject* InstanceTransform();

    engine::Ref<LightingSettings> lighting;
    engine::Vec3 lightDirection{0.0f, 0.0f, 1.0f};  ///< The way the interface's light shines.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBeforeCull() override;
    void OnAfterRender() override;

    LightingSettings* Director() const;

    engine::Ref<engine::Camera> cam;
    static inline engine::Ref<UICamera> s_instance;
};
