// The rewarded placements: which placement asked for the video, its buttons, and the reward it pays.

#include "events/vanto_ad_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "collection/character_launcher_machine.h"
#include "collection/delivery_truck.h"
#include "collection/mission_stand.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/score.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/world_select_menu.h"

namespace {

constexpr std::string_view kGachaButton = "Vanto/GachaAdButton";
constexpr std::string_view kRetryButton = "Vanto/GachaAdButtonRetry";
constexpr std::string_view kMenuButton = "Vanto/GachaAdButtonMenu";
constexpr std::string_view kFreeGiftPanel = "Vanto/FreeGiftDoubleButton";
constexpr std::string_view kMissionButton = "Vanto/MissionAdButton";
constexpr float kGiftCoinsSpreadSeconds = 1.5f;  // However many coins, they all leave the crate in this time.
constexpr float kVideoGoneMoment = 0.5f;         // Seconds without a video before its buttons stop taking presses.
constexpr float kVideoAskEvery = 0.2f;           // Seconds between two questions to the SDK while the buttons show.
// The mission board's bottom row, with the video beside it: back, the video, then a narrower accept.
const engine::Vec3 kMissionAcceptPlace{5.4f, -4.9f, -0.5f};
const engine::Vec2 kMissionAcceptSize{6.4f, 4.2f};
const engine::Vec2 kMissionAcceptTextRect{5.4f, 3.0f};
const engine::Vec3 kMissionVideoPlace{-0.9f, -4.9f, -0.5f};
constexpr int32_t kPrizeCost = 100;
constexpr std::string_view kPlaysBoughtToday = "ActivityPlayCount";
const engine::Vec3 kGachaButtonPlace{6.2f, 0.0f, 0.0f};  // Beside the machine's back button.
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kUnset{0.0f, 0.0f, 0.0f, 0.0f};  // A button's own colours, as it was authored without any.

/// One placement's analytics: the engine event and the key of its publisher "Ads" event.
struct PlacementReport {
    std::string_view position, engineEvent, adsKey;
};
constexpr PlacementReport kReports[] = {
    {VantoAdManager::ADPOSITION_GACHA, "OrbisAnalytics_VideoFreeGacha", "Gacha"},
    {VantoAdManager::ADPOSITION_GACHA_RETRY, "OrbisAnalytics_VideoRestart", "GachaRetry"},
    {VantoAdManager::ADPOSITION_FREEGIFT, "OrbisAnalytics_VideoGiftDoubleCoin", "DoubleCoin"},
    {VantoAdManager::ADPOSITION_MISSION, "OrbisAnalytics_VideoMissionDoubleCoin", "Missions"},
};

const PlacementReport* ReportOf(std::string_view position) {
    for (const PlacementReport& r : kReports)
        if (r.position == position) return &r;
    return nullptr;
}

/// "CLICK" and "Click", or "SUCCESS" and "Success".
void Report(std::string_view position, const char* engineKey, const char* adsValue) {
    const PlacementReport* r = ReportOf(position);
    if (!r) return;
    VantoCurrentAnalytics::OrbisCustomEvent(r->engineEvent, {{engineKey, "1"}});
    VantoCurrentAnalytics::customEventMetrics("Ads", {{std::string(r->adsKey), adsValue}});
}

CharacterLauncherMachine* Machine() {
    Game* game = Game::Instance();
    return game ? game->launcherMachine.Get() : nullptr;
}

int32_t Coins() { return Inventory::Instance().Coins->Value(); }

}  // namespace

void VantoAdManager::Describe(engine::Type<VantoAdManager>& type) {
    type.Field("buttonPath", &VantoAdManager::buttonPath)
        .Field("buttonRetryPath", &VantoAdManager::buttonRetryPath)
        .Field("LeaderboardsPath", &VantoAdManager::LeaderboardsPath)
        .Field("showGachaAdButtonTimeKey", &VantoAdManager::showGachaAdButtonTimeKey)
        .Method("WinAPrizeButtonPressed", &VantoAdManager::WinAPrizeButtonPressed);
}

VantoAdManager* VantoAdManager::instance() {
    Game* game = Game::Instance();
    return game ? game->vantoAdManager : nullptr;
}

void VantoAdManager::OnCreate() {
    cooldownEnd = std::make_unique<SavedDate>(Inventory::Instance(), showGachaAdButtonTimeKey);
}

