// How a figure looks: one table of materials per slice, switched as a whole to a locked, faded or burnt look.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "figure_fixture.h"
#include "foundation/saved_items.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"

using gameplay::BiPed;
using gameplay::CharacterSlice;
using gameplay::CharacterType;
using gameplay_test::FigureFixture;

namespace {

class SliceMaterials : public FigureFixture {
protected:
    /// The one material every renderer of the slice draws with now, or nullptr when they differ.
    static engine::Material* Drawn(const CharacterSlice& slice) {
        engine::Material* seen = nullptr;
        for (const auto& record : slice.renderers()) {
            engine::Material* m = record.renderer->GetMaterial();
            if (seen && m != seen) return nullptr;
            seen = m;
        }
        return seen;
    }
    static engine::Material* Shared() { return GlobalReferences::Instance()->characterMaterial; }
};

TEST_F(SliceMaterials, EveryPartDrawsThroughTheSlicesOneTableEntryOfTheSharedCharacterMaterial) {
    ASSERT_NE(Shared(), nullptr);
    const CharacterSlice* slices[] = {&legs(), &figure->body(), &figure->head()};
    for (const CharacterSlice* s : slices) {
        EXPECT_EQ(s->defaultMaterials(), std::vector<engine::Material*>{Shared()});
        ASSERT_GE(s->renderers().size(), s->bodies().size()) << "every body is drawn";
        for (const auto& record : s->renderers()) {
            EXPECT_EQ(record.MaterialCount(), 1);
            EXPECT_EQ(record.materials[0], 1);
        }
        EXPECT_EQ(Drawn(*s), Shared());
    }
}

// Red only once the figure has fallen, fading back to its own colours over a second and a half.
TEST_F(SliceMaterials, ABurntCorpseGlowsRedAndFadesBack) {
    legs().HitByFlames();
    Step(false);
    EXPECT_EQ(Drawn(legs()), Shared()) << "a living figure shrugs the flame off";
    legs().FallOver(BiPed::DeathType::Burned, nullptr);
    engine::Material* red = CharacterSlice::GetRedVersionOfMaterial(Shared());
    for (int i = 0; i < 60; ++i) {
        Step(false);
        float since = legs().timeSinceBurned();
        if (since >= 1.5f) break;
        ASSERT_EQ(Drawn(legs()), red) << since;
        ASSERT_EQ(Drawn(figure->head()), red);
        float t = std::min(1.0f, (since + 0.25f) / 1.75f);
        EXPECT_NEAR(red->GetColor("_Color").g, t, 1e-4f);
        EXPECT_EQ(red->GetColor("_Color").r, 1.0f);
    }
    Run(false, 60);
    EXPECT_EQ(Drawn(legs()), Shared()) << "after a second and a half";
}

// A locked slice shows grey on the player's own figure (the select screen), never on someone else's.
TEST_F(SliceMaterials, ALockedSliceIsGreyOnlyOnThePlayersFigure) {
    collection::CharacterProperties punk = gameplay::Figure::LoadCharacter("Punk");
    InventoryItem& unlocked = *punk.legs.unlockedValue();
    int32_t before = unlocked.Value();
    unlocked.SetValue(0);
    ASSERT_FALSE(punk.legs.isUnlocked());
    engine::Material* grey = CharacterSlice::GetGreyVersionOfMaterial(Shared());
    const struct {
        CharacterType type;
        bool grey;
    } cases[] = {{CharacterType::MainPlayer, true}, {CharacterType::Bystander, false}};
    for (const auto& [type, isGrey] : cases) {
        gameplay::Figure walker(punk.legs, character.body, character.head, false, type);
        walker.Create(engine.CurrentScene(), engine::Vec3(3.0f, gameplay::Foot::kGroundHeight, 0.0f));
        walker.FrameUpdate();
        EXPECT_EQ(Drawn(walker.legs()), isGrey ? grey : Shared()) << static_cast<int>(type);
        EXPECT_EQ(Drawn(walker.body()), Shared()) << "the unlocked slices keep their colours";
    }
    unlocked.SetValue(before);
    engine::Color c = Shared()->GetColor("_Color"), g = grey->GetColor("_Color");
    EXPECT_NEAR(g.r, c.r * 92.0f / 255.0f, 1e-6f);
    EXPECT_EQ(g.a, c.a);
}

// An in-run menu fades the player's figure out over half a second and back in once it closes; someone standing by
// keeps their colours.
TEST_F(SliceMaterials, ThePlayersFigureFadesWhileAnInRunMenuIsOpen) {
    gameplay::Figure bystander(character, CharacterType::Bystander);
    bystander.Create(engine.CurrentScene(), engine::Vec3(3.0f, gameplay::Foot::kGroundHeight, 0.0f));
    engine::Material* faded = CharacterSlice::GetFadeoutVersionOfMaterial(Shared());
    ASSERT_TRUE(game->IsInGameplay());
    game->ShowInGameMenu(InGameMenuState::MissionStand);
    Run(false, 15);
    bystander.FrameUpdate();
    EXPECT_NEAR(game->playerFadeAmount, 0.5f, 0.02f);
    const CharacterSlice* slices[] = {&legs(), &figure->body(), &figure->head()};
    for (const CharacterSlice* s : slices) EXPECT_EQ(Drawn(*s), faded);
    EXPECT_FLOAT_EQ(faded->GetFloat("_CuttoutMaskScalar"), game->playerFadeAmount);
    EXPECT_EQ(Drawn(bystander.head()), Shared());
    Run(false, 20);
    EXPECT_EQ(game->playerFadeAmount, 1.0f);
    EXPECT_FLOAT_EQ(faded->GetFloat("_CuttoutMaskScalar"), 1.0f) << "gone";
    game->ExitInGameMenu();
    Run(false, 31);
    EXPECT_EQ(game->playerFadeAmount, 0.0f);
    EXPECT_EQ(Drawn(legs()), Shared()) << "its own look back";
}

TEST_F(SliceMaterials, AChallengeOpponentIsAlwaysSeenThroughAndEachLookIsMadeOncePerSource) {
    gameplay::Figure opponent(character, CharacterType::ChallengeOpponent);
    opponent.Create(engine.CurrentScene(), engine::Vec3(3.0f, gameplay::Foot::kGroundHeight, 0.0f));
    opponent.FrameUpdate();
    engine::Material* ghost = CharacterSlice::GetSeeThroughVersionOfMaterial(Shared());
    EXPECT_EQ(Drawn(opponent.head()), ghost);
    EXPECT_GT(ghost->GetFloat("_CuttoutMaskScalar"), 0.0f) << "some of it is left out";
    EXPECT_LT(ghost->GetFloat("_CuttoutMaskScalar"), 1.0f) << "but not all";
    // Its copies are its own: the player's fade, whatever it is, leaves the opponent as it was.
    engine::Material* faded = CharacterSlice::GetFadeoutVersionOfMaterial(Shared());
    EXPECT_NE(ghost, faded);
    float scalar = ghost->GetFloat("_CuttoutMaskScalar");
    faded->SetFloat("_CuttoutMaskScalar", 1.0f);
    opponent.FrameUpdate();
    EXPECT_EQ(ghost->GetFloat("_CuttoutMaskScalar"), scalar);
    EXPECT_EQ(CharacterSlice::GetSeeThroughVersionOfMaterial(Shared()), ghost);
    EXPECT_EQ(CharacterSlice::GetFadeoutVersionOfMaterial(Shared()), faded);
    EXPECT_NE(CharacterSlice::GetRedVersionOfMaterial(Shared()), faded);
    EXPECT_EQ(CharacterSlice::GetRedVersionOfMaterial(nullptr), nullptr);
}

}  // namespace
