/*
 * Moves a play position through a set of frames and turns it into a frame to show, and sorts named
 * frames into their list.
 */
#include "foundation/frame_animation.h"

#include <cmath>

#include "engine/math/random.h"
#include "foundation/utils.h"

namespace {
constexpr size_t kFramePrefixLength = 6;  // "Frame_"
}  // namespace

void FrameAnimation::Enable(int32_t frameCount) {
    if (autoPlayLength > 0.0f) overrideFrame = 0.0f;
    if (randomStartingFrame) overrideFrame = static_cast<float>(engine::Random::Range(0, frameCount));
}

FrameAnimation::Shown FrameAnimation::AfterFrame(float deltaTime, int32_t frameCount) {
    Shown shown;
    float position = overrideFrame;
    if (autoPlayLength > 0.0f && frameCount > 0) {
        // One pass lasts autoPlayLength whatever the frame count: 10 frames over 2 s move 0.5
        // frames in 0.1 s.
        overrideFrame += deltaTime * static_cast<float>(frameCount) / autoPlayLength;
        auto count = static_cast<float>(frameCount);
        if (overrideFrame >= count) {
            if (loopAutoPlay)
                overrideFrame = std::fmod(overrideFrame, count);
            else if (killAfterAutoPlay)
                shown.release = true;
            else
                overrideFrame = count;
        }
    }
    int32_t frame = Utils::FloorToInt(position);
    if (frame < 0 || frameCount <= 0) return shown;
    // A finished pass rests at the frame count itself, one past the end, so with 4 frames position
    // 4 shows frame 3.
    shown.frame = frame < frameCount - 1 ? frame : frameCount - 1;
    return shown;
}

std::optional<std::string> FrameNameOfChild(std::string_view childName) {
    if (childName.size() <= kFramePrefixLength) return std::nullopt;
    return std::string(childName.substr(kFramePrefixLength));
}

size_t FrameInsertIndex(const std::vector<std::string>& names, std::string_view name) {
    // Starting at 1 keeps frame 0 in place; an equal name goes after its twin.
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] > name) return i;
    return names.size();
}
