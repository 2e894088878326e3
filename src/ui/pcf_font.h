#pragma once

#include "presentation/media_types.h"

// Not built yet: the game's bitmap font. Only what the game controller and the shared table ask of it so far.
class PCFFont {
public:
    static PCFFont& Instance() {
        static PCFFont instance;
        return instance;
    }
    /// Loads the font and builds the glyph meshes asked for.
    void Update() {}

    MaterialAsset* sharedMaterial = nullptr;          ///< For text on the interface.
    MaterialAsset* sharedMaterial_Flyback = nullptr;  ///< For text in the world, which flies back with the level.
};
