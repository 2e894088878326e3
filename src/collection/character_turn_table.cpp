/*
 * Runs the character select turntable: it orders the listed characters, keeps one scroll row per
 * slice type, decides what the accept button does, and owns the figure being played and its
 * corpse. Initialise reads the saved choices and SortCharacterOrder turns them into list
 * positions, which the selection queries and AcceptCharacter then work on. Two kinds of index are
 * in use: catalogue indices, which are saved, and list positions, which change with the sort.
 * OnPhysicsStep steps both figures and then swaps their roles after a fall or a revival. Event
 * rules can change the listing, the order and the way to buy.
 */
#include "collection/character_turn_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/vanto_sdk.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"

namespace {

// Set by Initialise and cleared by OnDestroy; Instance falls back on the game's own reference
// while this is empty.
engine::Ref<CharacterTurnTable> s_instance;

// Normalising anything shorter gives no direction at all.
constexpr float kShortestAxis = 1e-5f;
constexpr float kGenderSoundVolume = 1.0f;
constexpr float kLandscapeAspect = 1.0f;
constexpr float kTvSlotScale = 0.65f;
constexpr const char* kCostumes = "Costumes";

// Gives the unit direction perpendicular to both the given axis and up. A vertical or zero axis
// has no such direction and gives the zero vector, which leaves the camera offset with its height
// alone.
engine::Vec3 OutwardAxis(const engine::Vec3& acrossAxis) {
    engine::Vec3 out = glm::cross(acrossAxis, engine::math::kUp);
    float length = glm::length(out);
    return length > kShortestAxis ? out / length : engine::Vec3(0.0f);
}

// The rules are optional function pointers, and an unset one answers no. With no rules set, the
// event conditions drop out of listing, sorting and buying.
bool Asks(bool (*rule)(std::string_view), std::string_view name) { return rule && rule(name); }
bool Asks(bool (*rule)()) { return rule && rule(); }

/// For a sort: whether `a` comes before `b` by the rule, or after; nothing when the rule does not decide.
std::optional<int32_t> FirstWhere(bool a, bool b) {
    // Equal answers decide nothing, so the caller moves on to its next criterion. Otherwise the
    // side that answers yes sorts first.
    if (a == b) return std::nullopt;
    return a ? -1 : 1;
}

// A corpse lies on a layer of its own, so that cars stop short of it and the next figure walks through it.
void SetFigureLayer(gameplay::Figure& figure, const Layers::Layer& layer) {
    gameplay::CharacterSlice* slices[] = {&figure.legs(), &figure.body(), &figure.head()};
    for (gameplay::CharacterSlice* s : slices) layer.ApplyToObject(s->gameObject(), true);
}

}  // namespace

