// A particle's colour is kept from its birth, but what the mesh shows is always the system's colour of the frame.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

using namespace engine;

namespace {

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// How many of the mesh's vertices are not in `expected`, and how many there are.
struct Tally {
    size_t vertices = 0, wrong = 0;
};

Tally ColoursOtherThan(const ParticleSystem& system, const Color& expected) {
    Tally t;
    const VertexColor want(expected);
    for (const VertexColor& c : system.BuiltMesh().Data().colors) {
        ++t.vertices;
        if (c != want) ++t.wrong;
    }
    return t;
}

TEST(ParticleColour, EveryParticleShowsTheColourOfTheFrameWhateverColourItWasBornIn) {
    Resources::SetRoot(WENDLE_TEST_DATA);
    Engine engine;
    const Template* flurry = Resources::Load<Template>("Particles/Flurry");
    ParticleSystem& system = *engine.CurrentScene().Instantiate(flurry->Root()).GetComponent<ParticleSystem>();
    system.SetEmissionEnabled(false);
    auto frame = [&] {
        system.Simulate(0.05f);  // Past the grow-in, so that every one of them is drawn.
        engine.RunFrame({0.0f, false});
    };

    system.SetColour(kRed);
    system.Emit(4);
    frame();
    // Born blue between two red frames: a colour set and set back is still a change for those born in between.
    system.SetColour(kBlue);
    system.Emit(4);
    system.SetColour(kRed);
    system.Emit(4);
    frame();
    Tally red = ColoursOtherThan(system, kRed);
    ASSERT_GT(red.vertices, 0u);
    EXPECT_EQ(red.wrong, 0u) << "all red";

    system.SetColour(kBlue);
    frame();
    EXPECT_EQ(ColoursOtherThan(system, kBlue).wrong, 0u) << "the ones already out turn blue";
    system.Emit(3);
    frame();
    Tally blue = ColoursOtherThan(system, kBlue);
    EXPECT_GT(blue.vertices, red.vertices);
    EXPECT_EQ(blue.wrong, 0u) << "and so are those born blue";
}

}  // namespace
