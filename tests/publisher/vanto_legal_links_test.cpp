/*
 * Checks which legal pages the game points at and that agreeing to the consent prompt is saved.
 * Both tests build a LegalHost first, which puts a made-up host in the publisher settings and
 * catches opened links in a list. Settings, link opener and language are shared by the whole
 * process, so the host puts them back when it goes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/links.h"
#include "engine/platform/platform_test_support.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/vanto_gdpr_control.h"
#include "publisher/vanto_terms_link.h"
#include "ui/text/translations.h"

namespace {

struct LegalHost {
    LegalHost() {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(folder / "settings.json") << R"({"hosts": {"legal": "https://legal.test"}})";
        PublisherSettings::Load(folder / "settings.json");
        engine::Links::SetOpener([this](const std::string& url) { opened.push_back(url); });
    }
    ~LegalHost() {
        // The opener captures this host, so it has to go before the list it writes to is
        // destroyed.
        engine::Links::SetOpener(nullptr);
        PublisherSettings::Clear();
        Translations::SetCurrentLanguage(static_cast<int>(Translations::SupportedLanguage::English));
    }
    platform_testing::TempFolder folder;
    std::vector<std::string> opened;
};

}  // namespace

TEST(VantoTermsLink, PointsAtThisGamesPagesInChineseOrEnglish) {
    LegalHost host;
    // Simplified Chinese alone leads to the zh pages; Traditional Chinese gets the English ones.
    const struct {
        Translations::SupportedLanguage language;
        const char* privacy;
        const char* terms;
    } cases[] = {
        {Translations::SupportedLanguage::ChineseSimplified,
         "https://legal.test/privacy/android/com.qorvex.wendlejinks/zh",
         "https://legal.test/terms-of-service/android/com.qorvex.wendlejinks/zh"},
        {Translations::SupportedLanguage::English, "https://legal.test/privacy/android/com.qorvex.wendlejinks/en",
         "https://legal.test/terms-of-service/android/com.qorvex.wendlejinks/en"},
        {Translations::SupportedLanguage::ChineseTraditional,
         "https://legal.test/privacy/android/com.qorvex.wendlejinks/en",
         "https://legal.test/terms-of-service/android/com.qorvex.wendlejinks/en"},
    };
    for (const auto& c : cases) {
        Translations::SetCurrentLanguage(static_cast<int>(c.language));
        EXPECT_EQ(VantoTermsLink::GetPrivacyPolicyUrl(), c.privacy);
        EXPECT_EQ(VantoTermsLink::GetTermsOfServiceUrl(), c.terms);
    }
}

TEST(VantoGDPRControl, AgreeingRemembersConsentAndThePolicyButtonOpensThePolicy) {
    LegalHost host;
    testing_support::FreshSave save;
    engine::Engine engine;
    auto& control = engine.CurrentScene().CreateObject("Control").AddComponent<VantoGDPRControl>();
    control.Privacypolicy();
    EXPECT_EQ(host.opened, std::vector<std::string>{"https://legal.test/privacy/android/com.qorvex.wendlejinks/en"});
    // Starting from 0 means the flag can turn true only through AgreeGDPR.
    Inventory::Instance().VantoGDPRValue->SetValue(0);
    control.AgreeGDPR();
    EXPECT_TRUE(Inventory::Instance().VantoGDPRValue->Bool());
}
