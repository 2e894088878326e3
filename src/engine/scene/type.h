#pragma once

// One description per type. A component, asset or value type lists its authored fields and its by-name methods
// once, in a static `Describe(engine::Type<T>&)`. Loading, cloning with inner references remapped, animation tracks,
// button bindings and native messages all read that list.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/scene/asset_value.h"
#include "engine/scene/object.h"

namespace engine {

enum class TypeKind { Struct, Component, Asset, SceneObject };

template <class T>
class Type;

/// Where a loaded field's references are resolved. The asset loader implements it.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Runs `resolve` once the whole hierarchy being loaded exists.
    virtual void ResolveLater(std::function<void()> resolve) = 0;
    /// The object or component at `path`, relative to the root being loaded; throws naming `where` if absent.
    virtual Object* FindReferenced(const std::string& where, const std::string& path, const TypeInfo& type) = 0;
    /// The shared asset at a resource path; throws naming `where` if there is none.
    virtual Object* LoadAsset(const AssetValue& where, const std::string& path, const TypeInfo& type) = 0;
};

/// Maps the originals of a clone to their copies, so that references inside the cloned tree follow it.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The copy of `original`, or `original` itself when it lies outside what is being cloned.
    virtual Object* Remap(Object* original) const = 0;
};

/// The argument of a method called by name: from a button binding, an animation event or a native message.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const AssetValue&, LoadContext&)> read;
    std::function<void(const void* from, void* to, const CloneContext&)> copy;
    /// For animation tracks; empty unless the field is a number or a flag.
    std::function<float(const void* self)> getFloat;
    std::function<void(void* self, float)> setFloat;
};

struct MethodInfo {
    std::string name;
    size_t argIndex = 0;  ///< Which alternative of `MethodArg` it takes; 0 for none.
    std::function<void(void* self, const MethodArg&)> call;
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Struct;
    const TypeInfo* base = nullptr;
    std::function<Object*()> create;           ///< Empty for abstract and value types.
    std::function<void*(Object*)> fromObject;  ///< Object pointer to the pointer that fields expect.
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool described = false;

    bool IsA(const TypeInfo& other) const;
    /// The field, searching base types too; with the type that declared it.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** declaredBy = nullptr) const;
    const MethodInfo* FindMethod(std::string_view methodName, const TypeInfo** declaredBy = nullptr) const;
    /// Calls a method on an object of this type; false (and a warning) when there is no such method or the
    /// argument does not fit.
    bool Call(Object& self, std::string_view methodName, const MethodArg& arg = {}) const;
    /// Copies every described field, its bases' included, remapping references.
    void CopyFields(Object& from, Object& to, const CloneContext& context) const;
};

/// The one description of `T`, filled in when `T` is registered.
template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info;
    return info;
}

template <class T>
concept Described = requires(Type<T>& t) {
    T::Describe(t);
};

/// The description of a value type, built on first use if it was never registered.
template <class S>
const TypeInfo& DescriptionOf() {
    TypeInfo& info = TypeOf<S>();
    if (!info.described) {
        info.described = true;
        Type<S> builder(info);
        S::Describe(builder);
    }
    return info;
}

template <class T>
constexpr TypeKind KindOf() {
    if constexpr (requires { T::kKind; })
        return T::kKind;
    else
        return TypeKind::Struct;
}

/// Names of an enum's values, for authored text and logs.
template <class E>
struct EnumNames {
    static inline std::vector<std::pair<std::string, int>> names;
};

template <class E>
void SetEnumNames(const std::vector<std::pair<std::string, int>>& names) {
    EnumNames<E>::names = names;
}

template <class E>
std::string EnumName(E value) {
    for (const auto& [n, v] : EnumNames<E>::names)
        if (v == static_cast<int>(value)) return n;
    return std::to_string(static_cast<int>(value));
}

/// How one kind of field is read from an asset and copied in a clone. Plain values copy by assignment.
template <class V, class Enable = void>
struct FieldCodec;

// NOLINTBEGIN(bugprone-macro-parentheses): V names a type, which cannot be parenthesised.
#define ENGINE_PLAIN_CODEC(V)                                                      \
    template <>                                                                    \
    struct FieldCodec<V> {                                                         \
        static void Read(const AssetValue& in, V& out, LoadContext& context);      \
        static void Copy(const V& from, V& to, const CloneContext&) { to = from; } \
    }
