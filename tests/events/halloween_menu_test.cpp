// The Halloween event in the real game scene, its window given as an online parameter: the menu that opens itself
// once, the day's five missions and their counters, claims, the exchange of points for a slice, the day arrows,
// and the authored table of missions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/native_bridge.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/vanto_halloween_menu.h"
#include "foundation/inventory.h"
#include "game/game_state.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"

namespace {

using Kind = MissionItemBase::MissionSaveType;

// The event's dates reach the game as this JSON text, written with dots, while the tests set the
// clock from ISO strings. Day numbers count from the start date, so noon on 27 October is 2.5 days
// in and gives day 2, the third day of the event.
constexpr const char* kWindow =
    R"({"halloweenHolidayDate":[{"chineseNewYearActive":"on","startDate":"2031.10.25","endDate":"2031.11.1"}]})";

/// The game scene on a day of the Halloween window, with the tutorial passed unless a test says otherwise.
struct HalloweenScene {
    explicit HalloweenScene(const char* date = "2031-10-27T12:00:00", bool tutorialPassed = true) {
        VantoHalloweenManager::Instance().Reset();
        engine::Clocks::SetDate(engine::ParseWallTime(date).value());
        engine::NativeStandIn analytics;
        analytics.StaticMethod("getStringParams", [](const engine::NativeArgs& args, engine::NativeBridge&) {
            const std::string& key = std::get<std::string>(args.at(0));
            if (key == "halloweenHolidayDate") return engine::NativeValue(std::string(kWindow));
            if (key == "CommunityEnable") return engine::NativeValue(std::string("off"));
            return engine::NativeValue(std::string());
        });
        scene.engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAnalytics), std::move(analytics));
        if (tutorialPassed) World::Instance()->DistanceReached->SetValue(500);
        // These frames let the event settle first, since the loop below reads isActiveHalloween.
        // The loop runs one frame at a time, at most 600, and is skipped outside the window or
        // before the tutorial is passed. It reports nothing if the menu fails to open, so a test
        // that depends on the menu checks for it itself.
        scene.Frames(40);
        // Inside the window the menu opens by itself once the start-up view has played.
        for (int i = 0; i < 600 && VantoHalloweenManager::Instance().isActiveHalloween && tutorialPassed &&
                        !scene.game->IsInVantoHalloween();
             ++i)
            scene.Frames(1);
        scene.Frames(20);
    }
    // The clock and the manager are shared by the whole process, so a later test would inherit
    // this date and progress if they were left. This body runs before the scene member is
    // destroyed.
    ~HalloweenScene() {
        engine::Clocks::UseSystemClocks();
        VantoHalloweenManager::Instance().Reset();
    }
    VantoHalloweenManager& Event() { return VantoHalloweenManager::Instance(); }
    // Valid only inside the window: on a date outside it the scene has no such menu and the
    // pointer is null.
    VantoHalloweenMenu& Menu() { return *scene.game->vantoHalloweenMenu; }
    // Sets the state directly, because the menu opens itself only once and a test that closed it
    // needs another way back.
    void Open() {
        scene.game->SetMenuState(MenuState::VantoHalloween);
        scene.Frames(20);
    }
    // Leaves by the menu's own exit, so its clean-up runs as it does in play, and then gives the
    // scene time to finish the change.
    void Close() {
        Menu().exitMission();
        scene.Frames(40);
    }
    // A mission's kind doubles as its row number, so Kind::Coins is row 1. Reordering the enum or
    // the rows breaks this lookup, and the table's layout with it.
    const MissionItem& Row(Kind kind) { return *Menu().Rows().at(static_cast<size_t>(kind)); }
    InventoryItem& Points() { return *VantoHalloweenManager::PointsItem(); }

    testing_support::GameScene scene;
};

}  // namespace

