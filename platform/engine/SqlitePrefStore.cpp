#include "platform/engine/SqlitePrefStore.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using Changes = std::map<std::string, std::optional<PrefValue>, std::less<>>;

// Written into the file header so a store is told apart from any other SQLite file ("CSWY").
constexpr std::int64_t kApplicationId = 0x43535759;
constexpr std::int64_t kSchemaVersion = 1;
// Only a second copy of the game writes here; wait a little for it rather than fail at once.
constexpr int kBusyTimeoutMs = 200;

// Type codes on disk. Never renumber: old stores keep them.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Every statement is fixed text; keys and values only ever travel as bound parameters.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSetApplicationId = "PRAGMA application_id = 1129535321";
constexpr const char* kSetSchemaVersion = "PRAGMA user_version = 1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
// The store's own bookkeeping: which store a file is ("id", random, set once) and how many
// flushes it has taken ("flushes"). Every flush counts itself, so every write-ahead log carries
// the store's id and count, and a log that belongs to another store, or is older than the
// file, is told apart from the store's own.
constexpr const char* kCreateMeta =
    "CREATE TABLE IF NOT EXISTS store_meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kSeedMeta =
    "INSERT OR IGNORE INTO store_meta(name, value) VALUES('id', random()), ('flushes', 0)";
constexpr const char* kCountFlush = "UPDATE store_meta SET value = value + 1 WHERE name = 'flushes'";
constexpr const char* kSelectId = "SELECT value FROM store_meta WHERE name = 'id'";
constexpr const char* kSelectFlushes = "SELECT value FROM store_meta WHERE name = 'flushes'";
static_assert(kApplicationId == 1129535321, "kSetApplicationId must spell the same number");
static_assert(kSchemaVersion == 1, "kSetSchemaVersion must spell the same number");

// The companions SQLite keeps beside a database; they travel with it when it is moved aside.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// Why an open did not give a store. `damaged` separates "this file is not a store" (move it
// aside) from "we cannot get at it right now" (busy, permissions, I/O): those are left alone.
struct Problem {
    bool damaged = false;
    std::string reason;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int code) {
    std::string message = sqlite3_errmsg(db);
    std::string_view generic = sqlite3_errstr(code);
    return message == generic ? message : message + " (" + std::string(generic) + ")";
}

Problem FromSqlite(sqlite3* db, int code) { return {IsDamage(code), Describe(db, code)}; }

Statement Prepare(sqlite3* db, const char* sql, unsigned flags, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    return Statement(raw);
}

// Runs a fixed statement to the end; answers the SQLite code of the first failure.
int Run(sqlite3* db, const char* sql) {
    int code = SQLITE_OK;
    Statement statement = Prepare(db, sql, 0, code);
    if (code != SQLITE_OK) {
        return code;
    }
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Runs a fixed statement whose first row holds one value of interest, and hands that row's
// first column to `read`.
template <class Read>
std::optional<Problem> QueryFirst(sqlite3* db, const char* sql, Read read) {
    int code = SQLITE_OK;
    Statement statement = Prepare(db, sql, 0, code);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement.get());
    }
    if (code != SQLITE_ROW) {
        return FromSqlite(db, code == SQLITE_DONE ? SQLITE_ERROR : code);
    }
    read(statement.get());
    return std::nullopt;
}

std::optional<Problem> QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    return QueryFirst(db, sql, [&](sqlite3_stmt* st) { out = sqlite3_column_int64(st, 0); });
}

