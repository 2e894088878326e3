/*
 * Derives the canvas size from the screen's aspect ratio and places interface objects inside it. A
 * CanvasRect reads its parent's rectangle, applies its anchors and offsets and stores the
 * resulting size, which its own children read in turn; placing does not pass down, so a parent has
 * to be placed before its children. The canvas size and the values chosen by aspect ratio are
 * recomputed through screen change receivers, while the safe area is compared every frame.
 */
#include "ui/screen_fit.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "game/world/global_references.h"

namespace {
// One half, used to split both the canvas size and the stretchable element's middle width about
// the centre.
constexpr float kStretchMidpoint = 0.5f;
}  // namespace

void SizeCanvasToAspectRatio::Describe(engine::Type<SizeCanvasToAspectRatio>& type) {
    type.Field("baseSize", &SizeCanvasToAspectRatio::baseSize)
        .Field("scale", &SizeCanvasToAspectRatio::scale)
        .Field("insertIntermediateCanvasBoundsSetter", &SizeCanvasToAspectRatio::insertIntermediateCanvasBoundsSetter);
}

engine::Vec2 SizeCanvasToAspectRatio::SizeFor(float aspect, float s) {
    // The shorter side gets s: with s at 10, an aspect of 2 gives 20 by 10 and 0.5 gives 10 by 20.
    // An aspect of zero or less falls back to a square, which also avoids the division.
    if (aspect <= 0.0f) return {s, s};
    return aspect > 1.0f ? engine::Vec2(aspect * s, s) : engine::Vec2(s, s / aspect);
}

void SizeCanvasToAspectRatio::OnCreate() {
    reciever.Register([this] { UpdateSize(); });
    // Registering does not run the callback, so the first size is worked out here.
    UpdateSize();
}

// Before the first frame rather than at creation: the scene may still be switching on the children being moved.
void SizeCanvasToAspectRatio::OnStart() {
    if (insertIntermediateCanvasBoundsSetter) InsertSafeAreaPanel();
}

// Puts one panel that follows the safe area between the canvas and its children.
void SizeCanvasToAspectRatio::InsertSafeAreaPanel() {
    engine::SceneObject& canvas = Owner();
    if (canvas.ChildCount() == 0) return;
    // A child that already sets canvas bounds means the panel is there, so a second one is not
    // wrapped round it.
    for (size_t i = 0; i < canvas.ChildCount(); ++i)
        if (canvas.Child(i).GetComponent<SetCanvasBounds>()) return;
    std::vector<engine::SceneObject*> children;
    // Listed before the panel is created under the same canvas, so the panel is not told to become
    // its own child, and moving children does not disturb the loop.
    for (size_t i = 0; i < canvas.ChildCount(); ++i) children.push_back(&canvas.Child(i));
    engine::SceneObject& panel = GetScene()->CreateObject(kSafeAreaName, &canvas);
    panel.SetLayer(canvas.Layer());
    panel.SetLocalPosition(engine::Vec3(0.0f));
    auto& rect = panel.AddComponent<CanvasRect>();
    // Placed now so that it has a size before the objects moved under it ask for their parent's
    // rectangle.
    rect.Place();
    for (engine::SceneObject* child : children) child->SetParent(&panel, false);
    panel.AddComponent<SetCanvasBounds>().panel = &rect;
}

void SizeCanvasToAspectRatio::UpdateSize() {
    float s = baseSize;
    if (GlobalReferences* refs = GlobalReferences::Instance()) {
        // The factors multiply, so a device flagged as both tablet and TV gets both.
        if (Game::isTablet) s *= refs->tabletUIScale;
        if (Game::isTV) s *= refs->tvUIScale;
    }
    size = SizeFor(Game::aspectRatio(), s);
    Owner().SetLocalScale(engine::Vec3(scale));
}

void CanvasAnchor::Placement::Describe(engine::Type<Placement>& type) {
    type.Field("minAspectRatio", &Placement::minAspectRatio)
        .Field("anchor", &Placement::anchor)
        .Field("offset", &Placement::offset);
}