// The world select menu is made with the game scene: its prize button comes with it, once the online switches
// have been read. The gift's panel and the mission board's button are read now too, so that neither stalls the
// frame that first shows it.
void VantoAdManager::OnStart() {
    PayGiftLeftOnThePanel();
    engine::Resources::Load<engine::Template>(std::string(kFreeGiftPanel));
    engine::Resources::Load<engine::Template>(std::string(kMissionButton));
    showGachaAdButtonMenu();
    refreshGachaAdButtonMenu();
}

bool VantoAdManager::Switched(std::string_view key) {
    Game* game = Game::Instance();
    const VantoControl* control = game ? game->vantoControl : nullptr;
    if (!control) return false;
    for (size_t i = 0; i < VantoControl::videoKeys.size(); ++i)
        if (VantoControl::videoKeys[i] == key) return control->vantoVideoData[i];
    return false;
}

bool VantoAdManager::VideoReady() { return !Game::IsDemo && WendleAds::IsIncentivisedAvailable(); }

void VantoAdManager::showVideo(std::string_view position) {
    isIncentivisedAdClicked = false;
    AdPosition = std::string(position);
    MainButtons* menu = MainButtons::Instance();
    if (menu) menu->SetShouldMuteSoundForAd(true);
    // No advert opening means no close to unmute the game: unmute it now.
    if (!WendleAds::ShowIncentivised() && menu) menu->SetShouldMuteSoundForAd(false);
    Report(position, "CLICK", "Click");
}

bool VantoAdManager::isVantoAdLogic() {
    if (AdPosition.empty()) return false;
    const std::string position = AdPosition;
    engine::Log::Info("showvideo success :{}", position);
    bool handled = true;
    if (position == ADPOSITION_GACHA) {
        VantoPurchaseLaunch();
        if (cooldownEnd) cooldownEnd->SetTimeUntil(std::chrono::hours(gachaAdButtonTime));
        ShowCountDown();
    } else if (position == ADPOSITION_GACHA_RETRY) {
        VantoPurchaseLaunch();
        isClickRetryButton = true;
    } else if (position == ADPOSITION_FREEGIFT) {
        if (isShowFreeGiftAdButton) {
            if (FontRenderer* number = coinsEarnedText.Get())
                number->SetActualText(std::to_string(currentFreeGiftCoin * 2));
            isDoubleCoinForFreeGift = true;
            backFreeGift();
        }
    } else if (position == ADPOSITION_MISSION) {
        SetIsMissionDoubleCoin(true);
    } else if (position == ADPOSITION_ACTIVITY_DOUBLE) {
        PayActivityDouble();
    } else if (position == ADPOSITION_ACTIVITY_PLAYCOUNT) {
        PayActivityPlays();
    } else if (position == ADPOSITION_ACTIVITY_REVIVE) {
        VantoActivityControl::Instance().ReviveRewarded();
    } else {
        handled = false;
    }
    AdPosition.clear();
    if (!handled) return false;
    Report(position, "SUCCESS", "Success");
    Inventory& inventory = Inventory::Instance();
    inventory.AdsWatched->Add(1);
    inventory.TimeOfLastAdWatch->SetToNow();
    inventory.WatchAdSeenCountSinceAvailable->SetValue(0);
    LoyaltyReports::Report(
        "AD_IMPRESSION",
        {{"adType", "MANUAL"}, {"ad_clicked", isIncentivisedAdClicked ? "True" : "False"}, {"coins_received", "0"}});
    return true;
}

void VantoAdManager::PayActivityDouble() {
    SetIsActivityDoublePresent(true);
    const int presents = VantoActivityControl::Instance().getCurrentPresentCounts();
    if (InventoryItem* saved = Inventory::Instance().VantoActivityPresentCounts) saved->Add(presents);
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"PresentCount", std::to_string(presents)}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"AdForDouble", "Success"}});
}

void VantoAdManager::PayActivityPlays() {
    Game* game = Game::Instance();
    const int32_t plays =
        game && game->vantoControl ? game->vantoControl->activityPlayCount : VantoControl().activityPlayCount;
    if (InventoryItem* saved = Inventory::Instance().VantoActivityPlayCounts) saved->SetValue(plays);
    if (MainButtons* menu = MainButtons::Instance()) menu->SpawnConfettiInFrontOfCamera();
    engine::KeyValueStore& store = engine::Engine::Instance().Store();
    const int bought = store.GetInt(kPlaysBoughtToday) + 1;
    store.SetInt(kPlaysBoughtToday, bought);
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"AdForPlayCount", "Success"}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"AdForPlayCount_n", std::to_string(bought)}});
}

