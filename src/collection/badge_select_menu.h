#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/character_badge.h"
#include "collection/character_badge_property.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"
#include "ui/arrow_state.h"
#include "ui/tvos_input_module.h"

class CanvasRect;
class FontRenderer;
class FontRendererExtended;
class MeshButton;
class InventoryItem;

/// The badge shop: three badges float in a row in front of the figure on the character screen, the one in focus
/// and its neighbours. The player drags or taps to scroll; one button buys the badge in focus when it is
/// affordable, or pins it on. Leaving, the worn badge flies back onto the chest.
///
/// Positions along the row are in badges: `listPosition` is the row's offset from the badge in focus (0 at rest),
/// one badge is `distanceBetweenBadges()` units, and the next badge waits on the screen's right.
class BadgeSelectMenu final : public engine::Component {
public:
    static constexpr int MaxBadgePreviews = 3;
    /// ln 0.95: a coasting row keeps 95 % of its speed every 1/120 s.
    static constexpr float frictionLog = -0.0512933f;
    static constexpr float e = 2.7182817f;

    /// A badge model in the row, with its own and its greyed materials.
    struct PreviewInfo {
        const CharacterBadgeProperty::BadgeInfo* info = nullptr;
        engine::Ref<engine::SceneObject> badge;
        std::vector<BadgeMaterialTracker> trackers;  ///< `swapped` holds the grey look.
        bool slideOffWithMenu = false;
        bool scaleInOnBody = false;
    };

    static void Describe(engine::Type<BadgeSelectMenu>& type);
    /// The game's badge shop, or nullptr.
    static BadgeSelectMenu* Instance();

    /// Owned badges first, then the unlocked ones still to buy, then the locked; the focus on the worn badge.
    void SortBadgeOrder();
    /// Buys the badge in focus or pins it on; only while it is unlocked and owned or affordable.
    void AcceptPressed();
    /// Back to the character screen; a badge other than the worn one sinks away while the worn one flies home.
    void BackPressed();
    /// Lets the row coast to rest on display position `selection`.
    void ScrollToSelectionIndex(int32_t selection);
    /// Where the coasting row will come to rest, as a display position.
    int32_t willLandAtIndex() const;
    int32_t maxScrollIndex() const;
    float distanceBetweenBadges() const;
    /// The badge the character on the select screen wears (0 for none), saved per character.
    int32_t selectedSliceBadgeIndex() const;
    void SetSelectedSliceBadgeIndex(int32_t value);
    engine::Vec3 desiredCameraPosition() const;
    engine::Vec3 desiredCameraLookat() const;
    /// How many times further from the figure the camera stands on a screen of `aspect` (width over height). The
    /// view's width is the same on every portrait screen, so on one squarer than a phone's the figure would fill the
    /// height and its head would sit under the badge's name. The camera stands back a little more than the ratio of
    /// the aspects, since the words above take a larger share of a squarer screen. A landscape screen has the words
    /// beside the figure and needs none.
    static float StepBackFor(float aspect);
    static float GetFrictionForDt(float friction);
    bool shouldFlashBadge() const;
    /// Remote navigation along the row (-1 left, +1 right): true when the row used it.
    bool OnMove(int32_t direction);

    /// The release rule: where a let-go row goes, relative to the focus. A tap in an outer quarter of the screen
    /// moves one that way; a fast enough short drag still moves one.
    static int32_t ReleaseTarget(float listPosition, float velocity, bool wasDrag, float screenX, float aspect,
                                 float minVelocityThreshold);
    /// One frame of coasting; `steps` in 1/120 s.
    static void Coast(float& listPosition, float& velocity, float steps);

    int32_t currentSelectedBadge() const { return m_currentSelectedBadge; }
    const std::vector<int32_t>& badgeResortOrder() const { return m_badgeResortOrder; }
    const std::vector<PreviewInfo>& previews() const { return previewObjects; }
    /// The badge index in focus, or -1 with no order.
    int32_t FocusedBadge() const;

    // Authored.
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<CanvasRect> buttonCanvasOffset;
    engine::Ref<CanvasRect> coinCanvasOffset;
    engine::Ref<CanvasRect> countCanvasOffset;
    engine::Vec3 cameraOffset{0.0f};
    engine::Ref<MeshButton> acceptButton;
    SoundClip* purchaseSound = nullptr;
    SoundClip* equipSound = nullptr;
    SoundClip* unequipSound = nullptr;
    SoundClip* tickSound = nullptr;
    float purchaseSoundVol = 1.0f;
    float equipSoundVol = 0.5f;
    float unequipSoundVol = 0.5f;
    engine::Ref<engine::SceneObject> leftArrowPos;
    engine::Ref<engine::SceneObject> rightArrowPos;
    ArrowState leftSetArrowState, rightSetArrowState;
    engine::Ref<FontRenderer> badgeTitle;
    engine::Ref<FontRenderer> badgeDesc;
    engine::Ref<FontRendererExtended> badgeToGo;
    engine::Ref<FontRenderer> badgeCounter;
    engine::Ref<FontRenderer> priceText;  ///< The cost beside the price point's coin on the accept button.
    float priceIconDistance = -1.4f;      ///< Where the coin sits while a price shows: in from the left edge.
    engine::Ref<engine::SceneObject> badgeView;
    float m_distanceBetweenBadges = 1.0f;  ///< Units between two badges on a portrait screen.
    float minVelocityThreshold = 0.2f;     ///< Badges per 1/120 s: a fling this fast leaves the badge it began on.
    float arrowScale = 0.45f;

