// The prize machine as it moves and draws: the camera, the machine's arrival, the claw that holds the figure, the
// wheel, the throw along the runway, the landed capsule and the runway itself.

#include <algorithm>
#include <array>
#include <cmath>

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_launcher_machine.h"
#include "collection/launcher_objects.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/character_slice.h"
#include "gameplay/figure_model.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/scene_render.h"
#include "presentation/sound/sound_collection.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"

using collection::CharacterSliceProperties;
using engine::Quat;
using engine::Vec3;
using gameplay::BiPed;
using gameplay::CharacterRigidbody;
namespace math = engine::math;

namespace {

constexpr Vec3 kClawGrip{0.0f, 0.0f, 0.4f};  // Where on the head the claw holds, in the head's own axes.
constexpr float kClawLiftHeight = 5.0f;
constexpr float kClawArmOpenDegrees = 15.0f;
constexpr float kClawStoppedDistance = 0.2f;
// The vertical part of the gap shrinks to a third before the distance test, so a head hanging
// purely too high or low passes up to about 0.6 units off (0.2 / 0.33), while a sideways gap must
// stay under 0.2.
constexpr float kClawStoppedVerticalScale = 0.33f;
constexpr float kClawStopVolume = 0.7f;
constexpr float kHeadLostDistance = 7.5f;
constexpr float kHeadPullLimit = 1.5f;
constexpr float kFaceForwardShare = 0.3f;
constexpr float kMachineDropHeight = 20.0f;
constexpr float kSlideAside = 50.0f;
constexpr float kFlightHeight = 5.0f;
constexpr float kLandingHeight = 0.1875f;
constexpr float kLimbSpread = 50.0f;
constexpr float kThrowSpin = 50000.0f;  // Sane only under the bodies' angular speed cap.
constexpr float kLandedDamping = 0.985f;
constexpr float kLandingCameraEase = 0.75f;
constexpr float kWedgeDegrees = 60.0f;
constexpr float kWheelSettle = 0.8f;
constexpr float kSpinLoopVolume = 0.3f;
// The count must exceed this, so the colliders turn solid on the fourth clear physics step in a
// row.
constexpr int kClearStepsBeforeSolid = 3;
constexpr int kTilesBehind = 5, kTilesAhead = 3;
constexpr float kTileClearOfMachine = 8.0f;
constexpr float kCoinSpacing = 0.05f;

// Accepts null, and calls SetActive on a change of state alone, so callers may run it every frame.
void Show(engine::SceneObject* o, bool active) {
    if (o && o->ActiveSelf() != active) o->SetActive(active);
}

Vec3 PositionOf(const engine::Ref<engine::SceneObject>& o, const Vec3& fallback) {
    return o ? o->Position() : fallback;
}

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The main shader colours by vertex, so the rarity's column of the texture tints the whole capsule.
engine::Color RarityTint(const TextureAsset* texture, float u) {
    if (!texture || texture->GetImage().Empty()) return kWhite;
    const engine::Image& image = texture->GetImage();
    // Truncates to a column and clamps it: in a texture 32 wide, u = 0.0625 reads column 2, while
    // u = 1 would give 32 and is held at 31.
    int x = std::clamp(static_cast<int>(u * static_cast<float>(image.width)), 0, image.width - 1);
    return image.ColorAt(x, 0);
}

// The grip offset is in head axes, so it is rotated into world space before it is added.
Vec3 GripPoint(const CharacterRigidbody& head) { return head.Position() + head.Rotation() * kClawGrip; }

// Returns `to` itself once within reach, so repeated calls settle exactly on the target without
// overshooting. From 0.3 towards 0 with a step of 0.08 it gives 0.22.
float MoveTowards(float from, float to, float maxDelta) {
    return std::abs(to - from) <= maxDelta ? to : from + std::copysign(maxDelta, to - from);
}

}  // namespace

// --- The camera ---

float CharacterLauncherMachine::currentZFocus() const {
    BiPed* figure = BiPed::Instance();
    // Follows the belly along the runway. A missing figure or a non-finite physics position counts
    // as 0, so a bad value cannot reach the camera.
    float z = figure && figure->belly() ? figure->belly()->centerOfMassPos().z : 0.0f;
    if (!std::isfinite(z)) z = 0.0f;
    // After landing the focus eases from the still moving belly to the tile's position over 0.75
    // s, so the body's last bounces stop moving the camera.
    if (playerLandedOnTile >= 0) {
        float t = Utils::Clamp01((engine::Time::time - playerLandedAtTime) / kLandingCameraEase);
        z = z + (GetPositionForTile(playerLandedOnTile) - z) * Game::GetDistanceForTime(t);
    }
    return z;
}

