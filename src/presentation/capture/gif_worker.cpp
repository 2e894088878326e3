#include "presentation/capture/gif_worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "engine/platform/log.h"

namespace reelix {

namespace {

std::atomic<int> nextWorkerId{1};

/// The nice value of a thread of that priority: below normal gives way to the game's threads.
int NiceOf(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Lowest: return 19;
        case ThreadPriority::BelowNormal: return 10;
        case ThreadPriority::Normal: return 0;
        case ThreadPriority::AboveNormal:
        case ThreadPriority::Highest: return 0;  // Raising a thread above the game would need rights it lacks.
    }
    return 0;
}

}  // namespace

void WriteGif(encoder::GifEncoder& encoder, std::vector<encoder::GifFrame>& frames, const std::filesystem::path& path,
              const std::function<void(float)>& progress) {
    encoder.Start(path);
    encoder.Quantize(frames, [&progress](float p) {
        if (progress) progress(p * 0.2f);
    });
    const size_t n = frames.size();
    for (size_t i = 0; i < n; ++i) {
        encoder.AddFrame(&frames[i]);
        if (progress) progress(0.2f + 0.8f * std::clamp(static_cast<float>(i) / n, 0.0f, 1.0f));
    }
    encoder.Finish();
}

Worker::Worker(ThreadPriority priority) : id(nextWorkerId.fetch_add(1)), priority(priority) {}

Worker::~Worker() { Join(); }

void Worker::Start() {
    if (thread.joinable() || done.load()) return;
    thread = std::thread([this] { Run(); });
}

void Worker::Join() {
    if (thread.joinable()) thread.join();
}

void Worker::Run() {
    // On Linux a thread's nice value is its own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), NiceOf(priority));
    try {
        if (m_Job) {
            const bool written = m_Job->Write(m_FilePath, [this](float p) {
                if (m_OnFileSaveProgress) m_OnFileSaveProgress(id, p);
            });
            m_Job.reset();  // Its pictures go at once.
            done.store(true);
            if (written && m_OnFileSaved) m_OnFileSaved(id, m_FilePath.string());
            return;
        }
        if (!m_Encoder) throw encoder::GifError("No encoder to write with.");
        WriteGif(*m_Encoder, m_Frames, m_FilePath, [this](float p) {
            if (m_OnFileSaveProgress) m_OnFileSaveProgress(id, p);
        });
    } catch (const std::exception& e) {
        engine::Log::Warning("The file {} was not written: {}", m_FilePath.string(), e.what());
        m_Encoder.reset();  // Closes the file.
        m_Job.reset();
        done.store(true);
        return;
    }
    done.store(true);
    if (m_OnFileSaved) m_OnFileSaved(id, m_FilePath.string());
}

}  // namespace reelix