    // Asked of the menu by the end-of-run menu.
    int32_t overrideIndex = -1;  ///< From 1: the badge to show when the menu next opens.
    bool showFirstAffordable = false;

    // The row's state, public for the menu's tests.
    bool selectIndexFromSlice = true;
    int32_t firstAffordableIndex = -1;
    bool playEquipSFX = false;
    bool playUnequipSFX = true;
    bool inputWasOn = false;
    bool inputTaken = false;
    engine::Vec3 startTouchPos{0.0f};
    float listPositionWhenTouchingStarted = 0.0f;
    float listPosition = 0.0f;
    bool lastMoveWasFromDrag = false;
    float totalMouseMoveDistance = 0.0f;  ///< Screen fractions.
    engine::Vec3 previousMousePosition{0.0f};
    float velocity = 0.0f;  ///< Badges per 1/120 s.
    std::array<float, 4> velocities{};
    float delayForZoomOut = 1.0f;  ///< Below 0: counting up to the return after a purchase.
    float flashBadgeTimer = 0.0f;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The row (badge_select_menu_row.cpp).
    void SlidePanels(float c);
    void ReturnAfterPurchase(float c);
    void PlayUnequipSound(float c);
    bool FollowPointer(float c, float steps, float& outScreenX);
    float PointerCoordinate(float h, float g) const;
    void DragTo(float x, float steps);
    void Release(float screenX);
    void StepFocus(float c);
    void FlashWhenAtRest(float c);

    // The badges (badge_select_menu.cpp).
    void FocusOn(int32_t position);
    void CreatePreview(PreviewInfo& preview, int32_t position);
    void ClearPreview(PreviewInfo& preview);
    void ClearPreviews();
    void RebuildPreviews();
    void MovePreviews(int32_t n);
    void PlacePreviews(float c);
    void ColourPreview(PreviewInfo& preview, bool inFocus);
    void ShowFocusedBadge(float c, float screenX, bool held);
    int32_t DisplayPositionOf(int32_t badgeIndex) const;
    /// The accept button's face: the tick, the lock, or the price point's coin with the cost beside it.
    void ShowPrice(MeshButton& accept, MeshAsset* icon, int32_t price);
    engine::SceneObject* BadgeAnchor() const;

    int32_t m_currentSelectedBadge = 0;
    std::vector<int32_t> m_badgeResortOrder;
    std::vector<PreviewInfo> previewObjects;
    std::vector<engine::MeshRenderer*> rendererScratch;
    bool flashing = false;
    int32_t toGoValue = 0;    ///< What the "to go" text shows.
    int32_t shownPrice = -1;  ///< What the price text shows; -1 for nothing.
};

/// What a remote control moves and presses on the badge shop: it sits on the accept button. Left and right run the
/// row until it has nothing further that way; up and down, and left or right past an end, go on to the
/// neighbouring buttons as any other element would. Pressing it is the accept button's press.
class BadgeMenuSelectable final : public engine::Component, public RemoteFocusHandler {
public:
    using Direction = MoveDirection;

    static void Describe(engine::Type<BadgeMenuSelectable>& type);
    /// True when the row took the move; false leaves it to the ordinary navigation.
    bool OnMove(Direction direction);
    void OnSubmit();
    bool OnRemoteMove(MoveDirection direction) override { return OnMove(direction); }
    bool OnRemoteSubmit() override {
        OnSubmit();
        return true;
    }
    void OnRemoteCancel() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

public:
    int32_t sliceType = 0;  ///< Kept from the select screen's elements; nothing reads it here.
};

/// Writes the "to go" distances of locked badges: 950m, 1km, 2.3km.
class DistanceFormatProvider {
public:
    /// `format` "k" gives a distance; any other gives the plain number.
    static std::string Format(std::string_view format, int32_t value);
};

/// The new badge on the end-of-run menu: the model of the badge unlocked in the run, standing in the menu.
class BadgeUnlockUI final : public engine::Component {
public:
    static void Describe(engine::Type<BadgeUnlockUI>& type);
    /// Shows badge `index` of the catalogue, replacing any shown before; nothing for a badge without a model.
    void SetBadge(int32_t index);
    engine::SceneObject* shownModel() const { return child.Get(); }

    engine::Vec3 badgeScale{1.0f};

private:
    void OnDisable() override;

    engine::Ref<engine::SceneObject> child;
};
