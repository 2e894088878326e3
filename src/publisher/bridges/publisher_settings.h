#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// The publisher's keys and hosts. None is built into the game: they come from the settings file it is started
/// with (docs/settings.md), and no key is ever written to the log. Without a file every key and host is empty, so
/// the game sends nothing anywhere.
class PublisherSettings {
public:
    enum class Key {
        PublisherAppKey,  ///< "publisherAppKey": the game SDK's app key.
        AdvertAppKey,     ///< "advertAppKey": the advertising SDK's app key; it completes the configuration address.
        AntiAddictionAppKey,  ///< "antiAddictionAppKey"
        AudioAdvertKey,       ///< "audioAdvertKey"
        LoyaltyKey,           ///< "loyaltyKey"
        SocialKey,            ///< "socialKey"
        SocialSecret,         ///< "socialSecret"
        SigningWord,          ///< "signingWord": what signed requests are salted with.
    };
    enum class Host {
        Configuration,  ///< "configuration": the advertising SDK's configuration service.
        Legal,          ///< "legal": the publisher's privacy and terms pages.
        Policy,         ///< "policy": the fixed English privacy page.
        Region,         ///< "region": the anti-addiction region check.
    };

    /// Replaces every key and host with what the "keys" and "hosts" objects of `file` hold. A missing or broken file
    /// leaves them all empty, with a warning that names the file but quotes none of it; an empty path means no file.
    static void Load(const std::filesystem::path& file);
    static void Clear();

    static const std::string& Get(Key key);
    static const std::string& Get(Host host);
    /// Every key that is set, for checks that none of them reaches the log.
    static std::vector<std::string> Secrets();
};
