// The badge shop: its order, the focus it opens on, buying and pinning on, backing out, and the row under a finger.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collection/badge_select_menu.h"
#include "collection/catalogue/character_properties.h"
#include "collection/character_badge_property.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"

namespace {

using Badges = CharacterBadgeProperty;
using testing_support::GameScene;

// Reads the worn badge from the save under a key made of "selectedBadge." and the base product
// name of character 0, so these tests touch that one character's choice. The default of -1 stands
// for nothing chosen yet. It hands back the saved item itself, so a test can both set and check
// the choice through it.
InventoryItem* Worn() {
    const std::string character = collection::CharacterProperties::GetCharacterProperties(0)->baseProductName();
    return Inventory::Instance().GetItem("selectedBadge." + character, -1);
}

// A linear search by exact name that gives -1 when the table is missing or has no such badge. Most
// callers use the result unchecked, so renaming a badge these tests mention breaks them here
// first.
int32_t IndexOf(const std::string& name) {
    const Badges* table = Badges::Instance();
    for (int32_t i = 0; table && i < table->Count(); ++i)
        if (table->badges[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

/// The shop opened from the character screen, with the coins and save the test sets up first.
struct Shop : GameScene {
    // The setup runs inside the GameScene callback, before the wait for gameplay, so the game
    // starts with those coins and badges already saved. The callback holds `before` by reference,
    // and a lambda passed in lives just until the shop is built, so it must be called during
    // construction.
    explicit Shop(const std::function<void()>& before = {})
        : GameScene(10, 30, [&](testing_support::TestWorlds&) {
              if (before) before();
          }) {
        UntilInGameplay();
        game->SetIsInCharacterSelect(true);
        Seconds(1.0f);
    }
    // Kept apart from the constructor so that a test can first set the menu's own switches, such
    // as showFirstAffordable or overrideIndex, which decide the badge the shop opens on.
    void Open() {
        game->SetIsInBadgeSelect(true);
        Seconds(1.5f);
    }
    BadgeSelectMenu& menu() { return *BadgeSelectMenu::Instance(); }
    const Badges::BadgeInfo& Focused() { return *Badges::Instance()->Badge(menu().FocusedBadge()); }
    MeshButton& Accept() { return *menu().acceptButton; }
    // Waits for both speed and offset to die down, because a moving row passes through offset zero
    // and a row at rest may still be off centre. The cap of 600 frames turns a row that never
    // settles into a failed check instead of a hang.
    void Settle() {
        for (int i = 0; i < 600 && (std::fabs(menu().velocity) > 1e-4f || std::fabs(menu().listPosition) > 1e-3f); ++i)
            Frames(1);
    }
};

void Own(const std::string& name) { Inventory::Instance().GetItem("badge." + name, 0)->SetValue(1); }

}  // namespace

TEST(BadgeShop, OwnedBadgesComeFirstAndTheShopOpensOnTheWornOne) {
    Shop shop([] {
        Inventory::Instance().Coins->SetValue(0);
        Own("Crown");
        Worn()->SetValue(IndexOf("Crown"));
    });
    shop.Open();
    const std::vector<int32_t>& order = shop.menu().badgeResortOrder();
    const Badges& table = *Badges::Instance();
    ASSERT_EQ(order.size(), static_cast<size_t>(table.Count()));
    // No badge, the surprise and the crown are owned; the rest wait for coins.
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], IndexOf("Random"));
    EXPECT_EQ(order[2], IndexOf("Crown"));
    // This is a position in the sorted row, not an index into the table: the three owned badges
    // take 0 to 2. With no coins at all it is still 3, so it marks the first badge not owned,
    // whether or not it can be paid for.
    EXPECT_EQ(shop.menu().firstAffordableIndex, 3);
    EXPECT_EQ(shop.Focused().name, "Crown");
    EXPECT_EQ(Inventory::Instance().BadgeCount->Value(), 2) << "owned badges, not counting no badge";
    EXPECT_TRUE(shop.Accept().interactable()) << "an owned badge can be worn";
    // Three previews: the crown in focus between the surprise and the first badge to buy.
    ASSERT_EQ(shop.menu().previews().size(), 3u);
    EXPECT_EQ(shop.menu().previews()[1].info->name, "Crown");
    EXPECT_NE(shop.menu().previews()[1].badge.Get(), nullptr);
}

TEST(BadgeShop, BuyingWithTheExactCostOwnsAndPinsTheBadgeAndReturnsHalfASecondLater) {
    const Badges::BadgeInfo* star = nullptr;
    Shop shop([&] {
        // Looked up inside the setup so that the coins can match its price exactly. The pointer is
        // kept to compare later with the table entry in focus.
        star = Badges::Instance()->Badge(IndexOf("Star"));
        Inventory::Instance().Coins->SetValue(star->Cost());
    });
    shop.menu().showFirstAffordable = true;
    shop.Open();
    ASSERT_EQ(&shop.Focused(), star) << "the first badge to buy";
    EXPECT_TRUE(shop.Accept().interactable());
    // Payment, ownership and pinning on are checked with no frame in between, so all three must
    // happen within the press itself. Just the return to the character screen is delayed.
    shop.menu().AcceptPressed();
    EXPECT_EQ(Inventory::Instance().Coins->Value(), 0);
    EXPECT_TRUE(star->IsPurchased());
    EXPECT_EQ(Worn()->Value(), IndexOf("Star"));
    EXPECT_TRUE(shop.game->IsInBadgeSelect()) << "the shop lingers on the new badge";
    // A little more than the half second the shop lingers, to leave room for the frame on which it
    // closes.
    shop.Seconds(0.6f);
    EXPECT_TRUE(shop.game->IsInCharacterSelect());
}

TEST(BadgeShop, EachPricePointBuysOnlyWithEnoughCoins) {
    Shop shop([] { Inventory::Instance().Coins->SetValue(5000); });
    shop.Open();
    const Badges& table = *Badges::Instance();
    for (auto price :
         {Badges::PricePoint::BASE, Badges::PricePoint::UNCOMMON, Badges::PricePoint::RARE, Badges::PricePoint::EPIC}) {
        // Takes the first badge of this price that is not owned yet. Each round uses another
        // price, so what an earlier round bought does not use up a later round's choice.
        int32_t index = -1;
        for (int32_t i = 0; i < table.Count() && index < 0; ++i)
            if (table.badges[static_cast<size_t>(i)].price == price &&
                !table.badges[static_cast<size_t>(i)].IsPurchased())
                index = i;
        ASSERT_GE(index, 0);
        const Badges::BadgeInfo& b = table.badges[static_cast<size_t>(index)];
        // Names the badge to open on by its table index. The shop is already open, so the test
        // goes back to the character screen and opens it again for the choice to take effect.
        shop.menu().overrideIndex = index;
        shop.game->SetIsInCharacterSelect(true);
        shop.Seconds(1.5f);
        Inventory::Instance().Coins->SetValue(b.Cost() - 1);
        shop.Open();
        ASSERT_EQ(&shop.Focused(), &b) << b.name;
        EXPECT_EQ(shop.Accept().icon, b.CostIcon()) << b.name;
        // The price point's coin with its figure beside it, and the wallet beside the count.
        FontRenderer* figure = shop.menu().priceText.Get();
        ASSERT_NE(figure, nullptr);
        EXPECT_TRUE(figure->Owner().ActiveInHierarchy()) << b.name;
        EXPECT_EQ(figure->text, std::to_string(b.Cost())) << b.name;
        EXPECT_NE(shop.Accept().iconDistanceFromEdge, 0.0f) << "the coin steps aside for the figure";
        ASSERT_NE(shop.menu().coinCanvasOffset.Get(), nullptr);
        EXPECT_TRUE(shop.menu().coinCanvasOffset->Owner().ActiveInHierarchy());
        EXPECT_FALSE(shop.Accept().interactable()) << b.name << " one coin short";
        // Calls the menu directly, past the greyed-out button, so the menu has to refuse a
        // purchase one coin short by itself.
        shop.menu().AcceptPressed();
        EXPECT_FALSE(b.IsPurchased()) << b.name;
        Inventory::Instance().Coins->SetValue(b.Cost());
        // The button takes in the new number of coins during a frame, so one must pass before it
        // is checked.
        shop.Frames(1);
        EXPECT_TRUE(shop.Accept().interactable()) << b.name;
        shop.menu().AcceptPressed();
        EXPECT_TRUE(b.IsPurchased()) << b.name;
        EXPECT_EQ(Inventory::Instance().Coins->Value(), 0) << b.name;
        // One frame is enough to refresh the button and is well within the half second before the
        // shop closes, so the owned look is checked while the shop is still up.
        shop.Frames(1);
        EXPECT_FALSE(figure->Owner().ActiveInHierarchy()) << b.name << ": owned, it shows the tick alone";
        EXPECT_EQ(shop.Accept().iconDistanceFromEdge, 0.0f);
    }
}

TEST(BadgeShop, TheFocusStaysOnABadgeThatExists) {
    // Everything owned: the first badge to buy would lie past the end of the row.
    Shop shop([] {
        for (const Badges::BadgeInfo& b : Badges::Instance()->badges) Own(b.name);
    });
    shop.menu().showFirstAffordable = true;
    shop.Open();
    // With nothing left to buy, the first badge for sale would sit at Count(), one past the last
    // position, so the focus has to stop at maxScrollIndex().
    EXPECT_EQ(shop.menu().currentSelectedBadge(), shop.menu().maxScrollIndex());
    EXPECT_GE(shop.menu().FocusedBadge(), 0);
    // A saved badge beyond the table is shown, and backed out of, as no badge.
    shop.game->SetIsInCharacterSelect(true);
    shop.Seconds(1.5f);
    Worn()->SetValue(9999);
    shop.Open();
    EXPECT_EQ(shop.menu().FocusedBadge(), 0);
    shop.menu().BackPressed();
    shop.Seconds(1.5f);
    EXPECT_TRUE(shop.game->IsInCharacterSelect());
}

TEST(BadgeShop, BackingOutFromAnotherBadgeSinksTheRowAndFliesTheWornOneHome) {
    Shop shop([] {
        Own("Heart");
        Worn()->SetValue(IndexOf("Heart"));
    });
    shop.Open();
    ASSERT_EQ(shop.Focused().name, "Heart");
    // Only what is in focus changes here; Heart stays the saved choice. The row starts with the
    // owned badges, no badge, the surprise and Heart, so there is a badge to buy one step further
    // on.
    shop.menu().ScrollToSelectionIndex(shop.menu().currentSelectedBadge() + 1);
    shop.Settle();
    ASSERT_NE(shop.Focused().name, "Heart");
    shop.menu().BackPressed();
    EXPECT_TRUE(shop.game->IsInCharacterSelect());
    const auto& previews = shop.menu().previews();
    // The three previews of the row, plus a fourth added for the worn badge, which is not the one
    // in focus. The row leaves with the menu while the fourth grows back on the body.
    ASSERT_EQ(previews.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(previews[i].slideOffWithMenu) << i;
    EXPECT_TRUE(previews[3].scaleInOnBody);
    EXPECT_EQ(previews[3].info->name, "Heart");
    EXPECT_EQ(Worn()->Value(), IndexOf("Heart")) << "backing out changes nothing";
    shop.Seconds(1.5f);
    EXPECT_TRUE(shop.menu().previews().empty()) << "gone with the menu";
}

TEST(BadgeShop, ALetGoRowGoesWhereItWouldCoastAndATapInAnOuterQuarterMovesOne) {
    // Speeds are badges per 1/120 s; a coasting row loses 5 % of its speed each of them, so a speed v still
    // carries it v / 0.0513 badges.
    const struct {
        // Each case is one call of the static ReleaseTarget, so no scene is needed. The target
        // counts badges from the one in focus, and screenX is a fraction of the width, so 0.1 and
        // 0.9 are in the outer quarters.
        const char* what;
        float listPosition, velocity;
        bool drag;
        float screenX, aspect, threshold;
        int32_t target;
    } cases[] = {
        {"tap right", 0, 0, false, 0.9f, 0.56f, 0.2f, 1},
        {"tap left", 0, 0, false, 0.1f, 0.56f, 0.2f, -1},
        {"tap middle", 0, 0, false, 0.5f, 0.56f, 0.2f, 0},
        {"tap right while coasting two on", 0, 0.1f, false, 0.9f, 0.56f, 0.2f, 3},
        {"a fling coasts on", 0.2f, 0.25f, true, 0.5f, 0.56f, 0.2f, 5},
        {"a slow short drag goes back", 0.3f, 0.001f, true, 0.5f, 0.56f, 0.2f, 0},
        {"a short drag fast enough moves one", -0.45f, 0.02f, true, 0.5f, 0.56f, 0.01f, 1},
        {"the other way", 0.45f, -0.02f, true, 0.5f, 0.56f, 0.01f, -1},
        {"too slow on a tall screen", -0.45f, 0.008f, true, 0.5f, 1.0f, 0.01f, 0},
        {"fast enough on a wide one", -0.45f, 0.008f, true, 0.5f, 2.0f, 0.01f, 1},
    };
    // For the tap while coasting, 0.1 / 0.0513 is about 1.95, so two badges, and the tap adds one
    // to make 3. For the fling, 0.25 / 0.0513 is about 4.9, which lands on 5. In the last four
    // cases speed times aspect decides: 0.02 * 0.56 = 0.0112 and 0.008 * 2 = 0.016 pass the
    // threshold of 0.01, while 0.008 * 1 does not.
    for (const auto& [what, p, v, drag, x, aspect, threshold, target] : cases)
        EXPECT_EQ(BadgeSelectMenu::ReleaseTarget(p, v, drag, x, aspect, threshold), target) << what;
}

TEST(BadgeShop, PushingPastTheEndsHoldsTheRowWithinHalfABadge) {
    Shop shop([] { Inventory::Instance().Coins->SetValue(0); });
    shop.Open();
    ASSERT_EQ(shop.menu().currentSelectedBadge(), 0);
    // Just short of half a badge, where the focus would pass to the badge before. At position 0
    // there is none, so this is where a wrong index would show.
    shop.menu().listPosition = -0.45f;
    shop.menu().velocity = -0.3f;  // Pushing backwards, past the first badge.
    shop.Frames(1);
    EXPECT_LE(std::fabs(shop.menu().velocity), 0.3f * 0.5f) << "the push against the end halves the speed";
    for (int i = 0; i < 10; ++i) {
        shop.Frames(1);
        EXPECT_EQ(shop.menu().currentSelectedBadge(), 0);
        EXPECT_GE(shop.menu().listPosition, -0.5f);
    }
    shop.Settle();
    EXPECT_EQ(shop.menu().currentSelectedBadge(), 0);
}

TEST(BadgeShop, AFrameOfNoTimeInADragLeavesTheRowWhereItWas) {
    Shop shop;
    shop.Open();
    constexpr int kWidth = 540, kHeight = 960;
    // The screen size is set for drawing and also fed to the input as a resize, so that both
    // measure the pointer against the same 540 by 960 pixels.
    engine::Graphics::SetScreenSize(kWidth, kHeight);
    engine::Input& input = shop.engine.GetInput();
    input.Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, kWidth, kHeight});
    // Feeds one event and runs one frame for it with the given time step, so each move is seen on
    // a frame of its own.
    auto send = [&](engine::InputEvent::Kind kind, float x, float dt) {
        input.Feed({kind, engine::Key::None, 0, x, 0.45f * kHeight});
        shop.engine.RunFrame({dt, false});
    };
    send(engine::InputEvent::Kind::PointerMove, 330.0f, GameScene::kFrame);
    send(engine::InputEvent::Kind::PointerDown, 330.0f, GameScene::kFrame);
    // Seven moves of 10 pixels, from 320 down to 260, enough for the hold to be taken as a drag.
    for (float x = 320.0f; x > 250.0f; x -= 10.0f) send(engine::InputEvent::Kind::PointerMove, x, GameScene::kFrame);
    ASSERT_TRUE(shop.menu().inputTaken) << "the hold became a drag";
    // The pointer moves 10 pixels in a frame of no time. A speed worked out by dividing by that
    // time would be infinite or not a number, and would spoil the row's position from then on.
    send(engine::InputEvent::Kind::PointerMove, 240.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(shop.menu().velocity));
    EXPECT_TRUE(std::isfinite(shop.menu().listPosition));
    send(engine::InputEvent::Kind::PointerUp, 240.0f, GameScene::kFrame);
    shop.Settle();
    EXPECT_NEAR(shop.menu().listPosition, 0.0f, 0.01f) << "it settles on a badge";
    EXPECT_GT(shop.menu().currentSelectedBadge(), 0) << "dragged to the left, the row moved on";
}

