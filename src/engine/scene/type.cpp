/*
 * Turns authored asset values into typed C++ fields, and finds, calls and copies members through
 * type descriptions. ReadStructFields matches each authored key to a FieldInfo, whose reader hands
 * the value to the FieldCodec for the field's type; a nested value struct comes back to
 * ReadStructFields. Lookups start at the most derived type and follow the base links upwards. The
 * readers depend on AssetValue::Fail not returning, so code after a check can rely on it.
 */
#include "engine/scene/type.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/platform/log.h"

namespace engine {

// Compares addresses, not names, which works because TypeOf keeps one static description per C++
// type. A type also counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The nearest declaration wins, so a field in a derived type hides one of the same name in a base.
// On a miss declaredBy is left as the caller had it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** declaredBy) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) {
                if (declaredBy) *declaredBy = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, const TypeInfo** declaredBy) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) {
                if (declaredBy) *declaredBy = t;
                return &m;
            }
    return nullptr;
}

// The argument must hold exactly the alternative the method was described with; nothing is
// converted. An int 1 has index 1, so a method taking a float, index 2, refuses it with a warning.
bool TypeInfo::Call(Object& self, std::string_view methodName, const MethodArg& arg) const {
    const TypeInfo* declaredBy = nullptr;
    const MethodInfo* m = FindMethod(methodName, &declaredBy);
    if (!m) {
        Log::Warning("{} has no method '{}'", name, methodName);
        return false;
    }
    if (m->argIndex != arg.index()) {
        Log::Warning("{}.{} takes a different argument", name, methodName);
        return false;
    }
    // The wrapper casts its void pointer back to the declaring type, so the pointer must come from
    // that type's fromObject. A base's part of an object can lie at another address than the
    // derived object.
    m->call(declaredBy->fromObject(&self), arg);
    return true;
}

// Both objects must be of this type. Each level converts them anew with its own fromObject, which
// Register sets, so every base in the chain has to be registered as well.
void TypeInfo::CopyFields(Object& from, Object& to, const CloneContext& context) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        void* src = t->fromObject(&from);
        void* dst = t->fromObject(&to);
        for (const FieldInfo& f : t->fields) f.copy(src, dst, context);
    }
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
    auto it = byName.find(typeName);
    return it == byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [n, t] : byName) all.push_back(t);
    return all;
}

// Visits only the keys that were authored, so a field left out keeps the value it had. A key that
// matches no field fails, which catches misspelt names.
void ReadStructFields(const TypeInfo& type, void* self, const AssetValue& in, LoadContext& context) {
    if (!in.IsObject()) in.Fail("expected an object of fields");
    for (const std::string& key : in.Keys()) {
        const FieldInfo* f = type.FindField(key);
        // A value struct that was never registered has no name to give.
        if (!f) in.Get(key).Fail(type.name.empty() ? "unknown field" : fmt::format("unknown field of {}", type.name));
        f->read(self, in.Get(key), context);
    }
}

// A number is taken as it is, whether or not a name has that value. Until SetEnumNames has run the
// list is empty and text fails.
int ReadEnumValue(const AssetValue& in, const std::vector<std::pair<std::string, int>>& names) {
    if (in.IsNumber()) return static_cast<int>(in.AsInt());
    if (in.IsString()) {
        std::string text = in.AsString();
        for (const auto& [n, v] : names)
            if (n == text) return v;
        in.Fail(fmt::format("unknown value '{}'", text));
    }
    in.Fail("expected a name or a number");
}

namespace {
float Component(const AssetValue& in, size_t i) { return static_cast<float>(in.At(i).AsNumber()); }

void ExpectNumbers(const AssetValue& in, size_t minCount, size_t maxCount) {
    if (!in.IsArray() || in.Size() < minCount || in.Size() > maxCount)
        in.Fail(fmt::format("expected a list of {} numbers", minCount == maxCount
                                                                 ? std::to_string(minCount)
                                                                 : fmt::format("{} to {}", minCount, maxCount)));
}

int HexDigit(const AssetValue& in, char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    in.Fail("bad hex colour");
}
}  // namespace

