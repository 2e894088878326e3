#pragma once

#include <cstdint>

/// Which screen is in front. The game has one scene; its screens are these states of `Game`.
enum class MenuState : int32_t {
    Gameplay = 0,
    CharacterSelect = 1,
    Settings = 2,
    LauncherSelect = 3,  ///< The prize machine.
    Paused = 4,
    WorldSelect = 5,
    StickerEditor = 6,
    BadgeSelector = 7,
    HolidayMenu = 8,
    // 9 is kept for a scene viewer that no screen opens.
    ChallengePrepare = 10,
    VantoHalloween = 12,
};

/// The page shown inside Settings.
enum class SettingsSubState : int32_t { Main = 0, Language = 1, Credits = 2 };

/// An overlay menu opened during a run: it freezes the button and blocks pausing.
enum class InGameMenuState : int32_t { None = 0, MissionStand = 4 };