std::optional<Problem> QueryText(sqlite3* db, const char* sql, std::string& out) {
    return QueryFirst(db, sql, [&](sqlite3_stmt* st) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out = text != nullptr ? text : "";
    });
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Our table exactly: key (the primary key), type, value, in that order.
std::optional<Problem> CheckTableShape(sqlite3* db) {
    int code = SQLITE_OK;
    Statement statement =
        Prepare(db, "SELECT name, pk, upper(type) FROM pragma_table_info('prefs') ORDER BY cid", 0, code);
    if (code != SQLITE_OK) {
        return FromSqlite(db, code);
    }
    std::vector<std::pair<std::string, int>> columns;
    std::vector<std::string> types;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        columns.emplace_back(ColumnString(statement.get(), 0), sqlite3_column_int(statement.get(), 1));
        types.push_back(ColumnString(statement.get(), 2));
    }
    if (code != SQLITE_DONE) {
        return FromSqlite(db, code);
    }
    if (columns.empty()) {
        return Problem{true, "it has no prefs table"};
    }
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"type", 0}, {"value", 0}};
    if (columns != expected) {
        return Problem{true, "its prefs table has columns of another shape"};
    }
    // Declared types decide how SQLite converts what we write: other ones would lose writes.
    if (types != std::vector<std::string>{"TEXT", "INTEGER", ""}) {
        return Problem{true, "its prefs table declares columns of other types"};
    }
    return std::nullopt;
}

std::optional<Problem> QuickCheck(sqlite3* db) {
    std::string verdict;
    if (auto problem = QueryText(db, "PRAGMA quick_check", verdict)) {
        return problem;
    }
    if (verdict != "ok") {
        // The verdict spans lines; the log wants one.
        for (char& c : verdict) {
            c = c == '\n' ? ' ' : c;
        }
        return Problem{true, "its integrity check failed: " + verdict};
    }
    return std::nullopt;
}

// Decides whether an opened file is our store, and turns an empty file into one.
std::optional<Problem> VerifyOrCreate(sqlite3* db) {
    std::int64_t applicationId = 0;
    std::int64_t objects = 0;
    if (auto problem = QueryInt(db, "PRAGMA application_id", applicationId)) {
        return problem;
    }
    if (auto problem = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects)) {
        return problem;
    }
    if (objects == 0 && (applicationId == 0 || applicationId == kApplicationId)) {
        // A new or zero-length file. One transaction, so a kill leaves it empty, never half made.
        int code = SQLITE_OK;
        for (const char* sql : {"BEGIN IMMEDIATE", kCreateTable, kCreateMeta, kSeedMeta, kSetApplicationId,
                                kSetSchemaVersion, "COMMIT"}) {
            code = Run(db, sql);
            if (code != SQLITE_OK) {
                break;
            }
        }
        if (code != SQLITE_OK) {
            Problem problem = FromSqlite(db, code);
            if (sqlite3_get_autocommit(db) == 0) {
                Run(db, "ROLLBACK");
            }
            return problem;
        }
        return std::nullopt;
    }
    if (applicationId != kApplicationId) {
        return Problem{true, "it is a database of another program (application id " +
                                 std::to_string(applicationId) + ")"};
    }
    std::int64_t version = 0;
    if (auto problem = QueryInt(db, "PRAGMA user_version", version)) {
        return problem;
    }
    if (version != kSchemaVersion) {
        return Problem{true, "it has unknown store version " + std::to_string(version)};
    }
    if (auto problem = CheckTableShape(db)) {
        return problem;
    }
    if (auto problem = QuickCheck(db)) {
        return problem;
    }
    // Stores made before the bookkeeping get it now; an up-to-date one changes nothing here.
    for (const char* sql : {"BEGIN IMMEDIATE", kCreateMeta, kSeedMeta, "COMMIT"}) {
        if (int code = Run(db, sql); code != SQLITE_OK) {
            Problem problem = FromSqlite(db, code);
            if (sqlite3_get_autocommit(db) == 0) {
                Run(db, "ROLLBACK");
            }
            // A store_meta table of another shape is a file we do not understand.
            if ((code & 0xff) == SQLITE_ERROR) {
                problem = {true, "its store_meta table cannot be used: " + problem.reason};
            }
            return problem;
        }
    }
    return std::nullopt;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

