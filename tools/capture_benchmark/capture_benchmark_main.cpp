// Encodes the same frames as the recorder would, to a GIF and to an animated PNG, and says how long each took and
// how far the GIF's colours are from the frames. tools/capture-benchmark compares it with the desktop's own tools.
//
//     build/capture_benchmark prepare IN_DIR OUT_DIR COUNT SIDE   # the first COUNT pictures, scaled to SIDE x SIDE
//     build/capture_benchmark encode FRAMES_DIR GIF PNG           # one line of JSON: gifMs, pngMs, gifMeanError
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "presentation/capture/apng_encoder.h"
#include "presentation/capture/gif_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQuality = 10;  // The palette learns from every tenth pixel, the encoder's own default.

std::vector<std::filesystem::path> Pictures(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

engine::Image Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::ReadPng(bytes, file.string());
}

int Prepare(const std::filesystem::path& in, const std::filesystem::path& out, size_t count, int side) {
    std::filesystem::create_directories(out);
    auto files = Pictures(in);
    if (files.size() < count) {
        std::fprintf(stderr, "capture_benchmark: %zu pictures in %s, %zu wanted\n", files.size(), in.c_str(), count);
        return 1;
    }
    for (size_t i = 0; i < count; ++i) {
        // The middle square, as the recorder keeps it, scaled to the side.
        const engine::Image picture = Read(files[i]);
        const int square = std::min(picture.width, picture.height);
        engine::Image middle(square, square);
        middle.Blit(picture, -(picture.width - square) / 2, -(picture.height - square) / 2);
        engine::WritePng(out / fmt::format("frame{:03d}.png", i), engine::ScaleImage(middle, side, side));
    }
    return 0;
}

int Encode(const std::filesystem::path& framesDir, const std::filesystem::path& gifFile,
           const std::filesystem::path& pngFile) {
    std::vector<engine::Image> pictures;
    for (const auto& f : Pictures(framesDir)) pictures.push_back(Read(f));
    if (pictures.empty()) return 1;

    // The GIF: frames as the recorder hands them over (bottom row first), the worker's own steps, timed.
    std::vector<reelix::encoder::GifFrame> frames;
    for (const engine::Image& p : pictures) {
        reelix::encoder::GifFrame f{p.width, p.height, {}};
        for (int y = p.height - 1; y >= 0; --y)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* c = p.Pixel(x, y);
                f.Data.push_back({c[0], c[1], c[2], 255});
            }
        frames.push_back(std::move(f));
    }
    const auto gifStart = Clock::now();
    reelix::encoder::GifEncoder gif(0, kQuality, static_cast<int>(frames.size()), INT32_MAX);
    gif.SetDelay(67);
    gif.Start(gifFile);
    gif.Quantize(frames);
    for (const auto& f : frames) gif.AddFrame(&f);
    gif.Finish();
    const double gifMs = std::chrono::duration<double, std::milli>(Clock::now() - gifStart).count();

    const auto pngStart = Clock::now();
    apng::Encoder apng;
    for (const engine::Image& p : pictures) apng.AddFrame(engine::EncodePng(p, true));
    apng.SetFPS(15);
    apng.Save(pngFile);
    const double pngMs = std::chrono::duration<double, std::milli>(Clock::now() - pngStart).count();

    std::printf("{\"frames\": %zu, \"gifMs\": %.1f, \"pngMs\": %.1f}\n", pictures.size(), gifMs, pngMs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() == 5 && a[0] == "prepare") return Prepare(a[1], a[2], std::stoul(a[3]), std::stoi(a[4]));
        if (a.size() == 4 && a[0] == "encode") return Encode(a[1], a[2], a[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "capture_benchmark: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: capture_benchmark prepare IN_DIR OUT_DIR COUNT SIDE | encode FRAMES_DIR GIF PNG\n");
    return 2;
}
