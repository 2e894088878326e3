// An onlooker built again, as the street is taken down and built on, reads nothing: what its character lacks a
// model of its own for is known from the first time, and no folder is searched for it again.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "figure_fixture.h"
#include "gameplay/spawn_bystander_biped.h"

namespace {

class OnlookerRebuild : public gameplay_test::FigureFixture {
protected:
    engine::SceneObject& Place(const std::string& character) {
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Onlooker");
        o.SetPosition({-2.6f, 0.0f, 3.0f});
        o.AddComponent<gameplay::SpawnBystanderBiPed>().characterName = character;
        return o;
    }
};

TEST_F(OnlookerRebuild, ReadsNoFileTheSecondTime) {
    for (const char* character : {"Granny", "Chef"}) {
        engine::SceneObject& first = Place(character);
        Run(false, 2);
        ASSERT_TRUE(first.GetComponent<gameplay::SpawnBystanderBiPed>()->figure()) << character;
        engine.CurrentScene().Destroy(first);
        Run(false, 2);
        const int64_t before = engine::Resources::LoadWorkCount();
        engine::SceneObject& second = Place(character);
        Run(false, 2);
        ASSERT_TRUE(second.GetComponent<gameplay::SpawnBystanderBiPed>()->figure()) << character;
        EXPECT_EQ(engine::Resources::LoadWorkCount(), before) << character << " searched or read a file";
        engine.CurrentScene().Destroy(second);
        Run(false, 2);
    }
}

}  // namespace
