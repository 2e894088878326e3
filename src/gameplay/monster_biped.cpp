// The Halloween monster: who it is made of, where it waits, and how it paces its steps behind the player.
#include "gameplay/monster_biped.h"

#include <algorithm>

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/world/world.h"
#include "gameplay/automatic_steps.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"

namespace gameplay {

namespace {
using automatic_steps::kAimMax;
using automatic_steps::kAimMin;
using automatic_steps::kLongestHold;
constexpr float kWaitAfterStart = 0.8f;  // Seconds the monster stands after the player passes the chase start.
// Distance along z short of the chase start at which the legs gain their strength.
constexpr float kLimpBeforeStart = 2.0f;
// In a menu, the monster backs away only while the gap is below this.
constexpr float kDriftNear = 3.0f;
// Share of the gap the monster is moved back by in each such frame; a gap of 2 gives a move of
// 0.2.
constexpr float kDriftShare = 0.1f;

const collection::CharacterProperties* FindCharacter(const std::string& name) {
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (c && c->name == name) return c;
    }
    return nullptr;
}

// Without a world or a saved distance this is 0, which counts as a first run when SpawnBiped picks
// the monster.
int32_t SavedBest() {
    World* w = World::Instance();
    return w && w->DistanceReached ? w->DistanceReached->Value() : 0;
}
}  // namespace

// Defined here, where Figure is complete; the header only declares it, and destroying the
// `unique_ptr` needs the full type.
MonsterBiped::MonsterBiped() = default;
MonsterBiped::~MonsterBiped() = default;

// Registers the authored members only; run-time state stays out.
void MonsterBiped::Describe(engine::Type<MonsterBiped>& type) {
    type.Field("monstersToCreate", &MonsterBiped::monstersToCreate)
        .Field("stepCurve", &MonsterBiped::stepCurve)
        .Field("stepCurveStart", &MonsterBiped::stepCurveStart)
        .Field("waitCurve", &MonsterBiped::waitCurve)
        .Field("waitCurveStart", &MonsterBiped::waitCurveStart)
        .Field("distToStartChasing", &MonsterBiped::distToStartChasing)
        .Field("distToFullSpeed", &MonsterBiped::distToFullSpeed)
        .Field("tutorialXPos", &MonsterBiped::tutorialXPos)
        .Field("startChaseSFX", &MonsterBiped::startChaseSFX);
}

// The pointer lasts only as long as the figure: fetch it again after DestroyCharacter or
// SpawnBiped.
BiPed* MonsterBiped::legs() const { return m_figure ? &m_figure->legs() : nullptr; }

float MonsterBiped::ChaseStart() const {
    ::Game* g = ::Game::Instance();
    return g ? g->GetWorldFromDistance(distToStartChasing) : 0.0f;
}

float MonsterBiped::SpeedBlend(float playerZ) const {
    // No distance to reach full speed in: the chase is at full speed from its start.
    if (!(distToFullSpeed > 0.0f)) return 1.0f;
    // With the start at 50 and 100 to full speed, a player at 75 gives 0.25. A chase start below
    // zero counts as zero.
    return engine::math::Clamp01((playerZ - std::max(ChaseStart(), 0.0f)) / distToFullSpeed);
}

// Blends from the start curve to the full-speed curve, both read at the same gap: 2 and 1 with a
// blend of 0.25 give 1.75.
float MonsterBiped::Wait(float gap, float blend) const {
    float start = waitCurveStart.Evaluate(gap);
    return start + blend * (waitCurve.Evaluate(gap) - start);
}

// Chase does not consult this; it ends a hold by the landing aim or by `kLongestHold`. OnFrame
// uses it to let go of a step outside gameplay.
float MonsterBiped::Step(float gap, float blend) const {
    float start = stepCurveStart.Evaluate(gap);
    return start + blend * (stepCurve.Evaluate(gap) - start);
}

void MonsterBiped::DestroyCharacter() { m_figure.reset(); }

void MonsterBiped::OnDestroy() { DestroyCharacter(); }

