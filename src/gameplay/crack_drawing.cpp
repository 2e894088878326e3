#include "gameplay/crack_drawing.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/global_references.h"
#include "game/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "presentation/scene_render.h"
#include "ui/font_renderer.h"
#include "ui/main_buttons.h"
#include "ui/pcf_font.h"
#include "ui/translations.h"

namespace gameplay {

namespace {
constexpr float kDoorSeconds = 0.1f;     // The outline's doors open and close this fast.
constexpr float kPaidBlinkFrom = 0.25f;  // After a cash-in the outline blinks from here...
constexpr float kPaidGoneAfter = 1.0f;   // ... and is gone after this.
constexpr float kPaidBlinksPerSecond = 3.0f;
constexpr float kBarWidth = 0.125f;
constexpr float kOutlineHeight = 0.0078125f;  // 1/128: a sliver over the slab.
constexpr float kSlabHeight = 0.0625f;
constexpr float kFlashPeriod = 0.25f;
constexpr float kFlashOn = 0.125f;
constexpr float kFlashEndsAfter = 0.75f;
const engine::Color kFailColor{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kFilledColor{0.9f, 0.9f, 0.9f, 1.0f};
const engine::Color kTntColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// 0 at a, 1 at b; 0 when the two are the same moment.
float Inverse(float a, float b, float v) {
    if (a == b) return 0.0f;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

float Toward(float r, float v, float k) { return r + (v - r) * k; }

float Fraction(float v) { return v - std::floor(v); }

// The figure whose fall a joint shows: the one walking its lane, else the player.
BiPed* ActiveBiPed(const Crack& crack) {
    if (crack.ground)
        if (BiPed* b = crack.ground->activeBiPed()) return b;
    return BiPed::Instance();
}
}  // namespace

void CrackDrawing::Describe(engine::Type<CrackDrawing>&) {}

float CrackDrawing::ShutterDoorTransitionAmount(const Crack& c, float now) {
    if (c.cashInAtTime > 0.0f) {
        float e = now - c.cashInAtTime;
        if (e > kPaidBlinkFrom && (e > kPaidGoneAfter || Fraction(kPaidBlinksPerSecond * e) > 0.5f)) return 1.0f;
    }
    if (c.currentComboNumber() == 0) return 1.0f;
    const Crack* next = c.next();
    bool nextStepped = next && next->stepCount > 0;
    float r = 1.0f;
    if (c.stepCount > 0) {
        float x = (nextStepped ? next->firstSteppedOnAtTime : now) - c.firstSteppedOnAtTime;
        r = -std::clamp((x - kDoorSeconds) / -kDoorSeconds, 0.0f, 1.0f);
    }
    if (nextStepped && next->comboIndexOnStep == c.comboIndexOnStep)
        r = Toward(r, 0.0f, Inverse(next->firstSteppedOnAtTime, next->firstSteppedOnAtTime + kDoorSeconds, now));
    if (c.loseComboAtTime > 0.0f)
        r = Toward(
            r, 1.0f,
            Inverse(c.loseComboAtTime, c.loseComboAtTime + kDoorSeconds, c.cashInAtTime > 0.0f ? c.cashInAtTime : now));
    if (c.cashInAtTime > 0.0f) r = Toward(r, 0.0f, Inverse(c.cashInAtTime, c.cashInAtTime + kDoorSeconds, now));
    return r;
}

ComboDrawInfo CrackDrawing::GetComboDrawInfo(const Crack& c, float now) {
    ComboDrawInfo info;
    info.transitionAmount = ShutterDoorTransitionAmount(c, now);
    info.number = c.currentPointsValueNumber();
    info.color = c.currentComboColor();
    info.comboNum = c.currentComboNumber();
    info.isFirstPartOfCombo = (info.comboNum - 1) % 3 == 0;
    info.isLastPartOfCombo = info.number > 1;
    return info;
}

bool CrackDrawing::FailFlashOn(float secondsSinceDeath) {
    if (secondsSinceDeath < 0.0f || secondsSinceDeath >= kFlashEndsAfter) return false;
    return std::fmod(secondsSinceDeath, kFlashPeriod) < kFlashOn;
}

void CrackDrawing::OnFrame() {
    Game* g = Game::Instance();
    Ground* lane = g ? g->mainPlayerGround() : nullptr;
    if (!lane) return;
    float now = engine::Time::time;
    for (Crack* c = lane->First(); c; c = c->next()) DrawCrack(*c, now);
}

void CrackDrawing::OnPhysicsStep() {
    Game* g = Game::Instance();
    Ground* lane = g ? g->mainPlayerGround() : nullptr;
    if (!lane) return;
    for (Crack* c = lane->First(); c; c = c->next()) c->UpdateCollision();
}

void CrackDrawing::DrawCrack(Crack& crack, float now) {
    World* w = World::Instance();
    ComboDrawInfo info;
    if (!(w && w->scoreType == World::ScoreType::COLLECTED)) info = GetComboDrawInfo(crack, now);
    DrawOutline(crack, info, now);
    crack.UpdateExplosion();
    DrawJoint(crack);
    DrawSnow(crack);
    DrawPresent(crack);
    DrawCoin(crack);
    DrawCoffee(crack);
}

// The word over a TNT joint: yellow letters on a red joint, trading colours every eighth of a second once the fuse
// is lit. Answers the joint's colour.
const engine::Color* CrackDrawing::DrawTntWarning(const Crack& c) {
    constexpr float kLetterSpacing = 9.0f;  // glyph units between letter centres
    constexpr float kLatinScale = 0.033f;
    constexpr float kChineseScale = 0.023f;
    constexpr int kSimplifiedChinese = 5;
    constexpr float kFirstBlinkOffset = 0.251f;  // starts just past a swap, so an unlit fuse shows red and yellow
    float lit = c.explosionStartedAtTime >= 0.0f ? Game::unscaledTime() - c.explosionStartedAtTime : 0.0f;
    bool swapped = std::fmod(lit + kFirstBlinkOffset, kFlashPeriod) > kFlashOn;
    const engine::Color& letters = swapped ? kFailColor : kTntColor;
    const engine::Color* joint = swapped ? &kTntColor : &kFailColor;

    bool chinese = Translations::currentLanguage() == kSimplifiedChinese;
    struct Letter {
        int codepoint;
        float offset;
    };
    const Letter latin[] = {{'T', -kLetterSpacing}, {'N', 0.0f}, {'T', kLetterSpacing}};
    const Letter hanzi[] = {{0x5371, -kLetterSpacing}, {0x9669, kLetterSpacing}};
    std::span<const Letter> word = chinese ? std::span<const Letter>(hanzi) : std::span<const Letter>(latin);
    PCFFont& font = FontRenderer::Font();
    std::vector<const engine::Mesh*> meshes;
    for (const Letter& l : word) meshes.push_back(font.ReferenceMesh(l.codepoint));
    if (std::find(meshes.begin(), meshes.end(), nullptr) != meshes.end()) return joint;

    float scale = chinese ? kChineseScale : kLatinScale;
    engine::Mat4 base = engine::math::TRS({c.xPos, kSlabHeight, (c.minPos() + c.maxPos()) / 2.0f},
                                          engine::math::Euler(90.0f, 0.0f, 0.0f), engine::Vec3(scale));
    letterBlock.SetColor("_Color", letters);
    for (size_t i = 0; i < word.size(); ++i) {
        const engine::Bounds& bounds = meshes[i]->GetBounds();
        engine::Vec3 shift =
            engine::math::kRight * word[i].offset - bounds.Center() - engine::math::kForward * (bounds.Size().z / 2.0f);
        engine::Mat4 m = base * engine::math::TRS(shift, engine::math::Identity(), engine::Vec3(1.0f));
        SceneRender::DrawMesh(const_cast<MeshAsset*>(meshes[i]), m, font.sharedMaterial_Flyback(), Layers::Ground,
                              nullptr, 0, &letterBlock, true, true);
    }
    return joint;
}

// Half a slab under snow: the drift is authored for the right half and turned round for the left.
void CrackDrawing::DrawSnow(const Crack& c) {
    constexpr float kSnowHeight = 0.0703125f;
    constexpr float kAuthoredLength = 1.3f;
    constexpr float kActivityWidth = 1.4f;
    if (c.snowType == Crack::HalfPaverType::NONE || c.isSafePaver) return;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!refs || !refs->flybackCharacterMaterial) return;
    if (c.snowMeshIndex < 0 || c.snowMeshIndex >= static_cast<int32_t>(refs->SnowMesh.size())) return;
    MeshAsset* mesh = refs->SnowMesh[static_cast<size_t>(c.snowMeshIndex)];
    if (!mesh) return;
    Game* g = Game::Instance();
    bool activity = g && g->currentWorldType() == WorldType::Moxbellow;
    float yaw = c.snowType == Crack::HalfPaverType::LEFT ? 180.0f : 0.0f;
    engine::Mat4 m =
        engine::math::TRS({0.0f, kSnowHeight, c.maxPos() + c.length / 2.0f}, engine::math::Euler(0.0f, yaw, 0.0f),
                          {activity ? kActivityWidth : 1.0f, 1.0f, c.length / kAuthoredLength});
    SceneRender::DrawMesh(mesh, m, refs->flybackCharacterMaterial, Layers::Default);
}

// A present waits on its half of the slab over a coloured shadow, bobbing and turning; once taken it flies into the
// figure and shrinks away in a quarter of a second.
void CrackDrawing::DrawPresent(const Crack& c) {
    constexpr float kShadowHeight = 0.0078125f;
    constexpr float kFlySpeed = 4.0f;
    constexpr float kBobHeight = 0.025f, kBobRate = 3.0f, kRestHeight = 0.1f, kActivityRestHeight = 0.4f;
    constexpr float kSwayDegrees = 30.0f, kSwayRate = 2.5f;
    constexpr float kPresentScale = 0.5f;
    if (c.presentType == Crack::HalfPaverType::NONE) return;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!refs) return;
    Game* g = Game::Instance();
    bool activity = g && g->currentWorldType() == WorldType::Moxbellow;
    float t = engine::Time::time;
    float x0 = (c.presentType == Crack::HalfPaverType::LEFT ? -0.25f : 0.25f) * c.width;
    bool collected = c.presentCollectedAtTime >= 0.0f;
    float d = collected ? t - c.presentCollectedAtTime : 0.0f;
    if (!collected && c.collectedComboState == Crack::CollectComboState::NONE) {
        const std::vector<engine::Color>& colours = refs->PresentShadowColors;
        if (c.customPaverColorIndex >= 0 && c.customPaverColorIndex < static_cast<int32_t>(colours.size()))
            DrawBlock(c, {x0, kShadowHeight, 0.0f}, {c.width / 2.0f, kShadowHeight, c.length},
                      colours[static_cast<size_t>(c.customPaverColorIndex)]);
    }
    if (d >= 1.0f || !refs->PresentMesh || !refs->flybackCharacterMaterial) return;
    float b = std::min(kFlySpeed * d, 1.0f);
    float h = kBobHeight * std::sin(kBobRate * (c.maxPos() + t)) + (activity ? kActivityRestHeight : kRestHeight);
    engine::Vec3 pos{x0, h, c.maxPos() + c.length / 2.0f};
    if (BiPed* player = BiPed::Instance()) pos += (player->pelvisCenter() - pos) * b;
    engine::Quat sway = engine::math::Euler(0.0f, kSwayDegrees * std::sin(kSwayRate * (c.maxPos() + t)), 0.0f);
    engine::Mat4 m = engine::math::TRS(pos, sway, engine::Vec3(kPresentScale * (1.0f - b)));
    SceneRender::DrawMesh(refs->PresentMesh, m, refs->flybackCharacterMaterial, Layers::Default);
}

void CrackDrawing::DrawCoin(const Crack& c) {
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!c.hasCoin || !refs) return;
    MeshAsset* mesh = c.isCoinBag ? refs->CoinBagMesh : refs->CoinMesh;
    if (!mesh || !refs->CoinFlybackMaterial) return;
    SceneRender::DrawMesh(mesh, c.coinPos(), c.coinRotation(), refs->CoinFlybackMaterial, Layers::Default, nullptr, 0,
                          nullptr, false, false);
}

