// Presents on half slabs: picked up by the foot on their side, they build a combo within their checkpoint stretch
// that completes when every present of the stretch was taken in turn.
#include <climits>
#include <cmath>

#include "engine/particles/particle_system.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sound/sound_collection.h"

namespace gameplay {

namespace {
using Half = Crack::HalfPaverType;
constexpr float kPresentSide = 0.25f;  // A present sits this far off the lane's middle.
constexpr float kComboTextRise = 0.0625f;
constexpr int32_t kMaxPresentsFlown = 6;
constexpr float kPresentFlight = 0.4f;
constexpr float kPresentSpawning = 0.3f;

// The checkpoint stretch of a position; a position past any number counts as the smallest.
int32_t Stretch(float z) {
    World* w = World::Instance();
    if (!w || w->checkpointLength <= 0) return 0;
    float s = z / static_cast<float>(w->checkpointLength);
    // Converting a float outside the int32 range, or a NaN, is undefined behaviour, so such values
    // are caught before the cast.
    if (!std::isfinite(s) || s >= 2147483648.0f || s < -2147483648.0f) return INT32_MIN;
    // The cast rounds toward zero, so with a checkpoint length of 50 both -10 and 30 land in
    // stretch 0. Callers that must leave out slabs behind the origin have to test the position
    // themselves.
    return static_cast<int32_t>(s);
}

// The walks along the lane stop at a null neighbour or one with a negative index.
bool IsReal(const Crack* c) { return c && c->crackIndex >= 0; }

// The left foot takes left presents and the right foot right ones. When reversed the sides swap,
// because a walker facing back along the lane has its left foot over the right half.
bool OnPresentSide(const Crack& c, const Foot& foot, bool reversed) {
    Half near = reversed ? Half::RIGHT : Half::LEFT;
    return foot.IsLeft() ? c.presentType == near : c.presentType != Half::NONE && c.presentType != near;
}
}  // namespace

void Crack::CountPresents(Foot& foot) {
    World* w = World::Instance();
    if (!w) return;
    bool activity = w->isActivityWorldType(WorldType::AllWorlds);
    if (w->scoreType != World::ScoreType::COLLECTED && !activity) return;
    if (!isPresentPaver()) {
        // A missed present is noticed one slab late, when the player lands on a slab without one.
        CheckCollectedFailed(foot);
        return;
    }
    bool reversed = activity && foot.biPed.flipDirection;
    if (!OnPresentSide(*this, foot, reversed) || presentCollectedAtTime >= 0.0f) return;
    if (activity) {
        CollectActivityPresent(foot);
        return;
    }
    presentCollectedAtTime = engine::Time::time;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (refs) RandomSoundCollectionHelper::PlayNextSound(refs->presentCollectSounds, AudioMixerType::Foley, 1.0f);
    Announce(PresentTaken{*this});
    // Must run before the ground's combo number is read below, since completing a stretch raises
    // that number and a failed one resets it to zero.
    bool completed = CheckCollectedCombo();
    float x = presentType == Half::LEFT ? -kPresentSide : kPresentSide;
    engine::SceneObject* burst = SpawnEffect(refs ? refs->presentCollectParticle : nullptr,
                                             {x, 0.0f, maxPos() + length / 2.0f}, engine::math::Identity());
    // Once a stretch has paid, its confetti takes the colour of the present combo it is building.
    int32_t combo = ground ? ground->lastCollectedComboNumber : 0;
    Game* g = Game::Instance();
    auto* particles = burst ? burst->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
    // The added one keeps a stretch in a single colour. With 2 stretches paid, an unfinished third
    // uses (2 + 1) * 3 = 9; its last present has already raised the number to 3, so it adds
    // nothing and uses 9 as well.
    if (particles && g && combo != 0) particles->SetColour(g->GetColorForCombo((combo + (completed ? 0 : 1)) * 3));
}

// Only the player picks up the activity's presents.
void Crack::CollectActivityPresent(const Foot& foot) {
    if (foot.biPed.characterType != CharacterType::MainPlayer) return;
    presentCollectedAtTime = engine::Time::time;
    if (GlobalReferences* refs = GlobalReferences::Instance())
        MainCamera::PlaySound(refs->VantoMoxbellow_collect, AudioMixerType::Foley, 1.0f);
    Announce(ActivityPresentTaken{*this});
}

// Returns true only when this present completes its stretch. It looks back for the stretch's
// earliest present and for any left behind, then ahead for any still to come.
bool Crack::CheckCollectedCombo() {
    int32_t last = ground ? ground->lastCollectedComboNumber : 0;
    collectedComboNumber = last + 1;
    int32_t t = Stretch(maxPos());
    Crack* first = nullptr;
    bool failed = false;
    // The position test is needed because slabs just behind zero also count as stretch 0.
    for (Crack* c = prev(); IsReal(c) && Stretch(c->maxPos()) == t && c->maxPos() >= 0.0f; c = c->prev()) {
        if (!c->isPresentPaver()) continue;
        first = c;
        if (c->presentCollectedAtTime < 0.0f || collectedComboFailed) failed = true;
    }
    // With no earlier present this one opens the combo, even if it is the only one, so a stretch
    // needs at least two presents to pay.
    if (!first) {
        collectedComboState = CollectComboState::FIRST;
        return false;
    }
    if (failed) {
        // Marks the slabs from the first present up to, but not including, this one. The number
        // then restarts, so the next combo is 1 again.
        for (Crack* c = first; c && c != this && Stretch(c->maxPos()) == t; c = c->next())
            c->collectedComboFailed = true;
        if (ground) ground->lastCollectedComboNumber = 0;
        return false;
    }
    for (Crack* c = next(); IsReal(c) && Stretch(c->maxPos()) == t; c = c->next()) {
        if (c->isPresentPaver()) {
            collectedComboState = CollectComboState::MID;
            return false;
        }
    }
    collectedComboState = CollectComboState::LAST;
    float now = engine::Time::time;
    // Every slab from the first present to this one gets the same cash-in time, including those
    // without a present.
    for (Crack* c = first; c && c != this; c = c->next()) c->cashInAtTime = now;
    cashInAtTime = now;
    if (ground) ground->lastCollectedComboNumber = collectedComboNumber;
    float x = presentType == Half::LEFT ? -kPresentSide : kPresentSide;
    int32_t worth = Score::CollectedComboScore();
    if (Score* score = Score::Instance())
        score->ShowComboText(ground, worth, {2.0f * x, kComboTextRise, maxPos() + length});
    // The text shows the full worth, but the presents flown are capped: a worth of 10 shows 10 and
    // sends 6.
    if (Game* g = Game::Instance())
        g->AddHolidayPresents(std::min(worth, kMaxPresentsFlown), {x, 0.0f, maxPos() + length / 2.0f}, true,
                              kPresentFlight, kPresentSpawning);
    return true;
}

// Only the slab directly behind is examined. Its untaken present counts as missed once the foot of
// that same side lands here, because that foot has then passed over it; the other foot landing
// decides nothing.
void Crack::CheckCollectedFailed(Foot& foot) {
    Crack* p = prev();
    if (!p || !p->isPresentPaver() || p->presentCollectedAtTime >= 0.0f) return;
    bool onItsSide = foot.IsLeft() ? p->presentType == Half::LEFT : p->presentType == Half::RIGHT;
    if (!onItsSide) return;
    collectedComboFailed = true;
    int32_t t = Stretch(maxPos());
    // The failure spreads back to the start of the stretch and leaves earlier stretches alone.
    for (Crack* c = p; IsReal(c) && Stretch(c->maxPos()) == t; c = c->prev()) c->collectedComboFailed = true;
    if (ground) ground->lastCollectedComboNumber = 0;
}

}  // namespace gameplay
