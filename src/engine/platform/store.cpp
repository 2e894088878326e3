#include "engine/platform/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

namespace {

// A second copy of the game may hold the file for a moment; wait for it rather than lose the write.
constexpr int kBusyTimeoutMs = 5000;
constexpr const char* kDamagedSuffix = ".damaged-";

// The log is copied back into the file once it holds this many pages, as SQLite itself would.
constexpr int kCheckpointPages = 1000;

const char* const kSchema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

bool IsDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// One prepared statement, reset after each use.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(Statement&& o) noexcept : stmt(std::exchange(o.stmt, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt, o.stmt);
        return *this;
    }

    sqlite3_stmt* Use(std::string_view key) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        return stmt;
    }
    sqlite3_stmt* Use() {
        sqlite3_reset(stmt);
        return stmt;
    }
    bool Ready() const { return stmt != nullptr; }

private:
    sqlite3_stmt* stmt = nullptr;
};

/// Runs `sql`; the first text column of the first row goes to `firstValue` if given.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstValue && firstValue->empty() && sqlite3_column_type(stmt, 0) == SQLITE_TEXT)
            *firstValue = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

enum class Opened { Ok, Damaged, Unwritable };

/// Copies the write-ahead log back into the database file on a thread of its own. Done on the writer's thread, the
/// copy waits for the disk and stalls a frame of play by tens of milliseconds; a passive copy on a second
/// connection never blocks the writer.
class Checkpointer {
public:
    explicit Checkpointer(std::filesystem::path file) : file(std::move(file)), worker([this] { Run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Called by SQLite after each commit on the writer's connection.
    static int AfterCommit(void* self, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) static_cast<Checkpointer*>(self)->Request();
        return SQLITE_OK;
    }

private:
    void Request() {
        {
            std::lock_guard lock(mutex);
            requested = true;
        }
        wake.notify_one();
    }

    void Run() {
        sqlite3* db = nullptr;
        // A connection learns that the file keeps a log only once it has read the file.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            Exec(db, "PRAGMA schema_version") != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return requested || stopping; });
            if (stopping) break;
            requested = false;
            lock.unlock();
            // A failed or partial copy is simply tried again after a later commit.
            if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        sqlite3_close(db);
    }

    std::filesystem::path file;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    std::thread worker;  // Last: it starts at once and uses the members above.
};

}  // namespace

class KeyValueStore::Database {
public:
    explicit Database(const std::filesystem::path& file) : file(file) {
        if (file.empty()) {
            // No file asked for: a store for this run only, which is nothing to warn about.
            OpenInMemory();
            return;
        }
        std::string why;
        Opened result = OpenFile(why);
        if (result == Opened::Damaged) result = StartAfresh(why);
        if (result == Opened::Unwritable) {
            Log::Warning("saves cannot be written to {} ({}); the game plays on but keeps them only until it closes",
                         file.string(), why);
            OpenInMemory();
        }
    }
    ~Database() { Close(); }

    bool InMemory() const { return inMemory; }

    /// Hands the stored value's column to `take`; false when there is none. The read ends before it returns, so
    /// that no snapshot is held between calls and another copy's writes show at once.
    template <class Take>
    bool Read(std::string_view key, Take take) {
        sqlite3_stmt* s = get.Use(key);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) take(s);
        sqlite3_reset(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed(rc, "read");
        return rc == SQLITE_ROW;
    }

