#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"
#include "ui/arrow_state.h"
#include "ui/text/translations.h"

class CanvasRect;
class FontRenderer;
class InventoryItem;
class MeshButton;
namespace collection {
struct CharacterProperties;
struct CharacterSliceProperties;
}  // namespace collection
namespace gameplay {
class BiPed;
class Figure;
}  // namespace gameplay

/// The character-select screen, and the owner of every figure the game shows as the player. Three rows (legs at
/// the bottom, body, head on top) each list one slice of every shown character; the player scrolls each row by
/// itself and so mixes any legs with any body and any head. The centre column is the player's figure: during a
/// run the turntable builds it from the saved selection, steps it every frame and physics step, hands it to the
/// dead-body keeper when it falls and builds a fresh one at every new run.
class CharacterTurnTable final : public engine::Component {
public:
    static constexpr int NumSliceTypes = 3;
    /// A landing offset that counts as none: 1000 below the largest 32-bit integer.
    static constexpr int32_t InvalidWillLandAtSelectionOffset = 2147482647;

    enum class SelectionType { Slice = 0, Set = 1 };

    /// The arrow beside a row or a set, shared with the other carousels of the menus.
    using ArrowState = ::ArrowState;

    /// The scroll state of one row. Positions are in slots: the row shows `selectedIndex + listPosition` at its
    /// centre; one slot is `distanceBetweenCharacters` wide in the world.
    struct SliceScrollState {
        InventoryItem* savedIndex = nullptr;  ///< The saved character index of this row's slice.
        int32_t selectedIndex = 0;            ///< List index at the centre.
        float listPosition = 0.0f;            ///< Sub-slot offset from `selectedIndex`.
        float cappedListPosition = 0.0f;      ///< `listPosition` with the rubber band at the list ends.
        float velocity = 0.0f;                ///< Slots per second, as the friction model counts it.
        float totalMouseMoveDistance = 0.0f;  ///< Pointer travel since the touch began, in screen fractions.
        float listPositionWhenTouchingStarted = 0.0f;
        engine::Vec3 previousMousePosition{0.0f};
        engine::Vec3 startTouchPos{0.0f};  ///< x in slots, y a world height, where the touch began.
        std::array<float, 4> velocities{};
        bool canConfirmSelection = false;
        int32_t willLandAtSelectionOffset = 0;
        int32_t lastUnlockedIndexWasGoingToLandAt = 0;
        bool inputTaken = false;  ///< The touch has become a drag.
        bool inputDown = false;   ///< A touch on this row is in progress.
        bool lastMoveWasFromDrag = false;
        ArrowState leftArrowState, rightArrowState;
        std::vector<const collection::CharacterSliceProperties*> selectableSlices;
        int32_t maxScrollIndex = 0, minScrollIndex = 0;

        const collection::CharacterSliceProperties* selectedSlice() const;
        int32_t willLandAtIndex() const;
        const collection::CharacterSliceProperties* willLandAtSlice() const;
        bool isSelectedUnlocked() const;
        bool willLandOnUnlocked() const;
        bool isValidTapPress() const { return inputDown && !inputTaken; }
        bool isSettled() const;
        float GetDifferenceToOtherState(const SliceScrollState& other) const;
        /// Sets the speed whose remaining travel ends exactly on `newSelectedIndex`, and drops any touch.
        void ScrollToSelectionIndex(int32_t newSelectedIndex);
        /// The first unlocked list index from `startPoint` walking by -1 (direction <= 0) or +1; -1 when none.
        int32_t GetUnlockedIndexInDirection(int32_t startPoint, int32_t direction) const;
        /// The saved character, or character 0 when the saved one is not in the list.
        int32_t SavedCharacterIndex() const;
        /// The list index of `SavedCharacterIndex`, or -1 when even character 0 is not listed.
        int32_t SavedListIndex() const;
        int32_t ListIndexOfCharacter(int32_t characterIndex) const;
    };

    /// What the live events decide about the list, by character asset name. The events set these; unset, no
    /// character is an event's and nothing is hidden.
    struct EventRules {
        bool (*isActivityRunning)() = nullptr;
        bool (*isActivityOver)() = nullptr;
        /// A holiday-set character, bought with activity presents.
        bool (*isActivityCharacter)(std::string_view name) = nullptr;
        /// Kept off the list.
        bool (*isHidden)(std::string_view name) = nullptr;
        /// Listed ahead of the rest.
        bool (*isSortedFirst)(std::string_view name) = nullptr;
        /// A Halloween-set character while its event is on: bought in the Halloween menu.
        bool (*isHalloweenSetOnSale)(std::string_view name) = nullptr;
        /// Opens the Halloween menu, whose exchange sells the set's slices for points.
        void (*openHalloweenShop)() = nullptr;
        /// The Halloween menu is there to open; without it such a character has no buy button.
        bool (*hasHalloweenShop)() = nullptr;
        /// Presents a holiday-set character of this rarity costs, by locked-slice mask; nullptr for none.
        const std::array<int32_t, 8>* (*presentPrices)(int32_t rarity) = nullptr;
    };
    static EventRules eventRules;

