/*
 * Names the settings fields for the engine's type description and loads the settings asset on
 * first use. The app key is the exception, being fetched from PublisherSettings at each call.
 */
#include "publisher/bridges/vanto_kz3_settings.h"

#include "engine/scene/type.h"
#include "publisher/bridges/publisher_settings.h"

void VantoKz3SettingsData::Describe(engine::Type<VantoKz3SettingsData>& type) {
    // The names are plain strings, so renaming a member does not rename its field.
    type.Field("_isEnabled", &VantoKz3SettingsData::_isEnabled)
        .Field("_autoLoad", &VantoKz3SettingsData::_autoLoad)
        .Field("_regionCode", &VantoKz3SettingsData::_regionCode);
}

void VantoKz3Settings::Describe(engine::Type<VantoKz3Settings>& type) {
    type.Field("_isEnableLog", &VantoKz3Settings::_isEnableLog)
        .Field("_isEnableDebugMode", &VantoKz3Settings::_isEnableDebugMode)
        .Field("_cocoapodsVersion", &VantoKz3Settings::_cocoapodsVersion)
        .Field("_iosSettings", &VantoKz3Settings::_iosSettings)
        .Field("_androidSettings", &VantoKz3Settings::_androidSettings);
}

const VantoKz3Settings& VantoKz3Settings::Instance() {
    // The static initialiser runs once, even with several threads, and its outcome is kept: a
    // missing asset is not looked for again. The empty set is static as well because its address
    // leaves the lambda.
    static const VantoKz3Settings* loaded = [] {
        const VantoKz3Settings* asset = engine::Resources::Load<VantoKz3Settings>(ResourcesName);
        static VantoKz3Settings empty;
        return asset ? asset : &empty;
    }();
    return *loaded;
}

std::string VantoKz3Settings::AppKey() const {
    return PublisherSettings::Get(PublisherSettings::Key::AntiAddictionAppKey);
}
