/*
 * Places unlock stands along the street and records, per stand, whether the player has reached it
 * and seen its unlock. FindUnlockables fills unlockableList once with the stands inside the loaded
 * templates; ShowUnlockables copies one of them into the level at a checkpoint and notes the copy
 * in liveUnlockables, which OnDestroy clears again. Templates and copies run the same distance
 * tests, and both find their two inventory items by the stand's name. Each placed copy then
 * updates its marks, its grant and its button every frame.
 */
#include "collection/unlockable.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/ground.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/world_select_menu.h"

namespace {

constexpr std::string_view kFolder = "Environments/Unlockables/";
constexpr const char* kSeenPrefix = "hasSeenUnlock";
constexpr float kShortCheckpoints = 20.0f;  // Below this many slabs a stretch, repeats come up less often.
constexpr float kRepeatChanceShort = 0.33f;
constexpr float kRepeatChance = 0.5f;
constexpr float kStandLength = 1.25f;  // Along the path: the room the lane must leave free of dark joints.
constexpr float kLevelFullyBack = 0.99f;
constexpr float kButtonSpeed = 3.6f;  // Of the pop-in amount a second.
constexpr size_t kRoomForStands = 16;

// The button waits until the first walk since the program started has begun.
bool s_walkedSinceStart = false;

int32_t Value(const InventoryItem* item) { return item ? item->Value() : 0; }

int32_t BestDistance(const World* w) { return w ? Value(w->DistanceReached) : 0; }

// The type is compared again, so a world handed back in place of the one asked for does not count
// as seen.
bool IsSeen(WorldType type) {
    World* w = World::GetWorldForType(type);
    return w && w->worldType == type && w->HasBeenSeen();
}

}  // namespace

void Unlockable::RegisterEnums() {
    engine::SetEnumNames<GameState>(
        {{"NONE", 0}, {"LAUNCHER_SELECT", 1}, {"CHARACTER_SELECT", 2}, {"WORLD_SELECT", 3}, {"SETTINGS", 4}});
}

void Unlockable::Describe(engine::Type<Unlockable>& type) {
    type.Field("worldSpawn", &Unlockable::worldSpawn)
        .Field("worldUnlock", &Unlockable::worldUnlock)
        .Field("distance", &Unlockable::distance)
        .Field("achievementId", &Unlockable::achievementId)
        .Field("showAfterUnlock", &Unlockable::showAfterUnlock)
        .Field("repeatUntilUsed", &Unlockable::repeatUntilUsed)
        .Field("switchToWorldOnFirstLoad", &Unlockable::switchToWorldOnFirstLoad)
        .Field("unlockEffect", &Unlockable::unlockEffect)
        .Field("worldButton", &Unlockable::worldButton)
        .Field("gameStateSwitch", &Unlockable::gameStateSwitch)
        .Field("premiumProductName", &Unlockable::premiumProductName)
        .Field("largeStandReq", &Unlockable::largeStandReq)
        .Field("standTransform", &Unlockable::standTransform)
        .Field("killOnBackOut", &Unlockable::killOnBackOut)
        .Method("SwitchGameState", &Unlockable::SwitchGameState);
}

// Reads the templates once per program start, so a stand whose achievement opens during play stays
// listed until the next start. In a demo the list stays empty.
void Unlockable::FindUnlockables() {
    if (s_found) return;
    s_found = true;
    unlockableList.clear();
    liveUnlockables.clear();
    liveUnlockables.reserve(kRoomForStands);
    if (Game::IsDemo) return;
    LoadCharacterStands();
    for (const std::string& path : engine::Resources::AllPaths()) {
        if (path.rfind(kFolder, 0) != 0) continue;
        // The list keeps plain pointers into the templates and owns nothing, so the templates must
        // stay loaded for as long as the list is used.
        auto* stand = engine::Resources::Load<engine::Template>(path);
        Unlockable* u = stand ? stand->Root().GetComponent<Unlockable>() : nullptr;
        if (!u) continue;
        if (!u->IsAchievementUnlocked() || u->showAfterUnlock) {
            unlockableList.push_back(u);
        } else if (!u->premiumProductName.empty()) {
            // Unlocked before this start and no longer shown: what it grants is kept granted.
            Inventory::Instance().GetItem(u->premiumProductName, 0)->SetValue(1);
        }
    }
    // The folder has no order of its own: the stands are taken nearest first, so that when several worlds open at
    // once the first load goes to the one the player would have reached first.
    std::stable_sort(unlockableList.begin(), unlockableList.end(),
                     [](const Unlockable* a, const Unlockable* b) { return a->distance < b->distance; });
    engine::Log::Info("Found {} Unlockables", unlockableList.size());
}

