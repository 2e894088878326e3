// Whatever value a save holds under whatever key, the player is never locked out: for every key the game keeps and
// every kind of bad value, the real game starts, walks, falls on a joint and walks the next run. The keys come from
// the game itself: those its save store has registered once it is playing, and those a first run writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/run_program.h"
#include "app/setup.h"
#include "engine/engine.h"
#include "engine/platform/store.h"
#include "foundation/date_time.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "publisher/privacy/vanto_privacy_policy.h"

using testing_support::TemporaryFolder;

namespace {

/// Starts the game, walks, falls on a joint, and walks the next run.
constexpr const char* kScript = "walk 12\nstumble\nrestart\nwalk 5\nstate\n";
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kSearchPatience = std::chrono::seconds(90);
constexpr int kFramesToPlay = 3000;

struct Blob {
    std::vector<uint8_t> bytes;
};
/// A value as the store's file holds it; nothing is SQL's NULL.
using Stored = std::variant<std::monostate, int64_t, double, std::string, Blob>;

/// How the game reads a key: an integer, a text (dates are texts too) or a real.
enum class Kind { Integer, Text, Real };

struct Key {
    std::string name;
    Kind kind;
    friend auto operator<=>(const Key&, const Key&) = default;
};

/// One kind of bad value, as it would be stored under a key of each kind.
struct BadValue {
    const char* name;
    Stored integer, text, real;
};

// Named, rather than dumped as bytes, in the names of the tests.
void PrintTo(const BadValue& value, std::ostream* out) { *out << value.name; }

std::string Packed(uint64_t ticks, uint64_t kindBits) { return std::to_string(int64_t(kindBits << 62 | ticks)); }

const uint64_t kLocal = uint64_t(DateKind::Local);
const double kInfinity = std::numeric_limits<double>::infinity();
const Blob kBlob{{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01}};

const BadValue kBadValues[] = {
    {"MinusOne", int64_t{-1}, "-1", -1.0},
    {"Int32Max", int64_t{INT32_MAX}, "2147483647", 2147483647.0},
    {"Int32Min", int64_t{INT32_MIN}, "-2147483648", -2147483648.0},
    {"Int64Max", int64_t{INT64_MAX}, "9223372036854775807", 9.2233720368547758e18},
    {"Int64Min", int64_t{INT64_MIN}, "-9223372036854775808", -9.2233720368547758e18},
    {"AMillion", int64_t{1'000'000}, "1000000", 1e6},
    {"AReal", 0.5, 0.5, 2.5},
    {"AHugeReal", 1e300, 1e300, 1e300},
    {"MinusInfinity", -kInfinity, -kInfinity, -kInfinity},
    {"Text", "plenty", "plenty", "plenty"},
    {"Empty", "", "", ""},
    {"Blob", kBlob, kBlob, kBlob},
    {"Null", std::monostate{}, std::monostate{}, std::monostate{}},
    // Dates are stored as the decimal text of their ticks since year 1, with the kind in the top two bits.
    {"DateInYearOne", Packed(1, kLocal), Packed(1, kLocal), Packed(1, kLocal)},
    {"DateAtTheEndOf9999", Packed(DateTime::kMaxTicks, kLocal), Packed(DateTime::kMaxTicks, kLocal),
     Packed(DateTime::kMaxTicks, kLocal)},
    {"DatePast9999", Packed((uint64_t{1} << 62) - 1, kLocal), Packed((uint64_t{1} << 62) - 1, kLocal),
     Packed((uint64_t{1} << 62) - 1, kLocal)},
    {"DateOfNoKind", Packed(DateTime::kMaxTicks / 2, 3), Packed(DateTime::kMaxTicks / 2, 3),
     Packed(DateTime::kMaxTicks / 2, 3)},
};

/// The age prompt's own flag: where it reads wrong the prompt asks again, which a player answers. It is answered
/// in every save here, as a returning player's would be.
const std::string kAgePromptShown(VantoPrivacyPolicy::kShownKey);

std::filesystem::path SaveFile(const std::string& dataDir) { return std::filesystem::path(dataDir) / "saves.db"; }

/// Every key the save store has registered once the game is playing, of each kind.
std::set<Key> RegisteredKeys() {
    std::set<Key> keys;
    {
        engine::Engine engine;
        app::Setup setup;
        setup.answerAgePrompt = true;
        app::StartEngine(engine, setup);
        for (int i = 0; i < kFramesToPlay; ++i) {
            engine.RunFrame({1.0f / 60.0f, false});
            if (Game* game = Game::Instance(); game && game->IsInGameplay()) break;
        }
        Inventory& inventory = Inventory::Instance();
        for (const std::string& key : inventory.SortedInventoryItems()) keys.insert({key, Kind::Integer});
        for (const std::string& key : inventory.SortedSavedDates()) keys.insert({key, Kind::Text});
        for (const std::string& key : inventory.SortedSavedStrings()) keys.insert({key, Kind::Text});
    }
    testing_support::FreshSave();  // The save store must not outlive this engine's store.
    return keys;
}

/// Every key in a store file, by the kind of the value it holds.
std::set<Key> KeysIn(const std::filesystem::path& file) {
    std::set<Key> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM kv", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            keys.insert({name, type == "integer" ? Kind::Integer : type == "real" ? Kind::Real : Kind::Text});
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return keys;
}

/// A run of playtest on the saves in `dataDir`, stopped when it takes longer than `patience`.
struct Played {
    bool played = false;
    std::string why;  ///< When it did not.
};

/// The lines of a log that report an error, and its end; the rest is the game's ordinary chatter.
std::string WhatWentWrong(const std::string& log) {
    constexpr size_t kEnd = 600;
    constexpr int kErrorLines = 6;
    std::istringstream lines(log);
    std::string line, errors;
    for (int found = 0; found < kErrorLines && std::getline(lines, line);) {
        if (line.find("error") == std::string::npos && line.find("ERROR") == std::string::npos) continue;
        errors += line + "\n";
        ++found;
    }
    return errors + "...\n" + (log.size() > kEnd ? log.substr(log.size() - kEnd) : log);
}

Played Play(const std::string& dataDir, std::chrono::seconds patience = kPatience) {
    TemporaryFolder io;
    const std::string in = io.Write("in", kScript), out = io.Path() + "/out", err = io.Path() + "/err";
    pid_t child = fork();
    if (child == 0) {
        if (!freopen(in.c_str(), "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
            !freopen(err.c_str(), "w", stderr))
            _exit(127);
        execl(WENDLE_PLAYTEST, WENDLE_PLAYTEST, "--data-dir", dataDir.c_str(), "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool finished = false;
    while (!(finished = waitpid(child, &status, WNOHANG) == child) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!finished) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    std::string output = engine::ReadWholeFile(out).value_or("");
    std::string tail = WhatWentWrong(engine::ReadWholeFile(err).value_or(""));
    if (!finished) return {false, "no end after " + std::to_string(patience.count()) + " s\n" + tail};
    if (WIFSIGNALED(status)) return {false, std::string("killed by ") + strsignal(WTERMSIG(status)) + "\n" + tail};
    if (WEXITSTATUS(status) != 0) return {false, "exit status " + std::to_string(WEXITSTATUS(status)) + "\n" + tail};
    nlohmann::json state = nlohmann::json::parse(output, nullptr, false);
    if (state.is_discarded()) return {false, "no state: " + output};
    // A world that revives on its own counts the steps of a run on from before the fall.
    if (!state["steps"].is_number() || state["steps"] < 5 || state["deathType"] != "NotDead")
        return {false, "a run not under way: " + output};
    return {true, ""};
}

/// The keys a first run writes, which include some that are registered only as play goes on.
std::set<Key> KeysAFirstRunWrites() {
    TemporaryFolder data;
    Played first = Play(data.Path());
    EXPECT_TRUE(first.played) << "a fresh save: " << first.why;
    return KeysIn(SaveFile(data.Path()));
}

std::vector<Key> EverySavedKey() {
    std::set<Key> keys = RegisteredKeys();
    for (const Key& key : KeysAFirstRunWrites())
        if (std::none_of(keys.begin(), keys.end(), [&](const Key& k) { return k.name == key.name; })) keys.insert(key);
    std::erase_if(keys, [](const Key& key) { return key.name == kAgePromptShown; });
    return {keys.begin(), keys.end()};
}

/// A save holding `value` under every one of `keys`, in a folder of its own.
class BadSave {
public:
    BadSave(const std::vector<Key>& keys, const BadValue& value) {
        const auto file = SaveFile(data.Path());
        {
            // Made by the store itself, so that its layout is the store's own.
            engine::KeyValueStore store(file);
            store.SetInt(kAgePromptShown, 1);
            store.SetFloat(VantoPrivacyPolicy::kAgeKey, 30.0f);
        }
        sqlite3* db = nullptr;
        sqlite3_stmt* put = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &put, nullptr);
        for (const Key& key : keys) {
            const Stored& stored = key.kind == Kind::Integer ? value.integer
                                   : key.kind == Kind::Text  ? value.text
                                                             : value.real;
            sqlite3_reset(put);
            sqlite3_bind_text(put, 1, key.name.data(), int(key.name.size()), SQLITE_TRANSIENT);
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::monostate>)
                        sqlite3_bind_null(put, 2);
                    else if constexpr (std::is_same_v<V, int64_t>)
                        sqlite3_bind_int64(put, 2, v);
                    else if constexpr (std::is_same_v<V, double>)
                        sqlite3_bind_double(put, 2, v);
                    else if constexpr (std::is_same_v<V, std::string>)
                        sqlite3_bind_text(put, 2, v.data(), int(v.size()), SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_blob(put, 2, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
                },
                stored);
            EXPECT_EQ(sqlite3_step(put), SQLITE_DONE) << sqlite3_errmsg(db);
        }
        sqlite3_finalize(put);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const std::string& DataDir() const { return data.Path(); }

private:
    TemporaryFolder data;
};

/// Narrows a failing set of keys down by halves to the keys that fail on their own; a set whose halves both play
/// is kept whole, since it fails only together. Gives up narrowing when the search has taken too long.
void FindCulprits(const std::vector<Key>& keys, const BadValue& value, std::chrono::steady_clock::time_point giveUp,
                  std::vector<std::string>& found) {
    auto names = [&](const std::vector<Key>& some) {
        std::string list;
        for (const Key& key : some) list += (list.empty() ? "" : ", ") + key.name;
        return list;
    };
    if (keys.size() == 1 || std::chrono::steady_clock::now() > giveUp) {
        found.push_back(keys.size() == 1 ? keys[0].name : "one of " + names(keys));
        return;
    }
    std::vector<Key> halves[2] = {{keys.begin(), keys.begin() + keys.size() / 2},
                                  {keys.begin() + keys.size() / 2, keys.end()}};
    bool played[2];
    for (int i = 0; i < 2; ++i) played[i] = Play(BadSave(halves[i], value).DataDir()).played;
    if (played[0] && played[1]) {
        found.push_back("together " + names(keys));
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (!played[i]) FindCulprits(halves[i], value, giveUp, found);
}

/// Found once for all the rows that run in one process.
const std::vector<Key>& SavedKeys() {
    static const std::vector<Key> keys = EverySavedKey();
    return keys;
}

class BadSaveValues : public testing::TestWithParam<BadValue> {};

}  // namespace

TEST_P(BadSaveValues, UnderEveryKeyLeaveTheGamePlayable) {
    const BadValue& value = GetParam();
    // The tables of the save store and a first run between them hold far more than the game's own named items.
    const std::vector<Key>& keys = SavedKeys();
    ASSERT_GT(keys.size(), 100u);
    Played run = Play(BadSave(keys, value).DataDir());
    if (run.played) return;
    std::vector<std::string> culprits;
    FindCulprits(keys, value, std::chrono::steady_clock::now() + kSearchPatience, culprits);
    std::string list;
    for (const std::string& culprit : culprits) list += "\n  " + culprit;
    FAIL() << value.name << " under every key: " << run.why << "\nunder:" << list;
}

INSTANTIATE_TEST_SUITE_P(Saves, BadSaveValues, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });
