#include "engine/audio/audio_system.h"

namespace engine {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;
void AudioSystem::Update(float) {}

}  // namespace engine
