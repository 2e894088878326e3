#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "presentation/capture/gif_encoder.h"

namespace reelix {

/// How eagerly a worker's thread is scheduled against the game's own.
enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

/// Writes `frames` as a GIF at `path` with `encoder`: the palette first (the first fifth of the progress), then frame
/// after frame. Throws `encoder::GifError` when it cannot; the file is then left unwritten.
void WriteGif(encoder::GifEncoder& encoder, std::vector<encoder::GifFrame>& frames, const std::filesystem::path& path,
              const std::function<void(float)>& progress);

/// A file other than a GIF that a worker may write.
class WorkerJob {
public:
    virtual ~WorkerJob() = default;
    /// Writes the file at `path`, reporting progress from 0 to 1; false once it has logged why it could not.
    virtual bool Write(const std::filesystem::path& path, const std::function<void(float)>& progress) = 0;
};

/// Writes one GIF on a thread of its own: the palette first, then frame after frame, reporting its progress and,
/// once the file is whole, its path. The callbacks run on the worker's thread, so their receivers only store values.
/// A worker that fails logs why, closes its file and calls nothing; one that is destroyed first waits for its thread.
/// Given a job, it writes that instead, in the same way.
class Worker {
public:
    /// (worker id, progress 0 to 1) and (worker id, path of the finished file).
    using ProgressCallback = std::function<void(int, float)>;
    using SavedCallback = std::function<void(int, const std::string&)>;

    explicit Worker(ThreadPriority priority = ThreadPriority::BelowNormal);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Starts the thread; set the frames, encoder, path and callbacks first. Once only.
    void Start();
    /// Waits for the file to be finished (or abandoned).
    void Join();
    /// The thread has ended, the file written or given up.
    bool Done() const { return done.load(); }
    int Id() const { return id; }

    std::vector<encoder::GifFrame> m_Frames;  ///< The only copy of the read-back pixels; oldest first.
    std::unique_ptr<encoder::GifEncoder> m_Encoder;
    std::filesystem::path m_FilePath;
    SavedCallback m_OnFileSaved;
    ProgressCallback m_OnFileSaveProgress;
    std::unique_ptr<WorkerJob> m_Job;  ///< When set, written instead of a GIF of `m_Frames`.

private:
    void Run();

    int id;
    ThreadPriority priority;
    std::thread thread;
    std::atomic<bool> done{false};
};

}  // namespace reelix
