#include "ui/radial_image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"

using engine::Vec3;

void RadialImage::Describe(engine::Type<RadialImage>& type) {
    type.Field("fillAmount", &RadialImage::m_fillAmount)
        .Field("radius", &RadialImage::radius)
        .Field("innerRadius", &RadialImage::innerRadius)
        .Field("segments", &RadialImage::segments)
        .Field("color", &RadialImage::color);
}

RadialImage::~RadialImage() = default;

void RadialImage::OnCreate() {
    m_mesh = std::make_unique<engine::Mesh>();
    m_fillAmount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    Rebuild();
    if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>()) renderer->SetMesh(m_mesh.get());
}

void RadialImage::SetFillAmount(float value) {
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (value == m_fillAmount) return;
    m_fillAmount = value;
    Rebuild();
}

// The share is cut at its exact angle: whole segments and one part segment, each a quad of the ring.
void RadialImage::Rebuild() {
    if (!m_mesh) return;
    m_scratch.Clear();
    const int whole = std::max(3, segments);
    const float sweep = m_fillAmount * 2.0f * engine::math::kPi;
    const float step = 2.0f * engine::math::kPi / static_cast<float>(whole);
    auto at = [](float r, float angle) { return Vec3{r * std::sin(angle), r * std::cos(angle), 0.0f}; };
    for (float from = 0.0f; from < sweep - 1e-6f; from += step) {
        const float to = std::min(sweep, from + step);
        // Clockwise as seen from the front (-z): the triangles wind towards the viewer.
        m_scratch.AddFlatQuad(at(innerRadius, from), at(radius, from), at(radius, to), at(innerRadius, to), color);
    }
    m_mesh->SwapData(m_scratch);
}
