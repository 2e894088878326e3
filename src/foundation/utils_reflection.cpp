/*
 * Keeps a process-wide table of static functions under owner type and name, and calls component
 * methods that animation events name. Registration fills the table and lookup reads it, handing a
 * function back only under the signature it was registered with. Events do not use the table: they
 * go through each component's own type information.
 */
#include "foundation/utils_reflection.h"

#include <map>
#include <utility>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Utils {

namespace {

// The pointer is stored with its type erased, so the signature is the only record of what it may
// be cast back to.
struct StaticFunction {
    std::type_index signature;
    detail::AnyFunction function;
};

using StaticFunctions = std::map<std::pair<std::type_index, std::string>, StaticFunction, std::less<>>;

// Built on first use, so a registration that runs during static initialisation finds the table
// ready.
StaticFunctions& TheStaticFunctions() {
    static StaticFunctions functions;
    return functions;
}

// Numbers a method's argIndex by parameter kind. Events have no bool field, so kBool falls to the
// default case of ArgumentFor and the method is passed over.
enum ArgumentKind : size_t { kNone = 0, kInt = 1, kFloat = 2, kBool = 3, kText = 4 };

/// The event's parameter for a method taking the kind at `argIndex`; false for a kind that events cannot give.
bool ArgumentFor(const AnimationEvent& event, size_t argIndex, engine::MethodArg& arg) {
    switch (argIndex) {
        case kNone: arg = {}; return true;
        case kInt: arg = event.intParameter; return true;
        case kFloat: arg = event.floatParameter; return true;
        case kText: arg = event.stringParameter; return true;
        default: return false;
    }
}

/// Whether a component of `object` took the event.
bool Fire(const AnimationEvent& event, engine::SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        engine::Component& component = object.ComponentAt(i);
        const engine::TypeInfo* declaredBy = nullptr;
        // FindMethod also reports the declaring type, whose fromObject turns the component into
        // the pointer that the call expects.
        const engine::MethodInfo* method = component.GetType().FindMethod(event.functionName, &declaredBy);
        engine::MethodArg arg;
        if (!method || !ArgumentFor(event, method->argIndex, arg)) continue;
        try {
            method->call(declaredBy->fromObject(&component), arg);
            return true;
        } catch (const std::exception&) {
            // A throwing method does not end the search: the loop goes on, and a later component
            // may still take the event.
            engine::Log::Error("Cannot find animation event method : {}", event.functionName);
        }
    }
    return false;
}

}  // namespace

void detail::RegisterStaticFunction(std::type_index owner, std::string_view name, std::type_index signature,
                                    AnyFunction f) {
    // The signature is not part of the key, so registering the same name with other parameters
    // replaces the earlier function.
    TheStaticFunctions().insert_or_assign({owner, std::string(name)}, StaticFunction{signature, f});
}

detail::AnyFunction detail::FindStaticFunction(std::type_index owner, std::string_view name,
                                               std::type_index signature) {
    const StaticFunctions& functions = TheStaticFunctions();
    auto it = functions.find(std::pair<std::type_index, std::string>(owner, name));
    if (it == functions.end()) return nullptr;
    // A function registered as bool(int) but asked for as bool(float) ends here, because calling
    // it through the wrong type would be undefined.
    if (it->second.signature != signature) {
        engine::Log::Warning("Utils -> GetStaticDelegateWithName: {} takes other parameters than asked for", name);
        return nullptr;
    }
    return it->second.function;
}

void TriggerAnimationEvents(float minTime, float maxTime, engine::SceneObject& object,
                            const std::vector<AnimationEvent>& events) {
    for (const AnimationEvent& event : events)
        if (event.time >= minTime && event.time < maxTime) Fire(event, object);
}

}  // namespace Utils
