// The turntable's frame: where every slice stands, the player's own figure among them, the coloured box behind
// every slot, the arrows beside the rows, and the keys that work the screen without a pointer.

#include <algorithm>
#include <cmath>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "gameplay/figure_model.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/scene_render.h"
#include "ui/text/font_renderer.h"
#include "ui/tvos_input_module.h"

namespace {

using ScrollRow = CharacterTurnTable::SliceScrollState;
namespace math = engine::math;

constexpr float kTransitionSpeed = 2.0f;  // Gender and selection-type turns take half a second.
constexpr float kZoomInSpeed = 2.0f;
constexpr float kZoomOutSpeed = 4.0f;
constexpr float kLiftHeight = 12.5f;        // Slices leaving the screen rise this far out of view.
constexpr float kCreateReach = 1.8f;        // Slots from the centre within which a neighbour is shown.
constexpr float kGenderSideHidden = 0.85f;  // Past this much of the turn the side facing away is gone.
constexpr float kAngledWhenForwards = 20.0f;
constexpr float kLiftedZoomCap = 0.99f;
constexpr float kBoxDepth = 0.1f;
constexpr float kRefusalFlashSeconds = 0.5f;
constexpr float kRefusalFlashPeriod = 0.25f;
constexpr float kArrowDepth = 2.0f;
constexpr float kClickVolume = 0.7f;
constexpr const char* kFramePrefix = "Frame_";
constexpr const char* kShownFace = "Frame_Normal";

float ScreenAmount(float menuAmount) { return math::Clamp01((menuAmount - 0.25f) / 0.75f); }

void SetLayerWithChildren(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerWithChildren(object.Child(i), layer);
}

// The level flies away behind the menus and takes its layers out of view; the figure on show stays on the player's
// layer while the characters' screen or the carousel is in (the carousel stands it on the world's little model), and
// goes back to its walking layer otherwise: behind the settings pages it would only peek out between the buttons.
void ShowFigureOnLayer(gameplay::Figure& figure, int layer) {
    for (gameplay::CharacterSlice* s :
         std::initializer_list<gameplay::CharacterSlice*>{&figure.legs(), &figure.body(), &figure.head()})
        if (engine::SceneObject* o = s->gameObject(); o && o->Layer() != layer) SetLayerWithChildren(*o, layer);
}

engine::Quat TurnAboutUp(float degrees) { return glm::angleAxis(glm::radians(degrees), math::kUp); }

// Draws a figure or leaves it undrawn; its bodies go on being simulated either way. The model is built a while
// after the figure, so this is asked again every frame.
void DrawFigure(gameplay::Figure& figure, bool drawn) {
    static std::vector<engine::MeshRenderer*> renderers;
    for (gameplay::CharacterSlice* s :
         std::initializer_list<gameplay::CharacterSlice*>{&figure.legs(), &figure.body(), &figure.head()}) {
        engine::SceneObject* o = s->gameObject();
        if (!o) continue;
        renderers.clear();
        o->GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers)
            if (r->Enabled() != drawn) r->SetEnabled(drawn);
    }
}

}  // namespace