// A coffee stands on the first slab of every few chunks counted from the run's start line; any other coffee slab
// counts as already emptied, so it neither shows nor speeds the walk.
bool CrackDrawing::OffersCoffee(const Crack& c) {
    Game* g = Game::Instance();
    World* w = World::Instance();
    if (!g || !w) return false;
    int32_t base = g->GetDistanceForWorldPosition(0.0f);
    if (g->HasPlayerDied() && w->DistanceReached && w->checkpointLength > 0) {
        int32_t best = w->DistanceReached->Value();
        base = best - Utils::Mod(best, w->checkpointLength);
    }
    int32_t every = w->chunksPerSpeedupTile, chunk = Game::LengthPerChunk();
    if (every < 1 || chunk <= 0) return false;
    int32_t d = g->GetDistanceForWorldPosition(c.maxPos());
    int32_t k = engine::math::WrapSub(engine::math::WrapSub(d, base) / chunk, every);
    return k >= 0 && k % every == 0;
}

void CrackDrawing::DrawCoffee(Crack& c) {
    constexpr float kShrinkSeconds = 0.3f;
    constexpr float kTurnDegreesPerSecond = 180.0f;
    constexpr float kTakenBeforeAnyDeath = 0.01f;
    if (!c.isSpeedupCrack) return;
    Game* g = Game::Instance();
    float now = Game::unscaledTime();
    if (!OffersCoffee(c) && c.collectedSpeedupAtTime < 0.0f) {
        float diedAt = g ? now - g->timeSincePlayerLastDied() : 0.0f;
        c.collectedSpeedupAtTime = std::max(diedAt, kTakenBeforeAnyDeath);
    }
    float u = c.collectedSpeedupAtTime >= 0.0f ? now - c.collectedSpeedupAtTime : 0.0f;
    if (c.collectedSpeedupAtTime >= 0.0f && u >= kShrinkSeconds) return;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!refs || !refs->CoffeeMesh || !refs->flybackCharacterMaterial) return;
    float in = std::clamp(1.0f - u / kShrinkSeconds, 0.0f, 1.0f);
    engine::Vec3 scale = g && g->mainButtons ? g->mainButtons->GetScaleForInAmount(in) : engine::Vec3(in);
    engine::Quat turn = engine::math::Euler(0.0f, kTurnDegreesPerSecond * engine::Time::time, 0.0f);
    engine::Mat4 m = engine::math::TRS(c.coffeePos(), turn, scale);
    SceneRender::DrawMesh(refs->CoffeeMesh, m, refs->flybackCharacterMaterial, Layers::Ground);
}

