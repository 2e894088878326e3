#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

class FontRenderer;
class Game;

/// Acts on the link that opened the game ("wendlejinks://..."), which the phone leaves under the key "url". It
/// looks a few times after every start and return to the game, takes the link away and does what it asks:
/// "makesticker" opens the sticker editor. Any other link is dropped. It also shows the player's id, for support,
/// on a label when one is given and shows.
class DevGiftManager final : public engine::Component {
public:
    static void Describe(engine::Type<DevGiftManager>& type);

    static constexpr const char* kLinkKey = "url";
    static constexpr const char* kScheme = "wendlejinks://";

    /// The player's id.
    static const std::string& ID();
    /// What the waiting link asks for, taking the link away; empty when none waits or it is not one of ours.
    static std::string GetPassedData();

    int32_t timesCheckedSinceAppWasOpened = 0;
    engine::Ref<FontRenderer> userIDText;  ///< May be unset.

private:
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;

    bool IsCheckFrame(const Game& game) const;
    void ShowUserId();
    static void Act(Game& game, const std::string& payload);
    static void OpenStickerEditor(Game& game);

    std::string shownUserId;
};