void CharacterTurnTable::UpdateTurntable() {
    Game* game = Game::Instance();
    if (!game || !initialised) return;
    float dt = engine::Time::deltaTime;
    HandleKeys();
    if (Game::isTV) PlaceRemoteSelectables();
    ++frame;
    selectionTypeTransitionAmount = math::MoveTowards(
        selectionTypeTransitionAmount, selectionType == SelectionType::Set ? 1.0f : 0.0f, kTransitionSpeed * dt);
    genderTransitionAmount = math::MoveTowards(
        genderTransitionAmount, Inventory::Instance().BeFemale->Bool() ? 1.0f : 0.0f, kTransitionSpeed * dt);
    float S = ScreenAmount(game->characterSelectMenuAmount);
    float A = ScreenAmount(game->anySelectionMenuWithCharacterInAmount());
    if (S == 0.0f) {
        selectionType = SelectionType::Slice;
        selectionTypeTransitionAmount = 0.0f;
    }
    float along = game->HasEndedGame() ? game->mainMenuCameraLookat().z + 2.0f : game->characterSpawnOffsetInChunk();
    UpdatePosition(math::kForward * along);
    if (buttonsCanvas) buttonsCanvas->SetActive(S > 0.0f && game->IsInCharacterSelect() && !forceHideButtons());
    Pointer pointer = ReadPointer(S);
    bool newPress = pointer.computed && !inputWasOn;
    uint64_t change = Inventory::Instance().ChangeCount();
    if (S > 0.0f || !listCounted || change != listCountedAtChange) {
        listedCount = GetNumCharactersToShowInList(listedUnlockedSlices);
        listCountedAtChange = change;
        listCounted = true;
    }
    if (listedCount != static_cast<int32_t>(characterOrder.size())) SortCharacterOrder();
    if (FontRenderer* counter = unlockCounterText.Get()) counter->numberToInsert = listedUnlockedSlices;
    if (S < 1.0f) hasDoneInitialClickIn = false;
    bool jointsAtStart = SelectedJointsConnected();
    UpdateScrollBounds(newPress);
    ScrollBackToSaved();
    for (int t = 0; t < NumSliceTypes; ++t) UpdateRow(t, pointer, newPress, S, dt);
    AlignDragAnchors(dt);
    PlaceSelectedFigure(S, A, dt);
    if (S > 0.0f) DrawRows(S, dt);
    DrawArrows(S);
    for (int t = 0; t < NumSliceTypes; ++t)
        if (std::abs(Row(t).velocity) > std::abs(Row(lastSliceTypeWithAnyVelocity).velocity) + 0.001f)
            lastSliceTypeWithAnyVelocity = t;
    UpdatePurchaseFlash(S);
    if (buttonsCanvas && buttonsCanvas->ActiveSelf()) {
        UpdateInfoPanel();
        UpdateScreenButtons();
    }
    if (selected) selected->FrameUpdate();
    if (corpse) {
        // The fallen figure stays in the street, and the menus stand right there: under any of them it is not drawn.
        DrawFigure(*corpse, game->anySelectionMenuInAmount() == 0.0f);
        corpse->FrameUpdate();
    }
    PlayClicks(jointsAtStart, S);
    inputWasOn = pointer.computed;
}

// Without a pointer the screen still works: the arrow keys move the whole figure a character at a time, Return
// confirms and Escape goes back.
void CharacterTurnTable::HandleKeys() {
    Game* game = Game::Instance();
    engine::Engine* engine = engine::Engine::Exists() ? &engine::Engine::Instance() : nullptr;
    if (!game || !engine || !game->IsInCharacterSelect() || Game::BlockInput() ||
        game->characterSelectMenuAmount != 1.0f)
        return;
    const engine::Input& input = engine->GetInput();
    // With a remote control Return and the arrows go to the focus, and the focused row or figure answers them.
    const bool remote = TVOSInputModule::current != nullptr;
    if (!remote && input.GetKeyDown(engine::Key::Enter)) PlayPressed();
    // The back button answers Escape itself when the screen has one.
    if (!buttonsCanvas && game->escapePressed()) {
        game->SetEscapePressed(false);
        BackoutFromMenu();
    }
    if (forceHideButtons() || remote) return;
    int step = (input.GetKeyDown(engine::Key::Right) ? 1 : 0) - (input.GetKeyDown(engine::Key::Left) ? 1 : 0);
    if (input.GetKeyDown(engine::Key::Up) || input.GetKeyDown(engine::Key::Down)) ChangeGender();
    if (step == 0) return;
    int32_t base = Row(0).willLandAtIndex();
    for (const ScrollRow& r : scrollStates)
        base = step < 0 ? std::min(base, r.willLandAtIndex()) : std::max(base, r.willLandAtIndex());
    int32_t target = willAllLandAtSameSelection() ? base + step : base;
    target = std::clamp(target, 0, std::max(0, Row(0).maxScrollIndex));
    for (ScrollRow& r : scrollStates) r.ScrollToSelectionIndex(target);
}

// A suggested locked slice blinks in its box, once a second, for as long as the rows rest on it.
void CharacterTurnTable::UpdatePurchaseFlash(float S) {
    bool suggesting = S > 0.0f && !forceHideButtons() && lockedCombinationIndexOfSuggestedPurchase() > 0;
    if (suggesting && charactersAreSettled())
        purchasableFlashingTimer += Game::unscaledDeltaTime();
    else
        purchasableFlashingTimer = 0.0f;
}