void VantoAdManager::VantoPurchaseLaunch() {
    if (CharacterLauncherMachine* machine = Machine()) machine->VantoPurchaseLaunch();
}

bool VantoAdManager::isShowGachaAdButton() const {
    return !cooldownEnd || !cooldownEnd->HasBeenSet() || cooldownEnd->TimeUntil() < TimeSpan::zero();
}

std::string VantoAdManager::FormattedTimeString(TimeSpan span) {
    using namespace std::chrono;
    const int64_t totalSeconds = duration_cast<seconds>(span).count();
    const int64_t hours = totalSeconds / 3600, minutes = totalSeconds / 60 % 60, secs = totalSeconds % 60;
    if (hours > 0) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    return fmt::format("{:02}:{:02}", minutes, secs);
}

engine::SceneObject* VantoAdManager::Clone(std::string_view templatePath, std::string_view parentPath,
                                           const engine::Vec3& localPosition) {
    CharacterLauncherMachine* machine = Machine();
    engine::SceneObject* parent = machine ? machine->Owner().Find(parentPath) : nullptr;
    auto* original = engine::Resources::Load<engine::Template>(std::string(templatePath));
    if (!parent || !original || !GetScene()) return nullptr;
    engine::SceneObject& made = GetScene()->Instantiate(original->Root(), parent);
    made.SetLocalPosition(localPosition);
    made.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    made.SetLocalScale(engine::Vec3(1.0f));
    made.SetActive(false);
    return &made;
}

void VantoAdManager::DressAsVideoButton(engine::SceneObject* button) const {
    MeshButton* mesh = button ? button->GetComponent<MeshButton>() : nullptr;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!mesh || !refs) return;
    mesh->icon = refs->VantoUIButtonIconAdForGacha;
    mesh->mainColor = refs->FootStepEffectColour;
    mesh->borderColor = kWhite;
}

void VantoAdManager::showGachaAdButton() {
    if (adButtonObj) return;
    engine::SceneObject* button = Clone(kGachaButton, buttonPath, kGachaButtonPlace);
    if (!button) return;
    adButtonObj = button;
    if (MeshButton* mesh = button->GetComponent<MeshButton>())
        mesh->AddClickListener([this] { showVideo(ADPOSITION_GACHA); });
    if (engine::SceneObject* time = button->Find("gachaTime")) gachaAdButtonTimeFR = time->GetComponent<FontRenderer>();
    freeLabel = button->Find("gachaFree");
}

void VantoAdManager::refreshGachaAdButton() {
    engine::SceneObject* button = adButtonObj.Get();
    // A machine that has not made its button yet has nothing to refresh.
    if (!button || !Switched("gacha")) return;
    if (!VideoReady()) {
        button->SetActive(false);
        return;
    }
    DressAsVideoButton(button);
    button->SetActive(true);
    VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoFreeGacha", {{"OrbisAnalytics_VideoRevive", "SHOW"}});
    VantoCurrentAnalytics::customEventMetrics("Ads", {{"Gacha", "Show"}});
    if (MeshButton* mesh = button->GetComponent<MeshButton>()) mesh->SetInteractable(isShowGachaAdButton());
    if (!isShowGachaAdButton()) ShowCountDown();
}

// While the cool-down runs the button cannot be pressed: a second video would skip it.
void VantoAdManager::ShowCountDown() {
    if (engine::SceneObject* button = adButtonObj.Get())
        if (MeshButton* mesh = button->GetComponent<MeshButton>()) mesh->SetInteractable(isShowGachaAdButton());
    if (FontRenderer* time = gachaAdButtonTimeFR.Get()) {
        time->Owner().SetActive(true);
        if (cooldownEnd) time->SetActualText(FormattedTimeString(cooldownEnd->TimeUntil()));
    }
}

