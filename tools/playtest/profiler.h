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
    /// One frame run without GL: its CPU milliseconds without sound, the engine's own figures and its allocations.
    void RecordFrame(double cpuMs, const engine::FrameStats& stats, uint64_t allocations);
    /// Counts a frame that drew and so is left out of the timings.
    void CountDrawnFrame() { ++frames; }
    /// The `profile` line; then starts again.
    nlohmann::ordered_json Report(size_t liveObjects);

private:
    void Restart();

    int64_t frames = 0;
    std::vector<double> cpuMs;
    std::vector<uint64_t> allocations;
    double physicsMsSum = 0.0;
    int drawsMax = 0;
    int trianglesMax = 0;
};

/// Resident memory of this process in megabytes, from /proc; 0 where that cannot be read.
double ResidentMegabytes();

}  // namespace playtest