void CanvasAnchor::Describe(engine::Type<CanvasAnchor>& type) {
    type.Field("anchor", &CanvasAnchor::placement).Field("byAspect", &CanvasAnchor::byAspect);
}

// The last matching entry wins, so byAspect must be in rising order. With entries at 1 and 1.5, an
// aspect of 1.6 takes the second, and 0.8 keeps the default placement.
const CanvasAnchor::Placement& CanvasAnchor::PlacementFor(float aspect) const {
    const Placement* chosen = &placement;
    for (const Placement& p : byAspect)
        if (aspect >= p.minAspectRatio) chosen = &p;
    return *chosen;
}

void CanvasAnchor::Place() {
    engine::Vec2 min, max;
    if (!CanvasRect::ParentRect(Owner(), min, max)) return;
    const Placement& p = PlacementFor(Game::aspectRatio());
    // In a parent reaching from -5 to 5, anchor 1 with offset -1 lands at 4.
    engine::Vec2 at = min + p.anchor * (max - min) + p.offset;
    engine::Vec3 local = Owner().LocalPosition();
    local.x = at.x;
    local.y = at.y;
    Owner().SetLocalPosition(local);
}

void CanvasRect::Describe(engine::Type<CanvasRect>& type) {
    type.Field("anchorMin", &CanvasRect::anchorMin)
        .Field("anchorMax", &CanvasRect::anchorMax)
        .Field("offsetMin", &CanvasRect::offsetMin)
        .Field("offsetMax", &CanvasRect::offsetMax)
        .Field("pivot", &CanvasRect::pivot);
}

// Looks only at the direct parent, and a CanvasRect there comes before a canvas. On false, min and
// max are left untouched and callers keep the object where it is.
bool CanvasRect::ParentRect(const engine::SceneObject& child, engine::Vec2& min, engine::Vec2& max) {
    engine::SceneObject* parent = child.Parent();
    if (!parent) return false;
    if (const CanvasRect* rect = parent->GetComponent<CanvasRect>()) {
        rect->LocalRect(min, max);
        return true;
    }
    if (const SizeCanvasToAspectRatio* canvas = parent->GetComponent<SizeCanvasToAspectRatio>()) {
        // The canvas rectangle is centred on its origin: a size of 20 by 10 reaches from (-10, -5)
        // to (10, 5).
        max = canvas->Size() * kStretchMidpoint;
        min = -max;
        return true;
    }
    return false;
}

void CanvasRect::LocalRect(engine::Vec2& min, engine::Vec2& max) const {
    // The pivot sits at the local origin: a width of 4 spans -2 to 2 with pivot 0.5, and 0 to 4
    // with pivot 0. The size is the one stored by the last Place.
    min = -pivot * size;
    max = min + size;
}

void CanvasRect::Place() {
    engine::Vec2 parentMin, parentMax;
    if (!ParentRect(Owner(), parentMin, parentMax)) return;
    engine::Vec2 parentSize = parentMax - parentMin;
    // With a parent from -10 to 10, anchors 0 and 1 and offsets 1 and -1, the edges are -9 and 9,
    // the size is 18 and a pivot of 0.5 lands at 0.
    engine::Vec2 min = parentMin + anchorMin * parentSize + offsetMin;
    engine::Vec2 max = parentMin + anchorMax * parentSize + offsetMax;
    size = max - min;
    engine::Vec2 at = min + pivot * size;
    engine::Vec3 local = Owner().LocalPosition();
    // Depth is kept, and the position is written only when it differs.
    if (local.x != at.x || local.y != at.y) Owner().SetLocalPosition({at.x, at.y, local.z});
}

void SetCanvasBounds::Describe(engine::Type<SetCanvasBounds>& type) { type.Field("panel", &SetCanvasBounds::panel); }

void SetCanvasBounds::ApplySafeArea(Area area) {
    lastSafeArea = area;
    CanvasRect* rect = panel.Get();
    if (!rect) return;
    // The area is used directly as anchors, that is, as fractions of the parent: x 0.05 with width
    // 0.9 spans 0.05 to 0.95.
    rect->anchorMin = {area.x, area.y};
    rect->anchorMax = {area.x + area.width, area.y + area.height};
    rect->Place();
}

