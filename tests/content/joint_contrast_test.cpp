// Reading the next joint is the whole game, so every world's joints must stand out from its slabs as well as the
// town's do. Each world's start is played for real and drawn off screen in its first weather; the joints ahead of
// the figure are found in the picture by projecting the lane's cracks, and the slab either side of each is compared
// with the joint between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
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
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "game/world/world_type.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "presentation/camera/main_camera.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How far into a slab its colour is read, away from the joint's soft edge.
constexpr float kIntoSlab = 0.25f;
// How far either side of a joint its darkest point is looked for, and in what steps.
constexpr float kAcrossJoint = 0.06f, kReadStep = 0.005f;
// Across the lane, about its middle, where the verge's furniture hides least of it.
constexpr float kAcross[] = {-0.2f, 0.0f, 0.2f};
// A tall screen, where the slabs ahead are large.
constexpr int kWidth = 540, kHeight = 960;
// The joints ahead of the figure that are read: what a tall screen shows of the way ahead.
constexpr int kJointsToRead = 2;
// Readings of one slab across the lane that differ more than this have something standing in front of them.
constexpr float kSlabAlike = 0.1f;
// The camera stands this far behind the figure.
constexpr float kCameraBehindFigure = 1.6f;

/// Relative luminance of a displayed colour.
float Luminance(const engine::Color& c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0f : v[v.size() / 2];
}

std::string NameOf(WorldType type) {
    for (const WorldTypeName& n : kWorldTypeNames)
        if (n.type == type) return std::string(n.name);
    return "Unknown";
}

/// The contrast of the world's first joints against their slabs, as a ratio of luminances (1 for none), the mean
/// over the joints ahead of the figure, each the median of its readings across the lane.
float JointContrast(WorldType type) {
    // The same street, figure and weather every time.
    engine::Random::Seed(1);
    testing_support::FreshSave save;
    Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(type));
    engine::Window& window = testing_support::SharedGlWindow();
    const auto [oldWidth, oldHeight] = window.Size();
    window.SetSize(kWidth, kHeight);
    struct PutBack {
        engine::Window& window;
        int width, height;
        ~PutBack() { window.SetSize(width, height); }
    } putBack{window, oldWidth, oldHeight};
    engine::Engine engine;
    engine.SetRenderer(std::make_unique<engine::GLRenderer>(&window));
    // The game learns the screen's shape as a window would tell it.
    engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(kWidth),
                            static_cast<float>(kHeight)});
    testing_support::LoadShippedWorlds();
    engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
    Game* game = Game::Instance();
    if (!game) {
        ADD_FAILURE() << "no game";
        return 0;
    }
    for (int i = 0; i < 900 && !game->IsInGameplay(); ++i) engine.RunFrame({kFrame, false});
    EXPECT_TRUE(game->IsInGameplay());
    EXPECT_EQ(game->currentWorldType(), type);
    // Let the start-up look blend out fully before the picture.
    for (int i = 0; i < 120; ++i) engine.RunFrame({kFrame, false});
    engine.RunFrame({kFrame, true});
    const engine::Image picture = engine::CaptureScreen();

    engine::Camera* camera = MainCamera::Instance();
    gameplay::Ground* lane = gameplay::Ground::MainPlayerInstance();
    if (!camera || !lane || !lane->First()) {
        ADD_FAILURE() << "no camera or no lane";
        return 0;
    }
    engine::Image marked = picture;  // Where each colour was read, for a picture kept to judge by eye.
    auto readAt = [&](float x, float z, float& luminance) {
        engine::Vec3 p = camera->WorldToScreenPoint({x, 0.0f, z});
        int px = static_cast<int>(std::lround(p.x)), py = static_cast<int>(std::lround(p.y));
        if (p.z <= 0 || px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
        luminance = Luminance(picture.ColorAt(px, py));
        uint8_t* dot = marked.Pixel(px, py);
        dot[0] = 255, dot[1] = 0, dot[2] = 255;
        return true;
    };

    // The joints ahead of the figure's front foot, which the picture shows whole.
    const float figureZ = MainCamera::InstancePos().z + kCameraBehindFigure;
    std::vector<float> ratios;
    for (gameplay::Crack* c = lane->First(); c && ratios.size() < kJointsToRead; c = c->nextCrack()) {
        if (c == lane->Last() || !c->prevCrack() || c->minPos() < figureZ + 0.5f) continue;
        std::vector<float> joint, before, after;
        for (float x : kAcross) {
            // The darkest point on a short line across the joint, so that a pixel's slip does not miss it.
            float darkest = 2.0f, l = 0;
            for (float z = c->minPos() - kAcrossJoint; z <= c->maxPos() + kAcrossJoint; z += kReadStep)
                if (readAt(x, z, l)) darkest = std::min(darkest, l);
            float a = 0, b = 0;
            if (darkest > 1.0f || !readAt(x, c->minPos() - kIntoSlab, a) || !readAt(x, c->maxPos() + kIntoSlab, b))
                continue;
            joint.push_back(darkest);
            before.push_back(a);
            after.push_back(b);
        }
        if (joint.size() != std::size(kAcross)) continue;
        // Each slab is one colour across the lane; one that is not has something standing in front of it. A joint
        // is read against each slab beside it that shows whole, and skipped when neither does.
        std::vector<float> sides;
        for (const std::vector<float>* slab : {&before, &after}) {
            auto [lo, hi] = std::minmax_element(slab->begin(), slab->end());
            if (*hi - *lo <= kSlabAlike) sides.push_back((Median(*slab) + 0.05f) / (Median(joint) + 0.05f));
        }
        if (sides.empty()) continue;
        ratios.push_back(sides.size() == 1 ? sides[0] : 0.5f * (sides[0] + sides[1]));
    }
    if (const char* keep = std::getenv("WENDLE_KEEP_PICTURES"))
        engine::WritePng(std::string(keep) + "/joints-" + NameOf(type) + ".png", marked);
    EXPECT_EQ(ratios.size(), static_cast<size_t>(kJointsToRead)) << "joints on screen";
    float sum = 0;
    for (float r : ratios) sum += r;
    return ratios.empty() ? 0.0f : sum / static_cast<float>(ratios.size());
}

class JointContrastTest : public ::testing::TestWithParam<WorldType> {
protected:
    void SetUp() override { engine::Resources::SetRoot(WENDLE_ASSET_DIR); }
};

}  // namespace

TEST_P(JointContrastTest, JointsStandOutFromTheirSlabsAtLeastAsWellAsTheTownsDo) {
    const float town = JointContrast(WorldType::City);
    ASSERT_GT(town, 1.5f) << "the town's own joints read";
    const float here = JointContrast(GetParam());
    RecordProperty("contrast", std::to_string(here));
    RecordProperty("town", std::to_string(town));
    EXPECT_GE(here, town) << NameOf(GetParam()) << " joints against slabs " << here << ", the town's " << town;
}

INSTANTIATE_TEST_SUITE_P(Worlds, JointContrastTest,
                         ::testing::Values(WorldType::Lava, WorldType::Halloween, WorldType::Holiday,
                                           WorldType::CheckpointChallenge, WorldType::RaceTrack),
                         [](const auto& info) { return NameOf(info.param); });
