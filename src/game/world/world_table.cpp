// The world table: one loaded asset per world type, in the order of the type names, with its saved items bound.

#include "foundation/inventory.h"
#include "game/world/world.h"

namespace {

constexpr const char* kActivityWorldName = "Moxbellow";

struct Table {
    bool loaded = false;
    std::vector<World*> worlds;
    World::CurrentWorldQuery currentWorld = nullptr;
};

Table& TheTable() {
    static Table table;
    return table;
}

World* LoadFromResources(const std::string& path) { return engine::Resources::Load<World>(path); }

Inventory::WorldItems CurrentWorldItems() {
    World* world = World::Instance();
    if (!world) return {};
    return {world->DistanceReached, world->BestScore, world->BestScoreWithoutRevive};
}

struct SavedItemField {
    const char* name;
    InventoryItem* World::*field;
};

const SavedItemField kSavedItemFields[] = {
    {"BestScore", &World::BestScore},
    {"BestScoreWithoutRevive", &World::BestScoreWithoutRevive},
    {"MissionDistance", &World::MissionDistance},
};

}  // namespace

void World::BindSavedItems(const std::string& suffix) {
    Inventory& inventory = Inventory::Instance();
    for (const SavedItemField& item : kSavedItemFields)
        if (!(this->*item.field)) this->*item.field = inventory.GetItem(item.name + suffix, 0);
    DistanceReached = inventory.GetItem("DistanceReached" + suffix, 0);
    // The street begins at distance 0: a run started from a saved distance before it would stand on nothing.
    if (DistanceReached->Value() < 0) DistanceReached->SetValue(0);
    // Bests saved before the best without a revive was kept count as bests without one.
    if (BestScoreWithoutRevive->Value() == 0) BestScoreWithoutRevive->SetValue(BestScore->Value());
    // The activity world always starts from its beginning.
    if (suffix.find(kActivityWorldName) != std::string::npos) {
        DistanceReached->SetValue(0);
        BestScoreWithoutRevive->SetValue(0);
    }
}

const std::vector<World*>& World::LoadWorlds(const Loader& load) {
    Table& table = TheTable();
    table.loaded = true;
    table.worlds.clear();
    bool first = true;
    for (const WorldTypeName& type : kWorldTypeNames) {
        std::string name(type.name);
        // City's items use the plain keys; every later world's keys end in its name.
        std::string suffix = first ? "" : name;
        first = false;
        World* world = load(std::string("Environments/").append(name).append("/").append(name));
        if (!world) continue;
        world->BindSavedItems(suffix);
        table.worlds.push_back(world);
    }
    return table.worlds;
}

const std::vector<World*>& World::worlds() {
    Table& table = TheTable();
    if (!table.loaded) LoadWorlds(LoadFromResources);
    return table.worlds;
}

// From now on the inventory's per-world items are those of the world being played.
void World::SetCurrentWorldQuery(CurrentWorldQuery query) {
    TheTable().currentWorld = query;
    Inventory::SetCurrentWorldItemsQuery(&CurrentWorldItems);
}

World* World::Instance() {
    CurrentWorldQuery query = TheTable().currentWorld;
    std::optional<WorldType> current = query ? query() : std::nullopt;
    return current ? GetWorldForType(*current) : nullptr;
}

World* World::GetWorldForType(WorldType type) {
    const std::vector<World*>& all = worlds();
    if (all.empty()) return nullptr;
    auto index = static_cast<int64_t>(type);
    return index >= 0 && index < static_cast<int64_t>(all.size()) ? all[static_cast<size_t>(index)] : all.front();
}

World* World::GetWorldByName(const std::string& name) {
    for (World* world : worlds())
        if (world->Name() == name) return world;
    return nullptr;
}

int32_t World::NumberOfUnlockedWorlds() {
    int32_t count = 0;
    for (const World* world : worlds())
        if (world->IsUnlocked()) ++count;
    return count;
}
