// The activity's elements in the menus and in play: the world-select texts and play-count video, the costume
// button's colours, the entrance button, the present counters, the end view and the steps-left display. Each is
// cloned from its template the first time it is asked for; a missing template or place leaves it out.

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_activity_end_view.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_scene.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/strings.h"
#include "ui/world_select_menu.h"

namespace {

constexpr std::string_view kWorldInfoPath = "Menus/WorldSelectMenu/WorldSelectCanvas/BottomOffset/WorldInfo";
constexpr std::string_view kBottomInfoPath =
    "Menus/WorldSelectMenu/WorldSelectCanvas/BottomOffset/WorldInfo/WorldInfoContainer/BottomInfo";
constexpr std::string_view kWorldButtonsPath = "Menus/WorldSelectMenu/WorldSelectCanvas/BottomOffset/Buttons";
constexpr std::string_view kEntranceParentPath = "BlockerCanvas/SafeArea";
constexpr std::string_view kCoinCounterPath = "ScoreDisplay/CoinCounter/CoinPos/CoinCounter";
constexpr std::string_view kMissionParentPath = "MainCamera/HUD";
constexpr std::string_view kTurntableCanvasPath = "Menus/TurnTable/Canvas";
constexpr std::string_view kEndScreenPath = "Menus/MainButtons/MenuView/Canvas";
constexpr float kCostumeIconPeriod = 1.5f;  // Seconds for the costume button's icon to go round once.
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

using vanto_scene::FindInGame;

/// A hidden clone of "Vanto/`name`" under `parent`; nothing without the template or the parent.
engine::SceneObject* Clone(std::string_view name, engine::SceneObject* parent) {
    // Checked before cloning, so a scene that lacks the place yields a warning and a null that
    // callers must accept.
    if (!parent) {
        engine::Log::Warning("VantoActivityControl -> Vanto/{} has no place: it is left out", name);
        return nullptr;
    }
    engine::SceneObject* made = vanto_scene::CloneTemplate(name, parent);
    // Hidden at birth, so a clone does not flash up before its Refresh method has decided whether
    // it belongs on screen.
    if (made) made->SetActive(false);
    return made;
}

/// Clones once into `slot`; a clone that was destroyed is made again.
engine::SceneObject* Once(engine::Ref<engine::SceneObject>& slot, std::string_view name, engine::SceneObject* parent) {
    // A failed clone leaves the slot empty, so the next call tries again.
    if (!slot) slot = Clone(name, parent);
    return slot.Get();
}

// Accepts null, so the callers can pass on whatever Find or Once gave them. It compares the
// object's own flag, which keeps refreshes that change nothing from switching it again.
void Show(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Refreshes repeat the same text many times over, so the renderer is touched when the text
// differs.
void SetText(FontRenderer* renderer, const std::string& text) {
    if (renderer && renderer->text != text) renderer->SetActualText(text);
}

// No game or no controller counts as ended, so the elements that depend on this stay hidden while
// there is nothing to ask.
bool WindowEnded() {
    Game* game = Game::Instance();
    return !game || !game->vantoControl || game->vantoControl->isAfterActivity();
}

// Holds the template names that the Clone and Once calls below use. A name used there but left out
// here would first be read in the middle of play.
constexpr std::string_view kTemplates[] = {
    "VantoActivityCooldown", "VantoActivityPlayCount",  "VantoActivityEntranceButton",
    "PausePresentCounter",   "CharacterPresentCounter", "VantoActivityEndView",
    "Loyalty_Endgame",       "VantoMissionDisplay"};

}  // namespace

void VantoActivityControl::PreloadTemplates() {
    // The result is dropped: the call is made for the reading itself, ahead of the first clone.
    for (std::string_view name : kTemplates) engine::Resources::Load<engine::Template>("Vanto/" + std::string(name));
}

// Fractions are cut off, not rounded. 90000 seconds is 25 hours and gives 1 day; 3725 seconds
// gives 1:02:05; 125 seconds gives 02:05. The hours are left without a leading zero, while minutes
// and seconds have two digits.
std::string VantoActivityControl::FormattedTimeString(engine::Ticks span) {
    using namespace std::chrono;
    const int64_t totalSeconds = duration_cast<seconds>(span).count();
    const int64_t days = totalSeconds / 86400;
    if (days >= 1) return Filled(Strings::LeftDays, static_cast<int>(days));
    const int64_t hours = totalSeconds / 3600, minutes = totalSeconds / 60 % 60, secs = totalSeconds % 60;
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
    return fmt::format("{:02}:{:02}", minutes, secs);
}

void VantoActivityControl::RefreshActivityCooldownTime() {
    if (!IsWindowOpen()) return;
    Game* game = Game::Instance();
    WorldSelectMenu* menu = game ? game->worldSelectMenu.Get() : nullptr;
    engine::SceneObject* info = FindInGame(kWorldInfoPath);
    engine::SceneObject* cooldown = Once(cooldownObj, "VantoActivityCooldown", info);
    // Tested outside Once so that the click listener is added when the clone is made and not on
    // each refresh; a second listener would ask for the video twice on one press.
    if (!playCountObj) {
        if (engine::SceneObject* plays = Once(playCountObj, "VantoActivityPlayCount", FindInGame(kBottomInfoPath))) {
            if (engine::SceneObject* buttonObj = plays->Find("AdForPlayCount/Button"))
                if (MeshButton* button = buttonObj->GetComponent<MeshButton>())
                    button->AddClickListener([] {
                        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                                                  {{"AdForPlayCount", "Click"}});
                        if (VantoAdManager* ads = VantoAdManager::instance())
                            ads->showVideo(VantoAdManager::ADPOSITION_ACTIVITY_PLAYCOUNT);
                    });
        }
    }
    // Looks at the world the carousel has selected, which need not be the one being played;
    // InActivityWorld would answer for the latter.
    const World* selected = menu ? WorldSelectMenu::WorldAt(menu->currentSelectedWorld) : nullptr;
    const bool onActivity = selected && selected->isActivityWorldType(selected->worldType);
    Show(cooldown, onActivity);
    Show(playCountObj.Get(), onActivity);
    // The texts are made afresh only while the carousel is on screen: during play they would cost every frame.
    if (!onActivity || !game->IsInWorldSelect()) return;
    if (cooldown)
        if (engine::SceneObject* textObj = cooldown->Find("Text"))
            if (FontRenderer* text = textObj->GetComponent<FontRenderer>()) {
                // The text's own translation key supplies the sentence, and the formatted time
                // fills its place.
                std::array<FormatArg, 1> args{FormattedTimeString(game->vantoControl->GetActivityCooldownTime())};
                SetText(text, text->translationKey.Formated(args));
            }
    engine::SceneObject* plays = playCountObj.Get();
    if (!plays) return;
    engine::SceneObject* countObj = plays->Find("ActivityPlayCount");
    engine::SceneObject* buttonObj = plays->Find("AdForPlayCount/Button");
    const int left = VantoActivityControl::PlaysLeft();
    // The count and the video button exclude each other: with 3 plays left the count shows, with 0
    // the button takes its place.
    Show(countObj, left > 0);
    Show(buttonObj, left <= 0);
    if (left > 0) {
        if (FontRenderer* count = countObj ? countObj->GetComponent<FontRenderer>() : nullptr)
            SetText(count, Filled(Strings::ActivityPlayCount, left));
        return;
    }
    MeshButton* button = buttonObj ? buttonObj->GetComponent<MeshButton>() : nullptr;
    if (!button) return;
    // The label names the built-in or online count the controller holds for a day, not the plays
    // left, which are 0 or fewer here.
    for (const engine::Ref<FontRenderer>& label : button->fontRenderers)
        if (FontRenderer* l = label.Get())
            SetText(l, Filled(Strings::ActivityAdForPlayCount, game->vantoControl->activityPlayCount));
    const bool ready = WendleAds::IsIncentivisedAvailable();
    // Set on each refresh, because a video can become ready or be used up while the menu is open.
    // Without one the button stays visible but cannot be pressed, and its icon and colours are
    // left alone.
    button->SetInteractable(ready);
    if (!ready) return;
    if (GlobalReferences* refs = GlobalReferences::Instance()) {
        button->icon = refs->VantoUIButtonIconAdForRevive;
        button->mainColor = refs->VantoActivityButtonMainColor;
    }
    button->borderColor = kWhite;
}

