#pragma once

// Not built yet: the developer's debug options and their panel. Only the flags that the game reads so far, all in
// their shipping state. They sit at the bottom, beside the save store, because every folder may read them.
struct DebugOptions {
    static inline bool Force_9x16_AspectRatio = false;
    static inline bool SuperSlomo = false;
    static inline bool Slomo = false;
    static inline bool AllowMusic = true;
    static inline bool ForceDontDrawBackground = false;
    static inline bool PostProcessing = false;  ///< The overlay camera applies the look's screen effects.
    static inline bool NoEndGameButtons = false;
    static inline bool Invincible = false;
    static inline int WorldTypeForChallengeTest = 0;

    /// The panel that hosts the options: shown over the game on a developer's request.
    static inline bool panelEnabled = false;
    static inline bool panelVisible = false;
    static bool IsPanelShowing() { return panelEnabled && panelVisible; }
    static void HidePanel() { panelVisible = false; }
};
