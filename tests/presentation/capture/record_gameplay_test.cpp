// The gameplay recorder: the run it follows in the game scene, the share text, and a save of real frames whose
// reports come from the GIF worker's thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/platform/native_bridge.h"
#include "engine/render/camera.h"
#include "engine/render/gl_test_window.h"  // The tests' shared GL window.
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "presentation/camera/main_camera.h"
#include "presentation/capture/recorder.h"
#include "ui/main_buttons.h"
#include "ui/record_gameplay.h"
#include "ui/text/strings.h"

using reelix::RecorderState;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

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
    int frames = 0;
    for (; frames < 600 && game.IsRecordingGameplay(); ++frames) scene.Frames(1);
    EXPECT_FALSE(game.IsRecordingGameplay()) << "stopped after the fall";
    EXPECT_GT(frames, 30) << "the recording goes on a while past the fall";
    EXPECT_EQ(recorder->State, RecorderState::Paused);
    EXPECT_EQ(recorder->framesRecorded(), 0) << "the game draws to the screen: nothing is handed to the recorder";
    EXPECT_FALSE(gameplay->HasValidRecording());
    gameplay->Save();
    EXPECT_FALSE(gameplay->IsSaving()) << "nothing to save";
    EXPECT_FALSE(gameplay->HasSaved());
}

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
    games.SetValue(100);  // (0 + 61) / 50: any score is worth sharing
    std::vector<int> reviewsAtFrame;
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

    engine::Random::Seed(7);
    int asked = 0;
    constexpr int kDeaths = 60;
    for (int i = 0; i < kDeaths; ++i) {
        menu.ResetMenuButtons(nullptr);
        asked += menu.requestReviewWhenCameraIsOnMenu ? 1 : 0;
    }
    EXPECT_GT(asked, kDeaths * 2 / 10) << "about four in ten";
    EXPECT_LT(asked, kDeaths * 6 / 10) << "about four in ten";

    menu.requestReviewWhenCameraIsOnMenu = true;
    EXPECT_TRUE(reviewsAtFrame.empty()) << "not before the camera is at the menu";
    for (; frame < 900 && !MainButtons::CanPressEndGameButton(); ++frame) scene.Frames(1);
    scene.Seconds(1.0f);
    ASSERT_EQ(reviewsAtFrame.size(), 1u) << "once";
    EXPECT_GT(reviewsAtFrame.front(), 10) << "on arrival, not at the fall";
    EXPECT_FALSE(menu.requestReviewWhenCameraIsOnMenu);

    for (int i = 0; i < 600 && game.IsRecordingGameplay(); ++i) scene.Frames(1);
    ASSERT_FALSE(game.IsRecordingGameplay());
    for (int i = 0; i < kDeaths; ++i) {
        menu.ResetMenuButtons(nullptr);
        EXPECT_FALSE(menu.requestReviewWhenCameraIsOnMenu) << "not recording: no review";
    }
    scene.engine.Bridge().SetCallObserver(nullptr);
}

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
    const float slice = reelix::Recorder::readBackSliceSeconds;
    engine::Engine engine;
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
        object = &engine.CurrentScene().CreateObject("SquareCamera");
        object->AddComponent<engine::Camera>();
        recorder = &object->AddComponent<reelix::Recorder>();
        recorder->Setup(false, 16, 16, 10, 1.0f, 0, 10);
        recorder->SaveFolder = folder.string();
        gameplay = &object->AddComponent<RecordGameplay>();
        recorder->Record();
        for (int i = 0; i < 8; ++i) recorder->UpdateAndCaptureFrame(0.1f, &source);
        engine.RunFrame({0.016f, true});
    }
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
    for (int i = 0; i < 200 && s.recorder->State == RecorderState::PreProcessing; ++i)
        s.engine.RunFrame({0.016f, true});
    s.recorder->WaitForSaves();
    EXPECT_TRUE(g.HasSaved());
    EXPECT_FALSE(g.IsSaving());
    EXPECT_FLOAT_EQ(g.SaveProgress(), 1.0f);
    EXPECT_EQ(std::filesystem::path(g.LastFile()), s.folder / "tmp.gif");
    EXPECT_TRUE(std::filesystem::exists(s.folder / "tmp.gif"));
    EXPECT_TRUE(g.CanUpload());

    const auto written = std::filesystem::last_write_time(s.folder / "tmp.gif");
    g.Save();
    EXPECT_FALSE(g.IsSaving()) << "already saved: a second save does nothing";
    EXPECT_EQ(std::filesystem::last_write_time(s.folder / "tmp.gif"), written);
}

TEST(RecordGameplay, AWorkerFinishingAfterTheComponentIsGoneHarmsNothing) {
    SaveScene s;
    s.gameplay->Save();
    ASSERT_TRUE(s.gameplay->IsSaving());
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
    EXPECT_NE(s.recorder->UpdateAndCaptureFrame(0.1f, &s.source), nullptr) << "the ring is built again";
}

TEST(RecordGameplay, ASaveReadBackWithinTheCallStillEndsSaved) {
    SaveScene s;
    reelix::Recorder::readBackSliceSeconds = 1.0f;  // The whole short ring is read at once.
    s.gameplay->Save();
    EXPECT_NE(s.recorder->State, RecorderState::PreProcessing);
    s.recorder->WaitForSaves();
    EXPECT_TRUE(s.gameplay->HasSaved()) << "the worker's report is kept even when it comes before the call returns";
    EXPECT_FALSE(s.gameplay->IsSaving());
}
