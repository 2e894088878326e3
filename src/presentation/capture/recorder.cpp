#include "presentation/capture/recorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/math/math.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "presentation/capture/apng_encoder.h"

namespace reelix {

/// The ring's pictures as read back for a save, bottom row first, in one block. Its bytes are left uninitialised
/// until a read-back writes them, so a recorder that is never fed costs no memory for it.
struct ReadBackPool {
    ReadBackPool(int width, int height, int capacity)
        : width(width),
          height(height),
          capacity(capacity),
          pixels(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(width) * height * 4 * capacity)) {}
    size_t FrameBytes() const { return static_cast<size_t>(width) * height * 4; }
    uint8_t* Frame(int i) { return pixels.get() + FrameBytes() * static_cast<size_t>(i); }
    const uint8_t* Frame(int i) const { return pixels.get() + FrameBytes() * static_cast<size_t>(i); }

    int width, height, capacity;
    int frames = 0;  ///< Read back by the last save.
    std::unique_ptr<uint8_t[]> pixels;
};

namespace {

constexpr int kValidFrames = 10;  // A recording needs more frames than this to be worth showing.

/// A setting's bound, declared beside it.
struct Bound {
    std::string_view setting;
    bool range;  ///< A closed range, else only a lower bound.
    float min, max;
};
constexpr Bound kBounds[] = {
    {"m_Width", false, 8.0f, 0.0f},   {"m_Height", false, 8.0f, 0.0f},   {"m_FramePerSecond", true, 1.0f, 30.0f},
    {"m_Repeat", false, -1.0f, 0.0f}, {"m_Quality", true, 1.0f, 100.0f}, {"m_BufferSize", false, 0.1f, 0.0f},
};

const Bound* BoundOf(std::string_view setting) {
    for (const Bound& b : kBounds)
        if (b.setting == setting) return &b;
    return nullptr;
}

/// A read-back's share of one frame: once it has run longer than that, it waits for the next frame.
struct Slice {
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    int64_t frame = engine::Time::frameCount;
    bool Spent() const {
        return std::chrono::steady_clock::now() - began > std::chrono::duration<float>(Recorder::readBackSliceSeconds);
    }
    /// Whether the frame has moved on since the share began. A routine that began in this frame's hooks is resumed
    /// again in this frame's own turn for routines, so it waits until the frame count moves on.
    bool SameFrame() const { return engine::Time::frameCount == frame; }
    /// Starts this frame's share.
    void Begin() {
        frame = engine::Time::frameCount;
        began = std::chrono::steady_clock::now();
    }
};

/// A GIF of the pictures read back from the ring, packed and written on a worker's thread.
class GifJob final : public WorkerJob {
public:
    std::shared_ptr<const ReadBackPool> pool;
    std::unique_ptr<encoder::GifEncoder> encoder;

    bool Write(const std::filesystem::path& path, const std::function<void(float)>& progress) override {
        std::vector<encoder::GifFrame> frames(static_cast<size_t>(pool->frames));
        for (int i = 0; i < pool->frames; ++i) {
            encoder::GifFrame& f = frames[static_cast<size_t>(i)];
            f.Width = pool->width;
            f.Height = pool->height;
            f.Data.resize(static_cast<size_t>(f.Width) * f.Height);
            std::memcpy(f.Data.data(), pool->Frame(i), pool->FrameBytes());
        }
        pool.reset();  // Its pictures are copied; a pool no one holds is the recorder's to use again.
        WriteGif(*encoder, frames, path, progress);
        return true;
    }
};

/// An animated PNG of the pictures read back from the ring, compressed and written on a worker's thread.
class ApngJob final : public WorkerJob {
public:
    std::shared_ptr<const ReadBackPool> pool;
    int framesPerSecond = 15;
    int repeat = 0;

    bool Write(const std::filesystem::path& path, const std::function<void(float)>& progress) override {
        apng::Encoder apng;
        engine::Image picture(pool->width, pool->height);
        const size_t row = static_cast<size_t>(pool->width) * 4;
        for (int i = 0; i < pool->frames; ++i) {
            // A PNG runs top row first.
            const uint8_t* bottomFirst = pool->Frame(i);
            for (int y = 0; y < pool->height; ++y)
                std::memcpy(picture.Pixel(0, y), bottomFirst + static_cast<size_t>(pool->height - 1 - y) * row, row);
            apng.AddFrame(engine::EncodePng(picture, true));
            progress(static_cast<float>(i) / static_cast<float>(pool->frames));
        }
        pool.reset();
        apng.SetRepeat(repeat);
        apng.SetFPS(framesPerSecond);
        return apng.Save(path);
    }
};

}  // namespace

