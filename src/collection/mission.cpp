/*
 * Runs one mission at a time, from drawing a definition to paying its reward. `Mission` gathers
 * the definitions when it is created and then takes up any saved mission. `FindNewMission` only
 * prepares an offer, and `ActivateMission` copies it into `controller` and writes it to the save.
 * Gameplay reports pass through `Mission::OnAction` to the controller, which filters them by
 * world, tag and kind and adds whole units to the saved count. When nothing remains, `Complete`
 * reports, notifies the display, clears the save and drops the controller. Both classes share the
 * inventory keys below, so definition, size, world and count must change together.
 */
#include "collection/mission.h"

#include <string>

#include "collection/character_turn_table.h"
#include "collection/mission_display.h"
#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/foot.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/text/composite_format.h"

namespace {

// The template lies inside `kFolder`, so `LoadDefinitions` has to skip it by name.
constexpr const char* kTemplatePath = "Missions/MissionSystem";
constexpr const char* kFolder = "Missions/";
// `Destroy` leaves this in the count and the size when no mission is held; an accepted mission
// starts its count at 0.
constexpr int32_t kNoValue = -1;
constexpr int32_t kEnglish = 0;

// The saved mission, and the memory of the last five accepted.
constexpr const char* kCurrentMissionId = "currentMissionID";
constexpr const char* kMissionValue = "missionValue";
// The size index. Target and reward are worked out from it and the definition each time, so
// neither is saved itself.
constexpr const char* kMissionIncrement = "missionIncrement";
constexpr const char* kMissionWorld = "missionWorld";
constexpr const char* kPrevMission = "prevMission";

// Item and Text hand out references to the inventory's own entries, so a `SetValue` through them
// changes the stored value. Both rely on the lookup returning an entry for each key.
InventoryItem& Item(const char* key) { return *Inventory::Instance().GetItem(key, 0); }
SavedString& Text(std::string_view key) { return *Inventory::Instance().GetString(key, ""); }
// Slot 0, "prevMission0", is the newest accepted mission and "prevMission4" the oldest.
SavedString& PrevMission(int32_t i) { return Text(std::string(kPrevMission) + std::to_string(i)); }

// The system in the game scene, while there is one.
engine::Ref<Mission> s_instance;

int32_t AsInt(WorldType type) { return static_cast<int32_t>(type); }

// Outside a world the city stands in, so world checks have a type to compare even before a world
// exists.
WorldType CurrentWorld() {
    if (World* w = World::Instance()) return w->worldType;
    return WorldType::City;
}

// The mask is indexed by world type: an `exludeWorld` of 5 (binary 101) rules out types 0 and 2.
// The remainder keeps the shift within the 32 bits, as a larger shift would be undefined.
bool ExcludedIn(const MissionInfo& mi, WorldType world) {
    const uint32_t bit = static_cast<uint32_t>(AsInt(world)) % 32u;
    return (static_cast<uint32_t>(mi.exludeWorld) >> bit & 1u) != 0;
}

// The world table has no entry for "any world": such a mission reads the first world.
World* WorldFor(WorldType type) {
    if (type == WorldType::AllWorlds || type == WorldType::RandomWorld) {
        const auto& worlds = World::worlds();
        return worlds.empty() ? nullptr : worlds.front();
    }
    return World::GetWorldForType(type);
}

}  // namespace

void MissionInfo::Describe(engine::Type<MissionInfo>& type) {
    type.Field("chance", &MissionInfo::chance)
        .Field("startStr", &MissionInfo::startStr)
        .Field("action", &MissionInfo::action)
        .Field("tagType", &MissionInfo::tagType)
        .Field("world", &MissionInfo::world)
        .Field("exludeWorld", &MissionInfo::exludeWorld)
        .Field("resetOnFall", &MissionInfo::resetOnFall)
        .Field("showIncrementFootEffect", &MissionInfo::showIncrementFootEffect)
        .Field("minTarget", &MissionInfo::minTarget)
        .Field("incrTarget", &MissionInfo::incrTarget)
        .Field("minPercentage", &MissionInfo::minPercentage)
        .Field("incrPercentage", &MissionInfo::incrPercentage)
        .Field("minReward", &MissionInfo::minReward)
        .Field("incrReward", &MissionInfo::incrReward)
        .Field("numOfMissions", &MissionInfo::numOfMissions);
}

