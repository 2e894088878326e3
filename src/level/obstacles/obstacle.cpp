#include "level/obstacles/obstacle.h"

#include <map>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/scene/object.h"

namespace {
constexpr const char* kObstacleFolder = "Environments/Obstacles/";

struct Known {
    engine::Ref<Obstacle> kind;
    bool found = false;
};
std::map<std::string, Known>& InfoMap() {
    static std::map<std::string, Known> map;
    return map;
}
}  // namespace

void Obstacle::Stats::Describe(engine::Type<Stats>& type) {
    type.Field("rateOfFire", &Stats::rateOfFire)
        .Field("clipSize", &Stats::clipSize)
        .Field("reloadTime", &Stats::reloadTime)
        .Field("projectileSpeed", &Stats::projectileSpeed);
}

void Obstacle::Describe(engine::Type<Obstacle>& type) {
    type.Field("stats", &Obstacle::stats).Field("custom", &Obstacle::custom).Field("visual", &Obstacle::visual);
}

Obstacle* Obstacle::GetLoadInfo(const std::string& obstacle) {
    auto [it, added] = InfoMap().try_emplace(obstacle);
    Known& known = it->second;
    // A kind that is not there is remembered as missing and reported once; its joints stay plain. One that was
    // there is loaded again should the resources have been emptied since.
    if (!added && (!known.found || known.kind)) return known.kind.Get();
    known.kind = engine::Resources::Load<Obstacle>(kObstacleFolder + obstacle);
    known.found = known.kind != nullptr;
    if (!known.found) engine::Log::Error("Obstacle '{}' could not be loaded from {}", obstacle, kObstacleFolder);
    return known.kind.Get();
}

void Obstacle::LoadPavingKinds() {
    for (const char* name : {kGeyser, kWeb}) {
        Known& known = InfoMap()[name];
        if (known.found) continue;
        known.kind = engine::Resources::Load<Obstacle>(kObstacleFolder + std::string(name));
        known.found = known.kind != nullptr;
        // Not found stays unmarked, so that a joint asking for it later still says once that it is missing.
        if (!known.found) InfoMap().erase(name);
    }
}
