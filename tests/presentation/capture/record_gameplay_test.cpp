// The gameplay recorder: the run it follows in the game scene, the share text, and a save of real frames whose
// reports come from the GIF worker's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/platform/native_bridge.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_test_window.h"  // The tests' shared GL window.
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "presentation/camera/main_camera.h"
#include "presentation/capture/animation_decoders.h"
#include "presentation/capture/recorder.h"
#include "ui/main_buttons.h"
#include "ui/record_gameplay.h"
#include "ui/text/strings.h"

using reelix::RecorderState;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

// Puts the score where the first "{0}" stands, in a copy, so the translation itself is unchanged.
// The placeholder must be there: without it find gives npos and replace throws, which is why the
// share text test asserts its presence first.
std::string Filled(TranslationReference& line, int score) {
    std::string text = line.Translation();
    return text.replace(text.find("{0}"), 3, std::to_string(score));
}

}  // namespace

TEST(RecordGameplay, FollowsTheRunFromTheFirstStepToAfterTheFallWithoutAFrame) {
    GameScene scene(15, 60, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(20); });
    Game& game = *scene.game;
    RecordGameplay* gameplay = RecordGameplay::Instance();
    ASSERT_NE(gameplay, nullptr) << "the main camera's square camera carries it";
    reelix::Recorder* recorder = MainCamera::Singleton()->sharingRecorder();
    ASSERT_NE(recorder, nullptr) << "found among the main camera's children";
    EXPECT_EQ(&gameplay->Owner(), &recorder->Owner());
    EXPECT_EQ(recorder->maxFrameCount(), 45);

    scene.UntilInGameplay();
    EXPECT_FALSE(game.IsRecordingGameplay()) << "not before the first step";
    // The button is held for 20 frames and let go for 20, starting with a press, until the first
    // step is seen. The cap of 600 frames turns a player who never steps into a failed assertion
    // below instead of an endless loop.
    for (int i = 0; i < 600 && !game.HasPlayerStartedStepping(); ++i) {
        scene.HoldButton((i / 20) % 2 == 0);
        scene.Frames(1);
    }
    ASSERT_TRUE(game.HasPlayerStartedStepping());
    scene.Frames(1);
    EXPECT_TRUE(game.IsRecordingGameplay()) << "the first step starts it";
    EXPECT_FALSE(gameplay->isStickerCapture());
    scene.HoldButton(false);

    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    scene.Seconds(0.5f);
    EXPECT_TRUE(game.IsRecordingGameplay()) << "the fall is still being recorded";
    // The count starts half a second after the fall, so the 30 frames demanded below come on top
    // of that half second.
    int frames = 0;
    for (; frames < 600 && game.IsRecordingGameplay(); ++frames) scene.Frames(1);
    EXPECT_FALSE(game.IsRecordingGameplay()) << "stopped after the fall";
    EXPECT_GT(frames, 30) << "the recording goes on a while past the fall";
    EXPECT_EQ(recorder->State, RecorderState::Paused);
    EXPECT_EQ(recorder->framesRecorded(), 0) << "the game draws to the screen: nothing is handed to the recorder";
    EXPECT_FALSE(gameplay->HasValidRecording());
    // With an empty ring the save has to be refused outright: it may neither stay pending nor
    // count as done.
    gameplay->Save();
    EXPECT_FALSE(gameplay->IsSaving()) << "nothing to save";
    EXPECT_FALSE(gameplay->HasSaved());
}