// The strings are registered separately from the member names, so renaming a member in C++ does
// not change the name it is registered under.
void CharacterTurnTable::Describe(engine::Type<CharacterTurnTable>& type) {
    type.Field("cameraDistance", &CharacterTurnTable::cameraDistance)
        .Field("cameraHeight", &CharacterTurnTable::cameraHeight)
        .Field("slicesAxis", &CharacterTurnTable::slicesAxis)
        .Field("slicesCameraAxis", &CharacterTurnTable::slicesCameraAxis)
        .Field("cameraLookat", &CharacterTurnTable::cameraLookat)
        .Field("m_distanceBetweenCharacters", &CharacterTurnTable::m_distanceBetweenCharacters)
        .Field("moveSelectedTowardsCameraDistance", &CharacterTurnTable::moveSelectedTowardsCameraDistance)
        .Field("distanceBewteenBackLayers", &CharacterTurnTable::distanceBewteenBackLayers)
        .Field("lockedButtonXPos", &CharacterTurnTable::lockedButtonXPos)
        .Field("bottomBackingLayerBoxHeight", &CharacterTurnTable::bottomBackingLayerBoxHeight)
        .Field("distanceBetweenBackingLayerBoxes", &CharacterTurnTable::distanceBetweenBackingLayerBoxes)
        .Field("backingLayerBoxesZPos", &CharacterTurnTable::backingLayerBoxesZPos)
        .Field("distanceBetweenLines", &CharacterTurnTable::distanceBetweenLines)
        .Field("tickSoundThrottle", &CharacterTurnTable::tickSoundThrottle)
        .Field("clickToTickSoundThrottle", &CharacterTurnTable::clickToTickSoundThrottle)
        .Field("relativeArrowX", &CharacterTurnTable::relativeArrowX)
        .Field("sliceArrowScale", &CharacterTurnTable::sliceArrowScale)
        .Field("arrowHeights", &CharacterTurnTable::arrowHeights)
        .Field("backingColorTints", &CharacterTurnTable::backingColorTints)
        .Field("unlockedBackingColor", &CharacterTurnTable::unlockedBackingColor)
        .Field("lockedBackingColor", &CharacterTurnTable::lockedBackingColor)
        .Field("lockedPremiumBackingColor", &CharacterTurnTable::lockedPremiumBackingColor)
        .Field("suggestedPurchaseBackingColor", &CharacterTurnTable::suggestedPurchaseBackingColor)
        .Field("suggestedPremiumPurchaseBackingColor", &CharacterTurnTable::suggestedPremiumPurchaseBackingColor)
        .Field("pullbackBoundsCurve", &CharacterTurnTable::pullbackBoundsCurve)
        .Field("buttonsCanvas", &CharacterTurnTable::buttonsCanvas)
        .Field("cubeMesh", &CharacterTurnTable::cubeMesh)
        .Field("boxMaterial", &CharacterTurnTable::boxMaterial)
        .Field("tickSound", &CharacterTurnTable::tickSound)
        .Field("changeGenderSound", &CharacterTurnTable::changeGenderSound)
        .Field("clickInSound", &CharacterTurnTable::clickInSound)
        .Field("clickOutSound", &CharacterTurnTable::clickOutSound)
        .Field("waitForWorldToLoadAndEnterGameplay", &CharacterTurnTable::waitForWorldToLoadAndEnterGameplay)
        .Field("gravity", &CharacterTurnTable::gravity)
        .Field("buyButton", &CharacterTurnTable::buyButton)
        .Field("genderChangeButton", &CharacterTurnTable::genderChangeButton)
        .Field("createStickerButton", &CharacterTurnTable::createStickerButton)
        .Field("badgeSelectButton", &CharacterTurnTable::badgeSelectButton)
        .Field("selectedCharacterFont", &CharacterTurnTable::selectedCharacterFont)
        .Field("shownPurchasableSliceTypesFont", &CharacterTurnTable::shownPurchasableSliceTypesFont)
        .Field("unlockCounterText", &CharacterTurnTable::unlockCounterText)
        .Field("cantBeUnlockedTranslation", &CharacterTurnTable::cantBeUnlockedTranslation)
        .Field("characterInfoContainer", &CharacterTurnTable::characterInfoContainer)
        .Field("characterNameAndInfo", &CharacterTurnTable::characterNameAndInfo)
        .Field("playButtonColor", &CharacterTurnTable::playButtonColor)
        .Field("buyButtonColor", &CharacterTurnTable::buyButtonColor)
        .Field("premiumButtonColor", &CharacterTurnTable::premiumButtonColor)
        .Method("AcceptCharacter", &CharacterTurnTable::AcceptCharacter)
        .Method("BackoutFromMenu", &CharacterTurnTable::BackoutFromMenu)
        .Method("ChangeGender", &CharacterTurnTable::ChangeGender)
        .Method("CreateSticker", &CharacterTurnTable::CreateSticker)
        .Method("SetIsSelectingSets", &CharacterTurnTable::SetIsSelectingSets)
        .Method("SetIsSelectingSlices", &CharacterTurnTable::SetIsSelectingSlices);
}

// Shared by all turntables. Yes-or-no rules go through Asks, while openHalloweenShop and
// presentPrices are tested for null before they are called.
CharacterTurnTable::EventRules CharacterTurnTable::eventRules;

CharacterTurnTable::CharacterTurnTable() = default;
// Defaulted here, where Figure is a complete type, because destroying the pointers that own
// selected and corpse needs its destructor.
CharacterTurnTable::~CharacterTurnTable() = default;

// Before Initialise has run, the game's reference stands in. The result is nullptr when there is
// no game either, so callers must check.
CharacterTurnTable* CharacterTurnTable::Instance() {
    if (CharacterTurnTable* t = s_instance.Get()) return t;
    Game* game = Game::Instance();
    return game ? game->characterTurnTable.Get() : nullptr;
}

