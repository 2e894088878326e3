#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/time.h"
#include "platform_test_support.h"

using namespace engine;
using platform_testing::CapturedWarnings;

namespace {

constexpr const char* kAdverts = "com.publisher.ads.Adverts";

// One delivery, with the frame and thread it ran in, so tests can check when and where it happened
// as well as its text.
struct Received {
    int64_t frame;
    std::string text;
    std::thread::id thread;
};

/// Keeps what the native side sent it; asks again after a failure, as an advert manager does.
class Inbox : public Component {
public:
    // Messages name their method by text, so a method has to be listed here to be a possible
    // target.
    static void Describe(Type<Inbox>& type) {
        type.Method("OnAdvertLoaded", &Inbox::OnAdvertLoaded).Method("OnCount", &Inbox::OnCount);
    }

    void OnAdvertLoaded(const std::string& text) {
        received.push_back({Time::frameCount, text, std::this_thread::get_id()});
        // `retries` goes down only on a "failed" text, because && skips the decrement otherwise.
        // The new request is made while a message is being delivered, the case that must not be
        // answered in the same frame.
        if (text == "failed" && retries-- > 0) Engine::Instance().Bridge().CallStatic(kAdverts, "Load", {"again"});
    }
    // Exists to be a method of the right name whose parameter is not a text.
    void OnCount(int) {}

    std::vector<Received> received;
    int retries = 0;
};

/// Asks for an advert from inside a frame hook.
class Asker : public Component {
public:
    static void Describe(Type<Asker>&) {}
    bool ask = false;
    bool answeredInsideTheCall = false;
    Inbox* inbox = nullptr;

protected:
    // Works once for each time `ask` is set. The inbox is looked at straight after the call, so an
    // answer delivered inside it would show even though the frame is not over.
    void OnFrame() override {
        if (!ask) return;
        ask = false;
        Engine::Instance().Bridge().CallStatic(kAdverts, "Load", {"banner"});
        answeredInsideTheCall = !inbox->received.empty();
    }
};

class NativeBridgeTest : public testing::Test {
protected:
    NativeBridgeTest() {
        // The type registry is shared by the whole process while the fixture is built anew for
        // each test, so a static initialiser registers the types once.
        static bool registered = [] {
            TypeRegistry::Instance().Register<Inbox>("TestInbox");
            TypeRegistry::Instance().Register<Asker>("TestAsker");
            return true;
        }();
        (void)registered;
        NativeStandIn adverts;
        adverts
            .StaticMethod("Load",
                          [this](const NativeArgs& args, NativeBridge& b) {
                              ++loads;
                              const auto& what = std::get<std::string>(args.at(0));
                              // Sends from within the native call itself, the earliest moment an
                              // answer could come.
                              b.SendMessage("AdManager", "OnAdvertLoaded", failLoads ? "failed" : "loaded " + what);
                              return NativeValue(true);
                          })
            .StaticField("SDK_VERSION", "7.1");
        bridge.RegisterClass(kAdverts, std::move(adverts));
        inbox = &scene.CreateObject("AdManager").AddComponent<Inbox>();
    }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }

    // Must stay ahead of `scene` and `bridge`: members are initialised in the order they are
    // declared, and both refer into the engine.
    Engine engine;
    Scene& scene = engine.CurrentScene();
    NativeBridge& bridge = engine.Bridge();
    Inbox* inbox = nullptr;
    int loads = 0;
    bool failLoads = false;
};

}  // namespace

TEST_F(NativeBridgeTest, AnAnswerArrivesInTheNextFrameNeverInsideTheCall) {
    Asker& asker = scene.CreateObject("Menu").AddComponent<Asker>();
    asker.inbox = inbox;
    Frame();
    asker.ask = true;
    Frame();
    // Read after the frame that asked, so it is that frame's number and the answer is due at one
    // more.
    int64_t askedIn = Time::frameCount;
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(asker.answeredInsideTheCall);
    EXPECT_TRUE(inbox->received.empty());
    Frame();
    ASSERT_EQ(inbox->received.size(), 1u);
    EXPECT_EQ(inbox->received[0].frame, askedIn + 1);
    EXPECT_EQ(inbox->received[0].text, "loaded banner");
    EXPECT_EQ(inbox->received[0].thread, std::this_thread::get_id());
}