bool ReflectionUtils::ConstrainMin(std::string_view setting, float value) {
    const Bound* bound = BoundOf(setting);
    if (!bound || bound->range) {
        engine::Log::Error("The recorder's setting {} has no lower bound.", setting);
        return false;
    }
    const float v = std::max(bound->min, value);
    if (int* i = recorder.IntSetting(setting)) *i = engine::math::RoundToInt(v);
    if (float* f = recorder.FloatSetting(setting)) *f = v;
    return true;
}

bool ReflectionUtils::ConstrainRange(std::string_view setting, float value) {
    const Bound* bound = BoundOf(setting);
    if (!bound || !bound->range) {
        engine::Log::Error("The recorder's setting {} has no range.", setting);
        return false;
    }
    const float v = std::clamp(value, bound->min, bound->max);
    if (int* i = recorder.IntSetting(setting)) *i = engine::math::RoundToInt(v);
    if (float* f = recorder.FloatSetting(setting)) *f = v;
    return true;
}

void Recorder::Describe(engine::Type<Recorder>& type) {
    type.Field("m_Width", &Recorder::m_Width)
        .Field("m_Height", &Recorder::m_Height)
        .Field("m_AutoAspect", &Recorder::m_AutoAspect)
        .Field("m_FramePerSecond", &Recorder::m_FramePerSecond)
        .Field("m_Repeat", &Recorder::m_Repeat)
        .Field("m_Quality", &Recorder::m_Quality)
        .Field("m_BufferSize", &Recorder::m_BufferSize);
}

Recorder::~Recorder() { WaitForSaves(); }

int* Recorder::IntSetting(std::string_view name) {
    if (name == "m_Width") return &m_Width;
    if (name == "m_Height") return &m_Height;
    if (name == "m_FramePerSecond") return &m_FramePerSecond;
    if (name == "m_Repeat") return &m_Repeat;
    if (name == "m_Quality") return &m_Quality;
    return nullptr;
}

float* Recorder::FloatSetting(std::string_view name) { return name == "m_BufferSize" ? &m_BufferSize : nullptr; }

void Recorder::OnCreate() {
    m_camera = Owner().GetComponent<engine::Camera>();
    m_reflectionUtils = std::make_unique<ReflectionUtils>(*this);
    Init();
}

void Recorder::OnDestroy() {
    // Going away outright: the ring goes even in the middle of a read-back, which dies with the recorder.
    DestroyRing();
    WaitForSaves();
}

void Recorder::Init() {
    State = RecorderState::Paused;
    if (m_AutoAspect && m_camera && m_camera->Aspect() > 0.0f)
        m_Height = std::max(8, engine::math::RoundToInt(static_cast<float>(m_Width) / m_camera->Aspect()));
    // A ring too short to hold a frame still holds one.
    m_MaxFrameCount = std::max(1, engine::math::RoundToInt(m_BufferSize * static_cast<float>(m_FramePerSecond)));
    m_Time = 0.0f;
    m_TimePerFrame = 1.0f / static_cast<float>(std::max(1, m_FramePerSecond));
    m_recycledFrames.clear();
    for (int i = 0; i < m_MaxFrameCount; ++i) {
        auto frame = engine::MakeAsset<engine::RenderTexture>(m_Width, m_Height);
        frame->SetName("Recorder frame " + std::to_string(i));
        m_recycledFrames.push_back(std::move(frame));
    }
    // With the ring, so that the frame of play that starts recording allocates nothing for it.
    EnsureReadBackPool();
    if (SaveFolder.empty() && engine::Engine::Exists()) SaveFolder = engine::Engine::Instance().DataFolder().string();
}

void Recorder::ReInitIfNeeded() {
    if (!m_reflectionUtils) {
        engine::Log::Warning("Attempting to reinit the recorder before first init");
        return;
    }
    if (m_recycledFrames.empty()) Init();
}

void Recorder::DestroyRing() {
    m_recycledFrames.clear();
    m_readBackPool.reset();  // A worker writing from it keeps its own hold.
    m_framesRecorded = 0;    // A flushed ring holds no frames, whatever was counted.
}

void Recorder::Record() {
    if (State == RecorderState::Recording) return;
    if (State == RecorderState::PreProcessing) {
        engine::Log::Warning("Attempting to resume recording during the pre-processing step.");
        return;
    }
    ReInitIfNeeded();
    EnsureReadBackPool();
    State = RecorderState::Recording;
    m_framesRecorded = 0;
    m_Time = 0.0f;
}

