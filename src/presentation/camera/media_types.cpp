/*
 * Fills the engine's type registry and enum name tables for the camera, capture and sound types,
 * so it has to run before anything looks these types up by name. Each registration ties a C++ type
 * to a string literal, and each enum table ties strings to numbers. Nothing here derives one from
 * the other, so both sides have to be kept in step by hand.
 */
#include "presentation/camera/media_types.h"

#include "engine/scene/type.h"
#include "presentation/camera/lag_to_transform.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "presentation/capture/recorder.h"
#include "presentation/sound/play_music_with_steps.h"
#include "presentation/sound/sound_collection.h"

void RegisterMediaTypes() {
    engine::SetEnumNames<AudioMixerType>({{"UI", 0}, {"Foley", 1}, {"VO", 2}, {"Vehicle", 3}, {"Music", 4}});
    engine::SetEnumNames<LagToTransform::Mode>(
        {{"PositionAndRotation", 0}, {"PositionOnly", 1}, {"PositionAndLookAt", 2}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    // The registered name is a literal of its own: renaming the C++ class leaves it unchanged, and
    // changing the literal changes the name that lookups must use.
    r.Register<MainCamera>("MainCamera");
    r.Register<FieldOfViewSetter>("FieldOfViewSetter");
    r.Register<LagToTransform>("LagToTransform");
    r.Register<PositionInFrontOfCamera>("PositionInFrontOfCamera");
    // The numbers repeat the values of the `CameraType` enum, for example PauseMenu is 9 in both.
    // A new enumerator needs an entry here with the same value.
    engine::SetEnumNames<PositionInFrontOfCamera::CameraType>({{"Main", 0},
                                                               {"Menu", 1},
                                                               {"LauncherSelect", 2},
                                                               {"CharacterSelect", 3},
                                                               {"CharacterPieceUnlocked", 4},
                                                               {"Tutorial", 5},
                                                               {"CharacterSetsSelect", 6},
                                                               {"CheckpointStart", 7},
                                                               {"StartupCamera", 8},
                                                               {"PauseMenu", 9},
                                                               {"WorldSelect", 10},
                                                               {"StickerEditor", 11},
                                                               {"BadgeSelect", 12}});
    r.Register<reelix::Recorder>("Recorder");
    r.Register<PlayMusicWithSteps>("PlayMusicWithSteps");
    r.Register<RandomSoundCollection>("RandomSoundCollection");
    r.Register<AudioRolloff>("AudioRolloff");
    r.Register<AnimatedSoundEvents>("AnimatedSoundEvents");
    r.Register<AnimationEvents>("AnimationEvents");
    r.Register<SoundResources>("SoundResources");
}