bool CharacterTurnTable::SelectedJointsConnected() const {
    if (!selected) return false;
    const gameplay::CharacterRigidbody* body = selected->body().connectFromBody;
    const gameplay::CharacterRigidbody* head = selected->head().connectFromBody;
    return body && head && body->jointIsConnected() && head->jointIsConnected();
}

// The figure clicks together as its slices join and apart as they leave; the first joining after the screen comes
// in is silent, since nothing was picked yet.
void CharacterTurnTable::PlayClicks(bool jointsAtStart, float S) {
    bool jointsNow = SelectedJointsConnected();
    if (jointsNow == jointsAtStart) return;
    if (S == 1.0f && hasDoneInitialClickIn) {
        lastPlayedClickOutAtTime = Game::unscaledTime();
        MainCamera::PlaySound(jointsNow ? clickInSound : clickOutSound, AudioMixerType::UI, kClickVolume);
    }
    if (jointsNow && !hasDoneInitialClickIn) hasDoneInitialClickIn = true;
}

void CharacterTurnTable::PlaceSelectedFigure(float S, float A, float dt) {
    Game* game = Game::Instance();
    // While a dead figure lies in the street and no menu shows the characters, nobody new is made: the next run
    // will.
    if (corpse && S == 0.0f && A == 0.0f) {
        selected.reset();
        return;
    }
    if (!MakeSelectedFigure()) return;
    if (!walkingLayer && selected->legs().gameObject()) walkingLayer = selected->legs().gameObject()->Layer();
    // The badge shop is about this figure too: it stays on show there, wearing what the shop tries on it.
    bool onShow = S > 0.0f || game->worldPreviewAmonut() > 0.0f || game->badgeSelectMenuAmount > 0.0f;
    if (walkingLayer) ShowFigureOnLayer(*selected, onShow ? Layers::Player.Index() : *walkingLayer);
    // After a fall the settings pages stand where the figure would: it would only peek out between the buttons.
    DrawFigure(*selected, onShow || !corpse || A == 0.0f);
    if (selected->legs().HasStartedStepping()) return;
    PoseSelectedSlices(S, A, dt);
}

// The figure on show is made again whenever the rows come to another mix or gender, unless it has walked off.
bool CharacterTurnTable::MakeSelectedFigure() {
    const auto* legs = static_cast<const collection::LegsSliceProperties*>(Row(0).selectedSlice());
    const auto* body = static_cast<const collection::BodySliceProperties*>(Row(1).selectedSlice());
    const auto* head = static_cast<const collection::HeadSliceProperties*>(Row(2).selectedSlice());
    bool female = genderTransitionAmount > 0.5f;
    bool same = selected && &selected->legsProperties() == legs && &selected->bodyProperties() == body &&
                &selected->headProperties() == head && selected->isFemale() == female;
    if (selected && !same && !selected->legs().HasStartedStepping()) selected.reset();
    if (!legs || !body || !head) return false;
    if (selected) return true;
    Game* game = Game::Instance();
    selected = std::make_unique<gameplay::Figure>(*legs, *body, *head, female, gameplay::CharacterType::MainPlayer);
    selected->Create(*GetScene(), origin());
    selected->legs().SetGround(game->mainPlayerGround());
    for (gameplay::CharacterSlice* s :
         std::initializer_list<gameplay::CharacterSlice*>{&selected->legs(), &selected->body(), &selected->head()})
        s->zoomedInAmount = game->IsInCharacterSelect() ? 0.0f : 1.0f;
    return true;
}

