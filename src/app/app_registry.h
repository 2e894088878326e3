#pragma once

namespace app {

/// Registers every described type of the engine and the game, once.
void RegisterAllTypes();

}  // namespace app
