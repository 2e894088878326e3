// The controller's description, its single instance, what it does when it is created and before its first frame.

#include "game/game.h"

#include <functional>

#include "collection/achievements.h"
#include "collection/badge_select_menu.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "collection/dev_gift_manager.h"
#include "collection/leaderboards.h"
#include "collection/mission_display.h"
#include "collection/sticker_editor_menu.h"
#include "collection/unlockable.h"
#include "collection/wendle_rewards.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/math/math.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "events/ad_provider_impl/ad_provider_vanto_orbis_plugin.h"
#include "events/holiday_menu.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"
#include "events/wendle_ads.h"
#include "foundation/coroutine_util.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "foundation/utils.h"
#include "game/world/global_references.h"
#include "game/world/run_distance.h"
#include "game/world/world.h"
#include "gameplay/movement_properties.h"
#include "gameplay/other_players.h"
#include "gameplay/score.h"
#include "presentation/camera/lag_to_transform.h"
#include "presentation/capture_frame.h"
#include "presentation/sound/sound_collection.h"
#include "publisher/vanto_community_sdk_manager.h"
#include "ui/main_buttons.h"
#include "ui/text/font_renderer.h"
#include "ui/text/pcf_font.h"
#include "ui/text/strings.h"
#include "ui/text/translations.h"
#include "ui/tvos_input_module.h"
#include "ui/world_select_menu.h"

namespace {

// Filled by OnCreate, or earlier by an Instance() call that finds the controller in the scene.
// OnDestroy clears it.
engine::Ref<Game> s_instance;

constexpr int32_t kTargetFrameRate = 60;
constexpr int64_t kInstantLoadFrames = 3;  // The frame the scene is built in and the two after it.
constexpr int32_t kQualityWithShadows = 2;
constexpr int32_t kQualityWithoutShadows = 0;
constexpr float kBootIconScale = 10.0f;
// The printable Latin characters: the score, the counters and the toasts of the Latin-script languages.
constexpr int kFirstKeptGlyph = ' ';
constexpr int kLastKeptGlyph = '~';
// The flat ground under the prize machine: wide, deep and long enough that a launched figure never falls off.
const engine::Vec3 kLaunchGroundCentre{0.0f, -0.5f, 0.4f};
const engine::Vec3 kLaunchGroundScale{50.0f, 50.0f, 5000.0f};
constexpr const char* kBuildVersion = "0.1";
constexpr const char* kDemoOnlyTag = "DemoBuildOnly";
constexpr const char* kFullVersionOnlyTag = "FullVersionOnly";

// OnCreate hands this to World as its way to ask for the current world. It holds no controller of
// its own but looks one up on each call, so it gives an empty result, not a stale one, when no
// game is found.
std::optional<WorldType> CurrentWorldOfTheGame() {
    Game* game = Game::Instance();
    if (!game) return std::nullopt;
    return game->currentWorldType();
}

// Visits everything below `object`, each parent before its own children; `object` itself is not
// passed to `f`. The child count and positions are read live, so `f` may change an object's state
// but must not remove or reorder children during the walk.
void ForEachObject(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& f) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        f(object.Child(i));
        ForEachObject(object.Child(i), f);
    }
}

}  // namespace

// These flags are static, so they keep their values when a scene and its controller are replaced;
// nothing in OnCreate sets them back.
bool Game::isTablet = false;
bool Game::isTV = false;
bool Game::stopTime = false;
int32_t Game::s_sceneReloads = 0;
// The corners of a cube two units wide around the origin. The index works as three bits: 4 selects
// +x, 2 selects +z and 1 selects +y. Index 6 is 4 + 2, so it is (1, -1, 1). Code that picks
// corners by index depends on this order.
const std::array<engine::Vec3, 8> Game::boxVerts = {
    {{-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}, {1, -1, -1}, {1, 1, -1}, {1, -1, 1}, {1, 1, 1}}};

