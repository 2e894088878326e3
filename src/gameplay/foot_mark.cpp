#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/scene/time.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"
#include "presentation/camera/scene_render.h"

namespace gameplay {

namespace {
constexpr float kFadeSeconds = 0.15f;      // The mark fades in after a landing, and out as the other foot comes down.
constexpr float kDeathMarkHeldFor = 1.0f;  // The foot that found the joint keeps its red mark while the fall shows...
constexpr float kDeathMarkFadeSeconds = 0.2f;    // ... and then lets it go this fast.
constexpr float kLostComboFadeSeconds = 0.2f;    // A broken combo's colour drains out of the mark.
constexpr float kGapInset = 1.0f / 1024.0f;      // Not a sliver of mark is left over the joint's gap.
constexpr float kMarkHeight = 129.0f / 2048.0f;  // Just over the slab's top, so it never flickers into it.
constexpr float kMarkWidth = 0.25f;
const engine::Color kOnJointColor{1.0f, 0.0f, 0.0f, 1.0f};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float Foot::MarkAlpha() const {
    float alpha = Clamp01(attachedToGroundForTime() / kFadeSeconds);
    Foot* current = biPed.currentFoot();
    if (current && current != this && current->firstNeededToTouchGroundAtTime >= 0.0f)
        alpha *=
            Clamp01((kFadeSeconds - (engine::Time::time - current->firstNeededToTouchGroundAtTime)) / kFadeSeconds);
    if (biPed.deathType() == BiPed::DeathType::Crack && biPed.footThatCausedDeath() == this)
        alpha = Clamp01((biPed.unscaledTimeSinceDeath() - kDeathMarkHeldFor) / -kDeathMarkFadeSeconds);
    Game* game = Game::Instance();
    if (game && game->playerFadeAmount > 0.0f) alpha *= 1.0f - game->playerFadeAmount;
    return alpha;
}

// Red while the foot lies on the joint ahead, or while it is the foot of the step still being taken.
engine::Color Foot::MarkColor(const Crack* c, float start) const {
    if (!c) return footStepEffectColor;
    World* world = World::Instance();
    bool redAllowed = !(world && world->noRedStepEffect);
    bool onJoint = c->crackType != Crack::CrackType::FILLED && c->IsOverlapping(start + footLength / 2.0f, footLength);
    bool stepping = !biPed.hasGivenUpLiftingCurrentFoot && biPed.currentFoot() == this;
    if (redAllowed && (onJoint || stepping)) return kOnJointColor;
    const Crack* before = c->prevCrack();
    Game* game = Game::Instance();
    if (!before || before->loseComboAtTime <= 0.0f || !game) return footStepEffectColor;
    float k = Clamp01((engine::Time::time - before->loseComboAtTime) / kLostComboFadeSeconds);
    engine::Color plain = game->GetColorForCombo(0);
    return engine::Color::Lerp(footStepEffectColor, plain, k);
}

void Foot::DrawFootStepEffect() {
    if (biPed.isChaser() || biPed.isChallengeOpponent() || footStepEffectPosition < 0.0f || !Lane()) return;
    float alpha = MarkAlpha();
    if (alpha <= 0.0f) return;
    float start = footStepEffectPosition;
    const Crack* c = Lane()->ClosestCrackAfterPosition(start);
    engine::Color color = MarkColor(c, start);
    World* world = World::Instance();
    if (world && world->noStepEffects) return;
    float end = start + footLength;
    float gapStart = end, gapEnd = start;
    if (c && c->crackType != Crack::CrackType::FILLED) {
        gapStart = c->minPos() + kGapInset;
        gapEnd = c->maxPos() - kGapInset;
    }
    DrawEffect(start, std::min(end, gapStart), color, alpha);
    DrawEffect(gapEnd, end, color, alpha);
}

void Foot::DrawEffect(float start, float end, const engine::Color& color, float alpha) {
    if (!(start < end) || alpha <= 0.0f) return;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!refs || !refs->FootStepEffectMesh || !refs->footEffectMaterial) return;
    if (!footStepEffectColourProperties)
        footStepEffectColourProperties = std::make_unique<engine::MaterialPropertyBlock>();
    footStepEffectColourProperties->SetColor("_Color", {color.r, color.g, color.b, 0.0f});
    footStepEffectColourProperties->SetColor("_OutlineColor", {color.r, color.g, color.b, alpha});
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), {initialX, kMarkHeight, start});
    m = glm::scale(m, {kMarkWidth, 1.0f, end - start});
    SceneRender::DrawMesh(refs->FootStepEffectMesh, m, refs->footEffectMaterial, Layers::Player, nullptr, 0,
                          footStepEffectColourProperties.get(), false, true);
}

}  // namespace gameplay
