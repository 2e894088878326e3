#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

/// One named thing an animator can play: a clip at a speed, and what follows when it ends.
struct AnimatorState {
    static void Describe(Type<AnimatorState>& type);

    std::string name;
    AnimationClip* clip = nullptr;
    float speed = 1.0f;  ///< Clip seconds per second.
    std::string next;    ///< State that takes over when a clip that does not loop ends; empty to hold the last pose.
};

/// A trigger that moves the animator from one state (or any, when `from` is empty) to another. With a
/// `parameter` it is taken only while that integer parameter equals `equals`; without a trigger, as soon as it
/// does.
struct AnimatorTransition {
    static void Describe(Type<AnimatorTransition>& type);

    AnimatorTransition() = default;
    AnimatorTransition(std::string trigger, std::string from, std::string to, std::string parameter = {},
                       int equals = 0)
        : trigger(std::move(trigger)),
          from(std::move(from)),
          to(std::move(to)),
          parameter(std::move(parameter)),
          equals(equals) {}

    std::string trigger;
    std::string from;
    std::string to;
    std::string parameter;
    int equals = 0;
};

/// Plays authored clips on its object and the objects under it: one state at a time, moved on by `Play`, by
/// triggers and by the end of a clip. Clip events call by-name methods of components on this object.
class Animator final : public Component {
public:
    static void Describe(Type<Animator>& type);

    Animator() = default;
    ~Animator() override { Unlist(); }
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    /// Starts `state` at `normalizedTime` (0 its start, 1 its end) and shows that pose at once. An unknown state
    /// is a warning and changes nothing.
    void Play(const std::string& state, float normalizedTime);
    void Play(const std::string& state) { Play(state, 0.0f); }
    /// Sets a trigger, kept until a transition uses it or it is reset.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    void SetInteger(const std::string& parameter, int value) { integers[parameter] = value; }
    int GetInteger(const std::string& parameter) const;

    /// Enabled and ready to take parameters: a disabled animator forgets its triggers, integers and state.
    bool IsInitialized() const { return initialized; }
    /// A state runs and has not reached the end of a clip that does not loop.
    bool IsPlaying() const;
    bool IsPlaying(const std::string& state) const { return IsPlaying() && currentState == state; }
    /// The current clip does not loop and has reached its end.
    bool IsFinished() const;
    bool HasState(const std::string& state) const { return FindState(state) != nullptr; }
    const std::string& CurrentState() const { return currentState; }
    /// Seconds into the current clip.
    float StateTime() const { return stateTime; }
    /// Progress through the current clip: 0 its start, 1 its end; a looping clip counts on past 1.
    float NormalizedTime() const;
    /// Seconds of the state's clip; 0 for an unknown state or one without a clip.
    float StateLength(const std::string& state) const;
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    /// Holds `state` at `seconds` and shows that pose, without events and without advancing by itself afterwards;
    /// for a clip that someone else's clock drives. Answers the time it was held at before (0 if another state).
    float Hold(const std::string& state, float seconds);
    /// Calls the events of the current clip whose time lies in [from, to).
    void FireEvents(float from, float to);

    /// For animators made in code; authored ones list these in the scene.
    void AddState(AnimatorState state) { states.push_back(std::move(state)); }
    void AddTransition(AnimatorTransition transition) { transitions.push_back(std::move(transition)); }
    void SetUnscaledTime(bool value) { unscaledTime = value; }

    /// Advances every live animator by a frame; the engine calls it after the frame's routines.
    static void UpdateAll();
    /// Advances this one by `seconds` of its clock.
    void Advance(float seconds);

private:
    void OnEnable() override;
    void OnDisable() override;
    /// Leaves the list of live animators; a scene that goes away takes its animators without disabling them.
    void Unlist();

    const AnimatorState* FindState(const std::string& name) const;
    void Enter(const AnimatorState& state, float seconds);
    bool TakeTransition();
    bool ConditionHolds(const AnimatorTransition& t) const;
    void Apply();
    void Bind();
    void FireBetween(float from, float to, bool includeEnd);

    struct Binding {
        Ref<SceneObject> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        void* fieldOwner = nullptr;  ///< The component as the field's declaring type sees it.
    };

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;   ///< Played from its start whenever this is enabled; empty for none.
    bool unscaledTime = false;  ///< Runs on the unscaled clock, for menus that move while the game is paused.
    float speed = 1.0f;         ///< Multiplies every state's speed.

    std::string currentState;
    const AnimatorState* current = nullptr;
    float stateTime = 0.0f;  ///< Seconds into the current clip.
    bool held = false;
    bool initialized = false;
    std::vector<std::string> triggers;
    std::map<std::string, int, std::less<>> integers;
    std::vector<Binding> bindings;  ///< One per track of the current clip.
};

}  // namespace engine
