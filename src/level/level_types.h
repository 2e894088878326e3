#pragma once

/// Registers the level's described types.
void RegisterLevelTypes();
