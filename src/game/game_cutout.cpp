// The see-through cut-out: a low-resolution mask over the main view with a soft hole round the player's figure
// whenever scenery or a car stands between it and the camera. Scenery marked to be cut reads the mask.

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "presentation/camera/main_camera.h"
#include "presentation/small_behaviours.h"

namespace {

constexpr int kMaskDivisor = 4;  // The mask has a quarter of the view's pixels each way: a hole is soft anyway.
// Black means uncut; AddCuttoutHole draws its white-tinted circle over it. The mask stores a
// single 8-bit channel.
const engine::Color kNoHole{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr uint32_t kLayersThatHide = Layers::Cuttable.Mask() | Layers::Car.Mask() | Layers::Car_Wheel.Mask();

// Gives the upright box round all the turned corners, so it can be roomier than the box itself: a
// cube turned 45 degrees about one axis comes out about 1.41 times as wide along the other two.
engine::Bounds BoundsOfTurnedBox(const engine::Vec3& pos, const engine::Vec3& halfExtents,
                                 const engine::Quat& rotation) {
    engine::Bounds b;
    for (const engine::Vec3& corner : Game::boxVerts) b.Encapsulate(pos + rotation * (corner * halfExtents));
    return b;
}

// The figure as one box: each body's mesh taken as a cube as wide as its longest side, all of them together.
bool FigureBounds(const gameplay::BiPed& figure, engine::Bounds& out) {
    bool any = false;
    figure.ForAllBodies([&](const gameplay::CharacterRigidbody& body) {
        const auto* mesh = body.Owner().GetComponentInChildren<engine::MeshRenderer>();
        // A body without a mesh or with empty bounds adds nothing, so it cannot stretch the
        // figure's box.
        if (!mesh || mesh->WorldBounds().empty) return;
        const engine::Bounds& b = mesh->WorldBounds();
        engine::Vec3 half = (b.max - b.min) * 0.5f;
        // A limb of 0.2 by 0.6 by 0.2 counts as a cube of 0.6, so the box depends less on how the
        // limb is turned.
        engine::Vec3 reach(std::max({half.x, half.y, half.z}));
        out.Encapsulate(b.Center() - reach);
        out.Encapsulate(b.Center() + reach);
        any = true;
    });
    // False when no body had usable bounds; UpdateCuttout then cuts no hole, as the box would be
    // empty.
    return any;
}

}  // namespace

// Tests roughly in two steps, first a sphere and then upright bounds, so it may say yes to
// something that only comes near the turned box. Both steps use the state of the last physics
// step.
bool Game::CouldSomethingBeInsideBox(const engine::Vec3& pos, const engine::Vec3& halfExtents,
                                     const engine::Quat& rotation, uint32_t layerMask) {
    if (!engine::Engine::Exists()) return false;
    engine::Bounds box = BoundsOfTurnedBox(pos, halfExtents, rotation);
    engine::Vec3 extents = (box.max - box.min) * 0.5f;
    // The radius is the box's half diagonal, so the sphere encloses it: half sizes of 3, 4 and 0
    // give 5. The hits go into a shared buffer that the next call overwrites.
    size_t found = engine::Engine::Instance().Physics().OverlapSphereAsLastStepped(box.Center(), glm::length(extents),
                                                                                   layerMask, nonAllocColliderResults);
    for (engine::Collider* c : std::span(nonAllocColliderResults).first(found))
        if (c && c->WorldBoundsAsLastStepped().Intersects(box)) return true;
    return false;
}

// Draws one soft circle into the mask and returns true, but only if something on the hiding layers
// may stand between the camera and the position. The mask must already have been made and cleared
// by UpdateCuttout.
bool Game::AddCuttoutHole(const engine::Vec3& position, float radius) {
    engine::Camera* camera = MainCamera::Instance();
    engine::RenderTexture* mask = m_cuttoutMaskTexture.get();
    if (radius <= 0.0f || !camera || !mask) return false;
    engine::Vec3 eye = camera->Owner().Position();
    float length = glm::distance(eye, position);
    // With the camera exactly at the position there is no line of sight to turn the box along.
    if (length <= 0.0f) return false;
    engine::Quat towardsEye = engine::math::LookRotation(eye - position);
    // The box is centred halfway to the eye with its z axis along the line of sight: at distance
    // 10 and radius 1 its half sizes are 1, 1 and 5.
    if (!CouldSomethingBeInsideBox((eye + position) * 0.5f, {radius, radius, length * 0.5f}, towardsEye,
                                   kLayersThatHide))
        return false;
    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = unscaledTime();
    // The screen counts from its top left, the mask from the bottom left of the view.
    engine::PixelRect view = camera->GetPixelRect();
    float screenHeight = engine::Graphics::ScreenSize().y;
    engine::Vec3 middle = camera->WorldToScreenPoint(position);
    engine::Vec3 right = camera->Owner().Right() * radius;
    // Measures the radius on screen by projecting a point on either side and keeping the wider
    // result, then converts it to mask pixels: 80 on screen become 20.
    float r = std::max(std::fabs(camera->WorldToScreenPoint(position + right).x - middle.x),
                       std::fabs(camera->WorldToScreenPoint(position - right).x - middle.x)) /
              static_cast<float>(kMaskDivisor);
    // Takes off the view's own corner and flips y: on a screen 1000 high with the view at 0, a
    // point 200 from the top lands at (1000 - 200) / 4 = 200 in the mask.
    engine::Vec2 at((middle.x - static_cast<float>(view.x)) / static_cast<float>(kMaskDivisor),
                    (screenHeight - middle.y - static_cast<float>(view.y)) / static_cast<float>(kMaskDivisor));
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Material* circle = refs ? refs->cuttoutCircleMaskMaterial : nullptr;
    if (circle) circle->SetColor("_TintColor", kWhite);
    engine::Graphics::DrawTexture(mask, {at.x - r, at.y - r, 2.0f * r, 2.0f * r},
                                  refs ? refs->cuttoutCircleMask : nullptr, circle);
    if (circle) circle->SetColor("_TintColor", kWhite);
    shouldRenderWithCutout = true;
    return true;
}

// Rebuilds the mask from scratch each frame: fit its size to the view, clear it, cut the player's
// hole if needed, then hand it on.
void Game::UpdateCuttout() {
    // Lowered before the camera check, so a frame without a camera does not keep the last frame's
    // answer.
    shouldRenderWithCutout = false;
    engine::Camera* camera = MainCamera::Instance();
    if (!camera) return;
    engine::PixelRect view = camera->GetPixelRect();
    int width = view.width / kMaskDivisor, height = view.height / kMaskDivisor;
    engine::RenderTexture* mask = m_cuttoutMaskTexture.get();
    // A changed view size drops the old texture, and the next block makes a new one, just as it
    // does on the first frame.
    if (mask && (mask->Width() != width || mask->Height() != height)) m_cuttoutMaskTexture.reset();
    if (!m_cuttoutMaskTexture) {
        m_cuttoutMaskTexture = engine::MakeAsset<engine::RenderTexture>(width, height, engine::RenderTextureFormat::R8);
        m_cuttoutMaskTexture->SetName("CuttoutMask");
    }
    // Without this, holes from earlier frames would stay and smear as the player moves.
    engine::Graphics::ClearRenderTexture(m_cuttoutMaskTexture.get(), kNoHole);
    engine::Bounds figure;
    if (gameplay::BiPed* player = gameplay::BiPed::Instance(); player && FigureBounds(*player, figure)) {
        engine::Vec3 size = figure.max - figure.min;
        // The radius is the figure's whole longest side, not half of it: a figure 2 units tall
        // gets a hole 4 across, which leaves a wide margin.
        AddCuttoutHole(figure.Center(), std::max({size.x, size.y, size.z}));
    }
    // Passed on even when no hole was cut, since the texture may be new and a cleared mask is what
    // removes the last hole.
    if (GlobalReferences* refs = GlobalReferences::Instance()) refs->SetCuttoutTexture(m_cuttoutMaskTexture.get());
}
