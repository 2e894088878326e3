#include "capture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/camera/main_camera.h"
#include "presentation/capture/recorder.h"

namespace playtest {

namespace {
constexpr int kSide = 320;            // The recorder keeps the middle square of the screen, this many pixels a side.
constexpr int kFramesPerSecond = 15;  // The recorder's own default rate.
constexpr int kReadBackFramesAtMost = 600;  // Ten seconds of frames to read the ring back in.
}  // namespace

bool CaptureSession::Start(engine::Engine& game, const std::filesystem::path& target, float seconds,
                           std::string& error) {
    const std::string extension = target.extension().string();
    if (extension != ".gif" && extension != ".png") {
        error = "capture writes a .gif or a .png, not " + target.filename().string();
        return false;
    }
    file = target;
    left = seconds;
    engine = &game;
    engine::Scene& scene = game.CurrentScene();
    engine::SceneObject& object = scene.CreateObject("PlaytestRecorder");
    // The launch scene gives way to the game's while a capture may run.
    scene.KeepAcrossLoads(object);
    recorder = &object.AddComponent<reelix::Recorder>();
    recorder->Setup(false, kSide, kSide, kFramesPerSecond, std::max(0.1f, seconds), 0, 10);
    recorder->SaveFolder = file.parent_path().empty() ? "." : file.parent_path().string();
    recorder->Record();
    screen = std::make_unique<engine::Texture>();
    return true;
}

bool CaptureSession::AfterDrawnFrame(float seconds) {
    if (!engine) return false;
    if (!recorder) return true;
    engine::Image picture = engine::CaptureScreen();
    if (!picture.Empty()) {
        // A picture of the screen runs top row first; the frame the game would hand over, drawn by its cameras,
        // has the graphics side's bottom row first.
        const size_t row = static_cast<size_t>(picture.width) * 4;
        for (int y = 0; y < picture.height / 2; ++y)
            std::swap_ranges(picture.Pixel(0, y), picture.Pixel(0, y) + row, picture.Pixel(0, picture.height - 1 - y));
        // The recorder crops and draws it into its ring as the next frame is drawn, before it changes again, and
        // the main camera has its sharing overlay drawn over each frame kept, as the game's own capture would.
        screen->SetImage(std::move(picture));
        if (MainCamera* camera = MainCamera::Singleton())
            camera->CaptureSharingFrame(*recorder, seconds, screen.get());
        else
            recorder->UpdateAndCaptureFrame(seconds, screen.get());
    }
    left -= seconds;
    return left <= 0.0f;
}

bool CaptureSession::Finish(const std::function<void()>& drawFrame, std::string& error) {
    if (!engine) return true;
    engine::Engine& game = *std::exchange(engine, nullptr);
    if (!recorder) {
        screen.reset();
        error = "the recorder was lost with its scene";
        return false;
    }
    drawFrame();  // The last capture is drawn into the ring.
    std::atomic<bool> saved{false};
    recorder->OnFileSaved = [&saved](int, const std::string&) { saved = true; };
    const reelix::ExportType type = file.extension() == ".gif" ? reelix::ExportType::Gif : reelix::ExportType::Png;
    recorder->Save(file.stem().string(), recorder->SaveFolder, type, INT32_MAX);
    for (int i = 0; i < kReadBackFramesAtMost && recorder->State == reelix::RecorderState::PreProcessing; ++i)
        drawFrame();
    recorder->WaitForSaves();
    const int frames = recorder->actualFramesSaved();
    recorder->OnFileSaved = nullptr;
    game.CurrentScene().Destroy(recorder->Owner());
    recorder = {};
    screen.reset();
    if (!saved) {
        error = frames == 0 ? "nothing was captured" : "the recorder did not write " + file.string();
        return false;
    }
    return true;
}

}  // namespace playtest
