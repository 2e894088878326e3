// The world table: one loaded asset per world type, in the order of the type names, with its saved items bound.

#include "engine/platform/log.h"
#include "foundation/inventory.h"
#include "game/world/world.h"

namespace {

constexpr const char* kActivityWorldName = "Moxbellow";

struct Table {
    bool loaded = false;
    std::vector<World*> worlds;
    World::CurrentWorldQuery currentWorld = nullptr;
    // The world last asked for, kept because the street asks for the current world hundreds of times a frame.
    std::optional<WorldType> lastType;
    World* lastWorld = nullptr;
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
    table.lastType.reset();
    bool first = true;
    for (const WorldTypeName& type : kWorldTypeNames) {
        std::string name(type.name);
        // City's items use the plain keys; every later world's keys end in its name.
        std::string suffix = first ? "" : name;
        first = false;
        std::string path = std::string("Environments/").append(name).append("/").append(name);
        World* world = load(path);
        if (!world) {
            // The names after the last world are types of their own, not worlds; only a world's file is missed.
            if (type.type <= WorldType::Moxbellow)
                engine::Log::Warning("World -> there is no world at {}: the game is played without {}", path, name);
            continue;
        }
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
    Table& table = TheTable();
    std::optional<WorldType> current = table.currentWorld ? table.currentWorld() : std::nullopt;
    if (!current) return nullptr;
    if (current != table.lastType) {
        // Looked up before it is kept: the lookup may load the table, which forgets what was kept.
        World* found = GetWorldForType(*current);
        table.lastWorld = found;
        table.lastType = current;
    }
    return table.lastWorld;
}

World* World::GetWorldForType(WorldType type) {
    const std::vector<World*>& all = worlds();
    if (all.empty()) return nullptr;
    // By type, not by place: with a world's file missing the table is shorter, and its places move up.
    for (World* world : all)
        if (world->worldType == type) return world;
    return all.front();
}

int32_t World::IndexForSavedSelection(int32_t saved) {
    auto count = static_cast<int32_t>(worlds().size());
    if (count == 0) return 0;
    int32_t index = saved % count;
    return index < 0 ? index + count : index;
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
