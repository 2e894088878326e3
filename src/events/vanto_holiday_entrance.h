#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class SceneObject;
}
namespace collection {
struct CharacterProperties;
}
class FontRenderer;
class MeshButton;
class VantoCharacter;

/// The roadside holiday entrance: a character of the holiday set on a small stand beside the path at a
/// checkpoint, with a button that opens the gift calendar. At most one stands in the level; it goes once the
/// player is past its checkpoint by the world's removal offset, or when the world changes.
class VantoHolidayEntrance final : public engine::Component {
public:
    static void Describe(engine::Type<VantoHolidayEntrance>& type);

    /// The entrance's object, or nullptr.
    static engine::SceneObject* ActiveInstance();
    static VantoHolidayEntrance* Active() { return s_active.Get(); }
    /// Moves the entrance along with the level's shift, or removes it when it stands in another world; then
    /// tries to place one when there is none.
    static void ResetScene(const engine::Vec3& offset, bool spawnAtNextCP);
    /// Moves or removes an entrance that stands, and places none.
    static void FollowReload(const engine::Vec3& offset);
    /// Places an entrance at the next (or last) checkpoint when the street allows; each refusal logs why.
    static void ShowCostumeUpsell(bool spawnAtNextCP);
    /// The button and its text show exactly while the player has not fallen in this run.
    static void RefreshButton();
    /// Removes the entrance and its character.
    static void Remove();

    void WorldButtonPressed();

    engine::Ref<VantoCharacter> bipedSpawner;
    int32_t nextCheckPointDistance = 0;
    const collection::CharacterProperties* charToPurchase = nullptr;
    int32_t worldSpawnedIn = 0;
    engine::Ref<MeshButton> worldButton;
    engine::Ref<FontRenderer> worldText;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    static inline engine::Ref<VantoHolidayEntrance> s_active;
};
