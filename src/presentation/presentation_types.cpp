#include "presentation/presentation_types.h"
#include "presentation/camera/position_in_front_of_camera.h"

#include "engine/scene/type.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "presentation/camera/lag_to_transform.h"
#include "presentation/camera/main_camera.h"
#include "presentation/lighting_settings.h"
#include "presentation/overlay_cameras.h"
#include "presentation/small_behaviours.h"
#include "presentation/sound/play_music_with_steps.h"
#include "presentation/sound/sound_collection.h"
#include "presentation/ui_camera.h"

namespace {

// The camera's library lies below the world table, which holds the scales of the devices that need one.
float DeviceFovScale() {
    GlobalReferences* refs = GlobalReferences::Instance();
    if (Game::isTablet) return refs->tabletFovScale;
    if (Game::isTV) return refs->tvFovScale;
    return 1.0f;
}

}  // namespace

void RegisterPresentationTypes() {
    engine::SetEnumNames<AudioMixerType>({{"UI", 0}, {"Foley", 1}, {"VO", 2}, {"Vehicle", 3}, {"Music", 4}});
    engine::SetEnumNames<LagToTransform::Mode>(
        {{"PositionAndRotation", 0}, {"PositionOnly", 1}, {"PositionAndLookAt", 2}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<MainCamera>("MainCamera");
    r.Register<FieldOfViewSetter>("FieldOfViewSetter");
    r.Register<LagToTransform>("LagToTransform");
    r.Register<PositionInFrontOfCamera>("PositionInFrontOfCamera");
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
    r.Register<LightingSettings>("LightingSettings");
    r.Register<LightingStateFile>("LightingStateFile");
    r.Register<LightingSettings::Weather>("Weather");
    r.Register<PlayMusicWithSteps>("PlayMusicWithSteps");
    r.Register<SecondaryCamera>("SecondaryCamera");
    r.Register<WorldCamera>("WorldCamera");
    r.Register<CopyMainCamera>("CopyMainCamera");
    r.Register<VloggerCamera>("VloggerCamera");
    r.Register<TemporaryCameraOverride>("TemporaryCameraOverride");
    r.Register<FaceCamera>("FaceCamera");
    r.Register<FaceTowardsTheLight>("FaceTowardsTheLight");
    r.Register<MoveOverTime>("MoveOverTime");
    r.Register<ParticleTimeUnscaled>("ParticleTimeUnscaled");
    r.Register<ParticleBurst>("ParticleBurst");
    r.Register<MovableMeshVerts>("MovableMeshVerts");
    r.Register<CutHoleIfInFrontOfCamera>("CutHoleIfInFrontOfCamera");
    r.Register<UICamera>("UICamera");
    r.Register<NightLight>("NightLight");
    r.Register<RandomSoundCollection>("RandomSoundCollection");
    r.Register<AudioRolloff>("AudioRolloff");
    r.Register<AnimatedSoundEvents>("AnimatedSoundEvents");
    r.Register<AnimationEvents>("AnimationEvents");
    r.Register<SoundResources>("SoundResources");
    FieldOfViewSetter::deviceFovScale = DeviceFovScale;
}
