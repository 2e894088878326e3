// The Halloween event's screen: its rows of missions, the day arrows, the exchange page and the points count-up.
#include "events/vanto_halloween_menu.h"

#include <chrono>
#include <cstdio>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "collection/vanto_sdk.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/world/global_references.h"
#include "gameplay/character_slice.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/world_select_menu.h"

namespace {

using Kind = MissionItemBase::MissionSaveType;
using Analytics = VantoCurrentAnalytics;

constexpr const char* kRowTemplate = "Vanto/Halloween/MissionsItem";
constexpr const char* kEndGameEntrance = "Vanto/Halloween/Entrance_endgame";

VantoHalloweenManager& Event() { return VantoHalloweenManager::Instance(); }

// The references are filled from outside the code, so one left empty is skipped here instead of
// being checked at each call.
void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Gives null past the end, so a screen set up with fewer objects than the code counts on simply
// shows fewer.
engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

// An empty path or a mesh that does not load leaves the former mesh in place.
void SetMesh(engine::MeshRenderer* renderer, const std::string& path) {
    if (!renderer || path.empty()) return;
    if (auto* mesh = engine::Resources::Load<engine::Mesh>(path)) renderer->SetMesh(mesh);
}

// The position found in sliceName also indexes sliceProductId and backgroundImages, so those lists
// must keep one order. The first match wins, and -1 means the name is absent.
int32_t PositionOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int32_t>(i);
    return -1;
}

// std::tolower is undefined for negative values, and a plain char may be negative, hence the cast
// to unsigned char.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The literal text is emptied along with setting the key, so that nothing written earlier stays
// beside it.
void SetText(const engine::Ref<FontRenderer>& text, TranslationReference& key) {
    if (!text) return;
    text->translationKey = key;
    text->text.clear();
}

}  // namespace

// --- A row ---

void MissionItem::Describe(engine::Type<MissionItem>& type) {
    // The names are plain strings, so renaming a member in C++ does not rename what is registered
    // here; the two have to be changed with care.
    type.Field("icon", &MissionItem::icon)
        .Field("leavedObject", &MissionItem::leavedObject)
        .Field("getRewardObject", &MissionItem::getRewardObject)
        .Field("gotRewardObject", &MissionItem::gotRewardObject)
        .Field("contentText", &MissionItem::contentText)
        .Field("processText", &MissionItem::processText)
        .Field("numberText", &MissionItem::numberText)
        .Field("processObj", &MissionItem::processObj)
        .Field("barLength", &MissionItem::barLength)
        .Method("gotoMission", &MissionItem::gotoMission)
        .Method("getRewards", &MissionItem::getRewards);
}

// Refresh shows at most one of these two objects at a time, so a row offers either the claim or
// the way to the mission.
void MissionItem::OnCreate() {
    if (engine::SceneObject* claim = getRewardObject.Get())
        if (auto* button = claim->GetComponent<MeshButton>()) button->AddClickListener([this] { getRewards(); });
    if (engine::SceneObject* ahead = leavedObject.Get())
        if (auto* button = ahead->GetComponent<MeshButton>()) button->AddClickListener([this] { gotoMission(); });
}

// Keeps plain pointers and owns neither. It has to run before Refresh, which does nothing until
// both are set; a null mission is allowed and makes Refresh return at once.
void MissionItem::Bind(VantoHalloweenMenu& owner, const MissionItemInfo* mission) {
    menu = &owner;
    missionItemInfo = mission;
}

