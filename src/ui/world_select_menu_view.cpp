#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "presentation/camera/scene_render.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/world_select_menu.h"

namespace {

constexpr float kRiseHeight = 10.0f;                // Units the models drop in from as the screen opens.
constexpr float kNeighbourShown = 0.001f;           // Slots off centre at which the next model comes into view.
constexpr float kInfoOffsetDecay = 0.85f;           // Per 1/60 s, without a remote to tilt the info panel.
constexpr float kInfoOffsetScale = 0.1f;            // Of the remote's pull, in canvas units.
constexpr float kInfoLookDepth = 5.0f;              // How far ahead the tilted info panel looks.
constexpr float kInfoSlide = 2.0f;                  // Screen widths the info slides per slot of carousel.
constexpr engine::Vec2 kInfoInsetMin{3.0f, -2.5f};  // The info panel's edges inside its slide, canvas units.
constexpr engine::Vec2 kInfoInsetMax{-3.0f, 5.5f};
constexpr float kTapQuarter = 0.25f;
constexpr float kLockedShade = 0.5f;  // A locked world's light, in red, green and blue.
constexpr float kHalf = 0.5f;

int32_t Value(const InventoryItem* item) { return item ? item->Value() : 0; }

void SetKey(FontRenderer& text, const std::string& key) {
    if (text.translationKey.Key() != key) text.translationKey = TranslationReference(key, false);
}

void SetNumber(FontRenderer& text, int32_t number) {
    if (text.numberToInsert != number) text.numberToInsert = number;
}

void Show(FontRenderer* text, bool show) {
    if (text && text->Owner().ActiveSelf() != show) text->Owner().SetActive(show);
}

// A world's look in the carousel: the middle of its first weather's day, without street lamps or fog.
bool MiddayLook(const World* world, LightingState& out) {
    if (!world || world->weathers.empty()) return false;
    const auto* weather = engine::Resources::Load<LightingSettings::Weather>(world->weathers.front());
    if (!weather || !weather->midday) return false;
    out = weather->midday->settings();
    out.nightLightAmount = 0.0f;
    out.fogColor.a = 0.0f;
    if (!world->IsUnlockedOrIsCurrentChallengeWorld()) {
        out.globalColoring = {out.globalColoring.r * kLockedShade, out.globalColoring.g * kLockedShade,
                              out.globalColoring.b * kLockedShade, 1.0f};
    }
    return true;
}

// Over the table only, whatever the selection says.
bool AnyNewIndicator(int32_t from, int32_t to) {
    to = std::min(to, static_cast<int32_t>(World::worlds().size()));
    for (int32_t i = std::max(from, 0); i < to; ++i)
        if (World* w = WorldSelectMenu::WorldAt(i); w && w->ShouldShowNewIndicator()) return true;
    return false;
}

}  // namespace

bool WorldSelectMenu::lightingState(LightingState& out) const {
    int32_t n = static_cast<int32_t>(World::worlds().size());
    if (n == 0) return false;
    int32_t a = std::clamp(currentSelectedWorld, 0, n - 1);
    int32_t b = std::clamp(currentSelectedWorld + 1, 0, n - 1);
    float t = listPosition;
    if (t < 0.0f) {
        b = a;
        a = std::clamp(currentSelectedWorld - 1, 0, n - 1);
        t += 1.0f;
    }
    LightingState lookA, lookB;
    bool hasA = MiddayLook(WorldAt(a), lookA), hasB = MiddayLook(WorldAt(b), lookB);
    // A world without weather has no look of its own: the carousel shows its neighbour's.
    if (!hasA && !hasB) return false;
    if (!hasA) lookA = lookB;
    if (!hasB) lookB = lookA;
    out = LightingState::Lerp(lookA, lookB, t);
    out.effect = t < kHalf ? lookA.effect : lookB.effect;
    return true;
}

void WorldSelectMenu::UpdateCounter(float ui, bool changed) {
    if (changed)
        if (MeshButton* play = playButton.Get()) play->flashInvertColours = false;
    FontRenderer* counter = worldCounterText.Get();
    if (!counter || (ui <= 0.0f && !changed)) return;
    std::string shown = fmt::format("{} / {}", currentSelectedWorld + 1, WorldCount());
    if (counter->text != shown || counter->translationKey.HasKey()) counter->SetActualText(shown);
}

void WorldSelectMenu::EaseInfoOffset() {
    // No remote control steers the info panel here, so any tilt it had settles back.
    infoContainerUIOffset *= std::pow(kInfoOffsetDecay, Game::unscaledDeltaTime() * 60.0f);
}

