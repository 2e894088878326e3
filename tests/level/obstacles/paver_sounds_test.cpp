// Decorated slabs sound of their own material; the rest leave the foot to its own sounds.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/world/world.h"
#include "gameplay/crack.h"
#include "level/obstacles/paver_sounds.h"
#include "presentation/sound/sound_collection.h"

using Style = PaverSoundTag::Style;

namespace {

class PaverSounds : public ::testing::Test {
protected:
    // The root has to be set before a test loads anything, since the paths used below are relative
    // to it.
    void SetUp() override { engine::Resources::SetRoot(WENDLE_ASSET_DIR); }

    /// A slab tagged with `style`, as the paving tags it.
    gameplay::Crack& Tagged(Style style) {
        // Changes the fixture's one slab and returns that same slab, not a copy, so a tag lasts
        // until the next call and an earlier result changes with it.
        crack.sfxTag = PaverSoundTag::StyleName(style);
        return crack;
    }

    engine::Engine engine;
    gameplay::Crack crack;
};

TEST_F(PaverSounds, PlayOnlyWhatTheTableHasForTheSlabsStyle) {
    // The table is given the same path further down, so this collection's counters show what the
    // table plays.
    RandomSoundCollection* heel = engine::Resources::Load<RandomSoundCollection>("Sounds/Footsteps/Wood/Heel");
    ASSERT_NE(heel, nullptr);
    PaverSoundCollection table;
    // Only the heel of one style is filled in. That covers a style with no entry, and an entry
    // with a heel but no toe.
    table.sounds[static_cast<size_t>(Style::WOOD)].heelStepSounds = "Sounds/Footsteps/Wood/Heel";
    EXPECT_FALSE(table.HasCustom(crack.sfxTag)) << "a plain slab has no tag";
    crack.sfxTag = "GLITTER";
    EXPECT_FALSE(table.HasCustom(crack.sfxTag)) << "nor has a slab of a style there is not";
    EXPECT_FALSE(table.HasCustom(Tagged(Style::METAL).sfxTag)) << "no metal entry";
    // The slab still carries the metal tag from the check above. Playing a style without an entry
    // must do nothing, and so queue no wood clip.
    table.PlayHeel(crack.sfxTag);
    EXPECT_EQ(heel->totalClipsQueued(), 0);

    gameplay::Crack& wood = Tagged(Style::WOOD);
    // A heel alone is enough for a style to count as having its own sounds.
    EXPECT_TRUE(table.HasCustom(wood.sfxTag));
    table.PlayToe(wood.sfxTag);
    EXPECT_EQ(heel->totalClipsQueued(), 0) << "no toe collection: the toe plays nothing";
    table.Preload(wood.sfxTag);
    // Preloading fills the queue with one clip for each entry of chanceRegrowth.
    EXPECT_EQ(heel->queuedSounds().size(), heel->chanceRegrowth.size()) << "the next heel clips are on their way";
    // Read after the preload, so that clips queued there are not mistaken for the strike's own:
    // the strike must add exactly one.
    int32_t queued = heel->totalClipsQueued();
    table.PlayHeel(wood.sfxTag);
    EXPECT_EQ(heel->totalClipsQueued(), queued + 1) << "one heel strike";
}

TEST_F(PaverSounds, TheCityAndLavaHaveHeelAndToeSoundsForEveryStyle) {
    for (const char* path : {"Environments/City/City", "Environments/Lava/Lava"}) {
        World* world = engine::Resources::Load<World>(path);
        ASSERT_NE(world, nullptr) << path;
        // COUNT serves as the end of the style list, so a style added before it is checked here
        // too and needs sounds in both worlds.
        for (int s = 0; s < static_cast<int>(Style::COUNT); ++s) {
            gameplay::Crack& c = Tagged(static_cast<Style>(s));
            // Stops the test here if a style has no sounds, before its entry is looked into.
            ASSERT_TRUE(world->paverSounds.HasCustom(c.sfxTag)) << path << " style " << s;
            const auto& entry = world->paverSounds.sounds[static_cast<size_t>(s)];
            for (RandomSoundCollection* steps : {entry.Heel(), entry.Toe()}) {
                ASSERT_NE(steps, nullptr) << path << " style " << s;
                EXPECT_GE(steps->clips.size(), 3u) << "enough variety that a walk does not repeat";
                for (SoundClip* clip : steps->clips) EXPECT_NE(clip, nullptr);
            }
        }
    }
}

}  // namespace
