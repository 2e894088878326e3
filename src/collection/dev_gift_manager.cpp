/*
 * Looks for the link that launched or resumed the game and opens the sticker editor when the link
 * asks for it. Each frame passes first through a frame filter, then refreshes the id label, and
 * then, for a limited number of checks per opening, takes the waiting link out of the save store.
 * What follows the link's scheme goes to `Act`, which either opens the editor or logs why the link
 * is dropped.
 */
#include "collection/dev_gift_manager.h"

#include "collection/sticker_editor_menu.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/save_store.h"
#include "game/game.h"
#include "ui/text/font_renderer.h"

namespace {

constexpr int64_t kEagerFrames = 9;     // Every frame just after the game opens or comes back...
constexpr int64_t kFramesBetween = 60;  // ...then once a second.
// Spent on the first check frames after a pause or return, as nine or more of those come one after
// another.
constexpr int32_t kChecksPerOpening = 3;
constexpr const char* kMakeSticker = "makesticker";

}  // namespace

void DevGiftManager::Describe(engine::Type<DevGiftManager>& type) {
    type.Field("timesCheckedSinceAppWasOpened", &DevGiftManager::timesCheckedSinceAppWasOpened)
        .Field("userIDText", &DevGiftManager::userIDText);
}

const std::string& DevGiftManager::ID() { return Inventory::Instance().UserID(); }

std::string DevGiftManager::GetPassedData() {
    SaveStore& store = Inventory::Instance().Store();
    if (!store.Has(kLinkKey)) return {};
    std::optional<std::string> link = store.GetString(kLinkKey);
    store.Delete(kLinkKey);
    // A link of another scheme is no business of ours: it asks for nothing.
    std::string_view scheme = kScheme;
    if (!link || !link->starts_with(scheme)) return {};
    return link->substr(scheme.size());
}

// The counter restarts on going away as well as on coming back, since the argument is not looked
// at.
void DevGiftManager::OnApplicationPause(bool) { timesCheckedSinceAppWasOpened = 0; }

// Counts from the last pause: frames up to 9 pass, then 60, 120, 180 and so on.
bool DevGiftManager::IsCheckFrame(const Game& game) const {
    int64_t f = engine::Time::frameCount - game.LastPausedApplicationOnFrame();
    return f <= kEagerFrames || f % kFramesBetween == 0;
}

void DevGiftManager::OnFrame() {
    Game* game = Game::Instance();
    if (!game || !IsCheckFrame(*game)) return;
    // Comes before the limit on checks, so the label goes on being refreshed after the link checks
    // are used up.
    ShowUserId();
    if (timesCheckedSinceAppWasOpened >= kChecksPerOpening) return;
    ++timesCheckedSinceAppWasOpened;
    std::string payload = GetPassedData();
    if (!payload.empty()) Act(*game, payload);
}

void DevGiftManager::ShowUserId() {
    if (!userIDText || !userIDText->Owner().ActiveInHierarchy()) return;
    const std::string& id = ID();
    // Sets the text only when the id changes. `shownUserId` starts empty, so an empty id leaves
    // the label as it is.
    if (id == shownUserId) return;
    shownUserId = id;
    userIDText->SetActualText(id);
}

void DevGiftManager::Act(Game& game, const std::string& payload) {
    // The whole payload must match, in the same case and with nothing after it.
    if (payload != kMakeSticker) {
        engine::Log::Info("DevGiftManager -> a link asks for something unknown: it is dropped");
        return;
    }
    // Consumed either way: a sticker is not made later, when the player is busy with something else.
    if (game.menuState() == MenuState::LauncherSelect || !game.CanDeepLink()) {
        engine::Log::Info("DevGiftManager -> a link asks for the sticker editor, but the game is busy: it is dropped");
        return;
    }
    OpenStickerEditor(game);
}

void DevGiftManager::OpenStickerEditor(Game& game) {
    if (!StickerEditorMenu::CanOpen()) {
        engine::Log::Info("DevGiftManager -> a link asks for the sticker editor, but there is no figure to pose");
        return;
    }
    engine::Log::Info("DevGiftManager -> a link opens the sticker editor");
    // The startup camera is left before the editor is entered.
    game.SetIsInStartupCamera(false);
    game.SetIsInStickerEditor(true);
}