TEST_F(NativeBridgeTest, AskingAgainInsideAnAnswerWaitsForTheFrameAfter) {
    failLoads = true;
    inbox->retries = 3;
    EXPECT_TRUE(bridge.CallStatic(kAdverts, "Load", {"banner"}).AsBool());
    // The first four frames deliver the first failure and those of the three retries; the two left
    // over would expose any request too many.
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_EQ(inbox->received.size(), 4u);
    for (size_t i = 1; i < inbox->received.size(); ++i)
        EXPECT_EQ(inbox->received[i].frame, inbox->received[i - 1].frame + 1);
    // One call from the test and three from the inbox, which stops when `retries` is 0 at the
    // fourth failure.
    EXPECT_EQ(loads, 4);
}

TEST_F(NativeBridgeTest, AnswersFromAnotherThreadAreDeliveredOnTheMainThread) {
    std::thread sdk([&] { bridge.SendMessage("AdManager", "OnAdvertLoaded", "from the SDK"); });
    // Joining first makes sure the message is queued before the frame runs, so the outcome does
    // not depend on timing.
    sdk.join();
    Frame();
    ASSERT_EQ(inbox->received.size(), 1u);
    EXPECT_EQ(inbox->received[0].thread, std::this_thread::get_id());
}

TEST_F(NativeBridgeTest, AnAnswerWithNowhereToGoWarnsAndIsDropped) {
    scene.CreateObject("Hidden").AddComponent<Inbox>().Owner().SetActive(false);
    scene.CreateObject("Parent");
    scene.CreateObject("Nested", scene.Find("Parent")).AddComponent<Inbox>();
    const struct {
        const char* object;
        const char* method;
        int warnings;
    } cases[] = {
        {"Nobody", "OnAdvertLoaded", 1},    {"AdManager", "OnNoSuchThing", 1},
        {"Hidden", "OnAdvertLoaded", 1},    {"Nested", "OnAdvertLoaded", 1},  // only top-level objects receive
        {"AdManager", "OnCount", 1},                                          // takes a number, not a text
        {"AdManager", "OnAdvertLoaded", 0},                                   // the control
    };
    for (const auto& [object, method, warnings] : cases) {
        // Cleared for each case, so the count below belongs to this message alone.
        inbox->received.clear();
        bridge.SendMessage(object, method, "hello");
        // Capturing starts after sending, so the warning counted is the one given at delivery.
        CapturedWarnings captured;
        Frame();
        EXPECT_EQ(int(captured.lines.size()), warnings) << object << "." << method;
        EXPECT_EQ(inbox->received.size(), warnings ? 0u : 1u) << object << "." << method;
        // An undeliverable message must be gone after its frame, not kept for another try.
        EXPECT_EQ(bridge.PendingMessages(), 0u);
    }
}

TEST_F(NativeBridgeTest, AMissingClassOrMemberIsSkippedWithOneWarning) {
    // Shows that the field can be read while the class is registered, so the empty values below
    // come from its removal.
    EXPECT_EQ(bridge.GetStatic(kAdverts, "SDK_VERSION").AsString(), "7.1");
    bridge.RemoveClass(kAdverts);
    EXPECT_FALSE(bridge.HasClass(kAdverts));

    CapturedWarnings captured;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(bridge.CallStatic(kAdverts, "Load", {"banner", 2, true}).IsEmpty());
        EXPECT_TRUE(bridge.GetStatic(kAdverts, "SDK_VERSION").IsEmpty());
    }
    // Six calls but two warnings: one for the method and one for the field, however often each is
    // repeated.
    EXPECT_EQ(captured.lines.size(), 2u);
    EXPECT_EQ(loads, 0);
    Frame();
    EXPECT_TRUE(inbox->received.empty());

    NativeStandIn empty;
    bridge.RegisterClass("com.publisher.Analytics", std::move(empty));
    EXPECT_TRUE(bridge.CallStatic("com.publisher.Analytics", "LogEvent", {"start"}).IsEmpty());
    // The class exists this time but has no such method, which adds one warning to the two before.
    EXPECT_EQ(captured.lines.size(), 3u);
}
