// Missions: what gameplay reports and how it counts, the choice of the next mission, the saved mission across a
// restart, and paying out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "collection/character_turn_table.h"
#include "collection/mission.h"
#include "collection/mission_display.h"
#include "collection/mission_landmark.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/fall_outcomes.h"
#include "gameplay/foot.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"
#include "level/pavement_placer_extra.h"
#include "ui/mesh_button.h"
#include "ui/text/translations.h"

namespace {

using Action = MissionInfo::ActionType;

// Reads the saved value itself, so the tests check what is stored and not only what the mission
// system holds in memory.
int32_t Saved(const char* key) { return Inventory::Instance().GetItem(key, 0)->Value(); }
std::string SavedText(const std::string& key) { return Inventory::Instance().GetString(key, "")->Value(); }

// Gives each test a running game, its mission system and a store for definitions made on the spot.
class Missions : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Frames(3);
        missions = Mission::Instance();
        ASSERT_NE(missions, nullptr) << "the system comes from its template";
    }
    void TearDown() override {
        // The hook is static and outlives the fixture. The advert test puts a lambda there that
        // refers to one of its own locals, so it must not stay for the next test.
        Mission::takeDoubleReward = nullptr;
        for (auto& info : made) info.reset();
    }

    /// A definition of the test's own, so that no authored tuning decides what the rule says.
    MissionInfo& Define(Action action, int32_t target, const std::string& tag = {},
                        WorldType world = WorldType::AllWorlds) {
        // The vector owns the definitions because an active mission keeps pointing at its own.
        // Each is allocated separately, so a reference returned earlier stays good when the vector
        // grows.
        made.push_back(engine::MakeAsset<MissionInfo>());
        MissionInfo& info = *made.back();
        // The size after the push numbers the asset, so the first is Test1 and the second Test2,
        // and no two in one test share a name.
        info.SetPath("Missions/Test" + std::to_string(made.size()));
        info.action = action;
        info.minTarget = target;
        info.tagType = tag;
        info.world = world;
        // The payment tests rely on this figure: 30 coins for a plain reward and 60 for a doubled
        // one.
        info.minReward = 30;
        // A best-score mission asks for half the best.
        if (action == Action::Highscore) info.minPercentage = 0.5f;
        return info;
    }
    void Accept(const MissionInfo& info, int32_t increment = 0) {
        MissionController offer;
        offer.Prepare(info);
        // Set after Prepare, so that the test's own increment is the one that stands.
        offer.increment = increment;
        missions->ActivateMission(offer);
    }
    gameplay::Foot& PlayerFoot() { return *CharacterTurnTable::Instance()->GetSelectedLegs()->feet().front(); }

    testing_support::GameScene scene{15, 60};
    Mission* missions = nullptr;
    std::vector<std::unique_ptr<MissionInfo>> made;
};

}  // namespace

TEST_F(Missions, EveryActionTheGameCountsIsReportedByWhatPlayAnnounces) {
    Outcomes& o = scene.game->outcomes();
    gameplay::Crack slab;
    slab.missionTag = "Manhole";
    gameplay::Foot& foot = PlayerFoot();
    // A step that scores one point over what the score already holds.
    auto scored = [&] { o.Announce(gameplay::StepScored{scene.game->score->score()}); };
    // Each row makes the announcement that play would make, not a direct call to OnAction, so the
    // link from event to action is tested along with the count.
    const struct {
        const char* what;
        Action action;
        const char* tag;
        std::function<void()> announce;
        int32_t counted;
    } cases[] = {
        {"a clean step", Action::Step, "",
         [&] {
             o.Announce(gameplay::StepLanded{slab, foot, 1.2f});
         },
         1},
        {"its stride", Action::Distance, "",
         [&] {
             // A stride of 2.6 is saved as 3, because the count is rounded to whole units. The row
             // above announces the same kind of event but counts steps, so there its stride of 1.2
             // makes no difference.
             o.Announce(gameplay::StepLanded{slab, foot, 2.6f});
         },
         3},
        {"a scored step", Action::Score, "", scored, 1},
        {"a slab's coins", Action::Coins, "",
         [&] {
             o.Announce(gameplay::CoinTaken{{}, {}, 6});
         },
         6},
        {"a checkpoint's coins", Action::Coins, "",
         [&] {
             o.Announce(gameplay::CheckpointCoinsPaid{{}, 5, 0.05f});
         },
         5},
        {"a coffee", Action::Coffee, "", [&] { o.Announce(gameplay::CoffeeDrunk{slab}); }, 1},
        {"a checkpoint", Action::Checkpoint, "",
         [&] {
             o.Announce(gameplay::CheckpointCrossed{60, false});
         },
         1},
        {"a tagged slab", Action::Paver, "Manhole", [&] { o.Announce(gameplay::SlabClaimed{slab}); }, 1},
        {"a score towards a best", Action::Highscore, "", scored, 1},
    };
    // Define asks a best-score mission for half the best, so 1000 gives a target of 500 and the
    // single point scored here cannot finish it.
    World::Instance()->BestScore->SetValue(1000);
    for (const auto& c : cases) {
        // The target of 500 is far above every count in the table. A mission that completed would
        // be cleared and leave -1 in missionValue in place of the count.
        Accept(Define(c.action, 500, c.tag));
        c.announce();
        EXPECT_EQ(Saved("missionValue"), c.counted) << c.what;
        // One mission system serves all the rows, yet the index is 1 each time, so it has to start
        // again with each accepted mission.
        EXPECT_EQ(missions->LastMissionUpdateIndex(), 1) << c.what;
        missions->CancelActiveMission();
    }
}

