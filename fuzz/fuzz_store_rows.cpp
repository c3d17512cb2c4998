// The preference store's rows as another program (or a damaged disk) may leave them.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include "fuzz/FuzzContent.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"

// Builds a database with the store's table, fills it with rows shaped by the input, then has the
// store open it, read the entries and write them back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    const auto path = content.dir() / "prefs.db";
    std::error_code ignored;
    // The side files go too: a log left by the previous run could otherwise be replayed into the
    // new database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path.string() + suffix, ignored);
    for (const auto& e : std::filesystem::directory_iterator(content.dir()))
        std::filesystem::remove_all(e.path(), ignored);

    FuzzedDataProvider in(data, size);
    sqlite3* db = nullptr;
    // SQLite usually hands out a handle even when opening fails, so it is closed on this path as
    // well.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return sqlite3_close(db), 0;
    // The value column has no declared type, so SQLite keeps each value in the type it was bound
    // with.
    sqlite3_exec(
        db,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = 1129535321; PRAGMA user_version = 1;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Input may repeat a key; OR REPLACE lets the later row win instead of failing on the primary
    // key.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    // Each round uses up at least one byte for the key, so the loop ends. If the statement could
    // not be prepared it is skipped.
    while (in.remaining_bytes() > 0 && insert) {
        const std::string key = in.ConsumeRandomLengthString(64);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // The type number is drawn apart from the value's real type below, and from a range that
        // includes negatives, so a row's two halves can disagree.
        sqlite3_bind_int64(insert, 2, in.ConsumeIntegralInRange<std::int64_t>(-2, 5));
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<std::int64_t>());
                break;
            case 1:
                sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>());
                break;
            case 2: {
                // This string is gone before the statement is stepped; SQLITE_TRANSIENT makes
                // SQLite take its own copy.
                const std::string text = in.ConsumeRandomLengthString(64);
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string blob = in.ConsumeRandomLengthString(64);
                sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(insert, 3);
                break;
        }
        sqlite3_step(insert);
        // A statement must be reset before it can be bound again. Old bindings survive a reset,
        // but each round sets all three anew.
        sqlite3_reset(insert);
    }
    // The statement has to be finalised first, or sqlite3_close would refuse and leave the
    // connection open.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    engine::Log log;
    log.enabled = false;
    if (auto store = engine::PrefStore::OpenFile(path, log)) {
        // A copy: writing while walking the store's own map would visit every new key too.
        const auto entries = store->Entries();
        // Each entry is stored again under a longer key, "a" as "a+", which sends the values read
        // through the writing side too.
        for (const auto& [key, value] : entries) store->Set(key + "+", value);
        store->Flush();
    }
    return 0;
}
