// Links that open the game: what a link asks for, when the game looks, and what "makesticker" does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collection/dev_gift_manager.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "foundation/inventory.h"
#include "foundation/save_store.h"
#include "foundation/save_test_support.h"
#include "game/game_test_support.h"

namespace {

using testing_support::GameScene;

// Follows a link from the save store into the game: text left under DevGiftManager::kLinkKey is
// read, removed and, if its scheme fits, acted on. The first test calls GetPassedData directly on
// a fresh save. The DeepLinks tests leave a link, run frames of a game scene and judge by up to
// three signs: whether the key remains, what was logged and the menu state. When a link is left,
// relative to the frames run, decides which look finds it.
SaveStore& Store() { return Inventory::Instance().Store(); }

TEST(DeepLink, OnlyALinkOfOurSchemeAsksForSomethingAndEveryLinkIsTakenAway) {
    const struct {
        const char* link;
        const char* asks;
    } cases[] = {
        {"wendlejinks://makesticker", "makesticker"},
        {"wendlejinks://", ""},
        {"wendlejinks://something/else?x=1", "something/else?x=1"},
        {"https://wendlejinks.example.com/makesticker", ""},
        {"WENDLEJINKS://makesticker", ""},
        {"wendlejinks:/makesticker", ""},
        {"makesticker", ""},
        {"", ""},
    };
    testing_support::FreshSave save;
    for (const auto& [link, asks] : cases) {
        Store().SetString(DevGiftManager::kLinkKey, link);
        EXPECT_EQ(DevGiftManager::GetPassedData(), asks) << link;
        EXPECT_FALSE(Store().Has(DevGiftManager::kLinkKey)) << link;
    }
    EXPECT_EQ(DevGiftManager::GetPassedData(), "") << "no link";
    // A number under the key reads as no link, yet it must still be removed or it would stay there
    // for later looks.
    Store().SetInt(DevGiftManager::kLinkKey, 7);
    EXPECT_EQ(DevGiftManager::GetPassedData(), "") << "a key that holds no text";
    EXPECT_FALSE(Store().Has(DevGiftManager::kLinkKey));
}

/// The game scene, with what the link handling says in the log.
class DeepLinks : public ::testing::Test {
protected:
    void SetUp() override {
        // Lines are passed on to the earlier listener, which may be empty. The lambda holds this,
        // so TearDown has to put the old listener back before the fixture's members go.
        previous = engine::Log::SetListener([this](engine::LogLevel level, std::string_view line) {
            if (line.starts_with("DevGiftManager")) said.emplace_back(line);
            if (previous) previous(level, line);
        });
    }
    void TearDown() override { engine::Log::SetListener(previous); }

    bool Said(const std::string& what) const {
        return std::any_of(said.begin(), said.end(), [&](const std::string& l) { return l.find(what) != l.npos; });
    }
    // As the phone's receiver does: the link waits in the store the game reads.
    void Leave(const char* link) { Inventory::Instance().Store().SetString(DevGiftManager::kLinkKey, link); }
    bool Waiting() const { return Inventory::Instance().Store().Has(DevGiftManager::kLinkKey); }
    // No frame runs after FocusGained, so a test can still leave a link before the game's next
    // frame; the caller must run frames itself.
    void PauseAndResume() {
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::FocusLost});
        scene.Frames(1);
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::FocusGained});
    }

    GameScene scene;
    std::vector<std::string> said;
    engine::Log::Listener previous;
};

TEST_F(DeepLinks, AStickerLinkThatOpenedTheGameIsTakenWithinItsFirstFramesAndAsksForTheEditor) {
    Leave("wendlejinks://makesticker");
    scene.Frames(3);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Said("a link opens the sticker editor"));
    EXPECT_EQ(scene.game->menuState(), MenuState::StickerEditor);
}

TEST_F(DeepLinks, AStickerLinkWhileThePrizeMachineIsOpenIsTakenAndDoesNothing) {
    scene.UntilInGameplay();
    scene.game->SetIsInLauncherSelect(true);
    // Reaching gameplay may have used up the looks; coming back to the game grants new ones.
    PauseAndResume();
    Leave("wendlejinks://makesticker");
    scene.Frames(3);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Said("the game is busy"));
    EXPECT_FALSE(Said("opens the sticker editor"));
    EXPECT_EQ(scene.game->menuState(), MenuState::LauncherSelect);
}

TEST_F(DeepLinks, ALinkOfAnotherSchemeIsTakenAwayAndAsksForNothing) {
    Leave("otherapp://makesticker");
    scene.Frames(3);
    EXPECT_FALSE(Waiting());
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(said.empty()) << said.front();
}

TEST_F(DeepLinks, ALinkArrivingAfterTheThirdLookWaitsForTheNextReturnToTheGame) {
    scene.Frames(200);  // Ten looks in the first frames and then once a second: three are spent.
    Leave("wendlejinks://makesticker");
    // Longer than the gap between looks, so a remaining look would have taken the link.
    scene.Frames(130);
    EXPECT_TRUE(Waiting()) << "no look is left";
    PauseAndResume();
    scene.Frames(2);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(Said("opens the sticker editor"));
}

TEST_F(DeepLinks, TheGameLooksEachFrameJustAfterItOpensThenOnceASecond) {
    scene.Frames(12);  // Past the first ten frames: the next look is at the next whole second.
    DevGiftManager* manager = nullptr;
    engine::SceneObject& top = scene.game->GetScene()->Root();
    for (size_t i = 0; i < top.ChildCount() && !manager; ++i) manager = top.Child(i).GetComponent<DevGiftManager>();
    ASSERT_NE(manager, nullptr);
    // Zeroed so that looks already spent cannot be why the link stays.
    manager->timesCheckedSinceAppWasOpened = 0;
    Leave("wendlejinks://makesticker");
    // Brings the total to 42 frames, short of the one-second look; the 31 after it make 73, past
    // it.
    scene.Frames(30);
    EXPECT_TRUE(Waiting()) << "between looks";
    scene.Frames(31);
    EXPECT_FALSE(Waiting()) << "the look at one second";
}

}  // namespace
