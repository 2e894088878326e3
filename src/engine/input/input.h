#pragma once

namespace engine {

/// Keys, pointer and touches as the game sees them this frame.
class Input {
public:
    Input();
    ~Input();

    /// Takes this frame's events from the window or the script.
    void BeginFrame();
};

}  // namespace engine