void Recorder::Pause() {
    if (State == RecorderState::PreProcessing) {
        engine::Log::Warning(
            "Attempting to pause recording during the pre-processing step. The recorder is automatically paused when "
            "pre-processing.");
        return;
    }
    State = RecorderState::Paused;
    startPlaybackFromTime = -1.0f;
}

void Recorder::Setup(bool autoAspect, int width, int height, float fps, float bufferSize, int repeat, int quality) {
    if (State == RecorderState::PreProcessing) {
        engine::Log::Warning("Attempting to setup the component during the pre-processing step.");
        return;
    }
    DestroyRing();
    m_AutoAspect = autoAspect;
    m_reflectionUtils->ConstrainMin("m_Width", static_cast<float>(width));
    if (!autoAspect) m_reflectionUtils->ConstrainMin("m_Height", static_cast<float>(height));
    // A fractional rate is taken to the nearest whole one.
    m_reflectionUtils->ConstrainRange("m_FramePerSecond", engine::math::Round(fps));
    m_reflectionUtils->ConstrainMin("m_BufferSize", bufferSize);
    m_reflectionUtils->ConstrainMin("m_Repeat", static_cast<float>(repeat));
    m_reflectionUtils->ConstrainRange("m_Quality", static_cast<float>(quality));
    Init();
}

void Recorder::FlushMemory() {
    if (State == RecorderState::PreProcessing) {
        engine::Log::Warning("Attempting to flush memory during the pre-processing step.");
        return;
    }
    DestroyRing();
}

engine::RenderTexture* Recorder::UpdateAndCaptureFrame(float dt, engine::Texture* source) {
    if (!source || State != RecorderState::Recording) return nullptr;
    m_Time += dt;
    if (m_Time < m_TimePerFrame) return nullptr;
    // However long the frame, one capture; the rest carries over.
    while (m_Time >= m_TimePerFrame) m_Time -= m_TimePerFrame;
    return CaptureFrame(source);
}

engine::RenderTexture* Recorder::CaptureFrame(engine::Texture* source) {
    if (m_recycledFrames.empty()) return nullptr;
    engine::RenderTexture* target =
        m_recycledFrames[static_cast<size_t>(m_framesRecorded) % m_recycledFrames.size()].get();
    ++m_framesRecorded;
    if (!m_cropMaterial) {
        m_cropMaterial = engine::MakeAsset<engine::Material>("FrameCrop");
        m_cropMaterial->SetName("Recorder crop");
        m_cropMaterial->SetDepthTest(false);
        m_cropMaterial->SetDepthWrite(false);
        m_cropMaterial->SetCull(engine::CullMode::Off);
    }
    // The centred square of the source, stretched over the whole frame.
    const float aspect = source->Height() > 0 ? static_cast<float>(source->Width()) / source->Height() : 1.0f;
    engine::Vec4 crop{1.0f, 1.0f, 0.0f, 0.0f};
    if (aspect > 1.0f) crop = {1.0f / aspect, 1.0f, (1.0f - 1.0f / aspect) * 0.5f, 0.0f};
    if (aspect < 1.0f) crop = {1.0f, aspect, 0.0f, (1.0f - aspect) * 0.5f};
    m_cropBlock.SetVector("_Crop", crop);  // Kept between captures, so that a capture allocates nothing.
    engine::Graphics::ClearRenderTexture(target, engine::Color{0, 0, 0, 0});
    engine::Graphics::Blit(source, target, m_cropMaterial.get(), &m_cropBlock);
    return target;
}

int Recorder::actualFramesSaved() const { return std::min(m_MaxFrameCount, m_framesRecorded); }

bool Recorder::HasValidRecording() const {
    return (State == RecorderState::Recording || State == RecorderState::Paused) && m_framesRecorded > kValidFrames;
}

float Recorder::EstimatedMemoryUse() const {
    return m_BufferSize * static_cast<float>(m_FramePerSecond) * (static_cast<float>(m_Width) * m_Height * 4.0f) /
           1048576.0f;
}

engine::RenderTexture* Recorder::GetRecordedFrame(int frameIndex) const {
    const int ring = static_cast<int>(m_recycledFrames.size());
    if (ring == 0) return nullptr;
    const int slot = ((frameIndex + m_framesRecorded + 10 * ring - actualFramesSaved()) % ring + ring) % ring;
    return m_recycledFrames[static_cast<size_t>(slot)].get();
}

engine::RenderTexture* Recorder::playbackTexture() {
    if (m_framesRecorded == 0 || actualFramesSaved() == 0) return nullptr;
    if (startPlaybackFromTime < 0.0f) startPlaybackFromTime = engine::Time::time;
    const int frame = static_cast<int>(std::floor((engine::Time::time - startPlaybackFromTime) * m_FramePerSecond)) %
                      actualFramesSaved();
    return GetRecordedFrame(std::max(0, frame));
}

