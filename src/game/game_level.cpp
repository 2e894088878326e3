// What the controller asks of the level, the music, the camera followers, the lighting and the recorder.

#include <algorithm>

#include "collection/sticker_editor_menu.h"
#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/ground.h"
#include "level/obstacles/obstacle_object.h"
#include "level/persistent_level_chunk_placer.h"
#include "level/randomised_level_component.h"
#include "level/traffic/car.h"
#include "presentation/camera/lag_to_transform.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "presentation/lighting_settings.h"
#include "presentation/sound/play_music_with_steps.h"
#include "publisher/launch/vanto_launch.h"
#include "ui/main_buttons.h"
#include "ui/record_gameplay.h"

// Null when there is no chunk placer, so callers must check before using the lane.
gameplay::Ground* Game::mainPlayerGround() const {
    level::PersistentLevelChunkPlacer* placer = level::PersistentLevelChunkPlacer::Instance();
    return placer ? placer->Lane() : nullptr;
}

gameplay::Ground* Game::opponentPlayerGround(int32_t index) const {
    level::PersistentLevelChunkPlacer* placer = level::PersistentLevelChunkPlacer::Instance();
    return placer ? placer->OpponentLane(index) : nullptr;
}

// The seed is cleared before any chunk is placed, and the new base is set before Stream, so that
// streaming works from newBase and not from the old run's place.
void Game::ResetLevel(int32_t newBase, bool forceRebuild) {
    // Loaders that belong to no chunk vary from run to run.
    level::RandomisedLevelComponent::ClearTopLevelSeed();
    if (auto* placer = level::PersistentLevelChunkPlacer::Instance()) {
        placer->SetBaseChunkIndex(newBase, forceRebuild);
        // A new run must find its street, whatever frame it starts in.
        placer->Stream();
    }
    // Outside the placer's block: the lanes are reset even without a placer, and after the
    // streaming when there is one.
    ResetLanes();
}

bool Game::AllChunksAreLoaded() const {
    level::PersistentLevelChunkPlacer* placer = level::PersistentLevelChunkPlacer::Instance();
    // No placer counts as loaded, so a caller waiting for the street is not held up in a scene
    // that has none.
    return !placer || placer->allChunksAreLoaded();
}
bool Game::CarShouldLeaveForSettings(engine::SceneObject& car) const {
    const Car* driver = car.GetComponent<Car>();
    // An object without a Car component is told to stay. A car leaves if it is on the main road or
    // has already decided to cross.
    return driver && (driver->hasDecidedToCrossCrossing() || driver->isOnMainRoad);
}
void Game::ResetObstacles(const engine::Vec3& offset) { ObstacleObject::ResetScene(offset); }
void Game::PlaySpeedupSound(int32_t level, float volume) {
    if (World* world = World::Instance()) world->PlaySpeedupSound(level, volume);
}
// Called each frame once the boot wait is over, with the same advert test that UpdateMixer uses,
// so the two must be changed together.
void Game::UpdateMusic() {
    if (PlayMusicWithSteps* music = PlayMusicWithSteps::Instance())
        music->UpdateMusic((mainButtons && mainButtons->shouldMuteSoundForAd()) || VantoLaunch::IsAudioAdvertPlaying());
}

// Puts both followers in place at once instead of letting them glide; UpdateScreenChange calls it
// when the screen has changed.
void Game::SnapCameraFollowers() {
    if (cameraMover) cameraMover->InstantUpdate();
    if (logoMover) logoMover->InstantUpdate();
}

void Game::JumpCameraFollowerForFrames(int32_t frames) {
    // The longer request wins and requests do not add up: with 5 frames pending, asking for 2
    // leaves 5, and asking for 8 makes it 8.
    if (cameraMover) cameraMover->setToFinalForNextNFrames = std::max(cameraMover->setToFinalForNextNFrames, frames);
}

void Game::OffsetLighting(const engine::Vec3& offset) {
    if (LightingSettings* lighting = LightingSettings::Instance()) lighting->OffsetEffects(offset);
}
void Game::UpdatePositionInFrontOfCameraComponents() { PositionInFrontOfCamera::UpdateAll(); }
// Tells only that a recorder exists; whether it is running is IsRecordingGameplay's answer.
bool Game::HasGameplayRecorder() const { return RecordGameplay::Instance() != nullptr; }
void Game::ResetGameplayRecorder() {
    if (RecordGameplay* recorder = RecordGameplay::Instance()) recorder->ResetRecorder();
}
bool Game::IsRecordingGameplay() const {
    RecordGameplay* recorder = RecordGameplay::Instance();
    return recorder && recorder->IsRecording();
}
// Without an open reference to the editor the answer is false, so its absence neither starts a
// recording nor, in the next method, freezes bodies.
bool Game::StickerEditorWantsRecording() const {
    StickerEditorMenu* editor = stickerEditorMenu.Get();
    return editor && editor->shouldBeRecording();
}
bool Game::StickerEditorWantsKinematicBodies() const {
    StickerEditorMenu* editor = stickerEditorMenu.Get();
    return editor && editor->makeBodiesKinematic();
}
