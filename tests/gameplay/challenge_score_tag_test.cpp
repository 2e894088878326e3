// The score tag over a challenge opponent: made once a challenge is loaded, with the opponent's name shown as it
// was written and the opponent's result on its counter.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "figure_fixture.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/challenger_biped.h"
#include "gameplay/challenges.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/strings.h"

namespace {

using gameplay_test::FigureFixture;

class ChallengeScoreTag : public FigureFixture {
protected:
    void TearDown() override {
        game->SetIsChallengeLoaded(false);
        gameplay::WendleChallenges::Reset();
    }
    gameplay::ChallengerBiped& Opponent(const std::string& name, double result) {
        gameplay::ChallengeInfo info;
        info.world = World::Instance();
        info.opponents.emplace().emplace_back();
        info.opponents->back().player.username = name;
        info.opponents->back().bestScoreValue = result;
        gameplay::WendleChallenges::SetCurrentChallengeInfo(info);
        return engine.CurrentScene().CreateObject("Opponent").AddComponent<gameplay::ChallengerBiped>();
    }
};

}  // namespace

TEST_F(ChallengeScoreTag, ShowsTheOpponentsNameAsWrittenAndItsResultOnceAChallengeIsLoaded) {
    gameplay::ChallengerBiped& opponent = Opponent("Eve {0}%d", 42.7);
    Run(false, 2);
    EXPECT_FALSE(opponent.counter.Get()) << "no challenge, no tag";

    game->SetIsChallengeLoaded(true);
    Run(false, 2);
    const NumericCounter* counter = opponent.counter.Get();
    const FontRenderer* name = opponent.nameTag.Get();
    ASSERT_TRUE(counter);
    ASSERT_TRUE(name);
    ASSERT_TRUE(opponent.arrow.Get());
    EXPECT_EQ(counter->Owner().Name(), "PlayerScore");
    EXPECT_EQ(name->text, "{0}") << "the name goes in whole, never read as a format";
    EXPECT_EQ(name->stringToInsert, "Eve {0}%d");
    EXPECT_EQ(opponent.arrow.Get()->text, ">");
    EXPECT_FLOAT_EQ(counter->desiredValue(), 42.0f) << "whole points on a world that scores steps";

    const engine::Ref<NumericCounter> shown = opponent.counter;
    opponent.DestroyCharacter();
    Run(false, 1);
    EXPECT_FALSE(shown.Get()) << "the tag goes with the figure";
}

TEST_F(ChallengeScoreTag, AnOpponentWithoutANameIsGivenTheDefaultOne) {
    gameplay::ChallengerBiped& opponent = Opponent("", 3.0);
    game->SetIsChallengeLoaded(true);
    Run(false, 2);
    ASSERT_TRUE(opponent.nameTag.Get());
    EXPECT_EQ(opponent.nameTag.Get()->stringToInsert, Strings::DefaultOpponentPlayerName.Translation());
}
