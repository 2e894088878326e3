#pragma once

#include "collection/mission_booth.h"
#include "engine/math/math.h"
#include "engine/scene/object.h"

class FontRenderer;

/// The activity world's mission stand: a booth at the start of the course whose board shows the run's mission and
/// reward. The board opens by itself until the player accepts the mission, and only then may the run begin; its
/// back button leaves for the world select. At most one stands in the world.
class VantoNewWorldEntrance final : public MissionBooth {
public:
    static void Describe(engine::Type<VantoNewWorldEntrance>& type);

    /// After entering or reloading the activity world: moves the stand by `offset`, or drops it when its world
    /// is gone, then places one when there is none.
    static void ResetScene(const engine::Vec3& offset, bool spawnAtNextCP);
    static void ShowMissionStand(bool spawnAtNextCP);
    static VantoNewWorldEntrance* ActiveInstance();
    /// How far the board is open; 0 without a stand.
    static float InAmount();

    /// The mission and reward texts of the current run.
    void SetupTitle();
    void WorldButton();
    void BackButton();
    void AcceptButton();

    engine::Ref<FontRenderer> titleText, contentText;

private:
    void OnFrame() override;
    void OnDestroy() override;
};