void MissionItem::Refresh() {
    const MissionItemInfo* m = missionItemInfo;
    if (!m || !menu) return;
    // Rows are reused from day to day. The number is wiped first because the item branch sets
    // none, and the points of an earlier mission would stay on show.
    if (numberText) numberText->SetActualText("");
    if (m->iconType == MissionItemBase::IconType::Items) {
        // An item mission takes its picture from its day: 1 the head, 4 the body, 7 the legs. Any
        // other day leaves the icon as it is.
        if (m->someday == 1) SetMesh(icon.Get(), menu->headImage);
        if (m->someday == 4) SetMesh(icon.Get(), menu->bodyImage);
        if (m->someday == 7) SetMesh(icon.Get(), menu->legsImage);
    } else {
        SetMesh(icon.Get(), menu->pointsImage);
        if (numberText) numberText->SetActualText(std::to_string(m->getPoints()));
    }
    // Indexed by the number behind saveType, so the order here must follow MissionSaveType. A new
    // kind needs an entry here and a higher bound below; a kind out of range leaves the text
    // alone.
    TranslationReference* rowText[] = {&menu->missionDailyText, &menu->missionCoinText, &menu->missionReviveText,
                                       &menu->missionGachaText, &menu->missionDestanceText};
    int32_t kind = static_cast<int32_t>(m->saveType);
    if (contentText && kind >= 0 && kind < 5) {
        contentText->translationKey = *rowText[kind];
        contentText->numberToInsert = m->quantity;
    }
    // A target of 0 is no mission: it shows as done and never divides.
    int32_t target = m->quantity;
    // Capped at the target, so 12 steps towards 10 show as "10/10" and the bar never grows past
    // its track.
    int32_t progress = std::min(m->getCurrentStepCount(), target);
    if (processText) processText->SetActualText(std::to_string(progress) + "/" + std::to_string(target));
    if (engine::SceneObject* bar = processObj.Get()) {
        float fraction = target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 1.0f;
        // The fill is the shared bar mesh, stretched from the track's left end.
        float width = std::max(fraction, 0.001f) * barLength;
        // The width never drops below a thousandth of the track, so an unstarted mission does not
        // scale the bar to 0.
        engine::Vec3 scale = bar->LocalScale();
        scale.x = width / kBarMeshWidth;
        bar->SetLocalScale(scale);
        // Scaling works about the middle, so the bar is moved left by half of what is missing: on
        // a track of 4, half done, the width is 2 and x is -1, which spans -2 to 0 and so begins
        // at the track's left end.
        bar->SetLocalPosition({(width - barLength) * 0.5f, bar->LocalPosition().y, bar->LocalPosition().z});
    }
    // Exactly one of the three objects shows: claimed, still to do, or ready to claim.
    bool claimed = m->IsGotRewards();
    Show(gotRewardObject, claimed);
    Show(leavedObject, !claimed && !m->isCompleted());
    Show(getRewardObject, !claimed && m->isCompleted());
}

void MissionItem::gotoMission() {
    const MissionItemInfo* m = missionItemInfo;
    Game* game = Game::Instance();
    if (!m || !game) return;
    switch (m->saveType) {
        case Kind::Coins:
        case Kind::Revive:
        case Kind::Distance:
            // The world index and the switch flag are set before the world select is entered, so
            // they are already in place when it opens.
            if (game->worldSelectMenu) {
                game->worldSelectMenu->switchWorldIndex = 0;
                game->worldSelectMenu->isSwitchWorld = true;
            }
            game->SetIsInWorldSelect(true);
            break;
        case Kind::Gacha: game->SetIsInLauncherSelect(true); break;
        case Kind::Daily: break;
    }
}

// The order of the tests matters. getReward comes last, so it is not reached for a mission that is
// unfinished or already claimed, and the claim is recorded only if it returns true, which leaves a
// failed one open to another click. The row is redrawn either way.
void MissionItem::getRewards() {
    const MissionItemInfo* m = missionItemInfo;
    if (m && !m->IsGotRewards() && m->isCompleted() && m->getReward()) m->SetGotRewards(true);
    Refresh();
}

// --- The menu ---

VantoHalloweenMenu::VantoHalloweenMenu() = default;
// The display slice is held by a unique_ptr, whose deletion needs the complete slice type, and
// that type is included here.
VantoHalloweenMenu::~VantoHalloweenMenu() = default;

