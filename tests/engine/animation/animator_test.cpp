/*
 * Checks that clips written as JSON text load into tracks and events, and that an animator turns
 * them into poses, method calls and state changes as the engine runs frames. Clip text goes
 * through the real loader, which finds the test components by their registered names. The fixture
 * then plays the clips on a small scene, steps the engine in sixtieths of a second, and reads the
 * results from the child object's transform and from the list of calls the sink has heard. Clips
 * are handed to states as plain pointers, so each test keeps its clips alive while frames run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

/// Records the animation events it receives, and has a number that clips can key.
class EventSink : public Component {
public:
    // Clips can reach only what is listed here. The list of heard calls is left out on purpose:
    // one of the broken clips below keys it and must be refused with "no field".
    static void Describe(Type<EventSink>& type) {
        type.Field("glow", &EventSink::glow)
            .Method("Say", &EventSink::Say)
            .Method("Count", &EventSink::Count)
            .Method("Jump", &EventSink::Jump);
    }
    void Say(const std::string& text) { heard.push_back(text); }
    void Count(int n) { heard.push_back(std::to_string(n)); }
    // Changes state from inside an event call, while the animator is still working through the old
    // clip's events.
    void Jump() {
        heard.emplace_back("jump");
        if (Animator* a = GetComponent<Animator>()) a->Play("Other");
    }

    float glow = 0.0f;
    std::vector<std::string> heard;
};

/// A method that fails, as one does when the object it reaches for is gone.
class BrokenSink : public Component {
public:
    // Uses the same method name as the recording sink, so one event can be offered to both
    // components.
    static void Describe(Type<BrokenSink>& type) { type.Method("Say", &BrokenSink::Say); }
    void Say(const std::string&) { throw EmptyRefError("gone"); }
};

// Loads a clip as the asset system would, letting a load error through to the caller. The
// component types are registered once, on the first call, and before loading, because tracks such
// as "TestEventSink.glow" are checked against the registry while the clip is read.
std::unique_ptr<AnimationClip> ClipFrom(const std::string& text) {
    static bool registered = (TypeRegistry::Instance().Register<EventSink>("TestEventSink"),
                              TypeRegistry::Instance().Register<BrokenSink>("TestBrokenSink"), true);
    (void)registered;
    AssetSource source{"Test/Clip", "Clip.anim", "assets/Test/Clip.anim", text};
    std::unique_ptr<Asset> a = AnimationClip::Load(source);
    return std::unique_ptr<AnimationClip>(static_cast<AnimationClip*>(a.release()));
}

class AnimatorTest : public testing::Test {
protected:
    /// An object with a child "Icon", a sink and an animator whose states play the given clips.
    Animator& Make(const std::vector<std::pair<std::string, AnimationClip*>>& clips) {
        SceneObject& root = engine.CurrentScene().CreateObject("Root");
        icon = &engine.CurrentScene().CreateObject("Icon", &root);
        sink = &root.AddComponent<EventSink>();
        Animator& a = root.AddComponent<Animator>();
        // The empty last value means that no state follows this one; a name there makes the
        // animator hand over at the clip's end.
        for (auto& [name, clip] : clips) a.AddState({name, clip, 1.0f, ""});
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({1.0f / 60.0f, false});
    }

    // The scene owns the objects and components, so the two pointers are only for looking at them.
    // They stay null in a test that does not call Make.
    Engine engine;
    SceneObject* icon = nullptr;
    EventSink* sink = nullptr;
};

TEST(AnimationClipLoading, ReadsTracksEventsAndLength) {
    auto clip = ClipFrom(R"({
        // Shrinks the icon away and says so half-way.
        "tracks": [{"path": "Icon", "property": "scale", "blend": "linear",
                    "keys": [[0, [10, 10, 10]], [0.5, [0, 0, 0]]]},
                   {"property": "TestEventSink.glow", "keys": [[0, 0], [0.25, 1]]}],
        "events": [{"time": 0.4, "method": "Say", "text": "b"}, {"time": 0.1, "method": "Say", "text": "a"}]
    })");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f) << "the last key or event ends a clip without a length";
    EXPECT_FALSE(clip->Loops());
    ASSERT_EQ(clip->Tracks().size(), 2u);
    // 0.125 is a quarter of the way from the key at 0 to the key at 0.5, so 10 has fallen by 2.5.
    EXPECT_FLOAT_EQ(clip->Tracks()[0].Evaluate(1, 0.125f), 7.5f) << "linear keys blend in a straight line";
    EXPECT_EQ(clip->Tracks()[1].property, TrackProperty::Field);
    ASSERT_EQ(clip->Events().size(), 2u);
    // The text lists the event at 0.4 first, so finding "a" in front shows that loading sorted
    // them.
    EXPECT_EQ(clip->Events()[0].text, "a") << "events are kept in time order";
}

TEST(AnimationClipLoading, RefusesBrokenClipsNamingThePlace) {
    // Pairs a broken clip with words its error must contain, so that a clip refused for some other
    // reason still fails the test.
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})", "unknown property"},
        {R"({"tracks": [{"property": "NoSuchThing.x", "keys": [[0, 1]]}]})", "unknown component type"},
        {R"({"tracks": [{"property": "TestEventSink.heard", "keys": [[0, 1]]}]})", "no field"},
        {R"({"tracks": [{"property": "scale", "keys": [[0, 1]]}]})", "list of 3 numbers"},
        {R"({"tracks": [{"property": "scale", "keys": [[1, [1, 1, 1]], [0.5, [0, 0, 0]]]}]})", "time order"},
        {R"({"tracks": [{"property": "active", "keys": [], "path": "A"}]})", "keys"},
        {R"({"length": 0.2, "events": [{"time": 0.5, "method": "Say"}]})", "ends before"},
        {R"({"loop": true})", "looping clip needs a length"},
        {R"({"events": [{"time": 0.5}]})", "names the method"},
        {R"({"speed": 2})", "unknown field"},
    };
    // A clip that loads is reported and the loop goes on to the next case. The message must also
    // name the file, so that whoever wrote the clip can find it.
    for (const auto& [text, named] : cases) {
        try {
            ClipFrom(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Clip.anim"), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, PlaysAClipOnTheEngineClockAndFiresItsEventsOnce) {
    auto clip = ClipFrom(R"({
        "tracks": [{"path": "Icon", "property": "scale", "blend": "linear", "keys": [[0, [10, 10, 10]], [0.5, [0, 0, 0]]]},
                   {"property": "TestEventSink.glow", "blend": "step", "keys": [[0, 0], [0.25, 1]]}],
        "events": [{"time": 0, "method": "Say", "text": "start"}, {"time": 0.25, "method": "Count", "integer": 7},
                   {"time": 0.5, "method": "Say", "text": "end"}]
    })");
    Animator& a = Make({{"IconOut", clip.get()}});
    a.Play("IconOut");
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 10.0f) << "the first pose shows at once";
    EXPECT_TRUE(a.IsPlaying("IconOut"));

    // Sixteen frames make 0.267 seconds, clear of any rounding at the event's 0.25. The scale
    // falls by 20 a second, so it stands near 4.67.
    Frames(16);  // just past a quarter of a second
    EXPECT_NEAR(icon->LocalScale().y, 10.0f - 20.0f * 16.0f / 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sink->glow, 1.0f) << "a stepped key takes over at its time";
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"start", "7"}));

    // 35 frames in all, 0.583 seconds, overshoot the clip's end at 0.5; the last event must fire
    // though no frame lands on it.
    Frames(19);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(a.IsFinished());
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(icon->LocalScale().z, 0.0f) << "a clip that does not loop holds its last pose";
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"start", "7", "end"})) << "the event at the very end fires";
}

TEST_F(AnimatorTest, LoopingClipsWrapAndFireTheirEventsEveryPass) {
    auto clip = ClipFrom(R"({"loop": true, "length": 0.5,
        "tracks": [{"path": "Icon", "property": "position", "blend": "linear", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]}],
        "events": [{"time": 0.1, "method": "Say", "text": "tick"}]})");
    Animator& a = Make({{"Bob", clip.get()}});
    a.Play("Bob");
    // The passes begin at 0, 0.5 and 1.0, so the event fires at 0.1, 0.6 and 1.1. At 1.25 the
    // third pass is half done, which gives the time and the height checked below.
    Frames(75);  // one and a quarter seconds: three passes begun
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(sink->heard.size(), 3u);
    EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(icon->LocalPosition().y, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndWaitUntilATransitionTakesThem) {
    auto shortClip = ClipFrom(R"({"length": 0.1})");
    auto idle = ClipFrom(R"({"loop": true, "length": 1})");
    Animator& a = Make({{"Idle", idle.get()}, {"Push", shortClip.get()}, {"Spin", shortClip.get()}});
    a.AddState({"Bounce", shortClip.get(), 1.0f, "Idle"});
    // A transition lists its trigger, the state it leaves and the state it enters; an empty second
    // name matches whatever state is current.
    a.AddTransition({"Pressed", "Idle", "Push"});
    a.AddTransition({"Spun", "", "Spin"});
    a.AddTransition({"Bounced", "Push", "Bounce"});

    a.Play("Idle");
    a.SetTrigger("Bounced");  // not from Idle: it waits
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Idle");
    a.SetTrigger("Pressed");
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Push");
    // The move to Push used up the previous frame, so the waiting trigger is taken one frame
    // later. Push lasts 0.1 seconds, six frames, and has not ended by itself.
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Bounce") << "the waiting trigger is taken once its state is reached";
    EXPECT_FALSE(a.IsTriggerSet("Bounced"));
    Frames(10);
    EXPECT_EQ(a.CurrentState(), "Idle") << "a state with a next one hands over at its end";
    a.SetTrigger("Spun");
    a.SetTrigger("Spun");
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Spin") << "a transition without a from state leaves any state";
    EXPECT_FALSE(a.IsTriggerSet("Spun")) << "setting a trigger twice sets it once";
    a.SetInteger("LaunchType", 3);
    EXPECT_EQ(a.GetInteger("LaunchType"), 3);
    EXPECT_EQ(a.GetInteger("Unset"), 0);
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateWins) {
    auto jump =
        ClipFrom(R"({"events": [{"time": 0.05, "method": "Jump"}, {"time": 0.06, "method": "Say", "text": "late"}],
        "tracks": [{"path": "Icon", "property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [2, 2, 2]]]}]})");
    auto other = ClipFrom(R"({"tracks": [{"path": "Icon", "property": "scale", "keys": [[0, [5, 5, 5]]]}]})");
    Animator& a = Make({{"Jumping", jump.get()}, {"Other", other.get()}});
    a.Play("Jumping");
    // Six frames reach 0.1 seconds, past both events, so "late" is missing because the state
    // changed and not because its time never came.
    Frames(6);
    EXPECT_EQ(a.CurrentState(), "Other");
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"jump"})) << "the old clip's later events are dropped";
    // The old clip only scales between 1 and 2, so 5 shows that its pose did not overwrite the new
    // one.
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 5.0f);
}

TEST_F(AnimatorTest, UnscaledAnimatorsMoveWhileTheGameIsPaused) {
    auto clip = ClipFrom(R"({"tracks": [{"path": "Icon", "property": "position", "blend": "linear",
        "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})");
    Animator& menu = Make({{"In", clip.get()}});
    menu.SetUnscaledTime(true);
    // A second object with its own "Icon" child plays the same clip on scaled time. Paths are
    // looked up from the animator's object, so each animator moves its own icon.
    SceneObject& other = engine.CurrentScene().CreateObject("World");
    SceneObject& ball = engine.CurrentScene().CreateObject("Icon", &other);
    Animator& world = other.AddComponent<Animator>();
    world.AddState({"In", clip.get(), 1.0f, ""});
    menu.Play("In");
    world.Play("In");
    // The time scale is shared by the whole program, so it is put back before the checks and
    // cannot leave later tests paused.
    Time::timeScale = 0.0f;
    Frames(30);
    Time::timeScale = 1.0f;
    EXPECT_NEAR(icon->LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(ball.LocalPosition().x, 0.0f);
}

TEST_F(AnimatorTest, AHeldStateShowsThePoseAskedForAndFiresOnlyWhenAsked) {
    auto clip = ClipFrom(R"({"tracks": [{"path": "Icon", "property": "active", "keys": [[0, true], [3, false]]}],
        "events": [{"time": 1, "method": "Count", "integer": 2}, {"time": 2, "method": "Count", "integer": 1}]})");
    Animator& a = Make({{"CountDownTimer", clip.get()}});
    EXPECT_FLOAT_EQ(a.StateLength("CountDownTimer"), 3.0f);
    // Hold returns the time the state stood at before: 0 here, and 1.5 on the next call. It passes
    // over the event at 1 without firing it.
    EXPECT_FLOAT_EQ(a.Hold("CountDownTimer", 1.5f), 0.0f);
    Frames(120);
    EXPECT_FLOAT_EQ(a.StateTime(), 1.5f) << "a held state does not advance by itself";
    EXPECT_TRUE(sink->heard.empty());
    float before = a.Hold("CountDownTimer", 3.0f);
    EXPECT_FLOAT_EQ(before, 1.5f);
    // Only the event at 2 lies between 1.5 and 3, and its integer is 1; the one at 1 stays silent.
    a.FireEvents(before, 3.0f);
    EXPECT_EQ(sink->heard, (std::vector<std::string>{"1"}));
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(AnimatorTest, AnEventWhoseMethodFailsIsLoggedAndGoesToTheNextComponent) {
    auto clip = ClipFrom(R"({"events": [{"time": 0, "method": "Say", "text": "hello"}], "length": 0.1})");
    SceneObject& o = engine.CurrentScene().CreateObject("Speaker");
    // Added before the recording sink so that the failing method is tried first and the event has
    // to move on.
    o.AddComponent<BrokenSink>();
    EventSink& sink = o.AddComponent<EventSink>();
    Animator& a = o.AddComponent<Animator>();
    a.AddState({"Talk", clip.get(), 1.0f, ""});
    a.Play("Talk");
    {
        // Covers only the one frame, so the event at time 0 has to fire there, not already in
        // Play, for its error to be counted.
        testing_support::ExpectLoggedErrors one(1);
        Frames(1);
    }
    EXPECT_EQ(sink.heard, (std::vector<std::string>{"hello"}));
}

TEST_F(AnimatorTest, AMissingTargetOrStateChangesNothing) {
    auto clip = ClipFrom(R"({"tracks": [{"path": "Gone", "property": "scale", "keys": [[0, [2, 2, 2]]]}]})");
    Animator& a = Make({{"In", clip.get()}});
    a.Play("In");
    // An unknown name is ignored, leaving the current state in place.
    a.Play("NoSuchState");
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "In");
    EXPECT_TRUE(a.IsFinished());
}

TEST_F(AnimatorTest, IntegerParametersChooseTheTransitionAndADisabledAnimatorForgetsEverything) {
    auto shortClip = ClipFrom(R"({"length": 0.1})");
    auto idle = ClipFrom(R"({"loop": true, "length": 1})");
    Animator& a = Make({{"Idle", idle.get()}, {"Small", shortClip.get()}, {"Big", shortClip.get()}});
    // The last two values name an integer parameter and the value it must have. The first two
    // transitions share a trigger, so the parameter alone decides between them.
    a.AddTransition({"Go", "Idle", "Small", "Kind", 1});
    a.AddTransition({"Go", "Idle", "Big", "Kind", 2});
    a.AddTransition({"", "Idle", "Small", "Kind", 3});
    EXPECT_TRUE(a.IsInitialized());

    a.Play("Idle");
    // Kind has not been set and reads 0, which matches none of 1, 2 and 3.
    a.SetTrigger("Go");
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "Idle") << "no transition's parameter matches: the trigger waits";
    a.SetInteger("Kind", 2);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Big");

    // The trigger was used up by the move to Big, so only the transition without one can leave
    // Idle now.
    a.Play("Idle");
    a.SetInteger("Kind", 3);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Small") << "a transition without a trigger goes as soon as its parameter matches";

    a.SetTrigger("Go");
    // Turning the object off drops the waiting trigger, the integers and the current state, and
    // turning it on again restores none of them; whoever does so must call Play again.
    a.Owner().SetActive(false);
    EXPECT_FALSE(a.IsInitialized());
    a.Owner().SetActive(true);
    EXPECT_TRUE(a.IsInitialized());
    EXPECT_FALSE(a.IsTriggerSet("Go"));
    EXPECT_EQ(a.GetInteger("Kind"), 0);
    EXPECT_EQ(a.CurrentState(), "");
}

}  // namespace
