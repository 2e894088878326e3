// The roadside holiday entrance: where it stands, when it goes, and its button into the gift calendar.
#include "events/vanto_holiday_entrance.h"

#include <string>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "collection/vanto_character.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/holiday_menu.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

// An absent inventory item reads as world 0, the value that is stored in worldSpawnedIn and later
// compared by FollowReload.
int32_t SelectedWorld() {
    InventoryItem* item = Inventory::Instance().SelectedWorldType;
    return item ? item->Value() : 0;
}

int32_t BestDistance() {
    InventoryItem* item = Inventory::DistanceReached();
    return item ? item->Value() : 0;
}

// Past halfway through the turntable's gender transition counts as female, so 0.5 exactly does
// not; without a turntable the answer is false.
bool PlayerIsFemale() {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    return table && table->genderTransitionAmount > 0.5f;
}

}  // namespace

// charToPurchase is left out of the registered fields because ShowCostumeUpsell picks it at run
// time.
void VantoHolidayEntrance::Describe(engine::Type<VantoHolidayEntrance>& type) {
    type.Field("bipedSpawner", &VantoHolidayEntrance::bipedSpawner)
        .Field("nextCheckPointDistance", &VantoHolidayEntrance::nextCheckPointDistance)
        .Field("worldSpawnedIn", &VantoHolidayEntrance::worldSpawnedIn)
        .Field("worldButton", &VantoHolidayEntrance::worldButton)
        .Field("worldText", &VantoHolidayEntrance::worldText)
        .Method("WorldButtonPressed", &VantoHolidayEntrance::WorldButtonPressed);
}

engine::SceneObject* VantoHolidayEntrance::ActiveInstance() {
    VantoHolidayEntrance* e = s_active.Get();
    return e ? &e->Owner() : nullptr;
}

// s_active is cleared before the object is destroyed, so ResetScene can place a successor in the
// same call and OnDestroy finds nothing left to clear.
void VantoHolidayEntrance::Remove() {
    VantoHolidayEntrance* e = s_active.Get();
    s_active = nullptr;
    if (!e) return;
    // The standing character goes with the spawner, which is inside the entrance.
    if (VantoCharacter* spawner = e->bipedSpawner.Get()) spawner->characterToCreate = nullptr;
    Utils::DestroyObject(&e->Owner(), true);
}

void VantoHolidayEntrance::FollowReload(const engine::Vec3& offset) {
    VantoHolidayEntrance* e = s_active.Get();
    if (!e) return;
    // Its character follows the entrance's object, so moving the object moves the whole body with it.
    if (e->worldSpawnedIn == SelectedWorld())
        e->Owner().SetPosition(e->Owner().Position() + offset);
    else
        Remove();
}

// The second check reads s_active after FollowReload may have cleared it, so an entrance dropped
// for a world change can be replaced at once, while one that merely moved stays the only one.
void VantoHolidayEntrance::ResetScene(const engine::Vec3& offset, bool spawnAtNextCP) {
    FollowReload(offset);
    if (!s_active.Get()) ShowCostumeUpsell(spawnAtNextCP);
}

