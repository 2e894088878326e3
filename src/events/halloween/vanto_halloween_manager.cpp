// The Halloween event: today's event day, the missions and their counters, claims and their rewards, and the
// once-a-run opening of its menu.
#include "events/halloween/vanto_halloween_manager.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "collection/vanto_sdk.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"
#include "events/vanto_scene.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/world_select_menu.h"

namespace {

using Kind = MissionItemBase::MissionSaveType;

// The mission's id completes the key: id "a1" is saved under "Vanto_Halloween_GotRewards_a1".
// Changing the prefix or an id in the table makes claims already saved unreadable, and their
// rewards count as not yet claimed.
constexpr const char* kClaimPrefix = "Vanto_Halloween_GotRewards_";

// Null before the engine exists. IsGotRewards then answers false and SetGotRewards saves nothing.
engine::KeyValueStore* Store() { return engine::Engine::Exists() ? &engine::Engine::Instance().Store() : nullptr; }

}  // namespace

void MissionRewardInfo::Describe(engine::Type<MissionRewardInfo>& type) {
    type.Field("rewardType", &MissionRewardInfo::rewardType)
        .Field("itemName", &MissionRewardInfo::itemName)
        .Field("count", &MissionRewardInfo::count);
}

// currentCounts is not described: progress is read from the inventory by getCurrentStepCount.
void MissionItemInfo::Describe(engine::Type<MissionItemInfo>& type) {
    using I = MissionItemInfo;
    // The record's fields are its base's: named as members of this type for the table.
    type.Field("id", static_cast<std::string I::*>(&I::id))
        .Field("someday", static_cast<int32_t I::*>(&I::someday))
        .Field("saveType", static_cast<MissionSaveType I::*>(&I::saveType))
        .Field("iconType", static_cast<IconType I::*>(&I::iconType))
        .Field("quantity", static_cast<int32_t I::*>(&I::quantity))
        .Field("rewards", static_cast<std::vector<MissionRewardInfo> I::*>(&I::rewards));
}

void MissionProperty::Describe(engine::Type<MissionProperty>& type) {
    type.Field("missionInfos", &MissionProperty::missionInfos);
}

// The count belongs to the kind, not to the mission: two missions of the same kind on different
// days read the same counter. A missing counter reads as 0.
int32_t MissionItemInfo::getCurrentStepCount() const {
    InventoryItem* counter = VantoHalloweenManager::CounterItem(saveType);
    return counter ? counter->Value() : 0;
}

// Without the first test, a target of 0 would be met by a count of 0.
bool MissionItemInfo::isCompleted() const { return quantity > 0 && getCurrentStepCount() >= quantity; }

bool MissionItemInfo::IsGotRewards() const {
    engine::KeyValueStore* store = Store();
    return store && store->GetInt(kClaimPrefix + id) == 1;
}

void MissionItemInfo::SetGotRewards(bool value) const {
    if (engine::KeyValueStore* store = Store(); store && value) store->SetInt(kClaimPrefix + id, 1);
}

// Other kinds of reward are left out: 50 points, 100 coins and 20 points give 70.
int32_t MissionItemInfo::getPoints() const {
    int32_t points = 0;
    for (const MissionRewardInfo& r : rewards)
        if (r.rewardType == MissionRewardInfo::RewardType::Points) points += r.count;
    return points;
}

