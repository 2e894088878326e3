// Replaying a recorded run: an opponent presses where the run pressed, lands where it landed, and falls or stands
// up again where it did.
#include <cmath>

#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/input_recording.h"

namespace gameplay {

namespace {
// A replayed event is acted on up to this many physics steps late, and forgotten after.
constexpr int32_t kEventLateSteps = 3;
// Each physics step takes a tenth of the drift from a recorded footfall, when the drift is small enough to be drift.
constexpr float kNudgeShare = 0.1f;
constexpr float kNudgeMin = 1e-4f;
constexpr float kNudgeMax = 0.5f;
}  // namespace

void BiPed::SetRecordedInputToReplay(std::unique_ptr<InputRecording> recording) {
    m_recordedInput = std::move(recording);
    m_playback = m_recordedInput ? std::make_unique<InputRecording::PlaybackState>() : nullptr;
}

// The revives of this step, taken out of the unhandled events; the last one stands the figure up (see
// `AutoReviveIfDue`).
void BiPed::ReadReplayedRevive() {
    m_hasReplayedRevive = false;
    if (!isReplaying() || !m_recordedInput) return;
    m_recordedInput->ReadNextEventsForFrame(fixedFrameCount, *m_playback);
    auto& events = m_playback->unhandledEvents;
    if (!events) return;
    for (auto it = events->begin(); it != events->end();) {
        if (it->eventId == RecordedEventId::Resurect) {
            m_hasReplayedRevive = true;
            m_replayedReviveZ = it->value;
            it = events->erase(it);
        } else {
            ++it;
        }
    }
}

// The replay never runs ahead of the recorded steps.
bool BiPed::ReplayAllowsNewStep() const {
    if (!m_playback || !m_recordedInput || m_recordedInput->footSteps.empty()) return true;
    return currentFootIndex <= 0 || currentFootIndex < m_playback->currentFootstepIndex;
}

void BiPed::NudgeTowardsRecordedFootfall() {
    if (!m_playback || !m_recordedInput || m_recordedInput->footSteps.empty() || footList.empty()) return;
    int32_t i = currentFootIndex + (hasStoppedLiftingCurrentFoot() ? 1 : 0);
    const auto& steps = m_recordedInput->footSteps;
    InputRecording::FloatEventEntry recorded = i >= 0 && i < static_cast<int32_t>(steps.size())
                                                   ? steps[static_cast<size_t>(i)]
                                                   : InputRecording::FloatEventEntry{};
    if (i < 1 || recorded.frame < 1) return;
    Foot& foot = *footList[static_cast<size_t>(i) % footList.size()];
    if (!foot.isAttachedToGround()) return;
    float d = recorded.value - foot.solePos().z;
    if (std::abs(d) <= kNudgeMin || std::abs(d) >= kNudgeMax) return;
    foot.SetCurrentBasePosition(foot.currentBasePosition() + engine::Vec3(0.0f, 0.0f, kNudgeShare * d));
}

void BiPed::ActOnReplayedDeaths() {
    if (!isReplaying() || !m_recordedInput) return;
    int32_t stepsSinceStart = fixedFrameCount - m_playback->startedReadingFromFixedFrame;
    if (auto& events = m_playback->unhandledEvents) {
        for (size_t k = 0; k < events->size() && !hasFallenOver();) {
            const InputRecording::FloatEventEntry e = (*events)[k];
            DeathType death = RecordedEventId::GetDeathTypeForEventId(e.eventId);
            if (stepsSinceStart - e.frame > kEventLateSteps) {
                events->erase(events->begin() + static_cast<std::ptrdiff_t>(k));
            } else if (death != DeathType::NotDead && e.eventId <= RecordedEventId::DeathTypesStart + 9) {
                events->erase(events->begin() + static_cast<std::ptrdiff_t>(k));
                FallOver(death, inFrontFoot(), true);
            } else {
                ++k;
            }
        }
    }
    if (hasFallenOver() || !m_playback->hasEnded) return;
    World* world = World::Instance();
    bool race = world && world->worldType == WorldType::RaceTrack;
    FallOver(race ? DeathType::ReachedCheckpoint : DeathType::Stretch, inFrontFoot(), true);
}

}  // namespace gameplay