// A run that is no new best needs more than forty games and (score + games - 40) / max(best, 50)
// above 0.75. The third row would reach 1000 / 50 = 20 and is refused by its 40 games alone. For a
// new best only the games count, so a score of 0 passes at six games while 900 fails at five.
TEST(RecordGameplay, ARunIsWorthSharingForANewBestOrAScoreNearTheBestAfterFortyGames) {
    const struct {
        bool newBest;
        int games, score, best;
        bool worth;
    } cases[] = {
        {true, 6, 0, 100, true},       // a new best, more than five games after the prompt
        {true, 5, 900, 100, false},    // too soon after it
        {false, 40, 1000, 10, false},  // any other run waits past forty
        {false, 41, 37, 50, true},     // (37 + 1) / 50 = 0.76
        {false, 41, 36, 50, false},    // 0.74
        {false, 41, 37, 10, true},     // a best below 50 counts as 50
        {false, 41, 74, 100, false},   // exactly three quarters is not above them
        {false, 100, 16, 100, true},   // each game past forty adds a point: (16 + 60) / 100
        {false, 41, -200, 50, false},  // below nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainButtons::IsWorthSharing(c.newBest, c.games, c.score, c.best), c.worth)
            << c.newBest << " " << c.games << " " << c.score << " " << c.best;
}

// At a death the menu counts a game since the share prompt, and a run worth sharing that is still being recorded
// asks, four times in ten, for a store review, once the camera has reached the menu. A recording already stopped
// asks for nothing.
TEST(RecordGameplay, ARunWorthSharingEndedWhileRecordingAsksForAReviewAtTheMenu) {
    GameScene scene(15, 60, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(20); });
    Game& game = *scene.game;
    MainButtons& menu = *game.mainButtons;
    InventoryItem& games = *Inventory::Instance().GamesSinceShowedUploadCanvas;
    // The death adds one game before the run is judged, hence 101 - 40 = 61 in the sum. With the
    // best counted as 50 that gives at least 1.22, well above the three quarters needed.
    games.SetValue(100);  // (0 + 61) / 50: any score is worth sharing
    std::vector<int> reviewsAtFrame;
    // Moves on only in the loop that waits for the menu. A review requested at any earlier point
    // would be noted as frame 0 and fail the checks on arrival.
    int frame = 0;
    scene.engine.Bridge().SetCallObserver([&](std::string_view cls, std::string_view method, const auto&) {
        if (cls == MainButtons::kStoreReviewClass && method == "requestReview") reviewsAtFrame.push_back(frame);
    });
    scene.UntilInGameplay();
    for (int i = 0; i < 600 && !game.HasPlayerStartedStepping(); ++i) {
        scene.HoldButton((i / 20) % 2 == 0);
        scene.Frames(1);
    }
    scene.HoldButton(false);
    scene.Frames(1);
    ASSERT_TRUE(game.IsRecordingGameplay());
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    scene.Frames(1);
    ASSERT_TRUE(game.HasPlayerDied());
    EXPECT_EQ(games.Value(), 101) << "one game more since the share prompt, which never showed";
    ASSERT_TRUE(game.IsRecordingGameplay()) << "the fall is still being recorded";

    // A fixed seed, set right before the draws, makes the number of requests the same on each run
    // however many random numbers the scene used up before.
    engine::Random::Seed(7);
    int asked = 0;
    constexpr int kDeaths = 60;
    for (int i = 0; i < kDeaths; ++i) {
        // Each call has to decide the flag afresh. If a request once made stayed set through later
        // calls, the count would climb towards 60 and break the upper bound.
        menu.ResetMenuButtons(nullptr);
        asked += menu.requestReviewWhenCameraIsOnMenu ? 1 : 0;
    }
    // Four in ten of 60 deaths is 24, and the bounds are 12 and 36, both excluded. Multiplying
    // before dividing matters in whole numbers: 2 / 10 on its own would be 0.
    EXPECT_GT(asked, kDeaths * 2 / 10) << "about four in ten";
    EXPECT_LT(asked, kDeaths * 6 / 10) << "about four in ten";

    // Set by hand, because the last of the random draws may have left it off.
    menu.requestReviewWhenCameraIsOnMenu = true;
    EXPECT_TRUE(reviewsAtFrame.empty()) << "not before the camera is at the menu";
    for (; frame < 900 && !MainButtons::CanPressEndGameButton(); ++frame) scene.Frames(1);
    // A second more at the menu gives a repeated request time to show up; the size check then
    // proves there was just one.
    scene.Seconds(1.0f);
    ASSERT_EQ(reviewsAtFrame.size(), 1u) << "once";
    EXPECT_GT(reviewsAtFrame.front(), 10) << "on arrival, not at the fall";
    EXPECT_FALSE(menu.requestReviewWhenCameraIsOnMenu);

    for (int i = 0; i < 600 && game.IsRecordingGameplay(); ++i) scene.Frames(1);
    ASSERT_FALSE(game.IsRecordingGameplay());
    // At four in ten, 60 deaths in a row without a request are practically impossible by chance,
    // so this loop would catch a missing check for the recording.
    for (int i = 0; i < kDeaths; ++i) {
        menu.ResetMenuButtons(nullptr);
        EXPECT_FALSE(menu.requestReviewWhenCameraIsOnMenu) << "not recording: no review";
    }
    // The observer holds references to locals that are destroyed before the scene, so it is taken
    // off while they still exist.
    scene.engine.Bridge().SetCallObserver(nullptr);
}