// The saved choices must be read before SortCharacterOrder, which looks them up to place the rows,
// and the sort must come before the first UpdateTurntable.
void CharacterTurnTable::Initialise() {
    s_instance = this;
    initialised = true;
    // Every figure walks by the same tuning, which the game controller holds for them.
    if (Game* game = Game::Instance()) gameplay::WalkTuning::Load().ApplyTo(*game);
    for (int t = 0; t < NumSliceTypes; ++t) {
        SliceScrollState& s = Row(t);
        s.savedIndex = Inventory::GetSelectionValueForSliceType(t);
        // This is a catalogue index for the moment; SortCharacterOrder replaces it with a list
        // position. With a saved 7 and an order of 3, 7, 1, the row ends at position 1.
        s.selectedIndex = s.savedIndex ? s.savedIndex->Value() : 0;
    }
    // Both transition amounts start at the end that matches the current state, so neither has a
    // change to play out on opening.
    selectionTypeTransitionAmount = selectionType == SelectionType::Set ? 1.0f : 0.0f;
    genderTransitionAmount = Inventory::Instance().BeFemale->Bool() ? 1.0f : 0.0f;
    SortCharacterOrder();
    UpdateTurntable();
}

void CharacterTurnTable::OnDestroy() {
    DestroyFigures();
    // Another turntable may have taken over the shared reference in its own Initialise, and
    // clearing it unconditionally would drop that one.
    if (s_instance.Get() == this) s_instance.Reset();
}

void CharacterTurnTable::DestroyFigures() {
    corpse.reset();
    selected.reset();
}

bool CharacterTurnTable::ShowCharacterInList(const collection::CharacterProperties* c) {
    // A character marked dontShowIfFullyLocked appears once one of its slices is unlocked.
    return c && (!c->dontShowIfFullyLocked || c->numSlicesUnlocked() > 0);
}

// The single test of what is listed. Counting and sorting both use it, so the count matches the
// length of characterOrder.
bool CharacterTurnTable::IsListed(const collection::CharacterProperties* c) {
    if (!ShowCharacterInList(c)) return false;
    // The holiday set shows only while the activity that sells it runs.
    if (!Asks(eventRules.isActivityRunning) && Asks(eventRules.isActivityCharacter, c->name)) return false;
    return !Asks(eventRules.isHidden, c->name);
}

// A negative result puts a first. The event criteria come before ownership, so an event character
// with nothing unlocked can still stand ahead of one the player owns.
int32_t CharacterTurnTable::CompareCharacters(int32_t a, int32_t b) {
    using collection::CharacterProperties;
    const CharacterProperties* ca = CharacterProperties::GetCharacterProperties(a);
    const CharacterProperties* cb = CharacterProperties::GetCharacterProperties(b);
    if (!ca || !cb) return a - b;
    if (!Asks(eventRules.isActivityOver))
        if (auto order = FirstWhere(Asks(eventRules.isActivityCharacter, ca->name),
                                    Asks(eventRules.isActivityCharacter, cb->name)))
            return *order;
    if (ca != cb)
        if (auto order = FirstWhere(Asks(eventRules.isSortedFirst, ca->name), Asks(eventRules.isSortedFirst, cb->name)))
            return *order;
    // More owned slices first, then the commoner, then catalogue order.
    if (ca->unlockedCombinationIndex() != cb->unlockedCombinationIndex())
        return cb->unlockedCombinationIndex() - ca->unlockedCombinationIndex();
    // Lower rarity values come first: rarity 1 against 3 gives -2, which puts a ahead.
    if (ca->rarity != cb->rarity) return ca->rarity - cb->rarity;
    // Distinct catalogue indices cannot tie here, so the order does not depend on how the list was
    // filled.
    return a - b;
}

// The count is returned and the unlocked slices come back through the parameter, which is reset
// first. Characters left out of the list add to neither number.
int32_t CharacterTurnTable::GetNumCharactersToShowInList(int32_t& unlockedSlices) {
    int32_t count = 0;
    unlockedSlices = 0;
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (!IsListed(c)) continue;
        ++count;
        unlockedSlices += c->numSlicesUnlocked();
    }
    return count;
}