// Builds the position in layers: default, animated, stage, follow, final. Each blend starts from
// the result so far, so the order is the priority: a later weight of 1 discards everything before
// it. currentCameraLookat uses the same order and weights, and the two must stay in step or the
// view swings during a blend.
Vec3 CharacterLauncherMachine::currentCameraPosition() const {
    Vec3 p = PositionOf(defaultCameraPosition, Owner().Position());
    if (animatedAmountToAnimatableCamera > 0.0f && cameraPosition)
        p = math::Lerp(p, cameraPosition->Position(), Utils::Clamp01(animatedAmountToAnimatableCamera));
    // An active stage camera replaces the position outright, with no weight, but the follow and
    // final blends below still apply on top of it.
    if (LauncherObjects* stage = launcherObjects.Get())
        if (stage->cameraPosition && stage->cameraPosition->ActiveInHierarchy()) p = stage->cameraPosition->Position();
    if (animatedAmountToGroundedCamera > 0.0f) {
        // Of the figure only its z is followed; x and height come from the offset alone, so the
        // flight's arc does not lift the camera.
        Vec3 followed = math::kForward * currentZFocus() + groundedCameraFollowOffset;
        p = math::Lerp(p, followed, Utils::Clamp01(animatedAmountToGroundedCamera));
    }
    if (animatedAmountToFinalCamera > 0.0f && finalCameraPosition)
        p = math::Lerp(p, finalCameraPosition->Position(), Utils::Clamp01(animatedAmountToFinalCamera));
    return p;
}

Vec3 CharacterLauncherMachine::currentCameraLookat() const {
    Vec3 p = PositionOf(defaultCameraLookat, Owner().Position());
    if (animatedAmountToAnimatableCamera > 0.0f && cameraLookat)
        p = math::Lerp(p, cameraLookat->Position(), Utils::Clamp01(animatedAmountToAnimatableCamera));
    if (LauncherObjects* stage = launcherObjects.Get())
        if (stage->cameraLookat && stage->cameraLookat->ActiveInHierarchy()) p = stage->cameraLookat->Position();
    if (animatedAmountToGroundedCamera > 0.0f) {
        // Looks at a point on the runway's centre line at a fixed height, level with the figure's
        // z rather than at the body itself.
        Vec3 followed = math::kForward * currentZFocus() + math::kUp * groundedCameraLookatHeight;
        p = math::Lerp(p, followed, Utils::Clamp01(animatedAmountToGroundedCamera));
    }
    if (animatedAmountToFinalCamera > 0.0f && finalCameraLookat)
        p = math::Lerp(p, finalCameraLookat->Position(), Utils::Clamp01(animatedAmountToFinalCamera));
    return p;
}

// Takes over the main camera once the strike has been stamped with a real time. The requested
// value, -100, is negative too, so the override waits for the physics step that starts the throw.
void CharacterLauncherMachine::UpdateCameraOverride() {
    Game* game = Game::Instance();
    if (!game || !game->IsInLauncherSelect() || hitPlayerAtTime < 0.0f || game->launcherInAmount <= 0.99f) return;
    Vec3 p = currentCameraPosition();
    Vec3 look = currentCameraLookat() - p;
    // Position and target in the same place give no direction to build a rotation from, so this
    // frame sets no override.
    if (glm::length(look) < 1e-4f) return;
    MainCamera::overrideCameraState = {p, math::LookRotation(look, math::kUp), game->defaultFieldOfView, 0.0f, 0.0f};
}

// --- The offer and the machine's arrival ---

void CharacterLauncherMachine::UpdateOffer() {
    Game* game = Game::Instance();
    if (!game) return;
    bool afford = CanAfford();
    for (size_t i = 0; i < purchaseButtons.size(); ++i)
        if (MeshButton* b = purchaseButtons[i].Get()) {
            b->SetInteractable(afford);
            // No video offer can be due while there is no advert to show: the second button always flashes.
            if (i == 1) b->flashInvertColours = afford;
        }
    if (FontRenderer* why = cannotAffordText.Get()) Show(&why->Owner(), !afford && !m_hasStartedLaunch);
    float in = game->launcherInAmount;
    // The threshold depends on the game state: 0.25 is enough while the launcher is selected, but
    // 0.75 is needed otherwise. At an amount of 0.5 the canvas therefore shows in the first case
    // and is hidden in the second.
    bool shown = animatedAmountToAnimatableCamera < 1.0f && !suppressInitialUI &&
                 (game->IsInLauncherSelect() ? in > 0.25f : in > 0.75f) && !m_hasStartedLaunch;
    Show(initialUICanvas.Get(), shown);
    Show(doneUICanvas.Get(), canContinue() && in > 0.99f);
    // Back stays available when no launch runs, and returns during a launch that drew no tile once
    // its figure is in the air, so the player is not held there.
    Show(backUICanvas.Get(), !m_hasStartedLaunch || isStuck());
}

// Hangs the body above its resting place in proportion to how far out the machine is: 0.25 out is
// 5 units up, 0 is in place.
void CharacterLauncherMachine::UpdateMachineBody() {
    if (engine::SceneObject* body = launcherTransform.Get())
        body->SetLocalPosition(math::kUp * kMachineDropHeight * machineAmountOut());
}

// --- The claw ---

