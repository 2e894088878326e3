#pragma once

#include "engine/assets/resources.h"

// Not built yet: the engine's meshes, materials and sound clips. Until its render and audio modules join this
// branch, the game holds those assets under these names as plain assets, loaded by resource path like any other.
// Each name becomes the engine's own type (engine::Mesh, engine::Material, engine::AudioClip, engine::Texture) here,
// and nowhere else.
using MeshAsset = engine::Asset;
using MaterialAsset = engine::Asset;
using SoundClip = engine::Asset;
using TextureAsset = engine::Asset;