void VantoHolidayEntrance::ShowCostumeUpsell(bool spawnAtNextCP) {
    using engine::Log;
    if (Game::IsDemo) return;
    Game* game = Game::Instance();
    World* w = World::Instance();
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Template* prefab = refs ? refs->vantoHolidayEntrancePrefab : nullptr;
    engine::Scene* scene = game ? game->GetScene() : nullptr;
    if (!game || !w || !prefab || !scene) return;
    const int32_t d = spawnAtNextCP ? w->NextCheckpointDistance() : w->LastCheckpointDistance();
    const engine::Vec3 local = prefab->Root().LocalPosition();
    // This z only chooses the crack: with a checkpoint at 100, a template z of 2 and a depth
    // offset of 3, the search starts at 105. The final z comes from the crack itself.
    const float z = game->GetWorldPositionForDistanceReached(d) + local.z + w->characterDepthOffset.z;
    gameplay::Ground* lane = game->mainPlayerGround();
    gameplay::Crack* crack = lane ? lane->ClosestCrackAfterPosition(z) : nullptr;
    if (!crack || !crack->allowMidgroundCharacters) {
        Log::Info("Costume Upsell Fail : Pavers are blocking midground characters.");
        return;
    }
    // Candidates are the catalogue characters whose names stand in
    // VantoControl::exclusionCharacterName. Names without a catalogue entry add nothing, and a
    // name listed twice would double that character's chance.
    std::vector<const collection::CharacterProperties*> candidates;
    const int32_t count = collection::CharacterProperties::NumCharacters();
    for (int32_t i = 0; i < count; ++i) {
        const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(i);
        if (!c) continue;
        for (std::string_view name : VantoControl::exclusionCharacterName)
            if (c->name == name) candidates.push_back(c);
    }
    if (candidates.empty()) {
        Log::Info("Costume Upsell Fail : No more characters to unlock.");
        return;
    }
    const collection::CharacterProperties* pick =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];

    engine::SceneObject& made = scene->Instantiate(prefab->Root(), game->rootTransform.Get());
    VantoHolidayEntrance* entrance = made.GetComponent<VantoHolidayEntrance>();
    if (!entrance) {
        Log::Error("The holiday entrance template has no VantoHolidayEntrance");
        Utils::DestroyObject(&made, true);
        return;
    }
    // Must be set before RefreshButton below, which works on s_active and not on the local
    // pointer. OnFrame likewise ignores an instance that is not s_active.
    s_active = entrance;
    entrance->charToPurchase = pick;
    VantoCharacter* spawner = entrance->bipedSpawner.Get();
    // The spawner gets its character, name and gender ahead of SetActive(true), so they are in
    // place when the entrance is switched on. The gender is read once here and does not follow
    // later changes on the turntable.
    if (spawner) {
        spawner->characterToCreate = pick;
        spawner->characterName = pick->name;
        spawner->beFemale = PlayerIsFemale();
    }
    made.SetActive(true);
    entrance->worldSpawnedIn = SelectedWorld();
    // The stand is parented to the spawner's object, so it moves and goes with the entrance. An
    // empty template name or a failed load just leaves the character without a stand.
    if (spawner && !w->characterStandSmall.empty())
        if (auto* stand = engine::Resources::Load<engine::Template>(w->characterStandSmall))
            scene->Instantiate(stand->Root(), &spawner->Owner(), engine::Vec3(0.0f), engine::math::Identity())
                .SetActive(true);
    // Taken from the crack's own distance rather than from d, since the crack found may lie
    // further along than the checkpoint asked for. OnFrame measures the removal point from this
    // value.
    entrance->nextCheckPointDistance = w->GetNextCheckpointAtDistance(crack->DistanceReachedForCrack());
    // x and y keep the instantiated position plus the world's offset, but z is replaced: half the
    // crack's length beyond its maxPos, so maxPos 40 and length 6 give 43.
    engine::Vec3 at = made.Position();
    at.x += w->characterDepthOffset.x;
    at.y += w->characterDepthOffset.y;
    at.z = crack->maxPos() + crack->length * 0.5f;
    made.SetPosition(at);
    entrance->RefreshButton();
    Log::Info("Spawning costume upsell : {}", pick->baseProductName());
}

// Does nothing unless both button and text are there, so neither is switched alone. With no Game
// the player counts as not fallen and both show.
void VantoHolidayEntrance::RefreshButton() {
    VantoHolidayEntrance* e = s_active.Get();
    if (!e || !e->worldButton || !e->worldText) return;
    Game* game = Game::Instance();
    bool show = !(game && game->HasPlayerDied());
    e->worldButton->Owner().SetActive(show);
    e->worldText->Owner().SetActive(show);
}

// notNormalAnalytic is raised before the menu is opened, so code that runs on opening already sees
// it. The metric is sent even when there is no Game.
void VantoHolidayEntrance::WorldButtonPressed() {
    Game* game = Game::Instance();
    if (game && game->vantoControl) game->vantoControl->notNormalAnalytic = true;
    if (game) game->SetIsInHolidayMenu(true);
    VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_HolidayEntrance",
                                              {{engine::EnumName(HolidayMenu::holidayType), "Roadside"}});
}

void VantoHolidayEntrance::OnCreate() {
    if (MeshButton* b = worldButton.Get()) b->AddClickListener([this] { WorldButtonPressed(); });
}

void VantoHolidayEntrance::OnFrame() {
    if (s_active.Get() != this) return;
    World* w = World::Instance();
    // With a checkpoint at 200 and an offset of 20, the entrance stays at 219 and goes at 220.
    // Remove destroys this component's own object, so it has to stay the last thing done here.
    if (w && BestDistance() >= nextCheckPointDistance + w->charaterRemoveCPOffset) Remove();
}

// Clears the pointer only when it still names this instance, so a late destruction cannot wipe out
// a successor that has taken its place.
void VantoHolidayEntrance::OnDestroy() {
    if (s_active.Get() == this) s_active = nullptr;
}