void Unlockable::ForgetForTests() {
    s_found = false;
    s_walkedSinceStart = false;
    unlockableList.clear();
    liveUnlockables.clear();
}

size_t Unlockable::LiveCount() {
    return static_cast<size_t>(
        std::count_if(liveUnlockables.begin(), liveUnlockables.end(), [](const auto& r) { return r.Get(); }));
}

// Switches to one world per call, the one whose stand is nearest. The world and the stand are
// marked as seen before returning, so the next call passes over this stand and can pick another.
bool Unlockable::NewModeSwitch(WorldType& ioNewMode) {
    FindUnlockables();
    for (Unlockable* u : unlockableList) {
        if (!u->switchToWorldOnFirstLoad || !u->IsAchievementUnlocked() || IsSeen(u->worldUnlock)) continue;
        InventoryItem* seen = u->HasSeenUnlockItem();
        if (!seen || seen->Bool()) continue;
        World* target = World::GetWorldForType(u->worldUnlock);
        // Checked before anything is written, so a missing world leaves both the mode and the
        // marks untouched.
        if (!target || target->worldType != u->worldUnlock) continue;
        ioNewMode = u->worldUnlock;
        target->SetHasBeenSeen(true);
        seen->SetValue(1);
        if (InventoryItem* reached = u->IsUnlockedItem()) reached->SetValue(1);
        return true;
    }
    return false;
}

bool Unlockable::IsPlaced(const std::string& name) {
    return std::any_of(liveUnlockables.begin(), liveUnlockables.end(), [&name](const engine::Ref<Unlockable>& r) {
        const Unlockable* u = r.Get();
        return u && u->StandName() == name;
    });
}

// Places at most one stand per checkpoint: the first in the list that qualifies, is not already
// standing and has room in the lane. A stand without room does not end the search; the next one is
// tried. The result tells whether one was placed.
bool Unlockable::ShowUnlockables(engine::SceneObject& parent, const engine::SceneObject& checkpoint,
                                 int32_t checkpointDistance) {
    Game* game = Game::Instance();
    World* w = World::Instance();
    if (!game || !w || !parent.GetScene()) return false;
    if (game->IsChallengeLoaded() || w->scoreType == World::ScoreType::COLLECTEDTIME ||
        w->worldType == WorldType::RaceTrack)
        return false;
    const int32_t dist = checkpointDistance;
    if (dist < w->minUpsellDistance) return false;
    FindUnlockables();
    // A checkpoint length of 15 gives repeats a chance of 0.33, a length of 20 or more 0.5.
    const float repeatChance =
        static_cast<float>(w->checkpointLength) < kShortCheckpoints ? kRepeatChanceShort : kRepeatChance;
    // One draw for the whole checkpoint, made only once a repeat could use it: a street with no stand to repeat
    // takes nothing from the random source that the rest of the game shares.
    float r = -1.0f;
    auto repeatDrawn = [&r, repeatChance] {
        if (r < 0.0f) r = engine::Random::Value();
        return r < repeatChance;
    };
    gameplay::Ground* lane = game->mainPlayerGround();
    const float b = checkpoint.Position().z - parent.Position().z;
    for (Unlockable* u : unlockableList) {
        // The draw stands last in the condition, so it is made only for a stand that has passed
        // the other tests of a repeat.
        const bool qualifies =
            u->WorldIsMatch() && (u->DistanceIsCorrect(dist) || (u->ShowAsRepeat(dist) && repeatDrawn()));
        if (!qualifies || IsPlaced(u->StandName())) continue;
        const engine::SceneObject& stand = u->Owner();
        // The lane is asked in world coordinates, while the copy is placed relative to the parent.
        // With the parent at 100, the checkpoint at 130, an offset of 2 and the stand's own 1, z
        // is 133 and the local position 33. The two agree only while the parent is neither turned
        // nor scaled.
        const float z = b + w->unlockableSpawnOffset.z + parent.Position().z + stand.LocalPosition().z;
        if (!lane || !lane->CanSpawnMidgroundElementAtPos(z, kStandLength)) continue;
        engine::SceneObject& made = parent.GetScene()->Instantiate(stand, &parent);
        made.SetLocalPosition(stand.LocalPosition() + engine::math::kForward * b + w->unlockableSpawnOffset);
        // IsPlaced compares names, so the copy must carry exactly the template's name or the same
        // stand could be placed twice.
        made.SetName(stand.Name());
        Unlockable* placed = made.GetComponent<Unlockable>();
        if (!placed) continue;
        // ShowUnlockWhenPassed compares the best distance with this, so the effect waits for the
        // checkpoint where the copy stands, which for a repeat lies beyond GetDistance.
        placed->spawnedAtDistance = dist;
        liveUnlockables.emplace_back(placed);
        return true;
    }
    return false;
}

