/*
 * Loads small JSON files into PublisherSettings and checks what its static getters then return and
 * what is warned about. The loaded values belong to the whole process, not to a test, so each test
 * ends by loading an empty path or by calling Clear; otherwise the next one could read its
 * leftovers. Warnings are captured afresh for each load, which lets a test demand exactly one.
 */
#include "publisher/bridges/publisher_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/platform_test_support.h"

using platform_testing::CapturedWarnings;
using platform_testing::TempFolder;
using Key = PublisherSettings::Key;
using Host = PublisherSettings::Host;

namespace {

std::filesystem::path Write(const TempFolder& folder, const std::string& text) {
    std::filesystem::path file = folder / "settings.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it.
    std::ofstream(file) << text;
    return file;
}

TEST(PublisherSettings, ReadsKeysAndHostsByName) {
    TempFolder folder;
    PublisherSettings::Load(Write(folder, R"({
        // Comments are allowed.
        "keys": {"publisherAppKey": "Ab3dE5gH1jK", "socialSecret": "0123456789abcdef0123456789abcdef01234567"},
        "hosts": {"configuration": "https://config.test", "region": "https://region.test"},
        "standIns": {"onlineParameters": {}}
    })"));
    EXPECT_EQ(PublisherSettings::Get(Key::PublisherAppKey), "Ab3dE5gH1jK");
    EXPECT_EQ(PublisherSettings::Get(Key::SocialSecret), "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(PublisherSettings::Get(Key::AdvertAppKey), "");
    EXPECT_EQ(PublisherSettings::Get(Host::Configuration), "https://config.test");
    EXPECT_EQ(PublisherSettings::Get(Host::Legal), "");
    // Lists the values of the two keys that were set; the unset key adds no empty entry and the
    // hosts are left out.
    EXPECT_EQ(PublisherSettings::Secrets(),
              (std::vector<std::string>{"Ab3dE5gH1jK", "0123456789abcdef0123456789abcdef01234567"}));
    // An empty path names no file and drops everything loaded before.
    PublisherSettings::Load({});
    EXPECT_EQ(PublisherSettings::Get(Key::PublisherAppKey), "");
    EXPECT_TRUE(PublisherSettings::Secrets().empty());
}

TEST(PublisherSettings, WarnsOfWhatItCannotUseWithoutQuotingAnyValue) {
    const struct {
        std::string text;
        std::string warning;  // a part of the one warning expected
    } cases[] = {
        {R"({"keys": {"publisherAppKey": "secret-one", "apKey": "secret-two"}})", "has no entry \"apKey\""},
        {R"({"keys": {"publisherAppKey": 12345}})", "\"keys.publisherAppKey\" is not a string"},
        {R"({"hosts": "https://somewhere"})", "\"hosts\" is not an object"},
        {R"({"keys": {"publisherAppKey": "secret-three" )", "is not valid JSON"},
        {R"({"keys": {"publisherAppKey": "secret-five"}, "hosts": 1e999})", "is not valid JSON"},
        {R"(["secret-four"])", "is not a JSON object"},
        {R"({"keys": {}, "hostz": {"legal": "https://secret.test"}})", "there is no section \"hostz\""},
        {R"({"keys": {"loyaltyKey": "secret-six", "loyaltyKey": "secret-seven"}})",
         "\"keys.loyaltyKey\" is written twice"},
        {R"({"hosts": {}, "hosts": {"legal": "https://secret.test"}})", "\"hosts\" is written twice"},
        {R"({"hosts": {"legal": "ftp://secret.test"}})", "\"hosts.legal\" is not an http or https address"},
    };
    for (const auto& [text, warning] : cases) {
        TempFolder folder;
        CapturedWarnings warnings;
        PublisherSettings::Load(Write(folder, text));
        // Exactly one: a bad entry must neither pass silently nor set off a second complaint.
        ASSERT_EQ(warnings.lines.size(), 1u) << text;
        EXPECT_NE(warnings.lines[0].find(warning), std::string::npos) << warnings.lines[0];
        // Most of the planted values contain "secret", so finding the word here means a warning
        // has quoted one.
        EXPECT_EQ(warnings.lines[0].find("secret"), std::string::npos) << warnings.lines[0];
    }
    CapturedWarnings missing;
    // A file that cannot be opened is warned of as well, once.
    PublisherSettings::Load("/nowhere/settings.json");
    EXPECT_EQ(missing.lines.size(), 1u);
    PublisherSettings::Clear();
}

// Requests speak only http and https; a host of any other kind would send them somewhere else entirely.
TEST(PublisherSettings, TakesOnlyWebAddressesForHosts) {
    const struct {
        const char* host;
        bool taken;
    } cases[] = {
        {"https://config.test", true}, {"http://config.test:8080/path", true}, {"HTTPS://config.test", true},
        {"ftp://config.test", false},  {"file:///etc/passwd", false},          {"config.test", false},
        {"https://", false},           {"javascript:alert(1)", false},         {" https://config.test", false},
    };
    for (const auto& [host, taken] : cases) {
        TempFolder folder;
        CapturedWarnings warnings;
        // The host is pasted into the JSON as it stands, so a new case must not need escaping.
        PublisherSettings::Load(Write(folder, std::string(R"({"hosts": {"policy": ")") + host + "\"}}"));
        EXPECT_EQ(PublisherSettings::Get(Host::Policy), taken ? host : "") << host;
        EXPECT_EQ(warnings.lines.size(), taken ? 0u : 1u) << host;
    }
    PublisherSettings::Clear();
}

}  // namespace
