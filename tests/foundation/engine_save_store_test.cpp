/*
 * Checks that the store adapter answers nothing for a missing key or a value of another type. It
 * converts neither 12 to text or float nor a string of digits to an integer.
 */
#include <gtest/gtest.h>

#include "engine/platform/store.h"
#include "foundation/engine_save_store.h"

TEST(EngineSaveStore, AValueOfAnotherTypeReadsAsNotThere) {
    engine::KeyValueStore kv{std::filesystem::path()};
    EngineSaveStore store(kv);
    store.SetInt("Coins", 12);
    store.SetString("FirstPlayDate", "637000000000000000");
    EXPECT_EQ(store.GetInt("Coins"), 12);
    EXPECT_EQ(store.GetString("Coins"), std::nullopt);
    EXPECT_EQ(store.GetFloat("Coins"), std::nullopt);
    EXPECT_EQ(store.GetInt("FirstPlayDate"), std::nullopt);
    EXPECT_EQ(store.GetInt("Missing"), std::nullopt);
    store.DeleteAll();
    EXPECT_FALSE(store.Has("Coins"));
}