// Two bars along the sides and, at the two ends of a group, a bar across: they grow in behind a landing and close
// over the group as it pays.
void CrackDrawing::DrawOutline(const Crack& c, const ComboDrawInfo& info, float now) {
    float t = info.transitionAmount;
    if (t <= -1.0f || t >= 1.0f) return;
    float L = c.length, W = c.width;
    float b = kBarWidth;
    if (c.cashInAtTime > 0.0f)
        b = kBarWidth + (W / 2.0f - kBarWidth) * Inverse(c.cashInAtTime, c.cashInAtTime + kDoorSeconds, now);
    const engine::Color& col = info.color;
    if (t < 0.0f) {
        float u = std::clamp(t + 1.0f, 0.0f, 1.0f);
        float m = std::min(b, L / 2.0f);
        for (float side : {1.0f, -1.0f})
            DrawBlock(c, {side * (W / 2.0f - b / 2.0f), kOutlineHeight, 0.0f}, {b, kOutlineHeight, u * L}, col);
        if (info.isFirstPartOfCombo)
            DrawBlock(c, {0.0f, kOutlineHeight, 0.0f}, {W - 2.0f * m, kOutlineHeight, std::min(m, u * L)}, col);
        if (info.isLastPartOfCombo)
            DrawBlock(c, {0.0f, kOutlineHeight, L - m}, {W - 2.0f * m, kOutlineHeight, u * L - (L - m)}, col);
        return;
    }
    float v = 1.0f - t;
    float m = std::min(L / 2.0f, b);
    for (float side : {1.0f, -1.0f})
        DrawBlock(c, {side * (W / 2.0f - b * v / 2.0f), kOutlineHeight, 0.0f}, {b * v, kOutlineHeight, L}, col);
    if (info.isFirstPartOfCombo)
        DrawBlock(c, {0.0f, kOutlineHeight, 0.0f}, {W - 2.0f * v * m, kOutlineHeight, v * m}, col);
    if (info.isLastPartOfCombo)
        DrawBlock(c, {0.0f, kOutlineHeight, L - v * m}, {W - 2.0f * v * m, kOutlineHeight, v * m}, col);
}

