#include "gameplay/crack_drawing.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/challenges.h"
#include "gameplay/crack.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"
#include "presentation/camera/scene_render.h"
#include "ui/text/font_renderer.h"
#include "ui/text/pcf_font.h"
#include "ui/text/translations.h"

namespace gameplay {

namespace {
constexpr float kDoorSeconds = 0.1f;     // The outline's doors open and close this fast.
constexpr float kPaidBlinkFrom = 0.25f;  // After a cash-in the outline blinks from here...
constexpr float kPaidGoneAfter = 1.0f;   // ... and is gone after this.
constexpr float kPaidBlinksPerSecond = 3.0f;
constexpr float kBarWidth = 0.125f;
constexpr float kOutlineHeight = 0.0078125f;  // 1/128: a sliver over the slab.
constexpr float kSlabHeight = 0.0625f;
constexpr float kActivitySlabHeight = 1.0625f;  // The activity's slabs stand on plinths, and so do their joints.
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

// A paid group blinks three times a second from a quarter second on and is gone after a second.
bool PaidAndBlinkedOff(const Crack& c, float now) {
    if (c.cashInAtTime <= 0.0f) return false;
    float e = now - c.cashInAtTime;
    return e > kPaidBlinkFrom && (e > kPaidGoneAfter || Fraction(kPaidBlinksPerSecond * e) > 0.5f);
}

// From -1 to 0 over the first tenth of a second after `since`, held at 0 once `until` (the next slab's moment) came.
float GrowIn(float since, bool untilKnown, float until, float now) {
    float x = (untilKnown ? until : now) - since;
    return -std::clamp((x - kDoorSeconds) / -kDoorSeconds, 0.0f, 1.0f);
}

bool IsFootOf(const Foot* foot, BiPed* b) {
    if (!foot || !b) return false;
    for (const auto& f : b->feet())
        if (f.get() == foot) return true;
    return false;
}

bool BlinkOn(const Crack& c) {
    BiPed* b = CrackDrawing::ActiveBiPed(c);
    return b && b->hasFallenOver() && CrackDrawing::FailFlashOn(b->unscaledTimeSinceDeath());
}
}  // namespace

CrackDrawing::Surroundings CrackDrawing::Surroundings::Now() {
    Surroundings s;
    s.game = Game::Instance();
    s.world = World::Instance();
    s.refs = GlobalReferences::Instance();
    s.activity = s.game && s.game->currentWorldType() == WorldType::Moxbellow;
    s.presents = s.world && s.world->scoreType == World::ScoreType::COLLECTED;
    return s;
}

void CrackDrawing::Describe(engine::Type<CrackDrawing>&) {}

float CrackDrawing::ShutterDoorTransitionAmount(const Crack& c, float now) {
    if (PaidAndBlinkedOff(c, now)) return 1.0f;
    if (c.currentComboNumber() == 0) return 1.0f;
    const Crack* next = c.next();
    bool nextStepped = next && next->stepCount > 0;
    float r = 1.0f;
    if (c.stepCount > 0)
        r = GrowIn(c.firstSteppedOnAtTime, nextStepped, nextStepped ? next->firstSteppedOnAtTime : 0.0f, now);
    if (nextStepped && next->comboIndexOnStep == c.comboIndexOnStep)
        r = Toward(r, 0.0f, Inverse(next->firstSteppedOnAtTime, next->firstSteppedOnAtTime + kDoorSeconds, now));
    if (c.loseComboAtTime > 0.0f)
        r = Toward(
            r, 1.0f,
            Inverse(c.loseComboAtTime, c.loseComboAtTime + kDoorSeconds, c.cashInAtTime > 0.0f ? c.cashInAtTime : now));
    if (c.cashInAtTime > 0.0f) r = Toward(r, 0.0f, Inverse(c.cashInAtTime, c.cashInAtTime + kDoorSeconds, now));
    return r;
}

// A present's outline grows in when it is taken and stays until its stretch pays or fails. The neighbour that
// holds it open is the next present taken, not the next slab landed on.
float CrackDrawing::CollectedComboTransitionAmount(const Crack& c, float now) {
    if (PaidAndBlinkedOff(c, now)) return 1.0f;
    if (c.collectedComboState == Crack::CollectComboState::NONE) return 1.0f;
    const Crack* next = c.next();
    bool nextTaken = next && next->presentCollectedAtTime >= 0.0f;
    float r = 1.0f;
    if (c.presentCollectedAtTime >= 0.0f)
        r = GrowIn(c.presentCollectedAtTime, nextTaken, nextTaken ? next->presentCollectedAtTime : 0.0f, now);
    if (nextTaken)
        r = Toward(r, 0.0f, Inverse(next->presentCollectedAtTime, next->presentCollectedAtTime + kDoorSeconds, now));
    if (c.collectedComboFailed)
        return Toward(
            r, 1.0f,
            Inverse(c.cashInAtTime, c.cashInAtTime + kDoorSeconds, c.cashInAtTime > 0.0f ? c.cashInAtTime : now));
    return r;
}

ComboDrawInfo CrackDrawing::GetComboDrawInfo(const Crack& c, float now, const Surroundings& around) {
    ComboDrawInfo info;
    if (around.presents) {
        info.transitionAmount = CollectedComboTransitionAmount(c, now);
        int32_t state = static_cast<int32_t>(c.collectedComboState);
        info.number = state >= 1 && state <= 3 ? state : 0;
        if (around.game) info.color = around.game->GetColorForCombo(c.collectedComboNumber * 3);
        info.comboNum = c.collectedComboNumber;
        info.isFirstPartOfCombo = info.isLastPartOfCombo = true;
        return info;
    }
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

// Only the figures still about are asked whether they own the foot: a foot that outlived its figure is nobody's.
BiPed* CrackDrawing::ActiveBiPed(const Crack& crack) {
    BiPed* lane = crack.ground ? crack.ground->activeBiPed() : nullptr;
    BiPed* player = BiPed::Instance();
    if (IsFootOf(crack.footThatSteppedOnMe, lane)) return lane;
    if (IsFootOf(crack.footThatSteppedOnMe, player)) return player;
    return lane ? lane : player;
}

void CrackDrawing::OnFrame() {
    Game* g = Game::Instance();
    Ground* lane = g ? g->mainPlayerGround() : nullptr;
    if (lane) DrawLane(*lane, engine::Time::time);
    for (int32_t k = 0; g && k < WendleChallenges::DesiredOpponentCount(); ++k)
        if (Ground* other = g->opponentPlayerGround(k)) DrawLane(*other, engine::Time::time);
}

void CrackDrawing::DrawLane(Ground& lane, float now) {
    if (!lane.First()) return;
    around = Surroundings::Now();
    for (Crack* c = lane.First(); c; c = c->next()) DrawCrack(*c, now);
}

void CrackDrawing::OnPhysicsStep() {
    Game* g = Game::Instance();
    Ground* lane = g ? g->mainPlayerGround() : nullptr;
    if (!lane) return;
    for (Crack* c = lane->First(); c; c = c->next()) c->UpdateCollision();
    for (int32_t k = 0; k < WendleChallenges::DesiredOpponentCount(); ++k)
        if (Ground* other = g->opponentPlayerGround(k))
            for (Crack* c = other->First(); c; c = c->next()) c->UpdateCollision();
}

void CrackDrawing::DrawCrack(Crack& crack, float now) {
    DrawOutline(crack, GetComboDrawInfo(crack, now, around), now);
    crack.UpdateExplosion();
    DrawTimedPieces(crack, now);
    DrawJoint(crack);
    DrawGrowingFill(crack, now);
    DrawActivityOverlay(crack);
    DrawSnow(crack);
    DrawPresent(crack);
    DrawCoin(crack);
    DrawCoffee(crack);
}

std::optional<engine::Color> CrackDrawing::JointColour(const Crack& c, const Surroundings& around) {
    World* w = around.world;
    if (w && w->noPaverDrawing && !w->everIncreasingCheckpointSize && !w->alwaysDrawCracks) return std::nullopt;
    std::optional<engine::Color> j;
    if (w && w->alwaysDrawCracks) j = around.activity && around.refs ? around.refs->VantoActivityCrack : kFilledColor;
    bool flash = c.steppedBetweenMeAndPrevious && BlinkOn(c);
    if (c.crackType != Crack::CrackType::EXPLOSIVE) {
        if (c.crackType == Crack::CrackType::FILLED)
            j = kFilledColor;
        else if (flash)
            j = kFailColor;
    } else if (!c.hasSpawnedExplosionParticle) {
        j = kFailColor;
    }
    if (w && w->scoreType == World::ScoreType::TIMED) {
        // A timed run that is over marks its finishing line, pale and yellow in turn.
        const Crack* next = c.next();
        BiPed* b = ActiveBiPed(c);
        bool atLine = !next || next->isFirstCrackOfCheckpoint;
        if (atLine && b && b->hasFallenOver() && !b->WillAutoRevive()) j = BlinkOn(c) ? kFilledColor : kTntColor;
    }
    return j;
}

// The gap before the slab, coloured when it matters: pale once filled, red and blinking where the figure fell, red
// on a TNT joint until it blows, with the word over it.
void CrackDrawing::DrawJoint(const Crack& c) {
    std::optional<engine::Color> j = JointColour(c, around);
    if (!j) return;
    if (c.crackType == Crack::CrackType::EXPLOSIVE && !c.hasSpawnedExplosionParticle) {
        constexpr float kFirstBlinkOffset = 0.251f;  // just past a swap, so an unlit fuse shows red under yellow
        float lit = c.explosionStartedAtTime >= 0.0f ? Game::unscaledTime() - c.explosionStartedAtTime : 0.0f;
        bool swapped = std::fmod(lit + kFirstBlinkOffset, kFlashPeriod) > kFlashOn;
        DrawTntWarning(c, swapped);
        if (swapped && *j == kFailColor) j = kTntColor;
    }
    const Crack* p = c.prev();
    float g = p ? c.maxPos() - c.minPos() : c.width;
    float across = ((p ? p->width : c.width) + c.width) / 2.0f;
    DrawBlock(c, {0.0f, 0.0f, -g}, {across, around.activity ? kActivitySlabHeight : kSlabHeight, g}, *j);
}

// The word over a TNT joint: yellow letters on a red joint, trading colours every eighth of a second once the fuse
// is lit.
void CrackDrawing::DrawTntWarning(const Crack& c, bool swapped) {
    constexpr float kLetterSpacing = 9.0f;  // glyph units between letter centres
    constexpr float kLatinScale = 0.033f;
    constexpr float kChineseScale = 0.023f;
    constexpr int kSimplifiedChinese = 5;
    bool chinese = Translations::currentLanguage() == kSimplifiedChinese;
    struct Letter {
        int codepoint;
        float offset;
    };
    const Letter latin[] = {{'T', -kLetterSpacing}, {'N', 0.0f}, {'T', kLetterSpacing}};
    const Letter hanzi[] = {{0x5371, -kLetterSpacing}, {0x9669, kLetterSpacing}};
    std::span<const Letter> word = chinese ? std::span<const Letter>(hanzi) : std::span<const Letter>(latin);
    PCFFont& font = FontRenderer::Font();
    const engine::Mesh* meshes[3] = {};
    for (size_t i = 0; i < word.size(); ++i)
        if (!(meshes[i] = font.ReferenceMesh(word[i].codepoint))) return;

    float scale = chinese ? kChineseScale : kLatinScale;
    engine::Mat4 base = engine::math::TRS({c.xPos, kSlabHeight, (c.minPos() + c.maxPos()) / 2.0f},
                                          engine::math::Euler(90.0f, 0.0f, 0.0f), engine::Vec3(scale));
    letterBlock.SetColor("_Color", swapped ? kFailColor : kTntColor);
    for (size_t i = 0; i < word.size(); ++i) {
        const engine::Bounds& bounds = meshes[i]->GetBounds();
        engine::Vec3 shift =
            engine::math::kRight * word[i].offset - bounds.Center() - engine::math::kForward * (bounds.Size().z / 2.0f);
        engine::Mat4 m = base * engine::math::TRS(shift, engine::math::Identity(), engine::Vec3(1.0f));
        SceneRender::DrawMesh(const_cast<MeshAsset*>(meshes[i]), m, font.sharedMaterial_Flyback(), Layers::Ground,
                              nullptr, 0, &letterBlock, true, true);
    }
}

// Two bars along the sides and, at the two ends of a group, a bar across: they grow in behind a landing and close
// over the group as it pays. Where presents are collected only the present's half is framed.
void CrackDrawing::DrawOutline(const Crack& c, const ComboDrawInfo& info, float now) {
    float t = info.transitionAmount;
    if (t <= -1.0f || t >= 1.0f) return;
    float L = c.length, W = c.width;
    float b = kBarWidth;
    if (c.cashInAtTime > 0.0f)
        b = kBarWidth + (W / 2.0f - kBarWidth) * Inverse(c.cashInAtTime, c.cashInAtTime + kDoorSeconds, now);
    bool half = around.presents || around.activity;
    float side = c.presentType == Crack::HalfPaverType::LEFT ? -1.0f : 1.0f;
    const engine::Color& col = info.color;
    auto sideBars = [&](float width, float length) {
        float outer = side * (W / 2.0f - width / 2.0f);
        float inner = half ? side * width / 2.0f : -outer;
        DrawBlock(c, {outer, kOutlineHeight, 0.0f}, {width, kOutlineHeight, length}, col);
        DrawBlock(c, {inner, kOutlineHeight, 0.0f}, {width, kOutlineHeight, length}, col);
    };
    auto crossBar = [&](float width, float z, float depth) {
        float x = half ? side * W / 4.0f : 0.0f;
        DrawBlock(c, {x, kOutlineHeight, z}, {half ? width / 2.0f : width, kOutlineHeight, depth}, col);
    };
    if (t < 0.0f) {
        float u = std::clamp(t + 1.0f, 0.0f, 1.0f);
        float m = std::min(b, L / 2.0f);
        sideBars(b, u * L);
        if (info.isFirstPartOfCombo) crossBar(W - 2.0f * m, 0.0f, std::min(m, u * L));
        if (info.isLastPartOfCombo) crossBar(W - 2.0f * m, L - m, u * L - (L - m));
        return;
    }
    float v = 1.0f - t;
    float m = std::min(L / 2.0f, b);
    sideBars(b * v, L);
    if (info.isFirstPartOfCombo) crossBar(W - 2.0f * v * m, 0.0f, v * m);
    if (info.isLastPartOfCombo) crossBar(W - 2.0f * v * m, L - v * m, v * m);
}

void CrackDrawing::DrawBlock(const Crack& c, const engine::Vec3& pos, const engine::Vec3& scale,
                             const engine::Color& color) {
    if (!(scale.x >= 0.0f && scale.y >= 0.0f && scale.z >= 0.0f)) return;
    const GlobalReferences* refs = around.refs;
    if (!refs || refs->PavementMesh.empty() || !refs->PavementMesh[0] || !refs->levelMaterial) return;
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), {pos.x + c.xPos, pos.y + kSlabHeight, pos.z + c.maxPos()});
    m = glm::scale(m, scale);
    block.SetColor("_Color", color);
    SceneRender::DrawMesh(refs->PavementMesh[0], m, refs->levelMaterial, Layers::World, nullptr, 0, &block, false,
                          true);
}

}  // namespace gameplay