// Each slice stands in its row, zoomed towards the camera once its row has come to rest on it, turned for the
// gender switch and lifted while the screen comes in.
void CharacterTurnTable::PoseSelectedSlices(float S, float A, float dt) {
    Game* game = Game::Instance();
    bool female = genderTransitionAmount > 0.5f;
    float u = Game::GetDistanceForTime(genderTransitionAmount);
    bool bothSides = genderTransitionAmount > 0.0f && genderTransitionAmount < 1.0f;
    bool allLanding =
        std::all_of(scrollStates.begin(), scrollStates.end(), [](const ScrollRow& r) { return r.willLandAtSlice(); });
    float lift = game->IsInCharacterSelect() || game->HasPlayerDied()
                     ? kLiftHeight * Game::GetDistanceForTimeHalf(1.0f - A)
                     : 0.0f;
    gameplay::CharacterSlice* slices[] = {&selected->legs(), &selected->body(), &selected->head()};
    engine::Vec3 across = glm::normalize(slicesAxis);
    engine::Vec3 outward = glm::normalize(glm::cross(across, math::kUp));
    for (int t = 0; t < NumSliceTypes; ++t) {
        const ScrollRow& s = Row(t);
        gameplay::CharacterSlice& slice = *slices[t];
        float o = -s.cappedListPosition * S;
        float Z = math::Clamp01((0.5f - std::abs(o)) / 0.49f);
        bool zoomIn = s.willLandAtIndex() == s.selectedIndex && !s.inputTaken && !bothSides &&
                      !(!allLanding && slice.zoomedInAmount < 0.1f);
        float zoom = zoomIn ? std::min(slice.zoomedInAmount + kZoomInSpeed * dt, Z)
                            : std::max(0.0f, std::min(slice.zoomedInAmount - kZoomOutSpeed * dt, Z));
        if (lift > 0.0f) zoom = std::min(zoom, kLiftedZoomCap);
        slice.zoomedInAmount = zoom;
        float theta = (u + (female ? 1.0f : 0.0f)) * 180.0f;
        engine::Vec3 F = origin() + across * o * distanceBetweenCharacters();
        engine::Vec3 K = F - outward * moveSelectedTowardsCameraDistance +
                         math::kUp * distanceBewteenBackLayers * static_cast<float>(t);
        engine::Vec3 r = TurnAboutUp(theta) * engine::Vec3(0.0f, 0.0f, K.z - boxZ());
        engine::Vec3 R{K.x + r.x, K.y + r.y, boxZ() + r.z};
        if (!s.isSelectedUnlocked()) R.x += lockedButtonXPos;
        engine::Vec3 position = R + (F - R) * math::Clamp01(Game::GetDistanceForTime(zoom)) + math::kUp * lift;
        engine::Quat rotation = TurnAboutUp(theta + A * kAngledWhenForwards * zoom);
        bool moved = glm::distance(position, slice.currentBasePosition()) > 1e-5f ||
                     std::abs(glm::dot(rotation, slice.currentBaseRotation())) < 1.0f - 1e-6f;
        if (moved) slice.Rebase(position, rotation);
    }
}

void CharacterTurnTable::DrawRows(float S, float) {
    float u = Game::GetDistanceForTime(genderTransitionAmount);
    for (int t = 0; t < NumSliceTypes; ++t) {
        const ScrollRow& s = Row(t);
        int32_t n = static_cast<int32_t>(s.selectableSlices.size());
        for (int side = 0; side < 2; ++side) {
            if ((side == 0 && u > kGenderSideHidden) || (side == 1 && u < 1.0f - kGenderSideHidden)) continue;
            for (int32_t k = std::max(s.selectedIndex - 1, 0); k <= std::min(s.selectedIndex + 1, n - 1); ++k)
                DrawSlot(t, k, side, (u + static_cast<float>(side)) * 180.0f, S);
        }
        DrawMinimap(t, S);
    }
}

// Thin bars above and below a row show where in the whole list it stands, in the colour of the slot they pass.
// With the slots counted right to left (a negative width) the marker runs the same way as the list.
void CharacterTurnTable::DrawMinimap(int t, float S) {
    const ScrollRow& s = Row(t);
    int32_t n = static_cast<int32_t>(s.selectableSlices.size());
    if (n <= 0) return;
    float D = distanceBetweenCharacters(), L = distanceBetweenLines, spacing = distanceBetweenBackingLayerBoxes;
    float c = s.cappedListPosition;
    // A list of one has nowhere to go: the marker rests at its start.
    float p = n > 1 ? (static_cast<float>(s.selectedIndex) + c) / static_cast<float>(n - 1) : 0.0f;
    float left = -0.5f * D - 0.5f * L, right = 0.5f * D + 0.5f * L;
    if (p < 0.0f) {
        left -= c * D;
        p = 0.0f;
    }
    if (p > 1.0f) {
        right -= c * D;
        p = 1.0f;
    }
    float count = static_cast<float>(n);
    float m = 0.5f / count + (1.0f - 1.0f / count) * p;
    float markerX = left + (right - left) * math::Clamp01(m);
    float width = (right - left) / count;
    const collection::CharacterSliceProperties* under = nullptr;
    int32_t underIndex = 0;
    for (int32_t k = std::max(s.selectedIndex - 1, 0); k <= std::min(s.selectedIndex + 1, n - 1); ++k) {
        float o = -(c + static_cast<float>(s.selectedIndex - k));
        if ((o + 0.5f) * D <= markerX && markerX <= (o - 0.5f) * D && s.selectableSlices[static_cast<size_t>(k)]) {
            under = s.selectableSlices[static_cast<size_t>(k)];
            underIndex = k;
        }
    }
    if (!under) return;
    float rowY = kLiftHeight * Game::GetDistanceForTimeHalf(1.0f - S) + bottomBackingLayerBoxHeight +
                 spacing * static_cast<float>(t);
    float g = Game::GetDistanceForTime(genderTransitionAmount);
    engine::Quat beta = TurnAboutUp((g > 0.5f ? g - 1.0f : g) * 180.0f);
    engine::Color color = BoxColor(t, underIndex);
    float x0 = markerX - 0.5f * width, x1 = markerX + 0.5f * width;
    DrawBox(x0, x1, rowY + 0.5f * spacing - 0.5f * L, rowY + 0.5f * spacing, boxZ(), beta, color);
    DrawBox(x0, x1, rowY - 0.5f * spacing, rowY - 0.5f * spacing + 0.5f * L, boxZ(), beta, color);
}