void CharacterLauncherMachine::UpdateClaw() {
    Game* game = Game::Instance();
    BiPed* figure = BiPed::Instance();
    CharacterRigidbody* head = figure ? figure->head() : nullptr;
    engine::SceneObject* c = claw.Get();
    if (!game || !c) return;
    float in = game->launcherInAmount;
    // `lift` is 1 with the claw fully up and 0 with it down on the head. While the launcher is
    // selected it falls over the lower half of the amount (0.25 gives 0.5, from 0.5 on it is 0);
    // otherwise it uses the upper half (0.75 gives 0.5, 0.5 gives 1). A transition with the world
    // already in keeps the claw up.
    float lift = game->TransitionWithWorldAlreadyIn() ? 1.0f
                 : game->IsInLauncherSelect()         ? Utils::Clamp01(-2.0f * (in - 0.5f))
                                                      : Utils::Clamp01(-2.0f * (in - 1.0f));
    // Clearing `clawShown` here is what makes the movement sound start again the next time the
    // claw appears.
    if (lift >= 1.0f || !head) {
        Show(c, false);
        clawShown = false;
        return;
    }
    // The claw copies the head's place and turn until the strike is asked for. From then on both
    // stay frozen, so it remains where it let go instead of chasing the thrown figure.
    if (game->IsInLauncherSelect() && hitPlayerAtTime < 0.0f && hitPlayerAtTime != kHitRequested) {
        clawBasePos = head->centerOfMassPos();
        Vec3 u = head->Rotation() * math::kUp, a = head->Rotation() * math::kForward;
        Vec3 flat(u.x, 0.0f, u.z);
        // Two headings are blended. For a head lying down, its up axis laid flat gives the
        // direction; the more upright or upside down it is, the more its forward axis decides,
        // with |up| as the weight. An exactly vertical head has no flat direction, so the claw
        // keeps its former rotation.
        if (glm::length(flat) > 1e-4f) {
            Quat q = math::LookRotation(flat, math::kUp);
            float up = glm::dot(u, math::kUp);
            Vec3 toward = up > 0.0f ? Vec3(-a.x, 0.0f, -a.z) : Vec3(a.x, 0.0f, a.z);
            if (glm::length(toward) > 1e-4f) q = math::Slerp(q, math::LookRotation(toward, u), std::abs(up));
            c->SetRotation(q * math::Euler(Vec3(-90.0f, 90.0f, 0.0f)));
        }
    }
    c->SetPosition(clawBasePos + math::kUp * kClawLiftHeight * Game::GetDistanceForTimeHalf(lift));
    const gameplay::HeadSlice* headSlice = figure->desiredHeadSlice();
    float offset = headSlice ? headSlice->sliceProperties.clawArmAngleOffset : 0.0f;
    // The arms mirror each other by one angle: half lifted they open 7.5 degrees each, plus the
    // offset the worn head slice asks for so that the claw fits its shape.
    float g = lift * kClawArmOpenDegrees + offset;
    if (clawArmLeft) clawArmLeft->SetLocalEuler({-g, 0.0f, 0.0f});
    if (clawArmRight) clawArmRight->SetLocalEuler({g, 0.0f, 0.0f});
    if (!clawShown) {
        Show(c, true);
        clawShown = true;
        if (engine::AudioSource* loop = clawMovementAudioSource.Get()) loop->Play();
    }
    // Happens once, when the claw is nearly down and the held point is close to its mark. The flag
    // ends the movement sound and also lets HoldHead begin to turn the figure forward.
    if (lift <= 0.1f && !hasClawStoppedMoving && headPos) {
        Vec3 d = GripPoint(*head) - headPos->Position();
        d.y *= kClawStoppedVerticalScale;
        if (glm::length(d) < kClawStoppedDistance) {
            hasClawStoppedMoving = true;
            if (engine::AudioSource* loop = clawMovementAudioSource.Get()) loop->Stop();
            MainCamera::PlaySound(clawStopMovingSound, AudioMixerType::UI, kClawStopVolume);
        }
    }
}

// Shifts the active dead figure by the gap between its head's centre of mass and the claw's mark,
// which puts the head there at once instead of leaving HoldHead to pull it over.
void CharacterLauncherMachine::ReturnFigureToClaw() {
    BiPed* figure = BiPed::ActiveDeadInstance();
    Game* game = Game::Instance();
    if (!figure || !figure->head() || !headPos || !game) return;
    game->MoveCorpseBy(headPos->Position() - figure->head()->centerOfMassPos());
}

