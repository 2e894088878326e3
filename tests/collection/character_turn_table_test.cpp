// The turntable owns the player's figure: it stands it at the spawn point, keeps the fallen one until the next run,
// takes a revived one back and builds a fresh one for every new run.
#include <gtest/gtest.h>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_turn_table.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"
#include "presentation/camera/main_camera.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

using gameplay::BiPed;
using testing_support::GameScene;

namespace {

CharacterTurnTable& Turntable(GameScene& scene) { return *scene.game->characterTurnTable; }

/// Presses until the first foot is in the air, then lets go and waits for it to land.
void TakeAStep(GameScene& scene) {
    BiPed& legs = *BiPed::Instance();
    scene.Seconds(0.5f);  // A press in the first moments of a run is ignored.
    scene.game->SetInputHeld(true);
    for (int i = 0; i < 60 && !legs.isFootInTheAir(); ++i) scene.Frames(1);
    EXPECT_TRUE(legs.isFootInTheAir()) << "the press lifts a foot";
    scene.Frames(12);
    scene.game->SetInputHeld(false);
    for (int i = 0; i < 120 && legs.isFootInTheAir(); ++i) scene.Frames(1);
}

}  // namespace

TEST(CharacterTurnTable, ThePlayerStandsAtTheSpawnPointOnTheMainLaneFromTheStart) {
    GameScene scene;
    scene.UntilInGameplay();
    BiPed* legs = Turntable(scene).GetSelectedLegs();
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(BiPed::Instance(), legs);
    EXPECT_EQ(legs->ground(), scene.game->mainPlayerGround());
    EXPECT_NEAR(legs->averageFootPos().z, scene.game->characterSpawnOffset().z, 0.05f);
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    // Both feet on one slab, clear of its joints.
    for (auto& foot : legs->feet())
        EXPECT_EQ(legs->ground()->CrackOverlapping(foot->solePos().z, foot->footLength), nullptr);
}

TEST(CharacterTurnTable, AFallenFigureIsKeptAndNobodyNewStandsUpUntilTheNextRun) {
    GameScene scene(10, 30, [](testing_support::TestWorlds& w) {
        // Past the first stretch, where a fall would start the run again by itself.
        w[WorldType::City].DistanceReached->SetValue(12);
    });
    scene.UntilInGameplay();
    BiPed& legs = *BiPed::Instance();
    TakeAStep(scene);
    legs.FallOver(BiPed::DeathType::Crack, legs.currentFoot());
    scene.Seconds(3.0f);
    ASSERT_NE(Turntable(scene).Corpse(), nullptr);
    EXPECT_EQ(&Turntable(scene).Corpse()->legs(), &legs);
    EXPECT_EQ(Turntable(scene).GetSelectedLegs(), nullptr);
    EXPECT_EQ(BiPed::Instance(), &legs) << "the dead body is the player until the next run";

    scene.game->ReloadScene();
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    BiPed* fresh = Turntable(scene).GetSelectedLegs();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->hasFallenOver());
    EXPECT_FALSE(fresh->HasStartedStepping());
    EXPECT_NEAR(fresh->averageFootPos().z, scene.game->characterSpawnOffset().z, 0.05f);
}

TEST(CharacterTurnTable, ARevivedFigureComesBackFromTheKeeper) {
    GameScene scene;
    scene.UntilInGameplay();
    BiPed& legs = *BiPed::Instance();
    TakeAStep(scene);
    scene.game->SetInputHeld(true);
    scene.Frames(8);
    ASSERT_TRUE(legs.FallOver(BiPed::DeathType::Crack, legs.currentFoot()));
    scene.game->SetInputHeld(false);
    scene.Frames(2);
    ASSERT_NE(Turntable(scene).Corpse(), nullptr);
    // Cars stop short of a corpse by its layer.
    EXPECT_EQ(legs.gameObject()->Layer(), Layers::PlayerCorpse);
    EXPECT_EQ(legs.desiredHeadSlice()->gameObject()->Layer(), Layers::PlayerCorpse);
    ASSERT_TRUE(legs.StartRevive());
    for (int i = 0; i < 600 && legs.isReversingDeath(); ++i) scene.Frames(1);
    EXPECT_FALSE(legs.hasFallenOver());
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    EXPECT_EQ(Turntable(scene).GetSelectedLegs(), &legs) << "the same figure walks on";
    EXPECT_EQ(legs.gameObject()->Layer(), Layers::Player);
    EXPECT_EQ(legs.desiredHeadSlice()->gameObject()->Layer(), Layers::Player);
}