void VantoActivityControl::RefreshCostumesButton() {
    Game* game = Game::Instance();
    // The buttons are searched for by path on each call, so leaving early outside the world select
    // spares that search.
    if (!IsWindowOpen() || !game || !game->IsInWorldSelect()) return;
    engine::SceneObject* buttons = FindInGame(kWorldButtonsPath);
    engine::SceneObject* costumesObj = buttons ? buttons->Find("Costumes") : nullptr;
    MeshButton* costumes = costumesObj ? costumesObj->GetComponent<MeshButton>() : nullptr;
    GlobalReferences* refs = GlobalReferences::Instance();
    if (!costumes || !refs) return;
    // The controller's open flag and its end time are separate answers, so the window can still
    // count as open here after its end. The button then gets its ordinary colour and the costume
    // icon back.
    if (WindowEnded()) {
        costumes->mainColor = refs->defaultButtonColour;
        costumes->icon = refs->VantoActivityCharacterSelect;
        return;
    }
    costumes->mainColor = refs->VantoActivityButtonMainColor;
    // The icon turns between the costumes and a present, so that a player sees where the presents go.
    const bool present = std::fmod(Game::unscaledTime(), kCostumeIconPeriod) >= kCostumeIconPeriod / 2.0f;
    // The icon changes every 0.75 seconds. At 9.3 seconds the remainder is 0.3 and the costumes
    // show; at 10.0 it is 1.0 and the present shows.
    costumes->icon = present ? refs->VantoActivityPresentSingle : refs->VantoActivityCharacterSelect;
}

