#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/platform/store.h"
#include "platform_test_support.h"

using namespace engine;
using platform_testing::CapturedWarnings;
using platform_testing::TempFolder;

namespace {

std::string Key(const char* prefix, int i) { return prefix + std::to_string(i); }

std::string Bytes(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

void WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

/// Runs `body` in a child process that exits with its result.
pid_t Spawn(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::filesystem::path> SetAside(const TempFolder& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().filename().string().starts_with("saves.db.damaged-")) found.push_back(entry.path());
    return found;
}

}  // namespace

TEST(KeyValueStore, KeepsTypedValuesAcrossARestart) {
    TempFolder dir;
    const auto file = dir / "Wendle/saves.db";  // the folder is made when missing
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.InMemory());
        store.SetInt("coins", 1234);
        store.SetInt("debt", -7);
        store.SetFloat("volume", 0.75f);
        store.SetString("name", "Wendle's \"best\" run; DROP TABLE kv");
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        store.Delete("gone");
        store.SetInt("coins", 1235);
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("coins"), 1235);
    EXPECT_EQ(store.GetInt("debt"), -7);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "Wendle's \"best\" run; DROP TABLE kv");
    EXPECT_TRUE(store.Has("empty"));
    EXPECT_FALSE(store.Has("gone"));

    // A value of another type, or none, reads as the fallback.
    const struct {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"coins", 1235, -1.0f, "?"},
        {"volume", -1, 0.75f, "?"},
        {"name", -1, -1.0f, "Wendle's \"best\" run; DROP TABLE kv"},
        {"nothing", -1, -1.0f, "?"},
    };
    for (const auto& [key, asInt, asFloat, asString] : cases) {
        EXPECT_EQ(store.GetInt(key, -1), asInt) << key;
        EXPECT_EQ(store.GetFloat(key, -1.0f), asFloat) << key;
        EXPECT_EQ(store.GetString(key, "?"), asString) << key;
    }

    store.DeleteAll();
    EXPECT_FALSE(store.Has("coins"));
    EXPECT_FALSE(store.Has("empty"));
}

// Enough rounds that the log is copied back into the file several times before the kill.
TEST(KeyValueStore, AKilledWriterLosesNoFinishedWrite) {
    constexpr int kWritesBeforeKill = 1500;
    TempFolder dir;
    const auto file = dir / "saves.db";
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t writer = Spawn([&] {
        close(acks[0]);
        KeyValueStore store(file);
        for (int i = 0;; ++i) {
            store.SetInt(Key("coins", i), i * 7);
            store.SetFloat(Key("best", i), float(i) + 0.5f);
            store.SetString(Key("name", i), Key("walker ", i));
            if (write(acks[1], &i, sizeof i) != sizeof i) return 1;
        }
    });
    close(acks[1]);
    int last = -1, i = 0;
    while (last < kWritesBeforeKill && read(acks[0], &i, sizeof i) == sizeof i) last = i;
    kill(writer, SIGKILL);
    // Writes it finished before the signal landed are owed too.
    while (read(acks[0], &i, sizeof i) == sizeof i) last = i;
    close(acks[0]);
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(last, kWritesBeforeKill);

    CapturedWarnings warnings;
    KeyValueStore store(file);
    for (int k = 0; k <= last; ++k) {
        ASSERT_EQ(store.GetInt(Key("coins", k), -1), k * 7) << k;
        ASSERT_EQ(store.GetFloat(Key("best", k), -1.0f), float(k) + 0.5f) << k;
        ASSERT_EQ(store.GetString(Key("name", k)), Key("walker ", k)) << k;
    }
    EXPECT_TRUE(warnings.lines.empty());
}

// The writer never copies the log back itself (that waits for the disk in the middle of a frame), yet the copy
// happens: the database file grows while the store is open.
TEST(KeyValueStore, CopiesItsLogIntoTheFileWhileItRuns) {
    constexpr int kWrites = 5000;
    constexpr auto kPatience = std::chrono::seconds(20);
    TempFolder dir;
    const auto file = dir / "saves.db";
    KeyValueStore store(file);
    const auto emptySize = std::filesystem::file_size(file);
    for (int i = 0; i < kWrites; ++i) store.SetString(Key("walker", i), Key("a walker of the street, number ", i));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::filesystem::file_size(file) == emptySize && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(std::filesystem::file_size(file), emptySize);
    EXPECT_EQ(store.GetString(Key("walker", kWrites - 1)), Key("a walker of the street, number ", kWrites - 1));
}

