#pragma once

#include <string>

#include "engine/scene/type.h"

namespace engine {

class Component;

/// A call of a component's by-name method, authored in a file: what a button press or an animation event runs.
/// Written {"target": "Menu/Panel", "component": "MenuScreen", "method": "Play", "argument": 2}, the target being
/// a path like any reference and the argument left out for a method that takes none. An unknown component type or
/// method, or an argument that does not fit, is an error when the file loads.
class MethodBinding {
public:
    MethodBinding() = default;
    MethodBinding(Component& target, const TypeInfo& type, std::string_view methodName, MethodArg argument = {});

    /// Calls the method; false when the binding was never set. Throws `EmptyRefError` when the target is gone.
    bool Invoke() const;
    bool IsSet() const { return method != nullptr; }
    const std::string& MethodName() const;
    Component* Target() const { return target.Get(); }

private:
    friend struct FieldCodec<MethodBinding>;

    Ref<Component> target;
    const TypeInfo* declaredBy = nullptr;  ///< The type whose description holds the method.
    const MethodInfo* method = nullptr;
    MethodArg argument;
};

template <>
struct FieldCodec<MethodBinding> {
    static void Read(const AssetValue& in, MethodBinding& out, LoadContext& context);
    static void Copy(const MethodBinding& from, MethodBinding& to, const CloneContext& context);
};

}  // namespace engine
