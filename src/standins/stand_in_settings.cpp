#include "standins/stand_in_settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/platform/log.h"

namespace standins {

namespace {

using Json = nlohmann::json;

constexpr std::pair<const char*, AdvertBehaviour> kBehaviours[] = {
    {"none", AdvertBehaviour::None},         {"load", AdvertBehaviour::Load}, {"failLoad", AdvertBehaviour::FailLoad},
    {"failOpen", AdvertBehaviour::FailOpen}, {"skip", AdvertBehaviour::Skip},
};
constexpr const char* kFormats[] = {"appOpen", "rewarded", "interstitial"};
constexpr const char* kStandIns[] = {"gameSdk", "advertising", "analytics", "audioAdvert"};
constexpr std::string_view kInStandIns = "standIns.";

void Warn(const std::string& file, const std::string& what) {
    engine::Log::Warning("StandInSettings -> {}: {}", file, what);
}

void ReadOnlineParameters(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.onlineParameters\" is not an object");
    for (const auto& [key, value] : section.items()) {
        if (value.is_string())
            settings.onlineParameters[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            settings.onlineParameters[key] = value.dump();
        else
            Warn(file, "online parameter \"" + key + "\" is not text");
    }
}

void ReadAdverts(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_object()) return Warn(file, "\"standIns.adverts\" is not an object");
    for (const auto& [format, value] : section.items()) {
        if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats)) {
            Warn(file, "\"standIns.adverts\" has no format \"" + format + "\"");
            continue;
        }
        const std::pair<const char*, AdvertBehaviour>* found = nullptr;
        if (value.is_string())
            for (const auto& b : kBehaviours)
                if (value.get<std::string>() == b.first) found = &b;
        if (found)
            settings.adverts[format] = found->second;
        else
            Warn(file, "\"standIns.adverts." + format + "\" is not one of none, load, failLoad, failOpen, skip");
    }
}

void ReadMissing(const Json& section, StandInSettings& settings, const std::string& file) {
    if (!section.is_array()) return Warn(file, "\"standIns.missing\" is not a list");
    for (const Json& name : section) {
        if (name.is_string() &&
            std::find(std::begin(kStandIns), std::end(kStandIns), name.get<std::string>()) != std::end(kStandIns))
            settings.missing.insert(name.get<std::string>());
        else
            Warn(file, "\"standIns.missing\" names something that is no stand-in");
    }
}

void ReadEntry(const std::string& name, const Json& value, StandInSettings& settings, const std::string& file) {
    if (name == "onlineParameters") {
        ReadOnlineParameters(value, settings, file);
    } else if (name == "adverts") {
        ReadAdverts(value, settings, file);
    } else if (name == "missing") {
        ReadMissing(value, settings, file);
    } else if (name == "advertSeconds") {
        // A count-down the player must be able to sit out; the default stands for anything else.
        if (value.is_number() && value.get<double>() >= 0.0 &&
            value.get<double>() <= StandInSettings::kLongestAdvertSeconds)
            settings.advertSeconds = value.get<float>();
        else
            Warn(file, fmt::format("\"standIns.advertSeconds\" is not a number of seconds from 0 to {}",
                                   StandInSettings::kLongestAdvertSeconds));
    } else if (name == "audioAdvert") {
        if (value.is_boolean())
            settings.audioAdvert = value.get<bool>();
        else
            Warn(file, "\"standIns.audioAdvert\" is not true or false");
    } else if (name == "channelCode") {
        if (value.is_string())
            settings.channelCode = value.get<std::string>();
        else
            Warn(file, "\"standIns.channelCode\" is not text");
    } else {
        Warn(file, "\"standIns\" has no entry \"" + name + "\"");
    }
}

}  // namespace

AdvertBehaviour StandInSettings::Advert(const std::string& format) const {
    auto it = adverts.find(format);
    return it == adverts.end() ? AdvertBehaviour::None : it->second;
}

StandInSettings StandInSettings::Load(const std::filesystem::path& file) {
    StandInSettings settings;
    if (file.empty()) return settings;
    std::optional<std::string> text = engine::ReadWholeFile(file);
    Json root;
    std::vector<std::string> repeated;
    try {
        if (text)
            root = engine::ParseJsonNotingRepeats(*text, [&repeated](const std::string& path) {
                // The rest of the file is the publisher settings' to tell of.
                if (path.starts_with(kInStandIns)) repeated.push_back(path);
            });
    } catch (const Json::exception&) {
        // Its message may quote the file; the warning below names it only.
        root = Json();
    }
    if (!root.is_object()) {
        engine::Log::Warning("StandInSettings -> {} cannot be read as a JSON object: the stand-ins offer nothing",
                             file.string());
        return settings;
    }
    auto section = root.find("standIns");
    if (section == root.end()) return settings;
    if (!section->is_object()) {
        Warn(file.string(), "\"standIns\" is not an object");
        return settings;
    }
    for (const std::string& path : repeated)
        Warn(file.string(), "\"" + path + "\" is written twice; the later one stands");
    for (const auto& [name, value] : section->items()) ReadEntry(name, value, settings, file.string());
    return settings;
}

}  // namespace standins
