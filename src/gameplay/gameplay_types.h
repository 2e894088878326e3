#pragma once

namespace gameplay {

/// Registers the gameplay folder's components with the type registry.
void RegisterGameplayTypes();

}  // namespace gameplay