TEST_F(Missions, ActionsOfAnotherKindTagOrWorldDoNotCount) {
    // The first columns describe the mission and the next two what is reported to it. An empty tag
    // on the mission accepts any tag, while an empty tag in the report does not satisfy a mission
    // that names one.
    const struct {
        const char* what;
        Action wanted;
        std::string tag;
        WorldType world;
        Action reported;
        std::string reportedTag;
        bool counts;
    } cases[] = {
        {"another kind", Action::Coins, "", WorldType::AllWorlds, Action::Step, "", false},
        {"the same tag", Action::Paver, "Drain", WorldType::AllWorlds, Action::Paver, "Drain", true},
        {"another tag", Action::Paver, "Drain", WorldType::AllWorlds, Action::Paver, "Manhole", false},
        {"no tag", Action::Paver, "Drain", WorldType::AllWorlds, Action::Paver, "", false},
        {"any tag when none is asked", Action::Paver, "", WorldType::AllWorlds, Action::Paver, "Timed", true},
        {"another world", Action::Step, "", WorldType::Lava, Action::Step, "", false},
        {"this world", Action::Step, "", WorldType::City, Action::Step, "", true},
        {"the world it was offered in", Action::Step, "", WorldType::RandomWorld, Action::Step, "", true},
    };
    for (const auto& c : cases) {
        Accept(Define(c.wanted, 10, c.tag, c.world));
        missions->OnAction(c.reported, 1.0f, c.reportedTag);
        EXPECT_EQ(Saved("missionValue"), c.counts ? 1 : 0) << c.what;
        missions->CancelActiveMission();
    }
}

TEST_F(Missions, AMissionOfferedInOneWorldCountsOnlyThere) {
    MissionInfo& info = Define(Action::Step, 10, "", WorldType::RandomWorld);
    // The world is changed before accepting, because a RandomWorld mission takes the world that is
    // current at that moment and keeps it: the active mission says Lava although its definition
    // still says RandomWorld.
    scene.game->SetCurrentWorldType(WorldType::Lava);
    Accept(info);
    EXPECT_EQ(missions->ActiveMission()->world, WorldType::Lava);
    missions->OnAction(Action::Step, 1.0f, "");
    scene.game->SetCurrentWorldType(WorldType::City);
    missions->OnAction(Action::Step, 1.0f, "");
    // Only the step reported in Lava counts. The second, made after the move to the town, leaves
    // the count at 1.
    EXPECT_EQ(Saved("missionValue"), 1);
    EXPECT_FALSE(missions->ActiveMission()->IsWorldMatch());
}

TEST_F(Missions, FractionsWaitInMemoryAndWholeUnitsAreSavedRoundedHalfToEven) {
    // Nothing is saved until the waiting amount reaches one, so 0.7 stays whole in memory. Two of
    // them make 1.4, which saves 1 and keeps 0.4, and a third makes 1.1, which saves another and
    // keeps 0.1. Halves go to the even number: 2.5 saves 2 and keeps 0.5, while 1.5 also saves 2
    // and leaves -0.5 owing.
    const struct {
        std::vector<float> deltas;
        int32_t saved;
        float progress;
    } cases[] = {
        {{0.7f}, 0, 0.7f}, {{0.7f, 0.7f}, 1, 0.4f}, {{0.7f, 0.7f, 0.7f}, 2, 0.1f},
        {{2.5f}, 2, 0.5f}, {{1.5f}, 2, -0.5f},
    };
    for (const auto& [deltas, saved, progress] : cases) {
        Accept(Define(Action::Distance, 100));
        for (float d : deltas) missions->OnAction(Action::Distance, d, "");
        EXPECT_EQ(Saved("missionValue"), saved) << deltas.size() << " deltas from " << deltas.front();
        // The remainders come from float sums such as 0.7 + 0.7 - 1, so they are compared within a
        // tolerance.
        EXPECT_NEAR(missions->ActiveMission()->progress, progress, 1e-5f) << deltas.front();
        missions->CancelActiveMission();
    }
}

