// The edition's start: the advertising SDK, the activity, the online parameters, the holiday calendar, the tester
// panel and the once-a-day resets, then a re-check every ten seconds until the online parameters have come.
#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/http_digest.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/holiday_menu.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_scene.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/bridges/vanto_kz3_utils.h"
#include "publisher/vanto_loyalty.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/translations.h"
#include "ui/world_select_menu.h"

namespace {

// The re-check waits this long before each pass, so its first pass comes ten seconds after the
// start.
constexpr float kRecheckSeconds = 10.0f;
constexpr float kSpotLightFullGap = 10.0f;  // From this far away the light closes the whole gap in one step.

// The holiday calendar stands beside the street's own calendar, turned to face the road.
const engine::Vec3 kHolidayPosition{16.9f, 0.0f, 9.6f};
const engine::Vec3 kHolidayTurn{0.0f, 90.0f, 0.0f};

constexpr std::string_view kCalendarButtonPath = "GameScene/MainMenu/Canvas/SafeAreaSizer/Buttons/HolidayCalendar";
constexpr std::string_view kStreetCalendarPath = "GameScene/WorldStuff/HolidayCalendar";
// Looked up from the cloned calendar itself, while the three paths around it are handed to
// FindInGame.
constexpr std::string_view kCalendarBackPath = "TreeSetting/Canvas/CalendarCanvas/CalendarBack";
constexpr std::string_view kEntranceParentPath = "BlockerCanvas/SafeArea";
constexpr std::string_view kTesterIdKey = "VantoCommunityUserId";

using vanto_scene::CloneTemplate;
using vanto_scene::CurrentScene;
using vanto_scene::FindInGame;

// Overwrites the rotation and scale that a clone brings from its template. A caller that wants to
// keep the template's position passes the object's own local position back in.
void PlaceAt(engine::SceneObject& o, const engine::Vec3& position) {
    o.SetLocalPosition(position);
    o.SetLocalRotation(engine::math::Identity());
    o.SetLocalScale(engine::Vec3(1.0f));
}

// The reference is emptied even when its object is already gone or no scene is current, so a
// holder never keeps a stale one after this call.
void Destroy(engine::Ref<engine::SceneObject>& ref) {
    engine::SceneObject* o = ref.Get();
    engine::Scene* scene = CurrentScene();
    if (o && scene) scene->Destroy(*o);
    ref = {};
}

void TintCalendarButton() {
    engine::SceneObject* button = FindInGame(kCalendarButtonPath);
    MeshButton* mesh = button ? button->GetComponent<MeshButton>() : nullptr;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!mesh || !refs) return;
    mesh->mainColor = refs->VantoHolidayMainColor;
    mesh->borderColor = refs->VantoHolidayBorderColor;
}

}  // namespace

// The quoted names are plain strings: renaming a member in C++ leaves them as they were, and
// whatever looks a member up by name depends on them.
void VantoControl::Describe(engine::Type<VantoControl>& type) {
    type.Field("HolidayObj", &VantoControl::HolidayObj)
        .Field("HolidayBackButton", &VantoControl::HolidayBackButton)
        .Field("HolidayEntranceButton", &VantoControl::HolidayEntranceButton)
        .Field("SpotLightobj", &VantoControl::SpotLightobj)
        .Method("InitializationAll", &VantoControl::InitializationAll);
}

// The parameters are fetched before the holiday, the loyalty service and the activity are set up,
// because those steps read switches. They run here with whatever has come so far, and
// InitializationAll repeats them once the parameters are in.
void VantoControl::OnStart() {
    engine::Log::Info("Vanto Initialise VantoSDK");
    RequestAppOpenAds();
    RequestInterstitialAds();
    RequestRewardedAds();
    VantoActivityControl::Instance().Initialize();
    getStringParams();
    TintCalendarButton();
    SetUpHoliday();
    AdsDebugButton();
    ResetOncePerDay();
    if (World* world = World::Instance(); world && world->DistanceReached)
        startingPoint = world->DistanceReached->Value();
    // The first run starts here rather than at a reload: its summary counts the coins it brings from here on.
    if (const InventoryItem* coins = Inventory::Instance().Coins) VantoLoyalty::currentCoins = coins->Value();
    InitializationLoyalty();
    isActiveActivity = isActivedActivity();
    VantoActivityControl::Instance().RefillPlaysOnNewDay();
    if (!isGetStringParams) {
        // Raised before the routine starts, since the loop tests it before its first wait and
        // would otherwise end at once.
        recheckRunning = true;
        recheck = StartRoutine(RecheckEveryTenSeconds());
    }
    StartHalloweenIfOpen();
}