// The scores sit on both sides of each limit: 15 and 16 between low and okay, 50 and 51 between
// okay and high. A best score takes its own line whatever its size, shown with 3 and 900.
TEST(RecordGameplay, ShareTextTakesTheLineForTheScore) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    const std::string link = "https://wendlejinks.example/dl/";
    const struct {
        int score;
        bool best;
        TranslationReference& line;
    } cases[] = {
        {0, false, Strings::TweetTextLowScore},   {15, false, Strings::TweetTextLowScore},
        {16, false, Strings::TweetTextOkayScore}, {50, false, Strings::TweetTextOkayScore},
        {51, false, Strings::TweetTextHighScore}, {3, true, Strings::TweetTextBestScore},
        {900, true, Strings::TweetTextBestScore},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.line.Translation().find("{0}"), std::string::npos) << c.line.Key();
        EXPECT_EQ(RecordGameplay::ShareText(c.score, c.best, link), Filled(c.line, c.score) + "  " + link)
            << c.score << (c.best ? " best" : "");
    }
}

// A name is "Gifs/", a number and ".gif". The number is read from the sixth character on, and
// stoll stops at the dot. 7e15 ticks of 100 ns are 7e8 seconds, about 22 years. Two calls may fall
// within one tick, so equal numbers are accepted.
TEST(RecordGameplay, FileNamesCountDownUnderGifs) {
    const std::string first = RecordGameplay::GenerateFileName(), second = RecordGameplay::GenerateFileName();
    ASSERT_EQ(first.rfind("Gifs/", 0), 0u) << first;
    ASSERT_EQ(first.substr(first.size() - 4), ".gif");
    const long long a = std::stoll(first.substr(5)), b = std::stoll(second.substr(5));
    EXPECT_GT(a, 7000000000000000LL) << "over 20 years of 100 ns ticks left";
    EXPECT_LE(b, a) << "later calls give smaller numbers";
}

namespace {

/// A recorder with the gameplay recorder beside it, fed real frames and saving into a folder of its own.
struct SaveScene {
    // Kept before the constructor body changes the static, which all recorders share, so that the
    // destructor can put it back for the tests that follow.
    const float slice = reelix::Recorder::readBackSliceSeconds;
    engine::Engine engine;
    // The three pointers refer to things the engine's scene holds. They stay valid in the
    // destructor's body, since the engine member is destroyed only after it.
    engine::SceneObject* object = nullptr;
    reelix::Recorder* recorder = nullptr;
    RecordGameplay* gameplay = nullptr;
    engine::Texture source{engine::Image(32, 32)};
    // Each test its own folder: the tests may run side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string("record_gameplay_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    SaveScene() {
        // One frame read back a frame, so that the save spans several frames as a long ring's would.
        reelix::Recorder::readBackSliceSeconds = 0.0f;
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Recorder and gameplay recorder go on one object, the same arrangement the first test
        // finds in the game scene.
        object = &engine.CurrentScene().CreateObject("SquareCamera");
        object->AddComponent<engine::Camera>();
        recorder = &object->AddComponent<reelix::Recorder>();
        // Ten frames a second for one second make a ring of ten. The eight frames fed below, 0.1 s
        // apart, leave it partly filled.
        recorder->Setup(false, 16, 16, 10, 1.0f, 0, 10);
        recorder->SaveFolder = folder.string();
        gameplay = &object->AddComponent<RecordGameplay>();
        recorder->Record();
        for (int i = 0; i < 8; ++i) recorder->UpdateAndCaptureFrame(0.1f, &source);
        engine.RunFrame({0.016f, true});
    }
    // The order matters: a worker may still be writing into the folder, so it is waited for before
    // the folder is removed.
    ~SaveScene() {
        recorder->WaitForSaves();
        reelix::Recorder::readBackSliceSeconds = slice;
        std::filesystem::remove_all(folder);
    }
};

}  // namespace