void VantoAdManager::OnAfterFrame() {
    AskForVideoNowAndThen();
    KeepFreeGiftPanelHonest();
    KeepMissionButtonHonest();
    RunCountDown();
    KeepMachineButtonsHonest();
    // The button says its go is free, except while it counts down to the next.
    FontRenderer* time = gachaAdButtonTimeFR.Get();
    if (engine::SceneObject* label = freeLabel.Get();
        label && time && label->ActiveSelf() == time->Owner().ActiveSelf())
        label->SetActive(!time->Owner().ActiveSelf());
}

// While a button here shows only with a video, whether one is ready is asked of the SDK a few times a second:
// each question is a call across to it, too dear for every frame. The first frame that needs it asks at once.
void VantoAdManager::AskForVideoNowAndThen() {
    auto shown = [](const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); };
    engine::SceneObject* retry = adButtonRetryObj ? adButtonRetryObj->Find("againAPrize") : nullptr;
    const bool needed = isShowFreeGiftAdButton || shown(missionAdButton) || shown(adButtonObj) ||
                        (retry && retry->ActiveInHierarchy()) || machineHeldBack || retryHeldBack;
    if (!needed) {
        sinceVideoAsked = kVideoAskEvery;
        return;
    }
    sinceVideoAsked += Game::unscaledDeltaTime();
    if (sinceVideoAsked < kVideoAskEvery) return;
    sinceVideoAsked = 0.0f;
    videoWasReady = VideoReady();
}

// The count-down runs while it shows; at the cool-down's end it goes and the button can be pressed again.
void VantoAdManager::RunCountDown() {
    FontRenderer* time = gachaAdButtonTimeFR.Get();
    if (!time || !time->Owner().ActiveSelf() || !cooldownEnd) return;
    if (isShowGachaAdButton()) {
        time->Owner().SetActive(false);
        if (engine::SceneObject* button = adButtonObj.Get())
            if (MeshButton* mesh = button->GetComponent<MeshButton>()) mesh->SetInteractable(true);
        return;
    }
    const std::string text = FormattedTimeString(cooldownEnd->TimeUntil());
    if (text != time->text) time->SetActualText(text);
}

// A video can go after its button came up (skipped, failed, or taken back by the network): once it has been gone a
// moment, the machine's video buttons cannot be pressed until the next one has loaded, so that no press asks for a
// video that is not there. The moment lets a video that has just been asked for open over its button. Only what was
// held back here is given back: the machine has its own reasons to keep a button still.
void VantoAdManager::KeepMachineButtonsHonest() {
    engine::SceneObject* machine = adButtonObj.Get();
    engine::SceneObject* retry = adButtonRetryObj ? adButtonRetryObj->Find("againAPrize") : nullptr;
    const bool shown = (machine && machine->ActiveInHierarchy()) || (retry && retry->ActiveInHierarchy());
    if (!shown && !machineHeldBack && !retryHeldBack) return;
    const bool ready = videoWasReady;
    videoGoneFor = ready ? 0.0f : videoGoneFor + Game::unscaledDeltaTime();
    const bool gone = videoGoneFor > kVideoGoneMoment;
    auto keep = [ready, gone](engine::SceneObject* button, bool& heldBack, bool pressableAgain) {
        MeshButton* mesh = button ? button->GetComponent<MeshButton>() : nullptr;
        if (!mesh) return;
        if (gone && mesh->interactable()) {
            mesh->SetInteractable(false);
            heldBack = true;
        } else if (ready && heldBack) {
            mesh->SetInteractable(pressableAgain);
            heldBack = false;
        }
    };
    keep(machine, machineHeldBack, isShowGachaAdButton());
    keep(retry, retryHeldBack, true);
}

void VantoAdManager::showGachaAdButtonRetry() {
    if (adButtonRetryObj) return;
    engine::SceneObject* retry = Clone(kRetryButton, buttonRetryPath, engine::Vec3(0.0f));
    if (!retry) return;
    adButtonRetryObj = retry;
    if (engine::SceneObject* again = retry->Find("againAPrize"))
        if (MeshButton* mesh = again->GetComponent<MeshButton>())
            mesh->AddClickListener([this] { showVideo(ADPOSITION_GACHA_RETRY); });
}

