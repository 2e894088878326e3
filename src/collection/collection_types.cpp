/*
 * Registers the collection's components by name and plugs the collection into the camera, the
 * menus, the street and the level through callbacks. RegisterCollectionTypes is the entry point,
 * and the functions before it are the larger callbacks it installs. Those that need a live object
 * look it up when called and have an answer for its absence, so they can be installed before the
 * object exists. The screen-view hook is chained: it answers for the badge shop and passes other
 * views to the handler that was there before.
 */
#include "collection/collection_types.h"

#include "collection/achievements.h"
#include "collection/badge_select_menu.h"
#include "collection/character_badge.h"
#include "collection/character_badge_property.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_pieces.h"
#include "collection/character_turn_table.h"
#include "collection/character_turntable_selectable.h"
#include "collection/delivery_truck.h"
#include "collection/dev_gift_manager.h"
#include "collection/game_services_listener.h"
#include "collection/launcher_objects.h"
#include "collection/leaderboards.h"
#include "collection/mission.h"
#include "collection/mission_booth.h"
#include "collection/mission_display.h"
#include "collection/mission_landmark.h"
#include "collection/mission_stand.h"
#include "collection/sticker_editor_menu.h"
#include "collection/unlockable.h"
#include "collection/vanto_character.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/other_players.h"
#include "level/persistent_level_chunk.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/position_in_front_of_camera.h"
#include "ui/main_buttons.h"

