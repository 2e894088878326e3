// The game's name waits over the start line of every world, and the world's flags stand along the slabs: on a tall
// and on a wide screen, neither hides the other. Each world's start is played for real, and every triangle of
// every flag is projected onto the screen beside the logo's inked letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_test_window.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world_type.h"
#include "presentation/camera/main_camera.h"
#include "ui/text/font_renderer.h"

namespace {

// Starts inside out, so the first point added sets all four edges. Smaller y is higher on the
// screen, and the point's depth is ignored.
struct ScreenRect {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void Add(const engine::Vec3& p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    bool Overlaps(const ScreenRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

/// Whether a triangle on the screen and a rectangle share any point: a corner of either inside the other, or two
/// edges crossing.
bool TriangleMeetsRect(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c, const ScreenRect& r) {
    const engine::Vec2 tri[] = {a, b, c};
    const engine::Vec2 box[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    // Twice the signed area of o, p, q: its sign tells on which side of the line from o to p the
    // point q lies, and zero means the three are in line. For (0,0), (1,0), (0,1) it gives 1.
    auto cross = [](const engine::Vec2& o, const engine::Vec2& p, const engine::Vec2& q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    for (const engine::Vec2& p : tri)
        if (p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom) return true;
    // Catches a rectangle lying wholly inside a large triangle, where no triangle corner is inside
    // and no edges cross. Either sign will do as long as all three agree, since a triangle seen
    // from behind projects with its corners in the opposite order.
    for (const engine::Vec2& p : box) {
        float d0 = cross(a, b, p), d1 = cross(b, c, p), d2 = cross(c, a, p);
        if ((d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0)) return true;
    }
    // Catches a long triangle that passes right through with no corner inside either shape. Two
    // edges cross when the ends of each lie on opposite sides of the other; an end exactly on the
    // line makes a product zero and does not count.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            const engine::Vec2 &p = tri[i], &q = tri[(i + 1) % 3], &u = box[j], &v = box[(j + 1) % 4];
            if (cross(p, q, u) * cross(p, q, v) < 0 && cross(u, v, p) * cross(u, v, q) < 0) return true;
        }
    return false;
}

struct Case {
    WorldType world;
    int width, height;
};

// Each case needs a test name of its own, so the screen's shape is added to the world's name: 540
// by 960 ends in Tall, 960 by 540 in Wide.
std::string NameOf(const Case& c) {
    for (const WorldTypeName& n : kWorldTypeNames)
        if (n.type == c.world) return std::string(n.name) + (c.width < c.height ? "Tall" : "Wide");
    return "Unknown";
}

class StartLogo : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(StartLogo, TheLogoAndTheFlagsNeverCoverEachOther) {
    const Case c = GetParam();
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::Random::Seed(1);
    engine::Window& window = testing_support::SharedGlWindow();
    const auto [oldWidth, oldHeight] = window.Size();
    window.SetSize(c.width, c.height);
    // The window is shared and a failed ASSERT leaves the body early, so a destructor restores the
    // size. Declared before the save and the engine, it runs after both are gone.
    struct PutBack {
        engine::Window& window;
        int width, height;
        ~PutBack() { window.SetSize(width, height); }
    } putBack{window, oldWidth, oldHeight};

    testing_support::FreshSave save;
    // Chosen before the scene loads; the assertion on the current world further down proves that
    // the game took it up.
    Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(c.world));
    engine::Engine engine;
    engine.SetRenderer(std::make_unique<engine::GLRenderer>(&window));
    // The game learns the screen's shape as a window would tell it.
    engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(c.width),
                            static_cast<float>(c.height)});
    testing_support::LoadShippedWorlds();
    engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    // Waits at most 900 frames, 15 seconds of game time, for play to begin, then runs one more
    // second before anything is measured.
    for (int i = 0; i < 900 && !game->IsInGameplay(); ++i) engine.RunFrame({1.0f / 60.0f, false});
    for (int i = 0; i < 60; ++i) engine.RunFrame({1.0f / 60.0f, false});
    engine.RunFrame({1.0f / 60.0f, true});
    ASSERT_EQ(game->currentWorldType(), c.world);

    engine::Camera* camera = MainCamera::Instance();
    ASSERT_NE(camera, nullptr);
    auto* logo = engine.CurrentScene().Find("TitleLogo/Text");
    ASSERT_NE(logo, nullptr);
    auto* text = logo->GetComponent<FontRenderer>();
    ASSERT_NE(text, nullptr);
    engine::Vec2 lo, hi;
    ASSERT_TRUE(text->ShownInkRect(lo, hi)) << "the logo is shown at the start";
    // The letters are blocks as deep as the text's thickness, and a camera off to the side sees their sides too.
    const float depth = text->thickness * text->unitsPerFontTexel();
    // The eight corners of the letters' box are projected one by one, because under perspective
    // the front and the back land in different places. The rectangle around them can be larger
    // than the ink, so the check errs on the strict side.
    ScreenRect logoRect;
    for (float x : {lo.x, hi.x})
        for (float y : {lo.y, hi.y})
            for (float z : {-depth, depth}) logoRect.Add(camera->WorldToScreenPoint(logo->TransformPoint({x, y, z})));

    std::vector<engine::MeshRenderer*> renderers;
    engine.CurrentScene().FindComponents(renderers);
    int flags = 0;
    for (engine::MeshRenderer* r : renderers) {
        // A flag is known by its place in the scene: a direct child of an object named Checkpoint,
        // active and with a mesh.
        engine::SceneObject* gate = r->Owner().Parent();
        if (!gate || gate->Name() != "Checkpoint" || !r->Owner().ActiveInHierarchy() || !r->GetMesh()) continue;
        const engine::MeshData& mesh = r->GetMesh()->Data();
        std::vector<engine::Vec2> onScreen;
        // Keeps one screen point per vertex in the mesh's own order, so that the triangle indices
        // below can look them up directly.
        for (const engine::Vec3& p : mesh.positions) {
            engine::Vec3 s = camera->WorldToScreenPoint(r->Owner().TransformPoint(p));
            onScreen.emplace_back(s.x, s.y);
        }
        ++flags;
        int covering = 0;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            covering += TriangleMeetsRect(onScreen[mesh.indices[i]], onScreen[mesh.indices[i + 1]],
                                          onScreen[mesh.indices[i + 2]], logoRect);
        EXPECT_EQ(covering, 0) << "a flag at z " << r->Owner().Position().z << " and the logo cover each other";
    }
    // Without this, a renamed parent or a start with no flags would pass with nothing compared.
    EXPECT_GT(flags, 0) << "the start has its flag";
}

INSTANTIATE_TEST_SUITE_P(Worlds, StartLogo,
                         ::testing::Values(Case{WorldType::City, 540, 960}, Case{WorldType::City, 960, 540},
                                           Case{WorldType::Lava, 540, 960}, Case{WorldType::Lava, 960, 540},
                                           Case{WorldType::Halloween, 540, 960}, Case{WorldType::Halloween, 960, 540},
                                           Case{WorldType::Holiday, 540, 960}, Case{WorldType::Holiday, 960, 540},
                                           Case{WorldType::CheckpointChallenge, 540, 960},
                                           Case{WorldType::CheckpointChallenge, 960, 540},
                                           Case{WorldType::RaceTrack, 540, 960}, Case{WorldType::RaceTrack, 960, 540}),
                         [](const auto& info) { return NameOf(info.param); });
