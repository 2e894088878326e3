#pragma once

#include <cstdint>
#include <memory>

#include "collection/mission_booth.h"
#include "engine/math/math.h"
#include "engine/scene/object.h"

class FontRendererExtended;
class MissionController;

/// The mission stand: a booth beside the path at a checkpoint, with a button that opens a close-up of the mission
/// it offers, its reward and an accept button. At most one stands in the level; it goes once the player is a
/// checkpoint or two past it.
class MissionStand final : public MissionBooth {
public:
    static constexpr float standWorldLength = 1.5f;  ///< Length of path the stand needs free of blocking slabs.
    static constexpr float minTimeToWait = 3.0f;

    static void Describe(engine::Type<MissionStand>& type);

    /// At a new run, with the level's shift: moves the stand along, or drops it when its world is gone, then
    /// tries to place one when there is none.
    static void ResetScene(const engine::Vec3& offset, bool spawnAtNextCP);
    /// Places a stand at the next (or last) checkpoint when everything allows; each refusal logs why.
    static void ShowMissionStand(bool spawnAtNextCP);
    static float InAmount();
    static MissionStand* ActiveInstance();
    /// The rewarded adverts' button beside the accept button, which doubles the reward for a video; asked for as
    /// a stand is placed and as its board opens. Unset, the board has no such button.
    static inline void (*offerDoubleReward)() = nullptr;

    void WorldButton();
    void BackButton();
    void AcceptButton();
    void SetupTitle();
    /// Puts `offer` on the board, to be accepted here.
    void Offer(std::unique_ptr<MissionController> offer);

    const MissionController* OfferedMission() const { return mission.get(); }
    bool HasActivated() const { return hasActivated; }

    engine::Ref<FontRendererExtended> titleText;

    MissionStand();
    ~MissionStand() override;

private:
    void OnFrame() override;
    void OnDestroy() override;

    std::unique_ptr<MissionController> mission;
    bool hasActivated = false;
};
