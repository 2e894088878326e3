// Every character walks, and so does any mix of their slices, within the figure's limits: the cast shares one
// skeleton and one walk, and each character's own tuning must not break it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "gameplay/figure_fixture.h"
#include "level/careful_walker.h"

using collection::CharacterProperties;
using gameplay_test::FigureFixture;

namespace {

constexpr int kSteps = 100;
constexpr int kRandomMixes = 50;

class CastWalk : public FigureFixture {
protected:
    void SetUp() override {}

    /// A street of slabs 1.0 to 1.5 long, and on it a figure of these slices.
    void BuildMixed(const CharacterProperties& legs, const CharacterProperties& body, const CharacterProperties& head,
                    bool female) {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> length(1.0f, 1.5f);
        std::vector<float> slabs(kSteps + 40);
        for (float& s : slabs) s = length(random);
        slabs[0] = kBehind;
        slabs[1] = 1.2f;
        if (figure)
            Rebuild(slabs);
        else
            Build(slabs);
        // The fixture's own figure makes way for the mix.
        engine::Scene& scene = engine.CurrentScene();
        if (engine::SceneObject* o = scene.Find("Figure")) scene.Destroy(*o);
        Step(false);
        auto f = std::make_unique<gameplay::Figure>(legs.legs, body.body, head.head, female,
                                                    gameplay::CharacterType::MainPlayer);
        f->Create(scene, engine::Vec3(0.0f, gameplay::Foot::kGroundHeight, 0.0f));
        f->legs().SetGround(lane.get());
        figure = f.get();
        scene.CreateObject("Figure").AddComponent<gameplay::FigureDriver>().SetFigure(std::move(f));
        Run(false, 30);
    }

    /// Walks each mix a hundred careful steps and fails on a fall, a joint that opens or a torso that leans too far.
    template <typename Case>
    void WalkAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string what = c.legs->name + "/" + c.body->name + "/" + c.head->name + (c.female ? " female" : "");
            BuildMixed(*c.legs, *c.body, *c.head, c.female);
            level::CarefulWalker walker(legs(), *lane);
            float worstGap = 0.0f, worstTilt = 0.0f;
            for (int i = 0; i < 60 * 120 && walker.StepsTaken() < kSteps && !legs().hasFallenOver(); ++i) {
                Step(walker.Decide());
                worstGap = std::max(worstGap, figure->WorstJointGap());
                worstTilt = std::max(worstTilt, figure->TorsoTilt());
            }
            std::printf("%s: %d steps, jointGap %.4f, torsoTilt %.1f\n", what.c_str(), walker.StepsTaken(), worstGap,
                        worstTilt);
            EXPECT_FALSE(legs().hasFallenOver()) << what;
            EXPECT_EQ(walker.StepsTaken(), kSteps) << what;
            EXPECT_LE(worstGap, 0.05f) << what;
            EXPECT_LE(worstTilt, 45.0f) << what;
        }
    }
};

const CharacterProperties& Named(const std::string& name) {
    return *CharacterProperties::GetCharacterProperties("character." + name);
}

struct WalkCase {
    const CharacterProperties *legs, *body, *head;
    bool female;
};

// Every character of the catalogue whole, as a man and as a woman, so that a new character walks here as soon as it
// is listed.
TEST_F(CastWalk, EveryCharacterWalksAHundredStepsInOnePieceAndUprightAsEitherFigure) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    std::vector<WalkCase> cases;
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i) {
        const CharacterProperties* c = CharacterProperties::GetCharacterProperties(i);
        for (bool female : {false, true}) cases.push_back({c, c, c, female});
    }
    ASSERT_GE(cases.size(), 60u);
    WalkAll(cases);
}

// Any legs carry any body and any head: a stooped body on long legs, a leaning one under a heavy hat, two bodies
// that swing wide, then mixes drawn at random from the whole cast.
TEST_F(CastWalk, MixesOfTheCastWalkAHundredStepsInOnePieceAndUpright) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    std::vector<WalkCase> cases = {
        {&Named("astronaut"), &Named("granny"), &Named("chef"), true},
        {&Named("granny"), &Named("punk"), &Named("wendle"), true},
        {&Named("postwoman"), &Named("chef"), &Named("astronaut"), false},
        {&Named("punk"), &Named("astronaut"), &Named("granny"), false},
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> pick(0, CharacterProperties::NumCharacters() - 1);
    for (int i = 0; i < kRandomMixes; ++i) {
        auto any = [&] { return CharacterProperties::GetCharacterProperties(pick(random)); };
        const CharacterProperties *legs = any(), *body = any(), *head = any();
        cases.push_back({legs, body, head, i % 2 == 1});
    }
    WalkAll(cases);
}

}  // namespace

namespace {

// Dancing legs dance only in their own character's whole outfit, so the question is asked of all three slices.
TEST_F(CastWalk, AFigureMatchesACharacterByAllOrAnyOfItsSlices) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    const CharacterProperties &wendle = Named("wendle"), &chef = Named("chef"), &granny = Named("granny");
    const struct {
        const CharacterProperties *legs, *body, *head;
        bool allWendle, anyWendle, anyGranny;
    } cases[] = {
        {&wendle, &wendle, &wendle, true, true, false},
        {&wendle, &chef, &wendle, false, true, false},
        {&chef, &chef, &wendle, false, true, false},
        {&chef, &granny, &chef, false, false, true},
    };
    for (const auto& c : cases) {
        BuildMixed(*c.legs, *c.body, *c.head, false);
        std::string what = c.legs->name + "/" + c.body->name + "/" + c.head->name;
        EXPECT_EQ(legs().HasMatchingProperty(wendle, true), c.allWendle) << what;
        EXPECT_EQ(legs().HasMatchingProperty(wendle, false), c.anyWendle) << what;
        EXPECT_EQ(legs().HasMatchingProperty(granny, false), c.anyGranny) << what;
    }
}

}  // namespace
