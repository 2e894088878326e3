#include "ui/screen_fit.h"

#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "game/global_references.h"

void SizeCanvasToAspectRatio::Describe(engine::Type<SizeCanvasToAspectRatio>& type) {
    type.Field("baseSize", &SizeCanvasToAspectRatio::baseSize).Field("scale", &SizeCanvasToAspectRatio::scale);
}

engine::Vec2 SizeCanvasToAspectRatio::SizeFor(float aspect, float s) {
    if (aspect <= 0.0f) return {s, s};
    return aspect > 1.0f ? engine::Vec2(aspect * s, s) : engine::Vec2(s, s / aspect);
}

void SizeCanvasToAspectRatio::OnCreate() {
    reciever.Register([this] { UpdateSize(); });
    UpdateSize();
}

void SizeCanvasToAspectRatio::UpdateSize() {
    float s = baseSize;
    if (GlobalReferences* refs = GlobalReferences::Instance()) {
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

const CanvasAnchor::Placement& CanvasAnchor::PlacementFor(float aspect) const {
    const Placement* chosen = &placement;
    for (const Placement& p : byAspect)
        if (aspect >= p.minAspectRatio) chosen = &p;
    return *chosen;
}

void CanvasAnchor::Place() {
    engine::SceneObject* parent = Owner().Parent();
    SizeCanvasToAspectRatio* canvas = parent ? parent->GetComponent<SizeCanvasToAspectRatio>() : nullptr;
    if (!canvas) return;
    const Placement& p = PlacementFor(Game::aspectRatio());
    engine::Vec2 at = (p.anchor - engine::Vec2(0.5f)) * canvas->Size() + p.offset;
    engine::Vec3 local = Owner().LocalPosition();
    local.x = at.x;
    local.y = at.y;
    Owner().SetLocalPosition(local);
}