// A neighbour stands back and a little higher per row, drawn from its model as it rests; the centre column of
// the selected gender is the live figure and is only boxed here.
void CharacterTurnTable::DrawSlot(int t, int32_t k, int side, float theta, float S) {
    const ScrollRow& s = Row(t);
    const collection::CharacterSliceProperties* slice = s.selectableSlices[static_cast<size_t>(k)];
    if (!slice) return;
    float o = -(s.cappedListPosition + static_cast<float>(s.selectedIndex - k));
    if (k != s.selectedIndex && std::abs(o) >= kCreateReach) return;
    float D = distanceBetweenCharacters(), L = distanceBetweenLines, spacing = distanceBetweenBackingLayerBoxes;
    float lift = kLiftHeight * Game::GetDistanceForTimeHalf(1.0f - S);
    float rowY = lift + bottomBackingLayerBoxHeight + spacing * static_cast<float>(t);
    float beta = (Game::GetDistanceForTime(genderTransitionAmount) > 0.5f
                      ? Game::GetDistanceForTime(genderTransitionAmount) - 1.0f
                      : Game::GetDistanceForTime(genderTransitionAmount)) *
                 180.0f;
    bool live = k == s.selectedIndex && side == (genderTransitionAmount > 0.5f ? 1 : 0) && selected;
    if (!live) {
        engine::Vec3 across = glm::normalize(slicesAxis);
        engine::Vec3 outward = glm::normalize(glm::cross(across, math::kUp));
        engine::Vec3 F = origin() + across * o * D;
        engine::Vec3 K = F - outward * moveSelectedTowardsCameraDistance +
                         math::kUp * distanceBewteenBackLayers * static_cast<float>(t);
        engine::Vec3 r = TurnAboutUp(theta) * engine::Vec3(0.0f, 0.0f, K.z - boxZ());
        engine::Vec3 R{K.x + r.x, K.y + r.y + (k == s.selectedIndex ? 0.0f : lift), boxZ() + r.z};
        if (!slice->isUnlocked()) R.x += lockedButtonXPos;
        engine::Quat rotation = TurnAboutUp(theta);
        const gameplay::FigureModel& model = gameplay::FigureModel::Load(slice->GetPathToModelFile(side == 1));
        for (const gameplay::FigureNode& node : model.nodes) {
            if (!node.mesh) continue;
            if (node.name.starts_with(kFramePrefix) && node.name != kShownFace) continue;
            SceneRender::DrawMesh(const_cast<MeshAsset*>(node.mesh), R + rotation * node.position,
                                  rotation * node.rotation, boxMaterial, 0);
        }
    }
    float e = 0.5f * L;
    DrawBox((o + 0.5f) * D + e, (o - 0.5f) * D - e, rowY - 0.5f * spacing + e, rowY + 0.5f * spacing - e, boxZ(),
            TurnAboutUp(beta), BoxColor(t, k));
}