// Each case has its own block so that one scene is torn down, clock and manager included, before
// the next is built.
TEST(HalloweenMenu, OpensItselfOnceAndNotBeforeTheTutorialIsPassed) {
    {
        HalloweenScene s;
        ASSERT_TRUE(s.Event().isActiveHalloween);
        EXPECT_EQ(s.Event().currentDay, 2) << "2.5 days into the window";
        EXPECT_EQ(s.scene.game->menuState(), MenuState::VantoHalloween);
        ASSERT_NE(s.scene.game->vantoHalloweenMenu.Get(), nullptr);
        EXPECT_EQ(s.Menu().Rows().size(), 5u);
        s.Close();
        EXPECT_EQ(s.scene.game->menuState(), MenuState::WorldSelect) << "the back button leaves for the carousel";
        // Two more seconds in the carousel give the menu time to open itself again if nothing held
        // it back.
        s.scene.Seconds(2.0f);
        EXPECT_EQ(s.scene.game->menuState(), MenuState::WorldSelect) << "once a run of the game";
    }
    {
        // Without the tutorial the constructor does not wait for the menu, so the extra second
        // below is what gives it a chance to open wrongly.
        HalloweenScene s("2031-10-27T12:00:00", false);
        EXPECT_TRUE(s.Event().isActiveHalloween);
        EXPECT_NE(s.scene.game->menuState(), MenuState::VantoHalloween);
        s.scene.Seconds(1.0f);
        EXPECT_NE(s.scene.game->menuState(), MenuState::VantoHalloween);
    }
    {
        HalloweenScene s("2031-11-05T12:00:00");
        EXPECT_FALSE(s.Event().isActiveHalloween) << "outside the window";
        EXPECT_EQ(s.scene.game->vantoHalloweenMenu.Get(), nullptr);
        s.Event().addStepCount(Kind::Coins, 40);
        EXPECT_EQ(VantoHalloweenManager::CounterItem(Kind::Coins)->Value(), 0) << "nothing is counted or saved";
    }
}

// Counters follow play up to today's target; a completed mission is claimed once for its points, and the points
// count up on the label.
TEST(HalloweenMenu, CountersFollowPlayAndAClaimPaysItsPointsOnce) {
    HalloweenScene s;
    const MissionItemInfo* coins = s.Event().currentMissionInfo[1];
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->quantity, 300) << "the third day's coins";
    s.Event().addStepCount(Kind::Coins, 280);
    // The label is read with no frame run in between, so the row is refreshed by hand.
    s.Menu().Rows()[1]->Refresh();
    EXPECT_EQ(s.Row(Kind::Coins).processText->text, "280/300");
    // A row shows one of three objects: leavedObject while the count is short of the target,
    // getRewardObject when the reward can be claimed, and gotRewardObject after the claim.
    EXPECT_TRUE(s.Row(Kind::Coins).leavedObject->ActiveSelf()) << "still ahead";
    EXPECT_FALSE(s.Row(Kind::Coins).getRewardObject->ActiveSelf());
    // 280 and 50 would make 330, but the counter stops at 300.
    s.Event().addStepCount(Kind::Coins, 50);
    EXPECT_EQ(VantoHalloweenManager::CounterItem(Kind::Coins)->Value(), 300) << "capped at today's target";

    // Starting from 100 rather than nothing shows that the reward of 30 is added to the balance,
    // giving 130, and does not replace it.
    s.Points().SetValue(100);
    // Reopening brings the row up to date with the full counter, this time without a call to
    // Refresh.
    s.Close();
    s.Open();
    const MissionItem& row = s.Row(Kind::Coins);
    ASSERT_TRUE(row.getRewardObject->ActiveSelf());
    const_cast<MissionItem&>(row).getRewards();
    EXPECT_EQ(s.Points().Value(), 130);
    EXPECT_TRUE(row.gotRewardObject->ActiveSelf());
    EXPECT_FALSE(row.getRewardObject->ActiveSelf());
    const_cast<MissionItem&>(row).getRewards();
    EXPECT_EQ(s.Points().Value(), 130) << "claimed once";
    // The saved balance changes at once, while the label counts up to it over time, so it is read
    // only after the animation has had time to end.
    s.scene.Seconds(1.5f);
    EXPECT_EQ(s.Menu().ShownPoints(), 130) << "the count-up ends on the new total";

    // The revive and prize-machine counters are fed by play's own outcomes.
    s.Event().addStepCount(Kind::Revive, 1);
    EXPECT_EQ(VantoHalloweenManager::CounterItem(Kind::Revive)->Value(), 1);
}