void CharacterLauncherMachine::HoldHead() {
    Game* game = Game::Instance();
    BiPed* figure = BiPed::Instance();
    CharacterRigidbody* head = figure ? figure->head() : nullptr;
    if (!game || !head || !headPos) return;
    // The hold fades in over the upper half of the machine's arrival: nothing up to 0.5, half
    // strength at 0.75, full at 1. Pull, friction and turning all scale with it.
    float k = Utils::Clamp01((game->launcherInAmount - 0.5f) * 2.0f);
    if (k <= 0.0f) return;
    Vec3 p = GripPoint(*head);
    Vec3 D = headPos->Position() - p;
    // A head more than 7.5 units away is not pulled, as the spring would drag it across the scene.
    // The active dead figure is instead moved to 3 units above the mark, from where the next steps
    // can catch it.
    if (glm::dot(D, D) > kHeadLostDistance * kHeadLostDistance) {
        if (figure == BiPed::ActiveDeadInstance())
            game->MoveCorpseBy(headPos->Position() + math::kUp * 3.0f - head->centerOfMassPos());
        return;
    }
    // Height errors count double, then the whole pull is capped so that distance cannot raise it
    // further. A head 1 unit too low gives 2, cut to 1.5, which at full hold and the default speed
    // is an acceleration of 180.
    Vec3 v(D.x, 2.0f * D.y, D.z);
    if (glm::length(v) > kHeadPullLimit) v = glm::normalize(v) * kHeadPullLimit;
    // Acts at the grip point and not at the centre of mass, so the pull also swings the head to
    // hang from the claw.
    head->AddAccelerationAtPosition(v * (k * pickUpHeadSpeed), p);
    // Friction is raised to the hold's strength so that it fades in with it: 0.8 a step at full
    // hold, about 0.89 at half.
    float f = std::pow(pickUpHeadFriction, k);
    head->SetVelocity(head->Velocity() * f);
    head->SetAngularVelocity(head->AngularVelocity() * f);
    if (hasClawStoppedMoving) {
        // The cap above keeps `r` between 0 and 1. Turning is therefore zero while the head is
        // still pulled at the limit and grows as it settles: at half the limit, 1 - 0.25 leaves
        // three quarters of the strength.
        float r = glm::length(v) / kHeadPullLimit;
        float strength = k * pickUpHeadSpeed * kFaceForwardShare * (1.0f - r * r);
        BiPed::FaceForward(head, strength, math::Identity());
        BiPed::FaceForward(figure->belly(), strength, math::Identity());
    }
}

// --- The throw ---

void CharacterLauncherMachine::Throw() {
    BiPed* figure = BiPed::Instance();
    // Turns the request into a start time inside the physics step and records the belly's position
    // in that same step, so the path begins where the body really is when the clock starts.
    if (hitPlayerAtTime == kHitRequested) {
        hitPlayerAtTime = engine::Time::time;
        startingBellyPos = figure ? figure->bellyCenter() : Vec3(0.0f);
    }
    if (!figure || !figure->belly()) return;
    // Once landed, the figure is no longer steered. Velocity loses 1.5% a step, leaving about 40%
    // after 60 steps, and angular drag shrinks by the same factor.
    if (playerLandedOnTile >= 0) {
        figure->ForAllBodies([](CharacterRigidbody& body) {
            body.SetVelocity(body.Velocity() * kLandedDamping);
            body.SetAngularDrag(body.AngularDrag() * kLandedDamping);
        });
        return;
    }
    if (!m_hasStartedLaunch) return;
    float t = amountThroughJump();
    // Aims a quarter of a tile's spacing past the tile's position, 0.75 units by default, and
    // slightly above the ground.
    Vec3 target =
        math::kForward * (GetPositionForTile(desiredLandingTile) + distancePerTile / 4.0f) + math::kUp * kLandingHeight;
    // The distance share is clamped so the path cannot pass the target, whatever the curve does.
    // The height curve is added on top unclamped, so it must come back to 0 at its end for the
    // figure to arrive at the target.
    Vec3 wanted = startingBellyPos + (target - startingBellyPos) * Utils::Clamp01(jumpDistanceCurve.Evaluate(t)) +
                  math::kUp * kFlightHeight * jumpHeightCurve.Evaluate(t);
    CharacterRigidbody* belly = figure->belly();
    Vec3 delta = wanted - belly->centerOfMassPos();
    // The other bodies start at half the belly's pull and reach the full pull at 5% of the flight,
    // so the belly leads and the rest trails behind at the strike.
    float others = 0.5f + 0.5f * Utils::Clamp01(20.0f * t);
    Vec3 bellyCentre = belly->centerOfMassPos();
    figure->ForAllBodies([&](CharacterRigidbody& body) {
        // Parts that have come off are left to ordinary physics and are not carried to the tile.
        if (!body.IsStillConnectedToRootByJoint()) return;
        body.SetVelocity(body.Velocity() * dragBellyFriction);
        // Gravity would pull the figure below the computed path. Land switches it back on, so
        // every way out of the flight has to go through there or do the same.
        body.SetUseGravity(false);
        // Each body gets the belly's own error rather than one measured from itself, so the figure
        // travels as a whole and is not squeezed into a single point.
        Vec3 force = delta * dragBellySpeed * (&body == belly ? 1.0f : others);
        // Head, feet and forearms are also pushed away from the belly, harder the further out they
        // are, which keeps the limbs spread in the air.
        if (body.IsHead || body.IsFoot || body.name().starts_with("Forearm"))
            force += (body.centerOfMassPos() - bellyCentre) * kLimbSpread;
        body.AddAccelerationAtPosition(force, body.centerOfMassPos());
        // The spin axis is given in world space but the acceleration is applied in the body's own
        // axes, hence the inverse rotation. All three trunk bodies then turn about one shared
        // axis.
        if (body.IsPelvis || body.IsBelly || body.IsHead)
            body.AddRelativeAngularAcceleration(glm::inverse(body.Rotation()) * randomRotation * kThrowSpin);
    });
    if (t >= 1.0f) Land();
}

