#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"

using namespace engine;

// Every file in assets/ that a loader reads must load without a single error: loading is strict, so this is where
// a typo in any scene, template or table shows up.
TEST(AllAssets, Load) {
    if (!std::filesystem::is_directory(WENDLE_ASSET_DIR)) GTEST_SKIP() << "no assets folder yet";
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Resources::ClearForTests();
    for (const std::string& path : Resources::AllPaths()) EXPECT_NE(Resources::Load(path), nullptr) << path;
    Resources::ClearForTests();
}