// Rebuilds the list and refits the three rows to it. List positions taken before this call may
// mean other characters afterwards; slice pointers and catalogue indices still identify the same
// ones.
void CharacterTurnTable::SortCharacterOrder() {
    int32_t unlockedSlices = 0;
    int32_t count = GetNumCharactersToShowInList(unlockedSlices);
    listedCount = count;
    listedUnlockedSlices = unlockedSlices;
    // Stores the inventory's change count next to the totals, which ties them to the state they
    // were counted from.
    listCountedAtChange = Inventory::Instance().ChangeCount();
    listCounted = true;
    characterOrder.clear();
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i)
        if (IsListed(collection::CharacterProperties::GetCharacterProperties(i))) characterOrder.push_back(i);
    std::stable_sort(characterOrder.begin(), characterOrder.end(),
                     [](int32_t a, int32_t b) { return CompareCharacters(a, b) < 0; });
    for (int t = 0; t < NumSliceTypes; ++t) {
        SliceScrollState& s = Row(t);
        // The row keeps its slice through the sort. Only a saved slice that is locked is forgotten: a row merely
        // resting on a locked slice keeps the saved selection.
        const collection::CharacterSliceProperties* remembered = nullptr;
        // The slice has to be noted before selectableSlices is overwritten below. The clamp keeps
        // an index outside the row readable: with 5 slices, 7 becomes 4. On the first sort the row
        // is empty and the saved choice is looked up instead.
        if (!s.selectableSlices.empty())
            remembered = s.selectableSlices[static_cast<size_t>(
                std::clamp(s.selectedIndex, 0, static_cast<int32_t>(s.selectableSlices.size()) - 1))];
        else
            remembered = collection::CharacterProperties::GetPropertiesForCharacterAndType(
                s.savedIndex ? s.savedIndex->Value() : 0, t);
        // If the row rests on locked character 4 and 4 is also saved, the saved value goes back to
        // 0 and the row starts at position 0. If 2 is saved, it stays 2 and the row stays on
        // character 4.
        if (remembered && !remembered->isUnlocked() && s.savedIndex &&
            s.savedIndex->Value() == remembered->characterIndex()) {
            s.savedIndex->SetValue(0);
            remembered = nullptr;
        }
        s.maxScrollIndex = count - 1;
        s.minScrollIndex = 0;
        s.selectableSlices.assign(static_cast<size_t>(count), nullptr);
        // Stays 0 when the remembered slice was dropped above or its character is no longer
        // listed.
        s.selectedIndex = 0;
        for (int32_t j = 0; j < count; ++j) {
            const collection::CharacterSliceProperties* entry =
                collection::CharacterProperties::GetPropertiesForCharacterAndType(characterOrder[j], t);
            s.selectableSlices[static_cast<size_t>(j)] = entry;
            // A missing slice keeps its null place, so that one position means the same character
            // in all three rows.
            if (!entry) continue;
            // The catalogue hands its slices out as const, yet the list position is written onto
            // them here. Slices of unlisted characters keep the value from an earlier sort.
            const_cast<collection::CharacterSliceProperties*>(entry)->unlockedIndex = j;
            if (entry == remembered) s.selectedIndex = j;
        }
    }
    // The doubled braces survive formatting as single ones: 12 listed characters give the text
    // {0}/36, and the counter's number goes in the placeholder.
    if (FontRenderer* counter = unlockCounterText.Get()) {
        // Three slices a character: the number inserted is the slices won so far.
        counter->SetActualText(fmt::format("{{0}}/{}", NumSliceTypes * count));
        counter->numberToInsert = unlockedSlices;
    }
    // A one-time request, matched against premiumProductName, that overrides the remembered
    // position in all three rows. It is cleared even when nothing matches, so later sorts leave
    // the player's rows alone.
    if (!startOnCharacter.empty()) {
        for (int t = 0; t < NumSliceTypes; ++t)
            for (int32_t j = 0; j < count; ++j)
                if (CharacterAtListIndex(j) && CharacterAtListIndex(j)->premiumProductName == startOnCharacter)
                    Row(t).selectedIndex = j;
        startOnCharacter.clear();
    }
}

// Goes from a list position to the catalogue through characterOrder. Positions outside the list
// give nullptr, which covers the -1 that stands for no suggestion.
const collection::CharacterProperties* CharacterTurnTable::CharacterAtListIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(characterOrder.size())) return nullptr;
    return collection::CharacterProperties::GetCharacterProperties(characterOrder[static_cast<size_t>(index)]);
}