    static void Describe(engine::Type<CharacterTurnTable>& type);
    CharacterTurnTable();
    ~CharacterTurnTable() override;

    /// The game's turntable, or nullptr.
    static CharacterTurnTable* Instance();
    /// The backing of an owned slice and of a locked one, which the event screens share.
    const engine::Color& UnlockedBackingColor() const { return unlockedBackingColor; }
    const engine::Color& LockedBackingColor() const { return lockedBackingColor; }

    /// Before the game's first frame: the rows from the saved selection, and with them the player's figure.
    void Initialise();
    /// The select screen's frame, and every figure's: scrolls the rows, places, builds and updates the figures.
    void UpdateTurntable();
    /// A new run: lets the dead figure go and makes the player again at the spawn point.
    void Reload();
    /// Rebuilds the list of shown characters and the rows, keeping each row on its slice where it can.
    void SortCharacterOrder();
    /// Every row writes its selected slice's character index to its saved selection.
    void SaveSelection();
    /// Return and the accept button: confirms, or flashes the locked slices.
    bool PlayPressed();
    void AcceptCharacter();
    void BackoutFromMenu();
    void ChangeGender();

    // Queries of the screen.
    bool canConfirmSelection() const;
    bool isSavedSelectionSelected() const;
    bool allAreAtSameSelection() const;
    bool willAllLandAtSameSelection() const;
    bool willAllBeUnlocked() const;
    bool charactersAreSettled() const;
    int32_t suggestedPurchasableSelectionIndex() const;
    int32_t lockedCombinationIndexOfSuggestedPurchase() const;
    bool forceHideButtons() const { return scrollToPreviousSelectionAndExit || waitForWorldToLoadAndEnterGameplay; }
    const std::vector<int32_t>& CharacterOrder() const { return characterOrder; }
    SliceScrollState& Row(int type) { return scrollStates[static_cast<size_t>(type)]; }
    const SliceScrollState& Row(int type) const { return scrollStates[static_cast<size_t>(type)]; }
    /// The character shown at a list index, or nullptr.
    const collection::CharacterProperties* CharacterAtListIndex(int32_t index) const;
    /// Whether the catalogue character is listed: shown unless it hides until one of its slices is owned.
    static bool ShowCharacterInList(const collection::CharacterProperties* character);
    /// Whether the list shows the character: `ShowCharacterInList`, and not kept off it by an event.
    static bool IsListed(const collection::CharacterProperties* character);
    /// The list's order of two catalogue characters: negative when `a` comes first.
    static int32_t CompareCharacters(int32_t a, int32_t b);
    /// The shown characters, and through `unlockedSlices` the sum of their owned slices.
    static int32_t GetNumCharactersToShowInList(int32_t& unlockedSlices);
    static float GetFrictionForDt(float friction);

    /// The legs of the selected figure, which walk as the player; nullptr while there is none.
    gameplay::BiPed* GetSelectedLegs() const;
    /// The whole selected figure, or nullptr.
    gameplay::Figure* SelectedFigure() const { return selected.get(); }
    /// The figure the dead-body keeper holds, or nullptr.
    gameplay::Figure* Corpse() const { return corpse.get(); }
    /// Hands the fallen player's figure to the dead-body keeper; no new figure is made until the next run.
    void MakeCorpse(gameplay::BiPed& biPed);
    /// Takes a revived figure back from the keeper.
    void UncorpsifyActiveDeadInstance(gameplay::BiPed& biPed);
    /// Moves every figure by the difference, and the turntable to `newPosition`.
    void UpdatePosition(const engine::Vec3& newPosition);

    /// Where the centre column stands: the start offset from the turntable.
    engine::Vec3 origin() const;
    float distanceBetweenCharacters() const;
    /// The size the screen draws its arrows at; the world carousel draws its own at the same size.
    float arrowScale() const { return sliceArrowScale; }
    engine::Vec3 slicesCameraPosition() const;
    engine::Vec3 desiredCameraPosition() const;
    engine::Vec3 desiredCameraLookat() const;