void MonsterBiped::SpawnBiped() {
    // An existing figure is kept, which lets OnFrame call this every frame.
    if (m_figure || monstersToCreate.empty()) return;
    engine::Scene* scene = GetScene();
    World* w = World::Instance();
    BiPed* player = BiPed::Instance();
    if (!scene || !w) return;
    const size_t count = monstersToCreate.size();
    size_t index = 0;
    // The first runs always meet the first monster; later ones a random one that shares no slice with the player,
    // or, when every one does, the one drawn.
    if (SavedBest() > w->checkpointLength) {
        size_t drawn = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(count)));
        index = drawn;
        // Searches round the list from the drawn place, so with 4 names and 2 drawn the order is
        // 2, 3, 0, 1. Names missing from the catalogue are passed over, and without a player the
        // first known one is taken.
        for (size_t tried = 0; tried < count; ++tried) {
            size_t i = (drawn + tried) % count;
            const collection::CharacterProperties* c = FindCharacter(monstersToCreate[i]);
            if (c && !(player && player->HasMatchingProperty(*c, false))) {
                index = i;
                break;
            }
        }
    }
    const collection::CharacterProperties* character = FindCharacter(monstersToCreate[index]);
    if (!character) {
        engine::Log::Warning("The monster '{}' is not in the catalogue: no monster", monstersToCreate[index]);
        return;
    }
    bool female = engine::Random::Value() > 0.5f;
    m_figure =
        std::make_unique<Figure>(character->legs, character->body, character->head, female, CharacterType::Chaser);
    spawnedPos = Owner().Position();
    float playerZ = player ? player->averageFootPos().z : 0.0f;
    float start = ChaseStart();
    if (playerZ < start) {
        spawnedPos.x = tutorialXPos;
        // Before the chase the owner's z serves as an offset from the chase start: a start of 50
        // and an owner at -5 put the monster at 45.
        spawnedPos.z = start + Owner().Position().z;
    }
    try {
        m_figure->Create(*scene, spawnedPos, Owner().Rotation());
    } catch (const engine::AssetError& e) {
        // A monster without all of its slices is not built; the street goes on without it.
        engine::Log::Warning("The monster '{}' cannot be built: {}", character->name, e.what());
        // Dropping the figure makes legs() return nullptr, so OnFrame stops early instead of
        // driving a partly built one.
        m_figure.reset();
        return;
    }
    for (CharacterSlice* s :
         {static_cast<CharacterSlice*>(&m_figure->legs()), static_cast<CharacterSlice*>(&m_figure->body()),
          static_cast<CharacterSlice*>(&m_figure->head())})
        s->zoomedInAmount = 1.0f;
    // Cleared with each new figure, so the chase sound plays once per figure.
    sfxHasBeenTriggered = false;
}

void MonsterBiped::OnFrame() {
    ::Game* g = ::Game::Instance();
    if (!g || g->currentWorldType() != WorldType::Halloween) {
        DestroyCharacter();
        return;
    }
    SpawnBiped();
    BiPed* monster = legs();
    BiPed* player = BiPed::Instance();
    if (!monster || !player) return;
    const float playerZ = player->averageFootPos().z;
    const float monsterZ = monster->averageFootPos().z;
    const float gap = playerZ - monsterZ;
    const float start = ChaseStart();
    const float blend = SpeedBlend(playerZ);
    const float now = ::Game::unscaledTime();

    if (g->levelBackAmount() >= 1.0f || g->inGameMenuState() != InGameMenuState::None) {
        // Kinematic bodies are not moved by forces, so the monster holds its pose until the other
        // branch releases them.
        monster->ForAllBodies([](CharacterRigidbody& b) { b.SetKinematic(true); });
        if (g->inGameMenuState() != InGameMenuState::None && gap < kDriftNear)
            for (CharacterSlice* s :
                 {static_cast<CharacterSlice*>(&m_figure->legs()), static_cast<CharacterSlice*>(&m_figure->body()),
                  static_cast<CharacterSlice*>(&m_figure->head())})
                s->Move(engine::Vec3(0.0f, 0.0f, -kDriftShare * gap));
        // Leaves the whole start-curve wait still to run after the freeze, whatever the blend.
        // With curve values 2 and 1 and a blend of 0.5, the wait is 1.5 and the timer becomes
        // -0.5, so 2 seconds remain at an unchanged gap.
        timer = Wait(gap, blend) - waitCurveStart.Evaluate(gap);
        monster->autoInputHeld = false;
    } else {
        monster->ForAllBodies([](CharacterRigidbody& b) { b.SetKinematic(false); });
        // Renewed on every frame up to the start, so the pause is counted from the moment the
        // player crosses it.
        if (playerZ <= start) disallowWalkingUntilTime = now + kWaitAfterStart;
        if (g->HasPlayerStartedStepping() && allowAutoStep && now > disallowWalkingUntilTime) {
            if (g->IsInGameplay()) {
                Chase(*monster, *player, gap, blend);
            } else if (monster->autoInputHeld && timer > Step(gap, blend)) {
                monster->autoInputHeld = false;
                timer = 0.0f;
            } else if (!monster->autoInputHeld) {
                timer = 0.0f;
            }
            // Remembered until walking is next disallowed; the branch below then replaces the
            // fallen figure with a new one.
            needReset = player->hasFallenOver() || monster->hasFallenOver();
        } else {
            if (needReset) {
                needReset = false;
                DestroyCharacter();
                SpawnBiped();
                // The old pointer died with the old figure, and the new one may have failed to
                // build.
                monster = legs();
                if (!monster) return;
            }
            hasSteppedBefore = false;
            monster->autoInputHeld = false;
            // Larger than any ordinary wait, so the first Chase frame presses the button at once.
            timer = std::numeric_limits<float>::max();
        }
        // Forgets the aim while the button is up, so that each hold draws a new one.
        if (!monster->autoInputHeld) nextPointToLandAt = kNoTarget;
    }
    m_figure->FrameUpdate();
}