// Called from the start and not from the re-check, so a day that turns while the game runs is not
// handled here until the next start.
void VantoControl::ResetOncePerDay() {
    if (engine::Engine::Exists() && isNewDay("MetricsLastYesr", "MetricsLastMonth", "MetricsLastDay")) {
        VantoCurrentAnalytics::AddUserUpdateMetrics({{"MetricsGameStart", "1"}});
        // The plays bought today start again; a player who never met the activity keeps no trace of it.
        engine::KeyValueStore& store = engine::Engine::Instance().Store();
        if (store.Has("ActivityPlayCount")) store.SetInt("ActivityPlayCount", 0);
    }
    // Once ever: the consent stored by earlier versions is asked again.
    Inventory& inventory = Inventory::Instance();
    // Both items must exist before either is written; otherwise the marker could be used up
    // without the consent being cleared. With the marker at 0, the first start writes 1 and sets
    // the consent to 0; later starts find 1 and leave the player's new answer alone.
    if (inventory.VantoGDPRValueAgain && inventory.VantoGDPRValue && inventory.VantoGDPRValueAgain->Value() == 0) {
        inventory.VantoGDPRValueAgain->SetValue(1);
        inventory.VantoGDPRValue->SetValue(0);
    }
}

// Forwarded on each frame with no test here of whether the event is active.
void VantoControl::OnFrame() { VantoHalloweenManager::Instance().inHalloween(); }

// Waits first, because the start has already made a pass of its own. InitializationAll ends the
// loop from inside by lowering the flag: the pass under way finishes, and the next test of the
// condition lets the routine run out.
engine::Routine VantoControl::RecheckEveryTenSeconds() {
    while (recheckRunning) {
        co_await engine::WaitSeconds(kRecheckSeconds);
        InitializationAll();
    }
}

void VantoControl::InitializationAll() {
    getStringParams();
    StartHalloweenIfOpen();
    // Leaves recheckRunning raised, so while the parameters are missing the loop comes back for
    // another try. Until then a pass does no more than fetch and look at the event's window.
    if (!isGetStringParams) return;
    recheckRunning = false;
    SetUpHoliday();
    InitializationLoyalty();
    Game* game = Game::Instance();
    if (game && game->vantoAdManager) game->vantoAdManager->showGachaAdButtonMenu();
    isActiveActivity = isActivedActivity();
    VantoActivityControl::Instance().RefillPlaysOnNewDay();
    StartHalloweenIfOpen();
}

// The event's switch is off until the publisher sends its window, so an open window is itself the sign that the
// parameters have come: the event does not wait for the service switches that end the re-check, which a
// publisher without those services may never send.
void VantoControl::StartHalloweenIfOpen() {
    VantoHalloweenManager& event = VantoHalloweenManager::Instance();
    // The guard makes repeated calls harmless: the start and each re-check pass may call this, but
    // an event already active is not initialised again.
    if (event.isActiveHalloween || !isHolidayActive(halloweenHolidayDate)) return;
    event.initialization();
    // Asked only after the event has been started by this call, so the daily step is counted at
    // most once per start of the event, and only when isNewDay agrees.
    if (isNewDay("HalloweenLastYesr", "HalloweenLastMonth", "HalloweenLastDay"))
        event.addStepCount(MissionItemBase::MissionSaveType::Daily, 1);
}

void VantoControl::InitializationLoyalty() {
    // With the service off, the device id is not even read.
    if (!isActiveLoyalty) return;
    VantoLoyalty::Initialization(VantoKz3Utils::getDeviceId());
}

void VantoControl::SetUpHoliday() {
    using Type = HolidayMenu::HolidayType;
    // This check and the one on the type come before anything is destroyed, so a call outside a
    // holiday, or for a type not handled here, leaves the standing objects untouched.
    if (!isHolidayActive()) return;
    Type type = HolidayMenu::holidayType;
    if (type != Type::CHINESENEWYEAR && type != Type::JANPANHOLIDAY) return;
    // A set-up that runs again replaces the calendar and the button: there is only ever one of each.
    Destroy(HolidayObj);
    Destroy(HolidayEntranceButton);
    // Only cleared, not destroyed: it is found inside the calendar object and goes away with it.
    HolidayBackButton = {};
    engine::SceneObject* holiday = nullptr;
    if (type == Type::JANPANHOLIDAY) {
        holiday = CloneTemplate("JanpanHoliday", nullptr);
        if (engine::SceneObject* button = CloneTemplate("HolidayEntranceButton", FindInGame(kEntranceParentPath))) {
            // Passing its own position back keeps the template's place and resets just the
            // rotation and scale.
            PlaceAt(*button, button->LocalPosition());
            button->SetActive(false);
            if (auto* mesh = button->GetComponent<MeshButton>())
                mesh->AddClickListener([] { HolidayMenu::Instance().gotoHoliday(); });
            HolidayEntranceButton = button;
        }
    } else {
        holiday = CloneTemplate("ChineseNewYear", nullptr);
    }
    // Stops before the street's calendar is hidden, so a template that cannot be cloned does not
    // leave the street without one.
    if (!holiday) return;
    HolidayObj = holiday;
    engine::SceneObject* streetCalendar = FindInGame(kStreetCalendarPath);
    // The parent is set before the position, turn and scale below, because those are local values
    // measured in the space the street calendar shares.
    if (streetCalendar) holiday->SetParent(streetCalendar->Parent(), false);
    holiday->SetLocalPosition(kHolidayPosition);
    holiday->SetLocalEuler(kHolidayTurn);
    holiday->SetLocalScale(engine::Vec3(1.0f));
    HolidayBackButton = holiday->Find(kCalendarBackPath);
    if (streetCalendar) streetCalendar->SetActive(false);
    if (Game* game = Game::Instance()) game->UseHolidayCalendar(holiday, holiday->GetComponent<HolidayMenu>());
}

