/*
 * Reads a clip from JSON into tracks and events, evaluates one track at a time, and calls an
 * event's method by name. Load walks the top-level fields and hands list items to ReadTrack or
 * ReadEvent; a bad field ends the whole load through Fail. ReadTrack turns each [time, value] pair
 * into one key per axis, then gives the finished curves their slopes. Length is settled only after
 * all tracks and events are read, because it depends on the last of them. Component fields and
 * methods are both found through their type descriptions, so the names in a clip must match the
 * described ones.
 */
#include "engine/animation/animation_clip.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/authored_json.h"
#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

enum class Blend { Smooth, Linear, Step };

// Names tried before the "Component.field" form; a name that is not listed here and has no dot is
// refused.
const std::pair<const char*, TrackProperty> kTransformProperties[] = {
    {"position", TrackProperty::Position},
    {"rotation", TrackProperty::Rotation},
    {"scale", TrackProperty::Scale},
    {"active", TrackProperty::Active},
};

void ReadProperty(const AssetValue& in, AnimationTrack& track) {
    std::string name = in.AsString();
    for (const auto& [n, p] : kTransformProperties)
        if (name == n) {
            track.property = p;
            return;
        }
    // "FontRenderer.alpha": a component's number, found through its description.
    size_t dot = name.find('.');
    if (dot == std::string::npos)
        in.Fail(fmt::format("unknown property '{}': position, rotation, scale, active or Component.field", name));
    // Splits at the first dot: "FontRenderer.alpha" gives the type "FontRenderer" and the field
    // "alpha".
    std::string typeName = name.substr(0, dot);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || type->kind != TypeKind::Component) in.Fail(fmt::format("unknown component type '{}'", typeName));
    track.property = TrackProperty::Field;
    track.component = type;
    track.field = name.substr(dot + 1);
    const FieldInfo* field = type->FindField(track.field);
    if (!field) in.Fail(fmt::format("{} has no field '{}'", typeName, track.field));
    // Animator::Apply writes field tracks through setFloat, so a field without it is refused at
    // load instead of failing during play.
    if (!field->setFloat) in.Fail(fmt::format("{}.{} is not a number or a flag", typeName, track.field));
}

// A track without "blend" is smooth; an unknown word is an error, not a fallback.
Blend ReadBlend(const AssetValue& track) {
    if (!track.Has("blend")) return Blend::Smooth;
    AssetValue in = track.Get("blend");
    std::string name = in.AsString();
    if (name == "smooth") return Blend::Smooth;
    if (name == "linear") return Blend::Linear;
    if (name == "step") return Blend::Step;
    in.Fail(fmt::format("unknown blend '{}': smooth, linear or step", name));
}

/// One key's value as `count` numbers: a number, a flag or a list of three.
void ReadKeyValue(const AssetValue& in, size_t count, float* out) {
    // One-value tracks store flags as 1 or 0, so an "active" key may be written as true or as 1;
    // Animator::Apply reads anything above 0.5 as on.
    if (count == 1) {
        if (in.IsBool())
            out[0] = in.AsBool() ? 1.0f : 0.0f;
        else if (in.IsNumber())
            out[0] = static_cast<float>(in.AsNumber());
        else
            in.Fail("expected a number or a flag");
        return;
    }
    if (!in.IsArray() || in.Size() != count) in.Fail(fmt::format("expected a list of {} numbers", count));
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(in.At(i).AsNumber());
}

