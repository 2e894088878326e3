#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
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

std::vector<std::filesystem::path> SetAside(const TempFolder& dir, const std::string& of = "saves.db") {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().filename().string().starts_with(of + ".damaged-")) found.push_back(entry.path());
    return found;
}

/// A database made by some other program, by running `sql` on a new file.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// Fills a store and copies it with its log while it is still open, as a crash would leave it: the log holds
/// every write, each one commit of its own. `slots` are written in order.
void LeaveAsACrashWould(const std::filesystem::path& file, int slots, bool withIndex) {
    const auto live = file.parent_path() / "live";
    std::filesystem::create_directories(live);
    KeyValueStore store(live / "saves.db");
    store.SetInt("coins", 1234);
    store.SetString("name", "Wendle");
    for (int i = 0; i < slots; ++i) store.SetInt(Key("slot", i), i);
    for (const char* part : {"", "-wal", "-shm"}) {
        if (!withIndex && std::string(part) == "-shm") continue;
        std::filesystem::copy_file(live / (std::string("saves.db") + part), file.string() + part);
    }
}

/// What a store opened in a child process found, reported back through a pipe.
struct Apart {
    bool skipped = false;
    std::string whySkipped;
    bool inMemory = false;
    int coins = 0;
    std::string name;
    int coinsAfterWrite = 0;
    std::vector<std::string> warnings;
};

/// Opens the store at `file` in a child process in which `limit` has run first; `limit` answers why the test cannot
/// be made there, or nothing.
Apart OpenApart(const std::filesystem::path& file, const std::function<std::string()>& limit) {
    int report[2];
    Apart result;
    if (pipe(report) != 0) {
        result.skipped = true;
        result.whySkipped = "no pipe";
        return result;
    }
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::ostringstream out;
        if (std::string cannot = limit(); !cannot.empty()) {
            out << "skip\n" << cannot << "\n";
        } else {
            CapturedWarnings warnings;
            KeyValueStore store(file);
            out << "ran\n"
                << store.InMemory() << "\n"
                << store.GetInt("coins", -1) << "\n"
                << store.GetString("name") << "\n";
            store.SetInt("coins", 5);
            out << store.GetInt("coins", -1) << "\n";
            for (const auto& line : warnings.lines) out << line << "\n";
        }
        std::string text = out.str();
        ssize_t written = write(report[1], text.data(), text.size());
        _exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(report[0]);
    EXPECT_EQ(ExitCode(child), 0);
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    if (line == "skip") {
        result.skipped = true;
        std::getline(in, result.whySkipped);
        return result;
    }
    std::getline(in, line);
    result.inMemory = line == "1";
    std::getline(in, line);
    result.coins = std::atoi(line.c_str());
    std::getline(in, result.name);
    std::getline(in, line);
    result.coinsAfterWrite = std::atoi(line.c_str());
    while (std::getline(in, line)) result.warnings.push_back(line);
    return result;
}

/// In a child: the folder's modes now bind, also for root, who becomes nobody.
std::string CannotWriteIn(const std::filesystem::path& folder) {
    if (geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            return std::string("root cannot become another user here: ") + std::strerror(errno);
    }
    const auto probe = folder / "probe";
    int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) {
        close(fd);
        std::filesystem::remove(probe);
        return "a folder without write permission can still be written here";
    }
    return {};
}

/// In a child: no file may grow, as on a full disk.
std::string DiskIsFull() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit on file sizes: ") + std::strerror(errno);
    return {};
}

/// Every file in the folder that is not empty, with a hash of its bytes; but not the index of the log, which holds
/// nothing of its own and which SQLite remakes from the log whenever it likes.
std::map<std::string, size_t> Contents(const std::filesystem::path& folder) {
    std::map<std::string, size_t> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.file_size() > 0 && !entry.path().string().ends_with("-shm"))
            found[entry.path().filename().string()] = std::hash<std::string>{}(Bytes(entry.path()));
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

