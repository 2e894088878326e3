#pragma once

// The game's names for the engine's media assets, kept in one place.

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

using MeshAsset = engine::Mesh;
using MaterialAsset = engine::Material;
using SoundClip = engine::AudioClip;
using TextureAsset = engine::Texture;
