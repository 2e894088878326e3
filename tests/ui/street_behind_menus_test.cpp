// Once a menu has sent the street back, nothing the slabs carry is left standing in front of it: a tall screen shows
// the ground below the characters and the world carousel, and a coin or a present there would hang in the air.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "presentation/camera/main_camera.h"

using testing_support::GameScene;
using testing_support::KeepDraws;

namespace {

struct Carried {
    int drawn = 0, seen = 0;  ///< Draws of the mesh, and how many of them the main camera's layers take in.
};

Carried Count(const KeepDraws& keep, const engine::Mesh* mesh) {
    Carried c;
    const engine::Camera* camera = MainCamera::Instance();
    for (const engine::ImmediateDraw& d : keep.kept) {
        if (d.mesh != mesh) continue;
        ++c.drawn;
        if (camera && (camera->CullingMask() & (1u << static_cast<unsigned>(d.layer)))) ++c.seen;
    }
    return c;
}

}  // namespace

TEST(StreetBehindMenus, CoinsAndPresentsOnTheSlabsLeaveWithTheStreet) {
    GameScene scene;
    scene.UntilInGameplay();
    GlobalReferences& refs = *GlobalReferences::Instance();
    ASSERT_NE(refs.CoinMesh, nullptr);
    ASSERT_NE(refs.PresentMesh, nullptr);
    gameplay::Ground* lane = scene.game->mainPlayerGround();
    ASSERT_NE(lane, nullptr);
    // A few slabs just ahead of the figure, every other one with a coin and the rest with a present.
    for (int i = 0; i < 6; ++i) {
        gameplay::Crack& c = *gameplay::Crack::GetNewCrack();
        c.localStartPoint = 1.0f + 1.2f * static_cast<float>(i);
        c.length = 1.1f;
        if (i % 2 == 0)
            c.hasCoin = true;
        else
            c.presentType = gameplay::Crack::HalfPaverType::LEFT;
        lane->AddCrackToListInOrder(c);
    }
    auto* keep = new KeepDraws();
    scene.engine.SetRenderer(std::unique_ptr<engine::Renderer>(keep));
    scene.Frames(2);
    const engine::Mesh* coin = refs.CoinMesh;
    const engine::Mesh* present = refs.PresentMesh;
    for (const engine::Mesh* mesh : {coin, present}) {
        Carried inPlay = Count(*keep, mesh);
        EXPECT_GT(inPlay.drawn, 0) << (mesh == coin ? "coins" : "presents");
        EXPECT_EQ(inPlay.seen, inPlay.drawn) << "in play the street shows what it carries";
    }
    scene.game->SetIsInCharacterSelect(true);
    scene.Seconds(2.0f);
    for (const engine::Mesh* mesh : {coin, present}) {
        Carried behind = Count(*keep, mesh);
        EXPECT_GT(behind.drawn, 0) << "the slabs still draw what they carry";
        EXPECT_EQ(behind.seen, 0) << (mesh == coin ? "a coin" : "a present") << " stands in front of the characters";
    }
}