// On the race track a fall is only a stumble: the world stands the figure up a second later, so it never becomes a
// corpse that the cars would stop for or the next run would replace.
TEST(CharacterTurnTable, AFallInAWorldThatRevivesByItselfLeavesNoCorpse) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetCurrentWorldType(WorldType::RaceTrack);
    BiPed& legs = *BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(BiPed::DeathType::Crack, legs.currentFoot()));
    ASSERT_TRUE(legs.WillAutoRevive());
    scene.Frames(2);
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    EXPECT_EQ(BiPed::ActiveDeadInstance(), nullptr);
    EXPECT_EQ(Turntable(scene).GetSelectedLegs(), &legs);
    EXPECT_EQ(legs.gameObject()->Layer(), Layers::Player);
}

// The select screen: rows of slices from the catalogue, scrolled by the friction model, and the saved mix.
namespace {

using collection::CharacterProperties;

int32_t Index(const char* productName) {
    return CharacterProperties::GetCharacterProperties(productName)->characterIndex;
}

void OwnWhole(const char* productName) {
    const CharacterProperties& c = *CharacterProperties::GetCharacterProperties(productName);
    for (int t = 0; t < 3; ++t) c.GetPropertiesForSliceType(t)->unlockedValue()->SetValue(-1);
}

/// The game scene after the saved values that `before` writes, run until live play.
struct SelectScreen : GameScene {
    explicit SelectScreen(const std::function<void()>& before = {})
        : GameScene(10, 30, [&](testing_support::TestWorlds&) {
              if (before) before();
          }) {
        UntilInGameplay();
    }
    CharacterTurnTable& table() { return *game->characterTurnTable; }
    void Open() {
        game->SetIsInCharacterSelect(true);
        Seconds(1.0f);
    }
    int32_t CharacterAt(int row) {
        const collection::CharacterSliceProperties* s = table().Row(row).selectedSlice();
        return s ? s->characterIndex() : -1;
    }
    /// The character each slice of the player's figure comes from.
    std::array<int32_t, 3> Wearing() {
        gameplay::Figure* f = table().SelectedFigure();
        if (!f) return {-1, -1, -1};
        return {f->legsProperties().characterIndex(), f->bodyProperties().characterIndex(),
                f->headProperties().characterIndex()};
    }
};

}  // namespace

TEST(CharacterSelect, TheSavedMixIsWhatThePlayerWalksAsAndWhatTheRowsShow) {
    // Saved values by name; "beyond", "negative" and "huge" are characters the catalogue does not have.
    auto saved = [](const std::string& name) {
        if (name == "beyond") return CharacterProperties::NumCharacters();
        if (name == "negative") return -4;
        if (name == "huge") return 2147483647;
        return Index(("character." + name).c_str());
    };
    using Names = std::array<const char*, 3>;
    const struct {
        const char* what;
        Names saved;
        bool owned;
        Names wearing;
    } cases[] = {
        {"a fresh install", {"wendle", "wendle", "wendle"}, true, {"wendle", "wendle", "wendle"}},
        {"a mix of three", {"chef", "granny", "punk"}, true, {"chef", "granny", "punk"}},
        // Saved slices that are not owned any more, or characters beyond the catalogue, count as character 0.
        {"locked slices", {"chef", "granny", "punk"}, false, {"wendle", "wendle", "wendle"}},
        {"outside the catalogue", {"beyond", "negative", "huge"}, true, {"wendle", "wendle", "wendle"}},
    };
    for (const auto& [what, names, owned, wearingNames] : cases) {
        SelectScreen scene([&, &names = names, owned = owned] {
            for (int t = 0; t < 3; ++t) Inventory::GetSelectionValueForSliceType(t)->SetValue(saved(names[t]));
            if (owned)
                for (const char* name : {"character.chef", "character.granny", "character.punk"}) OwnWhole(name);
        });
        std::array<int32_t, 3> wearing{saved(wearingNames[0]), saved(wearingNames[1]), saved(wearingNames[2])};
        EXPECT_EQ(scene.Wearing(), wearing) << what;
        for (int t = 0; t < 3; ++t) EXPECT_EQ(scene.CharacterAt(t), wearing[t]) << what << " row " << t;
        ASSERT_NE(BiPed::Instance(), nullptr) << what;
        EXPECT_EQ(BiPed::Instance(), scene.table().GetSelectedLegs()) << what;
    }
}

