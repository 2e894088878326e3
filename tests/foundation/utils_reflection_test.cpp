/*
 * Tests two ways of calling code by name: static functions looked up by owning type, name and
 * signature, and component methods triggered by timed animation events. The functions and
 * listeners write to one shared log, whose contents show which were called and in what order.
 * Types and functions have to be registered before they are looked up, and tests empty the log
 * before reading it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/component.h"
#include "foundation/utils_reflection.h"
#include "test_support.h"

namespace {

// At namespace scope because Menu's static functions have no object or capture through which to
// reach a log. It keeps its contents between tests in one process.
std::vector<std::string> heard;

class Menu {
public:
    static bool PlayShouldBeVisible() { return true; }
    static void PlayButtonPressed() { heard.push_back("pressed"); }
};
// Has nothing registered, so looking up a name that Menu owns shows that names are kept apart by
// type.
class OtherMenu {};

/// Hears animation events; one of them fails.
class Listener : public engine::Component {
public:
    static void Describe(engine::Type<Listener>& type) {
        type.Method("Tick", &Listener::Tick)
            .Method("Say", &Listener::Say)
            .Method("Speed", &Listener::Speed)
            .Method("Count", &Listener::Count)
            .Method("Break", &Listener::Break);
    }
    void Tick() { heard.push_back(label + ".Tick"); }
    void Say(const std::string& text) { heard.push_back(label + ".Say " + text); }
    // Scaled to an integer so that the text is exact: 1.5 is logged as 15, where std::to_string of
    // a float would give 1.500000.
    void Speed(float f) { heard.push_back(label + ".Speed " + std::to_string(static_cast<int>(f * 10))); }
    void Count(int n) { heard.push_back(label + ".Count " + std::to_string(n)); }
    void Break() { throw std::runtime_error("broken"); }
    std::string label = "listener";
};

/// Has a method that events cannot call, and one that events reach only when the first listener fails.
class Picky : public engine::Component {
public:
    static void Describe(engine::Type<Picky>& type) {
        // Flag is registered under the name "Tick", so an event of that name finds a method here
        // whose bool parameter it cannot fill.
        type.Method("Tick", &Picky::Flag).Method("Break", &Picky::Break).Method("Say", &Picky::Say);
    }
    void Flag(bool) { heard.push_back("picky.Flag"); }
    void Break() { heard.push_back("picky.Break"); }
    void Say(const std::string& text) { heard.push_back("picky.Say " + text); }
};

// Registration sits in a constructor so that a function-local static can run it once per test
// body, even if that test is repeated.
struct Registered {
    Registered() {
        engine::TypeRegistry::Instance().Register<Listener>("TestEventListener");
        engine::TypeRegistry::Instance().Register<Picky>("TestEventPicky");
    }
};

}  // namespace

TEST(UtilsReflection, FindsStaticFunctionsByNameOnlyWhenTheyFit) {
    Utils::RegisterStaticFunction<Menu>("PlayShouldBeVisible", &Menu::PlayShouldBeVisible);
    Utils::RegisterStaticFunction<Menu>("PlayButtonPressed", &Menu::PlayButtonPressed);
    heard.clear();
    auto pressed = Utils::GetStaticDelegateWithName<void()>(typeid(Menu), "PlayButtonPressed");
    // An ASSERT, since calling an empty delegate on the next line would end the test badly.
    ASSERT_NE(pressed, nullptr);
    pressed();
    EXPECT_EQ(heard, std::vector<std::string>{"pressed"});
    auto visible = Utils::GetStaticDelegateWithName<bool()>(typeid(Menu), "PlayShouldBeVisible");
    ASSERT_NE(visible, nullptr);
    EXPECT_TRUE(visible());
    EXPECT_EQ(Utils::GetStaticDelegateWithName<void()>(typeid(Menu), "PlayShouldBeVisible"), nullptr)
        << "a function of another signature is not handed out";
    EXPECT_EQ(Utils::GetStaticDelegateWithName<void()>(typeid(Menu), "StopButtonPressed"), nullptr);
    EXPECT_EQ(Utils::GetStaticDelegateWithName<void()>(typeid(OtherMenu), "PlayButtonPressed"), nullptr);
}

TEST(UtilsReflection, AnimationEventsGoToTheFirstComponentThatCanTakeThem) {
    static Registered registered;
    engine::SceneObject object("Countdown");
    // Components are tried in the order they were added. Picky goes first, so it takes "Say", and
    // Listener hears only what Picky cannot take.
    object.AddComponent<Picky>();
    object.AddComponent<Listener>();
    // The fields are time, method name, then a text, a float and an integer argument; the method's
    // parameter type decides which one is passed. "Nobody" matches no method and leaves no trace.
    const std::vector<Utils::AnimationEvent> events = {
        {0.0f, "Tick", "", 0, 0},  {0.5f, "Say", "three", 0, 0}, {0.5f, "Speed", "", 1.5f, 0},
        {0.9f, "Count", "", 0, 2}, {1.0f, "Tick", "", 0, 0},     {0.2f, "Nobody", "", 0, 0},
    };
    heard.clear();
    // The window includes its start and excludes its end: "Tick" at 0.0 fires and "Tick" at 1.0
    // does not. Adjoining windows therefore do not fire an event twice.
    Utils::TriggerAnimationEvents(0.0f, 1.0f, object, events);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"listener.Tick", "picky.Say three", "listener.Speed 15", "listener.Count 2"}))
        << "a flag method is passed over; the end of the window is not in it";
}

TEST(UtilsReflection, AFailingEventMethodIsLoggedAndTheNextComponentTried) {
    static Registered registered;
    engine::SceneObject object("Countdown");
    // Listener comes first this time, so its throwing method is reached before Picky's.
    object.AddComponent<Listener>();
    object.AddComponent<Picky>();
    heard.clear();
    // Declared before the trigger so that it is in place when the single error is logged.
    testing_support::ExpectLoggedErrors one(1);
    Utils::TriggerAnimationEvents(0.0f, 1.0f, object, {{0.5f, "Break", "", 0, 0}});
    // The exception does not escape the trigger call, and the event still finds a taker.
    EXPECT_EQ(heard, std::vector<std::string>{"picky.Break"});
}