std::optional<std::uintmax_t> FileSize(const fs::path& path) {
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    return error ? std::nullopt : std::optional<std::uintmax_t>(size);
}

bool StartsAsDatabase(const fs::path& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char head[sizeof kMagic] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return true;  // unreadable: SQLite says why
    }
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Which store one state of a file is, by its own bookkeeping.
struct Lineage {
    enum class Kind {
        Known,      // id and flush count read
        NotOurs,    // readable as far as SQLite goes, but without our bookkeeping, or damaged
        Uncertain,  // could not look (I/O, memory, a lock): no verdict
    };
    Kind kind = Kind::Uncertain;
    std::int64_t id = 0;
    std::int64_t flushes = 0;
};

Lineage ReadLineage(const fs::path& file) {
    auto verdict = [](int code) {
        const int primary = code & 0xff;
        return IsDamage(code) || primary == SQLITE_ERROR ? Lineage{Lineage::Kind::NotOurs}
                                                         : Lineage{Lineage::Kind::Uncertain};
    };
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database db(raw);
    if (code != SQLITE_OK) {
        return verdict(code);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // A look only: closing must not fold the log into the file.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Lineage lineage{Lineage::Kind::Known};
    for (auto [sql, out] : {std::pair{kSelectId, &lineage.id}, std::pair{kSelectFlushes, &lineage.flushes}}) {
        Statement statement = Prepare(db.get(), sql, 0, code);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement.get());
        }
        if (code == SQLITE_DONE) {
            return {Lineage::Kind::NotOurs};  // no such row: not kept by this store
        }
        if (code != SQLITE_ROW) {
            return verdict(code);
        }
        *out = sqlite3_column_int64(statement.get(), 0);
    }
    return lineage;
}

// A private folder for copies of a store, gone with this object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "castaway-store-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            fs::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Why the write-ahead log beside the store at `path` is not the store's own, or nothing when it
// is (or when we cannot tell: then SQLite replays it, as a log after a kill must be). Only
// copies are opened, so neither file changes here. The file alone and the file with the log
// replayed must be the same store, and the log must not take it back to fewer flushes.
std::optional<std::string> ForeignLog(const fs::path& path) {
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        return std::nullopt;
    }
    const fs::path alone = scratch.path() / "alone.db";
    const fs::path replayed = scratch.path() / "replayed.db";
    std::error_code error;
    fs::copy_file(path, alone, error);
    if (!error) {
        fs::copy_file(path, replayed, error);
    }
    if (!error) {
        fs::copy_file(WithSuffix(path, "-wal"), WithSuffix(replayed, "-wal"), error);
    }
    if (error) {
        return std::nullopt;
    }
    const Lineage file = ReadLineage(alone);
    if (file.kind != Lineage::Kind::Known) {
        // An older store without the bookkeeping, or one a kill left mid-checkpoint: trust the log.
        return std::nullopt;
    }
    const Lineage withLog = ReadLineage(replayed);
    switch (withLog.kind) {
        case Lineage::Kind::Uncertain:
            return std::nullopt;
        case Lineage::Kind::NotOurs:
            return std::string("replayed, it leaves no store of ours");
        case Lineage::Kind::Known:
            break;
    }
    if (withLog.id != file.id) {
        return std::string("it was written for another store");
    }
    if (withLog.flushes < file.flushes) {
        return "it is older than the store (" + std::to_string(withLog.flushes) + " flushes against " +
               std::to_string(file.flushes) + ")";
    }
    return std::nullopt;
}