TEST(KeyValueStore, ADamagedFileIsSetAsideWithOneMessageAndTheStoreStartsAfresh) {
    const struct {
        const char* what;
        std::string bytes;
        std::streamoff at;  ///< Where they overwrite a good store; -1 for a whole new file.
    } cases[] = {
        {"not a store at all", std::string(3000, 'x'), -1},
        {"a damaged header", std::string(100, '\x5A'), 0},
        {"a damaged page", std::string(4096, '\xA5'), 4096 * 2},
    };
    for (const auto& [what, bytes, at] : cases) {
        TempFolder dir;
        const auto file = dir / "saves.db";
        if (at >= 0) {
            KeyValueStore good(file);
            for (int i = 0; i < 400; ++i) good.SetString(Key("slot", i), std::string(100, char('a' + i % 26)));
        }
        if (at < 0) std::filesystem::remove(file);
        WriteBytes(file, bytes, std::max<std::streamoff>(at, 0));
        const std::string damaged = Bytes(file);

        CapturedWarnings warnings;
        KeyValueStore store(file);
        ASSERT_EQ(warnings.lines.size(), 1u) << what;
        auto aside = SetAside(dir);
        ASSERT_EQ(aside.size(), 1u) << what;
        EXPECT_NE(warnings.lines[0].find(aside[0].string()), std::string::npos) << warnings.lines[0];
        EXPECT_EQ(Bytes(aside[0]), damaged) << what;

        EXPECT_FALSE(store.InMemory()) << what;
        EXPECT_FALSE(store.Has("slot1")) << what;
        store.SetInt("coins", 3);
        EXPECT_EQ(KeyValueStore(file).GetInt("coins"), 3) << what;
        EXPECT_EQ(warnings.lines.size(), 1u) << what;
    }
}

TEST(KeyValueStore, AnUnwritableFolderSaysSoOnceAndPlaysOnInMemory) {
    TempFolder dir;
    WriteBytes(dir / "file", "a file where a folder should be");
    const auto file = dir / "file/Wendle/saves.db";

    CapturedWarnings warnings;
    KeyValueStore store(file);
    EXPECT_TRUE(store.InMemory());
    for (int i = 0; i < 10; ++i) store.SetInt(Key("coins", i), i);
    EXPECT_EQ(store.GetInt("coins9"), 9);
    store.Delete("coins9");
    EXPECT_FALSE(store.Has("coins9"));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find(file.string()), std::string::npos) << warnings.lines[0];
}

TEST(KeyValueStore, TwoRunningCopiesShareOneFileAndDamageNothing) {
    TempFolder dir;
    const auto file = dir / "saves.db";
    {
        KeyValueStore first(file), second(file);
        first.SetInt("coins", 1);
        EXPECT_EQ(second.GetInt("coins"), 1);
        second.SetInt("coins", 2);
        EXPECT_EQ(first.GetInt("coins"), 2);
        second.DeleteAll();
        EXPECT_FALSE(first.Has("coins"));
    }

    constexpr int kEach = 300;
    auto copy = [&](const char* mine) {
        return Spawn([&file, mine] {
            KeyValueStore store(file);
            for (int i = 0; i < kEach; ++i) {
                store.SetInt(Key(mine, i), i);
                store.SetInt("shared", i);
                if (store.GetInt(Key(mine, i), -1) != i) return 1;
            }
            return 0;
        });
    };
    pid_t a = copy("a"), b = copy("b");
    EXPECT_EQ(ExitCode(a), 0);
    EXPECT_EQ(ExitCode(b), 0);

    CapturedWarnings warnings;
    KeyValueStore store(file);
    for (int i = 0; i < kEach; ++i) {
        ASSERT_EQ(store.GetInt(Key("a", i), -1), i);
        ASSERT_EQ(store.GetInt(Key("b", i), -1), i);
    }
    EXPECT_EQ(store.GetInt("shared"), kEach - 1);
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_TRUE(SetAside(dir).empty());
}