void VantoHalloweenMenu::Describe(engine::Type<VantoHalloweenMenu>& type) {
    using M = VantoHalloweenMenu;
    type.Field("desiredCameraPosition", &M::desiredCameraPosition)
        .Field("desiredPortraitCameraPosition", &M::desiredPortraitCameraPosition)
        .Field("desiredCameraLookat", &M::desiredCameraLookat)
        .Field("desiredPortraitCameraLookat", &M::desiredPortraitCameraLookat)
        .Field("locate", &M::locate)
        .Field("pointsImage", &M::pointsImage)
        .Field("headImage", &M::headImage)
        .Field("bodyImage", &M::bodyImage)
        .Field("legsImage", &M::legsImage)
        .Field("missionDailyText", &M::missionDailyText)
        .Field("missionCoinText", &M::missionCoinText)
        .Field("missionReviveText", &M::missionReviveText)
        .Field("missionGachaText", &M::missionGachaText)
        .Field("missionDestanceText", &M::missionDestanceText)
        .Field("missionDayText", &M::missionDayText)
        .Field("TitleText", &M::TitleText)
        .Field("missionButtonText", &M::missionButtonText)
        .Field("exchangeButtonText", &M::exchangeButtonText)
        .Field("tipsText", &M::tipsText)
        .Field("tips1Text", &M::tips1Text)
        .Field("tipsButtonText", &M::tipsButtonText)
        .Field("rewardNameText", &M::rewardNameText)
        .Field("contentInAnimationCurve", &M::contentInAnimationCurve)
        .Field("contentTransform", &M::contentTransform)
        .Field("landscapeScale", &M::landscapeScale)
        .Field("missionViewObject", &M::missionViewObject)
        .Field("resultView2DObject", &M::resultView2DObject)
        .Field("resultViewObject", &M::resultViewObject)
        .Field("missionsObj", &M::missionsObj)
        .Field("exchangeObj", &M::exchangeObj)
        .Field("missionButton", &M::missionButton)
        .Field("exchangeButton", &M::exchangeButton)
        .Field("dayText", &M::dayText)
        .Field("pointsText", &M::pointsText)
        .Field("timeText", &M::timeText)
        .Field("showTips", &M::showTips)
        .Field("buyButtonObjects", &M::buyButtonObjects)
        .Field("arrowButtonObjects", &M::arrowButtonObjects)
        .Field("backgroundImages", &M::backgroundImages)
        .Field("titleAndButtonText", &M::titleAndButtonText)
        .Field("resultViewText", &M::resultViewText)
        .Field("resultViewItemImage", &M::resultViewItemImage)
        .Field("rewardImages", &M::rewardImages)
        .Field("character", &M::character)
        .Field("pointsEarnedTransform", &M::pointsEarnedTransform)
        .Field("pointsEarnedPopAnimation", &M::pointsEarnedPopAnimation)
        .Field("pointsEarnedSound", &M::pointsEarnedSound)
        .Field("sliceName", &M::sliceName)
        .Field("sliceProductId", &M::sliceProductId)
        .Field("sliceProductId1", &M::sliceProductId1)
        .Field("timeSpeed", &M::timeSpeed)
        .Field("change_speed", &M::change_speed)
        .Method("clickMissionsButton", &M::clickMissionsButton)
        .Method("clickExchangeButton", &M::clickExchangeButton)
        .Method("nextDayMission", &M::nextDayMission)
        .Method("previousDayMission", &M::previousDayMission)
        .Method("exitMission", &M::exitMission)
        .Method("gotoHalloweenActivity", &M::gotoHalloweenActivity)
        .Method("ExchangeItem", &M::ExchangeItem)
        .Method("clickShowTips", &M::clickShowTips);
}

// Makes the rows once; later openings and day changes only bind them anew. The day shown starts at
// the event's current day.
void VantoHalloweenMenu::OnCreate() {
    currentShowDay = Event().currentDay;
    engine::Scene* scene = GetScene();
    auto* row = scene ? engine::Resources::Load<engine::Template>(kRowTemplate) : nullptr;
    if (!row) engine::Log::Warning("VantoHalloweenMenu -> there is no template {}: no rows", kRowTemplate);
    // A missing template only stops this loop: the entrance button and the rest of the setup still
    // follow.
    for (int32_t i = 0; row && i < VantoHalloweenManager::kMissionsPerDay; ++i) {
        engine::SceneObject& made = scene->Instantiate(row->Root(), locate ? locate.Get() : &Owner());
        // Each row sits 3.1 below the one before, so the third is at -6.2.
        made.SetLocalPosition({0.0f, -3.1f * static_cast<float>(i), 0.0f});
        if (auto* item = made.GetComponent<MissionItem>()) missionItems.emplace_back(item);
    }
    Game* game = Game::Instance();
    engine::SceneObject* bottom = game && game->mainButtons ? game->mainButtons->bottomButtons.Get() : nullptr;
    auto* entrance = scene ? engine::Resources::Load<engine::Template>(kEndGameEntrance) : nullptr;
    // This button sits under the main menu's bottom buttons, not in this screen, and is the way in
    // from there.
    if (bottom && entrance)
        if (auto* button = scene->Instantiate(entrance->Root(), bottom).GetComponent<MeshButton>())
            button->AddClickListener([this] { gotoHalloweenActivity(); });
    BindRows();
    // Set last, because OnEnable binds rows only once this is true. Before that there are none to
    // bind, and OnCreate binds them itself.
    isInitialized = true;
}