// The strings are separate from the C++ names: renaming a member leaves its registered field name
// as it was, and the two have to be kept in step by hand. Game::Describe registers the whole
// struct as its own field `deathCamera`.
void Game::DeathCamera::Describe(engine::Type<DeathCamera>& type) {
    type.Field("zoomOutAtTime", &DeathCamera::zoomOutAtTime)
        .Field("shakeDoneAtTime", &DeathCamera::shakeDoneAtTime)
        .Field("fieldOfView", &DeathCamera::fieldOfView)
        .Field("shakeSize", &DeathCamera::shakeSize)
        .Field("dragWhenZoomedIn", &DeathCamera::dragWhenZoomedIn)
        .Field("accelerationWhenZoomedOut", &DeathCamera::accelerationWhenZoomedOut)
        .Field("dragWhenZoomingOut", &DeathCamera::dragWhenZoomingOut)
        .Field("accelerationWhenZoomingOut", &DeathCamera::accelerationWhenZoomingOut)
        .Field("activityLandscapeAside", &DeathCamera::activityLandscapeAside)
        .Field("activityPortraitLift", &DeathCamera::activityPortraitLift);
}

// Registers the members under string names, in groups that have no effect on each other. A member
// that is not listed here is unknown to the type description, so a new reference or tuning value
// needs its own entry as well as its declaration.
void Game::Describe(engine::Type<Game>& type) {
    // Scene roots and props.
    type.Field("rootTransform", &Game::rootTransform)
        .Field("preGamePlatform", &Game::preGamePlatform)
        .Field("skySphere", &Game::skySphere)
        .Field("carsRoot", &Game::carsRoot)
        .Field("youDied", &Game::youDied)
        .Field("inputBlocker", &Game::inputBlocker)
        .Field("buildVersion", &Game::buildVersion)
        .Field("halloweenRunText", &Game::halloweenRunText)
        .Field("speedUpTextAnimator", &Game::speedUpTextAnimator)
        .Field("bootupAnimation", &Game::bootupAnimation)
        .Field("countdownAnimation", &Game::countdownAnimation)
        .Field("settingsStuff", &Game::settingsStuff)
        .Field("holidayStuff", &Game::holidayStuff)
        .Field("vantoHalloweenStuff", &Game::vantoHalloweenStuff)
        .Field("settingsMenuCanvas", &Game::settingsMenuCanvas)
        .Field("settingsLanguageCanvas", &Game::settingsLanguageCanvas)
        .Field("settingsCreditsBack", &Game::settingsCreditsBack)
        .Field("settingsCreditsNames", &Game::settingsCreditsNames)
        .Field("settingsCreditsStuff", &Game::settingsCreditsStuff);
    // Systems.
    type.Field("mainButtons", &Game::mainButtons)
        .Field("score", &Game::score)
        .Field("otherPlayers", &Game::otherPlayers)
        .Field("characterTurnTable", &Game::characterTurnTable)
        .Field("worldSelectMenu", &Game::worldSelectMenu)
        .Field("launcherMachine", &Game::launcherMachine)
        .Field("badgeSelectMenu", &Game::badgeSelectMenu)
        .Field("stickerEditorMenu", &Game::stickerEditorMenu)
        .Field("holidayMenu", &Game::holidayMenu)
        .Field("vantoHalloweenMenu", &Game::vantoHalloweenMenu)
        .Field("missionDisplay", &Game::missionDisplay)
        .Field("backFootPickupCurve", &Game::backFootPickupCurve)
        .Field("movementProperties", &Game::movementProperties)
        .Field("timeSlowdownCurve", &Game::timeSlowdownCurve)
        .Field("comboColorCycle", &Game::comboColorCycle)
        .Field("IsFirstPerson", &Game::IsFirstPerson)
        .Field("enableChunkTest", &Game::enableChunkTest)
        .Field("runTestStartIndex", &Game::runTestStartIndex)
        .Field("runTestEndIndex", &Game::runTestEndIndex);
    // Assets.
    type.Field("scorePopupPrefab", &Game::scorePopupPrefab)
        .Field("sparklePoolable", &Game::sparklePoolable)
        .Field("coinMesh_PostLaunch", &Game::coinMesh_PostLaunch)
        .Field("coinMesh_MainMenu", &Game::coinMesh_MainMenu)
        .Field("coinsGetSound", &Game::coinsGetSound)
        .Field("coinsReachedDestinationSound", &Game::coinsReachedDestinationSound)
        .Field("deathStingers", &Game::deathStingers);
    // Camera tuning.
    type.Field("defaultFieldOfView", &Game::defaultFieldOfView)
        .Field("cameraDistanceScale", &Game::cameraDistanceScale)
        .Field("cameraDrag", &Game::cameraDrag)
        .Field("cameraAcceleration", &Game::cameraAcceleration)
        .Field("gameplayRotationOffset", &Game::gameplayRotationOffset)
        .Field("preGameCameraPosition", &Game::preGameCameraPosition)
        .Field("preGameCameraLookat", &Game::preGameCameraLookat)
        .Field("settingsCameraPositionOffset", &Game::settingsCameraPositionOffset)
        .Field("settingsCameraRotationOffset", &Game::settingsCameraRotationOffset)
        .Field("creditsCameraPositionOffset", &Game::creditsCameraPositionOffset)
        .Field("creditsCameraLookatOffset", &Game::creditsCameraLookatOffset)
        .Field("startupCameraPosition", &Game::startupCameraPosition)
        .Field("startupCameraLookDir", &Game::startupCameraLookDir)
        .Field("startupCameraRotationOffset", &Game::startupCameraRotationOffset)
        .Field("startupLogoScale", &Game::startupLogoScale)
        .Field("deathCamera", &Game::deathCamera)
        .Field("cameraMover", &Game::cameraMover)
        .Field("logoMover", &Game::logoMover)
        .Field("pauseMenuHeadCameraLookatOffset", &Game::pauseMenuHeadCameraLookatOffset)
        .Field("pauseMenuHeadCameraPositionOffset", &Game::pauseMenuHeadCameraPositionOffset)
        .Field("roadHeight", &Game::roadHeight)
        .Field("stopRecordingAtTime", &Game::stopRecordingAtTime)
        .Field("speedupSoundVolume", &Game::speedupSoundVolume);
    // What the settings screen's buttons and the menus call.
    type.Method("ExitSettings", &Game::ExitSettings)
        .Method("SetIsSelectingLanguage", &Game::SetIsSelectingLanguage)
        .Method("SetIsViewingCredits", &Game::SetIsViewingCredits)
        .Method("SetIsInSettings", &Game::SetIsInSettings)
        .Method("SetIsInCharacterSelect", &Game::SetIsInCharacterSelect)
        .Method("SetIsInBadgeSelect", &Game::SetIsInBadgeSelect)
        .Method("SetIsInWorldSelect", &Game::SetIsInWorldSelect)
        .Method("SetIsPaused", &Game::SetIsPaused)
        .Method("ReloadScene", &Game::ReloadScene)
        .Method("InputDown", &Game::InputDown)
        .Method("InputUp", &Game::InputUp);
}

