#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

/// Sunlight: a directional light shining along its object's forward (+z). The first two live lights are used;
/// the first with `shadows` on casts the shadow.
class Light final : public Component {
public:
    static void Describe(Type<Light>& type);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    bool Shadows() const { return shadows; }
    void SetShadows(bool value) { shadows = value; }
    /// The way the light travels, in world space.
    Vec3 Direction() const;

private:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = false;
};

}  // namespace engine