TEST(HalloweenMenu, ThreeHundredPointsBuyASliceAndFewerShowTheTip) {
    HalloweenScene s;
    s.Menu().clickExchangeButton();
    InventoryItem& head = *Inventory::Instance().GetItem("character.trickortreat.Head", 0);
    // One point under the price of 300: the exchange must give nothing and leave the balance as it
    // was.
    s.Points().SetValue(299);
    s.Menu().ExchangeItem("head");
    EXPECT_EQ(head.Value(), 0);
    EXPECT_EQ(s.Points().Value(), 299);
    EXPECT_TRUE(s.Menu().showTips->Owner().Parent()->ActiveSelf()) << "the tip of too few points";
    s.Points().SetValue(300);
    // The balance would cover a slice here, so only the unknown name can be the reason for
    // refusing, and a refusal must not take points.
    s.Menu().ExchangeItem("hat");
    EXPECT_EQ(s.Points().Value(), 300) << "no such slice";
    s.Menu().ExchangeItem("head");
    EXPECT_NE(head.Value(), 0);
    EXPECT_EQ(s.Points().Value(), 0);
    // For the head, object 3 replaces object 0 once the slice is owned.
    EXPECT_TRUE(s.Menu().buyButtonObjects[3]->ActiveSelf()) << "shown as owned";
    EXPECT_FALSE(s.Menu().buyButtonObjects[0]->ActiveSelf());
}

// The arrows step through the days up to today, never past it; each opening makes the display slice anew and
// closing frees it.
TEST(HalloweenMenu, DayArrowsStopAtTodayAndTheDisplaySliceIsFreed) {
    HalloweenScene s;
    VantoHalloweenMenu& menu = s.Menu();
    // Objects 0 and 1 are the arrows back and forward. Objects 2 and 3 stand in their places when
    // there is no day to step to, so on today 1 is hidden and 3 is shown.
    auto shown = [&](size_t i) { return menu.arrowButtonObjects[i]->ActiveSelf(); };
    EXPECT_EQ(menu.CurrentShowDay(), 2);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1)) << "no day after today";
    EXPECT_TRUE(shown(3));
    menu.nextDayMission();
    EXPECT_EQ(menu.CurrentShowDay(), 2);
    // Three steps back from day 2 go to 1, then 0, and the last one stays at 0.
    menu.previousDayMission();
    menu.previousDayMission();
    menu.previousDayMission();
    EXPECT_EQ(menu.CurrentShowDay(), 0);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(1));
    // The shown day counts from 0 but someday counts from 1, so day 0 shows entries marked 1.
    EXPECT_EQ(s.Row(Kind::Daily).missionItemInfo->someday, 1) << "the rows show that day's missions";

    // Repeating the cycle shows that every opening makes a slice again, not just the first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(menu.HasDisplaySlice());
        s.Close();
        EXPECT_FALSE(menu.HasDisplaySlice()) << "freed when the menu closes";
        s.Open();
    }
}

// A table too short shows no missions and counts nothing; a target of 0 is never complete and divides nothing.
TEST(HalloweenMenu, AShortTableOrATargetOfNothingIsSkipped) {
    HalloweenScene s;
    VantoHalloweenManager& event = s.Event();
    // Day 2 needs entries 10 to 14, and a table of ten ends at entry 9, so reading today's
    // missions without a check would run past the end.
    event.UseTable(std::vector<MissionItemInfo>(10));
    event.addStepCount(Kind::Coins, 20);
    EXPECT_EQ(VantoHalloweenManager::CounterItem(Kind::Coins)->Value(), 0);

    // Seven days of five missions. No quantity is set, so the targets stay at 0, while every entry
    // still has a reward of 10 points that a wrong claim would pay out.
    std::vector<MissionItemInfo> table(35);
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].id = "m" + std::to_string(i);
        table[i].saveType = static_cast<Kind>(i % 5);
        table[i].rewards = {{MissionRewardInfo::RewardType::Points, "", 10}};
    }
    event.UseTable(table);
    event.addStepCount(Kind::Coins, 20);
    EXPECT_EQ(VantoHalloweenManager::CounterItem(Kind::Coins)->Value(), 0) << "capped at a target of 0";
    // The rows take their missions from the new table when the menu opens again.
    s.Close();
    s.Open();
    MissionItem& row = *s.Menu().Rows()[1];
    EXPECT_EQ(row.processText->text, "0/0");
    // A count of 0 has reached a target of 0 by plain comparison, so completion has to rule this
    // case out.
    EXPECT_FALSE(row.missionItemInfo->isCompleted());
    EXPECT_FALSE(row.getRewardObject->ActiveSelf());
    // Calls the claim directly, since the hidden button alone would not prove that the claim
    // itself refuses.
    row.getRewards();
    EXPECT_EQ(s.Points().Value(), 0);
}

