/*
 * Draws flat widgets as coloured quads through an orthographic camera of the canvas's own, and
 * sends pointer presses to them. OnCreate makes the camera, material and mesh that drawing later
 * uses. OnFrame lays the widgets out and then handles the pointer; OnBeforeCull lays them out
 * again, gathers their quads and draws them as one mesh. The canvases share a list of the enabled
 * ones, which hit tests walk to decide whose widget is on top.
 */
#include "engine/ui/flat_canvas.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "engine/ui/flat_widget.h"

namespace engine {

namespace {

// The canvas camera looks at its quads from this far, between its clip planes.
constexpr float kQuadDistance = 1.0f;
// Every quad faces the canvas camera.
const VertexNormal kFacingViewer = Vec3(0.0f, 0.0f, -1.0f);
constexpr float kNearClip = 0.1f;
constexpr float kFarClip = 10.0f;
// Every camera that sees a layer draws all of its meshes, so each canvas keeps its quads and its camera at a place
// of its own, far from the scene and from every other canvas.
constexpr float kCanvasSpacing = 20000.0f;
constexpr float kCanvasesBelow = -100000.0f;
// Canvases draw after every camera of the scene, in their sorting order.
constexpr float kFirstCanvasDepth = 100.0f;
// The font material's unlit path: vertex colour times the texture's alpha, here the default white.
constexpr float kVertexColorsFont = 2.0f;

std::shared_ptr<FlatFont> font;
int canvasesMade = 0;
// Borrowed pointers: OnEnable adds, while OnDisable and the destructor remove, so an entry does
// not outlive its canvas.
std::vector<FlatCanvas*> liveCanvases;

/// Lays out `object`'s widget, if it has one, and everything below it, in tree order.
void LayoutTree(SceneObject& object, const FlatRect& parentRect, float parentScale, float parentOpacity,
                std::vector<FlatWidget*>* order) {
    // Without an enabled widget these pass through unchanged, so the children are laid out against
    // the nearest enabled widget above.
    FlatRect rect = parentRect;
    float pixelsPerUnit = parentScale;
    float opacity = parentOpacity;
    if (FlatWidget* w = object.GetComponent<FlatWidget>(); w && w->Enabled()) {
        pixelsPerUnit = parentScale * w->scale;
        opacity = parentOpacity * std::clamp(w->alpha, 0.0f, 1.0f);
        // Offset uses the parent's scale and size the widget's own, so scaling grows a widget
        // about its pivot. In a parent 800 wide at x 0 and scale 2, anchor 0.5, offset 10, pivot
        // 0.5, size 100 and own scale 1 give width 200 and x = 400 + 20 - 100 = 320.
        if (!w->stretch) {
            float width = w->size.x * pixelsPerUnit;
            float height = w->size.y * pixelsPerUnit;
            rect = {parentRect.x + w->anchor.x * parentRect.width + w->offset.x * parentScale - w->pivot.x * width,
                    parentRect.y + w->anchor.y * parentRect.height + w->offset.y * parentScale - w->pivot.y * height,
                    width, height};
        }
        w->SetLayout(rect, pixelsPerUnit, opacity);
        // Listed before its children, so a child draws over its parent and a later sibling over an
        // earlier one.
        if (order) order->push_back(w);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (child.ActiveSelf()) LayoutTree(child, rect, pixelsPerUnit, opacity, order);
    }
}

/// Lays out every widget below `root`; with `order`, lists them in drawing order there, in place of what it held.
void LayoutWidgets(SceneObject& root, const FlatRect& screen, std::vector<FlatWidget*>* order) {
    if (order) order->clear();
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i).ActiveSelf()) LayoutTree(root.Child(i), screen, 1.0f, 1.0f, order);
}

}  // namespace

// Drops quads that could not be seen, so a fully hidden canvas ends with an empty list and issues
// no draw.
void FlatDrawList::AddQuad(const FlatRect& rect, const Color& color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
    quads.push_back({rect, color});
}

void FlatCanvas::Describe(Type<FlatCanvas>& type) { type.Field("sortingOrder", &FlatCanvas::sortingOrder); }

void FlatCanvas::SetFont(std::shared_ptr<FlatFont> value) { font = std::move(value); }
const FlatFont* FlatCanvas::Font() { return font.get(); }

FlatCanvas::FlatCanvas() = default;
FlatCanvas::~FlatCanvas() { std::erase(liveCanvases, this); }

void FlatCanvas::OnCreate() {
    Camera* camera = Owner().GetComponent<Camera>();
    if (!camera) camera = &Owner().AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetClear(ClearMode::DepthOnly);
    camera->SetNearClip(kNearClip);
    camera->SetFarClip(kFarClip);
    // The mask is fixed here while drawing reads the layer each time, so the owner's layer has to
    // be set before creation.
    camera->SetCullingMask(1u << Owner().Layer());
    // Looks redundant, but it hands the authored order to the camera as its depth: order 3 gives
    // 103.
    SetSortingOrder(sortingOrder);
    // The fourth canvas made lands at x = 3 * 20000 = 60000. Places repeat after 1000 canvases.
    Vec3 place(kCanvasSpacing * static_cast<float>(canvasesMade++ % 1000), kCanvasesBelow, 0.0f);
    SceneObject* parent = Owner().Parent();
    Owner().SetLocalPosition(parent ? parent->InverseTransformPoint(place) : place);
    material = std::make_unique<Material>("Main");
    material->EnableKeyword("_VERTEXCOLORS_FONT");
    material->SetFloat("_VertexColors", kVertexColorsFont);
    material->SetColor("_Color", Color{1.0f, 1.0f, 1.0f, 1.0f});
    material->SetBlend(BlendMode::Alpha);
    material->SetQueue(Material::kTransparentQueue);
    // With no depth writes or tests, quads at the same distance cover each other by their order in
    // the mesh alone.
    material->SetDepthWrite(false);
    material->SetDepthTest(false);
    material->SetCull(CullMode::Off);
    material->SetName("FlatCanvas");
    mesh = std::make_unique<Mesh>();
}

void FlatCanvas::OnEnable() {
    if (std::find(liveCanvases.begin(), liveCanvases.end(), this) == liveCanvases.end()) liveCanvases.push_back(this);
}

// Dropping the press means the held widget gets no OnPointerUp for it.
void FlatCanvas::OnDisable() {
    std::erase(liveCanvases, this);
    pressed.Reset();
}

void FlatCanvas::SetSortingOrder(int value) {
    sortingOrder = value;
    if (Camera* camera = Owner().GetComponent<Camera>())
        camera->SetDepth(kFirstCanvasDepth + static_cast<float>(sortingOrder));
}

// Starts from 0, so canvases with negative orders alone still give 0.
int FlatCanvas::HighestSortingOrder() {
    int highest = 0;
    for (const FlatCanvas* c : liveCanvases) highest = std::max(highest, c->sortingOrder);
    return highest;
}

FlatRect FlatCanvas::ScreenRect() const {
    Vec2 screen = Graphics::ScreenSize();
    if (Engine::Exists()) {
        const Input& input = Engine::Instance().GetInput();
        if (input.ScreenWidth() > 0) screen = Vec2(input.ScreenWidth(), input.ScreenHeight());
    }
    return {0.0f, 0.0f, screen.x, screen.y};
}

// Lays out first, so the answer does not depend on whether this canvas has had its frame yet. The
// walk runs backwards because the last widget drawn is on top.
FlatWidget* FlatCanvas::WidgetAt(Vec2 pixel) const {
    LayoutWidgets(Owner(), ScreenRect(), &hitOrder);
    for (auto it = hitOrder.rbegin(); it != hitOrder.rend(); ++it)
        if ((*it)->TakesPointer() && (*it)->Rect().Contains(pixel)) return *it;
    return nullptr;
}

bool FlatCanvas::IsOverAnyCanvas(Vec2 pixel) {
    for (const FlatCanvas* c : liveCanvases)
        if (c->Owner().ActiveInHierarchy() && c->WidgetAt(pixel)) return true;
    return false;
}

