// The rule book of a joint and its slab: a foot on the joint ends the run; a clean landing on the slab builds combos,
// counts the distance and announces what it did (a step, a combo paid, a coin taken, a coffee drunk) for the score,
// the wallet and the rest of the game to hear; crossing into a new stretch judges the checkpoint.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/activity_course.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"
#include "gameplay/joint_obstacles.h"
#include "gameplay/other_players.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"

namespace gameplay {

namespace {
constexpr int32_t kComboGroup = 3;           // Every third paver of a chain completes a group.
constexpr int32_t kMaxComboValue = 5;        // A group never pays more than this.
constexpr int32_t kMaxPointsValue = 6;       // The outline's largest number.
constexpr float kSpeedupPerGroup = 1.07f;    // Speed-up worlds walk this much faster per group.
constexpr int32_t kGoldNeedsComboIndex = 2;  // The first chain of a run cannot judge a checkpoint.
constexpr float kLooseComboSeconds = 0.7f;   // Time to lift the next foot at the start of a chain.
constexpr float kTightComboSeconds = 0.4f;   // ... and once it is long.
constexpr float kTighteningFromCount = 4.0f;
constexpr float kTighteningOverCount = 6.0f;
constexpr float kCashedInSeconds = 1.0f;

using Half = Crack::HalfPaverType;

float Now() { return engine::Time::time; }

World* TheWorld() { return World::Instance(); }

bool IsActivityWorld() {
    World* w = TheWorld();
    return w && w->isActivityWorldType(WorldType::AllWorlds);
}

bool ScoresSteps(const World* w) {
    return w && (w->scoreType == World::ScoreType::PAVER || w->scoreType == World::ScoreType::TIMED);
}

// Whether the open half of a half-filled joint lies under this foot.
bool HalfIsOpenFor(const Crack* c, const Foot& foot) {
    if (!c || c->snowType == Half::NONE) return true;
    return (c->snowType == Half::LEFT) != foot.IsLeft();
}
}  // namespace

int32_t Crack::currentComboNumber() const {
    int32_t k = comboCountOnStep;
    if (k == 0)
        if (const Crack* p = prev(); p && p->stepCount >= 1) k = p->comboCountOnStep + 1;
    return k < kComboGroup ? 0 : k - 2;
}

int32_t Crack::currentPointsValueNumber() const {
    int32_t n = currentComboNumber();
    if (n > 0 && n % kComboGroup == 0) return std::min(n / kComboGroup + 1, kMaxPointsValue);
    return 1;
}

engine::Color Crack::currentComboColor() const {
    Game* g = Game::Instance();
    return g ? g->GetColorForCombo(currentComboNumber()) : engine::Color{};
}

float Crack::timeNeededToLiftFootBeforeLosingCombo() const {
    if (cashInAtTime > 0.0f) return kCashedInSeconds;
    float t =
        std::clamp((static_cast<float>(comboCountOnStep) - kTighteningFromCount) / kTighteningOverCount, 0.0f, 1.0f);
    return kLooseComboSeconds + (kTightComboSeconds - kLooseComboSeconds) * t;
}

void Crack::StartedLiftingNextFoot() {
    if (firstStartedLiftedNextFootAtTime <= 0.0f) firstStartedLiftedNextFootAtTime = Now();
}

void Crack::SteppedOn(Foot& foot) {
    // A foot swung round at the activity course's far line has not stepped on the joint it brushes.
    if (foot.turnedInPlace) return;
    // A filled joint only bites where one of its halves is still open.
    if (crackType == CrackType::FILLED && HalfIsOpenFor(this, foot) && HalfIsOpenFor(prev(), foot)) return;
    if (obstacle && obstacles) obstacles->SteppedOn(*this, foot);
    foot.biPed.FootTouchedCrack(foot, *this);
    footThatSteppedOnMe = &foot;
    steppedBetweenMeAndPrevious = true;
    if (crackType == CrackType::EXPLOSIVE) Explode();
}

void Crack::SteppedOff(Foot& foot) {
    if (obstacle && obstacles) obstacles->SteppedOff(*this, foot);
}

void Crack::KillOnPaver(Foot& foot, bool skippedSlab) {
    foot.biPed.FootTouchDangerPaver(foot, *this, skippedSlab ? BiPed::DeathType::SkippedSlab : BiPed::DeathType::Ice);
    footThatSteppedOnMe = &foot;
    steppedBetweenMeAndPrevious = true;
}

bool Crack::IsDangerFor(const Foot& foot) const {
    if (snowType == Half::NONE || isSafePaver) return false;
    Half side = IsActivityWorld() && foot.biPed.flipDirection ? Half::RIGHT : Half::LEFT;
    return foot.IsLeft() == (snowType == side);
}

bool Crack::WasSkipped() const {
    World* w = TheWorld();
    Game* g = Game::Instance();
    if (!w || !w->everIncreasingCheckpointSize || !g || maxPos() < g->characterSpawnOffsetInChunk()) return false;
    const Crack* p = prev();
    return p && p->stepCount == 0 && crackType != CrackType::FILLED;
}

void Crack::SteppedInBetween(Foot& foot) {
    // In the worlds whose stretches grow every slab must be stepped on: landing past an untouched one ends the run.
    if (IsDangerFor(foot) || WasSkipped()) {
        KillOnPaver(foot, !IsDangerFor(foot));
        return;
    }
    BiPed& b = foot.biPed;
    World* w = TheWorld();
    bool isPlayer = b.characterType == CharacterType::MainPlayer;
    int32_t before = w ? w->GetLastCheckpointAtDistance(b.CurrentDistanceReached()) : 0;
    if (next()) b.SetCurrentDistanceReached(DistanceReachedForCrack());
    if (isPlayer) {
        const Foot* other = foot.otherFoot();
        Announce(StepLanded{*this, foot,
                            other ? std::optional<float>(foot.solePos().z - other->solePos().z) : std::nullopt});
        // Someone from the leaderboards may come to stand by the chunk the player has reached.
        ::Game* g = ::Game::Instance();
        if (OtherPlayers* others = g ? g->otherPlayers.Get() : nullptr) others->CheckShouldSpawnNextDancer();
    }
    int32_t after = w ? w->GetLastCheckpointAtDistance(b.CurrentDistanceReached()) : 0;
    if (stepCount == 0)
        FirstLanding(b, isPlayer);
    else if (stepCount > 0)
        LightNeighbours(b.flipDirection, +1);
    CountActivityStep(b, isPlayer);
    if (isPlayer) CountPresents(foot);
    b.lastCrackSteppedOver = this;
    ++stepCount;
    if (stepCount > 1 || (w && w->comboType == World::ComboType::OFF)) b.LoseCombo();
    if (after != before) CrossedIntoNewStretch(foot, before, isPlayer);
    TakeCoffee(isPlayer);
    Collapse();
}

void Crack::FirstLanding(BiPed& b, bool isPlayer) {
    firstSteppedOnAtTime = Now();
    bool fallen = b.hasFallenOver();
    comboCountOnStep = 1;
    if (const Crack* p = prev(); p && p->stepCount == 1 && !fallen && p->loseComboAtTime <= 0.0f)
        comboCountOnStep = p->comboCountOnStep + 1;
    if (comboCountOnStep == 1) {
        b.LoseCombo();
        if (ground) ++ground->comboIndex;
    }
    comboIndexOnStep = ground ? ground->comboIndex : 0;
    World* w = TheWorld();
    if (ScoresSteps(w) && !fallen && next() && DistanceReachedForCrack() > w->scoreStartDistance)
        ScoreLanding(b, *w, isPlayer);
    if (isPlayer) Announce(SlabReached{*this});
    isShowLightCrack = true;
    if (!b.flipDirection) LightNeighbours(false, -1);
    // Only the player's foot picks up what lies on a slab: another walker's lands for its own distance alone.
    if (isPlayer) CollectCoin();
    if (isPlayer) Announce(SlabClaimed{*this});
}

// The player's landings score; another walker's only build its own combo and speed.
void Crack::ScoreLanding(BiPed& b, const World& w, bool isPlayer) {
    Score* score = isPlayer ? Score::Instance() : nullptr;
    int32_t before = score ? score->score() : 0;
    int32_t n = currentComboNumber();
    if (n >= kComboGroup && n % kComboGroup == 0) {
        CashIn();
        const bool inSpeed = w.comboType == World::ComboType::SPEEDUP;
        const int32_t groups = n / kComboGroup;  // Whole groups only.
        if (inSpeed) b.currentSpeedMultiplier = std::pow(kSpeedupPerGroup, static_cast<float>(groups));
        if (score)
            Announce(ComboPaid{
                ground, n, inSpeed ? 0 : std::min(groups, kMaxComboValue), inSpeed, {xPos, 0.0f, maxPos() + length}});
    }
    if (score) Announce(StepScored{before});
}

// The activity counts a slab at most twice: once out along the course and once on the way back.
void Crack::CountActivityStep(const BiPed& b, bool isPlayer) {
    constexpr int32_t kActivityCountsPerSlab = 2;
    if (!isPlayer || !IsActivityWorld() || !ActivityCourse::Current().CountsSteps() ||
        vantoStepCount >= kActivityCountsPerSlab || b.hasFallenOver())
        return;
    Announce(ActivityStepCounted{*this});
    ++vantoStepCount;
}

void Crack::CashIn() {
    float now = Now();
    for (Crack* c = this; c && c->comboIndexOnStep == comboIndexOnStep && c->cashInAtTime == 0.0f; c = c->prev())
        c->cashInAtTime = now;
}

// The two slabs behind the landing stop glowing, so that only the newest steps light up; walking backwards the two
// ahead do.
void Crack::LightNeighbours(bool reversed, int direction) {
    isShowLightCrack = true;
    if (reversed != (direction > 0)) return;
    Crack* c = direction > 0 ? next() : prev();
    if (c) c = direction > 0 ? c->next() : c->prev();
    for (int i = 0; i < 2 && c; ++i, c = direction > 0 ? c->next() : c->prev()) c->isShowLightCrack = false;
}

void Crack::CrossedIntoNewStretch(Foot& foot, int32_t before, bool isPlayer) {
    World* w = TheWorld();
    Game* g = Game::Instance();
    if (isPlayer && comboIndexOnStep >= kGoldNeedsComboIndex) JudgeCheckpoint(before);
    if (isPlayer && g) ++g->thisGame().checkpointsCleared;
    if (w && w->endGameAtEndOfCheckpoint) {
        foot.biPed.FallOver(BiPed::DeathType::ReachedCheckpoint, &foot);
        Explode();
        footThatSteppedOnMe = &foot;
        steppedBetweenMeAndPrevious = true;
    }
}

// Gold when the combo running now began no later than the first paver of the stretch just finished: the whole
// stretch was walked as one chain.
void Crack::JudgeCheckpoint(int32_t finishedStretch) {
    World* w = TheWorld();
    Inventory& inventory = Inventory::Instance();
    if (!w || !inventory.LastLevelRank) return;
    const Crack* first = this;
    while (const Crack* p = first->prev()) {
        if (p->comboIndexOnStep != comboIndexOnStep) break;
        first = p;
    }
    const Crack* before = first->prev();
    bool gold = !before || w->GetLastCheckpointAtDistance(before->DistanceReachedForCrack()) < finishedStretch;
    if (gold) {
        inventory.LastLevelRank->SetValue(1);
        inventory.CurrentGoldCheckpointsInARow->Add(1);
        inventory.BestGoldCheckpointsInARow->SetMax(inventory.CurrentGoldCheckpointsInARow->Value());
    } else {
        inventory.LastLevelRank->SetValue(0);
        inventory.CurrentGoldCheckpointsInARow->SetValue(0);
    }
}

void Crack::TakeCoffee(bool isPlayer) {
    if (!isSpeedupCrack || collectedSpeedupAtTime >= 0.0f || !isPlayer) return;
    Game* g = Game::Instance();
    if (g) g->DoSpeedup();
    collectedSpeedupAtTime = Game::unscaledTime();
    SpawnEffect(GlobalReferences::Instance() ? GlobalReferences::Instance()->CoffeeCollectParticle : nullptr,
                coffeePos(), engine::math::AngleAxis(-90.0f, engine::math::kRight));
    Announce(CoffeeDrunk{*this});
}

}  // namespace gameplay