// Answers from the cached reference when it can and searches the current scene otherwise. The
// engine is checked first because the search goes through its instance. A search that finds
// nothing leaves the cache empty, so the next call searches again; callers must be ready for null.
Game* Game::Instance() {
    if (Game* game = s_instance.Get()) return game;
    if (!engine::Engine::Exists()) return nullptr;
    s_instance = engine::Engine::Instance().CurrentScene().FindComponent<Game>(true);
    return s_instance.Get();
}

void Game::PerGameStats::SetCoinsCollected(int32_t value) {
    // Logged before the assignment, while the old value is still there to print.
    engine::Log::Info("coins collected {} -> {}", m_coinsCollected, value);
    m_coinsCollected = value;
}

void Game::PerGameStats::Reset() {
    missionCompleted = false;
    checkpointsCleared = 0;
    // Written directly, not through SetCoinsCollected, so a reset adds no line to the log.
    m_coinsCollected = 0;
}

Game::Game()
    : movementProperties(std::make_unique<gameplay::MovementProperties>()), m_outcomes(std::make_unique<Outcomes>()) {}

// Defined here and not in the header because a unique_ptr needs the complete type it holds in
// order to destroy it, and the includes above supply those types.
Game::~Game() = default;

// The order matters: the instance and the world query are in place before the world is chosen, the
// world before the level is laid out, and the edition tags are applied before the edition's own
// objects are created.
void Game::OnCreate() {
    ResetProgramClocks();
    CheckRequiredReferences();
    ListenToOutcomes();
    UpdateQualityLevel();
    if (countdownAnimation) countdownAnimation->SetActive(false);
    m_characterSpawnOffsetInChunk = 0.0f;
    SetTargetFrameRate(kTargetFrameRate);
    // Recorded before s_instance takes this object, because loadThingsInstantly reads the frame
    // through that reference and the level is set up further down.
    openedOnFrame = engine::Time::frameCount;
    // From here Instance() returns this controller without a search, even if an earlier scene's
    // controller was still referenced.
    s_instance = this;
    // Created on a TV only, and not a second time if it already exists; OnDestroy releases it.
    if (isTV && !m_remote) {
        m_remote = std::make_unique<TVOSInputModule>();
        m_remote->Activate();
    }
    World::SetCurrentWorldQuery(CurrentWorldOfTheGame);
    engine::Time::timeScale = desiredTimeScale();
    if (youDied) youDied->SetActive(false);
    WireCameraFollowers();
    // At 0 the move out of the startup camera has yet to begin; at 1 it counts as finished, so a
    // game that does not open in that camera skips it.
    startupCameraTransitionOutAmount = m_IsInStartupCamera ? 0.0f : 1.0f;
    Achievements::Instance().CheckAchievements();
    // Comes before PlaceLevelOrigin, which asks the world for the checkpoint to start from.
    ChooseWorldAtStart();
    PlaceLevelOrigin();
    BuildLaunchGround();
    ShowBuildVersion();
    if (bootupAnimation) bootupAnimation->SetActive(true);
    if (inputBlocker) inputBlocker->SetActive(false);
    m_useLowResShadows = true;
    // Looks at the objects that exist at this moment. Those created later, such as the ones from
    // CreateEditionObjects, are not checked for tags.
    ApplyEditionTags();
    // Built behind the opening picture, not the first time a walk shows a new digit or word.
    PCFFont::Instance().KeepBuilt(kFirstKeptGlyph, kLastKeptGlyph);
    if (bootupAnimation)
        if (engine::SceneObject* icon = Utils::FindDirectChild(bootupAnimation.Get(), "Icon"))
            icon->SetLocalScale(engine::Vec3(kBootIconScale));
    CreateEditionObjects();
    WireDeveloperPanel();
}