// Saves catalogue indices, because list positions shift with the sort. It does not test for locked
// slices; AcceptCharacter calls it only after canConfirmSelection has passed.
void CharacterTurnTable::SaveSelection() {
    for (SliceScrollState& s : scrollStates) {
        const collection::CharacterSliceProperties* slice = s.selectedSlice();
        if (slice && s.savedIndex) s.savedIndex->SetValue(slice->characterIndex());
    }
}

bool CharacterTurnTable::canConfirmSelection() const {
    Game* game = Game::Instance();
    // The comparison is exact: a menu still opening, at 0.99 say, refuses the choice.
    if (!game || game->characterSelectMenuAmount != 1.0f) return false;
    // One row is enough to refuse: its slice is locked, it does not allow confirming yet, or it is
    // still rolling towards another slice.
    for (const SliceScrollState& s : scrollStates)
        if (!s.isSelectedUnlocked() || !s.canConfirmSelection || s.willLandAtIndex() != s.selectedIndex) return false;
    return true;
}

// Also false while a row is moving or the menu is not fully open, since it builds on
// canConfirmSelection. The comparison uses character indices, so a new sort order does not upset
// it.
bool CharacterTurnTable::isSavedSelectionSelected() const {
    if (!canConfirmSelection()) return false;
    for (int t = 0; t < NumSliceTypes; ++t) {
        const SliceScrollState& s = Row(t);
        if (!s.selectedSlice() || s.selectedSlice()->characterIndex() != s.SavedCharacterIndex()) return false;
    }
    return true;
}

// Compares where the rows are now, while willAllLandAtSameSelection compares where they will come
// to rest. The two can differ during a scroll.
bool CharacterTurnTable::allAreAtSameSelection() const {
    return Row(1).selectedIndex == Row(0).selectedIndex && Row(2).selectedIndex == Row(0).selectedIndex;
}

bool CharacterTurnTable::willAllLandAtSameSelection() const {
    return Row(1).willLandAtIndex() == Row(0).willLandAtIndex() && Row(2).willLandAtIndex() == Row(0).willLandAtIndex();
}

bool CharacterTurnTable::willAllBeUnlocked() const {
    return std::all_of(scrollStates.begin(), scrollStates.end(), [](const auto& s) { return s.willLandOnUnlocked(); });
}

bool CharacterTurnTable::charactersAreSettled() const {
    return std::all_of(scrollStates.begin(), scrollStates.end(), [](const auto& s) { return s.isSettled(); });
}

// Picks the list position whose locked slices the accept button should offer, or -1 for none. The
// row moved last has priority, as long as it is locked. With legs locked at 4 and head locked at
// 9, the result is 4 if the legs moved last and 9 if an unlocked body did.
int32_t CharacterTurnTable::suggestedPurchasableSelectionIndex() const {
    bool rowExists = lastSliceTypeWithAnyVelocity >= 0 && lastSliceTypeWithAnyVelocity < NumSliceTypes;
    // On the way back to the saved choice, the last moved row's saved position is used, locked or
    // not.
    if (scrollToPreviousSelectionAndExit) return rowExists ? Row(lastSliceTypeWithAnyVelocity).SavedListIndex() : -1;
    if (rowExists && !Row(lastSliceTypeWithAnyVelocity).isSelectedUnlocked())
        return Row(lastSliceTypeWithAnyVelocity).selectedIndex;
    // Without a locked row that moved last, the search goes from head to body to legs.
    for (int t = NumSliceTypes - 1; t >= 0; --t)
        if (!Row(t).isSelectedUnlocked()) return Row(t).selectedIndex;
    return -1;
}

// Builds a mask with 1 for legs, 2 for body and 4 for head. With legs and head locked at the
// suggested position and the body elsewhere, it is 1 + 4 = 5. Rows locked at other positions are
// left out, and 0 means there is nothing to buy.
int32_t CharacterTurnTable::lockedCombinationIndexOfSuggestedPurchase() const {
    int32_t index = suggestedPurchasableSelectionIndex();
    int32_t mask = 0;
    for (int t = 0; t < NumSliceTypes; ++t)
        if (Row(t).selectedIndex == index && !Row(t).isSelectedUnlocked()) mask |= 1 << t;
    return mask;
}