engine::Color CharacterTurnTable::BoxColor(int t, int32_t k) const {
    const ScrollRow& s = Row(t);
    const collection::CharacterSliceProperties* slice = s.selectableSlices[static_cast<size_t>(k)];
    bool premium = slice->characterProperties && !slice->characterProperties->premiumProductName.empty();
    engine::Color c =
        slice->isUnlocked() ? unlockedBackingColor : (premium ? lockedPremiumBackingColor : lockedBackingColor);
    if (!slice->isUnlocked() && k == s.selectedIndex && charactersAreSettled()) {
        float since = Game::unscaledTime() - flashLockedSelectedSlicesFromTime;
        if (since >= 0.0f && since < kRefusalFlashSeconds &&
            std::fmod(since, kRefusalFlashPeriod) < 0.5f * kRefusalFlashPeriod) {
            c = engine::Color{0.2f * (c.r - 1.0f) + 1.0f, 0.2f * c.g, 0.2f * c.b, c.a};
        } else if ((lockedCombinationIndexOfSuggestedPurchase() & (1 << t)) &&
                   purchasableFlashingTimer - std::floor(purchasableFlashingTimer) > 0.5f) {
            c = premium ? suggestedPremiumPurchaseBackingColor : suggestedPurchaseBackingColor;
        }
    }
    if (!backingColorTints.empty()) {
        const engine::Color& tint = backingColorTints[static_cast<size_t>(
            std::clamp<int>(t, 0, static_cast<int>(backingColorTints.size()) - 1))];
        c = engine::Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f};
    }
    if (k == s.selectedIndex && RowHasRemoteFocus(t)) {
        // The remote control's focus: the centre box of the row glows white, breathing once a second, as the
        // buttons' focus frame does.
        const float glow = 0.7f + 0.2f * std::sin(Game::unscaledTime() * 6.2831853f);
        c = engine::Color{c.r + (1.0f - c.r) * glow, c.g + (1.0f - c.g) * glow, c.b + (1.0f - c.b) * glow, 1.0f};
    }
    c.a = 1.0f;
    return c;
}

void CharacterTurnTable::DrawBox(float minX, float maxX, float yMin, float yMax, float zPos, const engine::Quat& rot,
                                 const engine::Color& color) {
    if (!cubeMesh) return;
    engine::Vec3 across = glm::normalize(slicesAxis);
    engine::Vec3 centre =
        across * (0.5f * (minX + maxX)) + engine::Vec3(0.0f, 0.5f * (yMin + yMax), zPos - 0.5f * kBoxDepth);
    centre.x += origin().x;
    engine::Vec3 pivot{origin().x, 0.0f, zPos};
    engine::Vec3 placed = pivot + rot * (centre - pivot);
    // The draw copies the colour, so one block serves every box.
    static engine::MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    engine::Mat4 matrix = math::TRS(placed, rot, engine::Vec3(std::abs(maxX - minX), std::abs(yMax - yMin), kBoxDepth));
    SceneRender::DrawMesh(cubeMesh, matrix, boxMaterial, 0, nullptr, 0, &block, true, true);
}

void CharacterTurnTable::DrawArrows(float S) {
    Game* game = Game::Instance();
    bool showable = game && game->IsInCharacterSelect() && !forceHideButtons();
    bool forceDisable = selectionTypeTransitionAmount >= 0.5f || !game || game->characterSelectMenuAmount <= 0.5f;
    bool everyRowTapped =
        std::all_of(scrollStates.begin(), scrollStates.end(), [](const ScrollRow& r) { return r.isValidTapPress(); });
    float lift = kLiftHeight * Game::GetDistanceForTimeHalf(1.0f - S);
    for (int t = 0; t < NumSliceTypes; ++t) {
        ScrollRow& s = Row(t);
        float height = t < static_cast<int>(arrowHeights.size()) ? arrowHeights[static_cast<size_t>(t)] : 0.0f;
        for (bool left : {true, false}) {
            float sign = left ? 1.0f : -1.0f;
            bool show = left ? s.selectedIndex > 0 : s.selectedIndex < s.maxScrollIndex;
            bool pressed = !everyRowTapped && s.isValidTapPress() && s.startTouchPos.x * -sign > 0.5f;
            engine::Vec3 at = origin() +
                              glm::normalize(slicesAxis) * (distanceBetweenCharacters() * -sign * relativeArrowX) +
                              engine::Vec3(0.0f, lift + height, boxZ() - origin().z + kArrowDepth);
            (left ? s.leftArrowState : s.rightArrowState)
                .UpdateAndDrawArrow(at, pressed, left, show && showable, sliceArrowScale, forceDisable, false);
        }
    }
}
