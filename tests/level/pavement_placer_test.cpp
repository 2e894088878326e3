// A row of paving: cut into cells that fill it exactly, stretched around widened joints, and safe with rows
// authored wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "level/pavement_placer.h"
#include "test_support.h"

using gameplay::Crack;
using gameplay::Ground;
using level::PavementPlacer;

namespace {

constexpr float kEps = 1e-3f;

struct Row {
    std::vector<Crack*> cracks;
    float end = 0.0f;  ///< Where the last joint after the row would end.
};

Row Lay(PavementPlacer& placer, Ground& lane, int32_t seed, float start = 0.0f) {
    engine::Scene scene;
    engine::SceneObject& chunk = scene.CreateObject("Chunk");
    SeededRandom random(seed);
    Crack *first = nullptr, *last = nullptr;
    placer.CreateCracks(random, lane, chunk, start, 0.0f, first, last);
    Row row;
    for (Crack* c = first; c; c = c == last ? nullptr : c->nextCrack()) row.cracks.push_back(c);
    // The chunk goes with this scene; the cracks keep their own copy of the lines.
    for (Crack* c : row.cracks) c->chunkTransform.Reset();
    if (last) row.end = last->maxPos() + last->length + placer.distanceBetweenCracks;
    return row;
}

void Limits(PavementPlacer& p, float lo, float hi, float total) {
    p.minPavingLength = lo;
    p.maxPavingLength = hi;
    p.totalLength = total;
    p.chanceOfCoin = 0.0f;
    p.chanceOfTNT = 0.0f;
}

}  // namespace

TEST(PavementPlacer, ARowFillsItsLengthExactlyWithCellsInItsLimits) {
    for (int32_t seed : {1, 2, 3, 40, 977}) {
        PavementPlacer p;
        Limits(p, 1.1f, 1.6f, 15.0f);
        Ground lane;
        Row row = Lay(p, lane, seed, 30.0f);
        ASSERT_FALSE(row.cracks.empty());
        EXPECT_NEAR(row.cracks.front()->maxPos(), 30.0f, kEps) << seed;
        EXPECT_NEAR(row.end, 45.0f, kEps) << "slabs and joints end where the row does: " << seed;
        // Cells are cut until less than the shortest would be left, so the stretch that closes the row changes
        // their lengths by less than the shortest cell's share of the row.
        const float shortest = 1.1f * 15.0f / (15.0f + 1.1f), longest = 1.6f * 15.0f / (15.0f - 1.1f);
        for (size_t i = 0; i < row.cracks.size(); ++i) {
            const Crack& c = *row.cracks[i];
            float cell = c.length + p.distanceBetweenCracks;
            EXPECT_GE(cell, shortest - kEps) << seed << " cell " << i;
            EXPECT_LE(cell, longest + kEps) << seed << " cell " << i;
            EXPECT_EQ(&lane.CrackAt(i), &c) << "in the lane, in order";
            if (i > 0) {
                EXPECT_NEAR(c.maxPos() - c.minPos(), p.distanceBetweenCracks, kEps);
            }
        }
    }
}

TEST(PavementPlacer, AnExplosiveJointWidensWithoutMovingTheRowsEnd) {
    PavementPlacer p;
    Limits(p, 1.1f, 1.6f, 15.0f);
    p.chanceOfTNT = 1.0f;  // Every joint after the first.
    Ground lane;
    Row row = Lay(p, lane, 5);
    ASSERT_GE(row.cracks.size(), 3u);
    EXPECT_EQ(row.cracks[0]->crackType, Crack::CrackType::NORMAL) << "not on the first joint unless allowed";
    for (size_t i = 1; i < row.cracks.size(); ++i) {
        EXPECT_EQ(row.cracks[i]->crackType, Crack::CrackType::EXPLOSIVE) << i;
        EXPECT_NEAR(row.cracks[i]->maxPos() - row.cracks[i]->minPos(), p.distanceBetweenCracks + 0.65f, kEps) << i;
    }
    EXPECT_NEAR(row.end, 15.0f, kEps) << "the slabs shrink to make room";
}

TEST(PavementPlacer, AConsistentRowHasTheSameNumberOfSlabsEveryTime) {
    for (int32_t seed : {1, 8, 21}) {
        PavementPlacer p;
        Limits(p, 0.95f, 1.05f, 15.0f);
        p.ensureConsistentNumberOfCracks = true;
        Ground lane;
        Row row = Lay(p, lane, seed);
        EXPECT_EQ(row.cracks.size(), 15u) << seed;
        EXPECT_NEAR(row.end, 15.0f, kEps) << seed;
    }
}

TEST(PavementPlacer, TheSameGeneratorLaysTheSameRow) {
    PavementPlacer p;
    Limits(p, 1.0f, 1.7f, 15.0f);
    p.chanceOfCoin = 0.3f;
    p.chanceOfTNT = 0.1f;
    auto lines = [&]() {
        Ground lane;
        std::vector<float> out;
        for (Crack* c : Lay(p, lane, 12).cracks) {
            out.push_back(c->maxPos());
            out.push_back(static_cast<float>(c->crackType));
        }
        return out;
    };
    EXPECT_EQ(lines(), lines());
}

// A row that no number of slabs could fill would be laid until the memory ran out: it is left out, with one error.
TEST(PavementPlacer, ARowThatCouldNeverBeFilledIsRefused) {
    const struct {
        float total;
        bool consistent;
    } cases[] = {{std::nanf(""), false}, {INFINITY, false}, {1e30f, false}, {1e30f, true}, {-INFINITY, true}};
    for (const auto& [total, consistent] : cases) {
        PavementPlacer p;
        Limits(p, 1.0f, 1.5f, total);
        p.ensureConsistentNumberOfCracks = consistent;
        Ground lane;
        testing_support::ExpectLoggedErrors one(1);
        EXPECT_TRUE(Lay(p, lane, 1).cracks.empty()) << total << " " << consistent;
        EXPECT_EQ(lane.CrackCount(), 0u);
    }
    PavementPlacer p;
    Limits(p, 1.0f, 1.5f, 15.0f);
    Ground lane;
    EXPECT_FALSE(Lay(p, lane, 1).cracks.empty()) << "an ordinary row is laid";
}

TEST(PavementPlacer, RowsAuthoredWrongStillEnd) {
    {
        PavementPlacer p;  // Cells of no length: the row stops after one.
        Ground lane;
        EXPECT_EQ(Lay(p, lane, 1).cracks.size(), 1u);
    }
    {
        PavementPlacer p;
        Limits(p, 0.0f, 0.0f, 15.0f);
        p.ensureConsistentNumberOfCracks = true;
        Ground lane;
        EXPECT_EQ(Lay(p, lane, 1).cracks.size(), 1u);
    }
    {
        PavementPlacer p;
        Limits(p, 1.0f, 1.5f, 15.0f);
        p.minPresents = 3;  // More at least than at most: the least.
        p.maxPresents = 2;
        Ground lane;
        Row row = Lay(p, lane, 3);
        int presents = 0;
        for (Crack* c : row.cracks) presents += c->isPresentPaver();
        EXPECT_EQ(presents, 3);
    }
}
