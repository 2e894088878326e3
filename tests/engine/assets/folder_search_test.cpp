// Looking for a path that names no file reads its folder: that stalls a frame as a file read does, and is counted.
#include <gtest/gtest.h>

#include "asset_test_types.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"

namespace {

using engine::Resources;

TEST(FolderSearch, ForAMissingPathCountsAsLoadWorkEachTime) {
    asset_test::UseTestData();
    engine::Engine engine;
    int64_t before = Resources::LoadWorkCount();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Resources::Load("Props/NoSuchLamp"), nullptr);
        EXPECT_GT(Resources::LoadWorkCount(), before) << "search " << i;
        before = Resources::LoadWorkCount();
    }
}

}  // namespace