void VantoHalloweenMenu::OnStart() {}

// The manager refills currentMissionInfo for the day asked for, so that call must come before the
// list is read. The rows hold pointers taken from that list, so each refill has to be followed by
// a new Bind. Rows beyond the day's missions get null.
void VantoHalloweenMenu::BindRows() {
    Event().RefreshCurrentMission(currentShowDay);
    const auto& missions = Event().currentMissionInfo;
    for (size_t i = 0; i < missionItems.size(); ++i)
        if (MissionItem* item = missionItems[i].Get()) {
            item->Bind(*this, i < missions.size() ? missions[i] : nullptr);
            item->Refresh();
        }
}

// Each opening starts on the mission page, whichever page was open at closing. currentShowDay is
// not reset, so the day last looked at comes back.
void VantoHalloweenMenu::OnEnable() {
    if (isInitialized) BindRows();
    refreshButton(true);
    RefreshTexts();
    BuildDisplaySlice();
    Analytics::customEventMetrics(Analytics::VantoHalloween, {{"event_page", "Mission"}});
}

// Ends a count-up in progress and forgets its handle, so that it is not stopped a second time. The
// number it left unfinished is put right by RefreshTexts at the next opening.
void VantoHalloweenMenu::OnDisable() {
    if (countUp) StopRoutine(countUp);
    countUp = {};
    FreeDisplaySlice();
}

// Runs harmlessly after OnDisable, since resetting an empty pointer does nothing.
void VantoHalloweenMenu::OnDestroy() { FreeDisplaySlice(); }

void VantoHalloweenMenu::BuildDisplaySlice() {
    // Each opening makes a new one: the one made at the last opening goes first.
    FreeDisplaySlice();
    // The first character whose name matches supplies the head. Without a match the slice stays
    // empty and HasDisplaySlice says so.
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (c && c->name == character) {
            characterSlice = std::make_unique<gameplay::HeadSlice>(c->head);
            return;
        }
    }
}

void VantoHalloweenMenu::FreeDisplaySlice() { characterSlice.reset(); }

bool VantoHalloweenMenu::HasDisplaySlice() const { return characterSlice != nullptr; }

void VantoHalloweenMenu::RefreshTexts() {
    InventoryItem* points = VantoHalloweenManager::PointsItem();
    result = points ? points->Value() : 0;
    if (pointsText) pointsText->SetActualText(std::to_string(result));
    // The position matches that of titleAndButtonText, where the first two texts both carry the
    // title.
    TranslationReference* labels[] = {&TitleText, &TitleText, &missionButtonText, &exchangeButtonText, &tipsButtonText};
    for (size_t i = 0; i < titleAndButtonText.size() && i < 5; ++i) SetText(titleAndButtonText[i], *labels[i]);
    if (timeText) {
        Game* game = Game::Instance();
        VantoControl* control = game ? game->vantoControl : nullptr;
        // Element 2 is the event's end, kept as text by getStringParams. With no control or a date
        // that does not parse, the time text is left as it is.
        std::optional<engine::WallTime> end =
            control ? VantoControl::ParseDate(control->halloweenHolidayDate[2]) : std::nullopt;
        if (end) {
            auto left = std::chrono::duration_cast<std::chrono::seconds>(*end - engine::Clocks::Trusted().Now());
            bool chinese = Translations::currentLanguage() == 5;
            // Held at 0, so once the event has ended the text reads "0d00h00m" and not a negative
            // time.
            timeText->SetActualText(FormattedTimeString(std::max<int64_t>(left.count(), 0), chinese));
        }
    }
    RefreshDayText();
}

void VantoHalloweenMenu::RefreshDayText() {
    if (!dayText) return;
    dayText->translationKey = missionDayText;
    dayText->text.clear();
    // Days count from 0 in the code and from 1 on the screen.
    dayText->numberToInsert = currentShowDay + 1;
}

// Left-over seconds are dropped: 93784 gives 1 day, 26 % 24 = 2 hours and 1563 % 60 = 3 minutes,
// so "1d02h03m". It expects no negative number; the caller sees to that.
std::string VantoHalloweenMenu::FormattedTimeString(int64_t seconds, bool chineseSimplified) {
    int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    char text[64];
    if (chineseSimplified)
        std::snprintf(text, sizeof text, "%lld天%02lld时%02lld分", static_cast<long long>(days),
                      static_cast<long long>(hours), static_cast<long long>(minutes));
    else
        std::snprintf(text, sizeof text, "%lldd%02lldh%02lldm", static_cast<long long>(days),
                      static_cast<long long>(hours), static_cast<long long>(minutes));
    return text;
}