// Another program, or an older version, may have stored numbers that do not fit the type they are read as.
TEST(KeyValueStore, NumbersBeyondTheirTypeReadAsTheNearestThatFits) {
    TempFolder dir;
    const auto file = dir / "saves.db";
    KeyValueStore(file).SetInt("made", 1);
    MakeDatabase(file,
                 "INSERT INTO kv VALUES ('big', 9223372036854775807), ('small', -9223372036854775808), "
                 "('huge', 1e300), ('tiny', -1e300), ('endless', 9e999);");
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("tiny"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("endless"), std::numeric_limits<float>::infinity());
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
    auto goodStore = [](const std::filesystem::path& file) {
        KeyValueStore good(file);
        for (int i = 0; i < 400; ++i) good.SetString(Key("slot", i), std::string(100, char('a' + i % 26)));
    };
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    } cases[] = {
        {"not a store at all", [](const auto& file) { WriteBytes(file, std::string(3000, 'x')); }},
        {"a damaged header",
         [&](const auto& file) {
             goodStore(file);
             WriteBytes(file, std::string(100, '\x5A'));
         }},
        {"a damaged page",
         [&](const auto& file) {
             goodStore(file);
             WriteBytes(file, std::string(4096, '\xA5'), 4096 * 2);
         }},
        // Some other program's database under the same name: no statement of the store fits its table.
        {"a table of other columns",
         [](const auto& file) {
             MakeDatabase(file, "CREATE TABLE kv (k INTEGER, v BLOB); INSERT INTO kv VALUES (1, x'00ff');");
         }},
        {"a table without a key",
         [](const auto& file) {
             MakeDatabase(file, "CREATE TABLE kv (key, value); INSERT INTO kv VALUES ('slot1', 2);");
         }},
        {"a view in place of the table",
         [](const auto& file) {
             MakeDatabase(file, "CREATE TABLE t (a, b); CREATE VIEW kv AS SELECT a AS key, b AS value FROM t;");
         }},
    };
    for (const auto& [what, spoil] : cases) {
        TempFolder dir;
        const auto file = dir / "saves.db";
        spoil(file);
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

// Where the saves can be read but not written, the game plays on in memory from what they held, says why once,
// and leaves every file as it found it.
TEST(KeyValueStore, SavesThatCannotBeWrittenAreReadAndLeftAsTheyAre) {
    auto closed = [](const std::filesystem::path& file) {
        KeyValueStore store(file);
        store.SetInt("coins", 1234);
        store.SetString("name", "Wendle");
    };
    // The newest writes are still in the log, with its index.
    auto crashed = [](const std::filesystem::path& file) { LeaveAsACrashWould(file, 20, true); };
    auto foreign = [](const std::filesystem::path& file) {
        MakeDatabase(file, "CREATE TABLE kv (k INTEGER, v BLOB); INSERT INTO kv VALUES (1, x'00ff');");
    };
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        bool readOnlyFolder;  ///< Else a full disk.
        std::string reason;
        int coins;
        std::string name;
    } cases[] = {
        {"a read-only folder", closed, true, std::strerror(EACCES), 1234, "Wendle"},
        {"a read-only folder after a crash", crashed, true, std::strerror(EACCES), 1234, "Wendle"},
        {"another program's table in a read-only folder", foreign, true, std::strerror(EACCES), -1, ""},
        {"a full disk", closed, false, std::strerror(EFBIG), 1234, "Wendle"},
        {"a full disk after a crash", crashed, false, std::strerror(EFBIG), 1234, "Wendle"},
    };
    std::string skipped;
    for (const auto& [what, make, readOnlyFolder, reason, coins, name] : cases) {
        TempFolder dir;
        const auto folder = dir / "Wendle";
        std::filesystem::create_directories(folder);
        const auto file = folder / "saves.db";
        make(file);
        const auto before = Contents(folder);
        if (readOnlyFolder) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) chmod(entry.path().c_str(), 0444);
            chmod(folder.c_str(), 0555);
        }

        Apart seen = OpenApart(file, [&] { return readOnlyFolder ? CannotWriteIn(folder) : DiskIsFull(); });
        chmod(folder.c_str(), 0755);
        if (seen.skipped) {
            skipped += std::string(what) + ": " + seen.whySkipped + "\n";
            continue;
        }
        EXPECT_TRUE(seen.inMemory) << what;
        EXPECT_EQ(seen.coins, coins) << what;
        EXPECT_EQ(seen.name, name) << what;
        EXPECT_EQ(seen.coinsAfterWrite, 5) << what;
        ASSERT_EQ(seen.warnings.size(), 1u) << what;
        EXPECT_NE(seen.warnings[0].find(file.string()), std::string::npos) << seen.warnings[0];
        EXPECT_NE(seen.warnings[0].find(reason), std::string::npos) << seen.warnings[0];
        // Files that a failed start made and left empty are no harm; nothing that was there is touched.
        EXPECT_EQ(Contents(folder), before) << what;
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// After a crash, SQLite reads the log up to its first frame that does not check and silently drops every commit
// after it. A kill cannot leave such a frame behind with finished commits after it, so when there is one the store
// says so, keeps a copy of the log, and goes on from what was read.
TEST(KeyValueStore, ADamagedLogSaysOnceThatTheNewestSavesWereLost) {
    constexpr int kSlots = 40;
    constexpr std::streamoff kLogHeader = 32;
    auto frameAt = [](const std::filesystem::path& log, int frame) {
        const std::string header = Bytes(log).substr(0, kLogHeader);
        std::streamoff pageSize =
            (uint8_t(header[8]) << 24) | (uint8_t(header[9]) << 16) | (uint8_t(header[10]) << 8) | uint8_t(header[11]);
        std::streamoff frameSize = 24 + pageSize;
        std::streamoff frames = (std::streamoff(std::filesystem::file_size(log)) - kLogHeader) / frameSize;
        return kLogHeader + ((frame < 0 ? frames + frame : frame) * frameSize);
    };
    const std::string junk(16, '\x5A');
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        bool said;             ///< The loss is worth a warning.
        bool keepsFirst;       ///< The saves before the slots.
        bool keepsSecondLast;  ///< The slot before the last.
        bool keepsLast;
    } cases[] = {
        {"a log left whole", [](const auto&) {}, false, true, true, true},
        // The last write never returned.
        {"a torn last frame, as a kill leaves it",
         [](const auto& log) { std::filesystem::resize_file(log, std::filesystem::file_size(log) - 2000); }, false,
         true, true, false},
        {"a damaged page in the middle",
         [&](const auto& log) { WriteBytes(log, junk, frameAt(log, kSlots / 2) + 100); }, true, true, false, false},
        {"a damaged frame header in the middle",
         [&](const auto& log) { WriteBytes(log, junk.substr(0, 8), frameAt(log, kSlots / 2) + 16); }, true, true, false,
         false},
        {"the last commit damaged", [&](const auto& log) { WriteBytes(log, junk, frameAt(log, -1) + 100); }, true, true,
         true, false},
        {"a damaged header", [&](const auto& log) { WriteBytes(log, junk.substr(0, 8), 24); }, true, false, false,
         false},
    };
    for (const auto& [what, spoil, said, keepsFirst, keepsSecondLast, keepsLast] : cases) {
        TempFolder dir;
        const auto file = dir / "saves.db";
        const auto log = dir / "saves.db-wal";
        LeaveAsACrashWould(file, kSlots, false);
        spoil(log);
        const std::string damaged = Bytes(log);
        {
            CapturedWarnings warnings;
            KeyValueStore store(file);
            EXPECT_FALSE(store.InMemory()) << what;
            EXPECT_EQ(store.GetInt("coins", -1) == 1234, keepsFirst) << what;
            EXPECT_EQ(store.Has(Key("slot", kSlots - 2)), keepsSecondLast) << what;
            EXPECT_EQ(store.Has(Key("slot", kSlots - 1)), keepsLast) << what;
            store.SetInt("after", 1);
            ASSERT_EQ(warnings.lines.size(), said ? 1u : 0u) << what;
            if (said) {
                auto aside = SetAside(dir, "saves.db-wal");
                ASSERT_EQ(aside.size(), 1u) << what;
                EXPECT_NE(warnings.lines[0].find(file.string()), std::string::npos) << warnings.lines[0];
                EXPECT_NE(warnings.lines[0].find(aside[0].string()), std::string::npos) << warnings.lines[0];
                EXPECT_EQ(Bytes(aside[0]), damaged) << what;
            }
        }
        // Said once: the next start finds nothing to say.
        CapturedWarnings warnings;
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("after"), 1) << what;
        EXPECT_TRUE(warnings.lines.empty()) << what << ": " << warnings.lines[0];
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
