/*
 * Joins the legal host, a page name, the platform, the package id and the language code into one
 * path; the two public links differ only in the page name they pass.
 */
#include "publisher/vanto_terms_link.h"

#include <fmt/format.h>

#include "publisher/bridges/publisher_settings.h"
#include "ui/text/translations.h"

namespace {

constexpr const char* kPackageId = "com.qorvex.wendlejinks";

std::string OnLegalHost(const char* page) {
    std::string host = PublisherSettings::Get(PublisherSettings::Host::Legal);
    while (!host.empty() && host.back() == '/') host.pop_back();
    // Tested after the trimming, so a host made only of slashes also gives an empty link.
    if (host.empty()) return {};
    return fmt::format("{}/{}/{}/{}/{}", host, page, VantoTermsLink::GetPlatformIdentification(), kPackageId,
                       VantoTermsLink::GetLanguageCode());
}

}  // namespace

std::string VantoTermsLink::GetLanguageCode() {
    return Translations::currentLanguage() == static_cast<int>(Translations::SupportedLanguage::ChineseSimplified)
               ? "zh"
               : "en";
}

std::string VantoTermsLink::GetPrivacyPolicyUrl() { return OnLegalHost("privacy"); }
std::string VantoTermsLink::GetTermsOfServiceUrl() { return OnLegalHost("terms-of-service"); }
