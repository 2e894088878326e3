// Extra paving: slabs cut to authored size classes and fitted to the row, patterns that span the right number of
// cracks, and rows authored wrong that still end.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/seeded_random.h"
#include "game/world/global_references.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/timed_paver_helper.h"
#include "level/pavement_pattern.h"
#include "level/pavement_placer_extra.h"
#include "test_support.h"

using gameplay::Crack;
using level::PavementPattern;
using level::PavementPlacerExtra;

namespace {

// Lays rows with the extra placer and checks slab lengths, joints, models and sounds against the
// authored size classes, then how patterns count cracks and how the shipped timed slabs collapse.
// Lay runs the placer in a throwaway scene and gathers the cracks by following their links;
// VolcanoRow supplies a valid set of limits that the tests of bad rows then spoil one field at a
// time or a few together. The lane passed to Lay has to outlive the row, since the row only points
// to its cracks.
constexpr float kEps = 1e-3f;

// Plain pointers in lane order, not owned. An empty list means that the placer laid nothing.
struct Row {
    std::vector<Crack*> cracks;
};

// Every call seeds a fresh generator, so two calls with the same seed differ only in what the
// placer and the lane bring along.
Row Lay(PavementPlacerExtra& placer, gameplay::Ground& lane, int32_t seed) {
    engine::Scene scene;
    engine::SceneObject& chunk = scene.CreateObject("Chunk");
    SeededRandom random(seed);
    Crack *first = nullptr, *last = nullptr;
    placer.CreateCracks(random, lane, chunk, 0.0f, 0.0f, first, last);
    Row row;
    // The walk includes the last crack and stops there, so it never follows a link out of the row.
    // A refused row leaves first null and the loop does not run.
    for (Crack* c = first; c; c = c == last ? nullptr : c->nextCrack()) row.cracks.push_back(c);
    // The scene and its chunk end with this function while the cracks live on in the lane, so
    // their references to scene objects are dropped first. The custom object stays, because it is
    // a template and the tests compare it.
    for (Crack* c : row.cracks) {
        c->chunkTransform.Reset();
        c->customSound.Reset();
        c->obstacle.Reset();
    }
    return row;
}

// All chances are 0, which leaves plain joints, so the length checks need no allowance for widened
// ones.
void VolcanoRow(PavementPlacerExtra& p) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    p.minPavingLength = 1.1f;
    p.maxPavingLength = 1.6f;
    p.totalLength = 15.0f;
    p.distanceBetweenCracksMax = 0.09f;
    p.chanceOfCoin = p.chanceOfGeyser = p.chanceOfTimer = 0.0f;
    // Out of order on purpose: the placer sorts them.
    p.objectSizes = {{1.45f, 1.0f, {engine::Resources::Load<engine::Template>("Level/Pavers/Lava/Grate")}},
                     {1.2f, 2.0f, {engine::Resources::Load<engine::Template>("Level/Pavers/Lava/Runes")}}};
}

}  // namespace

TEST(PavementPlacerExtra, ARowFitsItsLengthWithEverySlabDecoratedAtTheSizeOfItsClass) {
    for (int32_t seed : {1, 2, 3, 40, 977}) {
        PavementPlacerExtra p;
        VolcanoRow(p);
        gameplay::Ground lane;
        Row row = Lay(p, lane, seed);
        // A slab and its joint take at most 1.6 + 0.09 = 1.69, so eight of them reach only 13.52
        // and a row of 15 needs at least nine.
        ASSERT_GE(row.cracks.size(), 9u) << seed;
        EXPECT_NEAR(row.cracks.front()->localStartPoint, 0.0f, kEps);
        const Crack& last = *row.cracks.back();
        float end = last.localStartPoint + last.length;
        // The row leaves room for one closing joint: the last slab ends between the widest and the
        // narrowest joint short of 15, so the next row can follow on.
        EXPECT_LE(end, 15.0f - p.distanceBetweenCracks + 0.01f) << seed;
        EXPECT_GE(end, 15.0f - p.distanceBetweenCracksMax - 0.01f) << seed;
        for (size_t i = 0; i < row.cracks.size(); ++i) {
            const Crack& c = *row.cracks[i];
            // 1.325 is half way between the two classes, so each slab is judged by the nearer one.
            // A slab of 1.26 counts as 1.2 and its model is stretched by 1.26 / 1.2 = 1.05.
            float cls = c.length < 1.325f ? 1.2f : 1.45f;
            EXPECT_TRUE(PavementPlacerExtra::FitsInTolerance(c.length, cls))
                << seed << " slab " << i << " " << c.length;
            EXPECT_GE(c.length, p.minPavingLength - kEps);
            EXPECT_LE(c.length, p.maxPavingLength + kEps);
            ASSERT_NE(c.customObject, nullptr) << seed << " slab " << i;
            EXPECT_EQ(c.customObject->Name(), cls == 1.2f ? "Runes" : "Grate");
            EXPECT_NEAR(c.scale.z, c.length / cls, kEps) << "the model is scaled from its class's length";
            EXPECT_EQ(c.sfxTag, cls == 1.2f ? "PAVEMENT" : "METAL");
            if (i > 0) {
                // The gap runs from the end of the slab before to the start of this one. The first
                // slab has none before it and is left out.
                float joint = c.localStartPoint - (row.cracks[i - 1]->localStartPoint + row.cracks[i - 1]->length);
                EXPECT_GE(joint, p.distanceBetweenCracks - kEps) << seed << " joint " << i;
                EXPECT_LE(joint, p.distanceBetweenCracksMax + kEps) << seed << " joint " << i;
            }
            EXPECT_EQ(&lane.CrackAt(i), &c) << "in the lane, in order";
        }
    }
}