// Relies on OnCreate having run: the world is chosen, the level is placed and the SDK components
// used below have been created.
void Game::OnStart() {
    CoroutineUtil::InitInstance();
    // GlobalReferences has to exist by now, here and at the end of the method; OnDestroy, by
    // contrast, allows for it being gone already.
    GlobalReferences::Instance()->RestoreCharactersRarities();
    if (characterTurnTable) characterTurnTable->Initialise();
    Leaderboards::Initialize();
    GetScene()->CreateObject("DevGiftManager").AddComponent<DevGiftManager>();
    // A developer's game can take the store's pictures.
    if (DebugOptions::panelEnabled)
        if (auto* pictures = engine::Resources::Load<engine::Template>(CaptureFrame::kTemplatePath))
            GetScene()
                ->Instantiate(pictures->Root(), nullptr, engine::Vec3(0.0f), engine::math::Identity())
                .SetActive(true);
    InitialiseChallenges();
    WendleRewards::Initialise();
    wasLevelFullyBackLastFrame = true;
    checkEnterWorldSpawns = false;
    SetTargetFrameRate(kTargetFrameRate);
    // The advert facade lives as long as the program: a later game scene finds it ready.
    if (!WendleAds::IsInitialised()) {
        // The facade is given its provider before Initialise runs. IsInitialised keeps a later
        // game scene from registering a second one.
        WendleAds::RegisterProvider(std::make_unique<AdProvider_Vanto_OrbisPlugin>());
        WendleAds::Initialise();
    }
    // The component comes from CreateEditionObjects, which ran in OnCreate.
    if (vantoCommunitySDKManager) vantoCommunitySDKManager->StartDeepLinkNotification(true, nullptr);
    // Without a translation table, or without an entry for the current language, the localisation
    // code stays as it was.
    if (const Translations* table = Translations::Instance())
        if (const Translations::Language* language = table->GetLanguage(Translations::currentLanguage()))
            Translations::SetLocalisationCode(language->localeID);
    GlobalReferences::Instance()->LogCharacterNames();
    engine::Log::Info("Game -> the game scene is ready");
}