TEST(CharacterSelect, TheListPutsOwnedCharactersFirstThenCommonerOnesInCatalogueOrder) {
    SelectScreen scene([] { OwnWhole("character.astronaut"); });
    const std::vector<int32_t>& order = scene.table().CharacterOrder();
    // Every character is listed but one kept back until it is owned (the mayor, given whole by a stand) and the
    // eight of the events, which the built-in dates keep off.
    size_t listed = 0;
    for (int32_t i = 0; i < CharacterProperties::NumCharacters(); ++i)
        if (!CharacterProperties::GetCharacterProperties(i)->dontShowIfFullyLocked) ++listed;
    ASSERT_EQ(listed, static_cast<size_t>(CharacterProperties::NumCharacters() - 1));
    listed -= 8;
    ASSERT_EQ(order.size(), listed);
    // Wendle (rarity 0) and the astronaut own all three slices; then the locked ones by rarity, then catalogue order.
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], Index("character.astronaut"));
    for (size_t i = 3; i < order.size(); ++i) {
        const CharacterProperties* a = CharacterProperties::GetCharacterProperties(order[i - 1]);
        const CharacterProperties* b = CharacterProperties::GetCharacterProperties(order[i]);
        EXPECT_TRUE(a->rarity < b->rarity || (a->rarity == b->rarity && order[i - 1] < order[i])) << i;
    }
}

// The list is counted again only when a saved value moves, so a slice won while the list is off screen (from a
// stand, on the walk) still puts its character in the list by the next frame.
TEST(CharacterSelect, ACharacterWonDuringAWalkJoinsTheListAtOnce) {
    SelectScreen scene;
    const CharacterProperties* kept = nullptr;
    for (int32_t i = 0; i < CharacterProperties::NumCharacters() && !kept; ++i)
        if (CharacterProperties::GetCharacterProperties(i)->dontShowIfFullyLocked)
            kept = CharacterProperties::GetCharacterProperties(i);
    ASSERT_NE(kept, nullptr);
    const std::vector<int32_t>& order = scene.table().CharacterOrder();
    size_t before = order.size();
    scene.Frames(3);
    ASSERT_EQ(order.size(), before) << "nothing changed, nothing moves";
    kept->GetPropertiesForSliceType(0)->unlockedValue()->SetValue(1);
    scene.Frames(1);
    EXPECT_EQ(order.size(), before + 1);
    EXPECT_NE(std::ranges::find(order, kept->characterIndex), order.end());
}

TEST(CharacterSelect, AFlingLandsExactlyOnThePredictedSlot) {
    SelectScreen scene;
    scene.Open();
    CharacterTurnTable::SliceScrollState& row = scene.table().Row(1);
    const float speeds[] = {-0.35f, -0.6f, 0.2f};
    for (float v : speeds) {
        row.velocity = v;
        // The remaining travel of a speed v is -v / ln 0.9 slots.
        int32_t expected = std::clamp(row.selectedIndex + static_cast<int32_t>(std::nearbyint(-v / std::log(0.9f))), 0,
                                      row.maxScrollIndex);
        scene.Seconds(3.0f);
        EXPECT_EQ(row.selectedIndex, expected) << v;
        EXPECT_NEAR(row.listPosition, 0.0f, 0.01f) << v;
        EXPECT_TRUE(row.isSettled()) << v;
    }
}

