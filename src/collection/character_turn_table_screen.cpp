/*
 * Runs what surrounds the turntable on the character-select screen: the info panel, the accept and
 * sticker buttons, and the invisible buttons a TV remote can focus. On TV, OnCreate builds those
 * buttons, one per row, and PlaceRemoteSelectables sets them beside the rows. UpdateInfoPanel and
 * UpdateScreenButtons copy the turntable's state into the widgets and can run again and again.
 * Both depend on the suggested purchase: its list index says which character is meant, and its
 * three-bit combination says which parts are still locked.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "collection/character_turntable_selectable.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "presentation/camera/main_camera.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/tvos_input_module.h"

namespace {

constexpr float kInfoOffsetDecay = 0.85f;           // Per 1/60 s, without a remote to tilt the info panel.
constexpr float kInfoOffsetScale = 0.1f;            // Of the remote's pull, in canvas units.
constexpr float kInfoSlide = 2.0f;                  // Screen widths the info slides per slot the row is pulled.
constexpr engine::Vec2 kInfoInsetMin{3.0f, -2.5f};  // The panel's edges inside its slide, canvas units.
constexpr engine::Vec2 kInfoInsetMax{-3.0f, 5.5f};
constexpr float kWooshVolume = 0.3f;
constexpr float kHalf = 0.5f;

// Accepts null and skips the call when the object's own flag already matches, so a per-frame
// caller causes no repeated activation work.
void SetActive(engine::SceneObject* o, bool active) {
    if (o && o->ActiveSelf() != active) o->SetActive(active);
}

// Compares the keys first, so showing the same key again builds no new TranslationReference and
// leaves the text alone.
void SetKey(FontRenderer& text, const std::string& key) {
    if (text.translationKey.Key() != key) text.translationKey = TranslationReference(key, true);
}

// "SliceTypeCombo_" and the names of the parts still to win, head first: 1 legs, 2 body, 4 head.
const std::string& SliceTypeComboKey(int32_t combination) {
    // Built on the first call and kept, so the returned references stay valid for later callers.
    // The loop starts at 1 because 0 means no part is locked; 5, which is 4 + 1, gives
    // "SliceTypeCombo_HeadLegs".
    static const std::array<std::string, 8> keys = [] {
        std::array<std::string, 8> k;
        for (int32_t m = 1; m < 8; ++m) {
            k[static_cast<size_t>(m)] = "SliceTypeCombo_";
            if (m & 4) k[static_cast<size_t>(m)] += "Head";
            if (m & 2) k[static_cast<size_t>(m)] += "Body";
            if (m & 1) k[static_cast<size_t>(m)] += "Legs";
        }
        return k;
    }();
    // Out-of-range values are pulled to the nearest entry: 9 reads entry 7, with all three parts,
    // and -1 reads entry 0.
    return keys[static_cast<size_t>(std::clamp(combination, 0, 7))];
}

}  // namespace

const std::string& CharacterTurnTable::sliceTypeComboKey(int32_t combination) { return SliceTypeComboKey(combination); }

std::string CharacterTurnTable::translatedNameKey(const collection::CharacterProperties& character) {
    return "Character_" + character.name + "_Name";
}

void CharacterTurnTable::OnCreate() {
    // The sticker editor is a screen of its own that this game does not have yet: its button stays away.
    if (MeshButton* sticker = createStickerButton.Get()) SetActive(&sticker->Owner(), false);
    if (Game::isTV) MakeRemoteSelectables();
}

void CharacterTurnTable::MakeRemoteSelectables() {
    engine::SceneObject* canvas = buttonsCanvas.Get();
    // Without a canvas or a scene nothing is set up, and the accept button gets no remote handler
    // either.
    if (!canvas || !GetScene()) return;
    for (int t = 0; t < NumSliceTypes; ++t) {
        engine::SceneObject& row = GetScene()->CreateObject("RemoteRow" + std::to_string(t), canvas);
        MeshButton& button = row.AddComponent<MeshButton>();
        // Never drawn and never hit: the row's own boxes show the focus, and touches go to the row itself.
        button.dontDraw = true;
        button.raycastTarget = false;
        // The MeshButton has to be on the row before this component, whose OnCreate looks for it
        // on the same object to register as its focus handler. sliceType can be set afterwards
        // because OnCreate does not read it.
        row.AddComponent<CharacterTurntableSelectableSlot>().sliceType = t;
        uiSelectable[static_cast<size_t>(t)] = &button;
    }
    // The accept button stands for the whole figure. The check keeps a handler that is already
    // there from being joined by a second one.
    if (MeshButton* accept = buyButton.Get();
        accept && !accept->Owner().GetComponent<CharacterTurntableSelectableSets>())
        accept->Owner().AddComponent<CharacterTurntableSelectableSets>();
    PlaceRemoteSelectables();
}

// Heights rise evenly from the legs: with a bottom height of 1 and a spacing of 2, legs, body and
// head stand at 1, 3 and 5. Rows without a button are skipped, so this may run where none were
// made.
void CharacterTurnTable::PlaceRemoteSelectables() {
    const engine::Vec3 o = origin();
    for (int t = 0; t < NumSliceTypes; ++t)
        if (MeshButton* b = uiSelectable[static_cast<size_t>(t)].Get())
            b->Owner().SetPosition(
                {o.x, bottomBackingLayerBoxHeight + distanceBetweenBackingLayerBoxes * static_cast<float>(t), boxZ()});
}

// The type indexes the array unchecked, so callers must pass a row from 0 to NumSliceTypes - 1.
bool CharacterTurnTable::RowHasRemoteFocus(int type) const {
    const TVOSInputModule* remote = TVOSInputModule::current;
    const MeshButton* b = uiSelectable[static_cast<size_t>(type)].Get();
    return remote && b && remote->selected() == b;
}

void CharacterTurnTable::SetIsSelectingSets(bool value) {
    SelectionType wanted = value ? SelectionType::Set : SelectionType::Slice;
    if (selectionType == wanted) return;
    // The mode changes before the checks below, which decide just about the sound: with the menu
    // half shown or less, the switch still happens, silently.
    selectionType = wanted;
    Game* game = Game::Instance();
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!game || !refs || game->characterSelectMenuAmount <= kHalf) return;
    MainCamera::PlaySound(value ? refs->uiCameraWooshLeft : refs->uiCameraWooshRight, AudioMixerType::UI, kWooshVolume);
}

void CharacterTurnTable::CreateSticker() {
    Game* game = Game::Instance();
    if (!game || forceHideButtons() || lockedCombinationIndexOfSuggestedPurchase() != 0) return;
    game->SetIsInStickerEditor(false);
}

const collection::CharacterProperties* CharacterTurnTable::InfoCharacter() const {
    const SliceScrollState& row = Row(std::clamp(lastSliceTypeWithAnyVelocity, 0, NumSliceTypes - 1));
    if (row.selectableSlices.empty()) return nullptr;
    // A suggested purchase takes precedence over the row's own selection. Either index is clamped
    // to this row's list, so one past its end shows the last slice.
    int32_t index = suggestedPurchasableSelectionIndex();
    if (index < 0) index = row.selectedIndex;
    index = std::clamp(index, 0, static_cast<int32_t>(row.selectableSlices.size()) - 1);
    const collection::CharacterSliceProperties* slice = row.selectableSlices[static_cast<size_t>(index)];
    return slice ? slice->characterProperties : nullptr;
}

void CharacterTurnTable::UpdateInfoPanel() {
    // The exponent makes the decay independent of frame rate: a frame of 1/30 s gives 0.85
    // squared, about 0.72, the same as two frames of 1/60 s.
    infoContainerUIOffset *= std::pow(kInfoOffsetDecay, Game::unscaledDeltaTime() * 60.0f);
    CanvasRect* container = characterInfoContainer.Get();
    if (container) SetActive(&container->Owner(), true);
    const collection::CharacterProperties* character = InfoCharacter();
    // The key is made only when the character shown changes: this runs every frame the screen is open.
    if (FontRenderer* name = selectedCharacterFont.Get(); name && character && character != namedCharacter) {
        SetKey(*name, translatedNameKey(*character));
        // Recorded together with the text, so a frame without a font or a character leaves the
        // update to be tried again.
        namedCharacter = character;
    }
    if (FontRenderer* parts = shownPurchasableSliceTypesFont.Get()) {
        int32_t locked = lockedCombinationIndexOfSuggestedPurchase();
        SetActive(&parts->Owner(), locked > 0 && character);
        if (locked > 0 && character) {
            // Characters the launcher can hand out get the list of missing parts; the others get
            // one fixed text whatever is missing.
            if (character->canBeUnlockedInLauncher())
                SetKey(*parts, sliceTypeComboKey(locked));
            else
                parts->translationKey = cantBeUnlockedTranslation;
        }
    }
    if (container) SlideInfoWithRow(*container);
    if (MeshButton* gender = genderChangeButton.Get())
        if (GlobalReferences* refs = GlobalReferences::Instance())
            gender->icon =
                Inventory::Instance().BeFemale->Bool() ? refs->UIButtonPickMalesIcon : refs->UIButtonPickFemalesIcon;
    if (CanvasRect* info = characterNameAndInfo.Get()) {
        // The same pull goes into both offsets, so the panel shifts without changing size. A pull
        // of 10 to the right adds 1, moving the left inset from 3 to 4 and the right from -3 to
        // -2.
        engine::Vec2 pull{kInfoOffsetScale * infoContainerUIOffset.x, kInfoOffsetScale * infoContainerUIOffset.y};
        info->offsetMin = pull + kInfoInsetMin;
        info->offsetMax = pull + kInfoInsetMax;
    }
}

// The panel is a screen wide and slides a screen for every slot the row it is about is pulled.
void CharacterTurnTable::SlideInfoWithRow(CanvasRect& container) {
    const SliceScrollState& row = Row(std::clamp(lastSliceTypeWithAnyVelocity, 0, NumSliceTypes - 1));
    // At a list position of 0.25 the panel stands half its parent's width to the left, and at 0.5
    // a full width. During the exit scroll it is held in place instead of following the row.
    float x = scrollToPreviousSelectionAndExit ? 0.0f : -kInfoSlide * row.cappedListPosition;
    container.anchorMin = {x, 0.0f};
    container.anchorMax = {x + 1.0f, 1.0f};
}

void CharacterTurnTable::UpdateScreenButtons() {
    GlobalReferences* refs = GlobalReferences::Instance();
    if (MeshButton* badges = badgeSelectButton.Get()) badges->SetInteractable(Row(1).isSelectedUnlocked());
    MeshButton* accept = buyButton.Get();
    if (!accept || !refs) return;
    int32_t index = suggestedPurchasableSelectionIndex();
    const collection::CharacterProperties* suggested = index >= 0 ? CharacterAtListIndex(index) : nullptr;
    bool buying = suggested && lockedCombinationIndexOfSuggestedPurchase() > 0;
    MeshButton* sticker = createStickerButton.Get();
    // The button is hidden just for a purchase that cannot be made; with nothing to buy it remains
    // as the play button.
    SetActive(&accept->Owner(), !(buying && HasNoWayToBuy(*suggested)));
    if (buying) {
        accept->mainColor = suggested->premiumProductName.empty() ? buyButtonColor : premiumButtonColor;
        accept->icon = refs->UIButtonShopIcon;
        // A Halloween slice is bought in the event's menu: the button points the way there.
        if (eventRules.isHalloweenSetOnSale && eventRules.isHalloweenSetOnSale(suggested->name)) {
            accept->mainColor = refs->VantoHolidayButtonMainColor;
            accept->icon = refs->VantoUIButtonIconBackRight;
        }
        accept->SetInteractable(true);
        // The flash of the suggested boxes and this button keep one beat.
        float beat = purchasableFlashingTimer - std::floor(purchasableFlashingTimer);
        // The fraction of the timer splits each beat in two: 3.2 gives 0.2 and inverted colours,
        // 3.7 gives 0.7 and normal ones.
        accept->invertColours = charactersAreSettled() && beat <= kHalf;
        if (sticker) sticker->SetInteractable(false);
        return;
    }
    accept->mainColor = playButtonColor;
    accept->icon = refs->UIButtonPlayIcon;
    // Has to be reset here, or a purchase dropped during the inverted half of a beat would leave
    // the play button inverted.
    accept->invertColours = false;
    accept->SetInteractable(true);
    if (sticker) sticker->SetInteractable(true);
}
