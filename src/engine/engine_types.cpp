/*
 * Fills the shared type registry with the engine's objects, assets, components and widgets, and
 * tells the resource system which function loads which file extension. Everything happens in one
 * function, grouped by area: scene, audio, physics, rendering, interface, particles and animation,
 * then the loaders. A new engine type needs its line here to be known to the registry under a
 * name.
 */
#include "engine/engine_types.h"
#include "engine/ui/pointer_target.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_loop.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/shape_model.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"

namespace engine {

void RegisterEngineTypes() {
    // The registry is one shared object, so these entries outlast the call. The quoted string is
    // the registered name and does not follow a rename of the C++ class.
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<SceneObject>("SceneObject");
    r.Register<Template>("Template");

    r.Register<AudioClip>("AudioClip");
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
    r.Register<MusicLoop>("MusicLoop");

    r.Register<RigidBody>("RigidBody");
    r.Register<Collider>("Collider");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<Joint>("Joint");
    r.Register<WheelCollider>("WheelCollider");

    // Each pair ties a text name to an enumerator's number, so "DepthOnly" stands for 1. The
    // numbers are written by hand: reordering the enum means changing them here too. The names go
    // in ahead of the type registered next, ready if its description looks them up.
    SetEnumNames<ClearMode>({{"Color", 0}, {"DepthOnly", 1}, {"None", 2}});
    r.Register<Camera>("Camera");
    r.Register<PointerTarget>("PointerTarget");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<RenderSettings>("RenderSettings");
    r.Register<Mesh>("Mesh");
    r.Register<ShapeModel>("ShapeModel");
    r.Register<Material>("Material");
    r.Register<Texture>("Texture");
    r.Register<RenderTexture>("RenderTexture");

    r.Register<FlatCanvas>("FlatCanvas");
    r.Register<FlatWidget>("FlatWidget");
    r.Register<FlatPanel>("FlatPanel");
    SetEnumNames<FlatText::Align>({{"Left", 0}, {"Center", 1}, {"Right", 2}});
    r.Register<FlatText>("FlatText");
    r.Register<FlatButton>("FlatButton");
    r.Register<FlatSlider>("FlatSlider");
    r.Register<FlatTextField>("FlatTextField");
    r.Register<FlatScrollList>("FlatScrollList");
    r.Register<FlatToast>("FlatToast");
    SetEnumNames<ParticleShape>({{"Quad", 0}, {"Streak", 1}, {"Wings", 2}, {"Puff", 3}});
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<AnimationClip>("AnimationClip");
    r.Register<Animator>("Animator");

    // Loaders are chosen by extension, apart from the type names above. Images have two routes:
    // ".png" goes to LoadTexture and ".texture" to LoadAuthoredTexture.
    Resources::RegisterLoader(".ogg", &AudioClip::Load);
    Resources::RegisterLoader(".model", LoadShapeModel);
    Resources::RegisterLoader(".material", LoadMaterial);
    Resources::RegisterLoader(".png", LoadTexture);
    Resources::RegisterLoader(".texture", LoadAuthoredTexture);
    Resources::RegisterLoader(".anim", &AnimationClip::Load);
}

}  // namespace engine