TEST(CharacterSelect, ArrowKeysMoveTheWholeFigureAndStopAtTheEnds) {
    SelectScreen scene;
    scene.Open();
    auto press = [&](engine::Key key) {
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, key});
        scene.Frames(1);
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::KeyUp, key});
        scene.Seconds(1.5f);
    };
    press(engine::Key::Left);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(scene.table().Row(t).selectedIndex, 0) << "no slot left of the first";
    press(engine::Key::Right);
    press(engine::Key::Right);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(scene.table().Row(t).selectedIndex, 2) << t;
    EXPECT_TRUE(scene.table().charactersAreSettled());
}

TEST(CharacterSelect, AcceptSavesAnOwnedMixAndOpensTheWorlds) {
    SelectScreen scene([] {
        OwnWhole("character.chef");
        OwnWhole("character.punk");
    });
    scene.Open();
    CharacterTurnTable& t = scene.table();
    t.Row(0).ScrollToSelectionIndex(t.Row(0).ListIndexOfCharacter(Index("character.punk")));
    t.Row(2).ScrollToSelectionIndex(t.Row(2).ListIndexOfCharacter(Index("character.chef")));
    scene.Seconds(2.0f);
    ASSERT_TRUE(t.canConfirmSelection());
    t.AcceptCharacter();
    EXPECT_TRUE(scene.game->IsInWorldSelect());
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(0)->Value(), Index("character.punk"));
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(1)->Value(), 0);
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(2)->Value(), Index("character.chef"));
}

TEST(CharacterSelect, ALockedSelectionCannotBeSavedAndAcceptShowsTheWholeCharacter) {
    SelectScreen scene;
    scene.Open();
    CharacterTurnTable& t = scene.table();
    int32_t granny = t.Row(2).ListIndexOfCharacter(Index("character.granny"));
    t.Row(2).ScrollToSelectionIndex(granny);
    scene.Seconds(2.0f);
    EXPECT_FALSE(t.canConfirmSelection());
    EXPECT_FALSE(t.PlayPressed()) << "a locked head is refused";
    EXPECT_EQ(t.lockedCombinationIndexOfSuggestedPurchase(), 4);
    t.AcceptCharacter();
    scene.Seconds(2.0f);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(t.Row(r).selectedIndex, granny) << "row " << r;
    EXPECT_EQ(t.lockedCombinationIndexOfSuggestedPurchase(), 7);
    EXPECT_TRUE(scene.game->IsInCharacterSelect());
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(2)->Value(), 0) << "nothing was saved";
}

TEST(CharacterSelect, BackRollsTheRowsToTheSavedMixThenClosesWithoutSaving) {
    const struct {
        const char* what;
        int32_t beyondTheCatalogue;  // How far past the last character the saved legs are; -1 for character 0.
    } cases[] = {
        {"a saved character", -1},
        // Owned but not listed: without a place in the list the rows would roll back for ever.
        {"a character beyond the catalogue", 3},
    };
    for (const auto& [what, beyond] : cases) {
        int32_t savedLegs = 0;
        SelectScreen scene([&, beyond = beyond] {
            if (beyond >= 0) savedLegs = CharacterProperties::NumCharacters() + beyond;
            Inventory::GetSelectionValueForSliceType(0)->SetValue(savedLegs);
        });
        scene.Open();
        CharacterTurnTable& t = scene.table();
        t.Row(0).ScrollToSelectionIndex(3);
        scene.Seconds(2.0f);
        t.BackoutFromMenu();
        EXPECT_TRUE(t.scrollToPreviousSelectionAndExit) << what;
        EXPECT_TRUE(scene.game->IsInCharacterSelect()) << what << ": the rows roll back first";
        scene.Seconds(3.0f);
        EXPECT_FALSE(scene.game->IsInCharacterSelect()) << what;
        EXPECT_FALSE(t.scrollToPreviousSelectionAndExit) << what;
        EXPECT_EQ(scene.CharacterAt(0), 0) << what;
        EXPECT_EQ(Inventory::GetSelectionValueForSliceType(0)->Value(), savedLegs) << what << ": back never saves";
    }
}

