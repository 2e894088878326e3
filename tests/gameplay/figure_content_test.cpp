// The first character as authored: what the walk depends on and a designer could break silently.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/scene/asset_value.h"
#include "engine/scene/scene_object.h"
#include "figure_fixture.h"
#include "foundation/authored_values.h"
#include "foundation/layers.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/character_slice.h"
#include "gameplay/figure_model.h"

using gameplay_test::FigureFixture;

namespace {

// Checks the authored character through the figure it produces: the fixture supplies a built,
// standing figure in the running game scene, and the tests read its slices, bodies and feet. Where
// another kind of walker is needed, a second Figure is made from the same character data and
// created beside the first at x = 3, in the same engine and scene. The attachment test does
// without the fixture and uses its own engine and a hand-written node list. The resource root is
// shared static state, so that test points it back at the real assets at its end.
class FigureContent : public FigureFixture {};

/// A worn thing that wants to know who wears it.
class TestWornThing final : public gameplay::CharacterAttachement {
public:
    static void Describe(engine::Type<TestWornThing>& type) { type.Base<gameplay::CharacterAttachement>(); }
    void SetParentSlice(gameplay::CharacterSlice& slice) override { wornBy = &slice; }
    // Stays null until a slice hands itself over. It owns nothing; the test only compares the
    // address with that of the head it created.
    gameplay::CharacterSlice* wornBy = nullptr;
};

// A model's "Attachment_<name>" part wears the character's own model of that name, else the one all characters
// share, at that point; with neither there is nothing to wear. The slice hands itself to what it puts on.
TEST(FigureAttachments, APointWearsTheCharactersOwnModelElseTheSharedOneAndTellsItWhoWearsIt) {
    // The hat gets this component from the test data, not from the test, so the name has to be
    // registered before the head is created.
    engine::TypeRegistry::Instance().Register<TestWornThing>("TestWornThing");
    engine::Resources::SetRoot(WENDLE_TEST_DATA);
    engine::Engine engine;
    collection::HeadSliceProperties properties;
    properties.bodies = {{"Head", collection::BodyProperties{}}};
    gameplay::FigureModel model;
    auto node = [](const char* name, const char* parent, engine::Vec3 at) {
        gameplay::FigureNode n;
        n.name = name;
        n.parent = parent;
        n.position = at;
        n.boundsSize = engine::Vec3(0.3f);
        return n;
    };
    // Positions are in the model's space, not relative to the parent: the hat's point at y 1.8
    // under a head at y 1.5 must end up at 1.8, not 3.3. The three points cover the three
    // outcomes: a shared model, an own model that wins over the shared one, and none at all.
    model.nodes = {node("Head", "", {0.0f, 1.5f, 0.0f}), node("Attachment_Hat", "Head", {0.0f, 1.8f, 0.0f}),
                   node("Attachment_Cap", "Head", {0.1f, 1.7f, 0.0f}),
                   node("Attachment_Nothing", "Head", {0.0f, 1.6f, 0.0f})};
    {
        // The block ends the head's life while its engine and scene still exist and before the
        // resource root changes back.
        gameplay::HeadSlice head(properties);
        head.Create(engine.CurrentScene(), model, "Tester", {0.0f, 0.0f, 2.0f}, engine::math::Identity());
        engine::SceneObject* slice = head.gameObject();
        ASSERT_NE(slice, nullptr);
        engine::SceneObject* hat = slice->FindDeep("Hat");
        ASSERT_NE(hat, nullptr) << "the shared hat";
        EXPECT_TRUE(hat->ActiveInHierarchy());
        EXPECT_LT(glm::distance(hat->Position(), engine::Vec3(0.0f, 1.8f, 2.0f)), 1e-4f) << "at its point";
        ASSERT_NE(hat->GetComponent<TestWornThing>(), nullptr);
        EXPECT_EQ(hat->GetComponent<TestWornThing>()->wornBy, &head);
        // The two caps are told apart by a part that only one of them has: Brim for the
        // character's own, Peak for the shared one.
        EXPECT_NE(slice->FindDeep("Brim"), nullptr) << "the tester's own cap";
        EXPECT_EQ(slice->FindDeep("Peak"), nullptr) << "not the shared one";
        EXPECT_EQ(slice->FindDeep("Attachment_Nothing"), nullptr) << "nothing to wear, nothing hung there";
        head.Destroy();
    }
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
}

TEST_F(FigureContent, TheLegsHaveTwoFeetLeftSecondAndLongLegs) {
    ASSERT_EQ(legs().feet().size(), 2u);
    for (auto& f : legs().feet()) {
        bool left = f->IsLeft();
        // The figure is created at x = 0, so the sign of x tells the sides apart: a left foot must
        // be at negative x and a right foot must not.
        EXPECT_EQ(left, f->currentBasePosition().x < 0.0f) << f->bodyContainer.name();
        EXPECT_NEAR(f->footLength, 0.26f, 0.03f);
        EXPECT_NEAR(f->solePos().y, gameplay::Foot::kGroundHeight, 1e-4f) << "stands on the slabs";
    }
    EXPECT_GE(legs().averageLegLength, 1.0f);
    EXPECT_LE(legs().averageLegLength, 1.3f);
    const gameplay::MovementProperties& m = legs().movementProperties();
    EXPECT_GT(m.downSpeed, 0.0f);
    EXPECT_LT(m.maxGroundedDistanceBetweenFeet, m.fullySpreadLength);
    // The spread is measured in leg lengths, so the two values are only meaningful together. With
    // legs of 1.0 the spread must be at least 1.701; with legs of 1.3 about 1.309 is enough.
    EXPECT_GE((m.fullySpreadLength - 0.001f) * legs().averageLegLength, 1.7f) << "the longest safe stride";
}

TEST_F(FigureContent, EveryPartOfTheThreeSlicesIsABody) {
    const char* legsParts[] = {"Pelvis", "ThighL", "ShinL", "FootL", "ThighR", "ShinR", "FootR"};
    const char* bodyParts[] = {"Belly", "Shoulders", "ArmL", "ForearmL", "ArmR", "ForearmR"};
    for (const char* n : legsParts) EXPECT_NE(legs().FindBody(n), nullptr) << n;
    for (const char* n : bodyParts) EXPECT_NE(figure->body().FindBody(n), nullptr) << n;
    EXPECT_NE(figure->head().Head, nullptr);
    EXPECT_EQ(legs().pelvis()->name(), "Pelvis") << "the legs' first body is their base";
    EXPECT_EQ(figure->body().connectFromBody->name(), "Belly");
    EXPECT_NE(figure->body().ForearmL, nullptr);
    EXPECT_NE(figure->body().ForearmR, nullptr);
}

// The game switches collisions between these layers (the player meets the street only while the level is in), so
// every part of a figure must be on the layer of its kind.
TEST_F(FigureContent, EachKindOfWalkerIsOnTheLayerOfItsKind) {
    using gameplay::CharacterType;
    // An override of -1 leaves the choice to the character type. The last row gives a bystander an
    // explicit layer, which must win over the layer of its kind.
    const struct {
        CharacterType type;
        int overrideLayer;
        int layer;
    } cases[] = {
        {CharacterType::MainPlayer, -1, Layers::Player},
        {CharacterType::Bystander, -1, Layers::PlayerBystander},
        {CharacterType::Chaser, -1, Layers::PlayerChaser},
        {CharacterType::ChallengeOpponent, -1, Layers::PlayerOpponent},
        {CharacterType::Bystander, Layers::UI_World3D, Layers::UI_World3D},
    };
    for (const auto& [type, overrideLayer, layer] : cases) {
        gameplay::Figure walker(character, type);
        gameplay::CharacterSlice* slices[] = {&walker.legs(), &walker.body(), &walker.head()};
        // The override belongs to a slice, not to the figure, so it is set on all three, and
        // before Create builds their bodies.
        for (gameplay::CharacterSlice* s : slices) s->overrideLayer = overrideLayer;
        walker.Create(engine.CurrentScene(), engine::Vec3(3.0f, gameplay::Foot::kGroundHeight, 0.0f));
        for (gameplay::CharacterSlice* s : slices) {
            ASSERT_NE(s->gameObject(), nullptr);
            EXPECT_EQ(s->gameObject()->Layer(), layer) << static_cast<int>(type);
            // The slice's root object alone would not show a part left on another layer, so the
            // owner of each body is checked too.
            for (const auto& body : s->bodies()) EXPECT_EQ(body->Owner().Layer(), layer) << body->name();
        }
    }
}

// Others may still hold a destroyed slice's bodies and feet: it stays an empty shell rather than coming back.
TEST_F(FigureContent, ADestroyedSliceIsNeverBuiltAgain) {
    gameplay::Figure walker(character, gameplay::CharacterType::Bystander);
    walker.Create(engine.CurrentScene(), engine::Vec3(3.0f, gameplay::Foot::kGroundHeight, 0.0f));
    ASSERT_NE(walker.head().gameObject(), nullptr);
    walker.head().Destroy();
    EXPECT_EQ(walker.head().gameObject(), nullptr);
    // Create is called on the whole figure again, and the head must still have no object
    // afterwards.
    walker.Create(engine.CurrentScene(), engine::Vec3(3.0f, gameplay::Foot::kGroundHeight, 0.0f));
    EXPECT_EQ(walker.head().gameObject(), nullptr);
    Step(false);
    // This walker was not handed to a FigureDriver, so its updates are called by hand. They must
    // cope with a figure that has lost its head and must not rebuild it.
    walker.FrameUpdate();
    walker.PhysicsStep(false);
    EXPECT_EQ(walker.head().gameObject(), nullptr);
}

TEST(FigureFiles, AnUnknownFieldOrAMissingModelNamesTheFile) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    try {
        LoadAuthored<collection::CharacterProperties>("Tuning/Walk.tuning");
        // Reached only if the load does not throw. A plain try is used because the message is
        // examined as well as the exception's type.
        ADD_FAILURE() << "a tuning file is no character";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Walk.tuning"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("unknown field"), std::string::npos) << e.what();
    }
    EXPECT_THROW(gameplay::FigureModel::Load("Characters/Nobody/Pelvis"), engine::AssetError);
}

}  // namespace