// Ends the flight once: either a landed tile makes Throw take its damping branch from the next
// step on, or the hit time is cleared. Gravity returns first, in both cases.
void CharacterLauncherMachine::Land() {
    BiPed* figure = BiPed::Instance();
    if (figure) figure->ForAllBodies([](CharacterRigidbody& body) { body.SetUseGravity(true); });
    if (desiredLandingTile < 0) {
        // Nothing was drawn: the figure drops, goes back to the claw, and the player may leave or try again.
        LaunchFinished();
        // Back to the state before the strike: the flight checks turn false and the claw follows
        // the head again.
        hitPlayerAtTime = -1.0f;
        if (engine::Animator* a = animator.Get()) a->Play("Idle");
        return;
    }
    // Set before ShowLandingResult, which looks up the rarity through this field. A tile with no
    // slice still counts as landed on, but unlocks and shows nothing.
    playerLandedOnTile = desiredLandingTile;
    playerLandedAtTime = engine::Time::time;
    if (const CharacterSliceProperties* slice = GetPropsForTile(playerLandedOnTile)) ShowLandingResult(*slice);
}

void CharacterLauncherMachine::ShowLandingResult(const CharacterSliceProperties& slice) {
    // Must be read before Unlock on the next line; afterwards a new slice could not be told from a
    // repeat, and the texts, coins and capsule all depend on this flag.
    gotNewPiece = !slice.isUnlocked();
    slice.Unlock();
    SetTrigger("OpenCapsule");
    if (!gotNewPiece && videoButtons.launchEndedWithoutPiece) videoButtons.launchEndedWithoutPiece();
    unlockedSlice = &slice;
    const collection::CharacterProperties* character = slice.characterProperties;
    // The caption comes from the tile the figure landed on, whatever the wheel said.
    const LaunchType* type = GetLaunchTypeForTile(playerLandedOnTile);
    if (FontRenderer* name = unlockedCharacterText.Get(); name && character) {
        name->translationKey = TranslationReference("Character_" + character->name + "_Name", true);
        Show(&name->Owner(), true);
    }
    if (FontRenderer* amount = unlockedCharacterAmountText.Get()) {
        if (character && gotNewPiece) {
            // Counted after Unlock, so the slice just won is part of the number shown.
            std::array<FormatArg, 2> args{static_cast<int64_t>(character->numSlicesUnlocked()), int64_t{3}};
            amount->SetActualText(Strings::CharacterAmountUnlockedFormating.Formated(args));
        }
        Show(&amount->Owner(), gotNewPiece);
    }
    if (FontRenderer* rarity = unlockedCharacterRarityText.Get()) {
        if (type) {
            rarity->color = type->color;
            rarity->translationKey = type->rarityTranslation;
        }
        Show(&rarity->Owner(), gotNewPiece && type);
    }
    Show(sparklesTransform.Get(), gotNewPiece);
    if (newPieceText) Show(&newPieceText->Owner(), gotNewPiece);
    // A repeat names its coins here already, while PayRepeatCoins pays them later when the
    // animation asks. A launch paid by video gives no coins for a repeat, so the text stays
    // hidden.
    if (FontRenderer* coins = coinsAwardedText.Get()) {
        if (!gotNewPiece && type) coins->SetActualText("+" + std::to_string(type->coinsToAward));
        Show(&coins->Owner(), !gotNewPiece && !isVantoPurchaseLaunch);
    }
    // Reported for a repeat as well as for a new slice. A slice without an inventory item is sent
    // with an empty name.
    const InventoryItem* unlock = slice.unlockedValue();
    LoyaltyReports::Report("ITEM_BOUGHT", {{"item_name", unlock ? unlock->Name() : std::string()},
                                           {"coins_spent", isVantoPurchaseLaunch ? "0" : std::to_string(kLaunchCost)},
                                           {"gatcha", "True"}});
}

// --- The result ---

