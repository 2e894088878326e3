#pragma once

namespace engine {

/// Registers the engine's components and assets with the type registry.
void RegisterEngineTypes();

}  // namespace engine
