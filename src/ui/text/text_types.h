#pragma once

/// Registers the text system's assets and components, its font loader and where the player's language is kept.
void RegisterTextTypes();