TEST(CharacterSelect, TheGenderSwitchTurnsTheFigureToItsFemaleHead) {
    SelectScreen scene;
    scene.Open();
    scene.table().ChangeGender();
    EXPECT_TRUE(Inventory::Instance().BeFemale->Bool());
    scene.Seconds(1.5f);
    ASSERT_NE(scene.table().SelectedFigure(), nullptr);
    EXPECT_TRUE(scene.table().SelectedFigure()->isFemale());
    scene.table().ChangeGender();
    EXPECT_FALSE(Inventory::Instance().BeFemale->Bool());
}

namespace {

/// A finger on the select screen, placed by where a point of the rows shows on the screen.
struct Finger {
    SelectScreen& scene;
    static constexpr int kWidth = 540, kHeight = 960;

    explicit Finger(SelectScreen& s) : scene(s) {
        engine::Graphics::SetScreenSize(kWidth, kHeight);
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, kWidth, kHeight});
        scene.Frames(1);
    }
    /// The screen pixel of a point on the rows' box plane: `slot` slots along the row, at a world height.
    engine::Vec2 At(float slot, float height) {
        CharacterTurnTable& t = scene.table();
        engine::Vec3 world{t.origin().x + slot * t.distanceBetweenCharacters(), height,
                           -1.9f + Game::startCharacterOffset().z + t.Owner().Position().z};
        engine::Vec3 p = MainCamera::Instance()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Send(engine::InputEvent::Kind kind, engine::Vec2 at) {
        scene.engine.GetInput().Feed({kind, engine::Key::None, 0, at.x, at.y});
        scene.Frames(1);
    }
    void Tap(engine::Vec2 at) {
        Send(engine::InputEvent::Kind::PointerMove, at);
        Send(engine::InputEvent::Kind::PointerDown, at);
        Send(engine::InputEvent::Kind::PointerUp, at);
        scene.Seconds(1.5f);
    }
};

constexpr float kLegsRow = 0.75f, kBodyRow = 1.75f, kAboveTheRows = 4.3f;

}  // namespace

TEST(CharacterSelect, ATapBesideTheCentreMovesOnlyThatRowAndATapOnTheCentreCompletesTheSet) {
    SelectScreen scene;
    scene.Open();
    Finger finger(scene);
    CharacterTurnTable& t = scene.table();
    finger.Tap(finger.At(1.0f, kBodyRow));
    EXPECT_EQ(t.Row(1).selectedIndex, 1) << "one slot toward the tapped side";
    EXPECT_EQ(t.Row(0).selectedIndex, 0);
    EXPECT_EQ(t.Row(2).selectedIndex, 0);
    finger.Tap(finger.At(1.0f, kBodyRow));
    ASSERT_EQ(t.Row(1).selectedIndex, 2);
    finger.Tap(finger.At(-1.0f, kLegsRow));
    EXPECT_EQ(t.Row(0).selectedIndex, 0) << "no slot left of the first";
    finger.Tap(finger.At(0.0f, kBodyRow));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(t.Row(r).selectedIndex, 2) << "row " << r;
}

TEST(CharacterSelect, ADragFromOutsideTheRowsMovesAllThreeOntoOneCharacter) {
    SelectScreen scene;
    scene.Open();
    Finger finger(scene);
    CharacterTurnTable& t = scene.table();
    t.Row(2).ScrollToSelectionIndex(1);
    scene.Seconds(1.5f);
    engine::Vec2 from = finger.At(0.0f, kAboveTheRows), to = finger.At(-1.2f, kAboveTheRows);
    finger.Send(engine::InputEvent::Kind::PointerMove, from);
    finger.Send(engine::InputEvent::Kind::PointerDown, from);
    for (int i = 1; i <= 8; ++i) finger.Send(engine::InputEvent::Kind::PointerMove, from + (to - from) * (i / 8.0f));
    EXPECT_TRUE(t.Row(0).inputTaken && t.Row(1).inputTaken && t.Row(2).inputTaken) << "every row follows the finger";
    finger.Send(engine::InputEvent::Kind::PointerUp, to);
    scene.Seconds(3.0f);
    EXPECT_TRUE(t.willAllLandAtSameSelection());
    EXPECT_TRUE(t.allAreAtSameSelection());
    // The rows follow the finger, so pulling the slots left brings later characters in: the rows gather on the
    // furthest one any of them was heading for (the head's, 1) and the fling carries them on past it.
    EXPECT_GE(t.Row(0).selectedIndex, 2);
    EXPECT_TRUE(t.charactersAreSettled());
}