void MonsterBiped::Chase(BiPed& monster, BiPed& player, float gap, float blend) {
    // The test for a fallen player keeps the catch from being repeated on later frames while the
    // gap stays closed.
    if (gap <= 0.0f && !player.hasFallenOver()) {
        player.FallOver(BiPed::DeathType::CaughtPlayer, player.currentFoot());
        monster.FallOver(BiPed::DeathType::CaughtPlayer, monster.currentFoot());
    }
    // One timer serves both phases: time held while the button is down, time waited while it is
    // up. Each change of the button restarts it.
    timer += ::Game::unscaledDeltaTime();
    if (monster.autoInputHeld) {
        Foot* current = monster.currentFoot();
        // The aim waits until the foot is off the ground and the soles are apart.
        if (current && monster.hasLiftedCurrentFoot && monster.differenceBetweenSoles() > 0.0f) {
            if (nextPointToLandAt <= kNoTarget) {
                Foot* next = monster.nextFoot();
                float from = next ? next->solePos().z : 0.0f;
                // Aims at a random point ahead of the other foot's sole, between `kAimMin` and
                // `kAimMax` beyond it.
                float r = engine::Random::Range(from + kAimMin, from + kAimMax);
                ::Game* g = ::Game::Instance();
                Ground* lane = g ? g->mainPlayerGround() : nullptr;
                // Unlike a challenger, the monster minds the joints at every step.
                nextPointToLandAt = lane ? automatic_steps::ClearOfJoints(*lane, from, r) : r;
            }
            // Lets go once the predicted landing passes the aim, or when the legs are stretched
            // too far to go on.
            if (Foot::CalculateLanding(*current).solePos().z > nextPointToLandAt || monster.hasStretchedToFar(false)) {
                monster.autoInputHeld = false;
                timer = 0.0f;
            }
        }
        // Also ends a hold whose foot never lifted and so never got an aim. After a release just
        // above, the timer is 0 and this does not fire.
        if (timer > kLongestHold) {
            monster.autoInputHeld = false;
            timer = 0.0f;
        }
    } else if (timer > Wait(gap, blend)) {
        timer = 0.0f;
        if (!hasSteppedBefore) {
            hasSteppedBefore = true;
            // The first step starts with part of its hold already counted: a curve value of 0.6
            // sets the timer to 0.3, so the `kLongestHold` limit comes 0.3 seconds sooner.
            timer = stepCurveStart.Evaluate(gap) * 0.5f;
        }
        monster.autoInputHeld = true;
    }
    if (!sfxHasBeenTriggered) {
        // Set before the source is looked up, so a missing sound is not tried again for this
        // figure.
        sfxHasBeenTriggered = true;
        if (engine::AudioSource* sfx = startChaseSFX.Get()) sfx->Play();
    }
}

void MonsterBiped::OnPhysicsStep() {
    if (!m_figure) return;
    BiPed* player = BiPed::Instance();
    float playerZ = player ? player->averageFootPos().z : 0.0f;
    BiPed& monster = m_figure->legs();
    // Before the chase it stands limp.
    monster.legStrength = playerZ <= ChaseStart() - kLimpBeforeStart ? 0.0f : 1.0f;
    m_figure->PhysicsStep(false);
}

}  // namespace gameplay
