/*
 * Connects the joints of the paving to their obstacles. Install hooks this code into the paving
 * and the cracks; from then on the paving obtains an obstacle through Take, and a crack's calls
 * are passed on to the obstacle its holder object carries. The driver on that holder also steps
 * the obstacle every frame and physics step, until Release gives the obstacle back and destroys
 * the holder.
 */
#include "level/obstacles/obstacle_driver.h"

#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/crack.h"
#include "gameplay/joint_obstacles.h"
#include "level/obstacles/obstacle_object.h"
#include "level/pavement_placer.h"

namespace {

/// What a crack asks of its joint's obstacle, answered by the obstacle its driver holds.
class DrivenObstacles final : public gameplay::JointObstacles {
public:
    void Release(gameplay::Crack& crack) override { ObstacleDriver::Release(crack); }
    void Fill(gameplay::Crack& crack) override {
        // A joint without an obstacle is an ordinary case: Of gives nullptr and the call does
        // nothing, here and in the calls below.
        if (ObstacleObject* o = ObstacleDriver::Of(crack)) o->Fill();
    }
    void Open(gameplay::Crack& crack) override {
        if (ObstacleObject* o = ObstacleDriver::Of(crack)) o->isFilled = false;
    }
    void SteppedOn(gameplay::Crack& crack, gameplay::Foot& foot) override {
        if (ObstacleObject* o = ObstacleDriver::Of(crack)) o->SteppedOn(foot);
    }
    void SteppedOff(gameplay::Crack& crack, gameplay::Foot& foot) override {
        if (ObstacleObject* o = ObstacleDriver::Of(crack)) o->SteppedOff(foot);
    }
};

// The cracks keep a bare pointer to this object, so it has static lifetime; it holds no state of
// its own.
DrivenObstacles drivenObstacles;

}  // namespace

void ObstacleDriver::Describe(engine::Type<ObstacleDriver>&) {}

void ObstacleDriver::Install() {
    level::PavementPlacer::getNewObstacle = &ObstacleDriver::Take;
    gameplay::Crack::obstacles = &drivenObstacles;
}

engine::SceneObject* ObstacleDriver::Take(const std::string& kind, SeededRandom& random, gameplay::Crack& parent) {
    ObstacleObject* o = ObstacleObject::GetNewObstacle(kind, random);
    o->parentCrack = &parent;
    engine::SceneObject* chunk = parent.chunkTransform.Get();
    engine::Scene* scene = chunk ? chunk->GetScene() : nullptr;
    // Without a chunk, or with one that is in no scene, the holder goes into the current scene;
    // with no scene at all there is no holder.
    if (!scene && engine::Engine::Exists()) scene = &engine::Engine::Instance().CurrentScene();
    if (!scene) return nullptr;
    engine::SceneObject& holder = scene->CreateObject("Obstacle", chunk);
    holder.AddComponent<ObstacleDriver>().obstacle = o;
    // A kind without a visual stays quiet: its first frame says so once.
    if (o->info && o->info->visual) o->visual = &scene->Instantiate(o->info->visual->Root(), &holder);
    return &holder;
}

void ObstacleDriver::Release(gameplay::Crack& crack) {
    engine::SceneObject* holder = crack.obstacle.Get();
    // A crack whose joint is plain has no holder, so releasing it is a no-op.
    if (!holder) return;
    if (ObstacleDriver* driver = holder->GetComponent<ObstacleDriver>()) {
        ObstacleObject::ReleaseObstacle(driver->obstacle);
        // Cleared because the obstacle has been handed back: should the driver still be stepped or
        // asked through Of, it finds nothing instead of an obstacle that may be serving another
        // joint.
        driver->obstacle = nullptr;
    }
    if (engine::Scene* scene = holder->GetScene()) scene->Destroy(*holder);
}

ObstacleObject* ObstacleDriver::Of(const gameplay::Crack& crack) {
    const engine::SceneObject* holder = crack.obstacle.Get();
    const ObstacleDriver* driver = holder ? holder->GetComponent<ObstacleDriver>() : nullptr;
    return driver ? driver->obstacle : nullptr;
}

void ObstacleDriver::OnFrame() {
    if (obstacle) obstacle->FrameWork();
}

void ObstacleDriver::OnPhysicsStep() {
    if (obstacle) obstacle->PhysicsStepWork();
}