void Game::OnDestroy() {
    m_remote.reset();
    // The reference is cleared only while it still names this object. If the next scene's
    // controller has already put itself there in its OnCreate, an unconditional reset would drop
    // the new one.
    if (s_instance.Get() == this) s_instance.Reset();
    // The shared see-through materials outlive the scene; the mask they read goes with it.
    if (m_cuttoutMaskTexture)
        if (GlobalReferences* refs = GlobalReferences::Instance()) refs->SetCuttoutTexture(nullptr);
}

// The argument is ignored, so going to the background and coming back both record their frame. The
// value is narrowed to 32 bits, which at 60 frames a second lasts about 414 days.
void Game::OnApplicationPause(bool) { m_lastPausedApplicationOnFrame = static_cast<int32_t>(engine::Time::frameCount); }

// Reports and carries on: every missing reference gets its own log line in one run, and nothing is
// stopped here. That is why later code still tests many of these references before using them.
void Game::CheckRequiredReferences() const {
    // The count-down, the boot animation and the Halloween scenery are optional; the rest make the scene work.
    const struct {
        const char* name;
        bool present;
    } required[] = {
        {"rootTransform", bool(rootTransform)},
        {"preGamePlatform", bool(preGamePlatform)},
        {"skySphere", bool(skySphere)},
        {"carsRoot", bool(carsRoot)},
        {"youDied", bool(youDied)},
        {"inputBlocker", bool(inputBlocker)},
        {"buildVersion", bool(buildVersion)},
        {"halloweenRunText", bool(halloweenRunText)},
        {"speedUpTextAnimator", bool(speedUpTextAnimator)},
        {"settingsStuff", bool(settingsStuff)},
        {"holidayStuff", bool(holidayStuff)},
        {"settingsMenuCanvas", bool(settingsMenuCanvas)},
        {"settingsLanguageCanvas", bool(settingsLanguageCanvas)},
        {"settingsCreditsBack", bool(settingsCreditsBack)},
        {"settingsCreditsNames", bool(settingsCreditsNames)},
        {"settingsCreditsStuff", bool(settingsCreditsStuff)},
        {"mainButtons", bool(mainButtons)},
        {"characterTurnTable", bool(characterTurnTable)},
        {"worldSelectMenu", bool(worldSelectMenu)},
        {"launcherMachine", bool(launcherMachine)},
        {"badgeSelectMenu", bool(badgeSelectMenu)},
        {"stickerEditorMenu", bool(stickerEditorMenu)},
        {"holidayMenu", bool(holidayMenu)},
        {"missionDisplay", bool(missionDisplay)},
        {"coinMesh_PostLaunch", bool(coinMesh_PostLaunch)},
        {"coinMesh_MainMenu", bool(coinMesh_MainMenu)},
        {"cameraMover", bool(cameraMover)},
    };
    // The name printed is the one written in the table, so it has to match the member tested
    // beside it.
    for (const auto& [name, present] : required)
        if (!present) engine::Log::Error("Game -> {}: the scene gives no {}", Owner().PathName(), name);
}

