#pragma once

#include <memory>

#include "engine/assets/resources.h"

namespace engine {

/// Reads a ".json" file (comments allowed): a data asset, `{"type": "SomeAssetType", ...its fields}`, or else a
/// template as template.h describes. Throws `AssetError` naming the file and field.
std::unique_ptr<Asset> LoadJsonAsset(const AssetSource& source);

}  // namespace engine