std::string DefaultCaptureName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto tenThousandths =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000 / 100;
    return fmt::format("GameCapture-{:04}{:02}{:02}{:02}{:02}{:02}{:04}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, tenThousandths);
}

void Recorder::Save(const std::string& filename, const std::string& folder, ExportType exportType, int maxSize) {
    if (State == RecorderState::PreProcessing) {
        engine::Log::Warning("Attempting to save during the pre-processing step.");
        return;
    }
    if (m_framesRecorded == 0) {
        engine::Log::Warning("Nothing to save. Maybe you forgot to start the recorder ?");
        return;
    }
    const bool gif = HasFlag(exportType, ExportType::Gif), png = HasFlag(exportType, ExportType::Png);
    if (!gif && !png) {
        engine::Log::Warning("Nothing to save: no file type was asked for.");
        return;
    }
    const std::string base =
        (folder.empty() ? SaveFolder : folder) + "/" + (filename.empty() ? DefaultCaptureName() : filename);
    EnsureReadBackPool();
    State = RecorderState::PreProcessing;
    StartRoutine(ReadBack(gif ? base + ".gif" : std::string(), png ? base + ".png" : std::string(), maxSize));
}

void Recorder::EnsureReadBackPool() {
    const ReadBackPool* pool = m_readBackPool.get();
    // A pool that a worker still holds is its own until the file is written.
    if (pool && m_readBackPool.use_count() == 1 && pool->width == m_Width && pool->height == m_Height &&
        pool->capacity >= m_MaxFrameCount) {
        // The last worker let go on its own thread: what it read of the pool comes before what is written now.
        std::atomic_thread_fence(std::memory_order_acquire);
        return;
    }
    m_readBackPool = std::make_shared<ReadBackPool>(m_Width, m_Height, m_MaxFrameCount);
}

engine::Routine Recorder::ReadBack(std::string gifPath, std::string pngPath, int maxSize) {
    // Both files are made from one reading of the ring.
    std::shared_ptr<ReadBackPool> pool = m_readBackPool;
    pool->frames = std::min(actualFramesSaved(), pool->capacity);
    Slice slice;
    for (int i = 0; i < pool->frames; ++i) {
        // Waited for in place: a routine of its own for the wait would allocate its frame each time.
        if (i > 0 && slice.Spent()) {
            do co_await engine::NextFrame{};
            while (slice.SameFrame());
            slice.Begin();
        }
        engine::ReadRenderTextureInto(*GetRecordedFrame(i), pool->Frame(i));
    }
    State = RecorderState::Paused;
    if (OnPreProcessingDone) OnPreProcessingDone();

    if (!gifPath.empty()) {
        auto job = std::make_unique<GifJob>();
        job->pool = pool;
        job->encoder = std::make_unique<encoder::GifEncoder>(m_Repeat, m_Quality, pool->frames, maxSize);
        job->encoder->SetDelay(engine::math::RoundToInt(m_TimePerFrame * 1000.0f));
        auto worker = std::make_unique<Worker>(WorkerPriority);
        worker->m_Job = std::move(job);
        StartWorker(std::move(worker), gifPath);
    }
    if (!pngPath.empty()) {
        // Compressing the pictures takes several milliseconds each, too long for a frame of play.
        auto job = std::make_unique<ApngJob>();
        job->pool = pool;
        job->framesPerSecond = m_FramePerSecond;
        job->repeat = m_Repeat;
        auto worker = std::make_unique<Worker>(WorkerPriority);
        worker->m_Job = std::move(job);
        StartWorker(std::move(worker), pngPath);
    }
}

void Recorder::StartWorker(std::unique_ptr<Worker> worker, const std::string& path) {
    worker->m_FilePath = path;
    worker->m_OnFileSaved = OnFileSaved;
    worker->m_OnFileSaveProgress = OnFileSaveProgress;
    worker->Start();
    std::erase_if(m_workers, [](const std::unique_ptr<Worker>& w) { return w->Done(); });
    m_workers.push_back(std::move(worker));
}

int Recorder::SavesInProgress() const {
    return static_cast<int>(
        std::count_if(m_workers.begin(), m_workers.end(), [](const std::unique_ptr<Worker>& w) { return !w->Done(); }));
}

void Recorder::WaitForSaves() {
    for (auto& w : m_workers) w->Join();
    m_workers.clear();
}

}  // namespace reelix