void VantoActivityControl::RefreshActivityEntranButton(bool isShow) {
    if (!IsWindowOpen()) return;
    // The button is made even when isShow is false, and its listener is added along with it, so
    // later calls just switch it on or off.
    if (!entranceButton) {
        entranceButton = Clone("VantoActivityEntranceButton", FindInGame(kEntranceParentPath));
        if (MeshButton* press = entranceButton ? entranceButton->GetComponent<MeshButton>() : nullptr)
            press->AddClickListener([] {
                if (Game* game = Game::Instance()) game->SetIsInWorldSelect(true);
            });
    }
    engine::SceneObject* button = entranceButton.Get();
    Game* game = Game::Instance();
    const bool show =
        game && !InActivityWorld() && game->hasPassedTutorial() && !game->HasPlayerDied() && isShow && !WindowEnded();
    // isShow is the caller's wish and not the last word: the button also needs a world other than
    // the activity's, a passed tutorial, a living player and a window that has not ended.
    Show(button, show);
}

// Has no window check, unlike its neighbours: the coin counter must come back when the player is
// in another world, whatever the window says.
void VantoActivityControl::RefreshPausePresentCounter() {
    engine::SceneObject* coins = FindInGame(kCoinCounterPath);
    if (!pausePresentCounter && coins) {
        // Placed beside the coin counter and not under it, since hiding the coins would otherwise
        // hide the presents as well.
        pausePresentCounter = Clone("PausePresentCounter", coins->Parent());
        coinCounter = coins;
    }
    const bool activity = InActivityWorld();
    // The coin counter was kept in coinCounter when the clone was made, so it can be switched back
    // on without depending on the search above.
    Show(coinCounter.Get(), !activity);
    Show(pausePresentCounter.Get(), activity);
}

void VantoActivityControl::RefreshCharacterPresentCounter() {
    engine::SceneObject* counter =
        Once(characterPresentCounter, "CharacterPresentCounter", FindInGame(kTurntableCanvasPath));
    // Tied to the window and not to the current world, so the saved presents show on the turntable
    // from whichever world the player comes.
    Show(counter, IsWindowOpen() && !WindowEnded());
}

// Null until RefreshActivityEndView has made the view, which restart does before it uses this.
VantoActivityEndView* VantoActivityControl::EndView() const {
    engine::SceneObject* view = endViewObj.Get();
    return view ? view->GetComponent<VantoActivityEndView>() : nullptr;
}

void VantoActivityControl::RefreshActivityEndView() {
    if (!endViewObj) {
        engine::SceneObject* screen = FindInGame(kEndScreenPath);
        normalEndScreen = screen;
        if (engine::SceneObject* view = Clone("VantoActivityEndView", screen))
            if (view->GetComponent<VantoActivityEndView>()) {
                // Kept just when the clone carries its component, so a filled endViewObj means
                // EndView has something to return.
                endViewObj = view;
                // A child of the end view, so it goes away with its parent. It is hidden by Clone
                // and nothing here shows it.
                loyaltyEndgame = Clone("Loyalty_Endgame", view);
            }
    }
    // The loyalty service is not built, so its button never shows here.
    Show(endViewObj.Get(), IsWindowOpen() && InActivityWorld());
}

void VantoActivityControl::RefreshMissionDisplay(bool isShow) {
    if (!IsWindowOpen() || !InActivityWorld()) return;
    // restart calls this with false, so the display is already cloned when Accept shows it and the
    // cost does not fall on the start of the walk.
    engine::SceneObject* display = Once(missionDisplay, "VantoMissionDisplay", FindInGame(kMissionParentPath));
    Show(display, isShow);
}

void VantoActivityControl::showLoyaltyView(const std::string& /*position*/) {
    // The loyalty service is not built: there is no view to open, and its button stays hidden.
}