TEST(CharacterSelect, ThePartsStillToWinAreNamedHeadFirst) {
    const struct {
        int32_t locked;
        const char* key;
    } cases[] = {{1, "SliceTypeCombo_Legs"},        {2, "SliceTypeCombo_Body"},     {3, "SliceTypeCombo_BodyLegs"},
                 {4, "SliceTypeCombo_Head"},        {5, "SliceTypeCombo_HeadLegs"}, {6, "SliceTypeCombo_HeadBody"},
                 {7, "SliceTypeCombo_HeadBodyLegs"}};
    for (const auto& [locked, key] : cases) EXPECT_EQ(CharacterTurnTable::sliceTypeComboKey(locked), key) << locked;
    EXPECT_EQ(CharacterTurnTable::sliceTypeComboKey(0), "");
}

TEST(CharacterSelect, ThePanelNamesTheCharacterOnShowAndWhatIsLeftToWinOfIt) {
    SelectScreen scene;
    scene.Open();
    CharacterTurnTable& t = scene.table();
    engine::SceneObject& root = scene.engine.CurrentScene().Root();
    // The screen's canvas gains a safe-area panel at run time, so its pieces are found by name.
    engine::SceneObject* info = root.Find("Menus/TurnTable")->FindDeep("NameAndInfo");
    ASSERT_NE(info, nullptr);
    auto* name = info->Find("Name")->GetComponent<FontRenderer>();
    engine::SceneObject* parts = info->Find("Parts");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(parts, nullptr);
    const collection::CharacterProperties* first = t.CharacterAtListIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(name->translationKey.Key(), CharacterTurnTable::translatedNameKey(*first));
    EXPECT_FALSE(parts->ActiveSelf()) << "nothing to win on an owned figure";
    // The head row on to a character not owned yet: the panel names it and the one part to win.
    t.lastSliceTypeWithAnyVelocity = 2;
    t.Row(2).ScrollToSelectionIndex(1);
    scene.Seconds(1.5f);
    const collection::CharacterProperties* second = t.CharacterAtListIndex(1);
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->IsSliceUnlocked(2));
    EXPECT_EQ(name->translationKey.Key(), CharacterTurnTable::translatedNameKey(*second));
    EXPECT_TRUE(parts->ActiveSelf());
    // The panel names the part the prize machine could give, and the shop's button that opens the machine shows.
    EXPECT_EQ(parts->GetComponent<FontRenderer>()->translationKey.Key(), "SliceTypeCombo_Head");
    engine::SceneObject* accept = root.Find("Menus/TurnTable")->FindDeep("CharactersPlay");
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->ActiveSelf()) << "the shop's button leads to the prize machine";
    t.Row(2).ScrollToSelectionIndex(0);
    scene.Seconds(1.5f);
    EXPECT_FALSE(parts->ActiveSelf());
    EXPECT_TRUE(accept->ActiveSelf()) << "an owned figure can be played";
}

TEST(CharacterSelect, TheGenderButtonOffersTheOtherSideAndStickersStayAway) {
    SelectScreen scene;
    scene.Open();
    engine::SceneObject& root = scene.engine.CurrentScene().Root();
    engine::SceneObject& table = *root.Find("Menus/TurnTable");
    auto* gender = table.FindDeep("CharactersGender")->GetComponent<MeshButton>();
    GlobalReferences* refs = GlobalReferences::Instance();
    ASSERT_NE(gender, nullptr);
    EXPECT_EQ(gender->icon, refs->UIButtonPickFemalesIcon);
    gender->OnPressed();
    scene.Frames(2);
    EXPECT_TRUE(Inventory::Instance().BeFemale->Bool());
    EXPECT_EQ(gender->icon, refs->UIButtonPickMalesIcon);
    EXPECT_FALSE(table.FindDeep("CharactersSticker")->ActiveSelf());
    EXPECT_TRUE(table.FindDeep("CharactersBadges")->ActiveSelf()) << "the badge shop is open for business";
}

