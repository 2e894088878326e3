#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

std::vector<std::string> heard;

/// Notes its frame hook, then does whatever it was given to do there.
class FrameActor : public Component {
public:
    static void Describe(Type<FrameActor>&) {}
    std::string label;
    std::function<void()> act;

protected:
    void OnFrame() override {
        heard.push_back(label);
        if (act) act();
    }
};

class HookWalkTest : public testing::Test {
public:
    HookWalkTest() {
        static const bool registered = [] {
            TypeRegistry::Instance().Register<FrameActor>("TestFrameActor");
            return true;
        }();
        (void)registered;
        heard.clear();
    }
    Engine engine;
    Scene& scene = engine.CurrentScene();
    std::vector<FrameActor*> actors;

    void Make(const std::vector<std::string>& labels) {
        for (const std::string& label : labels) {
            FrameActor& a = scene.CreateObject(label).AddComponent<FrameActor>();
            a.label = label;
            actors.push_back(&a);
        }
        Frame();  // every one started, and its first frame heard
    }
    SceneObject& Of(int i) { return actors[static_cast<size_t>(i)]->Owner(); }
    std::vector<std::string> Frame() {
        heard.clear();
        engine.RunFrame({1.0f / 60.0f, false});
        return heard;
    }
};

}  // namespace

// A frame's walk meets what comes to life ahead of it, in its place, and nothing that stopped before its turn; what
// comes to life behind it waits for the next frame.
TEST_F(HookWalkTest, TheFrameWalkFollowsComponentsStartedAndStoppedDuringIt) {
    using Labels = std::vector<std::string>;
    Make({"a", "b", "c", "d", "e"});
    const struct {
        const char* what;
        int actor;
        std::function<void(HookWalkTest&)> act;
        Labels thisFrame, nextFrame;
    } cases[] = {
        {"a stops c", 0, [](HookWalkTest& t) { t.Of(2).SetActive(false); }, {"a", "b", "d", "e"}, {"a", "b", "d", "e"}},
        {"b stops itself",
         1,
         [](HookWalkTest& t) { t.Of(1).SetActive(false); },
         {"a", "b", "c", "d", "e"},
         {"a", "c", "d", "e"}},
        {"b stops a, behind it",
         1,
         [](HookWalkTest& t) { t.Of(0).SetActive(false); },
         {"a", "b", "c", "d", "e"},
         {"b", "c", "d", "e"}},
        {"d stops b and c",
         3,
         [](HookWalkTest& t) {
             t.Of(1).SetActive(false);
             t.Of(2).SetActive(false);
         },
         {"a", "b", "c", "d", "e"},
         {"a", "d", "e"}},
    };
    for (const auto& [what, actor, act, thisFrame, nextFrame] : cases) {
        for (int i = 0; i < 5; ++i) Of(i).SetActive(true);
        Frame();
        actors[static_cast<size_t>(actor)]->act = [this, &act] { act(*this); };
        EXPECT_EQ(Frame(), thisFrame) << what;
        actors[static_cast<size_t>(actor)]->act = nullptr;
        EXPECT_EQ(Frame(), nextFrame) << what;
    }

    // Brought back during the walk: ahead of it, heard at once; behind it, from the next frame.
    for (int i = 0; i < 5; ++i) Of(i).SetActive(i != 1 && i != 3);
    Frame();
    actors[2]->act = [this] {
        Of(1).SetActive(true);
        Of(3).SetActive(true);
    };
    EXPECT_EQ(Frame(), (Labels{"a", "c", "d", "e"}));
    actors[2]->act = nullptr;
    EXPECT_EQ(Frame(), (Labels{"a", "b", "c", "d", "e"}));

    // Stopped and brought back in one walk, it keeps its place.
    actors[0]->act = [this] {
        Of(3).SetActive(false);
        Of(3).SetActive(true);
        Of(1).SetActive(false);
    };
    EXPECT_EQ(Frame(), (Labels{"a", "c", "d", "e"}));
}