// Connects the movers to this controller. Each mover asks through `callback` where it should be,
// with the answer written into the reference arguments, and reports through `onTransformChanged`.
// The lambdas hold a bare `this`, so they must not be called after the controller is destroyed.
void Game::WireCameraFollowers() {
    if (!cameraMover) return;
    cameraMover->callback = [this](LagToTransform& lagger, engine::Vec3& position, engine::Quat& rotation,
                                   float& fieldOfView, bool& instant) {
        DesiredCameraPositioning(lagger, position, rotation, fieldOfView, instant);
    };
    cameraMover->onTransformChanged = [this] { CameraTransformUpdated(); };
    // The logo mover is optional, but it is wired only when there is a camera mover: the return
    // above leaves both unconnected.
    if (!logoMover) return;
    logoMover->callback = [this](LagToTransform& lagger, engine::Vec3& position, engine::Quat& rotation,
                                 float& fieldOfView, bool& instant) {
        DesiredLogoPositioning(lagger, position, rotation, fieldOfView, instant);
    };
    logoMover->onTransformChanged = [this] { LogoTransformUpdated(); };
}

// Settles the world in three steps, each able to override the one before: the saved selection, the
// ban on starting in the activity world, then a newly unlocked world. The saved selection is
// rewritten whenever a later step changes the result.
void Game::ChooseWorldAtStart() {
    Inventory& inventory = Inventory::Instance();
    const std::vector<World*>& worlds = World::worlds();
    if (worlds.empty()) {
        engine::Log::Error("Game -> no world could be loaded from Environments/: there is nothing to play");
        // The world type is left untouched on this path, and the return keeps the code below from
        // indexing an empty list.
        if (engine::Engine::Exists()) engine::Engine::Instance().EndAsFailed();
        return;
    }
    // The saved number is not used as an index directly; IndexForSavedSelection turns it into one.
    // Its result must lie within the list, since the subscript does no range check.
    m_currentWorldType =
        worlds[static_cast<size_t>(World::IndexForSavedSelection(*inventory.SelectedWorldType))]->worldType;
    // The activity world is entered only from the world select, never at start.
    if (m_currentWorldType == WorldType::Moxbellow) {
        m_currentWorldType = worlds.front()->worldType;
        // Zero is the position of the first world, the one just chosen, so the saved selection and
        // the current world agree.
        inventory.SelectedWorldType->SetValue(0);
    }
    // A copy is passed, so m_currentWorldType changes only when NewModeSwitch returns true.
    WorldType unlocked = m_currentWorldType;
    if (Unlockable::NewModeSwitch(unlocked)) {
        m_currentWorldType = unlocked;
        // What is saved is the world's position in the loaded list, not the value of its type, so
        // the list is searched for it. An unlocked world in third place is saved as 2.
        int32_t index = -1;
        for (size_t i = 0; i < World::worlds().size(); ++i)
            if (World::worlds()[i]->worldType == unlocked) index = static_cast<int32_t>(i);
        inventory.SelectedWorldType->SetValue(index);
    }
}

// Starts the run at the last checkpoint, or at chunk 0 when there is no world. The distance is
// chunk times chunk length: with chunks of 100, checkpoint 4 gives 400. That figure is stored
// before ResetLevel runs.
void Game::PlaceLevelOrigin() {
    World* world = World::Instance();
    int32_t chunk = world ? world->LastCheckpointChunk() : 0;
    // WrapMul wraps around when the product does not fit, where a plain signed multiplication
    // would be undefined.
    m_distanceReachedAtStartScene = engine::math::WrapMul(chunk, LengthPerChunk());
    ResetLevel(chunk, false);
}

void Game::BuildLaunchGround() {
    engine::SceneObject& ground = GetScene()->CreateObject("LaunchModeGround");
    ground.SetParent(&Owner(), true);
    ground.SetLayer(0);
    ground.SetLocalScale(kLaunchGroundScale);
    AddLaunchGroundCollider(ground, kLaunchGroundCentre);
    // A reference for later use; the object itself belongs to the scene.
    launchModeGround = &ground;
}