void FieldCodec<bool>::Read(const AssetValue& in, bool& out, LoadContext&) {
    if (in.IsNumber())
        out = in.AsNumber() != 0.0;
    else
        out = in.AsBool();
}
// Reads at 64 bits and checks before narrowing; otherwise 4294967296 would silently wrap to 0.
void FieldCodec<int32_t>::Read(const AssetValue& in, int32_t& out, LoadContext&) {
    int64_t v = in.AsInt();
    if (v < INT32_MIN || v > INT32_MAX) in.Fail("number out of range");
    out = static_cast<int32_t>(v);
}
void FieldCodec<uint32_t>::Read(const AssetValue& in, uint32_t& out, LoadContext&) {
    int64_t v = in.AsInt();
    if (v < 0 || v > UINT32_MAX) in.Fail("number out of range");
    out = static_cast<uint32_t>(v);
}
void FieldCodec<int64_t>::Read(const AssetValue& in, int64_t& out, LoadContext&) { out = in.AsInt(); }
void FieldCodec<float>::Read(const AssetValue& in, float& out, LoadContext&) {
    out = static_cast<float>(in.AsNumber());
}
void FieldCodec<double>::Read(const AssetValue& in, double& out, LoadContext&) { out = in.AsNumber(); }
void FieldCodec<std::string>::Read(const AssetValue& in, std::string& out, LoadContext&) { out = in.AsString(); }
void FieldCodec<Vec2>::Read(const AssetValue& in, Vec2& out, LoadContext&) {
    ExpectNumbers(in, 2, 2);
    out = {Component(in, 0), Component(in, 1)};
}
// A single number fills all three components: 2 reads as (2, 2, 2).
void FieldCodec<Vec3>::Read(const AssetValue& in, Vec3& out, LoadContext&) {
    if (in.IsNumber()) {
        out = Vec3(static_cast<float>(in.AsNumber()));
        return;
    }
    ExpectNumbers(in, 3, 3);
    out = {Component(in, 0), Component(in, 1), Component(in, 2)};
}
void FieldCodec<Vec4>::Read(const AssetValue& in, Vec4& out, LoadContext&) {
    ExpectNumbers(in, 4, 4);
    out = {Component(in, 0), Component(in, 1), Component(in, 2), Component(in, 3)};
}
void FieldCodec<Quat>::Read(const AssetValue& in, Quat& out, LoadContext&) {
    // Authored as Euler degrees [x, y, z]; four numbers are a quaternion [x, y, z, w].
    ExpectNumbers(in, 3, 4);
    // The constructor takes w first, so element 3 goes ahead of 0, 1 and 2. Normalising allows
    // four authored numbers that are not of unit length.
    if (in.Size() == 3)
        out = math::Euler(Component(in, 0), Component(in, 1), Component(in, 2));
    else
        out = math::Normalised(Quat(Component(in, 3), Component(in, 0), Component(in, 1), Component(in, 2)));
}
void FieldCodec<Color>::Read(const AssetValue& in, Color& out, LoadContext&) {
    if (in.IsString()) {
        std::string s = in.AsString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') in.Fail("expected #rrggbb or #rrggbbaa");
        // Two hex digits become a fraction of 255: "80" is 8 * 16 + 0 = 128, or about 0.502.
        auto byte = [&](size_t i) {
            return static_cast<float>(HexDigit(in, s[i]) * 16 + HexDigit(in, s[i + 1])) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    ExpectNumbers(in, 3, 4);
    out = {Component(in, 0), Component(in, 1), Component(in, 2), in.Size() == 4 ? Component(in, 3) : 1.0f};
}
void FieldCodec<Curve>::Read(const AssetValue& in, Curve& out, LoadContext&) {
    // A list of keys, each [time, value] or [time, value, inTangent, outTangent]. Keys given without tangents get
    // the slope towards their neighbours, so a list of points reads as a smooth line through them.
    if (!in.IsArray()) in.Fail("expected a list of keys");
    std::vector<CurveKey> keys(in.Size());
    std::vector<bool> hasTangents(in.Size());
    for (size_t i = 0; i < keys.size(); ++i) {
        AssetValue k = in.At(i);
        ExpectNumbers(k, 2, 4);
        if (k.Size() == 3) k.Fail("a key has two or four numbers");
        keys[i].time = Component(k, 0);
        keys[i].value = Component(k, 1);
        hasTangents[i] = k.Size() == 4;
        if (hasTangents[i]) {
            keys[i].inTangent = Component(k, 2);
            keys[i].outTangent = Component(k, 3);
        }
        // Equal times pass, which is why the slope below has to cope with a time step of 0.
        if (i > 0 && keys[i].time < keys[i - 1].time) k.Fail("keys must be in time order");
    }
    // A second pass, because a slope needs the next key, which the first pass has not read yet
    // when it reaches this one. A lone key keeps its default tangents.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (hasTangents[i] || keys.size() < 2) continue;
        // Inner keys take the slope between both neighbours, end keys that to their one neighbour.
        // Keys (0, 0), (1, 2), (3, 3) get 2 / 1 = 2, then 3 / 3 = 1, then 1 / 2 = 0.5.
        size_t a = i == 0 ? 0 : i - 1, b = i + 1 < keys.size() ? i + 1 : i;
        float dt = keys[b].time - keys[a].time;
        float slope = dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    out = Curve(std::move(keys));
}
void FieldCodec<Gradient>::Read(const AssetValue& in, Gradient& out, LoadContext& context) {
    // A list of [time, colour] stops.
    if (!in.IsArray()) in.Fail("expected a list of [time, colour] stops");
    std::vector<Gradient::Stop> stops(in.Size());
    for (size_t i = 0; i < stops.size(); ++i) {
        AssetValue s = in.At(i);
        if (!s.IsArray() || s.Size() != 2) s.Fail("expected [time, colour]");
        stops[i].time = static_cast<float>(s.At(0).AsNumber());
        FieldCodec<Color>::Read(s.At(1), stops[i].color, context);
    }
    out = Gradient(std::move(stops));
}

}  // namespace engine
