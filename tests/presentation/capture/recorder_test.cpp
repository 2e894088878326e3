// The frame recorder: its ring and its clock, its refusals, and a save of real frames drawn by the graphics side,
// read back and written as both files.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_test_window.h"  // The tests' shared GL window.
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shape_builders.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "presentation/camera/main_camera.h"
#include "presentation/capture/animation_decoders.h"
#include "presentation/capture/recorder.h"

using reelix::ExportType;
using reelix::Recorder;
using reelix::RecorderState;

namespace {

/// Counts the warnings written while it lives, and keeps the last.
struct Warnings {
    // The listener captures this, so the object must stay where it was built. It writes to count
    // and last, which are declared ahead of before and so are already initialised when the
    // listener goes in.
    Warnings()
        : before(engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
              if (level != engine::LogLevel::Warning) return;
              ++count;
              last = std::string(text);
          })) {}
    // Puts back the listener that SetListener returned at construction, so nested uses must end in
    // reverse order; a listener left behind would write into a dead object.
    ~Warnings() { engine::Log::SetListener(before); }
    int count = 0;
    std::string last;
    engine::Log::Listener before;
};

// A recorder on a camera object in a fresh engine, with no renderer set: enough for counting
// frames and checking states. A test that looks at pixels must give the engine a renderer first.
// The scene owns the recorder, so the pointer is good only as long as the engine lives.
struct RecorderScene {
    engine::Engine engine;
    Recorder* recorder = nullptr;
    engine::Texture source{engine::Image(64, 48)};

    RecorderScene() {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        engine::SceneObject& object = engine.CurrentScene().CreateObject("Camera");
        object.AddComponent<engine::Camera>();
        recorder = &object.AddComponent<Recorder>();
    }
    /// Feeds the recorder one frame of `seconds`, as the camera would.
    engine::RenderTexture* Feed(float seconds) { return recorder->UpdateAndCaptureFrame(seconds, &source); }
};

}  // namespace

// Drives the capture clock by hand. At 15 captures a second the period is about 0.067 s, so one
// feed of 0.05 s falls short and the second, bringing the sum to 0.1 s, captures.
TEST(Recorder, KeepsTheLastFramesAtItsOwnRateOneCaptureAFrameAtMost) {
    RecorderScene s;
    Recorder& r = *s.recorder;
    EXPECT_EQ(r.maxFrameCount(), 45) << "3 s at 15 a second";
    EXPECT_EQ(r.m_Width, 320);
    EXPECT_EQ(r.State, RecorderState::Paused);
    // Had this second been counted, the first feed of 0.05 s after Record would already return a
    // frame.
    EXPECT_EQ(s.Feed(1.0f), nullptr) << "paused: nothing, and no time gathers";
    r.Record();
    // Time fed without a source must not gather either, or the next short feed would capture.
    EXPECT_EQ(r.UpdateAndCaptureFrame(1.0f, nullptr), nullptr) << "no source";
    EXPECT_EQ(s.Feed(0.05f), nullptr) << "under a capture period";
    EXPECT_NE(s.Feed(0.05f), nullptr) << "the period reached";
    EXPECT_NE(s.Feed(0.5f), nullptr) << "a long frame";
    EXPECT_EQ(r.framesRecorded(), 2) << "one capture however long the frame";

    std::vector<engine::RenderTexture*> captured;
    r.Record();  // Already recording: nothing changes.
    EXPECT_EQ(r.framesRecorded(), 2);
    r.Pause();
    r.Record();  // From paused: earlier frames are forgotten.
    EXPECT_EQ(r.framesRecorded(), 0);
    for (int i = 0; i < 60; ++i) {
        // The extra 0.0001 s keeps rounding from leaving a feed just short of the period, so all
        // 60 feeds capture.
        engine::RenderTexture* t = s.Feed(1.0f / 15.0f + 1e-4f);
        ASSERT_NE(t, nullptr);
        captured.push_back(t);
        // A recording becomes valid at its eleventh frame: i = 9 still gives false, i = 10 gives
        // true.
        EXPECT_EQ(r.HasValidRecording(), i + 1 > 10) << "after " << i + 1 << " frames";
    }
    EXPECT_EQ(r.actualFramesSaved(), 45);
    // 60 captures into 45 places lose the first 15, so index 0 is captured[15] and index 44 is
    // captured[59].
    EXPECT_EQ(r.GetRecordedFrame(0), captured[60 - 45]) << "the oldest kept";
    EXPECT_EQ(r.GetRecordedFrame(44), captured.back()) << "the newest";
    // Frames times pixels times 4 bytes, in units of 1048576 bytes. With a height of 200, for
    // example, 45 * 320 * 200 * 4 bytes come to about 11.
    EXPECT_NEAR(r.EstimatedMemoryUse(), 3.0f * 15.0f * 320.0f * r.m_Height * 4.0f / 1048576.0f, 1e-3f);
}