void Game::ShowBuildVersion() {
    if (buildVersion) buildVersion->SetActualText(kBuildVersion);
}

// Turns demo objects off and full-version objects on, overriding the state the scene gave them.
// Objects with any other tag keep their state. The scene root is not tested, because ForEachObject
// begins with its children.
void Game::ApplyEditionTags() {
    ForEachObject(GetScene()->Root(), [](engine::SceneObject& o) {
        if (o.Tag() == kDemoOnlyTag) o.SetActive(false);
        if (o.Tag() == kFullVersionOnlyTag) o.SetActive(true);
    });
}

// The three SDK components share one object under rootTransform, and their addresses are kept for
// the controller's other methods. ChangeLogo is called once all three have been added.
void Game::CreateEditionObjects() {
    engine::SceneObject& sdk = GetScene()->CreateObject("VantoSDK", rootTransform.Get());
    vantoControl = &sdk.AddComponent<VantoControl>();
    vantoAdManager = &sdk.AddComponent<VantoAdManager>();
    vantoCommunitySDKManager = &sdk.AddComponent<VantoCommunitySDKManager>();
    vantoControl->ChangeLogo();
    GetScene()->CreateObject("SocialCommunity", rootTransform.Get());
}

// The stored setting is a number read as a yes or no: 0 keeps shadows and gives level 2, anything
// else gives level 0.
int32_t Game::desiredQualityLevel() {
    return Inventory::Instance().DisableShadows->Value() != 0 ? kQualityWithoutShadows : kQualityWithShadows;
}

void Game::UpdateQualityLevel() {
    // The level is set only when it differs, so calling this again with an unchanged setting does
    // nothing.
    if (QualityLevel() != desiredQualityLevel()) SetQualityLevel(desiredQualityLevel());
}

// Counted from the scene's own start, not the program's: a game scene opened from the launch scene must build its
// street before its first picture too, behind the launch picture still on screen.
bool Game::loadThingsInstantly() {
    // The cached reference is read directly, so this never triggers the scene search of
    // Instance(). For a scene opened on frame 120 the differences are 0, 1 and 2 on frames 120 to
    // 122, which count as instant; frame 123 gives 3 and does not. Without a controller the count
    // runs from frame 0.
    const Game* game = s_instance.Get();
    return engine::Time::frameCount - (game ? game->openedOnFrame : 0) < kInstantLoadFrames;
}

float Game::aspectRatio() {
    constexpr float kNineBySixteen = 0.5625f;
    // The debug option replaces the real screen shape with 9 / 16 = 0.5625, so layout that asks
    // here can be tried on any window.
    return DebugOptions::Force_9x16_AspectRatio ? kNineBySixteen : ScreenAspect();
}

int32_t Game::LengthPerChunk() { return RunDistance::LengthPerChunk(); }

// The in-chunk part moves the character along z only, and it is 0 from OnCreate until something
// sets it.
engine::Vec3 Game::characterSpawnOffset() const {
    return startCharacterOffset() + engine::Vec3(0.0f, 0.0f, m_characterSpawnOffsetInChunk);
}

engine::Color Game::GetColorForCombo(int32_t combo) const {
    // Combos count from 1 and the colours from 0. With five colours, combo 1 takes index 0 and
    // combo 3 takes index 2, while combo 9 asks for index 8 and is held to the last colour. An
    // empty cycle gives the default.
    return Utils::GetClampedElementOrDefault(comboColorCycle, engine::math::WrapSub(combo, 1));
}

