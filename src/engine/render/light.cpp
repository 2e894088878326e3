/*
 * Exposes a light's settings by name and takes its direction from its owner.
 */
#include "engine/render/light.h"

namespace engine {

void Light::Describe(Type<Light>& type) {
    type.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("shadows", &Light::shadows);
}

Vec3 Light::Direction() const { return Owner().Forward(); }

}  // namespace engine
