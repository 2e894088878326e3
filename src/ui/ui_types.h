#pragma once

/// Registers the menu folder's components and assets with the type registry.
void RegisterUiTypes();
