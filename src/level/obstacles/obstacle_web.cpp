// The web: it catches a foot, stretches after it while the figure pulls free, and shakes as it catches.

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/foot.h"
#include "level/obstacles/obstacle_effect.h"
#include "level/obstacles/obstacle_object.h"
#include "level/obstacles/web_builder.h"
#include "presentation/sound/sound_collection.h"

namespace {
enum Effects : size_t { kCatchPuff = 0, kReleasePuff = 1 };
enum Sounds : size_t { kCatch = 0, kRelease = 1, kStruggle = 2 };
enum Collections : size_t { kStuck = 0, kUnstuck = 1 };

constexpr float kFullPullHeight = 0.05f;  // Units a foot rises before the strand follows its toe rather than its shin.
constexpr float kMaxStrandTilt = 45.0f;   // Degrees.
constexpr float kEaseBackPerFrame = 0.65f;  // Share of its stretch a let-go strand keeps each 60th of a second.

// The slot numbers follow `attachments`: 0 is FootR and 1 is FootL. A sole at x = 0.2 takes slot
// 0; one at -0.2, or exactly 0, takes slot 1.
size_t SlotFor(const gameplay::Foot& foot) { return foot.solePos().x > 0.0f ? 0 : 1; }

// The foot's pitch in the lane's y-z plane, in degrees within (-180, 180], positive with the toe up.
float FootPitch(const gameplay::Foot& foot) {
    engine::Vec3 d = foot.tippyToePos() - foot.heelPos();
    float a = -std::atan2(-d.y, d.z) * 180.0f / 3.14159265f;
    // Brings the angle into range: a toe 45 degrees down gives -45, becomes 315 below and is
    // returned as -45.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a > 180.0f ? a - 360.0f : a;
}

// Unlike `StartAudio`, this does not wait for the source to fall silent: each catch or release
// sets its own clip and plays it.
void PlayFrom(engine::AudioSource* source, SoundClip* clip) {
    if (!source) return;
    source->SetClip(clip);
    source->pitch = ObstacleObject::GetRandomWebStepPitch();
    source->Play();
}
}  // namespace

void ObstacleObject::SetupWeb() {
    if (GlobalReferences* refs = GlobalReferences::Instance())
        soundCollections = {refs->webStuckSounds, refs->webUnstuckSounds};
    engine::SceneObject& web = WebBuilder::CreateWeb(*visual);
    // The names looked up below must match the bones `WebBuilder` creates, and FootR comes first
    // to agree with `SlotFor`.
    baseBone = web.Find("Base");
    attachments = {web.Find("FootR"), web.Find("FootL")};
    for (size_t i = 0; i < 2; ++i) origPos[i] = attachments[i]->LocalPosition();
}

bool ObstacleObject::IsHeldFoot(const gameplay::Foot* foot) const {
    // A foot whose figure has gone, or has been replaced, is no foot.
    gameplay::BiPed* biped = gameplay::BiPed::Instance();
    if (!foot || !biped) return false;
    // `foot` is compared by address and never read through, since its figure may have been
    // destroyed.
    for (const auto& f : biped->feet())
        if (f.get() == foot) return true;
    return false;
}

void ObstacleObject::SteppedOn(gameplay::Foot& foot) {
    if (!parentCrack || parentCrack->crackType != gameplay::Crack::CrackType::WEB) return;
    // A foot stepping before the web has been set up has nothing to catch it yet.
    if (!setup) return;
    // A foot already held is turned away, or a second landing would restart its wobble and move
    // the strand's starting point.
    if (foot.IsStuckToGround() || trackedFeet[0] == &foot || trackedFeet[1] == &foot) return;
    if (!attachments[0] || !attachments[1]) return;
    size_t slot = SlotFor(foot);
    trackedFeet[slot] = &foot;
    attachTime[slot] = engine::Time::time;
    // World position at the catch, which may be partway through easing back; `PullStrand`
    // stretches the strand from here.
    startPos[slot] = attachments[slot]->Position();
    if (ObstacleEffect* puff = Effect(kCatchPuff)) {
        puff->Owner().SetPosition(foot.solePos());
        puff->Play();
    }
    PlayFrom(Source(kCatch), RandomSoundCollectionHelper::NextSound(soundCollections[kStuck]));
    shakeTime = kTotalShakeTime;
}