// The shipped table: five missions a day for seven days, each at its place, targets that never fall from day to
// day, enough points for three exchanges, and the pumpkin character's three slices on days 1, 4 and 7.
TEST(HalloweenContent, TheMissionTableHasSevenDaysOfRisingTargets) {
    // No game scene is built here, so the test points the resources at the asset folder itself
    // before loading.
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    auto* table = engine::Resources::Load<MissionProperty>(MissionProperty::kResourcePath);
    ASSERT_NE(table, nullptr);
    const std::vector<MissionItemInfo>& m = table->missionInfos;
    ASSERT_EQ(m.size(), 35u);
    std::set<std::string> ids;
    int32_t points = 0;
    std::set<std::string> slices;
    for (size_t i = 0; i < m.size(); ++i) {
        // The position fixes both day and kind: entry 16 is day 3 counted from 0, and place 1, the
        // coins.
        int32_t day = static_cast<int32_t>(i / 5);
        EXPECT_EQ(static_cast<size_t>(m[i].saveType), i % 5) << i;
        EXPECT_GT(m[i].quantity, 0) << i;
        // Five entries back is the same kind on the day before; the first day has nothing to
        // compare with.
        if (i >= 5) {
            EXPECT_GE(m[i].quantity, m[i - 5].quantity) << i;
        }
        // A Daily target may not exceed the days begun so far: on the third day, where day is 2,
        // it is at most 3.
        if (m[i].saveType == Kind::Daily) {
            EXPECT_LE(m[i].quantity, day + 1) << i;
        }
        // The insert reports false for an id already in the set, which catches duplicates.
        EXPECT_TRUE(ids.insert(m[i].id).second) << m[i].id;
        points += m[i].getPoints();
        for (const MissionRewardInfo& r : m[i].rewards)
            if (r.rewardType == MissionRewardInfo::RewardType::Clothes) {
                EXPECT_EQ(m[i].iconType, MissionItemBase::IconType::Items) << i;
                EXPECT_TRUE(m[i].someday == 1 || m[i].someday == 4 || m[i].someday == 7) << i;
                slices.insert(r.itemName);
            }
    }
    // Three exchanges at 300 points each.
    EXPECT_GE(points, 900);
    EXPECT_EQ(slices, (std::set<std::string>{"character.jackolantern.Head", "character.jackolantern.Body",
                                             "character.jackolantern.Legs"}));
}

// On the turntable a Halloween-set character's button leads to the event's menu, whose exchange then sells it.
TEST(HalloweenMenu, TheTurntablesButtonOnTheSetLeadsToTheExchange) {
    HalloweenScene s;
    s.Close();
    s.scene.game->SetIsInCharacterSelect(true);
    s.scene.Seconds(1.0f);
    CharacterTurnTable& t = *s.scene.game->characterTurnTable;
    const collection::CharacterProperties& trick =
        *collection::CharacterProperties::GetCharacterProperties("character.trickortreat");
    // The turntable's list has its own numbering, so the catalogue index is translated first; a
    // negative result means the character is not listed.
    int32_t index = t.Row(0).ListIndexOfCharacter(trick.characterIndex);
    ASSERT_GE(index, 0) << "listed while the event runs";
    // All three rows are brought to the same character, and the wait below lets the scrolling
    // finish before the button is looked at.
    for (int r = 0; r < 3; ++r) t.Row(r).ScrollToSelectionIndex(index);
    s.scene.Seconds(2.0f);
    engine::SceneObject* accept =
        s.scene.engine.CurrentScene().Root().Find("Menus/TurnTable")->FindDeep("CharactersPlay");
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->ActiveSelf()) << "the menu is there, so the button is";
    t.AcceptCharacter();
    s.scene.Frames(20);
    ASSERT_EQ(s.scene.game->menuState(), MenuState::VantoHalloween);

    s.Menu().clickExchangeButton();
    s.Points().SetValue(300);
    s.Menu().ExchangeItem("body");
    EXPECT_NE(Inventory::Instance().GetItem("character.trickortreat.Body", 0)->Value(), 0);
    EXPECT_EQ(s.Points().Value(), 0);
}

