#pragma once

#include <string>

#include "engine/assets/resources.h"

/// The anti-addiction SDK's settings for one platform.
struct VantoKz3SettingsData {
    static void Describe(engine::Type<VantoKz3SettingsData>& type);
    bool _isEnabled = true;
    bool _autoLoad = true;
    std::string _regionCode;
};

/// The anti-addiction SDK's authored settings, loaded once from "VantoKz3Settings"; an empty set when the asset is
/// missing. The game's app key at the anti-addiction service is the settings file's "antiAddictionAppKey", never
/// written in an asset.
class VantoKz3Settings final : public engine::Asset {
public:
    static void Describe(engine::Type<VantoKz3Settings>& type);
    static constexpr const char* ResourcesPath = "/Resources";
    static constexpr const char* ResourcesName = "VantoKz3Settings";

    static const VantoKz3Settings& Instance();

    /// The Android settings: this build runs nothing else.
    const VantoKz3SettingsData& activeSettings() const { return _androidSettings; }
    bool IsEnabled() const { return activeSettings()._isEnabled; }
    bool AutoLoad() const { return activeSettings()._autoLoad; }
    const std::string& RegionCode() const { return activeSettings()._regionCode; }
    std::string AppKey() const;
    bool IsEnableLog() const { return _isEnableLog; }
    bool IsEnableDebugMode() const { return _isEnableDebugMode; }

private:
    bool _isEnableLog = false;
    bool _isEnableDebugMode = false;
    std::string _cocoapodsVersion;
    VantoKz3SettingsData _iosSettings, _androidSettings;
};
