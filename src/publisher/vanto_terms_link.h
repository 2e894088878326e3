#pragma once

#include <string>

/// The publisher's privacy-policy and terms-of-service pages for this game, in the player's language as it is
/// when the link is asked for. The host is the settings file's "legal"; without one the links are empty.
class VantoTermsLink {
public:
    static std::string GetPrivacyPolicyUrl();
    static std::string GetTermsOfServiceUrl();
    static std::string GetPlatformIdentification() { return "android"; }
    /// "zh" for simplified Chinese, "en" for every other language.
    static std::string GetLanguageCode();
};
