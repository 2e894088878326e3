// The challenge's prepare screen: who is shown, which avatars may be fetched, and the cover that comes down over it.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/flat_widgets.h"
#include "gameplay/challenge_prepare_menu.h"

using gameplay::ChallengePrepareMenu;

namespace {

// An address is used only if it starts with http or https and has more than the bare scheme.
// Anything else, the empty address included, gives a fixed name chosen by whether the player is
// the local one.
TEST(ChallengePrepare, OnlyAWebAddressIsEverFetchedForAnAvatar) {
    struct Case {
        const char* url;
        bool local;
        std::string shown;
    };
    // The scheme is matched whatever its letter case, and an accepted address is returned
    // unchanged, capitals and all.
    const Case cases[] = {
        {"https://pictures.example/a.png", false, "https://pictures.example/a.png"},
        {"HTTP://pictures.example/a.png", true, "HTTP://pictures.example/a.png"},
        {"", true, "localPlayer"},
        {"", false, "opponentPlayer"},
        {"file:///etc/passwd", false, "opponentPlayer"},
        {"javascript:alert(1)", true, "localPlayer"},
        {"ftp://pictures.example/a.png", false, "opponentPlayer"},
        {"https:", false, "opponentPlayer"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChallengePrepareMenu::AvatarAddressFor(c.url, c.local), c.shown) << c.url;
}

// The span runs from x to y in screen heights: -1 to 0 lies just outside the screen and 0 to 1
// fills it. The cover stays put through blend 0.5 and moves only in the second half.
TEST(ChallengePrepare, TheCoverWaitsAboveTheScreenThenComesDownOverIt) {
    for (float blend : {0.0f, 0.25f, 0.5f}) {
        EXPECT_FLOAT_EQ(ChallengePrepareMenu::CoverSpanAt(blend).x, -1.0f) << blend;
        EXPECT_FLOAT_EQ(ChallengePrepareMenu::CoverSpanAt(blend).y, 0.0f) << blend;
    }
    EXPECT_FLOAT_EQ(ChallengePrepareMenu::CoverSpanAt(1.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(ChallengePrepareMenu::CoverSpanAt(1.0f).y, 1.0f);
    // Midway through the movement only the bounds are checked, so the easing can change without
    // breaking this.
    float half = ChallengePrepareMenu::CoverSpanAt(0.75f).y;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
}

TEST(ChallengePrepare, ANameFromOutsideIsShownAsItStands) {
    engine::Scene scene;
    engine::SceneObject& o = scene.CreateObject("Block");
    ChallengePrepareMenu::PlayerUI ui;
    auto& text = o.AddComponent<engine::FlatText>();
    ui.usernameText = &text;
    const std::string name = "<color=#ff0000>{0}</color> %s";
    ui.Update(name, "", false);
    EXPECT_EQ(text.Text(), name);
    // Equal text is not enough: with markup on, the colour tag would be applied instead of shown.
    EXPECT_FALSE(text.markup) << "markup in a name is not read";
    EXPECT_EQ(ui.avatarAddress, "opponentPlayer");
}

}  // namespace