// Moves the log (and its index) beside `path` to the first free "<path>-wal.foreign-<n>"; the
// place it went, or nothing (with `error`).
std::optional<fs::path> SetLogAside(const fs::path& path, std::string& error) {
    constexpr int kMaxAttempts = 10000;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const std::string tail = ".foreign-" + std::to_string(n);
        const fs::path log = WithSuffix(WithSuffix(path, "-wal"), tail);
        const fs::path index = WithSuffix(WithSuffix(path, "-shm"), tail);
        std::error_code code;
        if (fs::exists(fs::symlink_status(log, code)) || fs::exists(fs::symlink_status(index, code))) {
            continue;
        }
        fs::rename(WithSuffix(path, "-wal"), log, code);
        if (code) {
            error = "cannot move it: " + code.message();
            return std::nullopt;
        }
        // The index only describes the log; it goes with it (a missing one is rebuilt).
        fs::rename(WithSuffix(path, "-shm"), index, code);
        return log;
    }
    error = "every name up to .foreign-" + std::to_string(kMaxAttempts) + " is taken";
    return std::nullopt;
}

class SqlitePrefStore final : public PrefStore {
public:
    struct Opened {
        std::unique_ptr<SqlitePrefStore> store;
        Problem problem;
    };

    static Opened Open(const fs::path& path, Log& log, PrefSync sync) {
        std::error_code error;
        // Only a regular file is ever ours to open, or to move aside: a folder, a device, a
        // pipe or a link is refused and left exactly where it is.
        fs::file_status status = fs::symlink_status(path, error);
        if (fs::is_symlink(status)) {
            return {nullptr, {false, "it is a symbolic link, not a store file"}};
        }
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            return {nullptr,
                    {false, fs::is_directory(status) ? "it is a folder, not a store file"
                                                     : "it is a device, pipe or socket, not a store file"}};
        }
        // SQLite takes a file too short for its header for an empty one, and would then delete
        // the log beside it: anything that does not start as a database is not ours.
        if (fs::exists(status) && FileSize(path).value_or(0) > 0 && !StartsAsDatabase(path)) {
            return {nullptr, {true, "it is not a SQLite database"}};
        }

        // SQLite would delete a log beside an empty database file; such a pair is not ours to clear.
        if (fs::exists(status) && FileSize(path) == 0 && FileSize(WithSuffix(path, "-wal")).value_or(0) > 0) {
            return {nullptr, {true, "it is empty but has a write-ahead log beside it"}};
        }

        // A log left beside the file is replayed into it on open: only the store's own may be.
        if (fs::exists(status) && FileSize(WithSuffix(path, "-wal")).value_or(0) > 0) {
            if (std::optional<std::string> why = ForeignLog(path)) {
                std::string error;
                if (std::optional<fs::path> movedTo = SetLogAside(path, error)) {
                    log.Warning("Preference store " + path.string() +
                                ": the write-ahead log beside it is not its own (" + *why +
                                "); moved it to " + movedTo->string() + " and kept the store as it was");
                } else {
                    return {nullptr,
                            {false, "the write-ahead log beside it is not its own (" + *why +
                                        ") and could not be moved aside (" + error + ")"}};
                }
            }
        }

        sqlite3* raw = nullptr;
        int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db(raw);
        if (code != SQLITE_OK) {
            if (!db) {
                return {nullptr, {false, "out of memory"}};
            }
            return {nullptr, FromSqlite(db.get(), code)};
        }
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        // Until the file has passed every check, closing must not checkpoint a WAL into it:
        // a file we end up moving aside keeps exactly the bytes it had.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        if (auto problem = VerifyOrCreate(db.get())) {
            return {nullptr, *problem};
        }
        std::string mode;
        if (auto problem = QueryText(db.get(), "PRAGMA journal_mode = WAL", mode)) {
            return {nullptr, *problem};
        }
        if (mode != "wal") {
            log.Warning("Preference store " + path.string() + ": the WAL journal is unavailable here (" +
                        mode + " journal in use)");
        }
        code = Run(db.get(),
                   sync == PrefSync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        if (code != SQLITE_OK) {
            return {nullptr, FromSqlite(db.get(), code)};
        }

        auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, log, std::move(db)));
        if (auto problem = store->PrepareStatements()) {
            return {nullptr, *problem};
        }
        if (auto problem = store->LoadRows()) {
            return {nullptr, *problem};
        }
        sqlite3_db_config(store->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (mode == "wal") {
            // Checkpoints copy the log into the file and sync the disk: a thread of the store's
            // own does them, so a save on the game thread never waits for one. A checkpoint is
            // safe to interrupt at any moment, so a kill still leaves every flushed value.
            sqlite3_wal_autocheckpoint(store->db_.get(), 0);
            sqlite3_wal_hook(store->db_.get(), &SqlitePrefStore::AfterCommit, store.get());
        }
        return {std::move(store), {}};
    }

    ~SqlitePrefStore() override {
        if (checkpointer_.joinable()) {
            {
                std::lock_guard lock(checkpointMutex_);
                stopCheckpointer_ = true;
            }
            checkpointWanted_.notify_one();
            checkpointer_.join();
        }
    }

    // Checkpoints the background thread has completed (for tests and benchmarks).
    int checkpointsDone() const { return checkpointsDone_.load(); }

    fs::path Location() const override { return path_; }

