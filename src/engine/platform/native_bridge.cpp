#include "engine/platform/native_bridge.h"

namespace engine {

NativeBridge::NativeBridge() = default;
NativeBridge::~NativeBridge() = default;
void NativeBridge::DeliverMessages() {}

}  // namespace engine