void VantoAdManager::refreshGachaAdButtonRetry() {
    engine::SceneObject* retry = adButtonRetryObj.Get();
    if (!retry || !Switched("gachaRetry")) return;
    if (isClickRetryButton && isVantoPurchaseLaunch) {
        // The launch the retry paid for has ended: one retry per video.
        isClickRetryButton = false;
        retry->SetActive(false);
        return;
    }
    if (!VideoReady()) return;
    DressAsVideoButton(retry->Find("againAPrize"));
    retry->SetActive(true);
    VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoRestart", {{"SHOW", "1"}});
    VantoCurrentAnalytics::customEventMetrics("Ads", {{"GachaRetry", "Show"}});
}

void VantoAdManager::controlGachaAdButtonObj(bool visible) {
    if (engine::SceneObject* retry = adButtonRetryObj.Get()) retry->SetActive(visible);
}

void VantoAdManager::showGachaAdButtonMenu() {
    if (!Switched("gachaSelectworld")) return;
    if (engine::SceneObject* button = adButtonMenuObj.Get()) {
        button->SetActive(true);
        return;
    }
    Game* game = Game::Instance();
    engine::SceneObject* menu = game && game->worldSelectMenu ? &game->worldSelectMenu->Owner() : nullptr;
    engine::SceneObject* parent = menu && menu->Parent() ? menu->Parent()->Find(LeaderboardsPath) : nullptr;
    auto* original = engine::Resources::Load<engine::Template>(std::string(kMenuButton));
    if (!parent || !original || !GetScene()) return;
    engine::SceneObject& made = GetScene()->Instantiate(original->Root(), parent);
    made.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    made.SetLocalScale(engine::Vec3(1.0f));
    adButtonMenuObj = &made;
    if (MeshButton* mesh = made.GetComponent<MeshButton>())
        mesh->AddClickListener([this] { WinAPrizeButtonPressed(); });
}

// A go the player can pay for, or one a video would pay for, blinks; otherwise the coin waits quietly.
void VantoAdManager::refreshGachaAdButtonMenu() {
    engine::SceneObject* button = adButtonMenuObj.Get();
    MeshButton* mesh = button ? button->GetComponent<MeshButton>() : nullptr;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!mesh || !refs || !Switched("gachaSelectworld")) return;
    Game* game = Game::Instance();
    const bool activity = game && game->vantoControl && game->vantoControl->isActiveActivity;
    const bool coins = Coins() >= kPrizeCost;
    const bool video = !coins && VideoReady() && isShowGachaAdButton();
    mesh->icon = video ? refs->VantoUIButtonIconAdForGacha : refs->VantoUIButtonIconCoinForCharacter;
    mesh->flashInvertColours = (coins || video) && !activity;
    VantoCurrentAnalytics::OrbisCustomEvent(
        video ? "OrbisAnalytics_MenuVideoForGacha" : "OrbisAnalytics_MenuCoinForGacha", {{"SHOW", 1}});
}

void VantoAdManager::WinAPrizeButtonPressed() {
    Game* game = Game::Instance();
    if (!game) return;
    const bool coins = Coins() >= kPrizeCost;
    VantoCurrentAnalytics::OrbisCustomEvent(
        coins ? "OrbisAnalytics_MenuCoinForGacha" : "OrbisAnalytics_MenuVideoForGacha", {{"CLICK", 1}});
    VantoCurrentAnalytics::customEventMetrics(
        coins ? "VantoAnalytics_MenuCoinForGacha" : "VantoAnalytics_MenuVideoForGacha", {{"Click", "1"}});
    VantoCurrentAnalytics::customEventMetrics("Gacha", {{"MenuClidk", "1"}});
    if (game->score) game->score->ResetScore();
    game->SetIsInLauncherSelect(true);
    refreshGachaAdButton();
}

// The end-of-run prize button offers the machine's video to a player without the coins for a prize, while a video
// is ready and the machine's video is not cooling down; otherwise it wears the coin of a prize bought.
bool VantoAdManager::isShowGachaAdButtonEndGame() {
    MainButtons* menu = MainButtons::Instance();
    MeshButton* button = menu ? menu->winAPrizeButton.Get() : nullptr;
    if (!button || !Switched("gachaEndGame")) return false;
    const bool video = Coins() < kPrizeCost && VideoReady() && isShowGachaAdButton();
    if (GlobalReferences* refs = GlobalReferences::Instance())
        button->icon = video ? refs->VantoUIButtonIconAdForGacha : refs->VantoUIButtonIconWinAPrize;
    // Dressed as the machine's own video button, which it leads to; the coin offer wears the menu's colours.
    if (video) {
        DressAsVideoButton(&button->Owner());
    } else {
        button->mainColor = button->borderColor = kUnset;
    }
    return video;
}