TEST(CharacterSelect, SetModeScrollsTheRowsTogetherUntilTheScreenCloses) {
    SelectScreen scene;
    scene.Open();
    CharacterTurnTable& t = scene.table();
    EXPECT_TRUE(t.IsSelectingSlices());
    t.SetIsSelectingSets(true);
    EXPECT_TRUE(t.IsSelectingSets());
    scene.Seconds(1.0f);
    EXPECT_FLOAT_EQ(t.selectionTypeTransitionAmount, 1.0f);
    t.SetIsSelectingSlices(true);
    EXPECT_TRUE(t.IsSelectingSlices());
    t.SetIsSelectingSets(true);
    scene.game->SetIsInCharacterSelect(false);
    scene.Seconds(1.5f);
    EXPECT_TRUE(t.IsSelectingSlices()) << "a closed screen goes back to single rows";
}

// The live events decide which of their characters the list shows and where; the activity's presents buy the
// holiday set, and the Halloween set is sold only in its own menu.
namespace {

/// The eight event characters as the list shows them, by position: -1 for one that is not listed.
std::map<std::string, int32_t> EventCharacterPlaces(CharacterTurnTable& t) {
    std::map<std::string, int32_t> places;
    for (const char* name : {"ChristmasTree", "PerfectTurkey", "Chimney", "Gingerbread", "ChristmasSock", "HalfDragon",
                             "TrickOrTreat", "JackOLantern"})
        places[name] = -1;
    for (size_t i = 0; i < t.CharacterOrder().size(); ++i) {
        const CharacterProperties* c = CharacterProperties::GetCharacterProperties(t.CharacterOrder()[i]);
        if (places.count(c->name)) places[c->name] = static_cast<int32_t>(i);
    }
    return places;
}

/// The Halloween window open around the trusted clock's day, and its event started, while it lives.
struct HalloweenOn {
    explicit HalloweenOn(VantoControl& control) {
        engine::Clocks::Trusted().Hold(*engine::ParseWallTime("2030-10-05"));
        control.halloweenHolidayDate = {"on", "2030.10.1", "2030.10.15"};
        VantoHalloweenManager::Instance().isActiveHalloween = true;
    }
    ~HalloweenOn() {
        VantoHalloweenManager::Instance().isActiveHalloween = false;
        engine::Clocks::UseSystemClocks();
    }
};

}  // namespace

TEST(CharacterSelect, TheEventsListTheirCharactersFirstOnlyWhileTheyRun) {
    const std::vector<std::string> holidaySet{"ChristmasTree", "PerfectTurkey", "Chimney", "Gingerbread",
                                              "ChristmasSock"};
    const std::vector<std::string> halloweenSet{"HalfDragon", "TrickOrTreat", "JackOLantern"};
    const struct {
        const char* what;
        bool activity, activityOver, halloween;
        // The holiday set and the Halloween set: listed, and at the head of the list.
        bool holidayListed, holidayFirst, halloweenListed, halloweenFirst;
    } cases[] = {
        {"the built-in dates", false, false, false, false, false, false, false},
        {"the activity running", true, false, false, true, true, false, false},
        {"the activity over", true, true, false, true, false, false, false},
        {"the Halloween event running", false, false, true, false, false, true, true},
        {"both", true, false, true, true, true, true, false},
    };
    for (const auto& c : cases) {
        SelectScreen scene;
        VantoControl& control = *scene.game->vantoControl;
        std::optional<HalloweenOn> halloween;
        if (c.halloween) halloween.emplace(control);
        control.isActiveActivity = c.activity;
        control.showActivityCooldownTime = c.activityOver ? -engine::Ticks(1) : engine::Ticks(1);
        scene.Open();  // Opening the screen sorts the list.
        std::map<std::string, int32_t> places = EventCharacterPlaces(scene.table());
        int32_t firstHalloween = c.holidayFirst ? static_cast<int32_t>(holidaySet.size()) : 0;
        for (size_t i = 0; i < holidaySet.size(); ++i) {
            EXPECT_EQ(places[holidaySet[i]] >= 0, c.holidayListed) << c.what << " " << holidaySet[i];
            if (c.holidayFirst) {
                EXPECT_LT(places[holidaySet[i]], 5) << c.what << " " << holidaySet[i];
            } else if (c.holidayListed) {
                EXPECT_GT(places[holidaySet[i]], 0) << c.what << " " << holidaySet[i];
            }
        }
        for (const std::string& name : halloweenSet) {
            EXPECT_EQ(places[name] >= 0, c.halloweenListed) << c.what << " " << name;
            if (c.halloweenFirst) {
                EXPECT_LT(places[name], 3) << c.what << " " << name;
            }
            if (c.halloweenListed) {
                EXPECT_GE(places[name], firstHalloween) << c.what << " " << name;
            }
        }
        // Everyone else keeps the usual order: Wendle, owned whole, straight after the events' characters.
        int32_t wendle = scene.table().Row(0).ListIndexOfCharacter(0);
        int32_t ahead = (c.holidayFirst ? 5 : 0) + (c.halloweenListed ? 3 : 0);
        EXPECT_EQ(wendle, ahead) << c.what;
    }
}