    bool enteredFromWorldSelect = false;
    bool reloadOnBack = false;
    bool scrollToPreviousSelectionAndExit = false;
    bool waitForWorldToLoadAndEnterGameplay = false;
    std::string startOnCharacter;
    SelectionType selectionType = SelectionType::Slice;
    float genderTransitionAmount = 0.0f;  ///< 0 male .. 1 female; above 0.5 the female slices count.
    float selectionTypeTransitionAmount = 0.0f;
    int32_t lastSliceTypeWithAnyVelocity = 0;
    engine::Vec3 gravity{0.0f};  ///< Units/s² given to the player's figure, as menus slide past it.

    // The screen's panel and buttons (character_turn_table_screen.cpp).
    /// All three rows scroll together, as whole characters; otherwise each row scrolls by itself.
    bool IsSelectingSets() const { return selectionType == SelectionType::Set; }
    void SetIsSelectingSets(bool value);
    bool IsSelectingSlices() const { return selectionType == SelectionType::Slice; }
    void SetIsSelectingSlices(bool value) { SetIsSelectingSets(!value); }
    /// Would open the sticker editor on this figure; its button stays hidden until the editor exists.
    void CreateSticker();
    /// The key of a character's name: "Character_", its name and "_Name".
    static std::string translatedNameKey(const collection::CharacterProperties& character);
    /// The key of the line naming the parts still to win, by their bits (legs 1, body 2, head 4); empty for 0.
    static const std::string& sliceTypeComboKey(int32_t combination);
    /// The character the info panel is about: the one suggested to win, else the one the busiest row shows.
    const collection::CharacterProperties* InfoCharacter() const;

private:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

    // Rows (character_turn_table_rows.cpp).
    struct Pointer {
        bool computed = false;
        engine::Vec3 p{0.0f};
        engine::Vec3 viewport{0.0f};
    };
    Pointer ReadPointer(float screenAmount) const;
    void UpdateScrollBounds(bool newPress);
    void UpdateRow(int type, const Pointer& pointer, bool newPress, float screenAmount, float dt);
    void StartTouch(SliceScrollState& s, const Pointer& pointer);
    int32_t ReleaseAndCoast(int type, SliceScrollState& s, bool pressActive, float dt);
    int32_t SnapToNearestSlot(SliceScrollState& s);
    void ReleaseGroup(SliceScrollState& s);
    void ReleaseSingle(int type, SliceScrollState& s);
    void AlignDragAnchors(float dt);
    void ScrollBackToSaved();
    void HandleKeys();
    /// In the remote-control mode: the rows' stand-ins for the focus, and the figure's on the accept button.
    void MakeRemoteSelectables();
    /// Keeps each row's stand-in where its row stands.
    void PlaceRemoteSelectables();
    /// Whether the remote control's focus is on row `type`.
    bool RowHasRemoteFocus(int type) const;
    bool InBand(int type, const engine::Vec3& p) const;
    bool OutsideBands(const engine::Vec3& p) const;
    void PlayTick();

    // Figures and layout (character_turn_table_layout.cpp).
    void PlaceSelectedFigure(float screenAmount, float menuAmount, float dt);
    /// Makes the figure of the rows' selection, when there is a whole one; false when a row shows nothing.
    bool MakeSelectedFigure();
    void PoseSelectedSlices(float screenAmount, float menuAmount, float dt);
    void DrawRows(float screenAmount, float dt);
    void DrawSlot(int type, int32_t k, int side, float turn, float screenAmount);
    void DrawMinimap(int type, float screenAmount);
    void DrawBox(float minX, float maxX, float yMin, float yMax, float zPos, const engine::Quat& rot,
                 const engine::Color& color);
    engine::Color BoxColor(int type, int32_t k) const;
    void DrawArrows(float screenAmount);
    void HandOverFallenOrRevived();
    /// The body and the head of the selected figure are both jointed to the slice below.
    bool SelectedJointsConnected() const;
    void PlayClicks(bool jointsAtStart, float screenAmount);
    void UpdatePurchaseFlash(float screenAmount);
    void UpdateInfoPanel();
    void SlideInfoWithRow(CanvasRect& container);
    void UpdateScreenButtons();
    void DestroyFigures();
    /// Trades activity presents for the locked slices `mask` of a holiday-set character, when there are enough.
    void ExchangePresents(const collection::CharacterProperties& character, int32_t mask);
    /// A locked Halloween-set character that only its menu sells, and the menu is not there.
    bool HasNoWayToBuy(const collection::CharacterProperties& character) const;
    float boxZ() const;