TEST(Recorder, RefusesWithAWarningAndForgetsWhatItFlushes) {
    RecorderScene s;
    Recorder& r = *s.recorder;
    {
        Warnings w;
        // Nothing was ever recorded, so Save must warn and leave the state as it was, without
        // starting a read-back.
        r.Save("", "", ExportType::Gif, INT32_MAX);
        EXPECT_EQ(w.last, "Nothing to save. Maybe you forgot to start the recorder ?");
        EXPECT_EQ(r.State, RecorderState::Paused);
    }
    r.Record();
    // Each 0.1 s is longer than the period, so this makes 12 captures. That is past the ten a
    // valid recording must exceed, so the refusal below comes from the export type and not from a
    // short recording.
    for (int i = 0; i < 12; ++i) s.Feed(0.1f);
    {
        Warnings w;
        r.Save("none", "", ExportType::None, INT32_MAX);
        EXPECT_EQ(r.State, RecorderState::Recording) << "no file asked for: nothing changes";
        EXPECT_EQ(w.count, 1);
    }
    // Flushing or setting up drops the frames with the ring.
    r.FlushMemory();
    EXPECT_EQ(r.framesRecorded(), 0);
    EXPECT_EQ(r.GetRecordedFrame(0), nullptr);
    EXPECT_FALSE(r.HasValidRecording());
    r.Record();
    for (int i = 0; i < 12; ++i) s.Feed(0.1f);
    // Out-of-range settings are brought to the nearest limit rather than refused: sizes 4 and 2
    // become 8, the rate 1.2 becomes 1, the repeat -5 becomes -1 and the quality 500 becomes 100.
    r.Setup(false, 4, 2, 1.2f, 0.1f, -5, 500);
    EXPECT_EQ(r.framesRecorded(), 0);
    EXPECT_EQ(r.m_Width, 8) << "at least 8";
    EXPECT_EQ(r.m_Height, 8);
    EXPECT_EQ(r.m_FramePerSecond, 1);
    EXPECT_EQ(r.m_Repeat, -1);
    EXPECT_EQ(r.m_Quality, 100);
    EXPECT_FLOAT_EQ(r.m_BufferSize, 0.1f);
    EXPECT_EQ(r.maxFrameCount(), 1) << "0.1 s at 1 a second still keeps a frame";
    // The other end of the rate: 45 is cut to 30, and the ring is sized from the cut value, 2 s *
    // 30 = 60 frames, not 90.
    r.Setup(true, 320, 0, 45.0f, 2.0f, 0, 15);
    EXPECT_EQ(r.m_FramePerSecond, 30);
    EXPECT_EQ(r.maxFrameCount(), 60);
}

// Holds the recorder in PreProcessing by making the read-back slow, tries the calls that would
// disturb the ring, then runs frames until both exports have read it. The ring is shared by the
// two read-backs, so changing it midway would spoil both files.
TEST(Recorder, WhileReadingBackEverythingElseIsRefusedUntilBothFilesHaveTheirFrames) {
    RecorderScene s;
    Recorder& r = *s.recorder;
    r.Setup(false, 16, 16, 15.0f, 1.0f, 0, 10);
    const auto dir = std::filesystem::temp_directory_path() / "wendle-recorder-refusals";
    std::filesystem::create_directories(dir);
    r.Record();
    // Fills the ring exactly: 1 s at 15 a second is 15 frames, and each feed captures one.
    for (int i = 0; i < 15; ++i) s.Feed(0.1f);
    int done = 0;
    r.OnPreProcessingDone = [&] { ++done; };
    // A frame of reading back at a time, so that the read-backs are seen running.
    const float slice = Recorder::readBackSliceSeconds;
    // The slice is static and so shared by all recorders; the old value is kept above and put back
    // after the loop for the tests that follow.
    Recorder::readBackSliceSeconds = 0.0f;
    r.Save("both", dir.string(), ExportType::Gif | ExportType::Png, INT32_MAX);
    ASSERT_EQ(r.State, RecorderState::PreProcessing);
    // The read-backs run over frames: one may end while the other still reads.
    {
        Warnings w;
        r.Record();
        r.Pause();
        r.Setup(true, 320, 200, 15.0f, 3.0f, 0, 15);
        r.FlushMemory();
        r.Save("again", "", ExportType::Gif, INT32_MAX);
        // One warning for each of the five calls above, so none of them is ignored silently.
        EXPECT_EQ(w.count, 5);
    }
    // The limit of 30 stops a read-back that never ends from hanging the test; the ring's 15
    // frames, read one at a time by each export, fit well within it.
    for (int i = 0; i < 30 && r.State == RecorderState::PreProcessing; ++i) {
        s.engine.RunFrame({1.0f / 60.0f, false});
        // The state is checked again after the frame has run, because the callback may rightly
        // have fired during the frame that finished the reading.
        if (r.State == RecorderState::PreProcessing) {
            EXPECT_EQ(done, 0);
        }
    }
    Recorder::readBackSliceSeconds = slice;
    EXPECT_EQ(r.State, RecorderState::Paused);
    EXPECT_EQ(done, 1) << "once, when both have read the ring";
    // Paused means that the ring has been read, not that the files are written, so the test must
    // wait before it looks for them or deletes their folder.
    r.WaitForSaves();
    EXPECT_TRUE(std::filesystem::exists(dir / "both.gif"));
    EXPECT_TRUE(std::filesystem::exists(dir / "both.png"));
    std::filesystem::remove_all(dir);
}

