// A save cut short: killed in the middle of writing, or the game quitting while the ring is read back or the file
// written. No half picture may be left under the final name, and a picture already there stays whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/capture/animation_decoders.h"
#include "presentation/capture/gif_encoder.h"
#include "presentation/capture/gif_worker.h"
#include "presentation/capture/part_file.h"
#include "presentation/capture/recorder.h"

namespace fs = std::filesystem;
using reelix::encoder::Colour32;
using reelix::encoder::GifEncoder;
using reelix::encoder::GifFrame;

namespace {

/// Noise that the palette cannot squeeze much, so that each frame adds a good many bytes to the file.
GifFrame Noise(int side, int seed) {
    GifFrame f{side, side, std::vector<Colour32>(static_cast<size_t>(side) * side)};
    uint32_t x = 2463534242u + static_cast<uint32_t>(seed) * 7919u;
    for (Colour32& c : f.Data) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x >> 16), 255};
    }
    return f;
}

struct Folder {
    fs::path path = fs::temp_directory_path() / ("wendle-interrupted-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    /// The bytes of every file but `keep`: what a save left beside the final name.
    uintmax_t BytesBeside(const fs::path& keep) const {
        uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.path() != keep) bytes += entry.file_size();
        return bytes;
    }
};

/// Writes a small whole GIF at `file`: the picture a new save is to replace.
void WriteOldPicture(const fs::path& file) {
    reelix::Worker worker;
    worker.m_Frames = {Noise(16, 1), Noise(16, 2)};
    worker.m_Encoder = std::make_unique<GifEncoder>(0, 10, 2, INT32_MAX);
    worker.m_FilePath = file;
    worker.Start();
    worker.Join();
}

/// Runs `save` in a child process, which signals through `ready` once it is in the middle of writing and then waits
/// to be killed; kills it there, and answers whether it was reached.
bool KillInTheMiddle(const std::function<void(int ready)>& save) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        save(pipeEnds[1]);
        ::_exit(3);  // Finished without being killed: the parent sees no signal.
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    const bool reached = ::read(pipeEnds[0], &byte, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void SignalAndWait(int ready) {
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(4);
    for (;;) ::pause();
}

}  // namespace

// The GIF is written frame by frame, so a kill half way through its frames is a kill in the middle of the file; the
// animated PNG is written in one go through the same kind of part file, killed half way through its bytes.
TEST(InterruptedSave, AKillInTheMiddleLeavesThePictureUnderTheFinalNameWhole) {
    const struct {
        const char* name;
        std::function<void(const fs::path& file, int ready)> save;
    } cases[] = {
        {"the GIF worker, after half its frames",
         [](const fs::path& file, int ready) {
             reelix::Worker worker;
             for (int i = 0; i < 24; ++i) worker.m_Frames.push_back(Noise(96, i));
             worker.m_Encoder = std::make_unique<GifEncoder>(0, 30, 24, INT32_MAX);
             worker.m_FilePath = file;
             worker.m_OnFileSaveProgress = [ready](int, float p) {
                 if (p > 0.6f) SignalAndWait(ready);
             };
             worker.Start();
             worker.Join();
         }},
        {"a part file, after half its bytes",
         [](const fs::path& file, int ready) {
             reelix::PartFile part(file);
             std::string error;
             const std::vector<uint8_t> half(40000, 7);
             if (!part.Open(error) || !part.Write(half.data(), half.size(), error)) ::_exit(5);
             SignalAndWait(ready);
         }},
    };
    for (const auto& c : cases) {
        Folder folder;
        const fs::path file = folder.path / "tmp.gif";
        WriteOldPicture(file);
        const std::vector<uint8_t> before = testing_support::ReadFileBytes(file.string());
        ASSERT_EQ(testing_support::DecodeGif(before).error, "");

        ASSERT_TRUE(KillInTheMiddle([&](int ready) { c.save(file, ready); })) << c.name;
        EXPECT_GT(folder.BytesBeside(file), 10000u) << c.name << ": the new picture was being written beside it";
        EXPECT_EQ(testing_support::ReadFileBytes(file.string()), before) << c.name;
        // The next save of the name clears what the killed one left.
        WriteOldPicture(file);
        EXPECT_EQ(folder.BytesBeside(file), 0u) << c.name;
    }
}

// Quitting destroys the recorder with its scene. While the ring is being read back the save is given up, with no
// file and no part left; once a worker has the file, it is waited for and the file is whole.
TEST(InterruptedSave, QuittingMidSaveAbandonsTheReadBackOrWaitsForTheWorker) {
    for (const bool workerStarted : {false, true}) {
        Folder folder;
        std::atomic<int> saved{0};
        {
            engine::Engine engine;
            engine::Resources::SetRoot(WENDLE_ASSET_DIR);
            engine::SceneObject& object = engine.CurrentScene().CreateObject("Camera");
            object.AddComponent<engine::Camera>();
            auto& recorder = object.AddComponent<reelix::Recorder>();
            engine::Texture source{engine::Image(64, 64)};
            recorder.Setup(false, 128, 128, 30.0f, 2.0f, 0, 1);
            recorder.Record();
            for (int i = 0; i < 60; ++i) recorder.UpdateAndCaptureFrame(1.0f / 30.0f + 1e-4f, &source);
            recorder.OnFileSaved = [&](int, const std::string&) { ++saved; };
            const float slice = reelix::Recorder::readBackSliceSeconds;
            reelix::Recorder::readBackSliceSeconds = 0.0f;  // A frame of the ring a frame of play.
            recorder.Save("quit", folder.path.string(), reelix::ExportType::Gif | reelix::ExportType::Png, INT32_MAX);
            for (int i = 0; i < (workerStarted ? 61 : 5); ++i) engine.RunFrame({1.0f / 60.0f, false});
            reelix::Recorder::readBackSliceSeconds = slice;
            ASSERT_EQ(recorder.State == reelix::RecorderState::PreProcessing, !workerStarted);
            // Learning the palette of 60 frames at the best quality takes far longer than the last frame did.
            if (workerStarted) {
                ASSERT_GT(recorder.SavesInProgress(), 0);
            }
        }  // The game quits.
        if (!workerStarted) {
            EXPECT_EQ(saved.load(), 0);
            EXPECT_TRUE(fs::is_empty(folder.path)) << "nothing begun, nothing left";
            continue;
        }
        EXPECT_EQ(saved.load(), 2) << "both workers were waited for";
        EXPECT_EQ(folder.BytesBeside(folder.path / "quit.gif"), fs::file_size(folder.path / "quit.png"))
            << "no part file is left";
        const auto gif =
            testing_support::DecodeGif(testing_support::ReadFileBytes((folder.path / "quit.gif").string()));
        EXPECT_EQ(gif.error, "");
        EXPECT_EQ(gif.frames.size(), 60u);
        const auto apng =
            testing_support::DecodeApng(testing_support::ReadFileBytes((folder.path / "quit.png").string()));
        EXPECT_EQ(apng.error, "");
        EXPECT_EQ(apng.frames.size(), 60u);
    }
}
