// A reader that is not ours opens what the recorder writes: the image tools of the desktop take the GIF with every
// frame and delay, and the animated PNG as a picture (a reader that knows no animation shows its first frame).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/render/image.h"
#include "presentation/capture/apng_encoder.h"
#include "presentation/capture/gif_encoder.h"

namespace {

/// What `identify` prints for the file, or nothing when the tool is not on this machine.
std::string Identify(const std::string& format, const std::filesystem::path& file) {
    const std::string command = "identify -format '" + format + "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

bool HaveIdentify() { return std::system("command -v identify >/dev/null 2>&1") == 0; }

}  // namespace

TEST(CaptureFiles, TheDesktopsImageToolsReadThemWhole) {
    if (!HaveIdentify()) GTEST_SKIP() << "no image tools on this machine";
    const auto dir = std::filesystem::temp_directory_path() / "wendle-capture-files";
    std::filesystem::create_directories(dir);

    std::vector<reelix::encoder::GifFrame> frames;
    apng::Encoder apngEncoder;
    for (int i = 0; i < 4; ++i) {
        engine::Image image(32, 24);
        reelix::encoder::GifFrame f{32, 24, {}};
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t r = static_cast<uint8_t>(x * 8), g = static_cast<uint8_t>(y * 10 + i * 30), b = 90;
                uint8_t* p = image.Pixel(x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
                f.Data.push_back({r, g, b, 255});
            }
        frames.push_back(f);
        ASSERT_TRUE(apngEncoder.AddFrame(engine::EncodePng(image)));
    }
    reelix::encoder::GifEncoder gif(0, 10, 4, INT32_MAX);
    gif.SetDelay(67);
    gif.Start(dir / "walk.gif");
    gif.Quantize(frames);
    for (const auto& f : frames) gif.AddFrame(&f);
    gif.Finish();
    EXPECT_EQ(Identify("%T %wx%h;", dir / "walk.gif"), "7 32x24;7 32x24;7 32x24;7 32x24;");

    apngEncoder.SetFPS(15);
    ASSERT_TRUE(apngEncoder.Save(dir / "walk.png"));
    EXPECT_EQ(Identify("%wx%h %m;", dir / "walk.png"), "32x24 PNG;");
    std::filesystem::remove_all(dir);
}