bool VantoHalloweenMenu::MissionsShown() const { return missionsObj && missionsObj->ActiveSelf(); }

// True shows the missions, false the exchange. It also closes the result view, so switching pages
// or reopening the screen never leaves an old result standing.
void VantoHalloweenMenu::refreshButton(bool isShowMission) {
    Show(missionsObj, isShowMission);
    Show(exchangeObj, !isShowMission);
    if (missionButton) missionButton->invertColours = isShowMission;
    if (exchangeButton) exchangeButton->invertColours = !isShowMission;
    RefreshDayText();
    Show(missionViewObject, true);
    Show(resultView2DObject, false);
    Show(resultViewObject, false);
    refreshArrowButton();
}

// Objects 0 and 1 are the live arrows, 2 and 3 their dead counterparts, and one of each pair is
// shown. Days ahead of today stay closed: with currentDay at 3, the next arrow dies on day 3.
void VantoHalloweenMenu::refreshArrowButton() {
    int32_t today = Event().currentDay;
    bool previous = currentShowDay > 0;
    bool next = currentShowDay < VantoHalloweenManager::kDays - 1 && currentShowDay < today;
    auto set = [this](size_t live, size_t dead, bool enabled) {
        if (engine::SceneObject* o = At(arrowButtonObjects, live)) o->SetActive(enabled);
        if (engine::SceneObject* o = At(arrowButtonObjects, dead)) o->SetActive(!enabled);
    };
    set(0, 2, previous);
    set(1, 3, next);
}

void VantoHalloweenMenu::nextDayMission() {
    // The same limit as the arrow's, tested again because this method can also be called by its
    // registered name, whatever the arrows show.
    if (currentShowDay >= VantoHalloweenManager::kDays - 1 || currentShowDay >= Event().currentDay) return;
    ++currentShowDay;
    // Comes after the day has changed, because BindRows reads currentShowDay.
    BindRows();
    RefreshDayText();
    refreshArrowButton();
}

void VantoHalloweenMenu::previousDayMission() {
    if (currentShowDay <= 0) return;
    --currentShowDay;
    BindRows();
    RefreshDayText();
    refreshArrowButton();
}

void VantoHalloweenMenu::clickMissionsButton() {
    // A click on the page already open stops here, so it does not send a second page event.
    if (MissionsShown()) return;
    refreshButton(true);
    Analytics::customEventMetrics(Analytics::VantoHalloween, {{"event_page", "Mission"}});
}

void VantoHalloweenMenu::clickExchangeButton() {
    if (exchangeObj && exchangeObj->ActiveSelf()) return;
    refreshButton(false);
    // Besides the buttons this fills isBought, which decides which backings OnAfterFrame flashes.
    refreshBuyButtons();
    Analytics::customEventMetrics(Analytics::VantoHalloween, {{"event_page", "Exchange"}});
}

// Ownership is an inventory item with a value other than 0; a product without an item counts as
// not owned.
bool VantoHalloweenMenu::IsGotRewards(const std::string& productId) {
    InventoryItem* item = Inventory::Instance().GetItem(productId, 0);
    return item && item->Value() != 0;
}

// Objects 0 to 2 are the buy buttons and 3 to 5 the marks for owned slices, so i and i + 3 belong
// together and one of the two shows.
void VantoHalloweenMenu::refreshBuyButtons() {
    for (size_t i = 0; i < 3 && i < sliceProductId.size(); ++i) {
        bool owned = IsGotRewards(sliceProductId[i]);
        if (engine::SceneObject* buy = At(buyButtonObjects, i)) buy->SetActive(!owned);
        if (engine::SceneObject* mark = At(buyButtonObjects, i + 3)) mark->SetActive(owned);
        isBought[i] = owned;
    }
    InventoryItem* points = VantoHalloweenManager::PointsItem();
    if (pointsText && points) pointsText->SetActualText(std::to_string(points->Value()));
}

