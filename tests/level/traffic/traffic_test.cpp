// Traffic: cars come down the feeder road, wait at the crossing, cross, run up the main road and are released;
// they run over a player standing in their way, and ten minutes of them never tip over or jam for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure_fixture.h"
#include "level/careful_walker.h"
#include "level/pooled_asset_spawner.h"
#include "level/traffic/car.h"
#include "level/traffic/car_controller.h"

using Death = gameplay::BiPed::DeathType;

namespace {

constexpr float kFacingDown = 180.0f;   // Degrees about up: facing -z, down the feeder road.
constexpr float kFacingAcross = 90.0f;  // Facing +x, along the cross road.

constexpr uint64_t kTrafficSeed = 7;

class Traffic : public gameplay_test::FigureFixture {
protected:
    void SetUp() override {
        // Cars draw their kind and pace from the unseeded source; a fixed seed makes each run of a test the same.
        engine::Random::Seed(kTrafficSeed);
        FigureFixture::SetUp();
        // The roads: wide and long, level with the slabs' foot.
        engine::SceneObject& road = engine.CurrentScene().CreateObject("Road");
        road.SetLocalPosition(engine::Vec3(-10.0f, -0.5f, 60.0f));
        road.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(40.0f, 1.0f, 220.0f));
        ASSERT_TRUE(game->carsRoot);
    }
    Car& Spawn(const char* kind, const engine::Vec3& at, float yaw) {
        auto* t = engine::Resources::Load<engine::Template>(std::string("Vehicles/") + kind);
        EXPECT_NE(t, nullptr) << kind;
        engine::SceneObject& car = engine.CurrentScene().Instantiate(
            t->Root(), game->carsRoot.Get(), at, engine::math::Euler(engine::Vec3(0.0f, yaw, 0.0f)));
        return *car.GetComponent<Car>();
    }
    static float UpY(const Car& car) { return car.Owner().Up().y; }
};

TEST_F(Traffic, ACarDrivesTheFeederRoadTakesBothCornersAndIsReleasedUpTheMainRoad) {
    // Chunk 0: its crossing is at z 8 and the corners turn about z 10.
    engine::Ref<Car> car = &Spawn("Hatchback", engine::Vec3(Car::kFeederRoadX, 0.0f, 12.0f), kFacingDown);
    bool crossed = false, onMainRoad = false;
    float worstUp = 1.0f, worstOffMainRoad = 0.0f, worstOffCrossRoad = 0.0f;
    int steps = 0;
    for (; car && steps < 60 * 60; ++steps) {
        Step(false);
        if (!car) break;
        engine::Vec3 p = car->Owner().Position();
        worstUp = std::min(worstUp, UpY(*car));
        engine::Vec3 front = car->GetComponent<CarController>()->FrontAxisCenter();
        if (!crossed && car->hasDecidedToCrossCrossing()) {
            // The road was clear, so it went at once, but only from the halt line.
            EXPECT_GE(front.x, Car::crossingHaltPosition - 0.2f);
            EXPECT_NEAR(p.z, 8.0f, 1.0f) << "on the cross road's line";
            crossed = true;
        }
        if (p.x > -20.0f && p.x < -6.0f) worstOffCrossRoad = std::max(worstOffCrossRoad, std::abs(p.z - 8.0f));
        if (car->isOnMainRoad) {
            onMainRoad = true;
            // Out of the second corner it settles onto the main road's line, driving with the walker.
            if (p.z > 16.0f) {
                worstOffMainRoad = std::max(worstOffMainRoad, std::abs(p.x - Car::MainRoadXPos));
                EXPECT_GT(car->Owner().Forward().z, 0.95f);
            }
        }
    }
    EXPECT_TRUE(crossed);
    EXPECT_LT(worstOffCrossRoad, 1.5f) << "out of the first corner onto the cross road";
    EXPECT_TRUE(onMainRoad);
    // The widest kind swings out of the corner a little further than the others before it settles.
    EXPECT_LT(worstOffMainRoad, 0.75f);
    EXPECT_GT(worstUp, 0.9f) << "never tips";
    EXPECT_FALSE(car) << "released once 20 beyond the camera";
    EXPECT_LT(steps, 60 * 40);
}