void ObstacleObject::SteppedOff(gameplay::Foot& foot) {
    if (!parentCrack || parentCrack->crackType != gameplay::Crack::CrackType::WEB || !setup) return;
    size_t slot = SlotFor(foot);
    trackedFeet[slot] = nullptr;
    attachTime[slot] = -1.0f;
    // `PullStrand` no longer runs for this slot once it is cleared, so the struggle sound has to
    // be stopped here.
    if (engine::AudioSource* struggle = Source(kStruggle); struggle && struggle->IsPlaying()) struggle->Stop();
    if (ObstacleEffect* puff = Effect(kReleasePuff)) {
        puff->Owner().SetPosition(foot.solePos());
        puff->Play();
    }
    PlayFrom(Source(kRelease), RandomSoundCollectionHelper::NextSound(soundCollections[kUnstuck]));
}

void ObstacleObject::UpdateWeb() {
    if (!baseBone || !attachments[0] || !attachments[1]) return;
    for (size_t slot = 0; slot < 2; ++slot) {
        gameplay::Foot* foot = trackedFeet[slot];
        // This test comes first because it also fails when there is no figure, which lets the next
        // one use the instance directly.
        if (foot && !IsHeldFoot(foot)) foot = trackedFeet[slot] = nullptr;
        if (foot && gameplay::BiPed::Instance()->hasFallenOver()) {
            foot = trackedFeet[slot] = nullptr;
            if (engine::AudioSource* struggle = Source(kStruggle); struggle && struggle->IsPlaying()) struggle->Stop();
        }
        if (foot)
            PullStrand(slot, *foot);
        else
            EaseStrandBack(slot);
    }
    ShakeBase();
}

void ObstacleObject::PullStrand(size_t slot, gameplay::Foot& foot) {
    // The struggle sounds while the pull on the foot builds.
    if (engine::AudioSource* struggle = Source(kStruggle)) {
        bool pulling = foot.CalculateStartingFootHeight() > 0.0f;
        if (pulling && !struggle->IsPlaying()) struggle->Play();
        if (!pulling && struggle->IsPlaying()) struggle->Stop();
    }
    GlobalReferences* refs = GlobalReferences::Instance();
    float w = refs ? refs->webStickWobble.Evaluate(engine::Time::time - attachTime[slot]) : 1.0f;
    engine::Vec3 toe = foot.tippyToePos();
    float heelY = foot.heelPos().y;
    engine::Vec3 shin = foot.anklePos();
    float c = std::min(toe.y, heelY) - startPos[slot].y;
    // With the foot 0.025 up, `h` is 0.5 and the strand aims midway between ankle and toe; from
    // 0.05 up it aims at the toe.
    float h = std::clamp(c / kFullPullHeight, 0.0f, 1.0f);
    engine::SceneObject& bone = *attachments[slot];
    bone.SetPosition(startPos[slot] + (shin + (toe - shin) * h - startPos[slot]) * w);
    // The tilt fades as the foot rises: at a lift of 0.025, a `w` of 1 and a pitch of 60, it is
    // 0.5 * 45 = 22.5 degrees. `w` is clamped here but not in the position above, where a value
    // over 1 overshoots the foot.
    float tilt = std::clamp((kFullPullHeight - c) / kFullPullHeight, 0.0f, 1.0f) * std::clamp(w, 0.0f, 1.0f) *
                 std::min(FootPitch(foot), kMaxStrandTilt);
    bone.SetLocalRotation(engine::math::AngleAxis(tilt, -engine::math::kRight));
}

void ObstacleObject::EaseStrandBack(size_t slot) {
    engine::SceneObject& bone = *attachments[slot];
    // Raised to the frame's length so that the pace does not depend on the frame rate: a 30th of a
    // second keeps 0.65 squared, about 0.42, the same as two 60ths.
    float keep = std::clamp(std::pow(kEaseBackPerFrame, engine::Time::deltaTime * 60.0f), 0.0f, 1.0f);
    bone.SetLocalPosition(origPos[slot] + (bone.LocalPosition() - origPos[slot]) * keep);
    bone.SetLocalRotation(engine::math::Slerp(engine::math::Identity(), bone.LocalRotation(), keep));
}

void ObstacleObject::ShakeBase() {
    if (shakeTime > 0.0f) {
        // The shake dies away with the time left: with 0.1 seconds to go the base is 0.03 units
        // out. The unscaled clock lets it end on time even when game time is slowed.
        baseBone->SetLocalPosition(engine::Random::OnUnitSphere() * kShakeDisplacement * shakeTime / kTotalShakeTime);
        shakeTime -= engine::Time::unscaledDeltaTime;
    } else {
        baseBone->SetLocalPosition(engine::Vec3(0.0f));
    }
}