/// Saves as one of the game's buttons would: in its frame's hooks.
class SaveOnFrame final : public engine::Component {
public:
    static void Describe(engine::Type<SaveOnFrame>&) {}
    std::function<void()> save;

protected:
    void OnFrame() override {
        // The exchange empties save before the call, so the function runs in one frame; left in
        // place, it would ask for a new save on every later frame.
        if (save) std::exchange(save, nullptr)();
    }
};

TEST(Recorder, AReadBackBegunInAFramesHooksTakesOneShareOfThatFrameAndTheWorkerWritesTheFile) {
    // A static local is initialised once per process, so running the test again does not register
    // the type twice.
    static const bool registered = (engine::TypeRegistry::Instance().Register<SaveOnFrame>("TestSaveOnFrame"), true);
    ASSERT_TRUE(registered);
    RecorderScene s;
    Recorder& r = *s.recorder;
    r.Setup(false, 16, 16, 15.0f, 1.0f, 0, 10);
    const auto dir = std::filesystem::temp_directory_path() / "wendle-recorder-shares";
    std::filesystem::create_directories(dir);
    r.Record();
    for (int i = 0; i < 15; ++i) s.Feed(0.1f);
    const float slice = Recorder::readBackSliceSeconds;
    Recorder::readBackSliceSeconds = 0.0f;  // A share is one of the ring's frames.
    std::atomic<bool> writtenElsewhere{false};
    // Atomic because the callback may run on another thread than the one reading it below. The
    // game thread's id is taken here, when the callback is made, to compare with the thread that
    // later calls it.
    r.OnFileSaved = [&, game = std::this_thread::get_id()](int, const std::string&) {
        writtenElsewhere = std::this_thread::get_id() != game;
    };
    // Save runs inside the first RunFrame below, not here, so that frame both begins the read-back
    // and takes its first share.
    r.Owner().AddComponent<SaveOnFrame>().save = [&] { r.Save("shares", dir.string(), ExportType::Png, INT32_MAX); };
    int frames = 0;
    do {
        s.engine.RunFrame({1.0f / 60.0f, false});
        ++frames;
    } while (frames < 40 && r.State != RecorderState::Paused);
    Recorder::readBackSliceSeconds = slice;
    // The routine begun in the hooks is not read on again in the same frame's turn for routines.
    EXPECT_EQ(frames, 15) << "a frame for each of the ring's frames";
    r.WaitForSaves();
    EXPECT_TRUE(writtenElsewhere) << "compressing the pictures is too slow for a frame of play";
    const auto apng = testing_support::DecodeApng(testing_support::ReadFileBytes((dir / "shares.png").string()));
    EXPECT_EQ(apng.error, "");
    EXPECT_EQ(apng.frames.size(), 15u);
    std::filesystem::remove_all(dir);
}

