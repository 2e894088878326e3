#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class SaveInFrame;

/// What one frame cost, as `profile` counts it.
struct FrameCost {
    double ms = 0.0;        ///< By the wall clock, without sound.
    double threadMs = 0.0;  ///< By the main thread's own CPU clock.
    uint64_t allocations = 0;
};

/// `capture SECONDS FILE`: the game's own frames, as drawn, fed to the real frame recorder for SECONDS of play while
/// the script goes on, then saved through its encoder as a GIF or an animated PNG, as the game would if its camera
/// handed the recorder a picture. The save runs while the script goes on too, as it would under a player's thumb:
/// the recorder reads its ring back over the next frames of play and its worker thread writes the file. Those frames
/// are not drawn, so `profile` counts them; `state`'s `capture` tells the phases apart. A capture asked for while
/// the last one is still saving waits for that file first.
class CaptureSession {
public:
    /// `state`'s `capture`: "recording" (every frame is drawn and kept), "saving" (the ring is read back or the file
    /// written), or "none".
    std::string Phase() const;
    /// Starts recording; false with `error` set for a file that is neither .gif nor .png.
    bool Start(engine::Engine& engine, const std::filesystem::path& file, float seconds, std::string& error);
    bool Active() const { return step != Step::Idle; }
    bool Recording() const { return step == Step::Recording || step == Step::LastCapture; }
    /// Whether the next frame must be drawn: while recording, and once more so that the last capture reaches the ring.
    bool NeedsDrawnFrame() const { return Recording(); }
    /// After each frame run by the script, `drawn` or not, of `seconds` and `cost`: while recording, the screen just
    /// drawn goes to the recorder; once the time is up the save begins in the next frame's hooks, as the game's own
    /// save button would begin it; once the file is written, or given up, the session ends with a line of the log
    /// that gives the worst of the frames of play the save ran through: those that read the ring back, and those
    /// that ran while only the worker was busy with the file. False, with `error` set, when a save ended
    /// without its file.
    bool AfterFrame(float seconds, bool drawn, const FrameCost& cost, std::string& error);
    /// Ends the session now: saves what was kept, running frames with `drawFrame` while the recorder reads back, and
    /// waits for the file.
    bool Finish(const std::function<void()>& drawFrame, std::string& error);

private:
    enum class Step {
        Idle,
        Recording,
        LastCapture,  ///< The time is up; the next drawn frame draws the last capture into the ring.
        SaveDue,      ///< The ring is whole; the next frame's hooks begin the save.
        Saving,
    };

    void BeginSave();
    bool SaveEnded() const;
    /// The save has ended: the recorder goes, and whether the file was written.
    bool Conclude(std::string& error);

    Step step = Step::Idle;
    engine::Engine* engine = nullptr;
    engine::Ref<reelix::Recorder> recorder;  ///< Empty while no capture runs, or if a scene change took it.
    engine::Ref<SaveInFrame> saver;          ///< On the recorder's object.
    std::unique_ptr<engine::Texture> screen;
    std::filesystem::path file;
    float left = 0.0f;
    int framesSaving = 0;       ///< Frames the save has run through so far.
    int framesReadingBack = 0;  ///< Of those, the frames in which the recorder read its ring back.
    bool readingBack = false;   ///< The next frame may read back: the save begins in it, or has not finished.
    /// The worst of the frames that drew nothing, as `profile` counts them: reading back, and once the worker had the
    /// file to write.
    FrameCost worstReadingBack, worstWriting;
    /// Heap allocations in each undrawn frame that read the ring back: the save begins in the first and hands the
    /// file to its worker in the last.
    std::vector<uint64_t> readBackAllocations;
    std::atomic<bool> saved{false};  ///< Set by the recorder, on its worker's thread.
};

}  // namespace playtest
