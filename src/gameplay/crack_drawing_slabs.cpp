// What is drawn on and in place of a slab: the pieces of a collapsing slab, the colour fill of the ever-growing
// worlds, the activity's overlay, and what a slab carries (ice, a present, a coin, a coffee).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/crack_drawing.h"
#include "gameplay/timed_paver_helper.h"
#include "presentation/camera/scene_render.h"

namespace gameplay {

namespace {
constexpr float kSlabHeight = 0.0625f;
// What a slab carries goes where the slab goes: on the level's layer, which the main camera stops drawing once the
// street has flown back behind a menu. On the default layer a coin or a present left behind would hang in front of
// the characters, the badges or the world carousel, wherever a tall screen shows the ground below them.
constexpr int32_t kCarriedLayer = Layers::World;

bool BlinkOn(const Crack& c) {
    BiPed* b = CrackDrawing::ActiveBiPed(c);
    return b && b->hasFallenOver() && CrackDrawing::FailFlashOn(b->unscaledTimeSinceDeath());
}
}  // namespace

// The first group crumbles piece by piece from the moment the slab is trodden on, so that by the collapse the last
// of it goes; the rest of the slab drops whole at the collapse.
float CrackDrawing::TimedPieceDrop(const Crack& c, int32_t group, int32_t j, int32_t n, float now,
                                   const Surroundings& around) {
    constexpr float kLastPieceStartsAt = 0.8f;  // of the collapse time, counted back from the collapse
    if (c.collapsePaverAtTime <= 0.0f) return 0.0f;
    const GlobalReferences* refs = around.refs;
    float speed = refs ? refs->timedPaverFallSpeed : 0.0f;
    float since = now - c.collapsePaverAtTime;
    if (group == 0 && n > 0) {
        float lead = (1.0f - kLastPieceStartsAt * static_cast<float>(j) / static_cast<float>(n)) *
                     (refs ? refs->timedPaverTimeToCollapse : 0.0f);
        since += lead;
    }
    return speed * std::max(0.0f, since);
}

// A collapsing slab is drawn from its template's pieces: it shakes harder as the collapse nears, and its pieces
// drop away into whatever lies beneath.
void CrackDrawing::DrawTimedPieces(Crack& c, float now) {
    const GlobalReferences* refs = around.refs;
    const TimedPaverHelper* helper = c.timedPaverIndex >= 0 ? TimedPaverHelper::OfTemplate(c.timedPaverIndex) : nullptr;
    if (!refs || !helper) return;
    if (c.collapsePaverAtTime <= 0.0f) {
        c.collapseShake = engine::Vec3(0.0f);
    } else if (now < c.collapsePaverAtTime) {
        float toGo = refs->timedPaverTimeToCollapse > 0.0f
                         ? (c.collapsePaverAtTime - now) / refs->timedPaverTimeToCollapse
                         : 0.0f;
        float a = refs->timedPaverShakeCurve.Evaluate(1.0f - toGo) * refs->timedPaverShakeAmount;
        engine::Vec3 q = engine::Random::InsideUnitSphere();
        c.collapseShake = {q.x * a, 0.0f, q.z * a};
    }
    // Neighbouring pieces shake against each other, so the slab judders rather than slides.
    engine::Vec3 shake = c.collapseShake;
    for (int32_t i = 0; i < helper->indexCount(); ++i) {
        shake.x = -shake.x;
        const std::vector<TimedPaverHelper::PaverPiece>& pieces = helper->GetPieces(i);
        int32_t n = static_cast<int32_t>(pieces.size());
        for (int32_t j = 0; j < n; ++j) {
            const TimedPaverHelper::PaverPiece& piece = pieces[static_cast<size_t>(j)];
            float w = TimedPieceDrop(c, i, j, n, now, around);
            float shakeZ = shake.z;
            shake.z = -shake.z;
            if (!piece.mesh || !piece.material) continue;
            engine::Vec3 at{piece.position.x + shake.x + c.xPos, piece.position.y - w + shake.y + kSlabHeight,
                            piece.position.z * c.scale.z - shakeZ + c.maxPos()};
            engine::Vec3 size{piece.scale.x, piece.scale.y, c.scale.z * piece.scale.z};
            engine::Mat4 m = engine::math::TRS(at, engine::math::Identity(), size);
            SceneRender::DrawMesh(const_cast<MeshAsset*>(piece.mesh), m, piece.material, Layers::World);
        }
    }
}

float CrackDrawing::GrowingFillAmount(const Crack& c, float now, const Surroundings& around) {
    constexpr float kFillSeconds = 0.2f;
    constexpr float kStartSlabNear = 0.1f;    // The slab the figure starts on...
    constexpr float kStartSlabBehind = 0.2f;  // ...whose line is this far behind the start...
    constexpr float kStartFillDelay = 0.1f;   // ...fills on its own soon after a reset...
    constexpr float kStartFillRate = 0.6f;    // ...and slowly.
    constexpr float kNothingBehind = 0.3f;    // Slabs behind the start stay bare.
    if (c.crackType == Crack::CrackType::FILLED) return 1.0f;
    Game* g = around.game;
    float s = g ? g->characterSpawnOffsetInChunk() : 0.0f;
    float line = c.maxPos();
    if (line < s - kNothingBehind) return 0.0f;
    if (g && g->HasPlayerDied() && !BlinkOn(c)) return 0.0f;
    float since = 0.0f;
    const Crack* p = c.prev();
    if (p && p->stepCount > 0 && p->explosionStartedAtTime < 0.0f) since = now - p->firstSteppedOnAtTime;
    if (std::abs(line - (s - kStartSlabBehind)) <= kStartSlabNear && g)
        since = (g->unscaledTimeSinceReset() - kStartFillDelay) * kStartFillRate;
    if (since <= 0.0f) return 0.0f;
    return Game::GetDistanceForTime(std::clamp(since / kFillSeconds, 0.0f, 1.0f));
}

// In the worlds whose stretches grow, each slab fills with one of three colours as the figure reaches it.
void CrackDrawing::DrawGrowingFill(const Crack& c, float now) {
    const World* w = around.world;
    const GlobalReferences* refs = around.refs;
    if (!w || !w->everIncreasingCheckpointSize || !refs) return;
    float k = GrowingFillAmount(c, now, around);
    if (k <= 0.0f) return;
    size_t colour = static_cast<size_t>(Utils::Mod(c.crackIndex, 3)) + 1;
    if (colour >= refs->PresentShadowColors.size()) return;
    // A hair above the slab's own top, or the slab would hide it, and below the footstep marks.
    constexpr float kFillLift = 1.0f / 4096.0f;
    DrawBlock(c, {0.0f, kFillLift, 0.0f}, {c.width, kSlabHeight, k * c.length}, refs->PresentShadowColors[colour]);
}

// The activity's slabs stand on coloured plinths; the slabs just trodden on light up.
void CrackDrawing::DrawActivityOverlay(const Crack& c) {
    constexpr float kPlinthHeight = 1.1625f, kLightHeight = 1.0625f;
    constexpr float kPlinthLift = 0.003f, kLightLift = 0.005f;
    constexpr float kPlinthWider = 0.1f, kLightWider = 0.15f, kLonger = 0.004f;
    const GlobalReferences* refs = around.refs;
    if (!around.activity || !refs) return;
    DrawBlock(c, {0.0f, kPlinthLift, 0.0f}, {c.width + kPlinthWider, kPlinthHeight, c.length + kLonger},
              refs->VantoActivityCrackColor);
    if (c.isShowLightCrack)
        DrawBlock(c, {0.0f, kLightLift, 0.0f}, {c.width + kLightWider, kLightHeight, c.length + kLonger},
                  refs->VantoActivityCrackLightColor);
}

// Half a slab under snow: the drift is authored for the right half and turned round for the left.
void CrackDrawing::DrawSnow(const Crack& c) {
    constexpr float kSnowHeight = 0.0703125f;
    constexpr float kAuthoredLength = 1.3f;
    constexpr float kActivityWidth = 1.4f;
    if (c.snowType == Crack::HalfPaverType::NONE || c.isSafePaver) return;
    const GlobalReferences* refs = around.refs;
    if (!refs || !refs->flybackCharacterMaterial) return;
    if (c.snowMeshIndex < 0 || c.snowMeshIndex >= static_cast<int32_t>(refs->SnowMesh.size())) return;
    MeshAsset* mesh = refs->SnowMesh[static_cast<size_t>(c.snowMeshIndex)];
    if (!mesh) return;
    float yaw = c.snowType == Crack::HalfPaverType::LEFT ? 180.0f : 0.0f;
    engine::Mat4 m =
        engine::math::TRS({0.0f, kSnowHeight, c.maxPos() + c.length / 2.0f}, engine::math::Euler(0.0f, yaw, 0.0f),
                          {around.activity ? kActivityWidth : 1.0f, 1.0f, c.length / kAuthoredLength});
    SceneRender::DrawMesh(mesh, m, refs->flybackCharacterMaterial, kCarriedLayer);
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
    const GlobalReferences* refs = around.refs;
    if (!refs) return;
    bool activity = around.activity;
    float t = engine::Time::time;
    float x0 = (c.presentType == Crack::HalfPaverType::LEFT ? -0.25f : 0.25f) * c.width;
    bool collected = c.presentCollectedAtTime >= 0.0f;
    float d = collected ? t - c.presentCollectedAtTime : 0.0f;
    if (!collected && c.collectedComboState == Crack::CollectComboState::NONE) {
        const std::vector<engine::Color>& colours = refs->PresentShadowColors;
        bool known = c.customPaverColorIndex >= 0 && c.customPaverColorIndex < static_cast<int32_t>(colours.size());
        if (activity)
            DrawBlock(c, {x0, kShadowHeight, 0.0f}, {c.width / 2.0f, kShadowHeight, c.length},
                      refs->VantoActivityMissionMeshShadow);
        else if (known)
            DrawBlock(c, {x0, kShadowHeight, 0.0f}, {c.width / 2.0f, kShadowHeight, c.length},
                      colours[static_cast<size_t>(c.customPaverColorIndex)]);
    }
    MeshAsset* mesh = activity && refs->VantoMissionMesh ? refs->VantoMissionMesh : refs->PresentMesh;
    if (d >= 1.0f || !mesh || !refs->flybackCharacterMaterial) return;
    float b = std::min(kFlySpeed * d, 1.0f);
    float h = kBobHeight * std::sin(kBobRate * (c.maxPos() + t)) + (activity ? kActivityRestHeight : kRestHeight);
    engine::Vec3 pos{x0, h, c.maxPos() + c.length / 2.0f};
    if (BiPed* player = BiPed::Instance()) pos += (player->pelvisCenter() - pos) * b;
    engine::Quat sway = engine::math::Euler(0.0f, kSwayDegrees * std::sin(kSwayRate * (c.maxPos() + t)), 0.0f);
    engine::Mat4 m = engine::math::TRS(pos, sway, engine::Vec3(kPresentScale * (1.0f - b)));
    SceneRender::DrawMesh(mesh, m, refs->flybackCharacterMaterial, kCarriedLayer);
}

void CrackDrawing::DrawCoin(const Crack& c) {
    const GlobalReferences* refs = around.refs;
    if (!c.hasCoin || !refs) return;
    MeshAsset* mesh = c.isCoinBag ? refs->CoinBagMesh : refs->CoinMesh;
    if (!mesh || !refs->CoinFlybackMaterial) return;
    SceneRender::DrawMesh(mesh, c.coinPos(), c.coinRotation(), refs->CoinFlybackMaterial, kCarriedLayer, nullptr, 0,
                          nullptr, false, false);
}

// A coffee stands on the first slab of every few chunks counted from the run's start line; any other coffee slab
// counts as already emptied, so it neither shows nor speeds the walk.
bool CrackDrawing::OffersCoffee(const Crack& c, const Surroundings& around) {
    Game* g = around.game;
    const World* w = around.world;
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
    Game* g = around.game;
    float now = Game::unscaledTime();
    if (!OffersCoffee(c, around) && c.collectedSpeedupAtTime < 0.0f) {
        float diedAt = g ? now - g->timeSincePlayerLastDied() : 0.0f;
        c.collectedSpeedupAtTime = std::max(diedAt, kTakenBeforeAnyDeath);
    }
    float u = c.collectedSpeedupAtTime >= 0.0f ? now - c.collectedSpeedupAtTime : 0.0f;
    if (c.collectedSpeedupAtTime >= 0.0f && u >= kShrinkSeconds) return;
    const GlobalReferences* refs = around.refs;
    if (!refs || !refs->CoffeeMesh || !refs->flybackCharacterMaterial) return;
    float in = std::clamp(1.0f - u / kShrinkSeconds, 0.0f, 1.0f);
    engine::Vec3 scale = g ? g->GetScaleForInAmount(in) : engine::Vec3(in);
    engine::Quat turn = engine::math::Euler(0.0f, kTurnDegreesPerSecond * engine::Time::time, 0.0f);
    engine::Mat4 m = engine::math::TRS(c.coffeePos(), turn, scale);
    SceneRender::DrawMesh(refs->CoffeeMesh, m, refs->flybackCharacterMaterial, Layers::Ground);
}

}  // namespace gameplay