// The answer is taken before AcceptCharacter runs, because accepting changes the menu state that
// canConfirmSelection depends on. A refused press restarts the flashing of the locked slices.
bool CharacterTurnTable::PlayPressed() {
    bool can = canConfirmSelection();
    if (can) {
        AcceptCharacter();
    } else {
        purchasableFlashingTimer = 0.0f;
        flashLockedSelectedSlicesFromTime = Game::unscaledTime();
    }
    return can;
}

// One button with several outcomes, tried in order: confirm a choice with nothing left to buy,
// exchange event presents, open the seasonal shop, go to the launcher, or scroll the rows
// together. Presses are ignored while the menu is returning to the saved choice.
void CharacterTurnTable::AcceptCharacter() {
    Game* game = Game::Instance();
    if (scrollToPreviousSelectionAndExit || !game || !game->IsInCharacterSelect()) return;
    int32_t index = suggestedPurchasableSelectionIndex();
    if (index < 0 || lockedCombinationIndexOfSuggestedPurchase() == 0) {
        // Nothing is for sale, but a row may still be moving or the menu still opening, so the
        // choice is checked again before it is saved.
        if (!canConfirmSelection()) {
            purchasableFlashingTimer = 0.0f;
            flashLockedSelectedSlicesFromTime = Game::unscaledTime();
            return;
        }
        SaveSelection();
        game->SetMenuState(MenuState::WorldSelect);
        VantoCurrentAnalytics::customEventMetrics(kCostumes, {{"Change", "1"}});
        return;
    }
    const collection::CharacterProperties* character = CharacterAtListIndex(index);
    if (!character) return;
    // Marks the lowest numbered row at the suggested position as the last moved one. As long as
    // that row is locked, the next suggestion begins with it.
    for (int t = 0; t < NumSliceTypes; ++t)
        if (Row(t).selectedIndex == index) {
            lastSliceTypeWithAnyVelocity = t;
            break;
        }
    // A running event comes before the shops, so its characters are paid for with presents and do
    // not reach the branches below.
    if (Asks(eventRules.isActivityRunning) && Asks(eventRules.isActivityCharacter, character->name) &&
        !Asks(eventRules.isActivityOver)) {
        ExchangePresents(*character, lockedCombinationIndexOfSuggestedPurchase());
        return;
    }
    if (Asks(eventRules.isHalloweenSetOnSale, character->name)) {
        // Without the menu there is no button to press here; see `HasNoWayToBuy`.
        if (!eventRules.openHalloweenShop || !Asks(eventRules.hasHalloweenShop)) return;
        eventRules.openHalloweenShop();
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoHalloween,
                                                  {{"event_button_click", "Shop_" + character->name}});
        return;
    }
    // The prize machine and the events own the ways to get a locked slice. The first press brings the whole
    // character into view, so the player sees what they would be getting; with it in view, the shop's button opens
    // the machine that gives it.
    bool wholeInView = std::all_of(scrollStates.begin(), scrollStates.end(),
                                   [index](const SliceScrollState& s) { return s.selectedIndex == index; });
    if (wholeInView && CharacterAtListIndex(index)->canBeUnlockedInLauncher()) {
        game->SetIsInLauncherSelect(true);
        return;
    }
    // Brings the three rows to the same position, so a later press can find the whole character in
    // view. A character the launcher cannot give gets no further than this scroll.
    for (SliceScrollState& s : scrollStates) s.ScrollToSelectionIndex(index);
}

