/*
 * Turns a mixer group's name into a linear gain by multiplying the volumes from that group up to
 * Master. Groups sit in one vector and refer to their parent by index, with Master at index 0 and
 * a parent stored before its children. Volumes are changed through exposed parameter names and
 * take effect the next time Gain is asked, since no result is cached.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {
// The fixed layout every scene can count on. Game tuning adds to it, it does not replace it.
struct DefaultGroup {
    const char* name;
    const char* parameter;
};
constexpr DefaultGroup kDefaultGroups[] = {
    {"Music", "MusicVol"},
    {"SFX", "SFXVol"},
};
}  // namespace

AudioMixer::AudioMixer() {
    groups.push_back({kMaster, -1, "", 0.0f});
    for (const DefaultGroup& g : kDefaultGroups) AddGroup(g.name, kMaster, g.parameter);
}

void AudioMixer::AddGroup(std::string name, std::string_view parent, std::string exposedParameter) {
    const Group* p = Find(parent);
    if (!p) {
        Log::Warning("mixer group '{}' has no parent '{}'; it goes under {}", name, parent, kMaster);
        p = &groups.front();
    }
    // The index is taken before push_back, which may move the vector and leave p dangling. It is
    // lower than the new group's own index, so a walk up the parents ends at Master.
    int parentIndex = int(p - groups.data());
    groups.push_back({std::move(name), parentIndex, std::move(exposedParameter), 0.0f});
}

const AudioMixer::Group* AudioMixer::Find(std::string_view name) const {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == name; });
    return it == groups.end() ? nullptr : &*it;
}

// An empty name matches nothing, because groups without an exposed volume store an empty
// parameter. When two groups share a parameter, the one added first answers.
AudioMixer::Group* AudioMixer::FindParameter(std::string_view parameter) {
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const Group& g) { return !g.parameter.empty() && g.parameter == parameter; });
    return it == groups.end() ? nullptr : &*it;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    Group* g = FindParameter(parameter);
    if (!g) {
        Log::Warning("the mixer has no parameter '{}'", parameter);
        return false;
    }
    g->decibels = decibels;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    if (Group* g = const_cast<AudioMixer*>(this)->FindParameter(parameter)) return g->decibels;
    Log::Warning("the mixer has no parameter '{}'", parameter);
    return std::nullopt;
}

float AudioMixer::Gain(std::string_view group) const {
    const Group* g = group.empty() ? &groups.front() : Find(group);
    if (!g) {
        if (std::find(warnedUnknown.begin(), warnedUnknown.end(), group) == warnedUnknown.end()) {
            warnedUnknown.emplace_back(group);
            Log::Warning("no mixer group '{}'; its sounds play through {}", group, kMaster);
        }
        g = &groups.front();
    }
    float gain = 1.0f;
    // Gains multiply where decibels add: a group at -20 dB under a Master at -20 dB gives 0.1 *
    // 0.1 = 0.01. One silent group on the way up makes the result 0.
    for (; g; g = g->parent >= 0 ? &groups[size_t(g->parent)] : nullptr) gain *= DecibelsToGain(g->decibels);
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated comparison also sends NaN to silence.
    if (!(decibels > kSilentDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
