#include "standins/stand_in_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/platform/log.h"

namespace standins {

namespace {

void ReadOnlineParameters(const nlohmann::json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) {
        engine::Log::Warning("StandInSettings -> {}: \"standIns.onlineParameters\" is not an object", file);
        return;
    }
    for (const auto& [key, value] : section.items()) {
        if (value.is_string())
            settings.onlineParameters[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            settings.onlineParameters[key] = value.dump();
        else
            engine::Log::Warning("StandInSettings -> {}: online parameter \"{}\" is not text", file, key);
    }
}

}  // namespace

StandInSettings StandInSettings::Load(const std::filesystem::path& file) {
    StandInSettings settings;
    if (file.empty()) return settings;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (!in || !root.is_object()) {
        engine::Log::Warning("StandInSettings -> {} cannot be read as a JSON object: the stand-ins offer nothing",
                             file.string());
        return settings;
    }
    auto section = root.find("standIns");
    if (section == root.end()) return settings;
    if (!section->is_object()) {
        engine::Log::Warning("StandInSettings -> {}: \"standIns\" is not an object", file.string());
        return settings;
    }
    for (const auto& [name, value] : section->items()) {
        if (name == "onlineParameters")
            ReadOnlineParameters(value, settings, file.string());
        else
            engine::Log::Warning("StandInSettings -> {}: \"standIns\" has no entry \"{}\"", file.string(), name);
    }
    return settings;
}

}  // namespace standins
