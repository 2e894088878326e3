#include "state_report.h"

#include <fmt/format.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace playtest {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

constexpr const char* kFields[] = {
    "scene",    "ready", "menuState", "world", "deathType", "language", "steps",     "score",
    "distance", "coins", "buttons",   "hash",  "layout",    "jointGap", "torsoTilt",
};

void Mix(uint64_t& hash, float value) {
    // Minus zero is the same place as zero.
    uint32_t bits = std::bit_cast<uint32_t>(value == 0.0f ? 0.0f : value);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= kFnvPrime;
    }
}

void MixPose(uint64_t& hash, const engine::SceneObject& o) {
    engine::Vec3 p = o.Position();
    engine::Quat q = o.Rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) Mix(hash, v);
    for (size_t i = 0; i < o.ChildCount(); ++i) MixPose(hash, o.Child(i));
}

std::string Hex(uint64_t value) { return fmt::format("{:016x}", value); }

}  // namespace

void GameProbe::ObserveFrame(engine::Engine&) {
    // Not built yet: the game, whose figure gives the worst joint gap and torso tilt.
}

GameFields GameProbe::Read(engine::Engine&) {
    // Not built yet: the game, whose menus, run, score and buttons fill these.
    return {};
}

uint64_t HashScenePoses(engine::Scene& scene) {
    uint64_t hash = kFnvOffset;
    const engine::SceneObject& root = scene.Root();
    for (size_t i = 0; i < root.ChildCount(); ++i) MixPose(hash, root.Child(i));
    return hash;
}

bool IsStateField(std::string_view field) { return std::ranges::find(kFields, field) != std::end(kFields); }

nlohmann::ordered_json StateJson(const std::string& sceneName, const GameFields& g, uint64_t sceneHash) {
    nlohmann::ordered_json j;
    j["scene"] = sceneName;
    j["ready"] = g.ready;
    j["menuState"] = g.menuState;
    j["world"] = g.world;
    j["deathType"] = g.deathType;
    j["language"] = g.language;
    j["steps"] = g.steps;
    j["score"] = g.score;
    j["distance"] = g.distance;
    j["coins"] = g.coins;
    j["buttons"] = g.buttons;
    j["hash"] = Hex(g.poseHash.value_or(sceneHash));
    j["layout"] = Hex(g.layout);
    j["jointGap"] = g.jointGap;
    j["torsoTilt"] = g.torsoTilt;
    return j;
}

bool FieldMatches(const nlohmann::ordered_json& state, const std::string& field, const std::string& value) {
    auto it = state.find(field);
    if (it == state.end()) return false;
    const nlohmann::ordered_json& f = *it;
    if (f.is_string()) return f.get<std::string>() == value;
    if (f.is_boolean()) return value == (f.get<bool>() ? "true" : "false");
    if (f.is_number()) {
        double wanted = 0.0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), wanted);
        return error == std::errc() && end == value.data() + value.size() && f.get<double>() == wanted;
    }
    if (f.is_array()) {
        if (value == "[]") return f.empty();
        return std::ranges::any_of(
            f, [&](const auto& e) { return e.is_string() && e.template get<std::string>() == value; });
    }
    return false;
}

}  // namespace playtest