TEST(PavementPlacerExtra, TheSameGeneratorLaysTheSameRow) {
    PavementPlacerExtra p;
    VolcanoRow(p);
    gameplay::Ground a, b;
    // One placer lays both rows, so this also shows that the first leaves nothing behind in it
    // that changes the second.
    Row one = Lay(p, a, 12), two = Lay(p, b, 12);
    ASSERT_EQ(one.cracks.size(), two.cracks.size());
    for (size_t i = 0; i < one.cracks.size(); ++i) {
        EXPECT_EQ(one.cracks[i]->localStartPoint, two.cracks[i]->localStartPoint);
        EXPECT_EQ(one.cracks[i]->length, two.cracks[i]->length);
        EXPECT_EQ(one.cracks[i]->customObject, two.cracks[i]->customObject);
    }
}

// Sized slabs too: a row no number of them could fill is left out with one error, not laid until memory runs out.
TEST(PavementPlacerExtra, ARowThatCouldNeverBeFilledIsRefused) {
    // Each length defeats a plain loop in its own way: comparisons with NaN are false, infinity is
    // never reached, and 1e30 is finite but needs more slabs than memory holds.
    for (float total : {std::nanf(""), INFINITY, 1e30f}) {
        PavementPlacerExtra p;
        VolcanoRow(p);
        p.totalLength = total;
        gameplay::Ground lane;
        // Made before the row is laid and gone at the end of each pass, so every length has to log
        // exactly one error of its own.
        testing_support::ExpectLoggedErrors one(1);
        EXPECT_TRUE(Lay(p, lane, 5).cracks.empty()) << total;
    }
}

TEST(PavementPlacerExtra, RowsAuthoredWrongStillEnd) {
    struct Case {
        const char* what;
        std::vector<PavementPlacerExtra::ObjectSize> sizes;
        float min, max;
    };
    const Case cases[] = {
        {"no class near the shortest cell", {{1.45f, 1.0f, {}}}, 1.1f, 1.6f},
        {"no classes at all", {}, 1.1f, 1.6f},
        {"classes and limits of no length", {{0.0f, 0.0f, {}}}, 0.0f, 0.0f},
    };
    for (const auto& [what, sizes, min, max] : cases) {
        PavementPlacerExtra p;
        VolcanoRow(p);
        // The sizes replace the two good classes, so what is laid has no template to draw on and
        // comes out plain.
        p.objectSizes = sizes;
        p.minPavingLength = min;
        p.maxPavingLength = max;
        // A pattern list of nothing but a missing pattern lays no pattern.
        p.chanceOfPattern = 1.0f;
        p.patternList = {nullptr};
        gameplay::Ground lane;
        Row row = Lay(p, lane, 5);
        EXPECT_FALSE(row.cracks.empty()) << what;
        // Slabs of 1.1 fill 15 with about 14, so 40 is a generous limit that still catches a row
        // that fails to end, such as one of slabs with no length.
        EXPECT_LT(row.cracks.size(), 40u) << what;
        for (const Crack* c : row.cracks) EXPECT_EQ(c->customObject, nullptr) << what << ": no template, a plain slab";
    }
}