    template <class Bind>
    void Write(std::string_view key, Bind bind) {
        sqlite3_stmt* s = set.Use(key);
        bind(s);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        Finish(rc, "write");
    }
    void Delete(std::string_view key) { Finish(sqlite3_step(remove.Use(key)), "delete"); }
    void DeleteAll() { Finish(sqlite3_step(removeAll.Use()), "delete"); }

private:
    Opened OpenFile(std::string& why) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            why = ec.message();
            return Opened::Unwritable;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
        if (rc != SQLITE_OK) return Refused(rc, why);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        std::string mode;
        rc = Exec(db, "PRAGMA journal_mode=WAL", &mode);
        if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_CANTOPEN;
        // NORMAL in a write-ahead log still has every finished write in the file when the process dies; only a
        // power cut can lose the last few, and even then nothing is damaged.
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
        std::string check;
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA quick_check", &check);
        if (rc == SQLITE_OK && check != "ok") {
            why = check;
            Close();
            return Opened::Damaged;
        }
        if (rc == SQLITE_OK) rc = Exec(db, kSchema);
        if (rc == SQLITE_OK) rc = Prepare();
        if (rc != SQLITE_OK) return Refused(rc, why);
        // Replaces SQLite's own checkpoint after a commit, which would run on this thread.
        checkpointer = std::make_unique<Checkpointer>(file);
        sqlite3_wal_hook(db, &Checkpointer::AfterCommit, checkpointer.get());
        return Opened::Ok;
    }

    Opened Refused(int rc, std::string& why) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        Close();
        return IsDamage(rc) ? Opened::Damaged : Opened::Unwritable;
    }

    int Prepare() {
        get = Statement(db, "SELECT value FROM kv WHERE key = ?1");
        set = Statement(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        remove = Statement(db, "DELETE FROM kv WHERE key = ?1");
        removeAll = Statement(db, "DELETE FROM kv");
        bool ready = get.Ready() && set.Ready() && remove.Ready() && removeAll.Ready();
        return ready ? SQLITE_OK : sqlite3_errcode(db);
    }

    /// Moves the damaged file and its log beside it, then opens a new one in its place.
    Opened StartAfresh(const std::string& why) {
        std::filesystem::path aside = file;
        aside += kDamagedSuffix + UtcStamp();
        for (int n = 2; std::filesystem::exists(aside); ++n) {
            aside = file;
            aside += kDamagedSuffix + UtcStamp() + "-" + std::to_string(n);
        }
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::Warning(
                "the saves in {} are damaged ({}) and cannot be moved aside ({}); the game plays on but keeps "
                "them only until it closes",
                file.string(), why, ec.message());
            OpenInMemory();
            return Opened::Ok;
        }
        for (const char* part : {"-wal", "-shm"}) {
            std::filesystem::path from = file, to = aside;
            from += part;
            to += part;
            std::filesystem::rename(from, to, ec);
        }
        Log::Warning("the saves in {} were damaged ({}); they were moved to {} and the game starts afresh",
                     file.string(), why, aside.string());
        std::string again;
        Opened result = OpenFile(again);
        return result == Opened::Damaged ? Opened::Unwritable : result;
    }

    /// A store that lasts until the game closes, holding what could still be read from the file.
    void OpenInMemory() {
        Close();
        inMemory = true;
        sqlite3_open(":memory:", &db);
        sqlite3* old = nullptr;
        if (sqlite3_open_v2(file.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            if (sqlite3_backup* copy = sqlite3_backup_init(db, "main", old, "main")) {
                sqlite3_backup_step(copy, -1);
                sqlite3_backup_finish(copy);
            }
        }
        sqlite3_close(old);
        if (Exec(db, kSchema) != SQLITE_OK) {
            // What was copied is unusable: start empty.
            sqlite3_close(db);
            sqlite3_open(":memory:", &db);
            Exec(db, kSchema);
        }
        Prepare();
    }

    void Finish(int rc, const char* what) {
        if (rc != SQLITE_DONE) Failed(rc, what);
    }

    void Failed(int rc, const char* what) {
        std::string why = sqlite3_errmsg(db);
        if (IsDamage(rc) && !inMemory) {
            Close();
            if (StartAfresh(why) == Opened::Unwritable) OpenInMemory();
            return;
        }
        if (warnedFailure) return;
        warnedFailure = true;
        Log::Warning("could not {} the saves in {} ({})", what, file.string(), why);
    }

    void Close() {
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
        checkpointer.reset();
        get = {};
        set = {};
        remove = {};
        removeAll = {};
        sqlite3_close(db);
        db = nullptr;
    }

    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::unique_ptr<Checkpointer> checkpointer;
    Statement get, set, remove, removeAll;
    bool inMemory = false;
    bool warnedFailure = false;
};

KeyValueStore::KeyValueStore(std::filesystem::path path)
    : file(std::move(path)), db(std::make_unique<Database>(file)) {}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::InMemory() const { return db->InMemory(); }

bool KeyValueStore::Has(std::string_view key) const {
    return db->Read(key, [](sqlite3_stmt*) {});
}

std::optional<int> KeyValueStore::FindInt(std::string_view key) const {
    std::optional<int> result;
    db->Read(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(s, 0);
        result = int(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    });
    return result;
}

std::optional<float> KeyValueStore::FindFloat(std::string_view key) const {
    std::optional<float> result;
    db->Read(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) result = float(sqlite3_column_double(s, 0));
    });
    return result;
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
    std::optional<std::string> result;
    db->Read(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result = std::string(text, size_t(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const { return FindInt(key).value_or(fallback); }

float KeyValueStore::GetFloat(std::string_view key, float fallback) const { return FindFloat(key).value_or(fallback); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> found = FindString(key);
    return found ? *found : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    db->Write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    db->Write(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, double(value)); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    db->Write(key,
              [value](sqlite3_stmt* s) { sqlite3_bind_text(s, 2, value.data(), int(value.size()), SQLITE_TRANSIENT); });
}

void KeyValueStore::Delete(std::string_view key) { db->Delete(key); }

void KeyValueStore::DeleteAll() { db->DeleteAll(); }

}  // namespace engine
