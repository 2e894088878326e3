#pragma once

// Not built yet: the activity world's run. Only what the game controller asks of it so far, with neutral answers:
// play may start, no count-down, nobody dies of the activity's rules.
class VantoActivityControl {
public:
    static VantoActivityControl& Instance() {
        static VantoActivityControl instance;
        return instance;
    }

    bool isStartGame() const { return true; }
    bool isShowDownTimer() const { return false; }
    /// Checks the activity's own death rule.
    void cheackDied() {}
    void showReviveMenu(bool /*flag*/) {}
    void RefreshActivityEntranButton(bool /*show*/) {}
    void RefreshCharacterPresentCounter() {}
    void RefreshMissionDisplay(bool /*flag*/) {}
    void RefreshPausePresentCounter() {}

    bool playerDied = false;
    bool isGameOver = false;
    bool isAnalytics = false;  ///< The end view has already reported the way back to world select.
};
