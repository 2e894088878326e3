#pragma once

// Not built yet: callbacks when the screen changes size. Only what the game controller asks so far.
class ScreenChangeReciever {
public:
    /// Runs the registered callbacks and answers true when the screen's size changed since the last call.
    static bool Update() { return false; }
};
