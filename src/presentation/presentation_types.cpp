/*
 * Ties the presentation components and assets to the string names under which the engine's type
 * registry knows them, all in one function. The names are written out by hand and not derived from
 * the classes, so renaming a class leaves its registered name as it was, and a new type needs its
 * own line here.
 */
#include "presentation/presentation_types.h"

#include "engine/scene/type.h"
#include "presentation/capture_frame.h"
#include "presentation/lighting_settings.h"
#include "presentation/overlay_cameras.h"
#include "presentation/small_behaviours.h"
#include "presentation/ui_camera.h"

void RegisterPresentationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<LightingSettings>("LightingSettings");
    r.Register<LightingStateFile>("LightingStateFile");
    // A nested class, registered under its short name without the outer one.
    r.Register<LightingSettings::Weather>("Weather");
    r.Register<SecondaryCamera>("SecondaryCamera");
    r.Register<SharingOverlayCamera>("SharingOverlayCamera");
    r.Register<WorldCamera>("WorldCamera");
    r.Register<CopyMainCamera>("CopyMainCamera");
    r.Register<VloggerCamera>("VloggerCamera");
    r.Register<TemporaryCameraOverride>("TemporaryCameraOverride");
    r.Register<FaceCamera>("FaceCamera");
    r.Register<CaptureFrame>("CaptureFrame");
    r.Register<FaceTowardsTheLight>("FaceTowardsTheLight");
    r.Register<MoveOverTime>("MoveOverTime");
    r.Register<ParticleTimeUnscaled>("ParticleTimeUnscaled");
    r.Register<ParticleBurst>("ParticleBurst");
    r.Register<MovableMeshVerts>("MovableMeshVerts");
    r.Register<CutHoleIfInFrontOfCamera>("CutHoleIfInFrontOfCamera");
    r.Register<UICamera>("UICamera");
    r.Register<NightLight>("NightLight");
    r.Register<OnlyInWorlds>("OnlyInWorlds");
}
