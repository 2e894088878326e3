#include "engine/platform/store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

namespace {

// A second copy of the game may hold the file for a moment; wait for it rather than lose the write.
constexpr int kBusyTimeoutMs = 5000;
constexpr const char* kDamagedSuffix = ".damaged-";

// The log is copied back into the file once it holds this many pages, as SQLite itself would.
constexpr int kCheckpointPages = 1000;

// The one table. A file whose table of that name is laid out otherwise was not written by this store.
constexpr const char* kTable = "kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const std::string kSchema = std::string("CREATE TABLE IF NOT EXISTS ") + kTable;
// How the database itself records the table it was given.
const std::string kRecordedSchema = std::string("table:CREATE TABLE ") + kTable;
constexpr const char* kFindSchema =
    "SELECT group_concat(type || ':' || ifnull(sql, ''), ';') FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE";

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
int Exec(sqlite3* db, const std::string& sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstValue && firstValue->empty() && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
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

/// What went wrong, in SQLite's words and, where a call to the system failed, in the system's.
std::string Reason(sqlite3* db, int rc) {
    if (!db) return sqlite3_errstr(rc);
    std::string why = sqlite3_errmsg(db);
    int primary = rc & 0xFF;
    bool system = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                  primary == SQLITE_READONLY || primary == SQLITE_PERM;
    if (int error = sqlite3_system_errno(db); system && error) why += std::string(": ") + std::strerror(error);
    return why;
}

/// Why the system will not let the file, or the folder that must hold its log beside it, be written; empty when it
/// would.
std::string WhyUnwritable(const std::filesystem::path& file) {
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) return std::strerror(errno);
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK) != 0) return std::string(std::strerror(errno)) + " in its folder";
    return {};
}

/// Whether the database holds the store's own table, or none yet; anything else is some other program's file.
bool HasOwnLayout(sqlite3* db, int& rc) {
    std::string found;
    rc = Exec(db, kFindSchema, &found);
    return rc == SQLITE_OK && (found.empty() || found == kRecordedSchema);
}

std::string SetAsideName(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += kDamagedSuffix + UtcStamp();
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += kDamagedSuffix + UtcStamp() + "-" + std::to_string(n);
    }
    return aside.string();
}

/// The file as a URI, with these options.
std::string Uri(const std::filesystem::path& file, const char* query) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    std::string uri = "file:";
    for (unsigned char c : (ec ? file : absolute).string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
            c == '-' || c == '_' || c == '~')
            uri += char(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + query;
}

/// Reads the write-ahead log as SQLite does when it takes the log up after a crash, to learn whether that will
/// silently drop commits: SQLite keeps the frames up to the first one that fails its checksum and forgets the rest.
/// A kill can leave at most one torn frame, the last one written, whose write never returned; finished commits
/// after a bad frame, or a whole commit frame at the end of the log that does not check, mean the log was damaged.
class LogReader {
public:
    /// What was lost, in a few words; empty when every finished commit in the log will be read.
    static std::string LostCommits(const std::filesystem::path& log, uint32_t databasePageSize) {
        std::ifstream in(log, std::ios::binary);
        std::array<uint8_t, kHeaderBytes> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes)) return {};
        LogReader reader(header);
        if (!reader.headerIntact) {
            // SQLite ignores a log whose header does not check, with every commit in it.
            reader.pageSize = databasePageSize;
            reader.salts = {};
        }
        return reader.Walk(in);
    }