TEST(CharacterSelect, ActivityPresentsBuyTheLockedSlicesOfAHolidaySetCharacter) {
    const struct {
        int32_t presents;
        bool bought;
    } cases[] = {{180, true}, {500, true}, {179, false}};
    for (const auto& [presents, bought] : cases) {
        SelectScreen scene;
        scene.game->vantoControl->isActiveActivity = true;
        scene.game->vantoControl->showActivityCooldownTime = engine::Ticks(1);
        Inventory::Instance().VantoActivityPresentCounts->SetValue(presents);
        scene.Open();
        CharacterTurnTable& t = scene.table();
        const CharacterProperties& tree = *CharacterProperties::GetCharacterProperties("character.christmastree");
        ASSERT_EQ(tree.rarity, 1) << "priced from the common table";
        int32_t index = t.Row(0).ListIndexOfCharacter(tree.characterIndex);
        for (int r = 0; r < 3; ++r) t.Row(r).ScrollToSelectionIndex(index);
        scene.Seconds(2.0f);
        ASSERT_EQ(t.lockedCombinationIndexOfSuggestedPurchase(), 7);
        t.AcceptCharacter();
        EXPECT_EQ(tree.isFullyUnlocked(), bought) << presents;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(tree.GetPropertiesForSliceType(r)->unlockedValue()->Value(), bought ? -1 : 0) << presents;
        EXPECT_EQ(Inventory::Instance().VantoActivityPresentCounts->Value(), bought ? presents - 180 : presents);
        EXPECT_TRUE(scene.game->IsInCharacterSelect()) << "the exchange does not leave the screen";
        EXPECT_FALSE(scene.game->IsInLauncherSelect()) << presents;
    }
}

TEST(CharacterSelect, AHalloweenSetCharacterHasNoBuyButtonWhileItsMenuIsMissing) {
    SelectScreen scene;
    HalloweenOn halloween(*scene.game->vantoControl);
    scene.Open();
    CharacterTurnTable& t = scene.table();
    engine::SceneObject* accept =
        scene.engine.CurrentScene().Root().Find("Menus/TurnTable")->FindDeep("CharactersPlay");
    const struct {
        const char* name;
        bool buyable;
    } cases[] = {{"character.trickortreat", false},
                 {"character.jackolantern", false},
                 {"character.halfdragon", true},
                 {"character.chef", true}};
    for (const auto& [name, buyable] : cases) {
        int32_t index = t.Row(0).ListIndexOfCharacter(Index(name));
        ASSERT_GE(index, 0) << name;
        for (int r = 0; r < 3; ++r) t.Row(r).ScrollToSelectionIndex(index);
        scene.Seconds(2.0f);
        EXPECT_EQ(accept->ActiveSelf(), buyable) << name;
        t.AcceptCharacter();
        scene.Frames(2);
        EXPECT_EQ(scene.game->IsInCharacterSelect(), !buyable) << name << ": only the machine's characters lead on";
        scene.game->SetIsInCharacterSelect(true);
        scene.Seconds(1.0f);
    }
}