// Folders are dropped, so "Missions/City/Walk" is saved as "Walk". Names must therefore be unique
// across folders, since `LoadSavedMission` takes the first definition that matches.
std::string MissionInfo::AssetName() const {
    const std::string& path = Path();
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The controller.

void MissionController::Load(const MissionInfo& mi) {
    // The controller points at the definition without owning it, so the definition has to outlive
    // it. The saved count is left alone here and carries on from where it stood.
    mission = &mi;
    increment = Item(kMissionIncrement).Value();
    world = static_cast<WorldType>(Item(kMissionWorld).Value());
    progress = 0.0f;
}

// Touches only this object, never the save, so an offer can be made and dropped without disturbing
// the active mission.
void MissionController::Prepare(const MissionInfo& mi) {
    mission = &mi;
    increment = engine::Random::Range(0, mi.numOfMissions);
    // A random-world mission is tied to the world the player is in when it is offered; from then
    // on `world`, not the definition, decides where actions count.
    world = mi.world == WorldType::RandomWorld ? CurrentWorld() : mi.world;
    progress = 0.0f;
}

// Writes all four keys, so whatever mission the save held before is fully replaced.
void MissionController::Activate() {
    if (!mission) return;
    Text(kCurrentMissionId).SetValue(mission->AssetName());
    Item(kMissionValue).SetValue(0);
    Item(kMissionIncrement).SetValue(increment);
    Item(kMissionWorld).SetValue(AsInt(world));
    progress = 0.0f;
}

// Returns true for an action that matches even if it adds only a fraction and the saved count
// stays put; the caller then still shows its effect and moves its update index.
bool MissionController::OnAction(MissionInfo::ActionType type, float delta, const std::string& tag) {
    using Action = MissionInfo::ActionType;
    if (!mission) return false;
    if (world != WorldType::AllWorlds && world != CurrentWorld()) return false;
    if (!mission->tagType.empty() && mission->tagType != tag) return false;
    // A Highscore mission is fed by Score reports, while for the other kinds the reported type
    // must equal the mission's own.
    const bool counts = type == mission->action || (type == Action::Score && mission->action == Action::Highscore);
    if (!counts) return false;
    progress += delta;
    if (progress >= 1.0f) {
        // Whole units go to the save at once; the rest waits in memory, and may run a half below zero.
        const int32_t whole = engine::math::RoundToInt(progress);
        InventoryItem& value = Item(kMissionValue);
        value.SetValue(value.Value() + whole);
        // Taking off exactly what was saved keeps the total right. With 0.8 waiting and 0.9
        // reported, 1.7 rounds to 2; 2 is saved and -0.3 stays behind to be made up by later
        // actions.
        progress -= static_cast<float>(whole);
    }
    return true;
}

// The fraction goes with the saved count; otherwise part of the run before the fall would count
// towards the next try.
void MissionController::OnFall() {
    if (!mission || !mission->resetOnFall) return;
    Item(kMissionValue).SetValue(0);
    progress = 0.0f;
}

// The empty id is what tells `LoadSavedMission` that there is nothing to take up. The object
// itself keeps its definition and size, so the callers drop it straight afterwards.
void MissionController::Destroy() {
    Text(kCurrentMissionId).SetValue("");
    Item(kMissionValue).SetValue(kNoValue);
    Item(kMissionIncrement).SetValue(kNoValue);
    Item(kMissionWorld).SetValue(AsInt(WorldType::AllWorlds));
}

int32_t MissionController::Target() const {
    if (!mission) return 0;
    if (mission->action != MissionInfo::ActionType::Highscore) return mission->GetTarget(increment);
    // A share of the live best, so that the target moves with it.
    World* w = WorldFor(mission->world);
    const int32_t best = w && w->BestScore ? w->BestScore->Value() : 0;
    const float fraction = mission->minPercentage + mission->incrPercentage * static_cast<float>(increment);
    return engine::math::FloatToInt(fraction * static_cast<float>(best));
}

// Clamped, because one report can overshoot: a count of 12 against a target of 10 leaves 0, not
// -2. Callers treat 0 as finished.
int32_t MissionController::Remaining() const {
    const int32_t left = Target() - Item(kMissionValue).Value();
    return left > 0 ? left : 0;
}

int32_t MissionController::Reward() const { return mission ? mission->GetReward(increment) : 0; }

bool MissionController::IsWorldMatch() const { return world == WorldType::AllWorlds || world == CurrentWorld(); }

// Looks at the current world, not the mission's own. `OnAction` does not consult it, so exclusion
// governs what is offered rather than what counts.
bool MissionController::IsWorldExcluded() const { return mission && ExcludedIn(*mission, CurrentWorld()); }

// A target of 1 has no intermediate steps to show, and a mission that resets on a fall is left out
// as well.
bool MissionController::ShowProgress() const { return Target() > 1 && mission && !mission->resetOnFall; }

// Sentences.

std::optional<std::string> MissionFormatProvider::Format(const MissionController& mc, std::string_view format) const {
    if (format == "t") return std::to_string(mc.Target());
    if (format == "r") return std::to_string(mc.Remaining());
    if (format == "l") {
        if (!mc.mission) return std::string();
        TranslationReference tag(mc.mission->tagType, false);
        return tag.Translation();
    }
    if (format == "w") {
        World* w = WorldFor(mc.world);
        if (!w) return std::string();
        TranslationReference title(w->title, false);
        return title.Translation();
    }
    // An unknown format becomes an empty text rather than a failure, so the rest of the sentence
    // is still written.
    return std::string();
}

std::string MissionFormatProvider::Sentence(const MissionController& mc, int language) const {
    if (!mc.mission) return {};
    TranslationReference key = mc.mission->startStr;
    const std::string& source = key.GetTranslationForLanguage(language);
    // The sentence's own words in the language asked for; the tag and world names follow the current language.
    FormatCustom custom = [this, &mc](std::string_view f) { return Format(mc, f); };
    FormatArg arg = custom;
    std::optional<std::string> text = FormatComposite(source, std::span<const FormatArg>(&arg, 1));
    // If formatting fails, the translated sentence is returned with its placeholders unfilled.
    return text ? *text : source;
}

// The system.

void Mission::Describe(engine::Type<Mission>& type) {
    type.Field("tutorialMissions", &Mission::tutorialMissions).Field("incrementPrefab", &Mission::incrementPrefab);
}

// Reuses the registered system, or else copies the template under the game's root. Without a game,
// a root or a scene it makes nothing and returns null, so a later call can try again.
Mission* Mission::Instance() {
    if (Mission* m = s_instance.Get()) return m;
    Game* game = Game::Instance();
    engine::SceneObject* root = game ? game->rootTransform.Get() : nullptr;
    if (!root || !root->GetScene()) return nullptr;
    auto* original = engine::Resources::Load<engine::Template>(kTemplatePath);
    if (!original) {
        engine::Log::Error("There is no mission system at '{}'", kTemplatePath);
        return nullptr;
    }
    engine::SceneObject& made = root->GetScene()->Instantiate(original->Root(), root);
    made.SetActive(true);
    Mission* m = made.GetComponent<Mission>();
    if (m) s_instance = m;
    return m;
}

const MissionFormatProvider& Mission::FormatProvider() {
    static const MissionFormatProvider provider;
    return provider;
}

void Mission::OnCreate() {
    s_instance = this;
    // Definitions come first: the save holds only a name, which `LoadSavedMission` looks up among
    // them.
    LoadDefinitions();
    LoadSavedMission();
}

void Mission::OnDestroy() {
    // Clears the reference only if it still names this object, so a system registered since then
    // stays reachable.
    if (s_instance.Get() == this) s_instance = nullptr;
}

void Mission::LoadDefinitions() {
    missionInfo.clear();
    for (const std::string& path : engine::Resources::AllPaths()) {
        // `rfind` from position 0 can match only at the start, which makes this a prefix test.
        if (path.rfind(kFolder, 0) != 0 || path == kTemplatePath) continue;
        if (auto* mi = engine::Resources::Load<MissionInfo>(path)) missionInfo.push_back(mi);
    }
}

// If no definition bears the saved name, there is no active mission and the save stays as it was.
void Mission::LoadSavedMission() {
    const std::string& saved = Text(kCurrentMissionId).Value();
    if (saved.empty()) return;
    for (MissionInfo* mi : missionInfo) {
        if (mi->AssetName() != saved) continue;
        controller = std::make_unique<MissionController>();
        controller->Load(*mi);
        return;
    }
}

// Accepted names fill the memory from slot 0, so the first empty slot equals the number accepted
// so far. After two acceptances slots 0 and 1 are filled and entry 2 is offered; once every
// tutorial entry has a filled slot, the weighted draw takes over.
const MissionInfo* Mission::GetTutorialMission() const {
    for (size_t i = 0; i < tutorialMissions.size(); ++i)
        if (PrevMission(static_cast<int32_t>(i)).Value().empty()) return tutorialMissions[i];
    return nullptr;
}

bool Mission::IsAvailable(size_t index) const {
    if (index >= missionInfo.size()) return false;
    const MissionInfo& mi = *missionInfo[index];
    const std::string name = mi.AssetName();
    for (int32_t i = 0; i < PrevMissionCount; ++i)
        if (PrevMission(i).Value() == name) return false;
    const WorldType here = CurrentWorld();
    if (ExcludedIn(mi, here)) return false;
    // Random-world missions pass anywhere, because `Prepare` will tie them to the current world.
    return mi.world == WorldType::AllWorlds || mi.world == WorldType::RandomWorld || mi.world == here;
}

// A tutorial mission goes ahead of the draw and skips its weight and availability checks.
// Otherwise each available definition is drawn in proportion to `chance`.
std::unique_ptr<MissionController> Mission::FindNewMission() const {
    const MissionInfo* chosen = GetTutorialMission();
    if (!chosen) {
        float sum = 0.0f;
        for (size_t i = 0; i < missionInfo.size(); ++i)
            if (missionInfo[i]->chance > 0.0f && IsAvailable(i)) sum += missionInfo[i]->chance;
        float r = sum * engine::Random::Value();
        for (size_t i = 0; i < missionInfo.size() && !chosen; ++i) {
            // This filter must match the one used for the sum, or the weights would no longer add
            // up to it. With weights 1 and 3 and a random value of 0.5, r starts at 2, falls to 1
            // and then to -2, which picks the second.
            if (missionInfo[i]->chance <= 0.0f || !IsAvailable(i)) continue;
            r -= missionInfo[i]->chance;
            if (r < 0.0f) chosen = missionInfo[i];
        }
    }
    if (!chosen) return nullptr;
    auto mc = std::make_unique<MissionController>();
    mc->Prepare(*chosen);
    return mc;
}

void Mission::RememberAccepted(const std::string& name) {
    // Runs from the oldest slot down so that each name is copied before it is overwritten: A, B
    // becomes C, A, B when C is accepted. Going upwards would spread the newest name over all
    // slots.
    for (int32_t i = PrevMissionCount - 1; i > 0; --i) PrevMission(i).SetValue(PrevMission(i - 1).Value());
    PrevMission(0).SetValue(name);
}

void Mission::ActivateMission(const MissionController& mc) {
    if (!mc.mission) return;
    // The offer is copied, so the caller keeps its own, and the copy is built before the previous
    // controller is released.
    controller = std::make_unique<MissionController>(mc);
    RememberAccepted(controller->mission->AssetName());
    controller->Activate();
    lastMissionUpdateIndex = 0;

    // Landmarks count from where the player stands now, in this world, and from the last checkpoint elsewhere.
    Game* game = Game::Instance();
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    gameplay::BiPed* player = table ? table->GetSelectedLegs() : nullptr;
    const int32_t selected = Inventory::Instance().SelectedWorldType ? Inventory::Instance().SelectedWorldType->Value()
                                                                     : AsInt(WorldType::City);
    const auto& worlds = World::worlds();
    for (int32_t i = 0; i < World::worldsLength && i < static_cast<int32_t>(worlds.size()); ++i) {
        World* w = worlds[static_cast<size_t>(i)];
        if (!w || !w->MissionDistance) continue;
        // Position in the world list is compared with the saved world number, so the two must
        // agree. Without a player that has feet, the selected world falls back to its checkpoint
        // too.
        if (i == selected && game && player && player->HasFeet())
            w->MissionDistance->SetValue(game->GetDistanceForWorldPosition(player->averageFootPos().z));
        else
            w->MissionDistance->SetValue(w->LastCheckpointDistance());
    }
}

void Mission::OnAction(MissionInfo::ActionType type, float delta, const std::string& tag) {
    // A mission with nothing remaining takes no more reports.
    if (!controller || controller->Remaining() == 0) return;
    if (!controller->OnAction(type, delta, tag)) return;
    // Must come before `Complete`, which resets `controller`.
    if (controller->mission->showIncrementFootEffect) ShowFootEffect();
    ++lastMissionUpdateIndex;
    if (controller->Remaining() == 0) Complete();
}

void Mission::ShowFootEffect() const {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    gameplay::BiPed* player = table ? table->GetSelectedLegs() : nullptr;
    gameplay::Foot* foot = player ? player->inFrontFoot() : nullptr;
    if (!incrementPrefab || !foot || !GetScene()) return;
    engine::SceneObject& made =
        GetScene()->Instantiate(incrementPrefab->Root(), nullptr, foot->solePos(), engine::math::Identity());
    made.SetActive(true);
}

// Needs an active controller. Reward and sentence are read from it first, and it is cleared only
// after the reports and the display are done.
void Mission::Complete() {
    engine::Log::Info("MISSION COMPLETE!");
    int32_t reward = controller->Reward();
    std::string sentence = FormatProvider().Sentence(*controller, kEnglish);
    if (sentence.empty()) sentence = controller->mission->startStr.Key();
    // Asked once and kept, because the answer uses up the offer; the reports and the display all
    // work from this one result.
    const bool doubled = takeDoubleReward && takeDoubleReward();
    if (doubled) reward *= 2;
    LoyaltyReports::Report(
        "QUEST_COMPLETED",
        {{"map_name",
          std::string(engine::EnumName(Game::Instance() ? Game::Instance()->currentWorldType() : WorldType::City))},
         {"reward", sentence},
         {"ad_clicked", doubled ? "True" : "False"},
         {"coins_received", std::to_string(reward)}});
    Game* game = Game::Instance();
    if (game && game->missionDisplay) game->missionDisplay->TriggerCompleted(reward);
    if (game) game->thisGame().missionCompleted = true;
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Missions, {{"Complete", "1"}});
    controller->Destroy();
    controller.reset();
}

void Mission::OnFall() {
    if (controller) controller->OnFall();
}

// Pays the plain reward through the display, without the analytics reports or the doubling offer,
// which stays unclaimed.
void Mission::ForceComplete() {
    if (!controller) return;
    // Fills the count so that nothing remains while the display is told; `Destroy` then overwrites
    // it.
    Item(kMissionValue).SetValue(controller->Target());
    const int32_t reward = controller->Reward();
    Game* game = Game::Instance();
    if (game && game->missionDisplay) game->missionDisplay->TriggerCompleted(reward);
    controller->Destroy();
    controller.reset();
}

// Drops the mission without reward or report. Its name stays in the memory of accepted missions,
// so the draw still passes over it until newer ones push it out.
void Mission::CancelActiveMission() {
    if (!controller) return;
    controller->Destroy();
    controller.reset();
}
