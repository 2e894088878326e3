#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "presentation/capture/gif_worker.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace reelix {

enum class RecorderState { Recording = 0, Paused = 1, PreProcessing = 2 };

/// What a save writes; the two may be asked together.
enum class ExportType : int { None = 0, Gif = 1, Png = 2 };
constexpr ExportType operator|(ExportType a, ExportType b) {
    return static_cast<ExportType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(ExportType value, ExportType flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

class Recorder;
struct ReadBackPool;

/// The lowest value a setting may take.
struct MinAttribute {
    float min = 0.0f;
};

/// Stores a recorder's settings within the bounds declared beside them: a setting with a lower bound takes at least
/// it, one with a range is clamped into it. A setting asked with the wrong kind of bound is an error.
class ReflectionUtils {
public:
    explicit ReflectionUtils(Recorder& recorder) : recorder(recorder) {}
    bool ConstrainMin(std::string_view setting, float value);
    bool ConstrainRange(std::string_view setting, float value);

private:
    Recorder& recorder;
};

/// Keeps the last few seconds of the frames it is fed in a ring of pictures while it records, plays them back as a
/// loop, and saves them as an animated GIF or an animated PNG: the ring is read back over a few frames, then the
/// file is compressed and written on a worker thread. It lives on a camera's object; the camera feeds it once a
/// frame. Misuse is answered with a warning and changes nothing.
class Recorder final : public engine::Component {
public:
    static void Describe(engine::Type<Recorder>& type);
    ~Recorder() override;

    // Settings, as authored; `Setup` stores new ones within their bounds.
    int m_Width = 320;          ///< Pixels; at least 8.
    int m_Height = 200;         ///< Pixels; at least 8; from the camera's shape when `m_AutoAspect`.
    bool m_AutoAspect = true;   ///< The height is the width over the camera's aspect.
    int m_FramePerSecond = 15;  ///< Captures a second, 1 to 30.
    int m_Repeat = 0;           ///< GIF loops: 0 for ever, -1 no loop block.
    int m_Quality = 15;         ///< The GIF palette's sampling, 1 best to 100 fastest.
    float m_BufferSize = 3.0f;  ///< Seconds kept; at least 0.1.
    ThreadPriority WorkerPriority = ThreadPriority::BelowNormal;

    RecorderState State = RecorderState::Paused;
    std::string SaveFolder;  ///< Empty means the player's data folder, filled in when the recorder starts.

    std::function<void()> OnPreProcessingDone;
    Worker::ProgressCallback OnFileSaveProgress;  ///< On the worker's thread.
    Worker::SavedCallback OnFileSaved;            ///< On the worker's thread.

    /// Where the loop being played back began, on the scaled clock; below 0 before it begins. Shared by all recorders.
    static inline float startPlaybackFromTime = -1.0f;
    /// Seconds a read-back may run in one frame before it waits for the next.
    static inline float readBackSliceSeconds = 0.003f;

    void Record();
    void Pause();
    /// Saves the kept frames; an empty name is "GameCapture-" and the local time, an empty folder `SaveFolder`.
    /// `maxSize` is the GIF's budget in bytes.
    void Save(const std::string& filename, const std::string& folder, ExportType exportType, int maxSize);
    void Setup(bool autoAspect, int width, int height, float fps, float bufferSize, int repeat, int quality);
    void FlushMemory();
    /// Builds the ring again after `FlushMemory`; a ring already there stays.
    void ReInitIfNeeded();

    /// The frame's feed, with unscaled seconds: captures at the recorder's rate while recording; the ring picture
    /// just written, or nullptr.
    engine::RenderTexture* UpdateAndCaptureFrame(float dt, engine::Texture* source);
    /// The kept frame to show now, looping at the capture rate; nullptr when nothing was captured.
    engine::RenderTexture* playbackTexture();
    /// Kept frame `frameIndex`, 0 the oldest.
    engine::RenderTexture* GetRecordedFrame(int frameIndex) const;

    bool HasValidRecording() const;
    int actualFramesSaved() const;
    /// Mebibytes the ring takes.
    float EstimatedMemoryUse() const;
    int maxFrameCount() const { return m_MaxFrameCount; }
    int framesRecorded() const { return m_framesRecorded; }
    /// Saves whose file is still being written.
    int SavesInProgress() const;
    /// Waits for every file being written to be finished.
    void WaitForSaves();

private:
    friend class ReflectionUtils;

    void OnCreate() override;
    void OnDestroy() override;

    void Init();
    void DestroyRing();
    engine::RenderTexture* CaptureFrame(engine::Texture* source);
    /// A pool of read-back buffers for the ring as it is now, that no worker holds; made only when the one kept
    /// will not do.
    void EnsureReadBackPool();
    /// Reads the ring into the pool over as many frames as it takes, then hands it to a worker for each path that
    /// is not empty.
    engine::Routine ReadBack(std::string gifPath, std::string pngPath, int maxSize);
    void StartWorker(std::unique_ptr<Worker> worker, const std::string& path);
    float* FloatSetting(std::string_view name);
    int* IntSetting(std::string_view name);

    std::vector<std::unique_ptr<engine::RenderTexture>> m_recycledFrames;
    int m_MaxFrameCount = 0;
    int m_framesRecorded = 0;
    float m_Time = 0.0f;
    float m_TimePerFrame = 1.0f / 15.0f;
    engine::Ref<engine::Camera> m_camera;
    std::unique_ptr<ReflectionUtils> m_reflectionUtils;
    std::unique_ptr<engine::Material> m_cropMaterial;  ///< Draws the centred square of a source.
    engine::MaterialPropertyBlock m_cropBlock;
    /// Where a save reads the ring back to, sized when recording starts so that reading back allocates nothing in a
    /// frame of play; shared with the save's workers once read.
    std::shared_ptr<ReadBackPool> m_readBackPool;
    std::vector<std::unique_ptr<Worker>> m_workers;
};

/// The recorder's default file name: "GameCapture-" and the local time as yyyyMMddHHmmssffff.
std::string DefaultCaptureName();

}  // namespace reelix