void CharacterLauncherMachine::UpdateResult(float dt) {
    Game* game = Game::Instance();
    // Waits for a landing and for the machine to be almost fully in; until both hold, nothing of
    // the prize is placed, drawn or paid.
    if (!game || hitPlayerAtTime < 0.0f || playerLandedOnTile < 0 || game->launcherInAmount <= 0.99f) return;
    if (engine::SceneObject* zPos = collectedCapsuleZPos.Get())
        zPos->SetPosition(math::kRight * kSlideAside * machineAmountOut() +
                          math::kForward * GetPositionForTile(playerLandedOnTile));
    if (engine::SceneObject* capsule = collectedCapsulePos.Get()) {
        // Put back to its resting offset every frame before the blend. Without this the blend
        // would start from last frame's result and creep towards the camera even at a constant
        // weight.
        capsule->SetLocalPosition(capsuleOffset);
        if (animatedAmountToFinalCamera > 0.0f && finalCameraPosition) {
            Vec3 shown = finalCameraPosition->Position() + -math::kRight * finalCapsulePositionFromCamera;
            if (Game::aspectRatio() > 1.0f) shown -= math::kUp * finalCapsuleDropInLandscape;
            capsule->SetPosition(math::Lerp(capsule->Position(), shown, animatedAmountToFinalCamera));
        }
    }
    if (unlockedSlice && spawnUnlockedSlice) {
        collectedItemRotation += collectedItemRotationSpeed * dt;
        DrawWonSlice();
    } else {
        // Resets the turn while no slice is on show, so the next one starts from the same angle.
        collectedItemRotation = 0.0f;
    }
    PayRepeatCoins();
}

void CharacterLauncherMachine::DrawWonSlice() {
    engine::SceneObject* at = collectedItemPosition.Get();
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!at || !refs) return;
    // The slice's type picks its height and scale. A type beyond the authored lists falls back to
    // no offset and a scale of 1.
    size_t type = static_cast<size_t>(unlockedSlice->TypeIndex());
    float height = type < typeHeightOffsets.size() ? typeHeightOffsets[type] : 0.0f;
    float scale = type < typeSpawnScales.size() ? typeSpawnScales[type] : 1.0f;
    bool female = Inventory::Instance().BeFemale->Bool();
    const gameplay::FigureModel& model = gameplay::FigureModel::Load(unlockedSlice->GetPathToModelFile(female));
    // The counter runs in half turns, so the default speed of 0.5 makes 90 degrees a second.
    Quat turn = math::AngleAxis(collectedItemRotation * 180.0f, math::kUp);
    if (Game::aspectRatio() > 1.0f) height -= wonSliceDropInLandscape;
    Vec3 base = at->Position() + math::kUp * height;
    // Models stand on their soles; the slice turns about its own middle.
    Vec3 middle{0.0f};
    int drawn = 0;
    for (const gameplay::FigureNode& node : model.nodes)
        if (node.mesh) {
            middle += node.position;
            ++drawn;
        }
    // The middle is the mean position of the nodes with a mesh. A model without any keeps it at
    // zero and avoids a division by zero.
    if (drawn) middle /= static_cast<float>(drawn);
    for (const gameplay::FigureNode& node : model.nodes) {
        if (!node.mesh || node.name.starts_with("Frame_")) continue;
        // Each node is taken relative to the middle, scaled and then turned, so the parts keep
        // their arrangement while the whole slice spins around `base`.
        engine::Mat4 m = math::TRS(base + turn * ((node.position - middle) * scale), turn * node.rotation, Vec3(scale));
        SceneRender::DrawMesh(const_cast<MeshAsset*>(static_cast<const MeshAsset*>(node.mesh)), m,
                              refs->defaultMaterial, 0);
    }
}

// Called every frame while the result shows, and pays at most once: the flag is set before the
// other exits, so a video launch or a missing rarity also uses up the attempt.
void CharacterLauncherMachine::PayRepeatCoins() {
    if (!spawnCoinRewards || gotNewPiece || hasSpawnedCoinReward) return;
    hasSpawnedCoinReward = true;
    if (isVantoPurchaseLaunch) return;
    const LaunchType* type = GetLaunchTypeForTile(playerLandedOnTile);
    Game* game = Game::Instance();
    if (!type || !game) return;
    if (FontRenderer* coins = coinsAwardedText.Get()) coins->SetActualText("+" + std::to_string(type->coinsToAward));
    Vec3 from = PositionOf(collectedItemPosition, Owner().Position()) + math::kRight * 0.5f;
    game->AddCollectedCoin(from, math::Identity(), Coin::Destination::CoinCounter_PostLaunch, type->coinsToAward,
                           kCoinSpacing, false, false, 1);
    VantoCurrentAnalytics::customEventMetrics("CoinGet", {{"Gacha", std::to_string(type->coinsToAward)}});
    LoyaltyReports::Coins(type->coinsToAward, Inventory::Instance().Coins->Value(), "Gacha");
}

// --- The wheel ---

