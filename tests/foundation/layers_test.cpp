/*
 * Checks the table of named layers against the rules that other code relies on: distinct indices
 * from 0 to 31, and masks with the matching bit set. A name without a layer must stay harmless,
 * with index -1 and mask 0. Real scene objects show what applying a layer changes, alone or down a
 * hierarchy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/scene/scene_object.h"
#include "foundation/layers.h"

TEST(Layers, FifteenNamesEachWithALayerOfItsOwn) {
    const Layers::Layer all[] = {Layers::World,
                                 Layers::Ground,
                                 Layers::SkySphere,
                                 Layers::Player,
                                 Layers::PlayerBystander,
                                 Layers::PlayerOpponent,
                                 Layers::PlayerCorpse,
                                 Layers::PlayerChaser,
                                 Layers::Default,
                                 Layers::Cuttable,
                                 Layers::Car,
                                 Layers::Car_Wheel,
                                 Layers::UI,
                                 Layers::UI_World3D,
                                 Layers::UI_ScreenSpace3D};
    // The set drops duplicates, so a final size of 15 proves that no two names share an index.
    std::set<int32_t> indices;
    for (const Layers::Layer& layer : all) {
        // Bounds come first because shifting a 32-bit value by a negative count or by 32 or more
        // is undefined.
        EXPECT_TRUE(layer.Index() >= 0 && layer.Index() < 32) << layer.Name();
        EXPECT_EQ(layer.Mask(), 1u << layer.Index()) << layer.Name();
        indices.insert(layer.Index());
    }
    EXPECT_EQ(indices.size(), 15u);
    EXPECT_EQ(Layers::Default.Index(), 0) << "the engine's own default layer";
}

TEST(Layers, AMissingLayerIsNeverShiftedIntoAMaskOrApplied) {
    constexpr Layers::Layer missing("Atlantis");
    EXPECT_EQ(missing.Index(), -1);
    EXPECT_EQ(missing.Mask(), 0u);
    EXPECT_FALSE(Layers::IsWorldCollisionLayer(-1));
    engine::SceneObject object("Box");
    // Starting from Car rather than the default layer 0 shows that the failed call changed
    // nothing, not even back to the default.
    object.SetLayer(Layers::Car);
    missing.ApplyToObject(&object, true);
    EXPECT_EQ(object.Layer(), Layers::Car.Index());
}

TEST(Layers, TheLevelsCollisionLayers) {
    const struct {
        Layers::Layer layer;
        bool world;
    } cases[] = {{Layers::World, true},   {Layers::Cuttable, true},   {Layers::Ground, true},  {Layers::Car, true},
                 {Layers::Player, false}, {Layers::Car_Wheel, false}, {Layers::Default, false}};
    for (const auto& [layer, world] : cases) EXPECT_EQ(Layers::IsWorldCollisionLayer(layer), world) << layer.Name();
}

TEST(Layers, ApplyingReachesChildrenOnlyWhenAsked) {
    engine::SceneObject root("Root");
    engine::SceneObject& child = root.AppendDetachedChild(std::make_unique<engine::SceneObject>("Child"));
    engine::SceneObject& grandchild = child.AppendDetachedChild(std::make_unique<engine::SceneObject>("Grandchild"));
    Layers::PlayerCorpse.ApplyToObject(&root, false);
    EXPECT_EQ(root.Layer(), Layers::PlayerCorpse.Index());
    // A new object sits on layer 0, so 0 here means the child was not touched.
    EXPECT_EQ(child.Layer(), 0);
    Layers::Player.ApplyToObject(&root, true);
    // The grandchild shows that the recursion goes beyond direct children.
    EXPECT_EQ(grandchild.Layer(), Layers::Player.Index());
    // A null object is accepted and ignored, with the recursive flag set too.
    Layers::Player.ApplyToObject(nullptr, true);
}
