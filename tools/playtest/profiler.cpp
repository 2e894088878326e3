/*
 * Frame costs gather here as sums, maxima and two lists of samples, and come out as one JSON
 * object. An undrawn frame adds a sample to each list, while a drawn one only raises the frame
 * count. A report sorts the lists, works out its figures and then starts a new stretch, so figures
 * never carry over from one report to the next.
 */
#include "profiler.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace playtest {

namespace {

constexpr double kPercentile = 0.99;
// Keeps four decimals: 1.23456 ms is reported as 1.2346.
constexpr double kMsScale = 10000.0;  // Tenths of a microsecond: frames of this engine are short.
constexpr double kMbScale = 10.0;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr double kMsPerSecond = 1000.0;
constexpr double kNsPerMs = 1e6;

/// Dividing by the scale last gives the double nearest the decimal, which prints short.
double Rounded(double value, double scale) { return std::round(value * scale) / scale; }

/// The nearest-rank percentile of `sorted`.
template <class T>
T Percentile(const std::vector<T>& sorted, double fraction) {
    if (sorted.empty()) return T{};
    // With 250 samples and 0.99 the rank is 248, so index 247 is read. The clamp keeps a rank of 0
    // from wrapping round in the subtraction, and needs the list to be non-empty.
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void Profiler::RecordFrame(double ms, double threadMs, const engine::FrameStats& stats, uint64_t allocs) {
    ++frames;
    cpuMs.push_back(ms);
    threadMsMax = std::max(threadMsMax, threadMs);
    allocations.push_back(allocs);
    physicsMsSum += stats.physicsMs;
    bulletMsSum += stats.bulletMs;
    drawsMax = std::max(drawsMax, stats.draws);
    trianglesMax = std::max(trianglesMax, stats.triangles);
}

void Profiler::Restart() {
    // Cleared rather than replaced: the buffers are kept for the frames to come.
    frames = 0;
    cpuMs.clear();
    threadMsMax = 0.0;
    allocations.clear();
    physicsMsSum = 0.0;
    bulletMsSum = 0.0;
    drawsMax = 0;
    trianglesMax = 0;
    // These counters run on, so a report subtracts the values noted here. The first report
    // subtracts zero and takes in whatever was counted before the first frame.
    scansBefore = engine::Scene::WholeSceneScans();
    loadWorkBefore = engine::Resources::LoadWorkCount();
}

nlohmann::ordered_json Profiler::Report(size_t liveObjects) {
    std::ranges::sort(cpuMs);
    std::ranges::sort(allocations);
    // Counts samples, not frames: of 10 frames with 4 drawn, the means divide by 6. It is 0 when
    // every frame was drawn, hence the checks for an empty list before each division.
    double n = static_cast<double>(cpuMs.size());
    double sum = 0.0;
    for (double v : cpuMs) sum += v;
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["cpuMsMean"] = cpuMs.empty() ? 0.0 : Rounded(sum / n, kMsScale);
    j["cpuMsP99"] = Rounded(Percentile(cpuMs, kPercentile), kMsScale);
    j["cpuMsMax"] = cpuMs.empty() ? 0.0 : Rounded(cpuMs.back(), kMsScale);
    j["threadMsMax"] = Rounded(threadMsMax, kMsScale);
    j["physicsMsMean"] = cpuMs.empty() ? 0.0 : Rounded(physicsMsSum / n, kMsScale);
    j["bulletMsMean"] = cpuMs.empty() ? 0.0 : Rounded(bulletMsSum / n, kMsScale);
    j["drawsMax"] = drawsMax;
    j["trianglesMax"] = trianglesMax;
    j["allocationsMedian"] = Percentile(allocations, 0.5);
    j["allocationsMax"] = allocations.empty() ? 0 : allocations.back();
    j["rssMb"] = Rounded(ResidentMegabytes(), kMbScale);
    j["objects"] = liveObjects;
    j["sceneScans"] = engine::Scene::WholeSceneScans() - scansBefore;
    j["loads"] = engine::Resources::LoadWorkCount() - loadWorkBefore;
    // The latest of them by name, so that a load in the middle of play can be found.
    if (std::vector<std::string> loaded = engine::Resources::TakeLoadWork(); !loaded.empty()) j["loaded"] = loaded;
    // Has to follow the lines above, which still read the samples and the old baselines.
    Restart();
    return j;
}

double ThreadCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) * kMsPerSecond + static_cast<double>(t.tv_nsec) / kNsPerMs;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0.0;
    // The file counts in pages: 25600 resident pages of 4096 bytes make 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kBytesPerMegabyte;
}

}  // namespace playtest