void CharacterLauncherMachine::UpdateWheel(float dt) {
    const float A = rotatedToIndex;
    if (launchTypes.empty()) return;
    // `willLandOnSelection` counts wedges along the wheel's whole turn, not launch types, so
    // passing the same rarity on an earlier round does not stop it. The wheel is caught as soon as
    // its nearest wedge is the drawn one.
    if (startLaunchAtTime >= 0.0f && std::nearbyint(static_cast<double>(A)) == willLandOnSelection) {
        velocity = 0.0f;
        const float W = static_cast<float>(willLandOnSelection);
        // Removes a share of the remaining offset that depends on elapsed time, not on frames. At
        // 1/60 s, 7.4 settles towards 7 as 7.32; two frames of half the length give the same
        // result.
        rotatedToIndex = W + (A - W) * Utils::Clamp01(std::pow(kWheelSettle, 60.0f * dt));
        // The first frame on the drawn wedge stamps the time and selects it; later frames only go
        // on settling.
        if (landedOnSelectedAtTime < 0.0f) {
            landedOnSelectedAtTime = Game::unscaledTime();
            SelectWedge(willLandOnSelection);
        }
    }
    // Friction is applied as an exact integral, so the distance does not depend on the frame rate,
    // and a stop worked out beforehand can hold. With a speed of 5 and friction 0.95, 1/60 s moves
    // the wheel 4.87 wedges and leaves 4.75; the full coast is about 97.5 wedges. Friction must
    // lie strictly between 0 and 1, as its logarithm is the divisor.
    if (velocity != 0.0f) {
        const float lnF = std::log(friction);
        const float g = std::exp(60.0f * dt * lnF);
        const float v = velocity;
        rotatedToIndex += v * (g - 1.0f) / lnF;
        velocity = v * g;
    }
}

void CharacterLauncherMachine::UpdateWheelSoundsAndWedges(float before, float dt) {
    float speed = dt > 0.0f ? std::abs(rotatedToIndex - before) / dt : 0.0f;
    RandomSoundCollectionHelper::PreloadNextClip(spinnerTickSound);
    // Ticks when the nearest wedge changes, halfway between two wedges. A fast frame that crosses
    // several makes a single tick.
    if (std::nearbyint(rotatedToIndex) != std::nearbyint(before)) {
        if (velocity > 0.0f)
            RandomSoundCollectionHelper::PlayNextSound(spinnerTickSound, AudioMixerType::UI, 1.0f);
        else
            MainCamera::PlaySound(spinnerFinalTickSound, AudioMixerType::UI, 1.0f);
    }
    if (engine::AudioSource* loop = wheelSpinAudioSource.Get()) {
        if (speed > 2.0f) {
            if (!loop->IsPlaying()) loop->Play();
            loop->volume =
                MoveTowards(loop->volume, kSpinLoopVolume, 4.0f * dt) * Utils::Clamp01((speed - 0.001f) / 0.499f);
            // The pitch climbs from about 1 to 1.75 at 30 wedges a second; at 15 it is about 1.32.
            loop->pitch = std::pow(1.75f, Utils::Clamp01((speed - 0.01f) / 29.99f));
        } else if (loop->IsPlaying()) {
            // Below the threshold the loop fades out before it stops, which from full volume takes
            // 0.06 s and avoids a hard cut.
            loop->volume = MoveTowards(loop->volume, 0.0f, 5.0f * dt);
            loop->pitch = 1.0f;
            if (loop->volume <= 0.0f) loop->Stop();
        }
    }
    engine::SceneObject* hub = baseThing.Get();
    if (!hub || !wedgeMaterial || launchTypes.empty()) return;
    const int32_t c = static_cast<int32_t>(std::nearbyint(rotatedToIndex));
    // Draws the nearest wedge and one on each side. At a turn of 7.25 these are wedges 6, 7 and 8,
    // at 75, 15 and -45 degrees; the inverted mesh can replace the middle one alone.
    for (int32_t i = -1; i <= 1; ++i) {
        const LaunchType& type = launchTypes[static_cast<size_t>(WedgeTypeIndexForRotation(static_cast<float>(c + i)))];
        MeshAsset* mesh =
            i == 0 && shouldSelectedBeInverted && type.wedgeMeshInverted ? type.wedgeMeshInverted : type.wedgeMesh;
        if (!mesh) continue;
        float angle = (rotatedToIndex - static_cast<float>(c + i)) * kWedgeDegrees;
        SceneRender::DrawMesh(
            mesh, hub->LocalToWorld() * math::TRS(Vec3(0.0f), math::AngleAxis(angle, math::kRight), Vec3(1.0f)),
            wedgeMaterial, 0);
    }
}

// --- The runway ---