TEST(BadgeShop, ARemoteRunsTheRowToItsEndsAndPressesAccept) {
    Shop shop([] { Inventory::Instance().Coins->SetValue(100000); });
    shop.Open();
    auto* remote = shop.Accept().Owner().GetComponent<BadgeMenuSelectable>();
    ASSERT_NE(remote, nullptr) << "the accept button carries the remote's element";
    using D = BadgeMenuSelectable::Direction;
    // The answer tells whether the row used the move. Up and down are refused, which leaves them
    // to the ordinary navigation between buttons.
    EXPECT_FALSE(remote->OnMove(D::Up));
    EXPECT_FALSE(remote->OnMove(D::Down));
    const int32_t start = shop.menu().currentSelectedBadge();
    ASSERT_TRUE(remote->OnMove(D::Right));
    shop.Settle();
    EXPECT_EQ(shop.menu().currentSelectedBadge(), start + 1);
    // All the way right, then one more leaves the row to the ordinary navigation.
    int guard = 0;
    while (remote->OnMove(D::Right) && guard++ < 40) shop.Settle();
    // The loops end when the row refuses a move at its end. The shared guard, up to 40 going right
    // and 80 in all, stops them if it never does, and these checks then tell whether the end was
    // really reached.
    EXPECT_EQ(shop.menu().currentSelectedBadge(), shop.menu().maxScrollIndex());
    while (remote->OnMove(D::Left) && guard++ < 80) shop.Settle();
    EXPECT_EQ(shop.menu().currentSelectedBadge(), 0);
    // Pressing it is the accept button: the first badge for sale is bought.
    shop.menu().ScrollToSelectionIndex(shop.menu().firstAffordableIndex);
    // The focus follows the row as it moves, so it has to come to rest before Focused() names the
    // badge that is about to be bought.
    shop.Settle();
    const Badges::BadgeInfo& b = shop.Focused();
    ASSERT_FALSE(b.IsPurchased());
    remote->OnSubmit();
    EXPECT_TRUE(b.IsPurchased());
}