ENGINE_PLAIN_CODEC(bool);
ENGINE_PLAIN_CODEC(int32_t);
ENGINE_PLAIN_CODEC(uint32_t);
ENGINE_PLAIN_CODEC(int64_t);
ENGINE_PLAIN_CODEC(float);
ENGINE_PLAIN_CODEC(double);
ENGINE_PLAIN_CODEC(std::string);
ENGINE_PLAIN_CODEC(Vec2);
ENGINE_PLAIN_CODEC(Vec3);
ENGINE_PLAIN_CODEC(Vec4);
ENGINE_PLAIN_CODEC(Quat);
ENGINE_PLAIN_CODEC(Color);
ENGINE_PLAIN_CODEC(Curve);
ENGINE_PLAIN_CODEC(Gradient);
#undef ENGINE_PLAIN_CODEC
// NOLINTEND(bugprone-macro-parentheses)

int ReadEnumValue(const AssetValue& in, const std::vector<std::pair<std::string, int>>& names);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const AssetValue& in, E& out, LoadContext&) {
        out = static_cast<E>(ReadEnumValue(in, EnumNames<E>::names));
    }
    static void Copy(const E& from, E& to, const CloneContext&) { to = from; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const AssetValue& in, std::vector<V>& out, LoadContext& context) {
        if (!in.IsArray()) in.Fail("expected a list");
        out.clear();
        out.resize(in.Size());
        for (size_t i = 0; i < out.size(); ++i) {
            if constexpr (std::is_same_v<V, bool>) {
                bool b = false;
                FieldCodec<bool>::Read(in.At(i), b, context);
                out[i] = b;
            } else {
                FieldCodec<V>::Read(in.At(i), out[i], context);
            }
        }
    }
    static void Copy(const std::vector<V>& from, std::vector<V>& to, const CloneContext& context) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            if constexpr (std::is_same_v<V, bool>)
                to[i] = from[i];
            else
                FieldCodec<V>::Copy(from[i], to[i], context);
        }
    }
};

/// A reference into the hierarchy being loaded, authored as a path from its root ("Body/ArmL"); "" for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const AssetValue& in, Ref<T>& out, LoadContext& context) {
        out.Reset();
        if (in.IsNull()) return;
        std::string path = in.AsString();
        if (path.empty()) return;
        std::string where = in.File() + ": " + in.Path();
        LoadContext* ctx = &context;
        Ref<T>* target = &out;
        context.ResolveLater(
            [ctx, target, where, path] { *target = static_cast<T*>(ctx->FindReferenced(where, path, TypeOf<T>())); });
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneContext& context) {
        T* original = from.Get();
        to = original ? static_cast<T*>(context.Remap(original)) : nullptr;
    }
};

/// A shared asset, authored as its resource path; "" or null for none.
template <class T>
struct FieldCodec<T*, std::enable_if_t<KindOf<T>() == TypeKind::Asset>> {
    static void Read(const AssetValue& in, T*& out, LoadContext& context) {
        out = nullptr;
        if (in.IsNull()) return;
        std::string path = in.AsString();
        if (!path.empty()) out = static_cast<T*>(context.LoadAsset(in, path, TypeOf<T>()));
    }
    static void Copy(T* const& from, T*& to, const CloneContext&) { to = from; }
};

void ReadStructFields(const TypeInfo& type, void* self, const AssetValue& in, LoadContext& context);

/// A described value type, authored as an object of its fields.
template <class S>
struct FieldCodec<S, std::enable_if_t<Described<S> && KindOf<S>() == TypeKind::Struct>> {
    static void Read(const AssetValue& in, S& out, LoadContext& context) {
        ReadStructFields(DescriptionOf<S>(), &out, in, context);
    }
    static void Copy(const S& from, S& to, const CloneContext& context) {
        for (const FieldInfo& f : DescriptionOf<S>().fields) f.copy(&from, &to, context);
    }
};

