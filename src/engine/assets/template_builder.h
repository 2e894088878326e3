#pragma once

#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/scene/asset_value.h"

namespace engine {

/// Builds a template from the top of a file (a node, or {"template": node}); the root is named `defaultName`
/// unless the node names it. Throws `AssetError` naming the file and field.
std::unique_ptr<Template> BuildTemplate(const AssetValue& top, const std::string& defaultName);

}  // namespace engine