TEST(RecordGameplay, SaveWritesTmpGifOnceAndReportsFromTheWorker) {
    SaveScene s;
    RecordGameplay& g = *s.gameplay;
    ASSERT_TRUE(g.IsRecording());
    g.Save();
    EXPECT_FALSE(g.IsRecording()) << "a save stops the recording first";
    ASSERT_TRUE(g.IsSaving());
    EXPECT_FALSE(g.CanSave());
    EXPECT_NE(g.TweetText().find("/dl/"), std::string::npos) << g.TweetText();
    // With a slice of zero the ring is read back only as engine frames run, and the worker gets
    // its file after that. Waiting for saves without this loop would therefore come too early. The
    // cap of 200 is far above the eight frames held.
    for (int i = 0; i < 200 && s.recorder->State == RecorderState::PreProcessing; ++i)
        s.engine.RunFrame({0.016f, true});
    s.recorder->WaitForSaves();
    EXPECT_TRUE(g.HasSaved());
    EXPECT_FALSE(g.IsSaving());
    EXPECT_FLOAT_EQ(g.SaveProgress(), 1.0f);
    EXPECT_EQ(std::filesystem::path(g.LastFile()), s.folder / "tmp.gif");
    EXPECT_TRUE(std::filesystem::exists(s.folder / "tmp.gif"));
    EXPECT_TRUE(g.CanUpload());

    // Taken before the second call, so that an unchanged time shows the file was not written
    // again.
    const auto written = std::filesystem::last_write_time(s.folder / "tmp.gif");
    g.Save();
    EXPECT_FALSE(g.IsSaving()) << "already saved: a second save does nothing";
    EXPECT_EQ(std::filesystem::last_write_time(s.folder / "tmp.gif"), written);
}

TEST(RecordGameplay, AWorkerFinishingAfterTheComponentIsGoneHarmsNothing) {
    SaveScene s;
    s.gameplay->Save();
    ASSERT_TRUE(s.gameplay->IsSaving());
    // The component goes while the ring is still being read, so the worker's report arrives when
    // there is no longer a component to receive it. The save belongs to the recorder and must
    // finish regardless.
    s.object->DestroyComponent(*s.gameplay);
    s.engine.RunFrame({0.016f, true});
    for (int i = 0; i < 200 && s.recorder->State == RecorderState::PreProcessing; ++i)
        s.engine.RunFrame({0.016f, true});
    s.recorder->WaitForSaves();
    EXPECT_TRUE(std::filesystem::exists(s.folder / "tmp.gif")) << "the save ran to its end";
    EXPECT_EQ(RecordGameplay::Instance(), nullptr);
}

TEST(RecordGameplay, SwitchedOffWhileSavingFlushesOnlyOnceTheRingIsRead) {
    SaveScene s;
    RecordGameplay& g = *s.gameplay;
    g.Save();
    ASSERT_EQ(s.recorder->State, RecorderState::PreProcessing);
    // Flushing at once would throw away frames the save has yet to read. The request has to be
    // remembered and carried out when the read-back ends, as the count of 0 below shows.
    g.SetCanRecord(false);
    EXPECT_GT(s.recorder->framesRecorded(), 0) << "the ring is still being read";
    for (int i = 0; i < 200 && s.recorder->State == RecorderState::PreProcessing; ++i)
        s.engine.RunFrame({0.016f, true});
    s.recorder->WaitForSaves();
    EXPECT_EQ(s.recorder->framesRecorded(), 0) << "flushed once the read-back ended";
    EXPECT_TRUE(g.HasSaved());
    g.SetCanRecord(true);
    EXPECT_EQ(s.recorder->maxFrameCount(), 10);
    s.recorder->Record();
    // A null result would mean that the frame was not taken, so this shows that capturing works
    // again after the flush, beyond the ring's size being restored.
    EXPECT_NE(s.recorder->UpdateAndCaptureFrame(0.1f, &s.source), nullptr) << "the ring is built again";
}