    float cameraDistance = 4.0f;
    float cameraHeight = 1.0f;
    engine::Vec3 slicesAxis{1.0f, 0.0f, 0.0f};
    engine::Vec3 slicesCameraAxis{1.0f, 0.0f, 0.0f};
    engine::Vec3 cameraLookat{0.0f, 1.0f, 0.0f};
    float m_distanceBetweenCharacters = -1.6f;  ///< Slot width; negative so the rows read left to right.
    float moveSelectedTowardsCameraDistance = 1.5f;
    float distanceBewteenBackLayers = 0.25f;
    float lockedButtonXPos = 0.5f;
    float bottomBackingLayerBoxHeight = 0.75f;
    float distanceBetweenBackingLayerBoxes = 1.0f;
    float backingLayerBoxesZPos = -1.9f;
    float distanceBetweenLines = 0.21499997f;
    float tickSoundThrottle = 0.1f;
    float clickToTickSoundThrottle = 0.15f;
    float relativeArrowX = 0.55f;
    float sliceArrowScale = 1.0f;
    std::vector<float> arrowHeights;
    std::vector<engine::Color> backingColorTints;
    engine::Color unlockedBackingColor{1.0f, 1.0f, 0.0f, 1.0f};
    engine::Color lockedBackingColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color lockedPremiumBackingColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color suggestedPurchaseBackingColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color suggestedPremiumPurchaseBackingColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Curve pullbackBoundsCurve;
    engine::Ref<engine::SceneObject> buttonsCanvas;  ///< The screen's buttons; shown only while it is in.
    engine::Ref<MeshButton> buyButton;               ///< Accepts the figure, or shows a locked character whole.
    engine::Ref<MeshButton> genderChangeButton;
    engine::Ref<MeshButton> createStickerButton;
    engine::Ref<MeshButton> badgeSelectButton;
    /// The remote control's stand-ins for the rows, legs first, made in the remote-control mode only.
    std::array<engine::Ref<MeshButton>, 3> uiSelectable;
    engine::Ref<FontRenderer> selectedCharacterFont;
    engine::Ref<FontRenderer> shownPurchasableSliceTypesFont;
    engine::Ref<FontRenderer> unlockCounterText;     ///< Slices won over all slices, shown on the way to this screen.
    TranslationReference cantBeUnlockedTranslation;  ///< For characters the prize machine never gives.
    engine::Ref<CanvasRect> characterInfoContainer;
    engine::Ref<CanvasRect> characterNameAndInfo;
    engine::Vec3 infoContainerUIOffset{0.0f};
    const collection::CharacterProperties* namedCharacter = nullptr;  ///< Whose name the info panel shows.
    engine::Color playButtonColor{1.0f, 0.82f, 0.25f, 1.0f};
    engine::Color buyButtonColor{0.35f, 0.77f, 1.0f, 1.0f};
    engine::Color premiumButtonColor{0.85f, 0.55f, 1.0f, 1.0f};
    MeshAsset* cubeMesh = nullptr;
    MaterialAsset* boxMaterial = nullptr;
    SoundClip* tickSound = nullptr;
    SoundClip* changeGenderSound = nullptr;
    SoundClip* clickInSound = nullptr;   ///< The figure's seams close.
    SoundClip* clickOutSound = nullptr;  ///< They open.

    std::array<SliceScrollState, NumSliceTypes> scrollStates;
    ArrowState leftSetArrowState, rightSetArrowState;
    std::vector<int32_t> characterOrder;
    // How many characters the list shows and how many of their slices are owned, counted again only while the
    // list is on screen or after a saved value moved: a walk leaves them be.
    int32_t listedCount = 0;
    int32_t listedUnlockedSlices = 0;
    uint64_t listCountedAtChange = 0;
    bool listCounted = false;
    int32_t frame = 1;
    bool inputWasOn = false;
    float purchasableFlashingTimer = 0.0f;
    float flashLockedSelectedSlicesFromTime = -100.0f;
    float lastPlayedTickAtTime = -100.0f;
    float lastPlayedClickOutAtTime = -100.0f;
    bool hasDoneInitialClickIn = false;
    bool initialised = false;
    std::optional<int> walkingLayer;  ///< The figure's own layer, kept while the screen shows it on the player's.

    std::unique_ptr<gameplay::Figure> selected;
    std::unique_ptr<gameplay::Figure> corpse;
};