void CharacterLauncherMachine::DrawRunway() {
    Game* game = Game::Instance();
    if (!game || game->launcherInAmount <= 0.5f || game->TransitionWithWorldAlreadyIn() || !tileMesh) return;
    CalculateTilePositions();
    if (!greyPropertyBlock) greyPropertyBlock = std::make_unique<engine::MaterialPropertyBlock>();
    if (!capsuleUVoffset) capsuleUVoffset = std::make_unique<engine::MaterialPropertyBlock>();
    greyPropertyBlock->SetColor("_Color", greyTileColor);
    GlobalReferences* refs = GlobalReferences::Instance();
    MaterialAsset* plain = refs ? refs->defaultMaterial : nullptr;
    const float machineZ = Owner().Position().z;
    // The drawn window follows the camera's tile, from 5 behind to 3 ahead, so the cost stays the
    // same however long the runway is.
    const int32_t m = GetTileForPosition(MainCamera::InstancePos().z);
    const Vec3 aside = math::kRight * kSlideAside * machineAmountOut();
    for (int32_t tile = m - kTilesBehind; tile <= m + kTilesAhead; ++tile) {
        const float z = GetPositionForTile(tile);
        // Leaves the ground around the machine free, and drops indices outside the runway before
        // they are used to look up a slice.
        if (z - machineZ <= kTileClearOfMachine || tile < 0 || tile >= NumTiles()) continue;
        const Vec3 at = aside + math::kForward * z;
        engine::Mat4 tileMatrix =
            math::TRS(at + math::kUp * 0.125f, math::Identity(), Vec3(tileWidth, 0.125f, distancePerTile - 0.0625f));
        const CharacterSliceProperties* slice = GetPropsForTile(tile);
        if (!slice) {
            SceneRender::DrawMesh(tileMesh, tileMatrix, plain, 0, nullptr, 0, greyPropertyBlock.get());
            continue;
        }
        const LaunchType* type = GetLaunchTypeForTile(tile);
        bool locked = !slice->isUnlocked();
        bool landed = tile == playerLandedOnTile;
        // Landing unlocks the slice at once, so `locked` alone would swap a newly won capsule for
        // a coin capsule as it opens. The landed test keeps the slice capsule on show.
        bool sliceCapsule = locked || (landed && gotNewPiece);
        // Rarity 3 uses the column at 2/32 = 0.0625. Coin capsules use offset 0 and plain white.
        float x = sliceCapsule && type ? static_cast<float>(type->rarity - 1) / 32.0f : 0.0f;
        capsuleUVoffset->SetVector("_MainTex_ST", {1.0f, 1.0f, x, 0.0f});
        capsuleUVoffset->SetColor("_Color", sliceCapsule ? RarityTint(capsuleRarityTexture, x) : kWhite);
        size_t kind = static_cast<size_t>(slice->TypeIndex());
        MeshAsset* bottom = sliceCapsule ? (kind < bottomCapsuleMeshes.size() ? bottomCapsuleMeshes[kind] : nullptr)
                                         : bottomCoinCapsuleMesh;
        MeshAsset* top =
            sliceCapsule ? (kind < topCapsuleMeshes.size() ? topCapsuleMeshes[kind] : nullptr) : topCoinCapsuleMesh;
        engine::Mat4 bottomAt = math::TRS(at + capsuleOffset, math::Identity(), Vec3(1.0f));
        engine::Mat4 topAt = bottomAt;
        // The landed capsule's halves take their places from the animated objects, so it can open
        // and move to the camera; the others stand closed on their tiles.
        if (landed && collectedCapsuleBottom && collectedCapsuleTop) {
            bottomAt = collectedCapsuleBottom->LocalToWorld();
            topAt = collectedCapsuleTop->LocalToWorld();
        }
        if (bottom) SceneRender::DrawMesh(bottom, bottomAt, wedgeMaterial, 0, nullptr, 0, capsuleUVoffset.get());
        if (top) SceneRender::DrawMesh(top, topAt, wedgeMaterial, 0, nullptr, 0, capsuleUVoffset.get());
        // Follows the lock alone, so the tile under a newly won slice turns plain while its
        // capsule keeps the rarity's tint.
        if (locked)
            SceneRender::DrawMesh(tileMesh, tileMatrix, wedgeMaterial, 0, nullptr, 0, capsuleUVoffset.get());
        else
            SceneRender::DrawMesh(tileMesh, tileMatrix, plain, 0);
    }
}

// --- The machine's colliders ---

void CharacterLauncherMachine::UpdateColliders() {
    // While the machine is out of place its colliders are off and the clear count restarts, so
    // each arrival has to earn solidity again.
    if (machineAmountOut() > 0.0f) {
        for (auto& c : colliders)
            if (c) c->SetEnabled(false);
        collidersOn = false;
        notCollidingWithPlayerFrameCount = 0;
        return;
    }
    // Once solid they stay solid until the machine moves out; later contact with the figure must
    // not switch them off.
    if (collidersOn) return;
    std::array<engine::Collider*, 4> found{};
    bool overlapping = false;
    for (auto& ref : colliders) {
        engine::BoxCollider* box = ref.Get();
        if (!box) continue;
        const engine::SceneObject& o = box->Owner();
        Vec3 centre = o.LocalToWorld() * engine::Vec4(box->Center(), 1.0f);
        // The query takes half extents in world units, so the box's size is scaled by its object
        // and halved.
        Vec3 half = box->Size() * o.LossyScale() * 0.5f;
        if (engine::Engine::Instance().Physics().OverlapBox(centre, half, o.Rotation(), Layers::PlayerCorpse.Mask(),
                                                            found) > 0)
            overlapping = true;
    }
    // One overlapping box resets the count for all of them. Turning solid around the figure would
    // make the physics push it out violently, so the machine waits until the body is clear of
    // every box.
    notCollidingWithPlayerFrameCount = overlapping ? 0 : notCollidingWithPlayerFrameCount + 1;
    if (notCollidingWithPlayerFrameCount > kClearStepsBeforeSolid) {
        for (auto& c : colliders)
            if (c) c->SetEnabled(true);
        collidersOn = true;
    }
}