TEST_F(Missions, AHighscoreMissionAsksForAShareOfTheWorldsBest) {
    MissionInfo& info = Define(Action::Highscore, 0, "", WorldType::City);
    info.minPercentage = 0.5f;
    info.incrPercentage = 0.25f;
    World::GetWorldForType(WorldType::City)->BestScore->SetValue(1000);
    Accept(info, 1);
    // The share is 0.5 + 1 * 0.25 = 0.75, and 0.75 of the best of 1000 is 750. The minimum target
    // of 0 plays no part.
    EXPECT_EQ(missions->ActiveMission()->Target(), 750);
    // Points arrive as Score, not Highscore, and still count towards the best-score mission,
    // leaving 750 - 40 = 710.
    missions->OnAction(Action::Score, 40.0f, "");
    EXPECT_EQ(missions->ActiveMission()->Remaining(), 710);
}

TEST_F(Missions, ANewPlayerPlaysTheTutorialMissionsInOrderAndThenNeverOneOfTheLastFive) {
    const std::vector<MissionInfo*> tutorial = missions->tutorialMissions;
    ASSERT_GE(tutorial.size(), 2u);
    std::vector<std::string> accepted;
    // Forty rounds go well past the tutorial missions, so the rule about repeats is tried on many
    // draws.
    for (int i = 0; i < 40; ++i) {
        std::unique_ptr<MissionController> offer = missions->FindNewMission();
        ASSERT_NE(offer, nullptr) << "after " << i << " missions";
        const std::string name = offer->mission->AssetName();
        if (static_cast<size_t>(i) < tutorial.size()) {
            EXPECT_EQ(offer->mission, tutorial[static_cast<size_t>(i)]) << i;
        } else {
            // Looks back over up to five accepted missions, tutorial ones included, so the first
            // draw after the tutorial may not repeat one of those either.
            for (size_t back = 1; back <= 5 && back <= accepted.size(); ++back)
                EXPECT_NE(name, accepted[accepted.size() - back]) << "mission " << i << " came back after " << back;
        }
        missions->ActivateMission(*offer);
        accepted.push_back(name);
        // Cancelling makes room for the next offer. The mission still counts as played, since
        // accepting it is enough to put it among the previous ones.
        missions->CancelActiveMission();
    }
    // The saved list runs from newest to oldest: prevMission0 is the last accepted and
    // prevMission4 the fifth from the end.
    EXPECT_EQ(SavedText("prevMission0"), accepted.back());
    EXPECT_EQ(SavedText("prevMission4"), accepted[accepted.size() - 5]);
}

TEST_F(Missions, TheActiveMissionSurvivesARestartOfTheGame) {
    // An authored definition is used here, not one from Define, because after the restart the
    // mission has to be found again by its saved name.
    MissionInfo* info = missions->Definitions().front();
    MissionController offer;
    offer.Prepare(*info);
    missions->ActivateMission(offer);
    const int32_t increment = missions->ActiveMission()->increment;
    missions->OnAction(info->action, 2.0f, info->tagType);
    // The count is read back, not written as a number, because the authored definition decides
    // what a report of 2 comes to.
    const int32_t counted = Saved("missionValue");

    // The system is made again, as at the next start, from the saved keys alone.
    scene.game->GetScene()->Destroy(missions->Owner());
    scene.Frames(1);
    Inventory::Instance().Reload();
    // The old pointer in missions refers to the destroyed system from here on, so every check goes
    // through the new instance.
    Mission* again = Mission::Instance();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->HasActiveMission());
    EXPECT_EQ(again->ActiveMission()->mission, info);
    EXPECT_EQ(again->ActiveMission()->increment, increment);
    EXPECT_EQ(Saved("missionValue"), counted);
    EXPECT_EQ(SavedText("currentMissionID"), info->AssetName());
}

