/*
 * Checks how a RandomSoundCollection chooses its next clip: the queue of choices made ahead, the
 * weights that hold back recent sounds, the forced first choice and the least time between plays.
 * Sounds are numbered from 1, in the queue as in forceFirstAsIndex, and Clips::Number turns a
 * returned pointer back into such a number. The random generator is shared, so tests that compare
 * runs seed it first, and the others must hold for whatever it draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/math/random.h"
#include "game/game.h"
#include "presentation/sound/sound_collection.h"

namespace {

/// A collection of `count` clips, which stand for themselves: a test only asks which one comes.
struct Clips {
    // The collection gets plain pointers while `owned` keeps the clips alive. Growing `owned`
    // moves only the owning pointers, so those already handed out stay good.
    explicit Clips(int count) {
        for (int i = 0; i < count; ++i) {
            owned.push_back(engine::MakeAsset<SoundClip>());
            collection.clips.push_back(owned.back().get());
        }
    }
    // Gives the clip's place counted from 1, or 0 when it is none of these clips.
    int Number(const SoundClip* clip) const {
        for (size_t i = 0; i < owned.size(); ++i)
            if (owned[i].get() == clip) return static_cast<int>(i) + 1;
        return 0;
    }
    std::vector<std::unique_ptr<SoundClip>> owned;
    RandomSoundCollection collection;
};

}  // namespace

TEST(SoundCollection, AOneClipCollectionPlaysThatClipEveryTime) {
    Clips c(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.Number(RandomSoundCollectionHelper::NextSound(&c.collection)), 1) << i;
}

TEST(SoundCollection, NoClipComesBackWhileItIsInTheLookAhead) {
    // With a weight of 0 for every queued place, a sound can come again only after three others.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random::Seed(seed);
        Clips c(4);
        // A zero for each of the three queued places rules out whatever is queued, which leaves
        // just one of the four clips to choose.
        c.collection.chanceRegrowth = {0.0f, 0.0f, 0.0f};
        std::vector<int> played;
        played.reserve(40);
        for (int i = 0; i < 40; ++i) played.push_back(c.Number(RandomSoundCollectionHelper::NextSound(&c.collection)));
        // Starts at the fourth play, the first with three before it. Each window holds plays i - 3
        // to i, and four different numbers mean no repeat.
        for (size_t i = 3; i < played.size(); ++i) {
            std::set<int> window(played.begin() + static_cast<std::ptrdiff_t>(i) - 3,
                                 played.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            EXPECT_EQ(window.size(), 4u) << "seed " << seed << " at " << i;
        }
    }
}

TEST(SoundCollection, RecentSoundsWeighLess) {
    Clips c(2);
    c.collection.forceFirstAsIndex = 1;
    RandomSoundCollectionHelper::PreloadNextClip(&c.collection);
    // The look-ahead holds three choices, the most recent last; each place a sound holds scales its weight.
    const std::vector<int32_t>& q = c.collection.queuedSounds();
    // The loop below indexes factorByPlace by queue place, so a longer queue would read past its
    // three entries.
    ASSERT_EQ(q.size(), 3u);
    const float factorByPlace[] = {0.5f, 0.1f, 0.01f};  // Next to play first.
    for (int sound = 1; sound <= 2; ++sound) {
        // Factors multiply when a sound is queued more than once: with a queue of 1, 2, 1, sound 1
        // weighs 0.5 x 0.01 = 0.005 and sound 2 weighs 0.1.
        float expected = 1.0f;
        for (size_t i = 0; i < q.size(); ++i)
            if (q[i] == sound) expected *= factorByPlace[i];
        EXPECT_FLOAT_EQ(c.collection.GetChance(sound), expected) << sound;
    }
    EXPECT_EQ(q[0], 1) << "the forced first choice comes first";
}

TEST(SoundCollection, TheFirstSoundIsTheForcedOneOnlyWhenThatIsAClip) {
    // With three clips only 1 to 3 name one; 0, 4 and -1 lie outside and leave the first choice to
    // chance.
    const struct {
        int forced;
        bool isForced;
    } cases[] = {{1, true}, {3, true}, {0, false}, {4, false}, {-1, false}};
    for (const auto& [forced, isForced] : cases) {
        // Over a few seeds an unforced first choice is sometimes not clip 3.
        int threes = 0;
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            engine::Random::Seed(seed);
            Clips c(3);
            c.collection.forceFirstAsIndex = forced;
            int first = c.Number(RandomSoundCollectionHelper::NextSound(&c.collection));
            if (isForced) {
                EXPECT_EQ(first, forced) << "seed " << seed;
            }
            if (first == 3) ++threes;
        }
        if (!isForced) {
            // If 4 were clamped to the last clip, all six seeds would give 3 and this would fail.
            EXPECT_LT(threes, 6) << forced;
        }
    }
}

TEST(SoundCollection, APlayTooSoonAfterTheLastIsDroppedWithoutUsingAChoice) {
    Clips c(3);
    c.collection.minTimeBetweenPlays = 5.0f;
    RandomSoundCollectionHelper::PlayNextSound(&c.collection, AudioMixerType::UI, 1.0f);
    // Taken after the first play, so the choices that play queued are already counted, and the
    // second call, well within the 5 seconds, must add none.
    int32_t chosen = c.collection.totalClipsQueued();
    RandomSoundCollectionHelper::PlayNextSound(&c.collection, AudioMixerType::UI, 1.0f);
    EXPECT_EQ(c.collection.totalClipsQueued(), chosen);
}

TEST(SoundCollection, ACollectionWithoutALookAheadStillPlays) {
    Clips c(2);
    c.collection.chanceRegrowth.clear();
    for (int i = 0; i < 5; ++i) EXPECT_NE(RandomSoundCollectionHelper::NextSound(&c.collection), nullptr) << i;
}

TEST(SoundCollection, NoCollectionPlaysNothing) {
    RandomSoundCollectionHelper::PlayNextSound(nullptr, AudioMixerType::UI, 1.0f);
    RandomSoundCollectionHelper::PreloadNextClip(nullptr);
    EXPECT_EQ(RandomSoundCollectionHelper::NextSound(nullptr), nullptr);
    // An existing collection with no clips must give null too, just as a null collection does.
    Clips none(0);
    EXPECT_EQ(RandomSoundCollectionHelper::NextSound(&none.collection), nullptr);
}