// The panel is taller than it is wide: on a wide screen it stands clear of the screen's top and bottom, and on
// either shape every mission row lies inside it.
TEST(HalloweenMenu, ThePanelFitsTheScreenAndHoldsItsRowsInBothOrientations) {
    HalloweenScene s;
    ASSERT_EQ(s.scene.game->menuState(), MenuState::VantoHalloween);
    engine::SceneObject* canvas = s.Menu().Owner().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const SizeCanvasToAspectRatio* sizer = canvas->GetComponent<SizeCanvasToAspectRatio>();
    engine::SceneObject* main = s.Menu().contentTransform.Get();
    ASSERT_TRUE(sizer && main);
    engine::SceneObject* panel = main->Find("Panel");
    engine::SceneObject* rows = main->Find("Missions/Rows");
    ASSERT_TRUE(panel && rows);
    // A renderer's mesh, in canvas units about the canvas's middle.
    auto inCanvas = [&](const engine::MeshRenderer& r) {
        // All eight corners of the mesh's box are carried through world space into the canvas,
        // because a turned or scaled part's extent cannot be had from its two extreme corners
        // alone. The transforms are read at each call, so the result follows a resize.
        engine::Bounds out;
        if (!r.GetMesh()) return out;
        const engine::Bounds& b = r.GetMesh()->GetBounds();
        for (float x : {b.min.x, b.max.x})
            for (float y : {b.min.y, b.max.y})
                for (float z : {b.min.z, b.max.z})
                    out.Encapsulate(canvas->InverseTransformPoint(r.Owner().TransformPoint({x, y, z})));
        return out;
    };
    for (auto [width, height] : {std::pair{960, 540}, std::pair{540, 960}}) {
        // The screen size is set and the resize is also sent as an input event, then a second
        // passes for the layout to adapt before anything is measured.
        engine::Graphics::SetScreenSize(width, height);
        s.scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0,
                                        static_cast<float>(width), static_cast<float>(height)});
        s.scene.Seconds(1.0f);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        // Read again for each shape, as the canvas changes size with the screen. Its origin is the
        // middle, so its edges lie at plus and minus half.
        const engine::Vec2 half = sizer->Size() * 0.5f;
        const engine::Bounds frame = inCanvas(*panel->GetComponent<engine::MeshRenderer>());
        const float margin = 1.0f;  // Canvas units kept free above and below the panel.
        const float border = 0.7f;  // The panel's frame, which the rows stay within.
        // The margin applies only above and below; sideways the panel need only stay within the
        // canvas.
        EXPECT_LE(frame.max.y, half.y - margin) << shape;
        EXPECT_GE(frame.min.y, -half.y + margin) << shape;
        EXPECT_LE(frame.max.x, half.x) << shape;
        EXPECT_GE(frame.min.x, -half.x) << shape;
        std::vector<engine::MeshRenderer*> parts;
        rows->GetComponentsInChildren(parts);
        // With no parts found the loop below would check nothing and pass.
        ASSERT_FALSE(parts.empty());
        for (const engine::MeshRenderer* part : parts) {
            const engine::Bounds b = inCanvas(*part);
            EXPECT_GE(b.min.y, frame.min.y + border) << shape << " " << part->Owner().Name() << " spills below";
            EXPECT_LE(b.max.x, frame.max.x - border) << shape << " " << part->Owner().Name();
            EXPECT_GE(b.min.x, frame.min.x + border) << shape << " " << part->Owner().Name();
        }
    }
}