// Finds the nearest stand at or beyond the current distance. With stands at 100, 250 and 400 and
// the player at 180, the output is 70 and the result true; with none ahead it is -180 and false.
bool Unlockable::IsThereAnUnlockAhead(int32_t currentDistance, int32_t& distToUlock) {
    FindUnlockables();
    World* w = World::Instance();
    int32_t nearest = 0;
    bool found = false;
    for (const Unlockable* u : unlockableList) {
        // Stands of any world are left out: their place moves with every world's best.
        if (!w || u->worldSpawn != w->worldType) continue;
        const int32_t d = u->GetDistance();
        if (d >= currentDistance && (!found || d < nearest)) {
            nearest = d;
            found = true;
        }
    }
    distToUlock = engine::math::WrapSub(nearest, currentDistance);
    return distToUlock >= 0;
}

// A stand counts when it is less than half a checkpoint length away on either side: with a length
// of 25 the half is 12, so 11 away counts and 12 does not.
bool Unlockable::HasLiveUnlockAtDistance(int32_t distance) {
    Game* game = Game::Instance();
    World* w = World::Instance();
    if (!game || !w) return false;
    const int32_t half = w->checkpointLength / 2;
    for (const engine::Ref<Unlockable>& r : liveUnlockables) {
        const Unlockable* u = r.Get();
        if (!u) continue;
        const int32_t at = game->GetDistanceForWorldPosition(u->Owner().Position().z);
        // Widened to 64 bits first, so that the difference of two extreme distances cannot
        // overflow.
        if (std::abs(static_cast<int64_t>(at) - distance) < half) return true;
    }
    return false;
}

// Gives the checkpoint at which the stand belongs, seen from the current world. For a stand of any
// world with distance 1000, a best of 300 here and 900 in total, d is 400: the 100 still missing
// are added to this world's best. The result changes as the bests grow, so it must not be stored.
int32_t Unlockable::GetDistance() const {
    World* w = World::Instance();
    int32_t d = distance;
    if (!w) return d;
    using engine::math::WrapAdd;
    using engine::math::WrapSub;
    // A stand of any world comes once all worlds' bests together reach its distance, carried into this world.
    if (worldSpawn == WorldType::AllWorlds)
        d = WrapSub(WrapAdd(BestDistance(w), distance), Value(Inventory::Instance().TotalDistanceReached));
    // Rounds up to a checkpoint and leaves a distance that already lies on one alone: with
    // checkpoints every 50, 420 becomes 450 and 400 stays.
    if (w->GetLastCheckpointAtDistance(d) < d) d = w->GetNextCheckpointAtDistance(d);
    return d;
}

// A stand never shows in the world that it opens.
bool Unlockable::WorldIsMatch() const {
    World* w = World::Instance();
    if (!w) return false;
    return (worldSpawn == WorldType::AllWorlds || worldSpawn == w->worldType) && w->worldType != worldUnlock;
}

// Decides whether the stand belongs at a checkpoint, working in whole checkpoints. With one every
// 50 and a best of 230, reached is 200, so 150 is refused as old ground. A stand at 250 shows at
// 250. A stand at 100 shows again at 200 if the player has never been marked as reaching it, and
// further on only if it is unlocked but unseen.
bool Unlockable::DistanceIsCorrect(int32_t dist) const {
    World* w = World::Instance();
    if (!w) return false;
    const int32_t a = GetDistance();
    const int32_t reached = w->GetLastCheckpointAtDistance(BestDistance(w));
    const int32_t here = w->GetLastCheckpointAtDistance(dist);
    if (dist < reached) return false;
    if (here == w->GetLastCheckpointAtDistance(a)) return true;
    // From here on the stand's own place lies behind this checkpoint, so what follows is about
    // catching up on a missed one.
    if (a >= dist) return false;
    // Unlocked but never seen: it shows at the next checkpoint the player reaches.
    if (IsAchievementUnlocked() && Value(HasSeenUnlockItem()) == 0) return true;
    if (here == reached) return Value(IsUnlockedItem()) == 0;
    return false;
}

