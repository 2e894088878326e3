#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/object.h"

namespace engine {
class Engine;
class SceneObject;
class Texture;
}  // namespace engine
namespace reelix {
class Recorder;
}

namespace playtest {

/// `capture SECONDS FILE`: the game's own frames, as drawn, fed to the real frame recorder for SECONDS of play while
/// the script goes on, then saved through its encoder as a GIF or an animated PNG, as the game would if its camera
/// handed the recorder a picture.
class CaptureSession {
public:
    /// Starts recording; false with `error` set for a file that is neither .gif nor .png.
    bool Start(engine::Engine& engine, const std::filesystem::path& file, float seconds, std::string& error);
    bool Active() const { return engine != nullptr; }
    /// After each drawn frame of `seconds`: the screen just drawn goes to the recorder. True once the time is up.
    bool AfterDrawnFrame(float seconds);
    /// Saves what was kept, running frames with `drawFrame` while the recorder reads back, and waits for the file.
    bool Finish(const std::function<void()>& drawFrame, std::string& error);

private:
    engine::Engine* engine = nullptr;
    engine::Ref<reelix::Recorder> recorder;  ///< Empty while no capture runs, or if a scene change took it.
    std::unique_ptr<engine::Texture> screen;
    std::filesystem::path file;
    float left = 0.0f;
};

}  // namespace playtest