bool VantoAdManager::OfferToDoubleFreeGift(int32_t coins) {
    if (!isShowFreeGiftDoubleAdButton()) return false;
    isShowFreeGiftAdButton = true;
    currentFreeGiftCoin = coins;
    // The truck has counted this gift already: until the panel pays, the store remembers what it holds.
    Inventory::Instance().FreeGiftWaitingOnPanel->SetValue(coins);
    isDoubleCoinForFreeGift = false;
    // The video's button shows what it adds: as much again.
    if (engine::SceneObject* extra = giftDoubleButtonObj ? giftDoubleButtonObj->Find("Inner/Coins") : nullptr)
        if (FontRenderer* text = extra->GetComponent<FontRenderer>()) text->SetActualText(fmt::format("+{}", coins));
    return true;
}

bool VantoAdManager::isShowFreeGiftDoubleAdButton() {
    if (!Switched("freegift") || !VideoReady()) return false;
    if (!freeGiftDoubleButtonObj) {
        Game* game = Game::Instance();
        auto* original = engine::Resources::Load<engine::Template>(std::string(kFreeGiftPanel));
        if (!original || !GetScene()) return false;
        engine::SceneObject& made =
            GetScene()->Instantiate(original->Root(), game ? game->rootTransform.Get() : nullptr);
        engine::SceneObject* panel = made.ChildCount() > 0 ? &made.Child(0) : nullptr;
        engine::SceneObject* back = panel ? panel->Find("back") : nullptr;
        engine::SceneObject* twice = panel ? panel->Find("DoubleButton") : nullptr;
        if (!back || !twice) {
            engine::Log::Warning(
                "VantoAdManager -> the free gift's panel lacks its buttons: the gift is paid as it is");
            GetScene()->Destroy(made);
            return false;
        }
        freeGiftDoubleButtonObj = panel;
        giftDoubleButtonObj = twice;
        if (MeshButton* mesh = back->GetComponent<MeshButton>()) mesh->AddClickListener([this] { BackFromFreeGift(); });
        if (MeshButton* mesh = twice->GetComponent<MeshButton>())
            mesh->AddClickListener([this] { showVideo(ADPOSITION_FREEGIFT); });
    }
    if (DeliveryTruck* truck = DeliveryTruck::Instance()) coinsEarnedText = truck->coinsEarnedText;
    freeGiftDoubleButtonObj->SetActive(true);
    giftDoubleButtonObj->SetActive(true);
    if (FontRenderer* number = coinsEarnedText.Get()) number->Owner().SetActive(true);
    if (MeshButton* mesh = giftDoubleButtonObj->GetComponent<MeshButton>()) {
        if (GlobalReferences* refs = GlobalReferences::Instance()) {
            mesh->icon = refs->VantoUIButtonIconAdForDoubleCoins;
            mesh->mainColor = refs->FootStepEffectColour;
            mesh->borderColor = kWhite;
        }
    }
    VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoGiftDoubleCoin", {{"SHOW", "1"}});
    return true;
}

void VantoAdManager::BackFromFreeGift() {
    if (!isShowFreeGiftAdButton) return;
    isDoubleCoinForFreeGift = false;
    backFreeGift();
}

void VantoAdManager::backFreeGift() {
    if (!isShowFreeGiftAdButton) return;
    isShowFreeGiftAdButton = false;
    if (engine::SceneObject* panel = freeGiftDoubleButtonObj.Get()) panel->SetActive(false);
    AddFreeGiftCoins(isDoubleCoinForFreeGift ? currentFreeGiftCoin * 2 : currentFreeGiftCoin);
    Inventory::Instance().FreeGiftWaitingOnPanel->SetValue(0);
    if (MainButtons* menu = MainButtons::Instance()) menu->RefreshPrizeButtonAfterGift();
}

// A game closed while the gift's panel was up: the gift is paid as it was, without the video.
void VantoAdManager::PayGiftLeftOnThePanel() {
    InventoryItem* waiting = Inventory::Instance().FreeGiftWaitingOnPanel;
    const int32_t coins = waiting->Value();
    if (coins == 0) return;
    waiting->SetValue(0);
    if (coins < 0) return;
    Inventory::Instance().Coins->Add(coins);
    engine::Log::Info("VantoAdManager -> a free gift of {} coins left on its panel is paid", coins);
}

