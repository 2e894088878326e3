#pragma once

#include <filesystem>
#include <string_view>

#include "engine/scene/type.h"

/// Where authored files are read from: the resources' root, or the shipped assets when none is set.
std::filesystem::path AuthoredAssetRoot();

/// Reads an authored described value (JSON with comments) at a resource path such as "Tuning/Walk.tuning" into
/// `target`, over what it holds: fields the file leaves out keep their values. Throws `engine::AssetError` naming
/// the file and the field when the file is missing or broken.
void LoadAuthoredValue(std::string_view resourcePath, const engine::TypeInfo& type, void* target);

template <class T>
T LoadAuthored(std::string_view resourcePath) {
    T value{};
    LoadAuthoredValue(resourcePath, engine::DescriptionOf<T>(), &value);
    return value;
}
