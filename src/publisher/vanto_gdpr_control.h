#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class SceneObject;
}

/// The two buttons of the consent panel: agreeing remembers the consent and hides the panel; the other opens the
/// privacy policy.
class VantoGDPRControl final : public engine::Component {
public:
    static void Describe(engine::Type<VantoGDPRControl>& type);

    void AgreeGDPR();
    void Privacypolicy();

private:
    engine::Ref<engine::SceneObject> GDPRObj;  ///< The consent panel.
};