TEST(RecordGameplay, ASaveReadBackWithinTheCallStillEndsSaved) {
    SaveScene s;
    // Set after the scene is built, because its constructor puts the slice at zero. The read-back
    // now ends inside Save, and the worker can report before Save returns; whatever Save sets
    // afterwards must not overwrite that report.
    reelix::Recorder::readBackSliceSeconds = 1.0f;  // The whole short ring is read at once.
    s.gameplay->Save();
    EXPECT_NE(s.recorder->State, RecorderState::PreProcessing);
    s.recorder->WaitForSaves();
    EXPECT_TRUE(s.gameplay->HasSaved()) << "the worker's report is kept even when it comes before the call returns";
    EXPECT_FALSE(s.gameplay->IsSaving());
}

namespace {

/// Rows of a picture the other way up: the graphics side reads bottom first, files hold top first.
engine::Image Flipped(const engine::Image& picture) {
    engine::Image out(picture.width, picture.height);
    const size_t row = static_cast<size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * (picture.height - 1 - y)), row,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(row * y));
    return out;
}

}  // namespace

// The run's own recorder, fed the game's drawn frames of a walk and a fall as the main camera would feed it: both
// files give back the frames it read from its ring, the animated PNG exactly and the GIF within its palette, each
// with the game's name drawn into its top corner.
TEST(RecordGameplay, AWalkAndAFallDrawnByTheGameComeBackFromBothFilesAsTheRingHeldThem) {
    // The shipped street, drawn for real at the phone's size.
    engine::Random::Seed(1);
    // Declared ahead of the engine and so destroyed after it: the engine is torn down while this
    // is still in place.
    testing_support::FreshSave save;
    engine::Window& window = testing_support::SharedGlWindow();
    engine::Engine engine;
    engine.SetRenderer(std::make_unique<engine::GLRenderer>(&window));
    const auto [width, height] = window.Size();
    engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(width),
                            static_cast<float>(height)});
    testing_support::LoadShippedWorlds();
    // The game instance is dereferenced below without a check, so the scene that brings it has to
    // be loaded first.
    engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
    Game& game = *Game::Instance();
    bool buttonDown = false;
    // Sends an event only when the state changes, so asking for a press on 20 frames running gives
    // one KeyDown and not 20.
    auto hold = [&](bool press) {
        if (press == buttonDown) return;
        engine.GetInput().Feed(
            {press ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp, engine::Key::Space});
        buttonDown = press;
    };
    // Drawing is off unless asked for: the long walk up to the first step needs only the game's
    // logic, which runs faster without it.
    auto frames = [&](int count, bool draw = false) {
        for (int i = 0; i < count; ++i) engine.RunFrame({GameScene::kFrame, draw});
    };
    MainCamera& camera = *MainCamera::Singleton();
    reelix::Recorder& recorder = *camera.sharingRecorder();
    constexpr int kSide = 96, kFrames = 15;  // A second at 15 a second, small enough to draw quickly.
    // 15 frames a second for one second give the kFrames the ring is expected to hold.
    recorder.Setup(false, kSide, kSide, 15.0f, 1.0f, 0, 10);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "record_gameplay_drawn";
    // Clears what an earlier run left if a failed assertion ended it before the clean-up at the
    // bottom.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    for (int i = 0; i < 900 && !game.IsInGameplay(); ++i) frames(1);
    for (int i = 0; i < 600 && !game.HasPlayerStartedStepping(); ++i) {
        hold((i / 20) % 2 == 0);
        frames(1);
    }
    frames(1);
    ASSERT_TRUE(game.IsRecordingGameplay());
    // Every fourth frame is read back and handed over, the recorder's rate. What the recorder makes of it is drawn
    // with the frame after, so that one is drawn too.
    engine::Texture screen;
    // One capture spans four engine frames, of which the first and the last are drawn. While
    // walking, the button changes every three captures, which is every 12 engine frames.
    auto captureFrames = [&](int count, bool walking) {
        for (int i = 0; i < count; ++i) {
            if (walking) hold((i / 3) % 2 == 0);
            frames(1, true);
            frames(2);
            frames(1, true);
            // The same texture is refilled for each capture. The drawn frame at the start of the
            // next round comes before the refill, so the recorder's picture is made from it before
            // its content changes.
            screen.SetImage(Flipped(engine::CaptureScreen()));
            camera.CaptureSharingFrame(recorder, 1.0f / 15.0f, &screen);
        }
    };
    captureFrames(6, true);
    hold(false);
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    // Six captures of the walk and twelve of the fall are 18 for a ring of 15, so the ring has to
    // wrap: the oldest three are pushed out and both parts of the run remain.
    captureFrames(12, false);
    frames(1, true);  // The last capture and its overlay are drawn.
    ASSERT_EQ(recorder.actualFramesSaved(), kFrames);
    recorder.Pause();

    std::vector<engine::Image> held;  // Top row first, as the files hold them.
    // Read straight from the ring before the save begins, so that both files are measured against
    // the ring and not merely against each other.
    for (int i = 0; i < kFrames; ++i) held.push_back(Flipped(engine::ReadRenderTexture(*recorder.GetRecordedFrame(i))));
    for (const engine::Image& frame : held) {
        int named = 0;  // The name's yellow, in the top right corner.
        // The region is rows 0 to 18 and columns 48 to 95. A pixel counts as the name's when red
        // is high, green fairly high and blue low; more than ten of them keep a few stray yellow
        // pixels from passing for the name.
        for (int y = 0; y < kSide / 5; ++y)
            for (int x = kSide / 2; x < kSide; ++x) {
                const uint8_t* p = frame.Pixel(x, y);
                named += p[0] > 200 && p[1] > 150 && p[2] < 110 ? 1 : 0;
            }
        EXPECT_GT(named, 10) << "the game's name is drawn into every frame";
    }
    recorder.Save("drawn", folder.string(), reelix::ExportType::Gif | reelix::ExportType::Png, INT32_MAX);
    for (int i = 0; i < 200 && recorder.State == RecorderState::PreProcessing; ++i) frames(1);
    recorder.WaitForSaves();

    const auto apng = testing_support::DecodeApng(testing_support::ReadFileBytes((folder / "drawn.png").string()));
    ASSERT_EQ(apng.error, "");
    ASSERT_EQ(apng.frames.size(), static_cast<size_t>(kFrames));
    const auto gif = testing_support::DecodeGif(testing_support::ReadFileBytes((folder / "drawn.gif").string()));
    ASSERT_EQ(gif.error, "");
    ASSERT_EQ(gif.frames.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(gif.loops, 0);
    for (int f = 0; f < kFrames; ++f) {
        const auto& png = apng.frames[static_cast<size_t>(f)].png;
        // The decoder hands back each frame as a PNG of its own. The format loses nothing, so
        // every byte has to match, alpha included.
        const engine::Image shown =
            engine::ReadPng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), "frame");
        EXPECT_EQ(shown.rgba, held[static_cast<size_t>(f)].rgba) << "animated PNG frame " << f << " exactly";
        double error = 0;
        int opaque = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint8_t* given = held[static_cast<size_t>(f)].Pixel(x, y);
                // A GIF pixel is either opaque or fully see-through, so the palette colour behind
                // a see-through one says nothing and would distort the mean.
                if (given[3] <= 128) continue;  // See-through in a GIF.
                const uint8_t index = gif.frames[static_cast<size_t>(f)].indices[static_cast<size_t>(y) * kSide + x];
                for (int c = 0; c < 3; ++c) error += std::abs(given[c] - gif.palette[3 * size_t{index} + c]);
                ++opaque;
            }
        // At least half of the 9216 pixels must have been compared. This also keeps the division
        // below from having zero underneath.
        ASSERT_GT(opaque, kSide * kSide / 2) << "a picture of the street, not of nothing";
        // The mean difference per colour channel, on a scale of 0 to 255. With all 9216 pixels
        // opaque there are 27648 values, and their differences must add up to less than 110592.
        EXPECT_LT(error / (opaque * 3), 4.0) << "GIF frame " << f << ": within the palette's error";
    }
    std::filesystem::remove_all(folder);
}
