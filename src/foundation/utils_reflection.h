#pragma once

// Finding code by name: static functions that a type offers under a naming rule ("Foo" + "ButtonPressed",
// id + "IsUnlocked"), and the methods that animation events name on components.

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Utils {

namespace detail {
using AnyFunction = void (*)();
void RegisterStaticFunction(std::type_index owner, std::string_view name, std::type_index signature, AnyFunction f);
/// The function, or nullptr when there is none by that name or, with a warning, when it has another signature.
AnyFunction FindStaticFunction(std::type_index owner, std::string_view name, std::type_index signature);
}  // namespace detail

/// Offers `function` as the static function `name` of `Owner`, for lookups by name. A later one of the same name
/// replaces it.
template <class Owner, class Fn>
void RegisterStaticFunction(std::string_view name, Fn* function) {
    detail::RegisterStaticFunction(typeid(Owner), name, typeid(Fn), reinterpret_cast<detail::AnyFunction>(function));
}

/// The static function `nameOfMethod` of the type `owner`, as a `Fn`; nullptr when the type offers none by that
/// name, or one of another signature.
template <class Fn>
Fn* GetStaticDelegateWithName(std::type_index owner, std::string_view nameOfMethod) {
    return reinterpret_cast<Fn*>(detail::FindStaticFunction(owner, nameOfMethod, typeid(Fn)));
}

/// A call by name that an animation clip makes at a moment of its timeline, with its parameters.
struct AnimationEvent {
    float time = 0.0f;  ///< Seconds into the clip.
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

/// Fires each event with minTime <= time < maxTime on the first component of `object`, in component order, that
/// has a method of the event's name taking no parameter or a text, float or int. A method that fails is logged
/// and the next component tried.
void TriggerAnimationEvents(float minTime, float maxTime, engine::SceneObject& object,
                            const std::vector<AnimationEvent>& events);

}  // namespace Utils