protected:
    bool WritePending(bool deleteAll, const Changes& changes) override {
        sqlite3* db = db_.get();
        int code = Step(begin_.get());
        if (code == SQLITE_OK && deleteAll) {
            code = Step(deleteAll_.get());
        }
        if (code == SQLITE_OK) {
            code = Step(countFlush_.get());
        }
        for (auto it = changes.begin(); code == SQLITE_OK && it != changes.end(); ++it) {
            const auto& [key, value] = *it;
            code = value ? Upsert(key, *value) : Delete(key);
        }
        if (code == SQLITE_OK) {
            code = Step(commit_.get());
        }
        if (code == SQLITE_OK) {
            return true;
        }
        std::string reason = Describe(db, code);
        if (sqlite3_get_autocommit(db) == 0) {
            Step(rollback_.get());
        }
        log_.Error("Preference store " + path_.string() + ": could not save " +
                   std::to_string(changes.size() + (deleteAll ? 1 : 0)) + " pending change(s): " + reason +
                   "; they stay pending for the next flush");
        return false;
    }

private:
    SqlitePrefStore(fs::path path, Log& log, Database db)
        : path_(std::move(path)), log_(log), db_(std::move(db)) {}

    // Pages in the log past which a checkpoint is asked for (SQLite's own default).
    static constexpr int kCheckpointPages = 1000;

    // Runs on the game thread right after each commit.
    static int AfterCommit(void* self, sqlite3*, const char*, int pagesInLog) {
        if (pagesInLog >= kCheckpointPages) static_cast<SqlitePrefStore*>(self)->AskForCheckpoint();
        return SQLITE_OK;
    }

    void AskForCheckpoint() {
        {
            std::lock_guard lock(checkpointMutex_);
            checkpointPending_ = true;
        }
        if (!checkpointer_.joinable()) checkpointer_ = std::thread([this] { CheckpointLoop(); });
        checkpointWanted_.notify_one();
    }

    // The checkpointing thread: its own connection, a passive checkpoint (it never holds up a
    // writer) each time one is asked for.
    void CheckpointLoop() {
        sqlite3* raw = nullptr;
        int code = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        Database db(raw);
        if (code != SQLITE_OK) return;
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A connection that has read nothing yet does not know the file is in WAL mode, and
        // its checkpoints do nothing: one read of the header tells it.
        sqlite3_exec(db.get(), "PRAGMA schema_version", nullptr, nullptr, nullptr);
        std::unique_lock lock(checkpointMutex_);
        for (;;) {
            checkpointWanted_.wait(lock, [this] { return checkpointPending_ || stopCheckpointer_; });
            if (stopCheckpointer_) return;
            checkpointPending_ = false;
            lock.unlock();
            int framesInLog = -1;
            if (sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &framesInLog,
                                          nullptr) == SQLITE_OK &&
                framesInLog >= 0)
                ++checkpointsDone_;
            lock.lock();
        }
    }

    std::optional<Problem> PrepareStatements() {
        struct Entry {
            Statement& statement;
            const char* sql;
        };
        const Entry entries[] = {{begin_, "BEGIN IMMEDIATE"}, {commit_, "COMMIT"},   {rollback_, "ROLLBACK"},
                                 {upsert_, kUpsert},          {delete_, kDeleteOne}, {deleteAll_, kDeleteAll},
                                 {countFlush_, kCountFlush}};
        for (const Entry& entry : entries) {
            int code = SQLITE_OK;
            entry.statement = Prepare(db_.get(), entry.sql, SQLITE_PREPARE_PERSISTENT, code);
            if (code != SQLITE_OK) {
                return FromSqlite(db_.get(), code);
            }
        }
        return std::nullopt;
    }

    std::optional<Problem> LoadRows() {
        int code = SQLITE_OK;
        Statement select = Prepare(db_.get(), kSelectAll, 0, code);
        if (code != SQLITE_OK) {
            return FromSqlite(db_.get(), code);
        }
        while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string key = ColumnString(select.get(), 0);
            if (std::optional<PrefValue> value = ReadValue(select.get(), key)) {
                LoadValue(std::move(key), std::move(*value));
            }
        }
        return code == SQLITE_DONE ? std::nullopt : std::optional<Problem>(FromSqlite(db_.get(), code));
    }

    // A row a later game version wrote (or a hand edit) is skipped, not fatal; it stays in the file.
    std::optional<PrefValue> ReadValue(sqlite3_stmt* select, const std::string& key) {
        int type = sqlite3_column_int(select, 1);
        int storage = sqlite3_column_type(select, 2);
        switch (type) {
            case kTypeInt:
                if (storage == SQLITE_INTEGER) {
                    std::int64_t value = sqlite3_column_int64(select, 2);
                    if (value >= std::numeric_limits<std::int32_t>::min() &&
                        value <= std::numeric_limits<std::int32_t>::max()) {
                        return static_cast<std::int32_t>(value);
                    }
                }
                break;
            case kTypeFloat:
                if (storage == SQLITE_FLOAT) {
                    // Written from a float, so narrowing gives back exactly the float we stored.
                    return static_cast<float>(sqlite3_column_double(select, 2));
                }
                if (storage == SQLITE_NULL) {
                    return std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
                }
                break;
            case kTypeString:
                if (storage == SQLITE_TEXT) {
                    return ColumnString(select, 2);
                }
                break;
            default:
                log_.Warning("Preference store " + path_.string() + ": skipped key \"" + key +
                             "\" with unknown type code " + std::to_string(type));
                return std::nullopt;
        }
        log_.Warning("Preference store " + path_.string() + ": skipped key \"" + key +
                     "\" whose value does not fit its type code " + std::to_string(type));
        return std::nullopt;
    }

    // Steps a kept statement once and readies it for the next use.
    static int Step(sqlite3_stmt* statement) {
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
    }

    int Upsert(const std::string& key, const PrefValue& value) {
        sqlite3_stmt* s = upsert_.get();
        int code = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (code != SQLITE_OK) {
            return code;
        }
        switch (TypeOf(value)) {
            case PrefType::Int:
                sqlite3_bind_int(s, 2, kTypeInt);
                code = sqlite3_bind_int64(s, 3, std::get<std::int32_t>(value));
                break;
            case PrefType::Float:
                sqlite3_bind_int(s, 2, kTypeFloat);
                code = sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value)));
                break;
            case PrefType::String: {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(s, 2, kTypeString);
                code = sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
        }
        if (code != SQLITE_OK) {
            return code;
        }
        code = Step(s);
        sqlite3_clear_bindings(s);  // the bound texts are borrowed
        return code;
    }

    int Delete(const std::string& key) {
        sqlite3_stmt* s = delete_.get();
        int code = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (code == SQLITE_OK) {
            code = Step(s);
        }
        sqlite3_clear_bindings(s);
        return code;
    }

    fs::path path_;
    Log& log_;
    // Declared before the statements so they are finalised first.
    Database db_;
    Statement begin_, commit_, rollback_, upsert_, delete_, deleteAll_, countFlush_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointPending_ = false;
    bool stopCheckpointer_ = false;
    std::atomic<int> checkpointsDone_{0};
    // Last: it goes (joined in the destructor) before anything it uses.
    std::thread checkpointer_;
};