TEST_F(Traffic, ACarThatFallsOffTheRoadsIsReleasedWhereverItIs) {
    // Beyond the far end of the roads (z 170), on each stretch a car can be on before the main road: left falling,
    // such a car would never go back to its pool, and a long walk would pile them up.
    const struct {
        const char* stretch;
        engine::Vec3 at;
        float yaw;
    } cases[] = {
        {"feeder road", {Car::kFeederRoadX, 0.0f, 200.0f}, kFacingDown},
        {"cross road", {-12.0f, 0.0f, 188.0f}, kFacingAcross},
    };
    for (const auto& [stretch, at, yaw] : cases) {
        engine::Ref<Car> car = &Spawn("Hatchback", at, yaw);
        for (int i = 0; i < 60 * 2 && car; ++i) Step(false);
        EXPECT_FALSE(car) << stretch;
    }
}

TEST_F(Traffic, ACarWaitsFiveSecondsForAPlayerOnTheCrossingThenRunsThemOver) {
    // The figure stands on chunk 0's crossing, at z 8.
    standZ = 8.0f;
    Rebuild({kBehind, 1.2f, 1.3f});
    engine::Ref<Car> car = &Spawn("Taxi", engine::Vec3(-12.0f, 0.0f, 8.0f), kFacingAcross);
    float waitedFrom = -1.0f, decidedAt = -1.0f;
    for (int i = 0; i < 60 * 15 && car && !legs().hasFallenOver(); ++i) {
        Step(false);
        if (waitedFrom < 0.0f && car->hasStoppedAtCrossingForPlayerForTime > 0.0f) waitedFrom = engine::Time::time;
        if (decidedAt < 0.0f && car->hasDecidedToCrossCrossing()) decidedAt = engine::Time::time;
    }
    ASSERT_GE(waitedFrom, 0.0f) << "the player on the crossing held the car";
    ASSERT_GE(decidedAt, 0.0f);
    EXPECT_NEAR(decidedAt - waitedFrom, 5.0f, 0.1f);
    for (int i = 0; i < 60 * 5 && !legs().hasFallenOver(); ++i) Step(false);
    EXPECT_EQ(legs().deathType(), Death::HitByCar);
    EXPECT_NE(legs().wasHitByCarAtPoint, engine::Vec3(0.0f)) << "where it struck, for the death camera";
    EXPECT_FALSE(legs().pelvis()->isKinematic()) << "the blow throws the body";
}

TEST_F(Traffic, OnlyTheLegsAreRunOver) {
    const struct {
        const gameplay::CharacterSlice* slice;
        bool dies;
    } cases[] = {{&legs(), true}, {&figure->body(), false}, {&figure->head(), false}};
    for (const auto& [slice, dies] : cases) {
        ASSERT_FALSE(slice->bodies().empty());
        for (const auto& body : slice->bodies()) {
            auto* collider = body->Owner().GetComponentInChildren<engine::Collider>();
            ASSERT_NE(collider, nullptr) << body->name();
            EXPECT_EQ(legs().ShouldCharacterDieIfColliderIsHitByCar(*collider), dies) << body->name();
        }
    }
}