// The coins leave the crate's number one by one for the menu's counter; the wallet has them all at once.
void VantoAdManager::AddFreeGiftCoins(int32_t coins) {
    Game* game = Game::Instance();
    if (!game || coins <= 0) return;
    FontRenderer* number = coinsEarnedText.Get();
    const engine::Vec3 at = number ? number->Owner().Position() : Owner().Position();
    game->AddCollectedCoins(1, at, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, coins,
                            kGiftCoinsSpreadSeconds / static_cast<float>(coins), true, false);
    VantoCurrentAnalytics::customEventMetrics("CoinGet", {{"FreeGift", std::to_string(coins)}});
    LoyaltyReports::Coins(coins, Inventory::Instance().Coins->Value(), "FreeGift");
    LoyaltyReports::Report("SPECIAL_DELIVERY_CLAIMED", {{"coins_received", std::to_string(coins)},
                                                        {"ad_watched", isDoubleCoinForFreeGift ? "True" : "False"}});
}

// While the panel is up its video button is there only when a video is: without one the player still has the
// other button, and never presses into nothing.
void VantoAdManager::KeepFreeGiftPanelHonest() {
    if (!isShowFreeGiftAdButton) return;
    engine::SceneObject* twice = giftDoubleButtonObj.Get();
    const bool ready = videoWasReady;
    if (twice && twice->ActiveSelf() != ready) twice->SetActive(ready);
}

void VantoAdManager::showMissionAdButton() {
    if (!Switched("mission") || !VideoReady()) return;
    MissionStand* stand = MissionStand::ActiveInstance();
    engine::SceneObject* accept = stand && stand->acceptButton ? &stand->acceptButton->Owner() : nullptr;
    if (!accept) return;
    engine::SceneObject* button = missionAdButton.Get();
    if (!button) {
        auto* original = engine::Resources::Load<engine::Template>(std::string(kMissionButton));
        if (!original || !GetScene()) return;
        accept->SetLocalPosition(kMissionAcceptPlace);
        stand->acceptButton->size = kMissionAcceptSize;
        for (const engine::Ref<FontRenderer>& text : stand->acceptButton->fontRenderers)
            if (FontRenderer* t = text.Get()) {
                t->maxRect = kMissionAcceptTextRect;
                t->UpdateText();
            }
        button = &GetScene()->Instantiate(original->Root(), accept->Parent());
        button->SetLocalPosition(kMissionVideoPlace);
        button->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        button->SetLocalScale(engine::Vec3(1.0f));
        missionAdButton = button;
        if (MeshButton* mesh = button->GetComponent<MeshButton>())
            mesh->AddClickListener([this] { showVideo(ADPOSITION_MISSION); });
    }
    button->SetActive(true);
    if (MeshButton* mesh = button->GetComponent<MeshButton>())
        if (GlobalReferences* refs = GlobalReferences::Instance()) {
            mesh->icon = refs->VantoUIButtonIconAdForDoubleCoins;
            mesh->mainColor = refs->FootStepEffectColour;
            mesh->borderColor = kWhite;
        }
    VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoMissionDoubleCoin", {{"SHOW", "1"}});
    VantoCurrentAnalytics::customEventMetrics("Ads", {{"Missions", "Show"}});
}

void VantoAdManager::SetIsMissionDoubleCoin(bool value) {
    const bool doubling = value && !isDoubleCoin;
    isDoubleCoin = value;
    MissionStand* stand = MissionStand::ActiveInstance();
    if (!doubling || !stand) return;
    if (FontRenderer* reward = stand->rewardText.Get()) {
        reward->numberToInsert *= 2;
        reward->UpdateText();
    }
    if (engine::SceneObject* button = missionAdButton.Get()) button->SetActive(false);
}

// The mission's video button goes with a video that is no longer there, and once the reward is doubled.
void VantoAdManager::KeepMissionButtonHonest() {
    engine::SceneObject* button = missionAdButton.Get();
    // Only while the board is open: the stand's closed board asks nothing of the advertising SDK.
    if (!button || !button->ActiveInHierarchy()) return;
    if (isDoubleCoin || !videoWasReady) button->SetActive(false);
}