TEST_F(Missions, ACompletedMissionIsClearedAndItsCoinsFlyOnceAboutASecondLater) {
    scene.UntilInGameplay();
    Accept(Define(Action::Step, 2));
    const int32_t coins = Inventory::Instance().Coins->Value();
    missions->OnAction(Action::Step, 1.0f, "");
    missions->OnAction(Action::Step, 1.0f, "");
    // The mission is cleared at once, before any coins are paid, so a new one could be accepted
    // while the completion is still on display.
    EXPECT_FALSE(missions->HasActiveMission());
    // These three values are what the saved keys hold when there is no mission. Zero would not do
    // for the count, because an accepted mission with no progress has that.
    EXPECT_EQ(Saved("missionValue"), -1);
    EXPECT_EQ(Saved("missionWorld"), 9999);
    EXPECT_EQ(SavedText("currentMissionID"), "");

    int frames = 0;
    // Counts the frames until the balance first moves. The limit of 200 ends the loop if the coins
    // never come, and the check on frames then fails.
    while (Inventory::Instance().Coins->Value() == coins && frames < 200) {
        scene.Frames(1);
        ++frames;
    }
    // 1.5 s of completion display, paid when 30% of it is left.
    EXPECT_NEAR(frames, 63, 2);
    EXPECT_EQ(Inventory::Instance().Coins->Value(), coins + 30);
    // Two more seconds run past the end of the completion display, where a second payment would
    // show.
    scene.Seconds(2.0f);
    EXPECT_EQ(Inventory::Instance().Coins->Value(), coins + 30) << "paid once";
}

TEST_F(Missions, TheRewardedAdvertDoublesTheCoinsOnce) {
    scene.UntilInGameplay();
    int offers = 1;
    // Answers true to the first call and false to any later one, so only one doubling is on offer.
    Mission::takeDoubleReward = [&offers] { return offers-- > 0; };
    const int32_t coins = Inventory::Instance().Coins->Value();
    Accept(Define(Action::Step, 1));
    missions->OnAction(Action::Step, 1.0f, "");
    // Long enough for the payment, which comes about a second after completion.
    scene.Seconds(2.0f);
    EXPECT_EQ(Inventory::Instance().Coins->Value(), coins + 60);
}

TEST_F(Missions, AFallStartsTheCountAgainOnlyForAMissionThatSaysSo) {
    for (bool reset : {false, true}) {
        MissionInfo& info = Define(Action::Step, 10);
        info.resetOnFall = reset;
        Accept(info);
        // One report of 3 stays below the target of 10, so the mission is still active when the
        // fall comes.
        missions->OnAction(Action::Step, 3.0f, "");
        missions->OnFall();
        EXPECT_EQ(Saved("missionValue"), reset ? 0 : 3) << reset;
        missions->CancelActiveMission();
    }
}

TEST(MissionSentences, TheFormatCodesWriteTheMissionsNumbers) {
    testing_support::GameScene scene{15, 60};
    scene.Frames(2);
    auto info = engine::MakeAsset<MissionInfo>();
    info->SetPath("Missions/TestSentence");
    info->action = Action::Step;
    info->minTarget = 40;
    info->incrTarget = 20;
    MissionController mc;
    mc.mission = info.get();
    mc.increment = 2;
    // The controller is never activated. What remains is worked out from this saved count, so it
    // is written directly.
    Inventory::Instance().GetItem("missionValue", 0)->SetValue(15);
    const MissionFormatProvider& f = Mission::FormatProvider();
    // The target is 40 + 2 * 20 = 80, and with 15 counted 65 remain. A code the provider does not
    // know gives empty text, not an error.
    EXPECT_EQ(f.Format(mc, "t"), "80");
    EXPECT_EQ(f.Format(mc, "r"), "65");
    EXPECT_EQ(f.Format(mc, "x"), "");
}

TEST(MissionToast, TheCounterTextIsCutIntoTheWordsEitherSideOfTheNumber) {
    using Pieces = MissionDisplay::CounterPieces;
    // The wanted pieces are the text before the number, the text after it, and whether each side
    // is shown. Spaces next to the number belong to the words and must be kept, or the number
    // would touch them.
    const struct {
        const char* text;
        Pieces want;
    } cases[] = {
        {"Only {0} left", {"Only ", " left", true, true}},
        {"{0} to go", {"", " to go", false, true}},
        {"Left: {0}", {"Left: ", "", true, false}},
        // Nothing beside the number, or no text at all: nothing shows either side.
        {"{0}", {"", "", false, false}},
        {"", {"", "", false, false}},
    };
    for (const auto& [text, want] : cases) {
        const Pieces got = MissionDisplay::SplitCounterText(text);
        EXPECT_EQ(got.pre, want.pre) << text;
        EXPECT_EQ(got.post, want.post) << text;
        EXPECT_EQ(got.showPre, want.showPre) << text;
        EXPECT_EQ(got.showPost, want.showPost) << text;
    }
}