// Records the ownership and colours the backing at once. The colour lasts because OnAfterFrame
// leaves a backing alone once isBought is set. A name not in sliceName changes nothing.
void VantoHalloweenMenu::GotRewards(const std::string& name, const std::string& productId) {
    int32_t at = PositionOf(sliceName, name);
    if (at < 0) return;
    if (InventoryItem* item = Inventory::Instance().GetItem(productId, 0)) item->SetBool(true);
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    if (MeshButton* back = static_cast<size_t>(at) < backgroundImages.size() ? backgroundImages[at].Get() : nullptr)
        if (table) back->mainColor = table->UnlockedBackingColor();
}

// The price is taken only after AddCharacter has succeeded, so an exchange that fails costs no
// points. Holding exactly the price is enough.
void VantoHalloweenMenu::ExchangeItem(const std::string& name) {
    InventoryItem* points = VantoHalloweenManager::PointsItem();
    if (!points || points->Value() < VantoHalloweenManager::kExchangePrice) {
        clickShowTips(false);
        return;
    }
    int32_t at = PositionOf(sliceName, name);
    // Leaves before anything is granted or spent if the name has no product beside it.
    if (at < 0 || static_cast<size_t>(at) >= sliceProductId.size()) return;
    const std::string& productId = sliceProductId[static_cast<size_t>(at)];
    if (!VantoSDK::Instance().AddCharacter(Lower(productId))) return;
    // Read before the price goes, as the count-up needs both ends.
    int32_t before = points->Value();
    points->Add(-VantoHalloweenManager::kExchangePrice);
    GotRewards(name, productId);
    // Has to follow GotRewards, because it reads ownership back from the inventory. It also writes
    // the new total, which the count-up then replaces with its own steps.
    refreshBuyButtons();
    numberChange(before, points->Value());
    showResultView(productId);
    Analytics::customEventMetrics("Halloween_exchange_event", {{"successful_exchange", name}});
}

// True shows the general tips, false the text ExchangeItem uses when points are short. The text's
// parent is what gets switched on, so the tip appears with whatever surrounds it.
void VantoHalloweenMenu::clickShowTips(bool defaultValue) {
    if (!showTips) return;
    SetText(showTips, defaultValue ? tipsText : tips1Text);
    if (engine::SceneObject* parent = showTips->Owner().Parent()) parent->SetActive(true);
}

void VantoHalloweenMenu::exitMission() {
    if (Game* game = Game::Instance()) game->SetIsInState(MenuState::WorldSelect, true);
}

void VantoHalloweenMenu::gotoHalloweenActivity() {
    if (Game* game = Game::Instance()) game->SetIsInVantoHalloween(true);
    Analytics::customEventMetrics(Analytics::VantoHalloween, {{"event_button_click", "MainMenu"}});
}

void VantoHalloweenMenu::showResultView(const std::string& name) {
    if (!resultView2DObject) return;
    resultView2DObject->SetActive(true);
    // The search minds letter case, so the product id must come as it is stored, not lower-cased.
    // An id with "trickortreat" and "Legs" in it gives title 1 and picture 3 + 2 = 5; one with
    // neither "Body" nor "Legs" keeps the first picture of its set.
    bool exchange = name.find("trickortreat") != std::string::npos;
    const std::vector<std::string>& set = exchange ? sliceProductId : sliceProductId1;
    size_t title = exchange ? 1 : 0;
    size_t picture = exchange ? 3 : 0;
    int32_t owned = 0;
    // Counts the pieces owned in the same set. ExchangeItem records the new one first, so it is
    // included.
    for (const std::string& id : set) owned += IsGotRewards(id) ? 1 : 0;
    if (name.find("Body") != std::string::npos)
        picture += 1;
    else if (name.find("Legs") != std::string::npos)
        picture += 2;
    if (picture < rewardImages.size()) SetMesh(resultViewItemImage.Get(), rewardImages[picture]);
    if (!resultViewText.empty() && resultViewText[0] && title < rewardNameText.size())
        SetText(resultViewText[0], rewardNameText[title]);
    if (resultViewText.size() > 1 && resultViewText[1]) {
        resultViewText[1]->translationKey = TranslationReference("CharacterAmountUnlockedFormating", true);
        resultViewText[1]->text.clear();
        resultViewText[1]->numberToInsert = owned;
    }
    if (resultViewText.size() > 2 && rewardNameText.size() > 2) SetText(resultViewText[2], rewardNameText[2]);
    if (resultViewText.size() > 3) SetText(resultViewText[3], tipsButtonText);
}

