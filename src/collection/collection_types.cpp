#include "collection/collection_types.h"

#include "collection/badge_select_menu.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "collection/delivery_truck.h"
#include "collection/mission_display.h"
#include "collection/mission_landmark.h"
#include "engine/scene/type.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"
#include "ui/main_buttons.h"

namespace {

// What the camera below the collection asks of it, given once at start-up.

constexpr float kPrizeMachineShadowDistance = 5.5f;
constexpr float kPrizeMachineCameraDrop = 3.0f;  // The machine's close shadows fade in over its last 3 units down.

float Lerp(float p, float q, float t) { return p + (q - p) * t; }

// The prize machine's last view and the delivery truck keep short shadows of their own; the camera leans its
// shadows towards them as it closes in.
float CloseUpShadowDistance(float distance, float cameraHeight) {
    Game* game = Game::Instance();
    if (!game) return distance;
    if (CharacterLauncherMachine* machine = game->launcherMachine.Get()) {
        float finalY = machine->finalCameraPosition ? machine->finalCameraPosition->Position().y : 0.0f;
        float down =
            engine::math::Clamp01((cameraHeight - (finalY - kPrizeMachineCameraDrop)) / kPrizeMachineCameraDrop);
        distance = Lerp(distance, kPrizeMachineShadowDistance,
                        engine::math::Clamp01(machine->animatedAmountToFinalCamera * down));
    }
    if (game->mainButtons)
        if (DeliveryTruck* truck = game->mainButtons->deliveryTruck())
            distance =
                Lerp(distance, truck->shadowDistanceWhenZoomedIn, engine::math::Clamp01(truck->zoomedInAmount()));
    return distance;
}

}  // namespace

void RegisterCollectionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<BadgeSelectMenu>("BadgeSelectMenu");
    r.Register<CharacterLauncherMachine>("CharacterLauncherMachine");
    r.Register<CharacterTurnTable>("CharacterTurnTable");
    r.Register<MissionDisplay>("MissionDisplay");
    r.Register<MissionLandmark>("MissionLandmark");

    MainCamera::closeUpShadowDistance = CloseUpShadowDistance;
}