TEST_F(Traffic, TenMinutesOfTrafficNeverTipsOverOrJamsForGood) {
    constexpr int kSteps = 60 * 60 * 10;
    constexpr int kFeederEvery = 60 * 5;
    constexpr int kMainRoadEvery = 60 * 7;
    const char* kinds[] = {"Hatchback", "Van", "Taxi"};
    const float feederZ[] = {12.0f, 27.0f, 42.0f};  // Three chunks' feeder spawns, each in its chunk's local 10-15.
    int spawned = 0, released = 0, longestLife = 0;
    float worstUp = 1.0f, longestStall = 0.0f;
    struct Driving {
        engine::Ref<Car> car;
        int born;
    };
    std::vector<Driving> cars;
    auto clear = [&](const engine::Vec3& at) {
        for (const auto& c : cars)
            if (c.car && glm::distance(c.car->Owner().Position(), at) < 7.0f) return false;
        return true;
    };
    for (int step = 0; step < kSteps; ++step) {
        if (step % kFeederEvery == 0) {
            engine::Vec3 at(Car::kFeederRoadX, 0.0f, feederZ[(step / kFeederEvery) % 3]);
            if (clear(at)) cars.push_back({&Spawn(kinds[spawned++ % 3], at, kFacingDown), step});
        }
        if (step % kMainRoadEvery == 0) {
            engine::Vec3 at(Car::MainRoadXPos, 0.0f, -25.0f);
            if (clear(at)) cars.push_back({&Spawn(kinds[spawned++ % 3], at, 0.0f), step});
        }
        Step(false);
        for (auto it = cars.begin(); it != cars.end();) {
            if (!it->car) {
                ++released;
                it = cars.erase(it);
                continue;
            }
            const Car& c = *it->car;
            longestLife = std::max(longestLife, step - it->born);
            worstUp = std::min(worstUp, UpY(c));
            longestStall = std::max(longestStall, c.timeStuckAtLowSpeed);
            ++it;
        }
        ASSERT_FALSE(legs().hasFallenOver()) << "a car strayed onto the pavement at step " << step;
    }
    EXPECT_GT(worstUp, 0.7f) << "no car ever capsized";
    EXPECT_LT(longestStall, 10.0f) << "none stalled long enough to be given up";
    EXPECT_LT(longestLife, 60 * 60) << "every car got through within a minute";
    EXPECT_GE(released, spawned - 6) << "traffic kept flowing: " << released << " of " << spawned;
    EXPECT_GT(spawned, 150);
}

}  // namespace

TEST_F(Traffic, ACarefulWalkerKeepsOffTheCrossingWhileACarGoesOverIt) {
    // The figure comes up to chunk 0's crossing at z 8 as a car sets off across it.
    standZ = 4.0f;
    Rebuild({kBehind, 1.2f, 1.25f, 1.3f, 1.2f, 1.4f, 1.25f, 1.3f, 1.2f, 1.3f});
    engine::Ref<Car> car = &Spawn("Van", engine::Vec3(-5.0f, 0.0f, 8.0f), kFacingAcross);
    level::CarefulWalker walker(legs(), *lane);
    bool passed = false;
    for (int i = 0; i < 60 * 20 && walker.StepsTaken() < 6 && !legs().hasFallenOver(); ++i) {
        Step(walker.Decide());
        if (!car) continue;
        float x = car->Owner().Position().x;
        if (x > 2.5f) passed = true;
        if (x < -2.0f || x > 2.0f) continue;
        // While it is over the pavement no foot of the walker is on its path.
        for (const auto& f : legs().feet()) EXPECT_FALSE(std::abs(f->solePos().z - 8.0f) < 1.5f) << f->solePos().z;
    }
    EXPECT_TRUE(passed) << "the car went over";
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_EQ(walker.StepsTaken(), 6) << "and the walker went on after it";
}

