#include "publisher/bridges/publisher_settings.h"

#include <nlohmann/json.hpp>

#include <array>

#include "engine/assets/resources.h"
#include "engine/platform/log.h"

namespace {

template <class E>
struct Named {
    const char* name;
    E value;
};

constexpr Named<PublisherSettings::Key> kKeys[] = {
    {"publisherAppKey", PublisherSettings::Key::PublisherAppKey},
    {"advertAppKey", PublisherSettings::Key::AdvertAppKey},
    {"antiAddictionAppKey", PublisherSettings::Key::AntiAddictionAppKey},
    {"audioAdvertKey", PublisherSettings::Key::AudioAdvertKey},
    {"loyaltyKey", PublisherSettings::Key::LoyaltyKey},
    {"socialKey", PublisherSettings::Key::SocialKey},
    {"socialSecret", PublisherSettings::Key::SocialSecret},
    {"signingWord", PublisherSettings::Key::SigningWord},
};

constexpr Named<PublisherSettings::Host> kHosts[] = {
    {"configuration", PublisherSettings::Host::Configuration},
    {"legal", PublisherSettings::Host::Legal},
    {"policy", PublisherSettings::Host::Policy},
    {"region", PublisherSettings::Host::Region},
};

std::array<std::string, std::size(kKeys)> keys;
std::array<std::string, std::size(kHosts)> hosts;

/// Copies the strings of `section` into `values` by name, warning of what does not belong, by name only.
template <class E, size_t N>
void Read(const nlohmann::json& root, const char* section, const Named<E> (&names)[N],
          std::array<std::string, N>& values, const std::filesystem::path& file) {
    auto it = root.find(section);
    if (it == root.end()) return;
    if (!it->is_object()) {
        engine::Log::Warning("PublisherSettings -> {}: \"{}\" is not an object", file.string(), section);
        return;
    }
    for (const auto& [name, value] : it->items()) {
        const Named<E>* known = nullptr;
        for (const Named<E>& n : names)
            if (name == n.name) known = &n;
        if (!known) {
            engine::Log::Warning("PublisherSettings -> {}: \"{}\" has no entry \"{}\"", file.string(), section, name);
        } else if (!value.is_string()) {
            engine::Log::Warning("PublisherSettings -> {}: \"{}.{}\" is not a string", file.string(), section, name);
        } else {
            values[static_cast<size_t>(known->value)] = value.template get<std::string>();
        }
    }
}

}  // namespace

void PublisherSettings::Clear() {
    keys = {};
    hosts = {};
}

void PublisherSettings::Load(const std::filesystem::path& file) {
    Clear();
    if (file.empty()) return;
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text) {
        engine::Log::Warning("PublisherSettings -> cannot open {}: no keys and no hosts", file.string());
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message quotes the text around the fault, which may be a key.
        engine::Log::Warning("PublisherSettings -> {} is not valid JSON near byte {}: no keys and no hosts",
                             file.string(), e.byte);
        return;
    } catch (const nlohmann::json::out_of_range&) {
        // A number too large for a double; the message would quote it.
        engine::Log::Warning(
            "PublisherSettings -> {} is not valid JSON: a number is out of range; no keys and no hosts", file.string());
        return;
    }
    if (!root.is_object()) {
        engine::Log::Warning("PublisherSettings -> {} is not a JSON object: no keys and no hosts", file.string());
        return;
    }
    Read(root, "keys", kKeys, keys, file);
    Read(root, "hosts", kHosts, hosts, file);
}

const std::string& PublisherSettings::Get(Key key) { return keys[static_cast<size_t>(key)]; }
const std::string& PublisherSettings::Get(Host host) { return hosts[static_cast<size_t>(host)]; }

std::vector<std::string> PublisherSettings::Secrets() {
    std::vector<std::string> set;
    for (const std::string& k : keys)
        if (!k.empty()) set.push_back(k);
    return set;
}