TEST(Recorder, SavesTheCentredSquareOfRealFramesAsAGifAndAnAnimatedPng) {
    engine::Window& window = testing_support::SharedGlWindow();
    RecorderScene s;
    // Real pixels are compared here, so the captures must actually be drawn.
    s.engine.SetRenderer(std::make_unique<engine::GLRenderer>(&window));
    Recorder& r = *s.recorder;
    r.Setup(false, 32, 24, 15.0f, 1.0f, 0, 10);
    const auto dir = std::filesystem::temp_directory_path() / "wendle-recorder-frames";
    std::filesystem::create_directories(dir);

    // Wide sources: red and blue bands either side of a middle square whose green tells the frame.
    constexpr int kFrames = 20;  // More than the ring's 15.
    std::vector<std::unique_ptr<engine::Texture>> sources;
    for (int i = 0; i < kFrames; ++i) {
        engine::Image image(90, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 90; ++x) {
                uint8_t* p = image.Pixel(x, y);
                // Neighbouring frames differ by 10 in green, more than either tolerance below, so
                // a frame out of place by one fails. The largest value, 190, still fits a byte.
                const uint8_t g = static_cast<uint8_t>(10 * i);
                p[0] = x < 30 ? 255 : 0, p[1] = (x >= 30 && x < 60) ? g : 0, p[2] = x >= 60 ? 255 : 0, p[3] = 255;
            }
        sources.push_back(std::make_unique<engine::Texture>(image));
    }
    r.Record();
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_NE(r.UpdateAndCaptureFrame(1.0f / 15.0f + 1e-4f, sources[i].get()), nullptr);
        s.engine.RunFrame({1.0f / 60.0f, true});  // The capture is drawn as the frame is.
    }
    std::atomic<int> saved{0};
    r.OnFileSaved = [&](int, const std::string&) { ++saved; };
    r.Save("walk", dir.string(), ExportType::Gif | ExportType::Png, INT32_MAX);
    for (int i = 0; i < 60 && r.State == RecorderState::PreProcessing; ++i) s.engine.RunFrame({1.0f / 60.0f, true});
    r.WaitForSaves();
    EXPECT_EQ(saved.load(), 2);

    const auto gif = testing_support::DecodeGif(testing_support::ReadFileBytes((dir / "walk.gif").string()));
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), 15u) << "the ring's frames, oldest first";
    // GIF delays count hundredths of a second: 1/15 s is 6.67, rounded to 7. The PNG's 66 below is
    // 1000 / 15 with the fraction dropped.
    EXPECT_EQ(gif.frames[0].delay, 7);
    EXPECT_EQ(gif.loops, 0);
    const auto apng = testing_support::DecodeApng(testing_support::ReadFileBytes((dir / "walk.png").string()));
    ASSERT_EQ(apng.error, "");
    ASSERT_EQ(apng.frames.size(), 15u);
    EXPECT_EQ(apng.frames[0].delayNum, 66);
    for (size_t f = 0; f < 15; ++f) {
        // The ring dropped the first five sources, so saved frame 0 shows source 5 with green 50,
        // and frame 14 shows source 19 with green 190.
        const int green = 10 * static_cast<int>(f + kFrames - 15);
        const engine::Image shown = engine::ReadPng(
            std::string_view(reinterpret_cast<const char*>(apng.frames[f].png.data()), apng.frames[f].png.size()), "f");
        ASSERT_EQ(shown.width, 32);
        // Inside the edges (where filtering may lean on the bands), all of the frame is the middle square.
        for (int y = 2; y < 22; ++y)
            for (int x = 2; x < 30; ++x) {
                const uint8_t* p = shown.Pixel(x, y);
                ASSERT_LE(p[0], 2) << "frame " << f << " at " << x << "," << y;
                ASSERT_NEAR(p[1], green, 2) << "frame " << f;
                ASSERT_LE(p[2], 2);
                // A GIF pixel is an index into a palette of three bytes per colour. The tolerance
                // is wider than for the PNG because the palette holds at most 256 colours.
                const uint8_t* g = &gif.palette[3 * gif.frames[f].indices[static_cast<size_t>(y) * 32 + x]];
                ASSERT_NEAR(g[1], green, 8) << "gif frame " << f;
            }
    }
    std::filesystem::remove_all(dir);
}