namespace {

// What the street, the camera and the menus below the collection ask of it, given once at start-up.

constexpr float kPrizeMachineShadowDistance = 5.5f;
constexpr float kPrizeMachineCameraDrop = 3.0f;  // The machine's close shadows fade in over its last 3 units down.

// Does not limit t, so a value outside 0 to 1 would overshoot; both callers clamp it.
float Lerp(float p, float q, float t) { return p + (q - p) * t; }

// The prize machine's last view and the delivery truck keep short shadows of their own; the camera leans its
// shadows towards them as it closes in.
float CloseUpShadowDistance(float distance, float cameraHeight) {
    Game* game = Game::Instance();
    if (!game) return distance;
    if (CharacterLauncherMachine* machine = game->launcherMachine.Get()) {
        float finalY = machine->finalCameraPosition ? machine->finalCameraPosition->Position().y : 0.0f;
        // With a final height of 10, the result is 0 at a camera height of 7 or below, 0.5 at 8.5,
        // and 1 from 10 upwards.
        float down =
            engine::math::Clamp01((cameraHeight - (finalY - kPrizeMachineCameraDrop)) / kPrizeMachineCameraDrop);
        // Both factors must be up for the full effect. With each at 0.5 the product is 0.25, which
        // takes a distance of 45.5 a quarter of the way to 5.5, giving 35.5.
        distance = Lerp(distance, kPrizeMachineShadowDistance,
                        engine::math::Clamp01(machine->animatedAmountToFinalCamera * down));
    }
    // Blended after the machine and on top of its result, so a fully zoomed-in truck decides the
    // distance alone.
    if (DeliveryTruck* truck = DeliveryTruck::Instance())
        distance = Lerp(distance, truck->shadowDistanceWhenZoomedIn, engine::math::Clamp01(truck->zoomedInAmount()));
    return distance;
}

// A landmark in a chunk's template stands in the street as a live object of its own, for the missions to watch.
void MakeLandmark(const engine::Component& mark, engine::SceneObject& made) {
    // The cast is unchecked. It relies on this function being registered for the MissionLandmark
    // type, so it must not be paired with another one.
    made.AddComponent<MissionLandmark>().missionTag = static_cast<const MissionLandmark&>(mark).missionTag;
}

// The badge shop's canvas stands in front of the shop's own view; the menus below answer for their views.
bool (*menusScreenView)(PositionInFrontOfCamera::CameraType, engine::Vec3&, engine::Vec3&) = nullptr;

bool ScreenView(PositionInFrontOfCamera::CameraType type, engine::Vec3& outPosition, engine::Vec3& outLookAt) {
    // When the shop is absent, false is returned with both outputs untouched.
    if (type == PositionInFrontOfCamera::CameraType::BadgeSelect) {
        BadgeSelectMenu* badges = BadgeSelectMenu::Instance();
        if (!badges) return false;
        outPosition = badges->desiredCameraPosition();
        outLookAt = badges->desiredCameraLookat();
        return true;
    }
    // Other views go to the handler saved at registration; with none saved, the view counts as
    // unavailable.
    return menusScreenView && menusScreenView(type, outPosition, outLookAt);
}

// The end-of-run menu shows a badge that the run unlocked, and the shop opens on it.
int32_t BadgeUnlockedThisRun(engine::SceneObject* previewHolder) {
    const CharacterBadgeProperty* catalogue = CharacterBadgeProperty::Instance();
    const int32_t index = catalogue ? catalogue->UnlockedBadgeThisGame() : -1;
    // Zero and negative results, including the -1 for a missing catalogue, go back to the caller
    // without touching the shop or the preview.
    if (index <= 0) return index;
    // Stays set until forgetUnlockedBadge puts it back to -1.
    if (BadgeSelectMenu* shop = BadgeSelectMenu::Instance()) shop->overrideIndex = index;
    if (BadgeUnlockUI* preview = previewHolder ? previewHolder->GetComponent<BadgeUnlockUI>() : nullptr)
        preview->SetBadge(index);
    return index;
}

// The values are matched by position, so a change in the field order of OtherPlayers::PlayerScore
// has to be repeated here.
gameplay::OtherPlayers::PlayerScore FromBoard(const Leaderboards::PlayerScore& s) {
    return {s.playerId.hash, s.displayName.asString, s.isFriend, s.rank, s.score, s.context};
}

// The street asks every frame while signed out; the services are asked again only once the sign-in may have changed.
bool SignedInForTheStreet() {
    // Starting at -1 makes the first call ask, since it differs from any count of zero or more.
    static int32_t askedAt = -1;
    static bool signedIn = false;
    if (askedAt != Leaderboards::SignInChanges()) {
        // The count is stored before the question is put, so a change that arrives while it is
        // being answered leads to another question on the next call.
        askedAt = Leaderboards::SignInChanges();
        signedIn = Leaderboards::IsAuthenticated();
    }
    return signedIn;
}

// The street's leaderboard players are downloaded through the game services.
void DownloadForTheStreet(int32_t board, gameplay::OtherPlayers::TimeScope time,
                          gameplay::OtherPlayers::PlayerScope players, int32_t firstRank, int32_t count,
                          gameplay::OtherPlayers::AnswerCallback answer) {
    // The scopes are converted by number, so the enums in OtherPlayers and Leaderboards must keep
    // equal values for equal meanings. The answer callback is moved into the lambda, which keeps
    // it alive until the scores arrive.
    Leaderboards::DownloadScores(board, static_cast<Leaderboards::TimeScope>(time),
                                 static_cast<Leaderboards::PlayerScope>(players), firstRank, count,
                                 [answer = std::move(answer)](const Leaderboards::ScoresRequest& request,
                                                              const std::vector<Leaderboards::PlayerScore>& scores) {
                                     // The reply is rebuilt in the street's own types, so gameplay
                                     // code does not have to know those of Leaderboards.
                                     gameplay::OtherPlayers::ScoresAnswer a;
                                     a.numScores = request.numScores;
                                     a.maxRange = request.maxRange;
                                     a.localPlayerScore = FromBoard(request.localPlayerScore);
                                     a.scores.reserve(scores.size());
                                     for (const Leaderboards::PlayerScore& s : scores) a.scores.push_back(FromBoard(s));
                                     answer(a);
                                 });
}

}  // namespace

void RegisterCollectionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    RegisterBadgeEnums();
    RegisterCharacterPieceTypes();
    engine::SetEnumNames<CharacterBadgeControl::ControlType>({{"ROTATE_WITH_COLLECTION", 0}, {"ROTATE", 1}});
    // The string is the name the registry files the type under. It does not follow a renamed class
    // by itself.
    r.Register<CharacterBadgeProperty>("CharacterBadgeProperty");
    r.Register<CharacterBadge>("CharacterBadge");
    r.Register<CharacterBadgeControl>("CharacterBadgeControl");
    r.Register<BadgeSelectMenu>("BadgeSelectMenu");
    r.Register<StickerEditorMenu>("StickerEditorMenu");
    r.Register<BadgeUnlockUI>("BadgeUnlockUI");
    r.Register<BadgeMenuSelectable>("BadgeMenuSelectable");
    r.Register<CharacterTurntableSelectableSlot>("CharacterTurntableSelectableSlot");
    r.Register<CharacterTurntableSelectableSets>("CharacterTurntableSelectableSets");
    r.Register<VantoCharacter>("VantoCharacter");
    r.Register<CharacterLauncherMachine>("CharacterLauncherMachine");
    r.Register<CharacterTurnTable>("CharacterTurnTable");
    r.Register<LauncherObjects>("LauncherObjects");
    // The numbers are written by hand and must match MissionInfo::ActionType. Inserting an
    // enumerator in the middle without changing this list would attach names to the wrong actions.
    engine::SetEnumNames<MissionInfo::ActionType>({{"Distance", 0},
                                                   {"Score", 1},
                                                   {"Coins", 2},
                                                   {"Coffee", 3},
                                                   {"Checkpoint", 4},
                                                   {"Step", 5},
                                                   {"Paver", 6},
                                                   {"Landmark", 7},
                                                   {"Highscore", 8},
                                                   {"UniquePaver", 9}});
    r.Register<MissionInfo>("MissionInfo");
    r.Register<Mission>("Mission");
    r.Register<MissionDisplay>("MissionDisplay");
    r.Register<MissionBooth>("MissionBooth");
    r.Register<MissionStand>("MissionStand");
    r.Register<MissionLandmark>("MissionLandmark");
    r.Register<DeliveryTruck>("DeliveryTruck");
    r.Register<CrateCollisionSounds>("CrateCollisionSounds");
    r.Register<Achievements>("Achievements");
    Achievements::RegisterConditions();
    Unlockable::RegisterEnums();
    r.Register<Unlockable>("Unlockable");
    r.Register<GameServicesListener>("GameServicesListener");
    r.Register<DevGiftManager>("DevGiftManager");

    MainCamera::closeUpShadowDistance = CloseUpShadowDistance;
    // The old handler must be saved before the next line replaces it. Saved afterwards, it would
    // be ScreenView itself, which would then call itself without end for any view but the badge
    // shop's. For the same reason this function is to run once, after the menus have installed
    // their handler.
    menusScreenView = PositionInFrontOfCamera::screenView;
    PositionInFrontOfCamera::screenView = ScreenView;
    MainButtons::badgeUnlockedThisRun = BadgeUnlockedThisRun;
    // Without a truck the view is free.
    MainButtons::deliveryHoldsTheView = [] {
        const DeliveryTruck* truck = DeliveryTruck::Instance();
        return truck && truck->StopDeepLink();
    };
    // DeliveryTruck calls this after scheduling a long wait; it just raises a flag for the menu to
    // act on.
    DeliveryTruck::askToSetReminder = [] {
        if (MainButtons* menu = MainButtons::Instance()) menu->shouldShowSetReminderMenuVar = true;
    };
    // Undoes the index left by BadgeUnlockedThisRun, so the shop no longer opens on that badge.
    MainButtons::forgetUnlockedBadge = [] {
        if (BadgeSelectMenu* shop = BadgeSelectMenu::Instance()) shop->overrideIndex = -1;
    };
    MainButtons::canAffordBadge = [] {
        const CharacterBadgeProperty* badges = CharacterBadgeProperty::Instance();
        return badges && badges->CanAffordBadge();
    };
    // -1 stands for no price when the catalogue is missing, as zero could be mistaken for a real
    // one.
    MainButtons::highestBadgePricePoint = [] {
        const CharacterBadgeProperty* badges = CharacterBadgeProperty::Instance();
        return badges ? badges->HighestPricePoint() : -1;
    };
    MainButtons::showFirstAffordableBadge = [] {
        if (BadgeSelectMenu* shop = BadgeSelectMenu::Instance()) shop->showFirstAffordable = true;
    };
    // The two functions go in as a pair: one tells whether the player is signed in, the other
    // fetches the scores.
    gameplay::OtherPlayers::SetScoreSource({SignedInForTheStreet, DownloadForTheStreet});
    level::PersistentLevelChunk::AddLivePiece({&engine::TypeOf<MissionLandmark>(), "Landmark", MakeLandmark});
    level::PersistentLevelChunk::placeStandBesideGate = Unlockable::ShowUnlockables;
    // There are three answers: an unknown id gives no value, while a known achievement gives true
    // or false. Callers can thus tell a locked achievement from one that does not exist.
    World::SetAchievementQuery([](const std::string& id) -> std::optional<bool> {
        const Achievements::Achievement* a = Achievements::GetAchievementById(id);
        return a ? std::optional<bool>(a->IsUnlocked()) : std::nullopt;
    });
}