// True when nothing at all (not even a dangling link) has this name; false, with `error` set,
// when we cannot tell.
bool IsFree(const fs::path& path, std::string& error) {
    std::error_code code;
    fs::file_status status = fs::symlink_status(path, code);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    if (code) {
        error = "cannot check " + path.string() + ": " + code.message();
    }
    return false;
}

// Moves a damaged store and its companions to the first "<path>.damaged-<n>" whose names are all
// free. On failure nothing stays moved and the reason is in `error`.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    constexpr int kMaxAttempts = 10000;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        fs::path target = WithSuffix(path, ".damaged-" + std::to_string(n));
        bool free = IsFree(target, error);
        for (const char* companion : kCompanions) {
            free = free && IsFree(WithSuffix(target, companion), error);
        }
        if (!error.empty()) {
            return std::nullopt;
        }
        if (!free) {
            continue;
        }

        // Companions first: a stray WAL left beside a fresh store would be replayed into it.
        std::vector<std::pair<fs::path, fs::path>> moved;
        auto undo = [&moved] {
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code ignored;
                fs::rename(it->second, it->first, ignored);
            }
        };
        for (const char* companion : kCompanions) {
            fs::path from = WithSuffix(path, companion);
            std::string unused;
            if (IsFree(from, unused)) {
                continue;
            }
            std::error_code code;
            fs::rename(from, WithSuffix(target, companion), code);
            if (code) {
                error = "cannot move " + from.string() + ": " + code.message();
                undo();
                return std::nullopt;
            }
            moved.emplace_back(from, WithSuffix(target, companion));
        }
        std::error_code code;
        fs::rename(path, target, code);
        if (code) {
            error = "cannot move it: " + code.message();
            undo();
            return std::nullopt;
        }
        return target;
    }
    error = "every name up to .damaged-" + std::to_string(kMaxAttempts) + " is taken";
    return std::nullopt;
}

}  // namespace

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const fs::path& path, Log& log, PrefSync sync) {
    const std::string name = path.string();
    if (path.has_parent_path()) {
        std::error_code code;
        fs::create_directories(path.parent_path(), code);
        if (code) {
            log.Error("Preference store " + name + ": cannot create its folder " +
                      path.parent_path().string() + ": " + code.message());
            return nullptr;
        }
    }

    SqlitePrefStore::Opened first = SqlitePrefStore::Open(path, log, sync);
    if (first.store) {
        return std::move(first.store);
    }
    if (!first.problem.damaged) {
        log.Error("Preference store " + name + " cannot be opened: " + first.problem.reason);
        return nullptr;
    }

    std::string moveError;
    std::optional<fs::path> movedTo = MoveAside(path, moveError);
    if (!movedTo) {
        log.Error("Preference store " + name + " cannot be read (" + first.problem.reason +
                  ") and could not be moved aside (" + moveError + "); it was left untouched");
        return nullptr;
    }
    log.Error("Preference store " + name + " cannot be read (" + first.problem.reason + "); moved it to " +
              movedTo->string() + " and started a fresh store");

    SqlitePrefStore::Opened fresh = SqlitePrefStore::Open(path, log, sync);
    if (!fresh.store) {
        log.Error("Preference store " + name +
                  ": a fresh store cannot be opened either: " + fresh.problem.reason);
        return nullptr;
    }
    return std::move(fresh.store);
}

}  // namespace engine