/// Smooth keys slope towards their neighbours (as authored curves do); linear ones along each segment.
void SetSlopes(std::vector<CurveKey>& keys, Blend blend) {
    // Two keys may share a time, and the first and last key have themselves as a neighbour; both
    // give dt 0, and the slope is then 0 instead of a division by zero.
    auto slope = [&keys](size_t a, size_t b) {
        float dt = keys[b].time - keys[a].time;
        return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    // With keys (0, 0), (1, 10), (2, 0), the middle key gets slope 0 when smooth, from (0 - 0) /
    // 2, but 10 in and -10 out when linear. The first key has no earlier neighbour, so its smooth
    // slope is that of the first segment, 10. Step tracks take the smooth path too, but their
    // evaluation never uses the tangents.
    for (size_t i = 0; i < keys.size(); ++i) {
        size_t before = i == 0 ? 0 : i - 1, after = i + 1 < keys.size() ? i + 1 : i;
        if (blend == Blend::Linear) {
            keys[i].inTangent = slope(before, i);
            keys[i].outTangent = slope(i, after);
        } else {
            keys[i].inTangent = keys[i].outTangent = slope(before, after);
        }
    }
}

// Checks the field names first, so a misspelt optional field such as "blend" is reported instead
// of being silently left at its default.
AnimationTrack ReadTrack(const AssetValue& in) {
    if (!in.IsObject()) in.Fail("expected a track: {\"path\", \"property\", \"keys\"}");
    for (const std::string& key : in.Keys())
        if (key != "path" && key != "property" && key != "keys" && key != "blend")
            in.Get(key).Fail("unknown field of a track");
    AnimationTrack track;
    if (in.Has("path")) track.path = in.Get("path").AsString();
    ReadProperty(in.Get("property"), track);
    Blend blend = ReadBlend(in);
    // Active is held whatever "blend" says, since a flag has no values in between.
    track.stepped = blend == Blend::Step || track.property == TrackProperty::Active;
    AssetValue keys = in.Get("keys");
    if (!keys.IsArray() || keys.Size() == 0) keys.Fail("expected a list of [time, value] keys");
    // Needs the property read above: 1 for active and field tracks, 3 for the others.
    size_t count = track.Components();
    std::array<std::vector<CurveKey>, 3> curves;
    for (size_t i = 0; i < keys.Size(); ++i) {
        AssetValue k = keys.At(i);
        if (!k.IsArray() || k.Size() != 2) k.Fail("expected [time, value]");
        float time = static_cast<float>(k.At(0).AsNumber());
        if (time < 0.0f) k.Fail("a key cannot come before the start");
        // Curve 0 is filled for every kind of track, so its last key stands for all axes. Equal
        // times pass, which allows a jump at one moment; Evaluate's binary search relies on this
        // order.
        if (i > 0 && time < curves[0].back().time) k.Fail("keys must be in time order");
        std::array<float, 3> value{};
        ReadKeyValue(k.At(1), count, value.data());
        for (size_t c = 0; c < count; ++c) curves[c].push_back({time, value[c], 0.0f, 0.0f});
    }
    for (size_t c = 0; c < count; ++c) {
        // Slopes need both neighbours, so they are set once all keys are in, and before the keys
        // are moved into the curve.
        SetSlopes(curves[c], blend);
        track.curves[c] = Curve(std::move(curves[c]));
    }
    return track;
}

// Only "method" is required; without "time" the event fires at 0, and the arguments left out keep
// their defaults.
AnimationClipEvent ReadEvent(const AssetValue& in) {
    if (!in.IsObject()) in.Fail("expected an event: {\"time\", \"method\"}");
    AnimationClipEvent event;
    for (const std::string& key : in.Keys()) {
        AssetValue v = in.Get(key);
        if (key == "time")
            event.time = static_cast<float>(v.AsNumber());
        else if (key == "method")
            event.method = v.AsString();
        else if (key == "text")
            event.text = v.AsString();
        else if (key == "number")
            event.number = static_cast<float>(v.AsNumber());
        else if (key == "integer")
            event.integer = static_cast<int>(v.AsInt());
        else
            v.Fail("unknown field of an event");
    }
    if (event.method.empty()) in.Fail("an event names the method it calls");
    // The default time is 0, so a negative one can only come from a "time" field, and Get finds
    // it.
    if (event.time < 0.0f) in.Get("time").Fail("an event cannot come before the start");
    return event;
}

// Curve 0 is enough, because ReadTrack gives every axis of a track the same key times. A clip
// without tracks or events ends at 0.
float LastMoment(const AnimationClip& clip) {
    float end = 0.0f;
    for (const AnimationTrack& t : clip.Tracks())
        if (!t.curves[0].Empty()) end = std::max(end, t.curves[0].Keys().back().time);
    for (const AnimationClipEvent& e : clip.Events()) end = std::max(end, e.time);
    return end;
}

}  // namespace