void SetCanvasBounds::OnFrame() {
    Area area = ScreenSafeArea();
    if (!(area == lastSafeArea)) ApplySafeArea(area);
}

void RectTransformValuesDependingOnAspectRatio::RectTransformValues::Describe(engine::Type<RectTransformValues>& type) {
    type.Field("minAspectRatio", &RectTransformValues::minAspectRatio)
        .Field("anchorMin", &RectTransformValues::anchorMin)
        .Field("anchorMax", &RectTransformValues::anchorMax)
        .Field("offsetMin", &RectTransformValues::offsetMin)
        .Field("offsetMax", &RectTransformValues::offsetMax)
        .Field("pivot", &RectTransformValues::pivot)
        .Field("eulerAngle", &RectTransformValues::eulerAngle);
}

void RectTransformValuesDependingOnAspectRatio::Describe(
    engine::Type<RectTransformValuesDependingOnAspectRatio>& type) {
    type.Field("rectTransform", &RectTransformValuesDependingOnAspectRatio::rectTransform)
        .Field("values", &RectTransformValuesDependingOnAspectRatio::values);
}

const RectTransformValuesDependingOnAspectRatio::RectTransformValues*
RectTransformValuesDependingOnAspectRatio::ValuesFor(const std::vector<RectTransformValues>& values, float aspect) {
    if (values.empty()) return nullptr;
    // Counts the leading entries below the aspect and takes the last of them, so the list must be
    // in rising order. With 1, 1.5 and 2, an aspect of 1.6 stops at index 2 and takes the 1.5
    // entry; an aspect below the first entry still takes the first.
    size_t stop = 0;
    while (stop < values.size() && values[stop].minAspectRatio < aspect) ++stop;
    return &values[stop == 0 ? 0 : stop - 1];
}

void RectTransformValuesDependingOnAspectRatio::OnCreate() {
    // Without an authored target, the rect on the same object is used.
    if (!rectTransform) rectTransform = GetComponent<CanvasRect>();
    reciever.Register([this] { UpdateValues(); });
}

void RectTransformValuesDependingOnAspectRatio::UpdateValues() {
    CanvasRect* rect = rectTransform.Get();
    const RectTransformValues* v = ValuesFor(values, Game::aspectRatio());
    if (!rect || !v) return;
    rect->anchorMin = v->anchorMin;
    rect->anchorMax = v->anchorMax;
    rect->offsetMin = v->offsetMin;
    rect->offsetMax = v->offsetMax;
    rect->pivot = v->pivot;
    // The assignments above only store values; placing turns them into a size and a position.
    rect->Place();
}

void StretchableUIElement::Describe(engine::Type<StretchableUIElement>& type) {
    type.Field("left", &StretchableUIElement::left)
        .Field("mid", &StretchableUIElement::mid)
        .Field("right", &StretchableUIElement::right)
        .Field("middleWidth", &StretchableUIElement::m_middleWidth);
}

void StretchableUIElement::SetMiddleWidth(float value) {
    if (value == m_middleWidth) return;
    m_middleWidth = value;
    UpdateLayout();
}

void StretchableUIElement::UpdateLayout() {
    // A width of 4 puts the ends at -2 and 2 and stretches the middle to 4 along x. Pieces that
    // are not set are skipped.
    float half = m_middleWidth * kStretchMidpoint;
    if (engine::SceneObject* l = left.Get()) l->SetLocalPosition({-half, 0.0f, 0.0f});
    if (engine::SceneObject* m = mid.Get()) m->SetLocalScale({m_middleWidth, 1.0f, 1.0f});
    if (engine::SceneObject* r = right.Get()) r->SetLocalPosition({half, 0.0f, 0.0f});
}

void SingleOrbisLayer::Describe(engine::Type<SingleOrbisLayer>& type) {
    type.Field("m_LayerIndex", &SingleOrbisLayer::m_LayerIndex);
}
