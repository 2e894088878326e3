// The shipped geyser and web: their effect and sound slots in the order the code plays them, and a rhythm a
// careful player can walk through.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "level/obstacles/obstacle.h"
#include "level/obstacles/obstacle_effect.h"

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
