#include "engine/engine_types.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<SceneObject>("SceneObject");
    r.Register<RigidBody>("RigidBody");
    r.Register<Collider>("Collider");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<Joint>("Joint");
}

}  // namespace engine
