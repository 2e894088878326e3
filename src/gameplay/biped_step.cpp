// The step cycle: whether the current foot is lifted, carried forward or dropped, once a physics step.
#include <algorithm>
#include <cmath>

#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/activity_course.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/input_recording.h"
#include "gameplay/movement_properties.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"

namespace gameplay {

namespace math = engine::math;

namespace {
// A press held from before the run was set up must be let go first.
constexpr float kIgnorePressAfterResetSeconds = 0.2f;
// The activity course: out to the turning line, about, and home to the start line. While walking back the camera
// looks from the other end.
constexpr float kActivityTurnZ = 32.0f;
constexpr float kActivityHomeZ = 0.0f;
constexpr engine::Vec3 kActivityReturnCameraOffset{0.0f, 0.0f, -3.31f};
// The figure turns about at this many degrees a physics step: a good half second for the whole turn.
constexpr float kTurnDegreesPerStep = 5.0f;
constexpr float kTurnTargetReachedDegrees = 1e-3f;
constexpr float kNegligibleTurnChange = 0.001f;  // Sum of the squared Euler angles of one step's change.
// Pulling a foot out of a web: the pull of one step, less when the foot is held far behind; the bend that leaning
// gives it, in degrees, and from which share of the hold it starts to show.
constexpr float kWebPull = 0.2f;
constexpr float kWebPullLean = 0.1f;
constexpr float kWebBendDegrees = -70.0f;
constexpr float kWebBendFrom = 0.5f;
constexpr float kWebBendFromLean = 0.3f;

}  // namespace

void BiPed::PhysicsStep(bool buttonHeld) {
    if (!gameObject()) return;
    ++fixedFrameCount;
    // The activity's clock runs once a physics step, however many figures walk.
    if (characterType == CharacterType::MainPlayer && Instance() == this) Announce(PhysicsStepBegan{*this});
    ReadReplayedRevive();
    AutoReviveIfDue();
    KeepBodiesSane();
    StoreOrRewind();
    if (!hasFallenOver()) UpdateAliveBiPed(buttonHeld);
    UpdatePantingFace();
    if (hasFallenOver()) UpdateDeathFall();
    TurnAbout();
}

void BiPed::UpdateAliveBiPed(bool buttonHeld) {
    CheckComboTimer();
    bool inputDown = ReadInput(buttonHeld);
    if (hasStartedStepping && RecordsOwnInput()) {
        Score* score = Score::Instance();
        m_recordedInput->AddFrame(fixedFrameCount, inputDown, score ? score->score() : 0);
    }
    bool overStretchedAhead = hasStretchedToFar(false) && currentFoot() != backFoot();
    bool mayBeginStep = inputDown && !flipDirectioning && !(!isChaser() && overStretchedAhead);
    if (inputDown && !flipDirectioning) hasHasInputDown = true;
    if (hasLiftedCurrentFoot && !hasGivenUpLiftingCurrentFoot) mayBeginStep = SuperviseLiftedFoot(inputDown);
    if (hasHasInputDown && m_playback) {
        if (!ReplayAllowsNewStep()) mayBeginStep = false;
        NudgeTowardsRecordedFootfall();
    }
    if (hasHasInputDown && mayBeginStep && !isFootInTheAir())
        BeginStep();
    else if (Foot* held = currentFoot(); held && held->IsStuckToGround())
        // The web only lets go of a press held without a break.
        held->stuckToGroundTimer = Crack::WebStickTime;
    Foot* current = currentFoot();
    if (hasGivenUpLiftingCurrentFoot && current && !current->isAttachedToGround() && !current->needsToTouchGround &&
        canDropFoot())
        GiveUpLiftingCurrentFoot();
    if (!hasHasInputDown) {
        if (Foot* next = nextFoot(); next && !next->isAttachedToGround()) next->needsToTouchGround = true;
    } else {
        CarryLiftedFoot();
    }
    MoveFeet();
    CheckTimedGoal();
    if (!hasFallenOver()) CheckActivityTurnAndGoal();
    if (!hasFallenOver()) CheckOverStretch(inputDown);
    if (!hasFallenOver()) ActOnReplayedDeaths();
    if (!hasFallenOver()) UpdatePosture();
    UpdateLegStrength();
}

// The button of this figure for this step, after the refusals; a refused press must be let go and made again.
bool BiPed::ReadInput(bool buttonHeld) {
    ::Game* g = ::Game::Instance();
    bool candidate = false;
    if (isChaser())
        candidate = g && g->HasPlayerStartedStepping() && g->IsInGameplay() && autoInputHeld;
    else if (isChallengeOpponent() && m_playback && m_recordedInput) {
        if (m_playback->startedReadingFromFixedFrame == 0) m_playback->startedReadingFromFixedFrame = fixedFrameCount;
        candidate = m_recordedInput->ReadFrame(fixedFrameCount, *m_playback);
    } else if (isChallengeOpponent() || !g)
        candidate = autoInputHeld;
    else
        candidate = buttonHeld && Instance() == this;
    // Letting go re-arms a refused press.
    if (!candidate) needsToLetGoBeforeAllowingInput = false;
    bool inputDown = candidate && !needsToLetGoBeforeAllowingInput && (!g || g->IsInGameplay());
    bool isPlayer = characterType == CharacterType::MainPlayer;
    if (isPlayer && g && g->IsInGameplay() && g->ShouldShowCountDownTimerThisGame()) {
        // Nobody walks before the count-down is over; then the run starts by itself, with the feet still planted.
        if (g->unscaledTimeSinceReset() <= kCountDownSeconds) return false;
        if (!hasStartedStepping) {
            StartStepping();
            needsToLetGoBeforeAllowingInput = false;
            return false;
        }
    }
    if (!inputDown) return false;
    bool refused = isPlayer && g && g->unscaledTimeSinceReset() < kIgnorePressAfterResetSeconds;
    if (isPlayer && hasStretchedToFar(false) && currentFoot() != backFoot()) refused = true;
    if (refused) {
        needsToLetGoBeforeAllowingInput = true;
        return false;
    }
    if (!hasStartedStepping) StartStepping();
    return true;
}

// Keeps carrying a lifted foot, gives the step up, or drops a foot that reaches too far. No step begins meanwhile.
bool BiPed::SuperviseLiftedFoot(bool inputDown) {
    bool overStretchedAhead = hasStretchedToFar(false) && currentFoot() != backFoot();
    bool carried = (slidOverCrack && !isChaser() && !IsInvincible()) || (inputDown && !overStretchedAhead);
    if (!carried) {
        hasGivenUpLiftingCurrentFoot = true;
        if (canDropFoot()) GiveUpLiftingCurrentFoot();
        return false;
    }
    Foot* foot = currentFoot();
    Foot* other = nextFoot();
    if (foot && other && !foot->needsToTouchGround) {
        Foot::FootTransform landing = Foot::CalculateLanding(*foot);
        float reach = glm::dot(landing.solePos() - other->solePos(), forwardDirection());
        if (reach > averageLegLength * movementProperties().maxGroundedDistanceBetweenFeet) GiveUpLiftingCurrentFoot();
    }
    return false;
}

void BiPed::BeginStep() {
    if (hasStoppedLiftingCurrentFoot()) {
        slidOverCrack = hasLiftedCurrentFoot = hasGivenUpLiftingCurrentFoot = false;
        ++currentFootIndex;
        startedLiftingCurrentFootAtFixedFrame = -1;
    } else if (hasLiftedCurrentFoot) {
        return;
    }
    Foot* foot = currentFoot();
    if (!foot) return;
    if (foot->IsStuckToGround() && !PullFootFromWeb(*foot)) return;
    if (hasStartedStepping && RecordsOwnInput())
        m_recordedInput->AddFootStep(fixedFrameCount, currentFootIndex, foot->solePos().z);
    if (lastCrackSteppedOver && lastCrackSteppedOver->crackIndex >= 0) lastCrackSteppedOver->StartedLiftingNextFoot();
    hasLiftedCurrentFoot = true;
    foot->SetAttachedToGround(false);
    foot->needsToTouchGround = false;
    backFootDistanceWhenPickedUp = differenceBetweenSoles();
    startedLiftingCurrentFootAtFixedFrame = fixedFrameCount;
    RestartRecording();
}

// One pull at a web-held foot: the further behind the figure it is held, the harder it pulls and the more the
// foot bends before it tears free. True once it is free to lift.
bool BiPed::PullFootFromWeb(Foot& foot) {
    float lean = math::Clamp01(-2.0f * glm::dot(foot.currentBasePosition() - groinPos(), forwardDirection()));
    if (foot.CanUnstick(kWebPull - kWebPullLean * lean)) return true;
    engine::Quat target = math::Slerp(math::Identity(), math::AngleAxis(kWebBendDegrees, -math::kRight), lean);
    float a = kWebBendFromLean * lean + kWebBendFrom;
    float p = (foot.StuckPercentage() - 1.0f) / (a - 1.0f);
    float t = a == 1.0f || p < 0.0f ? 0.0f : std::min(p, 1.0f);
    foot.ChangeRotationButKeepAnchoredToGround(math::Slerp(foot.defaultRotation(), target, t));
    return false;
}

// The pickup curve lifts the carried foot as it passes the other one; a landed foot slides on while held.
void BiPed::CarryLiftedFoot() {
    Foot* foot = currentFoot();
    if (!foot) return;
    const MovementProperties& m = movementProperties();
    if (!foot->isAttachedToGround() && !foot->needsToTouchGround) {
        float passed = math::Clamp01(2.0f * (differenceBetweenSoles() - backFootDistanceWhenPickedUp));
        ::Game* g = ::Game::Instance();
        float lift = g ? math::Clamp01(g->backFootPickupCurve.Evaluate(passed)) : 0.0f;
        const World* w = World::Instance();
        const float k = w ? w->footSpeedScale : 1.0f;
        foot->MoveForwards(m.footSpeed * k, m.forwardAcceleration * k);
        foot->MoveToHeight(std::max(lift * m.stepTopHeight, foot->CalculateStartingFootHeight()));
    }
    if (!hasGivenUpLiftingCurrentFoot && foot->isAttachedToGround() && !foot->IsStuckToGround())
        foot->MoveForwards(m.groundedFootSpeed, m.groundedForwardAcceleration);
}

// Both passes take the feet from the second to the first, wrapping round.
void BiPed::MoveFeet() {
    if (hasFallenOver() || footList.empty()) return;
    size_t n = footList.size();
    for (size_t i = 1; i <= n; ++i) footList[i % n]->PreUpdateFoot();
    for (size_t i = 1; i <= n; ++i) footList[i % n]->UpdateFoot();
}

void BiPed::CheckOverStretch(bool inputDown) {
    if (hasFallenOver() || !hasStretchedToFar(false)) return;
    if (hasStretchedToFar(true)) {
        FallOver(DeathType::Stretch, inFrontFoot());
        return;
    }
    Foot* foot = currentFoot();
    if (!hasGivenUpLiftingCurrentFoot && foot && foot->isAttachedToGround() && !inputDown && !foot->IsStuckToGround())
        hasGivenUpLiftingCurrentFoot = true;
}

// A timed course ends where the first figure sets a foot past the line: the player's time counts as its distance,
// and everyone stops there.
void BiPed::CheckTimedGoal() {
    World* world = World::Instance();
    Foot* front = inFrontFoot();
    if (!world || world->scoreType != World::ScoreType::TIMED || !HasStartedStepping() || !front ||
        !front->isAttachedToGround() || front->tippyToePos().z < kTimedGoalZ)
        return;
    ::Game* game = ::Game::Instance();
    if (characterType == CharacterType::MainPlayer && world->DistanceReached && game) {
        world->DistanceReached->SetMax(game->GetDistanceForWorldPosition(static_cast<float>(world->checkpointLength)));
        std::string worldName = engine::EnumName(game->currentWorldType());
        std::string distance = std::to_string(world->DistanceReached->Value());
        VantoCurrentAnalytics::UserUpdateMetrics({{"Distance" + worldName, distance}});
        VantoCurrentAnalytics::vantoAnalyicsPlayerTotal(worldName, world->DistanceReached->Value());
    }
    // Falling changes nobody's place in the list, but a copy keeps the walk safe whatever a fall sets off. The first
    // foot over the line wins: everyone else stops where they are, beaten to it.
    std::vector<BiPed*> everyone = walkers;
    for (BiPed* b : everyone) {
        if (b->hasFallenOver()) continue;
        b->m_beatenToTheLine = b != this;
        b->FallOver(DeathType::ReachedCheckpoint, b->inFrontFoot(), true);
    }
}

// The activity course turns the player about at its far line and ends when the front toe is home again.
void BiPed::CheckActivityTurnAndGoal() {
    World* world = World::Instance();
    Foot* front = inFrontFoot();
    if (!world || !world->isActivityWorldType(WorldType::AllWorlds) || !HasStartedStepping() || !front) return;
    float toe = front->tippyToePos().z;
    if (!flipDirection && front->isAttachedToGround() && toe >= kActivityTurnZ &&
        characterType == CharacterType::MainPlayer) {
        flipDirection = flipDirectioning = true;
        if (world->gameplayCameraOffsets.empty()) world->gameplayCameraOffsets.emplace_back(0.0f);
        world->gameplayCameraOffsets.front() = kActivityReturnCameraOffset;
        return;
    }
    if (!flipDirection || toe > kActivityHomeZ) return;
    ActivityCourse& course = ActivityCourse::Current();
    // The run is over before the fall is reported, so that the fall offers no revive; a fall that does not
    // happen (an invincible figure) wins nothing.
    bool wasOver = course.IsOver();
    course.SetOver(true);
    if (!FallOver(DeathType::ReachedCheckpoint, front, true)) {
        course.SetOver(wasOver);
        return;
    }
    PayActivityWin();
}

void BiPed::PayActivityWin() {
    if (GlobalReferences* refs = GlobalReferences::Instance())
        MainCamera::PlaySound(refs->VantoMoxbellow_victory, AudioMixerType::Foley, 1.0f);
    Announce(ActivityCourseWon{*this});
}

// Turns the figure towards its walking direction a few degrees a step, taking the feet round their middle. Two
// feet that stand either side of a joint sweep across it half-way round: the feet that turned are not judged
// against joints until each is next lifted, or every turn at the far line would end the run.
void BiPed::TurnAbout() {
    engine::Quat target = flipDirection ? math::AngleAxis(180.0f, math::kUp) : math::Identity();
    engine::Quat before = rotationOffset;
    engine::Quat turned = math::RotateTowards(before, target, kTurnDegreesPerStep);
    if (flipDirection && math::Angle(turned, target) <= kTurnTargetReachedDegrees) {
        turned = target;
        flipDirectioning = false;
    }
    engine::Quat change = turned * glm::inverse(before);
    CharacterSlice* slices[] = {this, forcedBodySlice, forcedHeadSlice};
    for (CharacterSlice* s : slices)
        if (s) s->SetRotationOffset(turned);
    auto signedAngle = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    engine::Vec3 e = math::EulerAngles(change);
    e = {signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)};
    if (footList.empty() || glm::dot(e, e) <= kNegligibleTurnChange) return;
    engine::Vec3 middle(0.0f);
    for (auto& f : footList) middle += f->currentBasePosition();
    middle /= static_cast<float>(footList.size());
    for (auto& f : footList) {
        f->SetCurrentBasePosition(middle + change * (f->currentBasePosition() - middle));
        f->SetCurrentRotation(change * f->currentRotation());
        f->turnedInPlace = true;
    }
}

void BiPed::StartStepping() {
    if (hasStartedStepping) return;
    if (characterType == CharacterType::MainPlayer) {
        m_recordedInput = std::make_unique<InputRecording>();
        World* world = World::Instance();
        m_recordedInput->recordsScore = !(world && world->scoreType == World::ScoreType::TIMED);
        if (Score* score = Score::Instance()) score->ResetScore();
        if (::Game* g = ::Game::Instance()) g->GameStarted();
    }
    ForAllBodies([](CharacterRigidbody& body) {
        if (!body.IsFoot) body.SetKinematic(false);
    });
    startedSteppingOnFixedFrame = fixedFrameCount;
    if (Foot* next = nextFoot(); next && !next->isAttachedToGround()) next->needsToTouchGround = true;
    hasStartedStepping = true;
}

void BiPed::GiveUpLiftingCurrentFoot() {
    Foot* foot = currentFoot();
    if (foot && !foot->isAttachedToGround()) foot->needsToTouchGround = true;
}

}  // namespace gameplay