// Tests neither isCompleted nor IsGotRewards and saves no claim. That is left to the caller, and a
// second call grants the rewards again.
bool MissionItemInfo::getReward() const {
    Inventory& inventory = Inventory::Instance();
    Game* game = Game::Instance();
    // The menu only shows the change. Without one the rewards are granted all the same.
    VantoHalloweenMenu* menu = game ? game->vantoHalloweenMenu.Get() : nullptr;
    bool granted = false;
    for (const MissionRewardInfo& r : rewards) {
        switch (r.rewardType) {
            case MissionRewardInfo::RewardType::Points: {
                InventoryItem* points = VantoHalloweenManager::PointsItem();
                // Leaves the switch, not the loop: the rewards after this one are still tried.
                if (!points) break;
                int32_t before = points->Value();
                int32_t after = points->Add(r.count);
                if (menu) menu->numberChange(before, after);
                granted = true;
                break;
            }
            case MissionRewardInfo::RewardType::Clothes:
                // An unknown item name grants nothing and does not set the result to true.
                if (InventoryItem* item = inventory.GetItem(r.itemName, 0)) {
                    item->SetBool(true);
                    if (menu) menu->showResultView(r.itemName);
                    granted = true;
                }
                break;
            case MissionRewardInfo::RewardType::Badge:
                VantoSDK::Instance().AddBadge(r.itemName);
                granted = true;
                break;
            case MissionRewardInfo::RewardType::Coin:
                if (inventory.Coins) {
                    inventory.Coins->Add(r.count);
                    granted = true;
                }
                break;
        }
    }
    // Also the way out for an empty reward list, so that no finished task is reported for it.
    if (!granted) return false;
    // A mission with someday 2 and id "a1" is reported as "finish_task_day2" with the value "a1".
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoHalloween,
                                              {{"finish_task_day" + std::to_string(someday), id}});
    return true;
}

InventoryItem* VantoHalloweenManager::CounterItem(Kind kind) {
    Inventory& inventory = Inventory::Instance();
    switch (kind) {
        case Kind::Daily: return inventory.VantoHalloweenDaily;
        case Kind::Coins: return inventory.VantoHalloweenCoins;
        case Kind::Revive: return inventory.VantoHalloweenRevive;
        case Kind::Gacha: return inventory.VantoHalloweenGachas;
        case Kind::Distance: return inventory.VantoHalloweenDestance;
    }
    return nullptr;
}

InventoryItem* VantoHalloweenManager::PointsItem() { return Inventory::Instance().VantoHalloweenPoints; }

// The table and the pointers into it must go together, or currentMissionInfo would point at
// destroyed missions. The saved counters, points and claims are not touched.
void VantoHalloweenManager::Reset() {
    vantoMissionInfos.clear();
    currentMissionInfo.fill(nullptr);
    currentDay = 0;
    isActiveHalloween = false;
    isInto = false;
}

// The guard makes later calls do nothing until Reset, so the menu and its entrance are not cloned
// twice.
void VantoHalloweenManager::initialization() {
    if (isActiveHalloween) return;
    Game* game = Game::Instance();
    VantoControl* control = game ? game->vantoControl : nullptr;
    std::optional<engine::WallTime> start =
        control ? VantoControl::ParseDate(control->halloweenHolidayDate[1]) : std::nullopt;
    // Counts whole days since the start: 2 days and 5 hours give day 2. Floor turns an hour before
    // the start into -1, which the clamp makes 0, and 9 days become 6, the last event day. A
    // missing controller or unreadable date gives day 0.
    int64_t days = start ? std::chrono::floor<std::chrono::days>(engine::Clocks::Trusted().Now() - *start).count() : 0;
    currentDay = static_cast<int32_t>(std::clamp<int64_t>(days, 0, kDays - 1));

    // A table already there, such as one from UseTable, is kept. The missions are copied, so the
    // pointers in currentMissionInfo lead into the manager's own list.
    if (vantoMissionInfos.empty())
        if (auto* table = engine::Resources::Load<MissionProperty>(MissionProperty::kResourcePath))
            vantoMissionInfos = table->missionInfos;
    // Must follow the loading, since it points into the table.
    RefreshCurrentMission(currentDay);

    engine::SceneObject* root = game ? game->rootTransform.Get() : nullptr;
    if (engine::SceneObject* menu = vanto_scene::CloneTemplate("Halloween/VantoHalloweenMenu", root)) {
        if (game) game->UseHalloweenMenu(menu, menu->GetComponent<VantoHalloweenMenu>());
        // Shown only while the game's menu state is the event's.
        menu->SetActive(false);
    }
    ShowHalloweenEntrance();
    // Set last: addStepCount and inHalloween do nothing before this. A missing table or menu
    // template does not stop the event from becoming active.
    isActiveHalloween = true;
}