// The gap before the slab, coloured when it matters: pale once filled, red and blinking where the figure fell, red
// on a TNT joint until it blows.
void CrackDrawing::DrawJoint(const Crack& c) {
    World* w = World::Instance();
    if (w && w->noPaverDrawing && !w->everIncreasingCheckpointSize && !w->alwaysDrawCracks) return;
    const engine::Color* j = nullptr;
    if (w && w->alwaysDrawCracks) j = &kFilledColor;
    BiPed* b = ActiveBiPed(c);
    bool flash = c.steppedBetweenMeAndPrevious && b && b->hasFallenOver() && FailFlashOn(b->unscaledTimeSinceDeath());
    if (c.crackType == Crack::CrackType::FILLED)
        j = &kFilledColor;
    else if (c.crackType == Crack::CrackType::EXPLOSIVE && !c.hasSpawnedExplosionParticle)
        j = DrawTntWarning(c);
    else if (flash)
        j = &kFailColor;
    if (!j) return;
    const Crack* p = c.prev();
    float g = p ? c.maxPos() - c.minPos() : c.width;
    float across = ((p ? p->width : c.width) + c.width) / 2.0f;
    DrawBlock(c, {0.0f, 0.0f, -g}, {across, kSlabHeight, g}, *j);
}

void CrackDrawing::DrawBlock(const Crack& c, const engine::Vec3& pos, const engine::Vec3& scale,
                             const engine::Color& color) {
    if (!(scale.x >= 0.0f && scale.y >= 0.0f && scale.z >= 0.0f)) return;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!refs || refs->PavementMesh.empty() || !refs->PavementMesh[0] || !refs->levelMaterial) return;
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), {pos.x + c.xPos, pos.y + kSlabHeight, pos.z + c.maxPos()});
    m = glm::scale(m, scale);
    block.SetColor("_Color", color);
    SceneRender::DrawMesh(refs->PavementMesh[0], m, refs->levelMaterial, Layers::World, nullptr, 0, &block, false,
                          true);
}

}  // namespace gameplay
