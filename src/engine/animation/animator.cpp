/*
 * Runs state machines whose states play clips on an object and those below it. Each frame
 * UpdateAll walks the shared list of enabled animators and calls Advance, which first tries a
 * transition and otherwise moves the time, shows the pose and fires the events passed. Entering a
 * state binds the clip's tracks to live objects once, and Apply then writes through those bindings
 * by index. Events and poses can switch states or disable the animator in the middle of a step, so
 * the code checks `current` again after such calls and clears list slots instead of erasing them
 * during the walk.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace engine {

namespace {
// Live animators, in the order they were enabled. A slot is cleared, not erased, while the list is walked.
std::vector<Animator*> liveAnimators;
// True only during UpdateAll; tells Unlist that erasing would shift slots under the walk.
bool walkingAnimators = false;
}  // namespace

void AnimatorState::Describe(Type<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("next", &AnimatorState::next);
}

void AnimatorTransition::Describe(Type<AnimatorTransition>& type) {
    type.Field("trigger", &AnimatorTransition::trigger)
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("parameter", &AnimatorTransition::parameter)
        .Field("equals", &AnimatorTransition::equals);
}

// Described methods can be called by clip events, so a clip can steer the animator on its own
// object, for instance with "SetTrigger" and the event's text. The cast picks the Play overload
// with one parameter, as an event hands over a single argument.
void Animator::Describe(Type<Animator>& type) {
    type.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("speed", &Animator::speed)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

// Integers are left alone, so those set before enabling still count. The default state shows its
// first pose at once, without waiting for the next frame.
void Animator::OnEnable() {
    liveAnimators.push_back(this);
    triggers.clear();
    current = nullptr;
    currentState.clear();
    initialized = true;
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
    Unlist();
    // Shown again, it starts afresh: whoever drives it hands its parameters in again.
    initialized = false;
    triggers.clear();
    integers.clear();
    current = nullptr;
    currentState.clear();
    bindings.clear();
}

// Does nothing when not listed, so the destructor may call it after OnDisable already has.
void Animator::Unlist() {
    auto it = std::find(liveAnimators.begin(), liveAnimators.end(), this);
    if (it == liveAnimators.end()) return;
    if (walkingAnimators)
        *it = nullptr;
    else
        liveAnimators.erase(it);
}

void Animator::UpdateAll() {
    walkingAnimators = true;
    // By index, re-reading the size: an event may enable another animator, which joins this walk.
    for (size_t i = 0; i < liveAnimators.size(); ++i) {
        // Empty when an earlier animator's step disabled or destroyed this one.
        Animator* a = liveAnimators[i];
        if (!a) continue;
        float dt = a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error("Animator on '{}' failed: {}", a->Owner().PathName(), e.what());
        }
    }
    walkingAnimators = false;
    // Slots cleared during the walk go only now, when no index into the list is in use.
    std::erase(liveAnimators, nullptr);
}

// The first state of that name wins. The answer points into `states`, as `current` does, so it
// holds only while that vector is not reallocated.
const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorState* s = FindState(state);
    if (!s) {
        Log::Warning("Animator on '{}' has no state '{}'", Owner().PathName(), state);
        return;
    }
    float length = s->clip ? s->clip->Length() : 0.0f;
    // At 0.5 a clip of 2 seconds starts at second 1. Values below 0 become 0, those above 1 are
    // not cut, and a state without a clip starts at 0.
    Enter(*s, std::max(0.0f, normalizedTime) * length);
}

void Animator::Enter(const AnimatorState& state, float seconds) {
    current = &state;
    currentState = state.name;
    stateTime = seconds;
    // Entering any state ends a Hold, so the animator's own clock runs again.
    held = false;
    // Must come before Apply, which pairs tracks and bindings by index and would otherwise use
    // those of the state before.
    Bind();
    Apply();
}

void Animator::SetTrigger(const std::string& trigger) {
    // A trigger set twice before it is used counts once, so it cannot cause two transitions.
    if (!IsTriggerSet(trigger)) triggers.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(triggers, trigger); }

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return std::find(triggers.begin(), triggers.end(), trigger) != triggers.end();
}

int Animator::GetInteger(const std::string& parameter) const {
    auto it = integers.find(parameter);
    return it == integers.end() ? 0 : it->second;
}

bool Animator::IsFinished() const {
    if (!current) return false;
    const AnimationClip* clip = current->clip;
    // A state without a clip is finished as soon as it is entered; a looping one never is.
    return !clip || (!clip->Loops() && stateTime >= clip->Length());
}

bool Animator::IsPlaying() const { return current && !IsFinished(); }

float Animator::NormalizedTime() const {
    // Avoids dividing by a missing or zero length: a state without a clip answers 1, and no state
    // at all answers 0.
    if (!current || !current->clip || current->clip->Length() <= 0.0f) return IsFinished() ? 1.0f : 0.0f;
    return stateTime / current->clip->Length();
}

float Animator::StateLength(const std::string& state) const {
    const AnimatorState* s = FindState(state);
    return s && s->clip ? s->clip->Length() : 0.0f;
}

// Binds only when the state changes, so calling it every frame for one state just moves the pose.
// If it was held at 0.2 and is now held at 0.5, it answers 0.2, which a caller can pass to
// FireEvents as the start of the stretch from 0.2 to 0.5.
float Animator::Hold(const std::string& state, float seconds) {
    const AnimatorState* s = FindState(state);
    if (!s) {
        Log::Warning("Animator on '{}' has no state '{}'", Owner().PathName(), state);
        return 0.0f;
    }
    float before = current == s ? stateTime : 0.0f;
    if (current != s) {
        current = s;
        currentState = s->name;
        Bind();
    }
    stateTime = seconds;
    held = true;
    Apply();
    return before;
}

void Animator::FireEvents(float from, float to) { FireBetween(from, to, false); }

bool Animator::ConditionHolds(const AnimatorTransition& t) const {
    if (!t.from.empty() && t.from != currentState) return false;
    // An integer never set reads as 0, so a transition with `equals` 0 holds before anyone sets
    // its parameter.
    return t.parameter.empty() || GetInteger(t.parameter) == t.equals;
}

// Takes at most one transition per call: triggers in the order they were set, and for each the
// transitions in their listed order. A trigger that fits none from the current state stays set and
// may be used from a later state.
bool Animator::TakeTransition() {
    for (size_t i = 0; i < triggers.size(); ++i)
        for (const AnimatorTransition& t : transitions) {
            if (t.trigger != triggers[i] || !ConditionHolds(t)) continue;
            const AnimatorState* to = FindState(t.to);
            if (!to) continue;
            // Removed before entering, since the new state's pose may disable this animator, which
            // clears `triggers` and would leave the index pointing at nothing.
            triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
            Enter(*to, 0.0f);
            return true;
        }
    // A transition without a trigger waits only on its parameter, and never re-enters the state it leads to.
    for (const AnimatorTransition& t : transitions) {
        // Without the check on the current state, a parameter that keeps its value would restart
        // the same state every frame. Transitions with neither trigger nor parameter are never
        // taken.
        if (!t.trigger.empty() || t.parameter.empty() || t.to == currentState || !ConditionHolds(t)) continue;
        if (const AnimatorState* to = FindState(t.to)) {
            Enter(*to, 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float seconds) {
    // A transition uses up the frame: the new state shows its start and begins to move at the next
    // call. It is tried before the `held` check, so a held animator still obeys triggers and
    // parameters.
    if (TakeTransition()) return;
    if (!current || held || !current->clip) return;
    const AnimationClip& clip = *current->clip;
    float length = clip.Length();
    float before = stateTime;
    // The two speeds multiply: 0.1 seconds at speeds 2 and 1.5 move the clip by 0.3. Negative
    // speeds cannot take the time below 0.
    float after = std::max(0.0f, before + seconds * speed * current->speed);
    // A looping clip made in code without a length has nothing to loop over.
    if (clip.Loops() && length > 0.0f) {
        // Events of every pass through the clip, then the time brought back into it.
        float from = std::fmod(before, length);
        float to = from + (after - before);
        while (to >= length) {
            FireBetween(from, length, false);
            from = 0.0f;
            to -= length;
        }
        FireBetween(from, to, false);
        stateTime = to;
        Apply();
        return;
    }
    // A clip that has ended rests here, so its last events and its move to `next` are not repeated
    // every frame.
    if (before >= length) return;
    stateTime = std::min(after, length);
    // Apply before the events: an event may play another state, and that must win.
    Apply();
    if (!current) return;
    // Remembered so that a state played by an event is not replaced by this one's `next`. An event
    // that restarts this same state is caught by the time check below, as its time is back under
    // the length.
    const AnimatorState* playing = current;
    FireBetween(before, stateTime, stateTime >= length);
    // Switched off by its own clip, it has no state left to hand on from.
    if (current && current == playing && stateTime >= length && !current->next.empty()) {
        // Time beyond the end is dropped: a step to 1.2 in a clip of 1 second starts the next
        // state at 0, not at 0.2.
        if (const AnimatorState* next = FindState(current->next)) Enter(*next, 0.0f);
    }
}

void Animator::FireBetween(float from, float to, bool includeEnd) {
    if (!current || !current->clip) return;
    const AnimationClip* clip = current->clip;
    const AnimatorState* playing = current;
    for (const AnimationClipEvent& e : clip->Events()) {
        // The end is left out so that an event on the border of two frames fires once: at 0.5 it
        // is skipped by 0.4 to 0.5 and taken by 0.5 to 0.6. The final step of a clip that does not
        // loop has no following frame, so it asks for the end as well.
        if (e.time < from || e.time > to || (e.time == to && !includeEnd)) continue;
        FireAnimationEvent(e, Owner());
        // An event that changed the state, or destroyed this animator's object, ends this clip's events.
        if (current != playing || !IsLive()) return;
    }
}

// Looks up names once per state change instead of every frame; objects added or renamed later are
// not noticed until the next binding.
void Animator::Bind() {
    bindings.clear();
    if (!current || !current->clip) return;
    for (const AnimationTrack& track : current->clip->Tracks()) {
        Binding b;
        SceneObject* object = track.path.empty() ? &Owner() : Owner().Find(track.path);
        if (!object)
            Log::Warning("Animator on '{}': clip '{}' moves '{}', which is not there", Owner().PathName(),
                         current->clip->Path(), track.path);
        b.object = object;
        if (object && track.property == TrackProperty::Field) {
            Component* c = object->GetComponent(*track.component);
            const TypeInfo* declaredBy = nullptr;
            b.field = c ? c->GetType().FindField(track.field, &declaredBy) : nullptr;
            // If the component or field is missing, `component` stays empty and Apply passes over
            // the track.
            if (b.field) {
                b.component = c;
                b.fieldOwner = declaredBy->fromObject(c);
            }
        }
        // Added even when nothing was found, because binding i must belong to track i.
        bindings.push_back(b);
    }
}

void Animator::Apply() {
    if (!current || !current->clip) return;
    const auto& tracks = current->clip->Tracks();
    // The size is read again on every pass: a track that switches off this animator's own object
    // empties `bindings` through OnDisable, and the loop then stops.
    for (size_t i = 0; i < tracks.size() && i < bindings.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        SceneObject* object = bindings[i].object.Get();
        // Covers both an object that was not found and one destroyed since the binding.
        if (!object) continue;
        float t = stateTime;
        Vec3 v(track.Evaluate(0, t), 0.0f, 0.0f);
        // One-value tracks fill only the first curve, so the other two are read just for vectors.
        if (track.Components() == 3) v = Vec3(v.x, track.Evaluate(1, t), track.Evaluate(2, t));
        switch (track.property) {
            case TrackProperty::Position: object->SetLocalPosition(v); break;
            case TrackProperty::Rotation: object->SetLocalEuler(v); break;
            case TrackProperty::Scale: object->SetLocalScale(v); break;
            case TrackProperty::Active:
                // Switching off its own object ends this animator's clip there: that is how a banner leaves.
                if (object->ActiveSelf() != (v.x > 0.5f)) object->SetActive(v.x > 0.5f);
                break;
            case TrackProperty::Field:
                // `fieldOwner` is a plain pointer that cannot tell whether its component still
                // exists, so the reference is tested first.
                if (bindings[i].component) bindings[i].field->setFloat(bindings[i].fieldOwner, v.x);
                break;
        }
    }
}

}  // namespace engine