// Each call adds another entrance under the world menu's top offset. Without that offset nothing
// is made.
void VantoHalloweenManager::ShowHalloweenEntrance() {
    Game* game = Game::Instance();
    CanvasRect* top = game && game->worldSelectMenu ? game->worldSelectMenu->topOffset.Get() : nullptr;
    if (!top) return;
    engine::SceneObject* entrance = vanto_scene::CloneTemplate("Halloween/VantoHalloweenEntrance", &top->Owner());
    if (auto* button = entrance ? entrance->GetComponent<MeshButton>() : nullptr)
        button->AddClickListener([] {
            // Looked up at the click, so the listener holds no pointer to a menu that may have
            // gone since.
            Game* g = Game::Instance();
            if (VantoHalloweenMenu* menu = g ? g->vantoHalloweenMenu.Get() : nullptr) menu->gotoHalloweenActivity();
        });
}

// Day 3 takes entries 15 to 19. The pointers hold only while the table stays as it is, so after
// replacing it this must run again before currentMissionInfo is read. A refused day leaves the
// earlier missions in place.
void VantoHalloweenManager::RefreshCurrentMission(int32_t day) {
    if (!HasTable() || day < 0 || day >= kDays) {
        engine::Log::Warning("Vanto missions is null or quantity not enough!");
        return;
    }
    for (int32_t i = 0; i < kMissionsPerDay; ++i)
        currentMissionInfo[static_cast<size_t>(i)] = &vantoMissionInfos[static_cast<size_t>(kMissionsPerDay * day + i)];
}

// After this a mission's place no longer tells its kind, which is why addStepCount reads the table
// and not this array. Ids compare as text, so "10" comes before "2".
void VantoHalloweenManager::RefreshMissionInfo() {
    std::stable_sort(currentMissionInfo.begin(), currentMissionInfo.end(),
                     [](const MissionItemInfo* a, const MissionItemInfo* b) {
                         // Empty places go last. Two empty ones compare as equal, which the sort
                         // requires, and the lines below can then follow both pointers.
                         if (!a || !b) return a && !b;
                         if (a->isCompleted() != b->isCompleted()) return a->isCompleted();
                         return a->id < b->id;
                     });
}

// The sum is made in 64 bits so that a large step cannot overflow before the cap. With a cap of
// 10, 3 plus 5 gives 8 and 8 plus 5 gives 10. A count already past the cap is brought down to it.
int32_t VantoHalloweenManager::getNewValue(int32_t currentCount, int32_t maxValue, int32_t stepCount) {
    int64_t sum = static_cast<int64_t>(currentCount) + stepCount;
    return static_cast<int32_t>(std::min<int64_t>(sum, maxValue));
}

void VantoHalloweenManager::addStepCount(Kind kind, int32_t amount) {
    if (!isActiveHalloween || !HasTable()) return;
    int32_t k = static_cast<int32_t>(kind);
    if (k < 0 || k >= kMissionsPerDay) return;
    InventoryItem* counter = CounterItem(kind);
    if (!counter) return;
    // On day 2 a Gacha step (kind 3) reads entry 13. The place alone picks the mission, its
    // saveType is not looked at, so the table must keep the order of the kinds. With currentDay at
    // most 6, the highest entry is 34, the last of the 35 that HasTable demands.
    int32_t target = vantoMissionInfos[static_cast<size_t>(kMissionsPerDay * currentDay + k)].quantity;
    counter->SetValue(getNewValue(counter->Value(), target, amount));
}

// isInto marks the one chance as used. While the consent view is shown, or the game is starting up
// or in a transition, it stays false and the next frame tries again. A player still in the
// tutorial uses the chance up, so finishing the tutorial later does not open the menu in this run.
void VantoHalloweenManager::inHalloween() {
    if (isInto || !isActiveHalloween) return;
    Game* game = Game::Instance();
    if (!game) return;
    if (game->vantoControl && game->vantoControl->isShowedGDPRView()) return;
    if (!game->hasPassedTutorial()) {
        isInto = true;
        return;
    }
    if (game->IsInVantoHalloween() || game->IsDoingStartupOrTransitionOut()) return;
    isInto = true;
    game->SetIsInVantoHalloween(true);
}
