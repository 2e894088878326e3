/*
 * Turns a scene into an ordered series of passes for GlDevice, once per frame. Renderers are
 * gathered into candidates, and each camera in depth order culls these into draw items, sorts
 * them, fits a shadow box if something visible receives shadows, and hands the lists to the
 * device. Component hooks run between these steps and may queue more draws, which two running
 * counters pick up without repeating any. Draw items point into the candidate list, so it must not
 * grow between a camera's culling and its drawing. With drawing off, hooks, culling and statistics
 * still run.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/window.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer_internal.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// The shadow box reaches this far back towards the sun, so that a tall thing out of view still shades the street.
constexpr float kShadowCasterReach = 60.0f;
constexpr int kDefaultSamples = 4;

// Layer 5 tests bit 32 of the mask. The range check comes first because shifting by 32 or more is
// undefined; layers outside 0 to 31 are seen by no camera.
bool SeesLayer(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && (camera.CullingMask() & (1u << static_cast<unsigned>(layer))) != 0;
}

template <void (*Hook)(Component&)>
void RunCameraHook(Camera& camera, const char* name) {
    SceneObject& o = camera.Owner();
    // The count is read again each round, so a hook that adds or removes components cannot send
    // the index past the end.
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (c.IsLive()) Scene::SafeCall(c, name, [&c] { Hook(c); });
    }
}

}  // namespace

// Submeshes beyond the list reuse its last material: with two materials, submesh 3 gets index 1.
// May return nullptr, which Cull skips.
Material* DrawCandidate::MaterialFor(size_t submesh) const {
    if (immediateMaterial) return immediateMaterial;
    if (!materials || materials->empty()) return nullptr;
    return (*materials)[std::min(submesh, materials->size() - 1)];
}

const Mat4& DrawCandidate::Matrix() const { return renderer ? renderer->Owner().LocalToWorld() : immediateMatrix; }
const Bounds& DrawCandidate::WorldBounds() const { return renderer ? renderer->WorldBounds() : immediateBounds; }
const ShaderProperties* DrawCandidate::Block() const {
    // A queued draw's block is looked up by index each time, so no pointer into the queue has to
    // survive its growth.
    const ShaderProperties& b = renderer ? renderer->PropertyBlock() : Graphics::QueuedDraws()[immediateIndex].block;
    // An empty block becomes nullptr, which lets the device skip applying the same material twice
    // in a row.
    return b.Empty() ? nullptr : &b;
}

// Transposing makes the matrix rows available as t[0] to t[3]. Each plane states one clip
// condition, such as x >= -w, giving row 3 plus row 0. For the identity that is (1, 0, 0, 1), or x
// + 1 >= 0. The planes are not normalised; Overlaps needs just the sign.
Frustum Frustum::FromMatrix(const Mat4& m) {
    Frustum f;
    Mat4 t = glm::transpose(m);
    f.planes[0] = t[3] + t[0];
    f.planes[1] = t[3] - t[0];
    f.planes[2] = t[3] + t[1];
    f.planes[3] = t[3] - t[1];
    f.planes[4] = t[3] + t[2];
    f.planes[5] = t[3] - t[2];
    return f;
}

// Tests the corner farthest along each plane's normal; if even that is outside, the box is. For
// plane (1, 0, 0, 1) and x from -3 to -2, -2 + 1 is negative, so it is rejected. A box near a
// frustum edge may pass though it is out of view, which costs a draw but loses nothing.
bool Frustum::Overlaps(const Bounds& b) const {
    if (b.empty) return false;
    for (const Vec4& p : planes) {
        Vec3 farthest(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(Vec3(p), farthest) + p.w < 0.0f) return false;
    }
    return true;
}

struct GLRenderer::Impl {
    Window* window = nullptr;
    std::unique_ptr<GlDevice> device;  ///< Made at the first frame that draws.

    std::vector<Camera*> cameras;
    std::vector<Camera::OnceRender> onceRenders;
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> lights;
    std::vector<DrawCandidate> candidates;
    std::vector<DrawItem> visible;
    std::vector<DrawItem> casters;
    RenderStats stats;

    void GatherCandidates(Scene& scene);
    void AddImmediateCandidates(size_t& taken);
    LightSetup GatherLights(Scene& scene);
    CameraSetup SetUpCamera(const Camera& camera) const;
    void Cull(const Camera& camera, const Frustum& frustum, bool wantCasters, std::vector<DrawItem>& out);
    void Sort(std::vector<DrawItem>& items) const;
    ShadowSetup FitShadow(const Camera& camera, const LightSetup& lights, const RenderSettings& settings) const;
    /// `once`: a render asked for by `Camera::RenderOnceInto`, which a disabled camera does too.
    void RenderCamera(Camera& camera, Scene& scene, bool draw, size_t& immediatesTaken, bool once = false);
    void RenderOnceRenders(Scene& scene, bool draw, size_t& immediatesTaken);
    void Count(const std::vector<DrawItem>& items, bool shadowPass);
    /// Draws into targets asked for since the last time, in order.
    void DrawTargets(bool draw);

    // How many queued target draws this frame has already handled; RenderCameras sets it back to
    // 0.
    size_t targetDrawsTaken = 0;
};

// Runs once per frame, before any camera hook. Layer and shadow flags are copied here, while
// matrix, bounds and block are read from the renderer when asked for.
void GLRenderer::Impl::GatherCandidates(Scene& scene) {
    renderers.clear();
    candidates.clear();
    scene.FindComponents(renderers);
    candidates.reserve(renderers.size() + Graphics::QueuedDraws().size());
    for (MeshRenderer* r : renderers) {
        if (!r->GetMesh() || r->Materials().empty()) continue;
        DrawCandidate& c = candidates.emplace_back();
        c.mesh = r->GetMesh();
        c.renderer = r;
        c.materials = &r->Materials();
        c.layer = r->Owner().Layer();
        c.castShadows = r->CastShadows();
        c.receiveShadows = r->ReceiveShadows();
        c.shadowsOnly = r->ShadowsOnly();
    }
}

// The caller keeps `taken` across cameras, so each queued draw is added once. Appending may move
// the candidates, so this must run before Cull stores pointers to them.
void GLRenderer::Impl::AddImmediateCandidates(size_t& taken) {
    // Draws queued by an earlier camera's hooks join in for the cameras after it.
    std::span<const ImmediateDraw> queued = Graphics::QueuedDraws();
    for (; taken < queued.size(); ++taken) {
        const ImmediateDraw& d = queued[taken];
        DrawCandidate& c = candidates.emplace_back();
        c.mesh = d.mesh;
        c.immediateMatrix = d.matrix;
        c.immediateBounds = d.mesh->GetBounds().Transformed(d.matrix);
        c.immediateMaterial = d.material;
        c.immediateIndex = taken;
        c.layer = d.layer;
        c.castShadows = d.castShadows;
        c.shadowsOnly = d.shadowsOnly;
    }
}

LightSetup GLRenderer::Impl::GatherLights(Scene& scene) {
    lights.clear();
    scene.FindComponents(lights);
    LightSetup setup;
    for (Light* l : lights) {
        if (setup.count == 2) break;
        int i = setup.count++;
        setup.direction[i] = glm::normalize(l->Direction());
        const Color& c = l->GetColor();
        setup.color[i] = Vec3(c.r, c.g, c.b) * l->Intensity();
        // The first light that casts becomes the shadow light, and a later one does not replace
        // it. The index stays negative when there is none.
        if (l->Shadows() && RenderSettings::Current().shadows && setup.shadowLight < 0) setup.shadowLight = i;
    }
    return setup;
}

CameraSetup GLRenderer::Impl::SetUpCamera(const Camera& camera) const {
    CameraSetup s;
    s.target = camera.TargetTexture();
    s.rect = camera.GetPixelRect();
    s.view = camera.ViewMatrix();
    s.viewProjection = camera.ProjectionMatrix() * s.view;
    s.position = camera.Owner().Position();
    s.clear = camera.Clear();
    s.background = camera.BackgroundColor();
    return s;
}

void GLRenderer::Impl::Cull(const Camera& camera, const Frustum& frustum, bool wantCasters,
                            std::vector<DrawItem>& out) {
    out.clear();
    Vec3 eye = camera.Owner().Position();
    for (const DrawCandidate& c : candidates) {
        if (!SeesLayer(camera, c.layer)) continue;
        // The shadow pass keeps shadows-only objects and drops those that cast none; the view pass
        // does the reverse for shadows-only ones.
        if (wantCasters ? !c.castShadows : c.shadowsOnly) continue;
        const Bounds& bounds = c.WorldBounds();
        if (!frustum.Overlaps(bounds)) continue;
        // Measured from the camera to the centre of the whole mesh, so all its submeshes share one
        // distance.
        float distance = glm::distance(eye, bounds.Center());
        for (size_t s = 0; s < c.mesh->SubMeshCount(); ++s) {
            Material* m = c.MaterialFor(s);
            if (!m || c.mesh->GetSubMesh(s).indexCount == 0) continue;
            out.push_back({&c, static_cast<uint32_t>(s), m, m->VariantId(), distance});
        }
    }
}

void GLRenderer::Impl::Sort(std::vector<DrawItem>& items) const {
    // Opaque by program, then material, then mesh, to change as little GL state as can be; see-through ones back
    // to front so that what is behind shows through. Ties keep the order the items were gathered in, which a
    // plain sort can do without the scratch buffer a stable one would take every frame.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        int qa = a.material->Queue(), qb = b.material->Queue();
        if (qa != qb) return qa < qb;
        if (a.material->IsTransparent()) {
            if (a.distance != b.distance) return a.distance > b.distance;
        } else {
            if (a.variant != b.variant) return a.variant < b.variant;
            if (a.material != b.material) return a.material < b.material;
            if (a.source->mesh != b.source->mesh) return a.source->mesh < b.source->mesh;
        }
        // Both pointers lead into the candidate list, so comparing addresses gives the gathering
        // order.
        if (a.source != b.source) return a.source < b.source;
        return a.submesh < b.submesh;
    });
}

// Builds an orthographic box along the light round the part of the view that shadows reach. When
// shadows are off or no depth range is left, the setup is returned as constructed.
ShadowSetup GLRenderer::Impl::FitShadow(const Camera& camera, const LightSetup& lights,
                                        const RenderSettings& settings) const {
    ShadowSetup s;
    if (lights.shadowLight < 0 || settings.shadowStrength <= 0.0f || settings.shadowDistance <= 0.0f) return s;
    // A sphere round the near part of the view, so that the box keeps its size as the camera turns and its texels
    // do not crawl.
    float nearZ = camera.NearClip(), farZ = std::min(camera.FarClip(), settings.shadowDistance);
    if (farZ <= nearZ) return s;
    Mat4 toWorld = glm::inverse(camera.ProjectionMatrix() * camera.ViewMatrix());
    Mat4 projection = camera.ProjectionMatrix();
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearZ, farZ}) {
        Vec4 clipZ = projection * Vec4(0, 0, z, 1);
        // Finds the clip depth of a view distance by projecting a point on the axis, which works
        // for perspective and orthographic cameras alike.
        float ndcZ = clipZ.z / clipZ.w;
        for (float y : {-1.0f, 1.0f})
            for (float x : {-1.0f, 1.0f}) {
                Vec4 w = toWorld * Vec4(x, y, ndcZ, 1);
                corners[n++] = Vec3(w) / w.w;
            }
    }
    Vec3 centre(0.0f);
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
    // Rounding up hides small float differences between frames: 52.3 and 52.4 both give 53, so the
    // texel size holds still.
    radius = std::ceil(radius);

    Vec3 dir = lights.direction[lights.shadowLight];
    // An up vector parallel to the light gives no usable rotation, so a nearly vertical light uses
    // forward instead.
    Quat facing = math::LookRotation(dir, std::fabs(dir.y) > 0.99f ? math::kForward : math::kUp);
    Mat4 lightView = glm::inverse(math::TRS(Vec3(0.0f), facing, Vec3(1.0f)));
    int resolution = std::max(64, settings.shadowResolution);
    float texel = 2.0f * radius / static_cast<float>(resolution);
    Vec3 c = Vec3(lightView * Vec4(centre, 1.0f));
    // Moves the box in whole texels, so shadow edges do not shimmer as the camera moves. With
    // radius 64 and resolution 1024 a texel is 0.125, and 10.3 snaps to 82 * 0.125 = 10.25.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Mat4 projectionLight = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                           c.z - radius - kShadowCasterReach, c.z + radius);
    s.active = true;
    s.viewProjection = projectionLight * lightView;
    // Maps clip space from -1..1 to the 0..1 of texture coordinates and stored depth; scaling
    // applies first, so -1 becomes -0.5 + 0.5 = 0.
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    s.textureMatrix = bias * s.viewProjection;
    s.resolution = resolution;
    s.texelWorldSize = texel;
    return s;
}

void GLRenderer::Impl::Count(const std::vector<DrawItem>& items, bool shadowPass) {
    for (const DrawItem& d : items) {
        ++stats.drawCalls;
        if (shadowPass) ++stats.shadowDrawCalls;
        stats.triangles += d.source->mesh->GetSubMesh(d.submesh).indexCount / 3;
    }
}

void GLRenderer::Impl::DrawTargets(bool draw) {
    std::span<const TargetDraw> queued = Graphics::QueuedTargetDraws();
    if (targetDrawsTaken >= queued.size()) return;
    std::span<const TargetDraw> fresh = queued.subspan(targetDrawsTaken);
    // Marked as taken even when nothing is drawn, so a later call does not count the same draws
    // again.
    targetDrawsTaken = queued.size();
    for (const TargetDraw& d : fresh)
        if (d.kind == TargetDraw::Kind::Quad) ++stats.drawCalls, stats.triangles += 2;
    if (draw) device->DrawTargets(fresh);
}

void GLRenderer::Impl::RenderCamera(Camera& camera, Scene& scene, bool draw, size_t& immediatesTaken, bool once) {
    RunCameraHook<ComponentHooks::BeforeCull>(camera, "OnBeforeCull");
    // The hook just run may have switched the camera off.
    if (!once && !camera.IsLive()) return;
    AddImmediateCandidates(immediatesTaken);
    CameraSetup setup = SetUpCamera(camera);
    Cull(camera, Frustum::FromMatrix(setup.viewProjection), false, visible);
    Sort(visible);
    RunCameraHook<ComponentHooks::BeforeRender>(camera, "OnBeforeRender");

    // The hooks may have changed the air, the lights or the camera itself.
    const RenderSettings& settings = RenderSettings::Current();
    LightSetup lightSetup = GatherLights(scene);
    // Matrices are taken again, but the visible list is not: a camera moved in OnBeforeRender
    // draws what was culled from its earlier place.
    setup = SetUpCamera(camera);
    bool anyReceiver =
        std::any_of(visible.begin(), visible.end(), [](const DrawItem& d) { return d.source->receiveShadows; });
    // With no visible receiver the shadow pass would change nothing on screen, so it is left out.
    ShadowSetup shadow = anyReceiver ? FitShadow(camera, lightSetup, settings) : ShadowSetup{};
    casters.clear();
    if (shadow.active) {
        Cull(camera, Frustum::FromMatrix(shadow.viewProjection), true, casters);
        Sort(casters);
        Count(casters, true);
    }
    Count(visible, false);
    ++stats.cameras;
    DrawTargets(draw);
    if (draw && setup.rect.width > 0 && setup.rect.height > 0) {
        // Comes before BeginCamera because the shadow pass binds its own framebuffer and viewport.
        if (shadow.active) device->RenderShadowMap(casters, shadow);
        device->BeginCamera(setup);
        device->DrawItems(visible, setup, lightSetup, shadow, settings);
    }
    RunCameraHook<ComponentHooks::AfterRender>(camera, "OnAfterRender");
    // Handles what the AfterRender hooks queued now, so a grab of the frame shows this camera's
    // picture but not the next one's.
    DrawTargets(draw);
}

void GLRenderer::Impl::RenderOnceRenders(Scene& scene, bool draw, size_t& immediatesTaken) {
    // The requests are moved into a separate list, so one made by a hook during the loop does not
    // extend it.
    Camera::TakeOnceRenders(onceRenders);
    for (const Camera::OnceRender& once : onceRenders) {
        Camera* camera = once.camera.Get();
        // Drops requests whose camera is gone, whose target is missing or whose object is
        // inactive. A disabled camera component still passes.
        if (!camera || !once.target || !camera->Owner().ActiveInHierarchy()) continue;
        camera->SetTargetTexture(once.target);
        RenderCamera(*camera, scene, draw, immediatesTaken, true);
        camera->SetTargetTexture(nullptr);
    }
}

GLRenderer::GLRenderer(Window* window) : impl(std::make_unique<Impl>()) { impl->window = window; }
GLRenderer::~GLRenderer() = default;

// The window may be null; the screen size then stays as Graphics has it and the finished frame is
// copied at that same size.
void GLRenderer::RenderCameras(Scene& scene, bool draw) {
    Impl& r = *impl;
    if (r.window) {
        auto [w, h] = r.window->DrawableSize();
        Graphics::SetScreenSize(w, h);
    }
    r.stats = {};
    r.GatherCandidates(scene);
    r.cameras.clear();
    scene.FindComponents(r.cameras);
    // A handful of cameras: an insertion sort keeps equal depths in scene order and needs no scratch buffer.
    for (size_t i = 1; i < r.cameras.size(); ++i)
        for (size_t j = i; j > 0 && r.cameras[j]->Depth() < r.cameras[j - 1]->Depth(); --j)
            std::swap(r.cameras[j], r.cameras[j - 1]);
    Vec2 screen = Graphics::ScreenSize();
    int width = static_cast<int>(screen.x), height = static_cast<int>(screen.y);
    bool drawing = draw && width > 0 && height > 0;
    if (drawing) {
        // Made here rather than in the constructor, so a run that never draws needs no GL context.
        if (!r.device) r.device = std::make_unique<GlDevice>();
        r.device->BeginFrame(width, height, r.window ? r.window->Samples() : kDefaultSamples);
    }
    size_t immediatesTaken = 0;
    r.targetDrawsTaken = 0;
    for (Camera* camera : r.cameras)
        if (camera->IsLive()) r.RenderCamera(*camera, scene, drawing, immediatesTaken);
    r.RenderOnceRenders(scene, drawing, immediatesTaken);
    // Picks up target draws still waiting, such as those queued when no camera rendered.
    r.DrawTargets(drawing);
    if (drawing) {
        auto [windowWidth, windowHeight] = r.window ? r.window->DrawableSize() : std::make_pair(width, height);
        r.device->EndFrame(windowWidth, windowHeight);
    }
    // Cleared last, because the candidates of queued draws refer to their blocks by index until
    // drawing is over.
    Graphics::ClearQueuedDraws();
    Graphics::SetLastFrameStats(r.stats);
}

}  // namespace engine
