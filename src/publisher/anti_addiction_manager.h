#pragma once

#include <functional>

// Not built yet: the anti-addiction controller. Nothing starts it, so its notices never show.
class AntiAddictionManager {
public:
    static AntiAddictionManager& Instance() {
        static AntiAddictionManager instance;
        return instance;
    }
    /// Shows the next queued notice once the controller has started.
    void PopupAntiAddictionUI(bool /*flag*/) {}
    /// Certifies the player, then runs `action`. Without the controller nothing happens, and `action` never runs.
    void IndentifyUser(const std::function<void()>& /*action*/) {}
};
