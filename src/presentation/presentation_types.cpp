#include "presentation/presentation_types.h"

#include "engine/scene/type.h"
#include "presentation/main_camera.h"
#include "presentation/sound_collection.h"

void RegisterPresentationTypes() {
    engine::SetEnumNames<AudioMixerType>({{"UI", 0}, {"Foley", 1}, {"VO", 2}, {"Vehicle", 3}, {"Music", 4}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<MainCamera>("MainCamera");
    r.Register<FieldOfViewSetter>("FieldOfViewSetter");
    r.Register<NightLight>("NightLight");
    r.Register<RandomSoundCollection>("RandomSoundCollection");
    r.Register<AudioRolloff>("AudioRolloff");
    r.Register<AnimatedSoundEvents>("AnimatedSoundEvents");
    r.Register<AnimationEvents>("AnimationEvents");
    r.Register<SoundResources>("SoundResources");
}