// Builds one popup from the prefab and returns it, or null when there is no prefab or scene. The
// popup and text components are each optional: a prefab lacking one still yields an object,
// without that part of the setup. The scene owns the result.
engine::SceneObject* Game::InstantiateScorePopup(const engine::Vec3& pos, int32_t score, int32_t comboNumber) {
    // Seen from behind in first person the number leans back to face the eye; from the side it turns to the camera.
    const engine::Vec3 kFirstPersonTurn{45.0f, 0.0f, 0.0f};
    const engine::Vec3 kSideViewTurn{0.0f, -90.0f, 0.0f};
    constexpr float kFirstPersonFontSize = 0.25f;
    constexpr float kSideViewFontSize = 0.5f;
    constexpr float kOutlineShade = 0.25f;
    if (!scorePopupPrefab || !GetScene()) return nullptr;
    engine::SceneObject& o = GetScene()->Instantiate(scorePopupPrefab->Root());
    o.SetParent(nullptr);
    if (auto* popup = o.GetComponent<gameplay::ScorePopup>()) popup->StartPopup(pos, score);
    // Applied after StartPopup, so this turn stands whatever that call did to the rotation.
    o.SetRotation(engine::math::Euler(IsFirstPerson ? kFirstPersonTurn : kSideViewTurn));
    if (auto* text = o.GetComponentInChildren<FontRenderer>(true)) {
        text->translationKey = Strings::ComboPointsFormat;
        text->numberToInsert = score;
        text->fontSize = IsFirstPerson ? kFirstPersonFontSize : kSideViewFontSize;
        engine::Color c = GetColorForCombo(comboNumber);
        // Each channel moves halfway to 1, which gives a paler tint of the combo colour: 0.2
        // becomes 0.6, 0 becomes 0.5 and 1 stays 1. Alpha is raised in the same way.
        text->color = {(c.r + 1.0f) * 0.5f, (c.g + 1.0f) * 0.5f, (c.b + 1.0f) * 0.5f, (c.a + 1.0f) * 0.5f};
        // The outline is the same colour at a quarter of its brightness, so it contrasts with the
        // pale fill. Its alpha goes the other way, keeping a quarter of the transparency: 0.6
        // becomes 0.9 and 1 stays 1.
        text->outlineColor = {c.r * kOutlineShade, c.g * kOutlineShade, c.b * kOutlineShade,
                              1.0f - (1.0f - c.a) * kOutlineShade};
        // A black combo colour gives a black outline, and with this off it is kept and not
        // exchanged for the default.
        text->changeBlackToDefaultOutlineColour = false;
    }
    // Activated last, so a prefab stored inactive is first seen with its number, size and colours
    // already set.
    o.SetActive(true);
    return &o;
}

// A link is refused once the launcher has started a launch, while the delivery truck forbids it,
// or with an in-game menu open. A missing launcher or missing buttons do not stand in the way.
bool Game::CanDeepLink() const {
    if (launcherMachine && launcherMachine->hasStartedLaunch()) return false;
    if (mainButtons && mainButtons->DeliveryTruckStopsDeepLink()) return false;
    return m_inGameMenuState == InGameMenuState::None;
}

engine::Vec3 Game::settingsTruckOffset() const {
    const engine::Vec3 kTvOffset{7.0f, 0.0f, -7.0f};
    return isTV ? kTvOffset : engine::Vec3(0.0f);
}

// Read from the inventory on every call and not cached, so a new selection counts at once.
int32_t Game::currentCostumeIndex() const { return Inventory::Instance().SelectedCharacter->Value(); }

// Looks at the request once a frame, so loading does not hold up the picture. The routine goes on
// using this controller after each wait, which means the controller must outlive it.
engine::Routine Game::LoadCharacterAsync() {
    engine::AssetRequest request = engine::Resources::Request<engine::Template>("CharacterResource");
    while (!request.IsDone()) co_await engine::NextFrame{};
    // The scene is asked for after the wait, not held across it. A failed load gives null, and
    // then no character is created and nothing is logged here.
    if (engine::Template* t = request.Result<engine::Template>()) GetScene()->Instantiate(t->Root());
}

// Control returns to the caller and the game runs on, so code after a call to this must not count
// on the program having ended.
void Game::Quit() {
    // A phone sends the game's task to the background here, through its activity; a desktop window has no
    // background to go to, so it only says so.
    engine::Log::Info("Game -> Quit: the application would move to the background");
}
