#pragma once

#include <cstdint>
#include <vector>

#include "collection/character_badge_property.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "gameplay/character_slice.h"

class InventoryItem;
namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace engine

/// One drawn part of a badge model, with its own materials and room for the look of the moment.
struct BadgeMaterialTracker {
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<engine::Material*> materials;
    std::vector<engine::Material*> swapped;  ///< As long as `materials`, reused by every swap.
};

/// The pin on a figure's chest: it sits on the badge anchor of a body and wears the badge that the body's character
/// has chosen. Only the player's own figure wears one; bystanders, rivals and the chaser go without.
class CharacterBadge final : public gameplay::CharacterAttachement {
public:
    static void Describe(engine::Type<CharacterBadge>& type);

    void SetParentSlice(gameplay::CharacterSlice& slice) override;
    void ClearParentSlice() override;
    /// The chosen badge of the slice's character; -1 and 0 both mean none.
    int32_t currentBadgeIndex() const;
    /// The figure is the player, or the player's fallen body.
    bool isPlayerBadge() const;
    /// The record shown now; for a random badge the one that was drawn. Null with no model.
    const CharacterBadgeProperty::BadgeInfo* currentLoadedBadgeInfo() const { return m_currentLoadedBadgeInfo; }
    void SetCurrentLoadedBadgeInfo(const CharacterBadgeProperty::BadgeInfo* info) { m_currentLoadedBadgeInfo = info; }
    engine::SceneObject* badgeModel() const { return badge.Get(); }
    int32_t loadedIndex() const { return loadedBadgeIndex; }

    /// The record a figure shows for badge `index`: a random badge draws one of the owned badges with a model.
    static const CharacterBadgeProperty::BadgeInfo* ChooseShownBadge(const CharacterBadgeProperty& catalogue,
                                                                     int32_t index);
    /// The turn of a pin that faces +z towards a viewer in direction `toViewer` (both in the pin's resting frame),
    /// at most `maxDegrees` away from resting, so that it leans towards the camera without leaving the chest.
    static engine::Quat TurnTowardsViewer(const engine::Vec3& toViewer, float maxDegrees);
    /// Where a pin at `front` on the chest sits on the back: mirrored through the plane across `chestNormal` (a unit
    /// vector) that holds the body's middle, `bodyCentre`.
    static engine::Vec3 BackOfBody(const engine::Vec3& front, const engine::Vec3& chestNormal,
                                   const engine::Vec3& bodyCentre);

private:
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

    void DestroyBadge();
    void CreateBadge(int32_t index);
    void UpdateMaterials();
    /// Gives every renderer `look` of its own materials; null `look` restores them.
    template <class Look>
    void Swap(Look&& look);
    void Restore();

    gameplay::CharacterSlice* parentSlice = nullptr;
    InventoryItem* selectedBadgeItem = nullptr;  ///< Looked up once, so that a frame reads it without a search.
    int32_t loadedBadgeIndex = -1;
    engine::Ref<engine::SceneObject> badge;
    engine::Vec3 badgeRestPosition{0.0f};                       ///< The model's own place under the pin.
    engine::Quat badgeRestRotation = engine::math::Identity();  ///< The model's own turn under the pin.
    const CharacterBadgeProperty::BadgeInfo* m_currentLoadedBadgeInfo = nullptr;
    std::vector<BadgeMaterialTracker> trackers;
};

/// Turns a badge model about its own axes: at a steady speed, or faster the more badges the player owns.
class CharacterBadgeControl final : public engine::Component {
public:
    enum class ControlType : int32_t { ROTATE_WITH_COLLECTION = 0, ROTATE = 1 };

    static void Describe(engine::Type<CharacterBadgeControl>& type);
    /// The turn at game time `t` seconds, degrees about x, y and z.
    static engine::Vec3 AnglesAt(ControlType type, const engine::Vec3& speed, float t, int32_t badgeCount,
                                 int32_t badgesInCatalogue);

    ControlType controlType = ControlType::ROTATE_WITH_COLLECTION;
    engine::Vec3 speed{0.0f};  ///< Degrees per second about x, y and z.

private:
    void OnFrame() override;
};
