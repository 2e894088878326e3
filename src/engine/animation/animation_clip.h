#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/curve.h"

namespace engine {

class SceneObject;
class Component;

/// What one track of a clip moves on its target object.
enum class TrackProperty {
    Position,  ///< Local position.
    Rotation,  ///< Local rotation, keyed as Euler degrees.
    Scale,     ///< Local scale.
    Active,    ///< Whether the object is active; always held from key to key.
    Field,     ///< A number or flag of one of the object's components, by its described name.
};

/// One keyed property of one object under the animated root.
struct AnimationTrack {
    std::string path;  ///< From the animated object, "Icon/Glow"; empty for the object itself.
    TrackProperty property = TrackProperty::Position;
    const TypeInfo* component = nullptr;  ///< For a field track: the component type that holds it.
    std::string field;                    ///< For a field track: the field's described name.
    std::array<Curve, 3> curves;          ///< x, y, z; one-value properties use the first.
    bool stepped = false;                 ///< Holds each key's value until the next key instead of blending.

    size_t Components() const { return property == TrackProperty::Active || property == TrackProperty::Field ? 1 : 3; }
    /// Value of curve `axis` at `time`.
    float Evaluate(size_t axis, float time) const;
};

/// A call by name at a moment of a clip: the first component of the animated object with a method of that name
/// whose parameter (none, text, float or int) the event can give receives it.
struct AnimationClipEvent {
    float time = 0.0f;  ///< Seconds into the clip.
    std::string method;
    std::string text;
    float number = 0.0f;
    int integer = 0;
};

/// Keyed tracks and timed events over a stretch of seconds, shared by every animator that plays it.
class AnimationClip final : public Asset {
public:
    static void Describe(Type<AnimationClip>&) {}

    float Length() const { return length; }
    bool Loops() const { return loop; }
    const std::vector<AnimationTrack>& Tracks() const { return tracks; }
    const std::vector<AnimationClipEvent>& Events() const { return events; }

    void SetLength(float seconds) { length = seconds; }
    void SetLoops(bool value) { loop = value; }
    void AddTrack(AnimationTrack track) { tracks.push_back(std::move(track)); }
    void AddEvent(AnimationClipEvent event) { events.push_back(std::move(event)); }

    /// Reads an ".anim" file; throws `AssetError` naming the file and field.
    static std::unique_ptr<Asset> Load(const AssetSource& source);

private:
    float length = 0.0f;  ///< Seconds.
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationClipEvent> events;  ///< In time order.
};

/// Calls `event` on the first component of `object` that takes it; false when none does. A method that throws is
/// logged and the next component tried.
bool FireAnimationEvent(const AnimationClipEvent& event, SceneObject& object);

}  // namespace engine