private:
    static constexpr size_t kHeaderBytes = 32;
    static constexpr size_t kFrameHeaderBytes = 24;
    static constexpr uint32_t kMagic = 0x377f0682;
    static constexpr uint32_t kVersion = 3007000;

    explicit LogReader(const std::array<uint8_t, kHeaderBytes>& h) {
        uint32_t magic = BigEndian(&h[0]);
        bigEndianSums = (magic & 1) != 0;
        pageSize = BigEndian(&h[8]);
        salts = {BigEndian(&h[16]), BigEndian(&h[20])};
        Sum(h.data(), 24);
        headerIntact = (magic & ~1u) == kMagic && BigEndian(&h[4]) == kVersion && pageSize >= 512 &&
                       pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 && sums[0] == BigEndian(&h[24]) &&
                       sums[1] == BigEndian(&h[28]);
    }

    std::string Walk(std::ifstream& in) {
        if (pageSize < 512 || pageSize > 65536) return {};
        std::vector<uint8_t> frame(kFrameHeaderBytes + pageSize);
        bool stopped = !headerIntact;  // Where SQLite stops reading the log.
        bool stoppedAtOurCommit = false;
        size_t index = 0, stoppedAt = 0;
        while (in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size()))) {
            ++index;
            uint32_t page = BigEndian(&frame[0]);
            bool commit = BigEndian(&frame[4]) != 0;
            std::array<uint32_t, 2> frameSalts = {BigEndian(&frame[8]), BigEndian(&frame[12])};
            // Without a header, the first frame says which log the frames belong to.
            if (index == 1 && !headerIntact) salts = frameSalts;
            bool ours = frameSalts == salts;
            if (!stopped) {
                if (ours) {
                    Sum(frame.data(), 8);
                    Sum(frame.data() + kFrameHeaderBytes, pageSize);
                    if (page != 0 && sums[0] == BigEndian(&frame[16]) && sums[1] == BigEndian(&frame[20])) continue;
                }
                // Frames of an older log may follow a newer one's end; they are no loss.
                stopped = true;
                stoppedAt = index;
                stoppedAtOurCommit = ours && commit;
                continue;
            }
            if (ours && commit) return headerIntact ? "a damaged frame hides later commits" : "its header is damaged";
        }
        // A kill between writing a frame's header and its page leaves it torn, but it cannot leave a whole frame at
        // the very end of the log: that one was written in full and damaged since.
        if (stoppedAtOurCommit && stoppedAt == index) return "its last commit is damaged";
        return {};
    }

    uint32_t Word(const uint8_t* p) const {
        return bigEndianSums ? BigEndian(p)
                             : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    static uint32_t BigEndian(const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    void Sum(const uint8_t* p, size_t n) {
        for (size_t i = 0; i + 8 <= n; i += 8) {
            sums[0] += Word(p + i) + sums[1];
            sums[1] += Word(p + i + 4) + sums[0];
        }
    }

    bool bigEndianSums = false;
    bool headerIntact = false;
    uint32_t pageSize = 0;
    std::array<uint32_t, 2> salts{};
    std::array<uint32_t, 2> sums{};
};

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
            std::string unread = OpenInMemory();
            Log::Warning("saves cannot be written to {} ({}); the game plays on but keeps them only until it closes{}",
                         file.string(), why, unread);
        }
    }
    ~Database() {
        EndBatch();
        Close();
    }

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
        JoinBatch();
        sqlite3_stmt* s = set.Use(key);
        bind(s);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        Finish(rc, "write");
    }
    void Delete(std::string_view key) {
        JoinBatch();
        Finish(sqlite3_step(remove.Use(key)), "delete");
    }
    void DeleteAll() {
        JoinBatch();
        Finish(sqlite3_step(removeAll.Use()), "delete");
    }

    void BeginBatch() { batching = true; }
    void EndBatch() {
        batching = false;
        if (!inTransaction) return;
        inTransaction = false;
        // A failed write may have rolled the transaction back already; then there is nothing left to commit.
        if (!db || sqlite3_get_autocommit(db)) return;
        int rc = sqlite3_step(commit.Use());
        if (rc == SQLITE_DONE) return;
        sqlite3_step(rollback.Use());
        Failed(rc, "write");
    }

