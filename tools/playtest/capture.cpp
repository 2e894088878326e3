#include "capture.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "presentation/camera/main_camera.h"
#include "presentation/capture/recorder.h"

namespace playtest {

namespace {
constexpr int kSide = 320;            // The recorder keeps the middle square of the screen, this many pixels a side.
constexpr int kFramesPerSecond = 15;  // The recorder's own default rate.
constexpr int kReadBackFramesAtMost = 600;  // Ten seconds of frames to read the ring back in.
}  // namespace

/// Calls what it is given once, in the next frame's hooks.
class SaveInFrame final : public engine::Component {
public:
    static void Describe(engine::Type<SaveInFrame>&) {}
    std::function<void()> due;

protected:
    void OnFrame() override {
        if (due) std::exchange(due, nullptr)();
    }
};

std::string CaptureSession::Phase() const {
    switch (step) {
        case Step::Idle: return "none";
        case Step::Recording:
        case Step::LastCapture: return "recording";
        case Step::SaveDue:
        case Step::Saving: return "saving";
    }
    return "none";
}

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
    framesSaving = 0;
    framesReadingBack = 0;
    readingBack = false;
    worstReadingBack = worstWriting = {};
    readBackAllocations.clear();
    readBackAllocations.reserve(kReadBackFramesAtMost);
    saved = false;
    engine::Scene& scene = game.CurrentScene();
    engine::SceneObject& object = scene.CreateObject("PlaytestRecorder");
    // The launch scene gives way to the game's while a capture may run.
    scene.KeepAcrossLoads(object);
    recorder = &object.AddComponent<reelix::Recorder>();
    static const bool registered =
        (engine::TypeRegistry::Instance().Register<SaveInFrame>("PlaytestSaveInFrame"), true);
    (void)registered;
    saver = &object.AddComponent<SaveInFrame>();
    recorder->Setup(false, kSide, kSide, kFramesPerSecond, std::max(0.1f, seconds), 0, 10);
    recorder->SaveFolder = file.parent_path().empty() ? "." : file.parent_path().string();
    recorder->Record();
    screen = std::make_unique<engine::Texture>();
    step = Step::Recording;
    return true;
}

void CaptureSession::BeginSave() {
    step = Step::Saving;
    if (saver) saver->due = nullptr;
    if (!recorder) return;
    recorder->OnFileSaved = [this](int, const std::string&) { saved = true; };
    const reelix::ExportType type = file.extension() == ".gif" ? reelix::ExportType::Gif : reelix::ExportType::Png;
    recorder->Save(file.stem().string(), recorder->SaveFolder, type, INT32_MAX);
}

bool CaptureSession::SaveEnded() const {
    return !recorder || (recorder->State != reelix::RecorderState::PreProcessing && recorder->SavesInProgress() == 0);
}

bool CaptureSession::AfterFrame(float seconds, bool drawn, const FrameCost& cost, std::string& error) {
    switch (step) {
        case Step::Idle: return true;
        case Step::SaveDue: return recorder || Conclude(error);
        case Step::LastCapture:
            if (!drawn) return true;
            step = Step::SaveDue;
            readingBack = true;
            if (saver) saver->due = [this] { BeginSave(); };
            return true;
        case Step::Saving:
            ++framesSaving;
            framesReadingBack += readingBack ? 1 : 0;
            if (!drawn) {
                FrameCost& worst = readingBack ? worstReadingBack : worstWriting;
                worst.ms = std::max(worst.ms, cost.ms);
                worst.threadMs = std::max(worst.threadMs, cost.threadMs);
                worst.allocations = std::max(worst.allocations, cost.allocations);
                if (readingBack && readBackAllocations.size() < readBackAllocations.capacity())
                    readBackAllocations.push_back(cost.allocations);
            }
            readingBack = recorder && recorder->State == reelix::RecorderState::PreProcessing;
            return !SaveEnded() || Conclude(error);
        case Step::Recording: break;
    }
    if (!recorder) return Conclude(error);
    if (!drawn) return true;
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
    if (left <= 0.0f) step = Step::LastCapture;
    return true;
}

bool CaptureSession::Finish(const std::function<void()>& drawFrame, std::string& error) {
    if (step == Step::Idle) return true;
    if (recorder && Recording()) {
        drawFrame();  // The last capture is drawn into the ring.
        step = Step::SaveDue;
    }
    if (step != Step::Saving) BeginSave();
    for (int i = 0; i < kReadBackFramesAtMost && recorder && recorder->State == reelix::RecorderState::PreProcessing;
         ++i) {
        drawFrame();
        ++framesSaving;
    }
    return Conclude(error);
}

bool CaptureSession::Conclude(std::string& error) {
    engine::Engine& game = *std::exchange(engine, nullptr);
    step = Step::Idle;
    screen.reset();
    if (!recorder) {
        error = "the recorder was lost with its scene";
        return false;
    }
    // A worker counts as done a moment before it reports its file; joining it lets the report arrive.
    recorder->WaitForSaves();
    const int frames = recorder->actualFramesSaved();
    recorder->OnFileSaved = nullptr;
    game.CurrentScene().Destroy(recorder->Owner());
    recorder = {};
    saver = {};
    if (!saved) {
        error = frames == 0 ? "nothing was captured" : "the recorder did not write " + file.string();
        return false;
    }
    const auto worst = [](const FrameCost& c) {
        return fmt::format("{:.2f} ms ({:.2f} ms of the main thread's own), {} allocations", c.ms, c.threadMs,
                           c.allocations);
    };
    engine::Log::Info(
        "capture: wrote {} ({} frames) over {} frames of play; {} reading back, the worst {}; then "
        "{} while the worker wrote, the worst {}; allocations in each frame that read back: {}",
        file.string(), frames, framesSaving, framesReadingBack, worst(worstReadingBack),
        framesSaving - framesReadingBack, worst(worstWriting), fmt::join(readBackAllocations, " "));
    return true;
}

}  // namespace playtest