void CharacterTurnTable::ExchangePresents(const collection::CharacterProperties& character, int32_t mask) {
    using Analytics = VantoCurrentAnalytics;
    // The click is reported before the price is checked, so presses that cannot pay are counted
    // too.
    Analytics::CustomEvent(Analytics::VantoAnalytics_Moxbellow, {{"ExchangeClick", 1}});
    Analytics::customEventMetrics(Analytics::VantoMetrics_Moxbellow, {{"ExchangeClick", "1"}});
    const std::array<int32_t, 8>* prices =
        eventRules.presentPrices ? eventRules.presentPrices(character.rarity) : nullptr;
    InventoryItem* presents = Inventory::Instance().VantoActivityPresentCounts;
    // The table has one price for each combination of slices. Mask 0 has nothing to buy, and the
    // upper limit keeps the index inside the eight entries; mask 5, legs and head, reads
    // prices[5].
    if (prices && presents && mask > 0 && mask < 8) {
        int32_t price = (*prices)[static_cast<size_t>(mask)];
        if (presents->Value() >= price) {
            const std::string grantName = VantoSDK::GrantName(character.baseProductName(), mask);
            // Presents are taken only once AddCharacter has reported success, so a failed grant
            // costs nothing. With 30 presents and a price of 20, a successful grant leaves 10;
            // with 15, no grant is tried.
            if (VantoSDK::Instance().AddCharacter(grantName)) {
                Analytics::CustomEvent(Analytics::VantoAnalytics_Moxbellow, {{"CharacterSlice", grantName}});
                Analytics::customEventMetrics(Analytics::VantoMetrics_Moxbellow, {{"CharacterSlice", grantName}});
                presents->SetValue(presents->Value() - price);
            }
        }
    }
    if (GlobalReferences* refs = GlobalReferences::Instance())
        MainCamera::PlaySound(refs->VantoMoxbellow_exchange, AudioMixerType::Foley, 1.0f);
}

// True for a character on seasonal sale whose shop cannot be opened. AcceptCharacter returns
// without doing anything in that same case.
bool CharacterTurnTable::HasNoWayToBuy(const collection::CharacterProperties& character) const {
    bool shop = eventRules.openHalloweenShop && Asks(eventRules.hasHalloweenShop);
    return !shop && Asks(eventRules.isHalloweenSetOnSale, character.name);
}

void CharacterTurnTable::BackoutFromMenu() {
    Game* game = Game::Instance();
    if (!game) return;
    bool steppedThisRun = game->HasPlayerStartedStepping();
    // Leaves at once in two cases: the menu was opened from a run already under way with no reload
    // pending, or the saved choice is already the one in view.
    if ((!enteredFromWorldSelect && steppedThisRun && !reloadOnBack) || isSavedSelectionSelected()) {
        scrollToPreviousSelectionAndExit = false;
        game->SetIsInCharacterSelect(false);
        if (reloadOnBack) {
            // Cleared before the reload so that one request causes one reload.
            reloadOnBack = false;
            game->ReloadScene();
        }
        VantoCurrentAnalytics::customEventMetrics(kCostumes, {{"Back", "1"}});
        return;
    }
    // The menu stays open for now. While this flag is up, AcceptCharacter ignores presses and the
    // suggestion follows the saved position.
    scrollToPreviousSelectionAndExit = true;
}

void CharacterTurnTable::ChangeGender() {
    if (forceHideButtons()) return;
    InventoryItem& female = *Inventory::Instance().BeFemale;
    female.SetBool(!female.Bool());
    MainCamera::PlaySound(changeGenderSound, AudioMixerType::UI, kGenderSoundVolume);
    // Read after the flip, so the report names the new choice.
    VantoCurrentAnalytics::customEventMetrics(kCostumes, {{"Sex", female.Bool() ? "Female" : "Male"}});
}

// Converts a friction factor given per frame at 60 frames a second to the current frame length, so
// slowing down does not depend on the frame rate. A factor of 0.9 becomes 0.9 squared, 0.81, for a
// frame of 1/30 second.
float CharacterTurnTable::GetFrictionForDt(float friction) {
    return std::pow(friction, 60.0f * engine::Time::deltaTime);
}

// The figures go first, so UpdatePosition has none to carry along to the new place.
void CharacterTurnTable::Reload() {
    DestroyFigures();
    if (Game* game = Game::Instance()) UpdatePosition(engine::math::kForward * game->characterSpawnOffsetInChunk());
    UpdateTurntable();
}

// Moves the turntable and shifts the selected figure's slices by the same offset, so the figure
// keeps its place relative to it. The offset is taken from the old position, which is why the
// owner is moved last.
void CharacterTurnTable::UpdatePosition(const engine::Vec3& newPosition) {
    engine::Vec3 offset = newPosition - Owner().Position();
    if (offset == engine::Vec3(0.0f)) return;
    for (gameplay::Figure* f : {selected.get()}) {
        if (!f) continue;
        f->legs().Move(offset);
        f->body().Move(offset);
        f->head().Move(offset);
    }
    Game* game = Game::Instance();
    // With the menu even partly open, the camera shifts by the same offset, so the view does not
    // jump.
    if (game && game->characterSelectMenuAmount > 0.0f) MainCamera::SetInstancePos(MainCamera::InstancePos() + offset);
    Owner().SetPosition(newPosition);
}