private:
    Opened OpenFile(std::string& why) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            why = ec.message();
            return Opened::Unwritable;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
            why = WhyUnwritable(file);
            if (why.empty()) why = "the file is read-only";
            Close();
            return Opened::Unwritable;
        }
        if (rc != SQLITE_OK) return Refused(rc, why);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Another program's database, or one whose table was changed by hand: the store's statements do not fit
        // it. Looked at before anything is written, so that the file is set aside as it was found.
        if (!HasOwnLayout(db, rc)) {
            if (rc != SQLITE_OK) return Refused(rc, why);
            why = "its table kv is not laid out as this game lays it out";
            Close();
            return Opened::Damaged;
        }
        // Before the first write, which would start the log afresh over what it held.
        CheckLog();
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
        why = Reason(db, rc);
        int primary = rc & 0xFF;
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) {
            if (std::string denied = WhyUnwritable(file); !denied.empty()) why = denied;
        }
        Close();
        return IsDamage(rc) ? Opened::Damaged : Opened::Unwritable;
    }

    int Prepare() {
        get = Statement(db, "SELECT value FROM kv WHERE key = ?1");
        set = Statement(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        remove = Statement(db, "DELETE FROM kv WHERE key = ?1");
        removeAll = Statement(db, "DELETE FROM kv");
        begin = Statement(db, "BEGIN IMMEDIATE");
        commit = Statement(db, "COMMIT");
        rollback = Statement(db, "ROLLBACK");
        bool ready = get.Ready() && set.Ready() && remove.Ready() && removeAll.Ready() && begin.Ready() &&
                     commit.Ready() && rollback.Ready();
        return ready ? SQLITE_OK : sqlite3_errcode(db);
    }

    /// Says once when the log left by a crash holds commits that SQLite will drop, keeps a copy of it beside the
    /// file, and empties it.
    void CheckLog() {
        std::filesystem::path log = file;
        log += "-wal";
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(log, ec);
        if (ec || size == 0) return;
        std::string pageSize;
        if (Exec(db, "PRAGMA page_size", &pageSize) != SQLITE_OK) return;
        // Writers wait while the log is read, so that a second copy of the game is never caught in the middle
        // of a frame.
        if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return;
        std::string lost = LogReader::LostCommits(log, uint32_t(std::strtoul(pageSize.c_str(), nullptr, 10)));
        Exec(db, "ROLLBACK");
        if (lost.empty()) return;
        std::string aside = SetAsideName(log);
        std::filesystem::copy_file(log, aside, ec);
        // The log is emptied into the file: left as it is, the next writes would land in front of the damaged
        // frames and they would be found again at the next start.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        Log::Warning(
            "the newest saves in {} were lost, since its log is damaged ({}){}; the game goes on from the "
            "saves before them",
            file.string(), lost, ec ? std::string() : "; the log was copied to " + aside);
    }

    /// Moves the damaged file and its log beside it, then opens a new one in its place.
    Opened StartAfresh(const std::string& why) {
        std::filesystem::path aside = SetAsideName(file);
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

    /// A store that lasts until the game closes, holding what could still be read from the file, which is never
    /// written. Returns a note on what could not be read, for the warning.
    std::string OpenInMemory() {
        Close();
        inMemory = true;
        sqlite3_open(":memory:", &db);
        std::string unread;
        std::error_code ec;
        if (!file.empty() && std::filesystem::exists(file, ec) && !CopyIn(file.string(), SQLITE_OPEN_READONLY)) {
            // Without the right to write the index of its log, or the room to, SQLite will not read a file that
            // keeps a log. It will read the log without writing the index where the index is there already (an
            // option of its own), and it will read the file alone as it lies, writing nothing at all.
            std::filesystem::path log = file;
            log += "-wal";
            if (CopyIn(Uri(file, "mode=ro&readonly_shm=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
                // Read in full.
            } else if (!CopyIn(Uri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
                unread = "; what they held could not be read";
            } else if (std::filesystem::file_size(log, ec) > 0 && !ec) {
                unread = fmt::format("; the newest of them, in {}, could not be read", log.string());
            }
        }
        int rc = SQLITE_OK;
        if (!HasOwnLayout(db, rc) || Exec(db, kSchema) != SQLITE_OK || Prepare() != SQLITE_OK) {
            // What was copied is unusable: start empty.
            if (unread.empty()) unread = "; what they held is not the game's and was left out";
            Close();
            sqlite3_open(":memory:", &db);
            Exec(db, kSchema);
            Prepare();
        }
        return unread;
    }

    /// Copies the database `name` names into the one in memory; on failure, leaves that one empty.
    bool CopyIn(const std::string& name, int flags) {
        sqlite3* from = nullptr;
        bool done = false;
        if (sqlite3_open_v2(name.c_str(), &from, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(from, kBusyTimeoutMs);
            if (sqlite3_backup* copy = sqlite3_backup_init(db, "main", from, "main")) {
                done = sqlite3_backup_step(copy, -1) == SQLITE_DONE;
                done = sqlite3_backup_finish(copy) == SQLITE_OK && done;
            }
        }
        sqlite3_close(from);
        if (!done) {
            sqlite3_close(db);
            sqlite3_open(":memory:", &db);
        }
        return done;
    }

    void Finish(int rc, const char* what) {
        if (rc != SQLITE_DONE) Failed(rc, what);
    }

    void Failed(int rc, const char* what) {
        std::string why = Reason(db, rc);
        if (IsDamage(rc) && !inMemory) {
            Close();
            if (StartAfresh(why) == Opened::Unwritable) OpenInMemory();
            return;
        }
        if (warnedFailure) return;
        warnedFailure = true;
        Log::Warning("could not {} the saves in {} ({})", what, file.string(), why);
    }

    /// Inside a batch, the first write opens the transaction that the batch's end commits: one commit, and one
    /// pass over the log, for all of them. Taking the write lock at once keeps a second copy of the game from
    /// slipping a write in between.
    void JoinBatch() {
        if (!batching || inTransaction || !db) return;
        inTransaction = sqlite3_step(begin.Use()) == SQLITE_DONE;
    }

    void Close() {
        inTransaction = false;
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
        checkpointer.reset();
        get = {};
        set = {};
        remove = {};
        removeAll = {};
        begin = {};
        commit = {};
        rollback = {};
        sqlite3_close(db);
        db = nullptr;
    }

    std::filesystem::path file;
    sqlite3* db = nullptr;
    std::unique_ptr<Checkpointer> checkpointer;
    Statement get, set, remove, removeAll, begin, commit, rollback;
    bool inMemory = false;
    bool warnedFailure = false;
    bool batching = false;
    bool inTransaction = false;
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
        if (sqlite3_column_type(s, 0) != SQLITE_FLOAT) return;
        // A real beyond a float's range reads as the largest float of its sign; converted as it is, it would be
        // undefined.
        constexpr double kLargest = std::numeric_limits<float>::max();
        double v = sqlite3_column_double(s, 0);
        result = float(std::isinf(v) ? v : std::clamp(v, -kLargest, kLargest));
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

void KeyValueStore::BeginBatch() { db->BeginBatch(); }

void KeyValueStore::EndBatch() { db->EndBatch(); }

void KeyValueStore::DeleteAll() { db->DeleteAll(); }

}  // namespace engine
