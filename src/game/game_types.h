#pragma once

/// Registers the game folder's components and assets with the type registry.
void RegisterGameTypes();
