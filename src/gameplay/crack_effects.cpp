// What a slab does by itself: coins handed out, a TNT joint that blows up half a second after it was touched, a
// timed slab that wobbles and drops away.
#include <cmath>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/step_outcomes.h"
#include "gameplay/timed_paver_helper.h"
#include "presentation/camera/main_camera.h"

namespace gameplay {

namespace {
constexpr int32_t kCoinBagValue = 6;
constexpr float kTntBuzzVolume = 0.7f;
constexpr float kFuseSeconds = 0.5f;    // From the touch to the blast.
constexpr float kFuseHeldBack = 0.75f;  // While the game crawls through a death, the fuse keeps being reset.
constexpr float kLegsBlast = 750.0f;
constexpr float kBodyBlast = 1000.0f;
constexpr float kBlastMassPower = 0.9f;
constexpr float kBlastRadius = 6.0f;
constexpr float kBlastLift = 0.5f;
}  // namespace

// Returns null when there is no template, game or scene, so a caller that goes on to use the
// object must check it first. The given rotation is applied on top of the template root's own,
// which keeps the tilt the effect was authored with.
engine::SceneObject* Crack::SpawnEffect(engine::Template* effect, const engine::Vec3& at,
                                        const engine::Quat& rotation) {
    Game* g = Game::Instance();
    engine::Scene* scene = g ? g->GetScene() : nullptr;
    if (!effect || !scene) return nullptr;
    engine::SceneObject& o = scene->Instantiate(effect->Root());
    o.SetPositionAndRotation(at, rotation * effect->Root().LocalRotation());
    return &o;
}

void Crack::CollectCoin() {
    if (!hasCoin) return;
    int32_t v = isCoinBag ? kCoinBagValue : 1;
    // Cleared before the announcement, so a second call for the same slab finds no coin and pays
    // nothing.
    hasCoin = false;
    Announce(CoinTaken{coinPos(), coinRotation(), v});
}

void Crack::Explode() {
    // A negative start time means the fuse is unlit. Later touches return here, so they cannot
    // restart a burning fuse.
    if (explosionStartedAtTime >= 0.0f) return;
    explosionStartedAtTime = Game::unscaledTime();
    GlobalReferences* refs = GlobalReferences::Instance();
    // CrossedIntoNewStretch also calls this on ordinary joints to end a run, and those blow up
    // without the buzz.
    if (crackType == CrackType::EXPLOSIVE && refs)
        MainCamera::PlaySound(refs->tntBuzz, AudioMixerType::UI, kTntBuzzVolume);
}

void Crack::UpdateExplosion() {
    if (explosionStartedAtTime < 0.0f || hasSpawnedExplosionParticle) return;
    float now = Game::unscaledTime();
    if (now - explosionStartedAtTime < kFuseSeconds) return;
    Game* g = Game::Instance();
    if (g && g->isDoingDeathSlowdown()) {
        // Setting the start 0.75 s back keeps the fuse, at 0.5 s, already burnt down. At time 10
        // the start becomes 9.25, so each later call passes the fuse test and waits here, and the
        // blast comes on the first call after the slowdown ends.
        explosionStartedAtTime = now - kFuseHeldBack;
        return;
    }
    // Set ahead of the null checks below, so the blast is spent even when there is no particle or
    // player.
    hasSpawnedExplosionParticle = true;
    engine::Vec3 at{0.0f, 0.0f, (minPos() + maxPos()) * 0.5f};
    GlobalReferences* refs = GlobalReferences::Instance();
    if (refs && refs->ExplosionParticle) SpawnEffect(refs->ExplosionParticle, at, engine::math::Identity());
    BiPed* player = BiPed::Instance();
    if (!player) return;
    const CharacterSlice* slices[] = {player, player->forcedBodySlice, player->forcedHeadSlice};
    for (const CharacterSlice* slice : slices) {
        if (!slice) continue;
        float force = slice == player ? kLegsBlast : kBodyBlast;
        for (const auto& ref : slice->bodies()) {
            CharacterRigidbody* body = ref.Get();
            if (!body) continue;
            // A kinematic body ignores forces, so it is released first. Bodies that cannot be
            // exploded are released too and simply fall.
            body->SetKinematic(false);
            // The push grows a little slower than the mass: a body of mass 2 gets about 1.87 times
            // the force of one of mass 1.
            if (body->properties.canBeExploded)
                body->AddExplosionForce(force * std::pow(body->Mass(), kBlastMassPower), at, kBlastRadius, kBlastLift);
        }
    }
}

namespace {

void PlayTimedSound(const Crack& c, bool wobble) {
    const TimedPaverHelper* t = TimedPaverHelper::OfTemplate(c.timedPaverIndex);
    engine::SceneObject* sound = c.customSound.Get();
    if (t && sound) t->PlaySound(wobble, sound->GetComponent<engine::AudioSource>());
}
}  // namespace

void Crack::Collapse() {
    // Zero means no collapse is scheduled. Treading on the slab again leaves the first deadline in
    // place.
    if (!isTimedPaver() || isSafePaver || collapsePaverAtTime != 0.0f) return;
    CollectCoin();
    GlobalReferences* refs = GlobalReferences::Instance();
    collapsePaverAtTime = engine::Time::time + (refs ? refs->timedPaverTimeToCollapse : 0.0f);
    PlayTimedSound(*this, true);
}

void Crack::UpdateCollision() {
    if (!isTimedPaver() || collapsePaverAtTime <= 0.0f) return;
    float now = engine::Time::time;
    // The collapse time is on the scaled clock, the same one TimedPieceDrop is given, so the
    // ground gives way as the pieces start to drop.
    if (collapsePaverAtTime <= now && collision && collision->ActiveSelf()) collision->SetActive(false);
    GlobalReferences* refs = GlobalReferences::Instance();
    float soundLead = refs ? refs->timedPaverTimeToOffsetSound : 0.0f;
    // The falling sound may start ahead of the drop: with a lead of 0.1 and a collapse at 12.0, it
    // plays on the first step after 11.9. The flag keeps it to one play.
    if (!timePaverSoundPlayed && collapsePaverAtTime < now + soundLead) {
        timePaverSoundPlayed = true;
        PlayTimedSound(*this, false);
    }
}

}  // namespace gameplay
