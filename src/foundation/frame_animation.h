#pragma once

// The flip-book rules of a mesh that shows one of several named frames (a face blinking, smiling): which frame
// shows after each frame of play, and how frames taken from a model's "Frame_<name>" children are ordered.
// Frame 0 is the neutral one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FrameAnimation {
    float autoPlayLength = 0.0f;  ///< Seconds for one pass through all frames; 0 or less: no auto-play.
    bool loopAutoPlay = false;
    bool randomStartingFrame = false;
    bool killAfterAutoPlay = false;
    /// The play position in frames; below 0 the mesh is left alone.
    float overrideFrame = -1.0f;

    /// On enable: restarts auto-play, or starts at a random frame (one draw from the engine's random source).
    void Enable(int32_t frameCount);

    struct Shown {
        int32_t frame = -1;    ///< The frame to show; -1 to leave the mesh alone.
        bool release = false;  ///< A finished pass that ends the object.
    };
    /// After a frame of `deltaTime` scaled seconds: the frame of the position before this advance, so a finished pass
    /// holds the last frame. With no frames nothing is shown.
    Shown AfterFrame(float deltaTime, int32_t frameCount);
};

/// The frame name in a model child's name: "Frame_Blink" gives "Blink"; nothing for a name of six characters or
/// fewer.
std::optional<std::string> FrameNameOfChild(std::string_view childName);

/// Where a frame of this name goes: after frame 0, before the first later frame whose name is greater in ordinal
/// order, so that frames after the first stay sorted.
size_t FrameInsertIndex(const std::vector<std::string>& names, std::string_view name);