// Repeats are for stands that open a particular world, and stop once that world has been seen.
// They need a checkpoint at or past both the stand's distance and the best, so they turn up only
// on new ground.
bool Unlockable::ShowAsRepeat(int32_t dist) const {
    World* w = World::Instance();
    return repeatUntilUsed && worldUnlock != WorldType::AllWorlds && dist >= GetDistance() && dist >= BestDistance(w) &&
           !IsPlaced(StandName()) && !IsSeen(worldUnlock);
}

const std::string& Unlockable::StandName() const { return Owner().Name(); }

// Looked up on first use and then kept, so the stand must have its final name by then. The key is
// built from that name: a renamed stand starts again with fresh marks.
InventoryItem* Unlockable::HasSeenUnlockItem() const {
    if (!seenUnlockItem) seenUnlockItem = Inventory::Instance().GetItem(kSeenPrefix + StandName(), 0);
    return seenUnlockItem;
}

InventoryItem* Unlockable::IsUnlockedItem() const {
    if (!_isUnlockedItem) _isUnlockedItem = Inventory::Instance().GetItem(StandName(), 0);
    return _isUnlockedItem;
}

Achievements::Achievement* Unlockable::achievement() const {
    return achievementId.empty() ? nullptr : Achievements::GetAchievementById(achievementId);
}

// A stand with an empty or unknown achievement id counts as locked.
bool Unlockable::IsAchievementUnlocked() const {
    const Achievements::Achievement* a = achievement();
    return a && a->IsUnlocked();
}

void Unlockable::OnCreate() {
    HasSeenUnlockItem();
    IsUnlockedItem();
    if (engine::SceneObject* button = worldButton.Get()) {
        // Taken before UpdateWorldButton first changes the scale; that method multiplies this
        // value each frame, so the pop-in does not build up.
        buttonScale = button->LocalScale();
        if (Game::isTV)
            if (MeshButton* mesh = button->GetComponentInChildren<MeshButton>(true)) mesh->Owner().SetActive(false);
        button->SetActive(false);
    }
    if (engine::SceneObject* effect = unlockEffect.Get()) effect->SetActive(false);
    PlaceCharacterStand();
}

void Unlockable::LoadCharacterStands() {
    // A stand, or the mission stand, puts the world's plinth down in the middle of a walk: read them all now.
    for (const World* w : World::worlds())
        for (const std::string* path : {&w->characterStandSmall, &w->characterStandLarge})
            if (!path->empty()) engine::Resources::Load<engine::Template>(*path);
}

// Puts the current world's plinth under standTransform as its child. Without a world, a transform,
// a path or a template the stand simply goes without one.
void Unlockable::PlaceCharacterStand() {
    World* w = World::Instance();
    engine::SceneObject* under = standTransform.Get();
    if (!w || !under || !Owner().GetScene()) return;
    const std::string& path = largeStandReq ? w->characterStandLarge : w->characterStandSmall;
    auto* stand = path.empty() ? nullptr : engine::Resources::Load<engine::Template>(path);
    if (!stand) return;
    Owner().GetScene()->Instantiate(stand->Root(), under, engine::Vec3(0.0f), engine::math::Identity());
}

// Only placed copies are in the list; for any other instance nothing is found and nothing is
// removed.
void Unlockable::OnDestroy() {
    auto self = std::find_if(liveUnlockables.begin(), liveUnlockables.end(),
                             [this](const engine::Ref<Unlockable>& r) { return r.Get() == this; });
    if (self != liveUnlockables.end()) liveUnlockables.erase(self);
}