// deviceId holds one id or several separated by commas. Items are compared exactly, with no
// trimming: "a1,b2" matches the id "b2", but "a1, b2" does not, since its second item starts with
// a space. An empty list or an empty id matches nothing.
bool VantoControl::isShowAdButton(std::string_view id) const {
    if (deviceId.empty() || id.empty()) return false;
    // The community service's id is kept as its digest; a save from before that keeps it as it came.
    auto matches = [id](std::string_view item) { return item == id || engine::Md5Hex(item) == id; };
    if (deviceId.find(',') == std::string::npos) return matches(deviceId);
    std::string_view list = deviceId;
    for (size_t from = 0; from <= list.size();) {
        // The clamp turns "no further comma" into the end of the list. For "a1,b2" the items are 0
        // to 2 and 3 to 5, then from becomes 6 and the loop ends. Unclamped, npos + 1 would wrap
        // to 0 and start the list over. A trailing comma gives an empty last item, which is
        // skipped.
        size_t comma = std::min(list.find(',', from), list.size());
        std::string_view item = list.substr(from, comma - from);
        if (!item.empty() && matches(item)) return true;
        from = comma + 1;
    }
    return false;
}

void VantoControl::AdsDebugButton() {
    // Without an engine there is no store, the id stays empty and no button is made.
    std::string id = engine::Engine::Exists() ? engine::Engine::Instance().Store().GetString(kTesterIdKey) : "";
    // Logs only whether an id is kept, not the id itself.
    engine::Log::Info("VaantoSDK userId {}", id.empty() ? "absent" : "kept");
    if (!isShowAdButton(id)) return;
    Game* game = Game::Instance();
    CanvasRect* top = game && game->worldSelectMenu ? game->worldSelectMenu->topOffset.Get() : nullptr;
    engine::SceneObject* parent = top ? &top->Owner() : nullptr;
    if (!parent) return;
    // One row of the table below: the template to clone, its place along the row, its text and its
    // action. A null label keeps the template's own text.
    struct TesterButton {
        std::string_view name;
        float x;
        const char* label;
        std::function<void()> press;
    };
    constexpr float kRowHeight = 8.5f;
    const TesterButton buttons[] = {
        {"ShowVideo", 5.5f, "视频", ShowTesterVideo},
        {"ShowInterstitial", 2.5f, "插屏", ShowInterstitial},
        {"ShowDeleteData", -4.5f, nullptr, [] { Inventory::DeleteAll(); }},
    };
    for (const TesterButton& b : buttons) {
        engine::SceneObject* o = CloneTemplate(b.name, parent);
        // A missing template costs only its own button; the rest are still made.
        if (!o) continue;
        PlaceAt(*o, engine::Vec3(b.x, kRowHeight, 0.0f));
        if (b.label)
            if (engine::SceneObject* text = o->Find("Inner/text"))
                if (auto* font = text->GetComponent<FontRenderer>()) font->SetActualText(b.label);
        if (auto* button = o->GetComponent<MeshButton>()) button->AddClickListener(b.press);
    }
}

namespace {

/// Stands between the rewarded advert's states and the game while a tester's video plays: that video has no
/// placement and no reward, so its completion reaches the game as a plain close and pays nothing, whatever
/// placement or offer was armed before it.
struct TesterVideoFilter {
    // Static, so that it is shared by whatever copies std::function makes of the filter, and
    // ShowTesterVideo can raise it without reaching into the stored one.
    static inline bool testerVideoOpen = false;
    std::function<void(const std::string&)> game;

