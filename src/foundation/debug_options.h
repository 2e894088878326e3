#pragma once

#include <algorithm>

/// The developer's switches, read all over the game. They live for one run of the program, start at their shipping
/// values and are never saved; the developer panel changes them. They sit at the bottom, beside the save store,
/// because every folder may read them. A few are kept for the panel alone and change nothing yet.
struct DebugOptions {
    static inline bool AllowFirstPerson = false;  ///< Read by nothing.
    static inline bool AllowCameraChange = true;  ///< Read by nothing.
    static inline bool AllowMusic = true;         ///< Off: no music, and the walk stops dancing to it.
    static inline bool Invincible = false;        ///< Every figure shrugs off every fall but a menu swap.
    static inline bool PostProcessing = false;    ///< The overlay camera applies the look's screen effects.
    static inline bool Slomo = false;             ///< The game runs at half speed.
    static inline bool SuperSlomo = false;        ///< At a tenth; wins over `Slomo`.
    static inline bool ShowMusicDebug = false;    ///< Read by nothing.
    static inline bool PoorDevice = false;        ///< Read by nothing.
    static inline bool NoEndGameButtons = false;  ///< A clean end-of-run screen, for recording.
    static inline bool ForceAlwaysShowAdIfAvailable = false;
    static inline bool ForceAlwaysShowReviveOption = false;
    static inline bool Force_9x16_AspectRatio = false;
    static inline int ForcedCameraAngle = -1;  ///< Read by nothing.
    static inline bool ForceDontDrawBackground = false;
    static inline int ForceDeathText = -1;  ///< 0 or more: the death banner always shows that phrase.
    static inline int WorldTypeForChallengeTest = 0;
    static inline int RemoteTuneProfileSetting = 0;  ///< Read by nothing.

    /// The highest world number the test challenge may name.
    static constexpr int kLastChallengeWorld = 6;
    static void SetWorldTypeForChallengeTest(int world) {
        WorldTypeForChallengeTest = std::clamp(world, 0, kLastChallengeWorld);
    }

    /// The panel that hosts the options: enabled only for a developer's build (`--dev`), shown on request.
    static inline bool panelEnabled = false;
    static inline bool panelVisible = false;
    static bool IsPanelShowing() { return panelEnabled && panelVisible; }
    static void HidePanel() { panelVisible = false; }
    /// Shows it, when enabled; false otherwise.
    static bool ShowPanel() {
        panelVisible = panelEnabled;
        return panelVisible;
    }
};
