// The shipped geyser and web: their effect and sound slots in the order the code plays them, and a rhythm a
// careful player can walk through.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "gameplay/crack.h"
#include "level/obstacles/obstacle.h"
#include "level/obstacles/obstacle_driver.h"
#include "level/obstacles/obstacle_effect.h"
#include "level/obstacles/obstacle_object.h"

namespace {

// Two unhurried steps take about a second.
constexpr float kTwoSteps = 1.0f;

TEST(ObstacleContent, EachKindHasItsSlotsAndSounds) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    const struct {
        const char* kind;
        size_t effects, sources;
    } cases[] = {{"Geyser", 5, 5}, {"Web", 2, 3}};
    for (const auto& [kind, effects, sources] : cases) {
        Obstacle* o = Obstacle::GetLoadInfo(kind);
        ASSERT_NE(o, nullptr) << kind;
        ASSERT_NE(o->visual, nullptr) << kind;
        std::vector<ObstacleEffect*> e;
        o->visual->Root().GetComponentsInChildren(e, true);
        std::vector<engine::AudioSource*> s;
        o->visual->Root().GetComponentsInChildren(s, true);
        EXPECT_EQ(e.size(), effects) << kind;
        EXPECT_EQ(s.size(), sources) << kind;
    }
    // The geyser plays a clip from every source; the web's catch and release get theirs from its collections.
    std::vector<engine::AudioSource*> geyser;
    Obstacle::GetLoadInfo("Geyser")->visual->Root().GetComponentsInChildren(geyser, true);
    for (const engine::AudioSource* s : geyser) EXPECT_NE(s->Clip(), nullptr) << s->Owner().Name();
}

TEST(ObstacleContent, AGeyserLeavesTimeForTwoStepsBetweenClips) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    Obstacle* geyser = Obstacle::GetLoadInfo("Geyser");
    ASSERT_NE(geyser, nullptr);
    std::vector<Obstacle::Stats> all = geyser->stats;
    all.insert(all.end(), geyser->custom.begin(), geyser->custom.end());
    for (const Obstacle::Stats& s : all) {
        EXPECT_GE(s.clipSize, 1);
        EXPECT_GE(s.reloadTime - s.projectileSpeed, kTwoSteps) << "reload " << s.reloadTime;
        if (s.clipSize > 1) {
            EXPECT_LE(s.projectileSpeed, s.rateOfFire + 0.01f) << "the flames of one clip may touch, not pile up";
        }
    }
}

}  // namespace

// A revive makes the joints ahead harmless for the rest of that run only: the next run finds each one as it was
// laid, its vent firing again, and no vent still holding on to a foot of the run before.
TEST(ReviveFill, LastsTheRunAndTheNextRunFindsTheJointsAsTheyWereLaid) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::Scene scene;
    engine::SceneObject& chunk = scene.CreateObject("Chunk");
    const struct {
        gameplay::Crack::CrackType laid;
        bool withVent;
    } cases[] = {{gameplay::Crack::CrackType::GEYSER, true},
                 {gameplay::Crack::CrackType::WEB, false},
                 {gameplay::Crack::CrackType::NORMAL, false}};
    for (const auto& [laid, withVent] : cases) {
        gameplay::Crack& c = *gameplay::Crack::GetNewCrack();
        c.chunkTransform = &chunk;
        c.crackType = laid;
        SeededRandom random(3);
        if (withVent) c.obstacle = ObstacleDriver::Take("Geyser", random, c);
        ObstacleObject* vent = ObstacleDriver::Of(c);
        ASSERT_EQ(vent != nullptr, withVent);
        if (vent) vent->attachTime[0] = vent->shakeTime = 1.0f;  // Still busy with a foot of the last run.

        c.FillForRevive();
        c.FillForRevive();  // A second revive over the same joint keeps what it was laid as.
        EXPECT_EQ(c.crackType, gameplay::Crack::CrackType::FILLED);
        EXPECT_TRUE(c.isSafePaver);
        if (vent) {
            EXPECT_TRUE(vent->isFilled);
        }
        c.ResetCrack(true);
        EXPECT_EQ(c.crackType, gameplay::Crack::CrackType::FILLED) << "a revive's own reset keeps the fill";

        c.ResetCrack(false);
        ObstacleObject::ResetScene(engine::Vec3(0.0f));
        EXPECT_EQ(c.crackType, laid) << static_cast<int>(laid);
        EXPECT_FALSE(c.isSafePaver);
        if (vent) {
            EXPECT_FALSE(vent->isFilled);
            EXPECT_EQ(vent->attachTime[0], -1.0f);
            EXPECT_EQ(vent->shakeTime, 0.0f);
        }
        gameplay::Crack::Destroy(&c);
    }
}
