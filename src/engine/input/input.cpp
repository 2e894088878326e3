#include "engine/input/input.h"

namespace engine {

Input::Input() = default;
Input::~Input() = default;
void Input::Feed(const InputEvent&) {}
void Input::BeginFrame() {}

}  // namespace engine