FlatWidget* FlatCanvas::TopmostWidgetAt(Vec2 pixel) {
    FlatWidget* top = nullptr;
    int topOrder = 0;
    for (const FlatCanvas* c : liveCanvases) {
        if (!c->Owner().ActiveInHierarchy()) continue;
        FlatWidget* w = c->WidgetAt(pixel);
        // The test for no top yet lets a canvas with a negative order win over the initial 0.
        // Between equal orders the canvas enabled earlier keeps its place.
        if (w && (!top || c->sortingOrder > topOrder)) {
            top = w;
            topOrder = c->sortingOrder;
        }
    }
    return top;
}

void FlatCanvas::OnFrame() {
    Layout();
    HandlePointer();
}

void FlatCanvas::Layout() { LayoutWidgets(Owner(), ScreenRect(), nullptr); }

void FlatCanvas::HandlePointer() {
    if (!Engine::Exists()) return;
    const Input& input = Engine::Instance().GetInput();
    Vec2 p = input.PointerPosition();
    bool down = input.GetPointer();
    if (down && !pointerWasDown) {
        // Only the topmost canvas under the pointer takes the press.
        FlatWidget* hit = WidgetAt(p);
        for (const FlatCanvas* other : liveCanvases)
            if (other != this && other->sortingOrder > sortingOrder && other->Owner().ActiveInHierarchy() &&
                other->WidgetAt(p))
                hit = nullptr;
        pressed = hit;
        if (hit) hit->OnPointerDown(p);
    } else if (down && pressed.Get()) {
        pressed->OnPointerDrag(p);
    } else if (!down && pointerWasDown) {
        if (FlatWidget* w = pressed.Get()) {
            // Cleared first, so the handler runs with no press in progress. Its second argument is
            // true only when the release falls on the widget while it is still active.
            pressed.Reset();
            w->OnPointerUp(p, w->Owner().ActiveInHierarchy() && w->Rect().Contains(p));
        }
    }
    // Updated even when nothing was hit, so a press begun elsewhere and dragged on to a widget
    // does not count as a new one.
    pointerWasDown = down;
}

void FlatCanvas::OnBeforeCull() {
    FlatRect screen = ScreenRect();
    if (Camera* camera = Owner().GetComponent<Camera>()) camera->SetOrthographicSize(screen.height * 0.5f);
    drawList.Clear();
    LayoutWidgets(Owner(), screen, &drawOrder);
    for (FlatWidget* w : drawOrder) w->Draw(drawList);
    BuildMesh();
    Vec3 origin = Owner().Position();
    // Moves pixel (0, 0) to the view's upper left: at 800 by 600 the shift is (-400, 300), which
    // puts pixel (400, 300), stored as (400, -300), at the centre.
    Mat4 matrix = glm::translate(Mat4(1.0f), origin + Vec3(-screen.width * 0.5f, screen.height * 0.5f, kQuadDistance));
    if (!drawList.Quads().empty())
        Graphics::DrawMesh(mesh.get(), matrix, material.get(), Owner().Layer(), nullptr, false);
}

void FlatCanvas::BuildMesh() {
    if (drawList.Quads() == drawnQuads) return;
    drawnQuads = drawList.Quads();
    if (!meshData) meshData = std::make_unique<MeshData>();
    MeshData& data = *meshData;
    data.Clear();
    data.positions.reserve(drawnQuads.size() * 4);
    data.normals.reserve(drawnQuads.size() * 4);
    data.colors.reserve(drawnQuads.size() * 4);
    data.uvs.reserve(drawnQuads.size() * 4);
    data.indices.reserve(drawnQuads.size() * 6);
    for (const FlatDrawList::Quad& q : drawnQuads) {
        // y grows downwards on screen and upwards in the camera's view.
        float x0 = q.rect.x, x1 = q.rect.x + q.rect.width, y0 = -q.rect.y, y1 = -(q.rect.y + q.rect.height);
        // Indices count from the quad's first vertex: the second quad starts at 4 and adds 4, 5, 6
        // and 4, 6, 7.
        auto first = static_cast<uint32_t>(data.positions.size());
        for (Vec3 corner : {Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x1, y1, 0), Vec3(x0, y1, 0)}) {
            data.positions.push_back(corner);
            data.normals.push_back(kFacingViewer);
            data.colors.push_back(q.color);
            data.uvs.emplace_back(0.5f, 0.5f);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(first + i);
    }
    // The mesh hands back its former lists, whose storage the next drawing fills.
    mesh->SwapData(data);
}

}  // namespace engine
