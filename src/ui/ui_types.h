#pragma once

/// Registers the interface folder's components with the type registry.
void RegisterUiTypes();
