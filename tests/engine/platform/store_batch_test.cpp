// Writes made in a batch (the engine makes each frame one) are committed together at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "engine/platform/store.h"
#include "platform_test_support.h"

using namespace engine;
using platform_testing::CapturedWarnings;
using platform_testing::TempFolder;

namespace {

// Every commit appends the pages it changed to the log, so its growth counts them.
uintmax_t LogSize(const std::filesystem::path& file) {
    std::filesystem::path log = file;
    log += "-wal";
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(log, ec);
    return ec ? 0 : size;
}

TEST(KeyValueStoreBatch, AnotherCopySeesTheWritesOnlyAtTheEndAndTheWriterAtOnce) {
    TempFolder dir;
    const auto file = dir / "saves.db";
    CapturedWarnings warnings;
    KeyValueStore game(file), other(file);
    game.SetInt("coins", 1);

    game.BeginBatch();
    game.SetInt("coins", 2);
    game.SetString("name", "Wendle");
    game.Delete("coins");
    game.SetInt("coins", 3);
    EXPECT_EQ(game.GetInt("coins"), 3);
    EXPECT_EQ(game.GetString("name"), "Wendle");
    EXPECT_EQ(other.GetInt("coins"), 1);
    EXPECT_FALSE(other.Has("name"));
    game.EndBatch();
    EXPECT_EQ(other.GetInt("coins"), 3);
    EXPECT_EQ(other.GetString("name"), "Wendle");

    // After the batch every write is committed as it is made again, and a batch without writes commits nothing.
    game.SetInt("coins", 4);
    EXPECT_EQ(other.GetInt("coins"), 4);
    game.BeginBatch();
    game.EndBatch();
    other.SetInt("coins", 5);
    EXPECT_EQ(game.GetInt("coins"), 5);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(KeyValueStoreBatch, ABatchIsOneCommit) {
    TempFolder dir;
    const auto file = dir / "saves.db";
    KeyValueStore store(file);
    store.SetInt("warm", 0);

    uintmax_t before = LogSize(file);
    for (int i = 0; i < 5; ++i) store.SetInt("one by one", i);
    uintmax_t oneByOne = LogSize(file) - before;

    before = LogSize(file);
    store.BeginBatch();
    for (int i = 0; i < 5; ++i) store.SetInt("batched", i);
    store.EndBatch();
    uintmax_t batched = LogSize(file) - before;

    ASSERT_GT(batched, 0u);
    EXPECT_EQ(oneByOne, 5 * batched);
}

TEST(KeyValueStoreBatch, ClosingTheStoreInTheMiddleOfABatchKeepsItsWrites) {
    TempFolder dir;
    const auto file = dir / "saves.db";
    {
        KeyValueStore store(file);
        store.BeginBatch();
        store.SetInt("coins", 7);
        store.SetFloat("volume", 0.5f);
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);

    // A store kept in memory batches the same way.
    KeyValueStore memory{std::filesystem::path()};
    memory.BeginBatch();
    memory.SetInt("coins", 8);
    EXPECT_EQ(memory.GetInt("coins"), 8);
    memory.EndBatch();
    EXPECT_EQ(memory.GetInt("coins"), 8);
}

}  // namespace
