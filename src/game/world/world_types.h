#pragma once

/// Registers the world assets, the shared asset table and the names of the worlds.
void RegisterWorldTypes();