void WorldSelectMenu::DrawModel(int32_t index, float slots, float rise) {
    if (!minimapsLoaded) {
        for (const World* w : World::worlds())
            minimapMeshes.push_back(w->minimapMesh.empty() ? nullptr
                                                           : engine::Resources::Load<MeshAsset>(w->minimapMesh));
        minimapsLoaded = true;
    }
    if (index < 0 || index >= static_cast<int32_t>(minimapMeshes.size())) return;
    MeshAsset* mesh = minimapMeshes[static_cast<size_t>(index)];
    World* world = World::worlds()[static_cast<size_t>(index)];
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!mesh || !refs) return;
    engine::Vec3 at = origin() + world->minimapMeshOffset + engine::math::kUp * rise +
                      engine::math::kRight * (slots * distanceBetweenWorlds());
    SceneRender::DrawMesh(mesh, at, engine::math::Identity(), refs->characterMaterial, Layers::Default);
}

void WorldSelectMenu::DrawModels(float models) {
    if (models <= 0.0f) return;
    float rise = kRiseHeight * Game::GetDistanceForTimeHalf(1.0f - models);
    DrawModel(currentSelectedWorld, listPosition, rise);
    if (listPosition > kNeighbourShown) DrawModel(currentSelectedWorld + 1, listPosition - 1.0f, rise);
    if (listPosition < -kNeighbourShown) DrawModel(currentSelectedWorld - 1, listPosition + 1.0f, rise);
}

void WorldSelectMenu::ShowSelectedWorld(float models) {
    MeshButton* play = playButton.Get();
    if (models <= 0.0f) {
        if (play) play->flashInvertColours = false;
        return;
    }
    World* world = WorldAt(currentSelectedWorld);
    if (!world) return;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (FontRenderer* title = worldTitleText.Get()) SetKey(*title, world->title);
    bool unlocked = world->IsUnlocked();
    if (unlocked) {
        bool noPlaysLeft =
            world->isActivityWorldType(world->worldType) && Value(Inventory::Instance().VantoActivityPlayCounts) < 1;
        if (play && noPlaysLeft) {
            play->SetInteractable(false);
        } else if (play) {
            if (refs) play->icon = refs->UIButtonPlayIcon;
            play->SetInteractable(true);
            if (!world->HasBeenSeen()) {
                play->flashInvertColours = true;
                world->SetHasBeenSeen(true);
            }
        }
    } else if (play) {
        if (refs) play->icon = refs->UIButtonLockedIcon;
        play->SetInteractable(false);
        play->flashInvertColours = false;
    }
    FontRenderer* info = worldInfoText.Get();
    if (info) {
        SetKey(*info, unlocked ? world->info : world->unlockRequirement);
        if (!unlocked) SetNumber(*info, world->unlockRequirementInsertNumber);
        Show(info, !info->translationKey.Translation().empty());
    }
    if (FontRenderer* toGo = worldToGoText.Get()) {
        if (!unlocked)
            SetNumber(*toGo, world->unlockRequirementInsertNumber - Value(Inventory::Instance().TotalDistanceReached));
        Show(toGo, !unlocked);
    }
}

void WorldSelectMenu::DrawArrows(float screenX, bool held) {
    engine::SceneObject* canvas = uiCanvas.Get();
    bool shown = canvas && canvas->ActiveInHierarchy();
    if (MeshButton* quick = quickMatchButton.Get())
        if (quick->Owner().ActiveSelf()) quick->Owner().SetActive(false);
    int32_t n = WorldCount();
    bool tapping = held && !inputTaken;
    if (engine::SceneObject* at = leftArrowPos.Get())
        leftSetArrowState.UpdateAndDrawArrow(at->Position(),
                                             tapping && screenX<kTapQuarter, true, currentSelectedWorld> 0,
                                             m_arrowScale, !shown, AnyNewIndicator(0, currentSelectedWorld));
    if (engine::SceneObject* at = rightArrowPos.Get())
        rightSetArrowState.UpdateAndDrawArrow(at->Position(), tapping && screenX > 1.0f - kTapQuarter, false,
                                              currentSelectedWorld < n - 1, m_arrowScale, !shown,
                                              AnyNewIndicator(currentSelectedWorld + 1, n));
}

// The info slides a screen's width per world with the carousel, and a remote's pull tilts it.
void WorldSelectMenu::PlaceInfo() {
    if (CanvasRect* container = worldInfoContainer.Get()) {
        container->anchorMin.x = -kInfoSlide * listPosition;
        container->anchorMax.x = 1.0f - kInfoSlide * listPosition;
    }
    CanvasRect* info = bottomInfo.Get();
    if (!info) return;
    const engine::Vec3& o = infoContainerUIOffset;
    engine::Vec2 pull{kInfoOffsetScale * o.x, kInfoOffsetScale * o.y};
    info->offsetMin = pull + kInfoInsetMin;
    info->offsetMax = pull + kInfoInsetMax;
    engine::Vec3 at = info->Owner().LocalPosition();
    info->Owner().SetLocalPosition({at.x, at.y, 0.0f});
    info->Owner().SetLocalRotation(engine::math::LookRotation(engine::Vec3(o.x, o.y, kInfoLookDepth)));
}