// The order matters: a stand passed in this frame gets its seen mark before UpdateWorldButton
// reads it. Once the object is handed over for destruction, the early return keeps the rest from
// running.
void Unlockable::OnFrame() {
    Game* game = Game::Instance();
    if (game && killOnBackOut && game->levelBackAmount() > kLevelFullyBack) {
        Utils::DestroyObject(&Owner(), true);
        return;
    }
    MarkReached();
    ShowUnlockWhenPassed();
    UpdateWorldButton();
}

void Unlockable::MarkReached() {
    InventoryItem* reached = IsUnlockedItem();
    if (!reached || reached->Bool() || !WorldIsMatch()) return;
    if (BestDistance(World::Instance()) >= GetDistance()) reached->SetValue(1);
}

// Does nothing while the achievement is locked or the player's best is short of the copy. The
// effect plays once, as the seen mark is set with it, and only during gameplay; the grant does not
// wait for gameplay.
void Unlockable::ShowUnlockWhenPassed() {
    if (!IsAchievementUnlocked() || BestDistance(World::Instance()) < spawnedAtDistance) return;
    Game* game = Game::Instance();
    InventoryItem* seen = HasSeenUnlockItem();
    if (game && game->IsInGameplay() && seen && !seen->Bool()) {
        if (engine::SceneObject* effect = unlockEffect.Get()) effect->SetActive(true);
        seen->SetValue(1);
    }
    Grant();
}

void Unlockable::Grant() {
    if (premiumProductName.empty() || granted) return;
    InventoryItem* item = Inventory::Instance().GetItem(premiumProductName, 0);
    // Set before the ownership test, so a product that is already owned is looked up once and then
    // left alone, with no event sent.
    granted = true;
    if (!item || item->Bool()) return;
    item->SetValue(1);
    // Reported once, when the grant is made: the check runs every frame while the stand is passed.
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_FreeUlock,
                                              {{premiumProductName, "1"}});
}

void Unlockable::UpdateWorldButton() {
    engine::SceneObject* button = worldButton.Get();
    if (!button) return;
    Game* game = Game::Instance();
    World* w = World::Instance();
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    const gameplay::BiPed* player = table ? table->GetSelectedLegs() : nullptr;
    const bool live = game && game->IsInGameplay() && !game->HasPlayerDied();
    // Shared by all stands and not cleared by a new run, so after the first walk the button no
    // longer waits for one.
    if (live && player && player->HasStartedStepping()) s_walkedSinceStart = true;
    const bool ready = IsAchievementUnlocked() && Value(HasSeenUnlockItem()) == 1 && BestDistance(w) >= GetDistance();
    const bool shown = ready && live && s_walkedSinceStart && game->inGameMenuState() == InGameMenuState::None;
    // Unscaled time keeps the button moving while the game's time is slowed or stopped. At 3.6 a
    // second the whole way takes about 0.28 seconds.
    const float step = kButtonSpeed * Game::unscaledDeltaTime();
    worldButtonInAmount = Utils::MoveUnilateralTowards(worldButtonInAmount, shown, step, step);
    // Follows the amount, not shown, so the button shrinks away before it is switched off.
    const bool active = worldButtonInAmount > 0.0f;
    if (button->ActiveSelf() != active) button->SetActive(active);
    if (active && game) button->SetLocalScale(game->GetScaleForInAmount(worldButtonInAmount) * buttonScale);
}

void Unlockable::SwitchGameState() {
    Game* game = Game::Instance();
    if (!game) return;
    switch (gameStateSwitch) {
        case GameState::NONE: break;
        case GameState::LAUNCHER_SELECT: game->SetIsInLauncherSelect(true); break;
        case GameState::CHARACTER_SELECT:
            if (CharacterTurnTable* table = CharacterTurnTable::Instance()) {
                // Set before the screen is opened, so that the choice is already there when it
                // opens.
                table->startOnCharacter = premiumProductName;
                game->SetIsInCharacterSelect(true);
                table->reloadOnBack = true;
            }
            // From now on OnFrame removes this stand as soon as the level has moved back almost
            // completely.
            killOnBackOut = true;
            break;
        case GameState::WORLD_SELECT:
            // The menu gets its world before it opens; without a menu object the state is switched
            // all the same.
            if (WorldSelectMenu* menu = game->worldSelectMenu.Get())
                menu->switchToWorld = static_cast<int32_t>(worldUnlock);
            game->SetIsInWorldSelect(true);
            break;
        case GameState::SETTINGS: game->SetIsInSettings(true); break;
    }
}
