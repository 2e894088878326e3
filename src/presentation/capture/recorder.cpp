#include "presentation/capture/recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

/// Reads ring picture `frame` back as pixels, bottom row first, as a GIF frame wants them.
encoder::GifFrame ToGifFrame(const engine::Image& bottomFirst) {
    encoder::GifFrame f{bottomFirst.width, bottomFirst.height, {}};
    f.Data.resize(static_cast<size_t>(f.Width) * f.Height);
    for (size_t i = 0; i < f.Data.size(); ++i)
        f.Data[i] = {bottomFirst.rgba[4 * i], bottomFirst.rgba[4 * i + 1], bottomFirst.rgba[4 * i + 2],
                     bottomFirst.rgba[4 * i + 3]};
    return f;
}

/// The same pixels top row first, as a PNG holds them, turned over where they lie.
engine::Image TopFirst(engine::Image bottomFirst) {
    const size_t row = static_cast<size_t>(bottomFirst.width) * 4;
    for (int y = 0; y < bottomFirst.height / 2; ++y)
        std::swap_ranges(bottomFirst.Pixel(0, y), bottomFirst.Pixel(0, y) + row,
                         bottomFirst.Pixel(0, bottomFirst.height - 1 - y));
    return bottomFirst;
}

/// A read-back's share of one frame: once it has run longer than that, it waits for the next frame.
struct Slice {
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    int64_t frame = engine::Time::frameCount;
    bool Spent() const {
        return std::chrono::steady_clock::now() - began > std::chrono::duration<float>(Recorder::readBackSliceSeconds);
    }
    /// Waits for another frame and starts its share. A routine that began in this frame's hooks would be resumed
    /// again in this frame's own turn for routines, so it waits until the frame count moves on.
    engine::Routine NextFrame() {
        while (engine::Time::frameCount == frame) co_await engine::NextFrame{};
        frame = engine::Time::frameCount;
        began = std::chrono::steady_clock::now();
    }
};

/// An animated PNG of pictures read back from the ring, compressed and written on a worker's thread.
class ApngJob final : public WorkerJob {
public:
    std::vector<engine::Image> frames;  ///< Top row first, oldest first.
    int framesPerSecond = 15;
    int repeat = 0;

    bool Write(const std::filesystem::path& path, const std::function<void(float)>& progress) override {
        apng::Encoder apng;
        for (size_t i = 0; i < frames.size(); ++i) {
            apng.AddFrame(engine::EncodePng(frames[i], true));
            frames[i] = {};
            progress(static_cast<float>(i) / static_cast<float>(frames.size()));
        }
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
    m_framesRecorded = 0;  // A flushed ring holds no frames, whatever was counted.
}

void Recorder::Record() {
    if (State == RecorderState::Recording) return;
    if (State == RecorderState::PreProcessing) {
        engine::Log::Warning("Attempting to resume recording during the pre-processing step.");
        return;
    }
    ReInitIfNeeded();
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
    engine::MaterialPropertyBlock block;
    block.SetVector("_Crop", crop);
    engine::Graphics::ClearRenderTexture(target, engine::Color{0, 0, 0, 0});
    engine::Graphics::Blit(source, target, m_cropMaterial.get(), &block);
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
    State = RecorderState::PreProcessing;
    m_readBacksRunning = (gif ? 1 : 0) + (png ? 1 : 0);
    if (gif) StartRoutine(ReadBackGif(base + ".gif", maxSize));
    if (png) StartRoutine(ReadBackPng(base + ".png"));
}

void Recorder::ReadBackEnded() {
    // With both files asked, the ring is read until both have their frames.
    if (--m_readBacksRunning > 0) return;
    State = RecorderState::Paused;
    if (OnPreProcessingDone) OnPreProcessingDone();
}

engine::Routine Recorder::ReadBackGif(std::string path, int maxSize) {
    const int frames = actualFramesSaved();
    std::vector<encoder::GifFrame> read;
    read.reserve(static_cast<size_t>(frames));
    Slice slice;
    for (int i = 0; i < frames; ++i) {
        if (i > 0 && slice.Spent()) co_await slice.NextFrame();
        read.push_back(ToGifFrame(engine::ReadRenderTexture(*GetRecordedFrame(i))));
    }
    ReadBackEnded();

    auto worker = std::make_unique<Worker>(WorkerPriority);
    worker->m_Frames = std::move(read);
    worker->m_Encoder = std::make_unique<encoder::GifEncoder>(m_Repeat, m_Quality, frames, maxSize);
    worker->m_Encoder->SetDelay(engine::math::RoundToInt(m_TimePerFrame * 1000.0f));
    StartWorker(std::move(worker), path);
}

engine::Routine Recorder::ReadBackPng(std::string path) {
    const int frames = actualFramesSaved();
    auto job = std::make_unique<ApngJob>();
    job->frames.reserve(static_cast<size_t>(frames));
    Slice slice;
    for (int i = 0; i < frames; ++i) {
        if (i > 0 && slice.Spent()) co_await slice.NextFrame();
        job->frames.push_back(TopFirst(engine::ReadRenderTexture(*GetRecordedFrame(i))));
    }
    ReadBackEnded();
    // Compressing the pictures takes several milliseconds each, too long for a frame of play.
    job->framesPerSecond = m_FramePerSecond;
    job->repeat = m_Repeat;
    auto worker = std::make_unique<Worker>(WorkerPriority);
    worker->m_Job = std::move(job);
    StartWorker(std::move(worker), path);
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
