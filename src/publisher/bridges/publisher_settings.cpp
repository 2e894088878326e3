/*
 * Loads the publisher's keys and hosts from a JSON file into two fixed arrays indexed by the enum
 * values. Load empties both before it reads, so a file that cannot be opened or parsed leaves
 * nothing set. Read then fills each array through a table that pairs JSON names with enum values,
 * skipping bad entries one by one. Warnings give names and positions, not the values.
 */
#include "publisher/bridges/publisher_settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <type_traits>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/platform/log.h"

namespace {

template <class E>
struct Named {
    const char* name;
    E value;
};

// The number of rows sizes `keys`, and Get indexes by enum value, so every Key needs a row: eight
// rows allow 0 to 7. The order of rows is free, as Read stores by value.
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

// The stand-ins read their own section of the same file.
constexpr const char* kSections[] = {"keys", "hosts", "standIns"};
// With the dot only paths inside the section match; a path of just "standIns" does not, and is
// still warned of.
constexpr std::string_view kInStandIns = "standIns.";

std::array<std::string, std::size(kKeys)> keys;
std::array<std::string, std::size(kHosts)> hosts;

// Only `text` is lowered, so `start` must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

/// Web requests speak only http and https: any other scheme (a file, ftp, a bare name) would take the request
/// somewhere else entirely.
bool IsWebAddress(std::string_view host) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(host, scheme) && host.size() > scheme.size()) return true;
    return false;
}

/// Copies the strings of `section` into `values` by name, warning of what does not belong, by name only.
template <class E, size_t N>
void Read(const nlohmann::json& root, const char* section, const Named<E> (&names)[N],
          std::array<std::string, N>& values, const std::filesystem::path& file) {
    auto it = root.find(section);
    // A section left out is no error; its values stay empty.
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
        } else if (std::string text = value.template get<std::string>();
                   std::is_same_v<E, PublisherSettings::Host> && !text.empty() && !IsWebAddress(text)) {
            // The address is not stored, so this host stays empty like one never given.
            engine::Log::Warning(
                "PublisherSettings -> {}: \"{}.{}\" is not an http or https address, so it is never asked",
                file.string(), section, name);
        } else {
            // `text` comes from the condition above and is still in scope here. Keys skip the
            // address check, and an empty host is accepted without a warning.
            values[static_cast<size_t>(known->value)] = std::move(text);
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
    std::vector<std::string> repeated;
    try {
        // Repeats are collected here and logged after the parse, so a file that turns out broken
        // gives only its own warning.
        root = engine::ParseJsonNotingRepeats(*text, [&repeated](const std::string& path) {
            // The stand-ins tell of their own section.
            if (!path.starts_with(kInStandIns)) repeated.push_back(path);
        });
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
    // Text such as [] or 5 is valid JSON too, but has no sections to read.
    if (!root.is_object()) {
        engine::Log::Warning("PublisherSettings -> {} is not a JSON object: no keys and no hosts", file.string());
        return;
    }
    for (const std::string& path : repeated)
        engine::Log::Warning("PublisherSettings -> {}: \"{}\" is written twice; the later one stands", file.string(),
                             path);
    // An unknown section is only warned of; the known ones are still read.
    for (const auto& [name, value] : root.items())
        if (std::find(std::begin(kSections), std::end(kSections), name) == std::end(kSections))
            engine::Log::Warning("PublisherSettings -> {}: there is no section \"{}\"", file.string(), name);
    Read(root, "keys", kKeys, keys, file);
    Read(root, "hosts", kHosts, hosts, file);
}

// The reference points into the array, so after a later Load or Clear it shows the new value.
const std::string& PublisherSettings::Get(Key key) { return keys[static_cast<size_t>(key)]; }
const std::string& PublisherSettings::Get(Host host) { return hosts[static_cast<size_t>(host)]; }

std::vector<std::string> PublisherSettings::Secrets() {
    std::vector<std::string> set;
    // Empty keys are left out, because a search for an empty string would match any log line.
    for (const std::string& k : keys)
        if (!k.empty()) set.push_back(k);
    return set;
}
