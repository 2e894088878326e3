#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Named groups that sources play into, each with a volume in decibels, nested under "Master". Some group volumes
/// are exposed as parameters by name ("MusicVol", "SFXVol") for the settings menu.
class AudioMixer {
public:
    static constexpr const char* kMaster = "Master";
    static constexpr float kSilentDecibels = -80.0f;  ///< At or below this a group is silent.

    /// Master, with Music and SFX under it; "MusicVol" and "SFXVol" exposed.
    AudioMixer();

    /// Adds a group under `parent`; `exposedParameter` names its volume for SetFloat and GetFloat.
    void AddGroup(std::string name, std::string_view parent, std::string exposedParameter = "");
    bool HasGroup(std::string_view name) const { return Find(name) != nullptr; }

    /// Sets an exposed volume in decibels; false, with a warning, when there is no such parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    /// An exposed volume in decibels, or nothing (with a warning) when there is no such parameter.
    std::optional<float> GetFloat(std::string_view parameter) const;

    /// The linear gain of a group and all the groups above it, 0..1 for volumes at or below 0 dB. An unknown
    /// name plays as Master, with one warning per name.
    float Gain(std::string_view group) const;

    /// 0 at or below -80 dB, 1 at 0 dB.
    static float DecibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        int parent = -1;
        std::string parameter;
        float decibels = 0.0f;
    };

    const Group* Find(std::string_view name) const;
    Group* FindParameter(std::string_view parameter);

    std::vector<Group> groups;
    mutable std::vector<std::string> warnedUnknown;
};

}  // namespace engine
