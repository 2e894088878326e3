#include "engine/engine_types.h"

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<SceneObject>("SceneObject");
    r.Register<Template>("Template");
    r.Register<AudioClip>("AudioClip");
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
    r.Register<MusicLoop>("MusicLoop");

    Resources::RegisterLoader(".ogg", &AudioClip::Load);
}

}  // namespace engine