void VantoHalloweenMenu::numberChange(int32_t from, int32_t to) {
    // A count still running is stopped first, or two routines would write the same number in turn.
    if (countUp) StopRoutine(countUp);
    countUp = {};
    // With the screen hidden or disabled there is no count to watch, so the final number is
    // written at once.
    if (!Owner().ActiveInHierarchy() || !Enabled()) {
        result = to;
        if (pointsText) pointsText->SetActualText(std::to_string(to));
        return;
    }
    countUp = StartRoutine(CountUp(from, to));
}

void VantoHalloweenMenu::Pop() {
    if (pointsEarnedSound) pointsEarnedSound->Play();
    // OnAfterFrame reads the pop curve at this time, so setting it to 0 plays the pop from its
    // start.
    timeSinceEarnedPoints = 0.0f;
}

engine::Routine VantoHalloweenMenu::CountUp(int32_t from, int32_t to) {
    result = from;
    // At least one step, so that the division below never divides by 0.
    int32_t steps = std::max(change_speed, 1);
    // Whole-number division drops the remainder: from 500 to 450 in 20 steps moves by -2 and
    // arrives at 460. The assignment after the loop supplies the last 10.
    int32_t step = (to - from) / steps;
    for (int32_t i = 0; i < steps; ++i) {
        // Unscaled time keeps the count running when game time is slowed or stopped. Twenty steps
        // take about two seconds.
        co_await engine::WaitUnscaledSeconds(0.1f);
        result += step;
        if (pointsText) pointsText->SetActualText(std::to_string(result));
        Pop();
    }
    Pop();
    result = to;
    if (pointsText) pointsText->SetActualText(std::to_string(to));
    // Clears the handle, so neither a new count nor OnDisable tries to stop a routine that has
    // ended.
    countUp = {};
}

void VantoHalloweenMenu::OnAfterFrame() {
    Game* game = Game::Instance();
    if (exchangeObj && exchangeObj->ActiveSelf()) {
        GlobalReferences* refs = GlobalReferences::Instance();
        CharacterTurnTable* table = CharacterTurnTable::Instance();
        // The value climbs by timeSpeed each frame until it passes 0.5, then falls until it is
        // below 0, and turned flips at each end. With timeSpeed at 0.125 it flips after five
        // frames, at 0.625, and back after six, at -0.125.
        if (!turned) {
            timeSinceRedFlash += timeSpeed;
            if (timeSinceRedFlash > 0.5f) turned = true;
        } else {
            timeSinceRedFlash -= timeSpeed;
            if (timeSinceRedFlash < 0.0f) turned = false;
        }
        // Only slices not yet bought change colour, and the loop is bounded by both lists, which
        // may differ in length.
        for (size_t i = 0; i < backgroundImages.size() && i < isBought.size(); ++i)
            if (MeshButton* back = backgroundImages[i].Get(); back && !isBought[i]) {
                if (!turned && refs) back->mainColor = refs->VantoHolidayButtonMainColor;
                if (turned && table) back->mainColor = table->LockedBackingColor();
            }
    }
    if (engine::SceneObject* content = contentTransform.Get()) {
        // The menu amount drives the slide: a curve value of 0 puts the content 40 below its
        // place, 0.5 puts it 20 below, and 1 brings it home. Without a game the curve is read at
        // 1.
        float a = contentInAnimationCurve.Evaluate(game ? game->vantoHalloweenMenuAmount : 1.0f);
        engine::Vec3 p = content->LocalPosition();
        p.y = (1.0f - a) * -40.0f;
        content->SetLocalPosition(p);
        const engine::Vec3 size(Game::aspectRatio() > 1.0f ? landscapeScale : 1.0f);
        // The scale is compared first, so it is written only when the screen has been turned.
        if (content->LocalScale() != size) content->SetLocalScale(size);
    }
    if (engine::SceneObject* pop = pointsEarnedTransform.Get()) {
        float s = pointsEarnedPopAnimation.Evaluate(timeSinceEarnedPoints);
        // A curve value of 0 or less counts as normal size, so the points never shrink away or
        // flip over.
        pop->SetLocalScale(engine::Vec3(s <= 0.0f ? 1.0f : s));
    }
    // Added after the curve is read, so the first frame after a Pop sees exactly 0. It is
    // unscaled, like the waits in CountUp.
    timeSinceEarnedPoints += engine::Time::unscaledDeltaTime;
}