// The main camera hands each frame the recorder keeps to its sharing camera, which draws the overlay into that
// frame, over the picture, once, after the frame's cameras, and never onto the screen.
TEST(Recorder, TheSharingOverlayIsDrawnIntoEachCapturedFrameAndNotOnTheScreen) {
    engine::Window& window = testing_support::SharedGlWindow();
    engine::Engine engine;
    engine.SetRenderer(std::make_unique<engine::GLRenderer>(&window));
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::Scene& scene = engine.CurrentScene();
    constexpr int kOverlayLayer = 12;

    engine::SceneObject& main = scene.CreateObject("MainCamera");
    auto& screenCamera = main.AddComponent<engine::Camera>();
    screenCamera.SetBackgroundColor({0, 0, 0, 1});
    // The screen camera sees every layer but the overlay's and the sharing camera sees that one
    // alone, so the bar can reach a picture only through the sharing camera.
    screenCamera.SetCullingMask(~(1u << kOverlayLayer));
    MainCamera& camera = main.AddComponent<MainCamera>();
    engine::SceneObject& square = scene.CreateObject("SquareCamera", &main);
    square.AddComponent<engine::Camera>().SetEnabled(false);
    Recorder& recorder = square.AddComponent<Recorder>();
    recorder.Setup(false, 32, 32, 15.0f, 1.0f, 0, 10);

    // The overlay: an opaque bar across the lower half of the frame, seen only by the sharing camera.
    engine::SceneObject& sharing = scene.CreateObject("SharingCamera", &main);
    sharing.SetLocalPosition({0, -400, 0});
    auto& overlay = sharing.AddComponent<engine::Camera>();
    // Disabled, so it takes no part in the ordinary drawing of cameras; the main camera has to use
    // it for captured frames, and it must still be disabled at the end.
    overlay.SetEnabled(false);
    overlay.SetOrthographic(true);
    overlay.SetOrthographicSize(1.0f);
    overlay.SetClear(engine::ClearMode::Color);  // The main camera makes it keep the picture.
    overlay.SetCullingMask(1u << kOverlayLayer);
    overlay.SetNearClip(0.1f);
    overlay.SetFarClip(3.0f);
    camera.sharingOverlayOrthoCamera = &overlay;
    engine::Mesh bar{engine::shapes::Box({4.0f, 1.0f, 0.1f}, 0, engine::Color{1, 0.2f, 0.2f, 1})};
    engine::Material surface{"Main"};
    engine::SceneObject& barObject = scene.CreateObject("Bar", &sharing);
    barObject.SetLayer(kOverlayLayer);
    // With an orthographic size of 1 the view runs from -1 to 1 in height. A bar 1 high centred at
    // -0.5 covers -1 to 0, the lower half, and at 4 wide it overruns both sides. Its depth of 1
    // lies between the clip planes at 0.1 and 3.
    barObject.SetLocalPosition({0, -0.5f, 1});
    auto& barRenderer = barObject.AddComponent<engine::MeshRenderer>();
    barRenderer.SetMesh(&bar);
    barRenderer.SetMaterial(&surface);

    engine::Image blue(64, 64);
    blue.Fill(engine::Color{0, 0, 1, 1});
    engine::Texture source{blue};
    recorder.Record();
    // 0.01 s is short of the period, so no frame is handed on, and the RunFrame after it must cope
    // with having no overlay to draw.
    camera.CaptureSharingFrame(recorder, 0.01f, &source);
    EXPECT_EQ(recorder.framesRecorded(), 0) << "not yet a capture period: nothing to draw over";
    engine.RunFrame({1.0f / 60.0f, true});
    for (int i = 0; i < 3; ++i) {
        camera.CaptureSharingFrame(recorder, 1.0f / 15.0f, &source);
        engine.RunFrame({1.0f / 60.0f, true});
    }
    ASSERT_EQ(recorder.framesRecorded(), 3);
    for (int f = 0; f < 3; ++f) {
        const engine::Image frame = engine::ReadRenderTexture(*recorder.GetRecordedFrame(f));  // bottom row first
        ASSERT_EQ(frame.width, 32);
        // Row 6 of 32 lies under the bar and row 26 above it. Without the overlay row 6 would keep
        // the source's full blue and no red.
        EXPECT_LT(frame.Pixel(16, 6)[2], 100) << "frame " << f << ": the bar covers the lower half";
        EXPECT_GT(frame.Pixel(16, 6)[0], 40) << "frame " << f;
        // This also shows that the overlay camera did not clear the frame to its own colour, which
        // would have wiped out the blue.
        EXPECT_GT(frame.Pixel(16, 26)[2], 250) << "frame " << f << ": the picture shows above it";
        EXPECT_LT(frame.Pixel(16, 26)[0], 5) << "frame " << f;
    }
    EXPECT_FALSE(overlay.Enabled()) << "it draws only into frames";
    const engine::Image screen = engine::CaptureScreen();
    ASSERT_FALSE(screen.Empty());
    // The screen camera clears to black, so red at a sampled pixel would have to come from the
    // bar. Every seventh pixel is enough to meet a shape this large.
    for (int y = 0; y < screen.height; y += 7)
        for (int x = 0; x < screen.width; x += 7) ASSERT_LT(screen.Pixel(x, y)[0], 5) << "no overlay on the screen";
}