    void operator()(const std::string& state) const {
        std::string told = state;
        if (testerVideoOpen) {
            // Judged on the state as it came, before it is rewritten. A completion goes on as HIDE
            // and lowers the flag; a real HIDE arriving after it passes through unchanged, and the
            // next placement's completion is paid as usual.
            bool over = state == WendleAds::HIDE || state == WendleAds::SHOW_FAILED ||
                        state == WendleAds::INCENTIVIZED_RESULT_COMPLETE;
            if (state == WendleAds::INCENTIVIZED_RESULT_COMPLETE) told = std::string(WendleAds::HIDE);
            if (over) testerVideoOpen = false;
        }
        // The wrapped delegate may have been empty, and calling an empty std::function throws.
        if (game) game(told);
    }
};

}  // namespace

void VantoControl::ShowTesterVideo() {
    // Must come before the flag is raised: a flag left up with no video open would swallow the
    // reward of the next real one.
    if (!VideoIsReady()) return;
    // The target test keeps the filter from being wrapped around itself on a second press. If the
    // delegate has been replaced since, the test fails and the new one is wrapped.
    if (!vantoRewardVideoDelegate.target<TesterVideoFilter>())
        vantoRewardVideoDelegate = TesterVideoFilter{std::move(vantoRewardVideoDelegate)};
    if (forgetAdvertPurpose) forgetAdvertPurpose();
    // Raised before the video is opened, so that a state reported during the call, such as a
    // failure to show, is already filtered.
    TesterVideoFilter::testerVideoOpen = true;
    ShowVideo();
}

// The logo is two meshes, an outer one and a child, which must always show the same language; if
// either is missing, neither is changed.
void VantoControl::ChangeLogo() {
    engine::SceneObject* logo = FindInGame("ZanmoorLogo");
    engine::SceneObject* inner = logo ? logo->Find("Logo") : nullptr;
    auto* outer = logo ? logo->GetComponent<engine::MeshRenderer>() : nullptr;
    auto* innerMesh = inner ? inner->GetComponent<engine::MeshRenderer>() : nullptr;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!outer || !innerMesh || !refs) return;
    using Language = Translations::SupportedLanguage;
    auto language = static_cast<Language>(Translations::currentLanguage());
    // Languages other than the two Chinese ones get the English logo.
    MeshAsset* mesh = language == Language::ChineseTraditional  ? refs->VantoZanmoorLogo_tw
                      : language == Language::ChineseSimplified ? refs->VantoZanmoorLogo_cn
                                                                : refs->VantoZanmoorLogo_en;
    outer->SetMesh(mesh);
    innerMesh->SetMesh(mesh);
}

// Looks at the whole hierarchy: a panel that is switched on under a hidden parent does not count
// as shown.
bool VantoControl::isShowedGDPRView() const {
    const engine::SceneObject* panel = GDPRObj.Get();
    return panel && panel->ActiveInHierarchy();
}

// Moves the light by a share of the gap that grows with the gap. From 0 towards a player at 5 the
// share is 0.5 and the result 2.5; the next call has a gap of 2.5, a share of 0.25 and gives
// 3.125. At a gap of 10 or more the light lands on the player. The share never exceeds 1, so it
// cannot overshoot, and the sign of the gap keeps the direction.
float VantoControl::SpotLightDepth(float light, float player) {
    float gap = player - light;
    return light + gap * std::min(1.0f, std::abs(gap) / kSpotLightFullGap);
}

void VantoControl::RefreshSpotLight() {
    // The flag limits cloning to one attempt, so a missing template is not looked for again on
    // later calls.
    if (!SpotLightobj && !spotLightTried) {
        spotLightTried = true;
        Game* game = Game::Instance();
        if (engine::SceneObject* light = CloneTemplate("SpotLight", game ? game->rootTransform.Get() : nullptr)) {
            light->SetActive(false);
            SpotLightobj = light;
        }
    }
    engine::SceneObject* light = SpotLightobj.Get();
    if (!light) return;
    Game* game = Game::Instance();
    World* world = World::Instance();
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    bool activityPlay = game && world && game->menuState() == MenuState::Gameplay &&
                        world->isActivityWorldType(game->currentWorldType());
    // Outside activity play the light is hidden but kept, ready to be shown again without a new
    // clone.
    if (!activityPlay || !player) {
        if (light->ActiveSelf()) light->SetActive(false);
        return;
    }
    if (!light->ActiveSelf()) light->SetActive(true);
    engine::Vec3 local = light->LocalPosition();
    // Only the depth follows the player; the local x and y stay as they were.
    local.z = SpotLightDepth(light->Position().z, player->groinPos().z);
    light->SetLocalPosition(local);
}