TEST_F(Traffic, ACarefulWalkerJustShortOfTheCrossingLetsACarThatSetOffGoFirst) {
    // Both feet in the walker's margin before chunk 0's crossing at z 8, but short of where a car looks for a player
    // (8 - 2): the van sets off, and the walker must not step out in front of it.
    standZ = 5.75f;
    Rebuild({kBehind, 1.2f, 1.25f, 1.3f, 1.2f, 1.4f, 1.25f, 1.3f, 1.2f, 1.3f});
    ASSERT_FALSE(legs().AreFeetWithinRegion(6.0f, 10.0f)) << "the van does not see the walker on its crossing";
    engine::Ref<Car> car = &Spawn("Van", engine::Vec3(-5.0f, 0.0f, 8.0f), kFacingAcross);
    level::CarefulWalker walker(legs(), *lane);
    bool passed = false;
    for (int i = 0; i < 60 * 20 && walker.StepsTaken() < 6 && !legs().hasFallenOver(); ++i) {
        Step(walker.Decide());
        if (car && car->Owner().Position().x > 2.5f) passed = true;
    }
    EXPECT_NE(legs().deathType(), Death::HitByCar);
    EXPECT_TRUE(passed) << "the van went over";
    EXPECT_EQ(walker.StepsTaken(), 6) << "and the walker went on after it";
}

// A car spawned with an end over nothing tips onto its road's edge and sticks there until its chunk goes. The main
// road runs on through every chunk, but a side road is its own chunk's: every spawner off the main road starts even
// the longest vehicle wholly on a road box of its own chunk, at either end of its spawn line.
TEST(TrafficContent, EveryCarStartsWhollyOnItsChunksRoad) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    float halfLength = 0.0f;
    for (const char* kind : {"Car", "Hatchback", "Taxi", "Van"}) {
        const auto* t = engine::Resources::Load<engine::Template>(std::string("Vehicles/") + kind);
        ASSERT_NE(t, nullptr) << kind;
        const auto* box = t->Root().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << kind;
        halfLength = std::max(halfLength, 0.5f * box->Size().z * t->Root().LocalScale().z);
    }
    constexpr float kOnTheGround = 0.1f;  // How near y 0 a box's top must be to carry a car.
    int spawners = 0;
    const std::filesystem::path chunks = std::filesystem::path(WENDLE_ASSET_DIR) / "Level/Chunks";
    for (const auto& file : std::filesystem::recursive_directory_iterator(chunks)) {
        if (file.path().extension() != ".json") continue;
        std::string path = std::filesystem::relative(file.path(), WENDLE_ASSET_DIR).replace_extension().string();
        const auto* chunk = engine::Resources::Load<engine::Template>(path);
        ASSERT_NE(chunk, nullptr) << path;
        std::vector<level::PooledAssetSpawner*> found;
        chunk->Root().GetComponentsInChildren(found, true);
        std::vector<engine::BoxCollider*> boxes;
        chunk->Root().GetComponentsInChildren(boxes, true);
        auto carried = [&](const engine::Vec3& p) {
            for (const engine::BoxCollider* b : boxes) {
                const engine::SceneObject& o = b->Owner();
                engine::Vec3 local = o.InverseTransformPoint(p);
                engine::Vec3 lo = b->Center() - 0.5f * b->Size(), hi = b->Center() + 0.5f * b->Size();
                float top = o.TransformPoint({local.x, hi.y, local.z}).y;
                if (local.x >= lo.x && local.x <= hi.x && local.z >= lo.z && local.z <= hi.z &&
                    std::abs(top) < kOnTheGround)
                    return true;
            }
            return false;
        };
        for (const level::PooledAssetSpawner* spawner : found) {
            const engine::SceneObject& o = spawner->Owner();
            bool sideRoad = o.Position().x < Car::MainRoadXPos - 1.0f;
            if (spawner->spawnIn != level::PooledAssetSpawner::SpawnIn::Cars || !sideRoad) continue;
            ++spawners;
            for (float end : {-1.0f, 1.0f})
                for (float along : {-halfLength, halfLength}) {
                    engine::Vec3 at = spawner->bounds.center + end * spawner->bounds.extents;
                    engine::Vec3 p = o.TransformPoint(at + engine::Vec3(0.0f, 0.0f, along));
                    EXPECT_TRUE(carried(p))
                        << path << "/" << o.Name() << ": nothing under (" << p.x << ", " << p.z << ")";
                }
        }
    }
    EXPECT_GT(spawners, 0) << "the street has side-road traffic";
}
