#include "standins/advert_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/flat_widgets.h"
#include "standins/stand_in_settings.h"

using engine::InputEvent;
using engine::Key;

namespace {

// The stand-in advert covers the game as a real one would: Space held under it does not walk the figure, and the
// key reads as held again once the card has gone.
TEST(AdvertCard, TakesTheKeyboardFromTheGameUntilItCloses) {
    engine::Engine engine;
    engine::Input& input = engine.GetInput();
    input.Feed({InputEvent::Kind::KeyDown, Key::Space});
    engine.RunFrame({1.0f / 60.0f, false});
    ASSERT_TRUE(input.GetKey(Key::Space));

    int closed = 0;
    standins::AdvertCard& card = standins::AdvertCard::Open("Advert", 0.5f, [&closed] { ++closed; });
    engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_FALSE(input.GetKey(Key::Space));
    input.Feed({InputEvent::Kind::KeyUp, Key::Space});
    engine.RunFrame({1.0f / 60.0f, false});
    input.Feed({InputEvent::Kind::KeyDown, Key::Space});
    engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_FALSE(input.GetKeyDown(Key::Space)) << "a fresh press under the card is the card's";

    card.Close();
    EXPECT_EQ(closed, 0) << "the close button only works once the count-down is over";
    for (int i = 0; i < 40; ++i) engine.RunFrame({1.0f / 60.0f, false});
    ASSERT_TRUE(card.CanClose());
    card.Close();
    engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(input.KeyboardTaken());
    EXPECT_TRUE(input.GetKey(Key::Space));
}

// However long a count-down it is asked for, the card runs one it can finish, and never shows a nonsense number.
TEST(AdvertCard, CanAlwaysBeClosedInTheEnd) {
    const float cases[] = {3e9f, std::numeric_limits<float>::infinity(), std::nanf(""), -5.0f, 1e-30f};
    for (float seconds : cases) {
        engine::Engine engine;
        standins::AdvertCard& card = standins::AdvertCard::Open("Advert", seconds, [] {});
        engine::SceneObject* countdown = card.Owner().Find("Backdrop/Badge/Countdown");
        ASSERT_NE(countdown, nullptr);
        const std::string& shown = countdown->GetComponent<engine::FlatText>()->Text();
        EXPECT_TRUE(shown.empty() || std::all_of(shown.begin(), shown.end(), ::isdigit)) << seconds << ": " << shown;
        EXPECT_LE(shown.size(), 2u) << seconds << ": a minute at most";
        const int frames = static_cast<int>(standins::StandInSettings::kLongestAdvertSeconds * 60.0f) + 2;
        for (int i = 0; i < frames && !card.CanClose(); ++i) engine.RunFrame({1.0f / 60.0f, false});
        EXPECT_TRUE(card.CanClose()) << seconds;
    }
}

}  // namespace