TEST(PavementPattern, SpansHalfItsPiecesWithTheMarginOfAnEvenPatternOnASlab) {
    // Pieces alternate between slab and joint, so two make one crack and an odd one rounds up: 3
    // gives 2, and 1 gives 1. Four that start on a joint give 2, while four that start on a slab
    // give 4. An empty pattern spans 0.
    const struct {
        size_t pieces;
        bool startOnPaver;
        int32_t cracks;
    } cases[] = {{4, true, 4}, {4, false, 2}, {3, true, 2}, {3, false, 2}, {1, false, 1}, {0, false, 0}};
    for (const auto& [pieces, onPaver, cracks] : cases) {
        PavementPattern pattern;
        pattern.startOnPaver = onPaver;
        pattern.pieceList.resize(pieces);
        EXPECT_EQ(pattern.NumOfCracks(), cracks) << pieces << (onPaver ? " on a slab" : " on a joint");
    }
}

// The shipped slabs that give way: shortest first, each breaking into tiles that crumble one after another and then
// its bed, with a sound for the wobble and one for the fall played from its own "Audio".
TEST(TimedPaverHelper, ShippedSlabsBreakIntoTilesThenTheirBedAndSoundTheirWobbleAndFall) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    GlobalReferences* refs = GlobalReferences::Instance();
    ASSERT_NE(refs, nullptr);
    ASSERT_GE(refs->timedPavementObject.size(), 2u);
    engine::Scene scene;
    // Starting from 0 also demands that the first slab has a length above 0. The comparison is
    // strict, so two slabs of equal length fail.
    float previous = 0.0f;
    for (size_t i = 0; i < refs->timedPavementObject.size(); ++i) {
        const auto* t = refs->timedPavementObject[i]->Root().GetComponent<gameplay::TimedPaverHelper>();
        ASSERT_NE(t, nullptr) << i;
        EXPECT_GT(t->lengthOfPaver, previous) << "shortest first";
        previous = t->lengthOfPaver;
        ASSERT_EQ(t->indexCount(), 2) << "tiles, then the bed";
        const auto& tiles = t->GetPieces(0);
        ASSERT_GE(tiles.size(), 2u);
        for (size_t j = 0; j < tiles.size(); ++j) {
            EXPECT_NE(tiles[j].mesh, nullptr);
            // Tiles are placed from the slab's near end, so each centre has to lie strictly
            // between 0 and the slab's length.
            EXPECT_GT(tiles[j].position.z, 0.0f);
            EXPECT_LT(tiles[j].position.z, t->lengthOfPaver);
            if (j > 0) {
                EXPECT_GT(tiles[j].position.z, tiles[j - 1].position.z) << "they crumble from the near end";
            }
        }
        EXPECT_EQ(t->GetPieces(1).size(), 1u);

        gameplay::Crack& c = *gameplay::Crack::GetNewCrack();
        c.ResetCrack(false);  // As the paving hands it over.
        c.timedPaverIndex = static_cast<int32_t>(i);
        const engine::SceneObject* audio = t->Owner().Find("Audio");
        ASSERT_NE(audio, nullptr);
        // The sound object is copied into the scene, so the clips are set on the copy and the
        // shared template stays as it was loaded.
        c.customSound = &scene.Instantiate(*audio);
        auto* source = c.customSound->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        // Collapse starts the wobble and chooses its clip at once; the clip of the fall comes
        // later from UpdateCollision.
        c.Collapse();
        EXPECT_NE(std::find(t->wobbleSounds.begin(), t->wobbleSounds.end(), source->Clip()), t->wobbleSounds.end());
        // Half the offset is left before the fall, so the next update is already inside the span
        // in which the fall's sound is due, with no need to run frames.
        c.collapsePaverAtTime = engine::Time::time + refs->timedPaverTimeToOffsetSound / 2.0f;  // Falls very soon.
        c.UpdateCollision();
        EXPECT_NE(std::find(t->collapseSounds.begin(), t->collapseSounds.end(), source->Clip()),
                  t->collapseSounds.end());
        // The crack refers to a sound object of the scene, so it is given back while the scene
        // still exists.
        gameplay::Crack::Destroy(&c);
    }
}