// The authored missions, as the mission system reads them.
TEST(MissionContent, EveryWorldHasMissionsToDrawPastTheLastFiveAndEveryTagIsOnTheStreet) {
    testing_support::GameScene scene{15, 60};
    scene.Frames(2);
    Mission* missions = Mission::Instance();
    ASSERT_NE(missions, nullptr);
    EXPECT_GE(missions->tutorialMissions.size(), 1u);
    EXPECT_LE(missions->tutorialMissions.size(), static_cast<size_t>(Mission::PrevMissionCount));

    // What a mission can name: the tags of the decorated slabs and the landmarks, and the slabs that give way.
    std::set<std::string> streetTags = {"Timed"};
    for (const std::string& path : engine::Resources::AllPaths()) {
        // Searching backwards from position 0 can match only at the start, so this keeps the paths
        // that begin with either folder.
        if (path.rfind("Level/Pavers/", 0) != 0 && path.rfind("Level/Landmarks/", 0) != 0) continue;
        auto* t = engine::Resources::Load<engine::Template>(path);
        // A path in these folders that does not load as a template is passed over.
        if (!t) continue;
        if (auto* paver = t->Root().GetComponent<level::PaverInfo>(); paver && !paver->missionTag.empty())
            streetTags.insert(paver->missionTag);
        if (auto* mark = t->Root().GetComponent<MissionLandmark>(); mark && !mark->missionTag.empty())
            streetTags.insert(mark->missionTag);
    }
    Translations* texts = Translations::Instance();
    ASSERT_NE(texts, nullptr);

    std::map<WorldType, int> drawable;
    for (const MissionInfo* mi : missions->Definitions()) {
        const std::string name = mi->AssetName();
        EXPECT_NE(mi->action, Action::UniquePaver) << name;
        // An index below zero means that the text table has no such key, and the player would be
        // offered a mission without its sentence.
        EXPECT_GE(texts->GetTranslationIndex(mi->startStr.Key(), false), 0) << name << ": its sentence";
        if (!mi->tagType.empty()) {
            // A tag found nowhere on the street would make a mission that can never be finished.
            EXPECT_TRUE(streetTags.contains(mi->tagType)) << name << " asks for " << mi->tagType;
            EXPECT_GE(texts->GetTranslationIndex(mi->tagType, false), 0) << name << ": the tag's name";
        }
        if (mi->action == Action::Highscore) {
            // The target is a share of one world's best score, so an authored mission of this kind
            // has to name that world.
            EXPECT_TRUE(mi->world != WorldType::AllWorlds && mi->world != WorldType::RandomWorld) << name;
        }
        // Missions without a chance are left out of the tally only. The checks above still apply
        // to them.
        if (mi->chance <= 0.0f) continue;
        for (int32_t w = 0; w < World::worldsLength; ++w) {
            const auto type = static_cast<WorldType>(w);
            const bool here =
                mi->world == WorldType::AllWorlds || mi->world == WorldType::RandomWorld || mi->world == type;
            // exludeWorld holds one bit for each world, and a set bit rules that world out: a
            // value of 4 excludes world 2, since 4 >> 2 & 1 is 1.
            if (here && (mi->exludeWorld >> w & 1) == 0) ++drawable[type];
        }
    }
    // Goes through the world numbers and not the map's entries, so a world with no missions at all
    // is read as 0 and fails.
    for (int32_t w = 0; w < World::worldsLength; ++w)
        EXPECT_GE(drawable[static_cast<WorldType>(w)], Mission::PrevMissionCount + 1) << "world " << w;
}

TEST_F(Missions, PausedTheToastStandsWithItsCancelButtonAndCancellingEmptiesIt) {
    scene.UntilInGameplay();
    Accept(Define(Action::Step, 10));
    scene.game->SetIsPaused(true);
    // Gives the toast time to come into view while the game is paused.
    scene.Seconds(1.0f);
    MissionDisplay& toast = *scene.game->missionDisplay;
    EXPECT_TRUE(toast.IsOnScreen());
    ASSERT_TRUE(toast.cancelQuest);
    EXPECT_TRUE(toast.cancelQuest->Owner().ActiveSelf());
    // Cancels through the toast and not the mission system, so the path from the button's handler
    // to the saved state is covered.
    toast.CancelQuest();
    scene.Frames(1);
    EXPECT_FALSE(missions->HasActiveMission());
    EXPECT_FALSE(toast.IsOnScreen());
    // Cancelling leaves the same -1 as completing does.
    EXPECT_EQ(Saved("missionValue"), -1);
}