float AnimationTrack::Evaluate(size_t axis, float time) const {
    const Curve& curve = curves[axis];
    if (!stepped) return curve.Evaluate(time);
    const auto& keys = curve.Keys();
    // Loaded tracks have at least one key; this covers a stepped track made in code with no keys.
    if (keys.empty()) return 0.0f;
    // The last key at or before `time`; the first before it begins.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    // With keys at 0 and 1, time 0.99 gives the first key and 1.0 the second; of several keys at
    // one time, the last wins.
    return after == keys.begin() ? keys.front().value : std::prev(after)->value;
}

std::unique_ptr<Asset> AnimationClip::Load(const AssetSource& source) {
    nlohmann::json document = ParseAuthoredJson(source.bytes, source.fileName);
    AssetValue top(document, source.fileName, "");
    if (!top.IsObject()) top.Fail("expected a clip: {\"loop\", \"length\", \"tracks\", \"events\"}");
    auto clip = MakeAsset<AnimationClip>();
    clip->SetPath(source.path);
    bool lengthGiven = false;
    for (const std::string& key : top.Keys()) {
        AssetValue v = top.Get(key);
        if (key == "loop") {
            clip->loop = v.AsBool();
        } else if (key == "length") {
            clip->length = static_cast<float>(v.AsNumber());
            lengthGiven = true;
        } else if (key == "tracks" || key == "events") {
            if (!v.IsArray()) v.Fail("expected a list");
            for (size_t i = 0; i < v.Size(); ++i)
                if (key == "tracks")
                    clip->tracks.push_back(ReadTrack(v.At(i)));
                else
                    clip->events.push_back(ReadEvent(v.At(i)));
        } else {
            v.Fail("unknown field of a clip");
        }
    }
    // Events fire in list order, so they are sorted by time; the stable sort keeps events of the
    // same moment in the order of the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationClipEvent& a, const AnimationClipEvent& b) { return a.time < b.time; });
    float last = LastMoment(*clip);
    if (!lengthGiven) clip->length = last;
    // Can fail only for a length that was given, since a derived one equals `last`. With a last
    // key at 2, a length of 1.5 is refused and 3 leaves a second of rest.
    if (clip->length < last) top.Get("length").Fail("the clip ends before its last key or event");
    if (clip->loop && clip->length <= 0.0f) top.Fail("a looping clip needs a length above 0");
    return clip;
}

namespace {
// Values that MethodInfo::argIndex is compared with; a method with another index cannot be fed by
// an event, and the search moves on to the next component.
enum ArgumentKind : size_t { kNone = 0, kInt = 1, kFloat = 2, kText = 4 };
}  // namespace

bool FireAnimationEvent(const AnimationClipEvent& event, SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        const TypeInfo* declaredBy = nullptr;
        const MethodInfo* method = component.GetType().FindMethod(event.method, &declaredBy);
        if (!method) continue;
        MethodArg arg;
        switch (method->argIndex) {
            case kNone: break;
            case kInt: arg = event.integer; break;
            case kFloat: arg = event.number; break;
            case kText: arg = event.text; break;
            default: continue;
        }
        try {
            // The method may be declared by a base type, so the component is passed as that type
            // sees it. Returning right after the call means neither the object nor the component
            // is touched again, even if the method destroyed them.
            method->call(declaredBy->fromObject(&component), arg);
            return true;
        } catch (const std::exception& e) {
            Log::Error("Cannot find animation event method : {}", event.method);
            Log::Info("{}", e.what());
        }
    }
    return false;
}

}  // namespace engine
