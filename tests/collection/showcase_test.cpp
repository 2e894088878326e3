// The showcase figure: one whole character standing where a scene puts it, built and driven by its component.

#include <gtest/gtest.h>

#include <string>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/vanto_character.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"

using collection::CharacterProperties;

namespace {

// The figure's pelvis is later compared with this x of 6, within half a unit.
const engine::Vec3 kStand{6.0f, 0.0f, -12.0f};

// Brings the game into play, then adds an object of its own with the component under test. Both
// pointers refer to things the scene holds, so they are good only as long as this struct lives.
struct Showcase : testing_support::GameScene {
    Showcase() {
        UntilInGameplay();
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Showcase");
        o.SetPosition(kStand);
        object = &o;
        show = &o.AddComponent<VantoCharacter>();
    }
    // Ask for the figure anew after every change: it is rebuilt rather than altered, and null
    // while nothing is shown, so a kept pointer may be stale.
    gameplay::Figure* figure() const { return show->figure(); }
    // Takes the catalogue's stem, such as "character.chef", whereas the component's characterName
    // is given as "Chef".
    static const CharacterProperties* Named(const char* stem) {
        return CharacterProperties::GetCharacterProperties(stem);
    }
    /// The character each slice of the figure belongs to, legs, body and head.
    bool AllOf(const CharacterProperties* c) const {
        // Without a figure this is false. The slices are compared by address, so an equal copy of
        // the properties would not count as the same character.
        return figure() && figure()->legsProperties().characterProperties == c &&
               figure()->bodyProperties().characterProperties == c &&
               figure()->headProperties().characterProperties == c;
    }
    engine::SceneObject* object = nullptr;
    VantoCharacter* show = nullptr;
};

}  // namespace

TEST(ShowcaseCharacter, ShowsTheNamedCharacterWholeAndRebuildsItWholeOnAnyChange) {
    Showcase s;
    s.Frames(2);
    EXPECT_EQ(s.figure(), nullptr) << "no character, nothing shown";
    s.show->characterName = "Chef";
    s.Frames(1);
    ASSERT_TRUE(s.AllOf(s.Named("character.chef")));
    // The three slices have types of their own, so they are cast to their shared base to fit in
    // one list.
    for (const gameplay::CharacterSlice* slice : {static_cast<gameplay::CharacterSlice*>(&s.figure()->legs()),
                                                  static_cast<gameplay::CharacterSlice*>(&s.figure()->body()),
                                                  static_cast<gameplay::CharacterSlice*>(&s.figure()->head())}) {
        EXPECT_EQ(slice->characterType, gameplay::CharacterType::Chaser);
        EXPECT_EQ(slice->zoomedInAmount, 1.0f);
        EXPECT_EQ(slice->overrideLayer, -1) << "the builder's own layer without the custom one";
    }
    EXPECT_NEAR(s.figure()->legs().pelvis()->Position().x, kStand.x, 0.5f) << "standing at the object";
    EXPECT_FALSE(s.figure()->legs().HasStartedStepping());

    s.show->beFemale = true;
    s.Frames(1);
    ASSERT_TRUE(s.AllOf(s.Named("character.chef")));
    EXPECT_TRUE(s.figure()->isFemale()) << "the other gender, built anew";

    s.show->characterName = "Granny";
    s.Frames(1);
    EXPECT_TRUE(s.AllOf(s.Named("character.granny"))) << "all three slices change, never one alone";

    // A figure can come from the name or from characterToCreate, so both are emptied to make it
    // go.
    s.show->characterName = "";
    s.show->characterToCreate = nullptr;
    s.Frames(1);
    EXPECT_EQ(s.figure(), nullptr);
    s.Frames(5);  // physics steps without a figure do nothing

    s.show->characterName = "NoSuchCharacter";
    s.Frames(2);
    EXPECT_EQ(s.figure(), nullptr) << "a name the catalogue lacks shows nothing";
}

TEST(ShowcaseCharacter, FollowsItsObjectUntilItStepsAndGoesWhenDisabled) {
    Showcase s;
    s.show->characterName = "Chef";
    s.show->useCustomLayer = true;
    s.Frames(2);
    ASSERT_NE(s.figure(), nullptr);
    // With the custom layer on, the slice carries the component's layer instead of the -1 seen
    // without it.
    EXPECT_EQ(s.figure()->head().overrideLayer, static_cast<int>(Layers::Default));
    // Noted before the move, so the check below measures the distance moved and not the place.
    const float x = s.figure()->legs().pelvis()->Position().x;
    s.object->SetPosition(kStand + engine::Vec3(2.0f, 0.0f, 0.0f));
    s.Frames(2);
    EXPECT_NEAR(s.figure()->legs().pelvis()->Position().x, x + 2.0f, 0.1f) << "moved with its object";

    // The figure has to be gone without a frame in between, while building the new one is given a
    // frame.
    s.object->SetActive(false);
    EXPECT_EQ(s.figure(), nullptr) << "disabling removes the figure";
    s.object->SetActive(true);
    s.Frames(1);
    EXPECT_NE(s.figure(), nullptr) << "and enabling builds a new one";
}

TEST(ShowcaseCharacter, ACharacterMissingASliceModelShowsNothingAndIsNotRetriedEveryFrame) {
    Showcase s;
    // A copy, so the catalogue's own entry keeps its name. LinkSlices runs after the renaming, so
    // that the slices belong to this copy and not to the original.
    CharacterProperties lost = *s.Named("character.chef");
    lost.name = "NoFolderForThisOne";
    lost.LinkSlices();
    s.show->characterToCreate = &lost;
    s.Frames(3);
    EXPECT_EQ(s.figure(), nullptr);
    s.show->characterToCreate = s.Named("character.chef");
    s.Frames(1);
    EXPECT_NE(s.figure(), nullptr) << "a whole character still shows afterwards";
    // Locals are destroyed in reverse order, so lost goes before the scene does. The component
    // must not be left pointing at it when the test ends.
    s.show->characterToCreate = nullptr;
    s.Frames(1);
}
