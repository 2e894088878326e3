// The score tag over a challenge opponent: made once a challenge is loaded, with the opponent's name shown as it
// was written and the opponent's result on its counter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "figure_fixture.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/challenger_biped.h"
#include "gameplay/challenges.h"
#include "gameplay/character_slice.h"
#include "gameplay/figure.h"
#include "gameplay/input_recording.h"
#include "presentation/camera/main_camera.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/strings.h"

namespace {

using gameplay_test::FigureFixture;

// Sets up a challenge with one opponent but leaves it not loaded, so each test chooses the frame
// in which the tag may appear.
class ChallengeScoreTag : public FigureFixture {
protected:
    // The current challenge is static and would carry over into the next test if it were not reset
    // here.
    void TearDown() override {
        game->SetIsChallengeLoaded(false);
        gameplay::WendleChallenges::Reset();
    }
    // Needs the fixture's world to exist already, since the challenge is tied to
    // World::Instance(). The returned reference belongs to an object in the current scene.
    gameplay::ChallengerBiped& Opponent(const std::string& name, double result, bool withRun = false) {
        gameplay::ChallengeInfo info;
        info.world = World::Instance();
        info.opponents.emplace().emplace_back();
        info.opponents->back().player.username = name;
        info.opponents->back().bestScoreValue = result;
        // Only the test that looks at the opponent's figure asks for a run; the tag tests do
        // without one.
        if (withRun) {
            auto run = std::make_shared<gameplay::InputRecording>();
            run->inputData = {35, 35, 35};
            info.opponents->back().recordedInput = std::move(run);
        }
        // The challenge is set before the component is added, so the opponent finds its name and
        // result from its first moment.
        gameplay::WendleChallenges::SetCurrentChallengeInfo(info);
        return engine.CurrentScene().CreateObject("Opponent").AddComponent<gameplay::ChallengerBiped>();
    }
};

}  // namespace

TEST_F(ChallengeScoreTag, ShowsTheOpponentsNameAsWrittenAndItsResultOnceAChallengeIsLoaded) {
    // The name holds both a {0} slot and a %d, so either kind of formatting would visibly change
    // it.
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
    // The displayed text is just the slot, and the name is kept apart in stringToInsert. Were the
    // name itself the text, its own {0} would be taken for a slot.
    EXPECT_EQ(name->text, "{0}") << "the name goes in whole, never read as a format";
    EXPECT_EQ(name->stringToInsert, "Eve {0}%d");
    EXPECT_EQ(opponent.arrow.Get()->text, ">");
    // The result 42.7 loses its fraction rather than being rounded to 43.
    EXPECT_FLOAT_EQ(counter->desiredValue(), 42.0f) << "whole points on a world that scores steps";

    // A copy of the reference is kept so that the counter can still be checked after
    // DestroyCharacter, whatever the opponent does with its own reference.
    const engine::Ref<NumericCounter> shown = opponent.counter;
    opponent.DestroyCharacter();
    Run(false, 1);
    EXPECT_FALSE(shown.Get()) << "the tag goes with the figure";
}

// An empty username is replaced by the translated default, which goes through the same slot as a
// real name.
TEST_F(ChallengeScoreTag, AnOpponentWithoutANameIsGivenTheDefaultOne) {
    gameplay::ChallengerBiped& opponent = Opponent("", 3.0);
    game->SetIsChallengeLoaded(true);
    Run(false, 2);
    ASSERT_TRUE(opponent.nameTag.Get());
    EXPECT_EQ(opponent.nameTag.Get()->stringToInsert, Strings::DefaultOpponentPlayerName.Translation());
}

// The arrow under the tag points at the opponent's place on the street as the camera sees it, wherever the tag is.
TEST_F(ChallengeScoreTag, TheArrowPointsAtTheOpponentsPlaceOnTheStreet) {
    gameplay::ChallengerBiped& opponent = Opponent("Ada", 5.0);
    game->SetIsChallengeLoaded(true);
    Run(false, 2);
    ASSERT_TRUE(opponent.arrow.Get());
    engine::Camera* camera = MainCamera::Instance();
    ASSERT_TRUE(camera);
    const engine::Vec3 eye = camera->Owner().Position(), ahead = camera->Owner().Forward();
    // The tag's z works out as street.z + 0.8 in every round, because along is added and taken
    // away again, while the opponent's place moves. It lies 2.3 behind the tag for -1.5 and 1.2
    // ahead of it for 2.0, so the arrow has to turn to pass.
    for (float along : {-1.5f, 0.0f, 2.0f}) {
        // The street point in view, and the tag somewhere above it and off to one side.
        const engine::Vec3 street = eye + ahead * 6.0f;
        const float z = street.z + along;
        opponent.currentNameTagWorldX = z;
        opponent.counter.Get()->Owner().SetPosition({0.65f, 2.0f, z + 0.8f - along});
        Run(false, 1);
        const engine::SceneObject& arrow = opponent.arrow.Get()->Owner();
        const engine::Vec3 from = camera->WorldToScreenPoint(arrow.Position());
        // The glyph is ">", so it points along its object's right. A second point a short way
        // along that axis gives its direction on the screen, where the comparison is made.
        const engine::Vec3 tip = camera->WorldToScreenPoint(arrow.Position() + arrow.Right() * 0.1f);
        const engine::Vec3 target = camera->WorldToScreenPoint({0.0f, 0.0f, z});
        engine::Vec2 pointing{tip.x - from.x, tip.y - from.y}, wanted{target.x - from.x, target.y - from.y};
        // Dividing by both lengths leaves the cosine of the angle between the two directions;
        // above 0.99 means within about 8 degrees.
        const float cosine = glm::dot(pointing, wanted) / (glm::length(pointing) * glm::length(wanted));
        EXPECT_GT(cosine, 0.99f) << "tag " << along << " along the street from its opponent";
    }
}

// A figure overlapping the player is cut out most, so that the player's own figure reads through it.
TEST_F(ChallengeScoreTag, AnOpponentBesideThePlayerIsCutOutMost) {
    // The recorded run is needed here because the test reads the figure's renderers, and the
    // figure is built for an opponent that has a run to replay.
    gameplay::ChallengerBiped& opponent = Opponent("Ada", 5.0, true);
    game->SetIsChallengeLoaded(true);
    opponent.Owner().SetPosition({0.0f, gameplay::Foot::kGroundHeight, 0.0f});
    Run(false, 3);
    ASSERT_TRUE(opponent.figure()) << "a challenge opponent with a run to replay is built";
    const auto& renderers = opponent.figure()->legs().renderers();
    ASSERT_FALSE(renderers.empty());
    const engine::MeshRenderer* r = renderers.front().renderer.Get();
    ASSERT_TRUE(r);
    // The cutout is read from this renderer's own property block, and a null pointer would mean it
    // was never set there.
    const float* cut = r->PropertyBlock().FindFloat("_CuttoutMaskScalar");
    ASSERT_TRUE(cut);
    // The expected value is 0.66, so anything from 0.64 to 0.68 passes.
    EXPECT_NEAR(*cut, 1.0f - 0.34f, 0.02f);
}
