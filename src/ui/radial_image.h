#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

/// A disc (or a ring) that shows a share of itself, filled clockwise from twelve o'clock, on the mesh renderer of
/// its object: a count down's dial. The shape is rebuilt only when the share changes, into the same storage.
class RadialImage final : public engine::Component {
public:
    static void Describe(engine::Type<RadialImage>& type);
    ~RadialImage() override;

    /// 0 shows nothing, 1 the whole disc; values outside are taken to the nearer end.
    void SetFillAmount(float value);
    float fillAmount() const { return m_fillAmount; }
    const engine::Mesh* mesh() const { return m_mesh.get(); }

    float radius = 1.0f;
    float innerRadius = 0.0f;  ///< Above 0 leaves a hole: a ring.
    int segments = 48;         ///< Of the whole disc.
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void OnCreate() override;
    void Rebuild();

    float m_fillAmount = 1.0f;
    std::unique_ptr<engine::Mesh> m_mesh;
    engine::MeshData m_scratch;
};
