#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
struct FrameStats;
}

namespace playtest {

/// Gathers what each frame cost until the next `profile`.
class Profiler {
public:
    /// One frame run without GL: its milliseconds without sound, by the wall clock and by the main thread's own CPU
    /// clock, the engine's own figures and its allocations.
    void RecordFrame(double cpuMs, double threadMs, const engine::FrameStats& stats, uint64_t allocations);
    /// Counts a frame that drew and so is left out of the timings.
    void CountDrawnFrame() { ++frames; }
    /// The `profile` line; then starts again.
    nlohmann::ordered_json Report(size_t liveObjects);

private:
    void Restart();

    int64_t frames = 0;
    std::vector<double> cpuMs;
    double threadMsMax = 0.0;
    std::vector<uint64_t> allocations;
    double physicsMsSum = 0.0;
    double bulletMsSum = 0.0;
    int drawsMax = 0;
    int trianglesMax = 0;
    uint64_t scansBefore = 0;    ///< The scene's count of whole-scene searches at the last `profile`.
    int64_t loadWorkBefore = 0;  ///< The files read and sounds decoded before these frames.
};

/// The CPU time this thread has used, in milliseconds: unlike the wall clock, it does not count the time a busy
/// machine gave to other programs.
double ThreadCpuMs();

/// Resident memory of this process in megabytes, from /proc; 0 where that cannot be read.
double ResidentMegabytes();

}  // namespace playtest
