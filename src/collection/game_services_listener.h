#pragma once

#include <string>

#include "engine/scene/component.h"

/// Hears the platform's game services and remote settings, whose answers arrive as text sent to the top-level
/// object "GameServices", and hands them to `Leaderboards` and `WendleRemoteSettings`.
class GameServicesListener final : public engine::Component {
public:
    static void Describe(engine::Type<GameServicesListener>& type);

    static constexpr const char* kObjectName = "GameServices";
    /// The native classes of the platform's game services and of its remote settings.
    static constexpr const char* kServiceClass = "platform.GameServices";
    static constexpr const char* kRemoteSettingsClass = "platform.RemoteSettings";

    /// Makes the object in the current scene unless it is there already.
    static void EnsureInScene();

    void OnSignInAnswered(const std::string& json);
    void OnScoreReported(const std::string& json);
    void OnAchievementReported(const std::string& json);
    void OnScoresLoaded(const std::string& json);
    void OnRemoteSettingsChanged(const std::string& json);
};
