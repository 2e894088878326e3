/*
 * Builds, loads, copies and runs a stored call to a component's method. The constructor and Read
 * both look the method up once and check the argument against it, so Invoke only passes on what is
 * stored. Loading settles the type, method and argument at once but leaves the target to a later
 * step, and copying a tree remaps the target.
 */
#include "engine/scene/method_binding.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/scene/component.h"

namespace engine {

namespace {
constexpr const char* kKeys[] = {"target", "component", "method", "argument"};

// The alternative returned must sit at `argIndex` in `MethodArg`, the number the constructor
// compares with `argument.index()`: 1 for int, 2 for float, 3 for bool, and a string for the rest.
MethodArg ReadArgument(const AssetValue& binding, const MethodInfo& method) {
    bool given = binding.Has("argument");
    if (method.argIndex == 0) {
        if (given) binding.Get("argument").Fail(fmt::format("{} takes no argument", method.name));
        return {};
    }
    if (!given) binding.Fail(fmt::format("{} needs an \"argument\"", method.name));
    AssetValue a = binding.Get("argument");
    switch (method.argIndex) {
        case 1: {
            int64_t v = a.AsInt();
            // Checked while still 64 bits wide: 2147483648 fails here instead of changing value in
            // the cast.
            if (v < INT32_MIN || v > INT32_MAX) a.Fail("number out of range");
            return static_cast<int>(v);
        }
        case 2: return static_cast<float>(a.AsNumber());
        case 3: return a.AsBool();
        default: return a.AsString();
    }
}
}  // namespace

MethodBinding::MethodBinding(Component& t, const TypeInfo& type, std::string_view methodName, MethodArg arg)
    : target(&t), argument(std::move(arg)) {
    if (!t.GetType().IsA(type))
        throw std::invalid_argument(fmt::format("a {} is not a {}", t.GetType().name, type.name));
    method = type.FindMethod(methodName, &declaredBy);
    if (!method) throw std::invalid_argument(fmt::format("{} has no method '{}'", type.name, methodName));
    if (method->argIndex != argument.index())
        throw std::invalid_argument(fmt::format("{}.{} takes a different argument", type.name, methodName));
}

bool MethodBinding::Invoke() const {
    if (!method) return false;
    method->call(declaredBy->fromObject(&*target), argument);
    return true;
}

const std::string& MethodBinding::MethodName() const {
    static const std::string none;
    return method ? method->name : none;
}

void FieldCodec<MethodBinding>::Read(const AssetValue& in, MethodBinding& out, LoadContext& context) {
    // Cleared first, so null in the file leaves the binding unset and Invoke returns false.
    out = {};
    if (in.IsNull()) return;
    if (!in.IsObject()) in.Fail("expected {\"target\", \"component\", \"method\"}");
    for (const std::string& key : in.Keys())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) in.Get(key).Fail("unknown key");
    AssetValue typeName = in.Get("component");
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName.AsString());
    if (!type || type->kind != TypeKind::Component)
        typeName.Fail(fmt::format("unknown component type '{}'", typeName.AsString()));
    AssetValue methodName = in.Get("method");
    out.method = type->FindMethod(methodName.AsString(), &out.declaredBy);
    if (!out.method) methodName.Fail(fmt::format("unknown method of {}", type->name));
    out.argument = ReadArgument(in, *out.method);
    // Found by path and component type, once the whole tree is there.
    AssetValue target = in.Get("target");
    std::string path = target.AsString();
    if (path.empty()) target.Fail("a call needs a target");
    std::string where = target.File() + ": " + target.Path();
    MethodBinding* binding = &out;
    LoadContext* ctx = &context;
    // The path and its place in the file are captured by value, but `out` and `context` are held
    // by address and must stay where they are until this runs.
    context.ResolveLater([binding, ctx, where, path, type] {
        binding->target = static_cast<Component*>(ctx->FindReferenced(where, path, *type));
    });
}

void FieldCodec<MethodBinding>::Copy(const MethodBinding& from, MethodBinding& to, const CloneContext& context) {
    to = from;
    Component* original = from.target.Get();
    // A target that was empty or already destroyed stays empty in the copy.
    to.target = original ? static_cast<Component*>(context.Remap(original)) : nullptr;
}

}  // namespace engine