/// A described value type held through a pointer, so that its owner's header needs only its name. Authored like the
/// value itself; reading into an empty pointer makes the value first.
template <class S>
struct FieldCodec<std::unique_ptr<S>, std::enable_if_t<Described<S> && KindOf<S>() == TypeKind::Struct>> {
    static void Read(const AssetValue& in, std::unique_ptr<S>& out, LoadContext& context) {
        if (!out) out = std::make_unique<S>();
        FieldCodec<S>::Read(in, *out, context);
    }
    static void Copy(const std::unique_ptr<S>& from, std::unique_ptr<S>& to, const CloneContext& context) {
        if (!from) {
            to.reset();
            return;
        }
        if (!to) to = std::make_unique<S>();
        FieldCodec<S>::Copy(*from, *to, context);
    }
};

/// A described value type that may be left out: absent until authored, and then read like the value itself.
template <class S>
struct FieldCodec<std::optional<S>, std::enable_if_t<Described<S> && KindOf<S>() == TypeKind::Struct>> {
    static void Read(const AssetValue& in, std::optional<S>& out, LoadContext& context) {
        if (!out) out.emplace();
        FieldCodec<S>::Read(in, *out, context);
    }
    static void Copy(const std::optional<S>& from, std::optional<S>& to, const CloneContext& context) {
        if (!from) {
            to.reset();
            return;
        }
        if (!to) to.emplace();
        FieldCodec<S>::Copy(*from, *to, context);
    }
};

/// The builder handed to `T::Describe`.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info(info) {}

    template <class B>
    Type& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info.base = &TypeOf<B>();
        return *this;
    }

    template <class M>
    Type& Field(const char* fieldName, M T::*member) {
        FieldInfo f;
        f.name = fieldName;
        f.read = [member](void* self, const AssetValue& in, LoadContext& context) {
            FieldCodec<M>::Read(in, static_cast<T*>(self)->*member, context);
        };
        f.copy = [member](const void* from, void* to, const CloneContext& context) {
            FieldCodec<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, context);
        };
        if constexpr (std::is_arithmetic_v<M>) {
            f.getFloat = [member](const void* self) {
                return static_cast<float>(static_cast<const T*>(self)->*member);
            };
            f.setFloat = [member](void* self, float v) {
                if constexpr (std::is_same_v<M, bool>)
                    static_cast<T*>(self)->*member = v > 0.5f;
                else if constexpr (std::is_integral_v<M>)
                    static_cast<T*>(self)->*member = static_cast<M>(math::RoundToInt(v));
                else
                    static_cast<T*>(self)->*member = static_cast<M>(v);
            };
        }
        info.fields.push_back(std::move(f));
        return *this;
    }

    Type& Method(const char* methodName, void (T::*fn)()) {
        return AddMethod(methodName, 0, [fn](T& self, const MethodArg&) { (self.*fn)(); });
    }
    Type& Method(const char* methodName, void (T::*fn)(int)) {
        return AddMethod(methodName, 1, [fn](T& self, const MethodArg& a) { (self.*fn)(std::get<int>(a)); });
    }
    Type& Method(const char* methodName, void (T::*fn)(float)) {
        return AddMethod(methodName, 2, [fn](T& self, const MethodArg& a) { (self.*fn)(std::get<float>(a)); });
    }
    Type& Method(const char* methodName, void (T::*fn)(bool)) {
        return AddMethod(methodName, 3, [fn](T& self, const MethodArg& a) { (self.*fn)(std::get<bool>(a)); });
    }
    Type& Method(const char* methodName, void (T::*fn)(const std::string&)) {
        return AddMethod(methodName, 4, [fn](T& self, const MethodArg& a) { (self.*fn)(std::get<std::string>(a)); });
    }

private:
    template <class F>
    Type& AddMethod(const char* methodName, size_t argIndex, F call) {
        info.methods.push_back(
            {methodName, argIndex, [call](void* self, const MethodArg& a) { call(*static_cast<T*>(self), a); }});
        return *this;
    }

    TypeInfo& info;
};

/// Every described type by name. Each folder registers its types in one explicit function.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeInfo& Register(const char* typeName) {
        TypeInfo& info = TypeOf<T>();
        if (!info.name.empty()) return info;
        info.name = typeName;
        info.kind = KindOf<T>();
        if constexpr (std::is_base_of_v<Object, T>) {
            info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.create = []() -> Object* { return new T(); };
        }
        if constexpr (Described<T>) {
            if (!info.described) {
                info.described = true;
                Type<T> builder(info);
                T::Describe(builder);
            }
        }
        byName[info.name] = &info;
        return info;
    }

    const TypeInfo* Find(std::string_view typeName) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> byName;
};

}  // namespace engine