void CharacterTurnTable::OnPhysicsStep() {
    // Gravity goes in before the figure's own step. Applying it at the centre of mass pulls each
    // body without making it spin.
    if (selected && gravity != engine::Vec3(0.0f))
        selected->legs().ForAllBodies([this](gameplay::CharacterRigidbody& body) {
            body.AddAccelerationAtPosition(gravity, body.centerOfMassPos());
        });
    Game* game = Game::Instance();
    bool button = game && game->ButtonHeldThisStep();
    // Both figures get the same button state. Roles change only after both have stepped, so a
    // figure finishes the step in the role it began with.
    if (selected) selected->PhysicsStep(button);
    if (corpse) corpse->PhysicsStep(button);
    HandOverFallenOrRevived();
}

// A fallen figure that will revive by itself stays selected. One that has just become the corpse
// still counts as fallen, so the second test does not hand it straight back.
void CharacterTurnTable::HandOverFallenOrRevived() {
    if (selected && selected->legs().hasFallenOver() && !selected->legs().WillAutoRevive())
        MakeCorpse(selected->legs());
    if (corpse && !corpse->legs().hasFallenOver()) UncorpsifyActiveDeadInstance(corpse->legs());
}

// The legs identify the figure, and other legs are ignored. Moving the pointer leaves the figure
// itself where it is, so biPed stays valid. An earlier corpse is destroyed, and selected is empty
// until another figure is made.
void CharacterTurnTable::MakeCorpse(gameplay::BiPed& biPed) {
    if (!selected || &selected->legs() != &biPed) return;
    corpse = std::move(selected);
    SetFigureLayer(*corpse, Layers::PlayerCorpse);
}

// The reverse of MakeCorpse, with the same check that the legs belong to the figure in question;
// corpse is empty afterwards.
void CharacterTurnTable::UncorpsifyActiveDeadInstance(gameplay::BiPed& biPed) {
    if (!corpse || &corpse->legs() != &biPed) return;
    // A figure made meanwhile for a menu gives way to the one that walked.
    selected = std::move(corpse);
    // Undoes the corpse layer, so the revived figure collides as a player again.
    SetFigureLayer(*selected, Layers::Player);
}

// nullptr after a fall has turned the figure into a corpse, or before one has been made.
gameplay::BiPed* CharacterTurnTable::GetSelectedLegs() const { return selected ? &selected->legs() : nullptr; }

// The base point for the camera position and its target, which therefore move along with the
// turntable.
engine::Vec3 CharacterTurnTable::origin() const { return Game::startCharacterOffset() + Owner().Position(); }

float CharacterTurnTable::distanceBetweenCharacters() const {
    float d = m_distanceBetweenCharacters;
    // The remote's closer spacing takes back part of a wide screen's stretch; a narrow screen has none to give, and
    // closer there the neighbours would stand in the chosen figure.
    if (Game::aspectRatio() > kLandscapeAspect) {
        // With a spacing of 2 and an aspect of 1.5 the result is 3, and on a TV 3 * 0.65 = 1.95.
        // At an aspect of 1 or below it stays 2.
        d *= Game::aspectRatio();
        if (Game::isTV) d *= kTvSlotScale;
    }
    return d;
}

// An offset from origin, not a world position; desiredCameraPosition adds the origin.
engine::Vec3 CharacterTurnTable::slicesCameraPosition() const {
    return OutwardAxis(slicesCameraAxis) * cameraDistance + engine::math::kUp * cameraHeight;
}

engine::Vec3 CharacterTurnTable::desiredCameraPosition() const { return slicesCameraPosition() + origin(); }

// Shifted by the same origin as the camera position, so moving the turntable does not change the
// viewing angle.
engine::Vec3 CharacterTurnTable::desiredCameraLookat() const { return cameraLookat + origin(); }

// Takes just the depth part of origin, so the backing boxes follow the turntable along z.
float CharacterTurnTable::boxZ() const {
    return backingLayerBoxesZPos + Game::startCharacterOffset().z + Owner().Position().z;
}
