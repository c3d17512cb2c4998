/*
 * Sets, flushes and reads values through PrefStore, and inspects, damages or locks its files by
 * hand or with SQLite to see what opening makes of them. A store also answers reads from changes
 * it has not written yet, so a test opens the file again to learn what reached the disk. Opening
 * has several outcomes, told apart by the result, the captured log and the files left behind: the
 * store opens as it is, a damaged file is moved to a .damaged-N name, a foreign log is set aside,
 * or the open is refused with null.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/DiskThatTakesNoMore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Appends to the last name without a separator, so prefs.db and -wal give prefs.db-wal, where the
// / operator would give an entry below prefs.db. An empty suffix returns the path unchanged, which
// the loops over the companion files rely on.
fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// A file that cannot be opened reads as an empty string, just like an empty file, so a test for
// which the difference counts has to check that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Fixed SQL run behind the store's back, the way another program or a hand edit would.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it. A caller that has to
    // stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error != nullptr ? error : "");
    // Frees the message SQLite allocated; on success the pointer is still null, which sqlite3_free
    // accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts through a connection of its own, so it sees only what the store has committed, even while
// that store is open. The result is -1 if the statement cannot be prepared or gives no row, so a
// failed query does not pass for a count of 0.
std::int64_t CountRows(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::int64_t count = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    // The statement has to go before the connection, because sqlite3_close refuses to close while
    // one is left. A null statement is accepted here.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

// One single line must have the level and contain all the parts; parts spread over two lines do
// not count. With an empty list of parts, any line of the level will do.
bool HasLine(const Log& log, LogLevel level, const std::vector<std::string>& parts) {
    for (const LogLine& line : log.Captured()) {
        bool all = line.level == level;
        for (const std::string& part : parts) {
            all = all && line.text.find(part) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

bool HasLevel(const Log& log, LogLevel level) {
    for (const LogLine& line : log.Captured()) {
        if (line.level == level) {
            return true;
        }
    }
    return false;
}

// Floats compare by bits so that -0.0f and 0.0f count as different values.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Values of different types are unequal, and the early return is also what allows
    // std::get<float> on b below, which would throw if b held another type.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Serves the failure messages only. Comparisons go through SameValue, since two different floats
// may print as the same text.
std::string Show(const PrefValue& value) {
    return std::visit(
        [](const auto& v) {
            // The choice has to be made at compile time, as std::to_string has no overload for
            // strings and the other branch would not compile for them.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return "\"" + v + "\"";
            } else {
                return std::to_string(v);
            }
        },
        value);
}

class PrefStoreFileTest : public ::testing::Test {
protected:
    // Capture begins before the first Open, so what the store logs while opening is kept too.
    PrefStoreFileTest() { log_.StartCapture(); }

    // Opens whatever path_ names at the moment of the call, so a test may point path_ elsewhere
    // first.
    std::unique_ptr<PrefStore> Open() { return PrefStore::OpenFile(path_, log_); }

    // Members are built in the order they are declared, and path_ is made from folder_, so folder_
    // has to stay first.
    testsupport::TempFolder folder_{"prefstore-test"};
    fs::path path_ = folder_.path() / "prefs.db";
    Log log_;
};

TEST(PrefTypeTest, NamesRoundTripAndUnknownNamesAreRefused) {
    const std::pair<PrefType, const char*> names[] = {
        {PrefType::Int, "int"}, {PrefType::Float, "float"}, {PrefType::String, "string"}};
    for (const auto& [type, name] : names) {
        EXPECT_EQ(ToString(type), name);
        EXPECT_EQ(ParsePrefType(name), type);
    }
    // Names must match exactly: an empty text, a capital letter, a longer or shortened word and a
    // trailing blank are all refused.
    for (const char* text : {"", "Int", "integer", "str", "float "}) {
        EXPECT_EQ(ParsePrefType(text), std::nullopt) << text;
    }
    // The type is that of the alternative held, so 3, 3.0f and "3" give three different answers.
    EXPECT_EQ(TypeOf(PrefValue(std::int32_t{3})), PrefType::Int);
    EXPECT_EQ(TypeOf(PrefValue(3.0f)), PrefType::Float);
    EXPECT_EQ(TypeOf(PrefValue(std::string("3"))), PrefType::String);
}

TEST(PrefStoreTest, ReadsGiveTheStoredValueOnlyForTheRightType) {
    auto store = PrefStore::InMemory();
    store->SetInt("i", 5);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "text");

    // The fallbacks differ from the stored values, so a getter that wrongly fell back would be
    // noticed.
    EXPECT_EQ(store->GetInt("i", 42), 5);
    EXPECT_EQ(store->GetFloat("f", 2.5f), 1.5f);
    EXPECT_EQ(store->GetString("s", "fallback"), "text");
    // A key of another type is treated like an absent one: nothing is converted, so the float 1.5
    // is not read as the integer 1. Without a fallback the getters give 0, 0.0f or an empty
    // string.
    for (const char* key : {"f", "s", "absent"}) {
        EXPECT_EQ(store->GetInt(key, 42), 42) << key;
        EXPECT_EQ(store->GetInt(key), 0) << key;
    }
    for (const char* key : {"i", "s", "absent"}) {
        EXPECT_EQ(store->GetFloat(key, 2.5f), 2.5f) << key;
        EXPECT_EQ(store->GetFloat(key), 0.0f) << key;
    }
    for (const char* key : {"i", "f", "absent"}) {
        EXPECT_EQ(store->GetString(key, "fallback"), "fallback") << key;
        EXPECT_EQ(store->GetString(key), "") << key;
    }
    EXPECT_TRUE(store->HasKey("f"));
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->Get("absent"), std::nullopt);
    // There is no file behind this store, yet Flush succeeds and clears the pending changes, so
    // callers need no special case for it.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->Location(), fs::path());
}

TEST_F(PrefStoreFileTest, EveryTypeRoundTripsExactlyThroughAReopenedFile) {
    // None of these folders exists yet, so opening the store has to create them.
    path_ = folder_.path() / "made" / "on" / "demand" / "prefs.db";
    // The texts with a zero byte need their length spelled out, or they would end at that byte: 3
    // + 1 + 6 = 10 for the value and 3 + 1 + 8 = 12 for the key. The UTF-8 literal is split
    // because the e after \x9F is a hex digit and would be read as part of the escape. Quotes and
    // SQL words must come back as plain text, both in keys and in values.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.minus-one", -1},
        {"float.tenth", 0.1f},
        {"float.five", 5.0f},
        {"float.third", 1.0f / 3.0f},
        {"float.negative-zero", -0.0f},
        {"float.smallest", std::numeric_limits<float>::denorm_min()},
        {"float.largest", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"string.empty", std::string()},
        {"string.sql", std::string("it's \"quoted\"'); DROP TABLE prefs; --")},
        {"string.utf8", std::string("gr\xC3\xB6\xC3\x9F"
                                    "e \xE2\x9C\x93")},
        {"string.nul", std::string("nul\0inside", 10)},
        {"string.long", std::string(10000, 'x')},
        {"", std::string("empty key")},
        {"'; DELETE FROM prefs; --", 7},
        {std::string("key\0with nul", 12), 8},
    };
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : cases) {
            store->Set(key, value);
        }
        // Kept out of the table because the bits of a NaN are not compared; the test asks only
        // that a NaN comes back.
        store->SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Location(), path_);
    // The table has 19 entries and the NaN makes 20. The total also shows that keys with odd
    // characters did not fall together.
    EXPECT_EQ(store->Entries().size(), cases.size() + 1);
    for (const auto& [key, value] : cases) {
        std::optional<PrefValue> read = store->Get(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_TRUE(SameValue(*read, value)) << key << ": wrote " << Show(value) << ", read " << Show(*read);
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("float.nan")));
    EXPECT_FALSE(HasLevel(log_, LogLevel::Warning) || HasLevel(log_, LogLevel::Error));
}

TEST_F(PrefStoreFileTest, DeletesReachTheFile) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "three");
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("b");
        // The delete is visible at once, before any flush; the store opened next shows that it
        // reached the file as well.
        EXPECT_FALSE(store->HasKey("b"));
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "three");
        store->DeleteAll();
        EXPECT_TRUE(store->Entries().empty());
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PrefStoreFileTest, DeleteAllThenSetsInOneFlushKeepOnlyTheLaterSets) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("old.kept-name", 1);
        store->SetInt("old.gone", 2);
        ASSERT_TRUE(store->Flush());

        store->SetInt("set.before-delete-all", 3);
        // Drops the rows in the file and the changes still pending, so set.before-delete-all
        // disappears along with old.gone. What follows starts from nothing: old.kept-name returns
        // as 10, and retyped ends up as the float 2.5 because the last set also decides the type.
        store->DeleteAll();
        store->SetInt("old.kept-name", 10);
        store->SetString("new", "n");
        store->SetInt("retyped", 1);
        store->SetFloat("retyped", 2.5f);
        store->SetInt("set-then-deleted", 4);
        store->DeleteKey("set-then-deleted");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // The comparator is part of a map's type, so it has to be the one Entries uses or the two maps
    // could not be compared.
    const std::map<std::string, PrefValue, std::less<>> expected = {
        {"new", std::string("n")}, {"old.kept-name", 10}, {"retyped", 2.5f}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST_F(PrefStoreFileTest, UnflushedChangesAreNotOnDiskAfterReopen) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("flushed", 1);
        store->SetString("deleted-later", "x");
        ASSERT_TRUE(store->Flush());
        EXPECT_FALSE(store->HasPendingChanges());

        store->SetInt("flushed", 2);
        store->SetInt("never-flushed", 3);
        store->DeleteKey("deleted-later");
        // The store goes out of scope with these changes pending. Closing must not write them,
        // which is why the second store shows 1 and x again.
        EXPECT_TRUE(store->HasPendingChanges());
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("flushed"), 1);
    EXPECT_FALSE(store->HasKey("never-flushed"));
    EXPECT_EQ(store->GetString("deleted-later"), "x");
}

TEST_F(PrefStoreFileTest, AFlushTheDiskRefusesKeepsItsChangesForTheNextFlush) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("old", 1);
    ASSERT_TRUE(store->Flush());
    // A delete of everything followed by a set shows whether a failed flush forgets half of its
    // work: without the delete, old would return, and without the set, new would be missing.
    store->DeleteAll();
    store->SetInt("new", 2);

    // Another writer holding the file's write lock makes every commit of ours fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock alone changes nothing; it takes a Flush that failed to raise this flag.
    EXPECT_FALSE(store->savingFails());
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->savingFails()) << "the game must not carry on as if it were saving";
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(HasLine(log_, LogLevel::Error, {path_.string(), "pending"}));
    // Reads go on giving the changed state although none of it is on disk.
    EXPECT_EQ(store->GetInt("new"), 2);
    EXPECT_FALSE(store->HasKey("old"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing was set again in between, so this flush can only be writing what the failed one
    // kept.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_FALSE(store->savingFails());
    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    const std::map<std::string, PrefValue, std::less<>> expected = {{"new", 2}};
    EXPECT_EQ(store->Entries(), expected);
}

// A disk that takes nothing more: the game runs on with its changes in memory, says so once,
// and its frames write the changes as soon as the disk takes them again, with nothing lost.
TEST_F(PrefStoreFileTest, ChangesAFullDiskRefusedAreWrittenByTheFramesOnceItTakesThemAgain) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("saved-before", 1);
    ASSERT_TRUE(store->Flush());
    engine::Engine game(engine::EngineOptions{.contentDir = {}, .prefs = store.get()});
    {
        // The block sets how long the disk refuses: once full goes out of scope, the frames
        // further down can write again.
        testsupport::DiskThatTakesNoMore full;
        store->SetString("progress", std::string(20000, 'p'));
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(store->savingFails());
        game.RunFrames(600, 1.0f / 60.0f);  // ten seconds: tried again, refused again
        EXPECT_TRUE(store->savingFails());
        EXPECT_TRUE(store->HasPendingChanges());
    }
    // Counts the matching lines by adding each comparison as 0 or 1. The failed Flush and all
    // retries during the 600 frames may share only one message.
    int refusals = 0;
    for (const auto& line : log_.Captured())
        refusals += line.text.find("could not save") != std::string::npos;
    EXPECT_EQ(refusals, 1) << "said once, not at every try";
    // The test does not call Flush here: 180 frames, three seconds of game time, must be enough
    // for the engine to write the pending changes by itself.
    game.RunFrames(180, 1.0f / 60.0f);
    EXPECT_FALSE(store->savingFails()) << "the frames wrote the pending changes";
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(log_.Contains("saving works again"));
    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("saved-before"), 1);
    EXPECT_EQ(store->GetString("progress"), std::string(20000, 'p'));
}

TEST_F(PrefStoreFileTest, RowsWithAnUnknownTypeAreSkippedWithAWarningAndKept) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("known", 1);
        ASSERT_TRUE(store->Flush());
    }
    // The first row carries a type number the store does not know, the second a value that does
    // not fit its type number. Both are skipped one by one and do not make the whole file count as
    // damaged.
    RunSql(path_,
           "INSERT INTO prefs VALUES('from.a.later.version', 9, x'0102');"
           "INSERT INTO prefs VALUES('int.holding.text', 1, 'text');");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("known"), 1);
    EXPECT_FALSE(store->HasKey("from.a.later.version"));
    EXPECT_FALSE(store->HasKey("int.holding.text"));
    EXPECT_TRUE(HasLine(log_, LogLevel::Warning, {"from.a.later.version", "9"}));
    EXPECT_TRUE(HasLine(log_, LogLevel::Warning, {"int.holding.text"}));
    EXPECT_FALSE(HasLevel(log_, LogLevel::Error));
    EXPECT_FALSE(fs::exists(WithSuffix(path_, ".damaged-1")));

    // Saving another key must leave the skipped row in the file, so a flush may not simply rewrite
    // the table from what the store has in memory.
    store->SetInt("other", 2);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(CountRows(path_, "SELECT count(*) FROM prefs WHERE key = 'from.a.later.version'"), 1);
    // DeleteAll covers the rows the store could not read too: the table is empty afterwards, not
    // just cleared of known keys.
    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(CountRows(path_, "SELECT count(*) FROM prefs"), 0);
}

// A real store with enough rows to span several pages, closed cleanly (no WAL left).
void MakeRealStore(const fs::path& path) {
    Log log;
    auto store = PrefStore::OpenFile(path, log);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 300; ++i) {
        // 300 values of 100 bytes are 30,000 bytes, more than seven pages of 4096, which gives the
        // damage cases pages behind the first ones to cut off or overwrite.
        store->SetString("key." + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store->Flush());
}

struct DamageCase {
    // Becomes part of the test's name, where GoogleTest takes letters and digits but no blanks.
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Each entry leaves one kind of unusable file at the given path, in a folder that is empty until
// then. The same test runs over all of them, so a new entry has to end the same way: moved aside,
// with a fresh store in its place.
const DamageCase kDamageCases[] = {
    {"GarbageText",
     [](const fs::path& path) {
         // Ten lines of 7 bytes and thirty of 8 make 310 bytes of plain text with no SQLite
         // header.
         std::string text;
         for (int i = 0; i < 40; ++i) {
             text += "gold=" + std::to_string(i) + "\n";
         }
         WriteBytes(path, text);
     }},
    {"GarbageWithWalAndShmCompanions",
     [](const fs::path& path) {
         WriteBytes(path, std::string(5000, '\x7f'));
         WriteBytes(WithSuffix(path, "-wal"), "not a log either");
         WriteBytes(WithSuffix(path, "-shm"), std::string(100, '\x01'));
     }},
    {"EmptyFileWithAWriteAheadLog",
     [](const fs::path& path) {
         // An empty file alone opens as a new store, as a later test shows; it is the log beside
         // it that makes this a damaged one.
         WriteBytes(path, "");
         WriteBytes(WithSuffix(path, "-wal"), std::string(4000, '\x02'));
     }},
    {"TruncatedStore",
     [](const fs::path& path) {
         MakeRealStore(path);
         // Keeps the first two pages, 8192 bytes, while the first page still describes the larger
         // database.
         fs::resize_file(path, std::uintmax_t{2} * 4096);
     }},
    {"StoreWithAnOverwrittenPage",
     [](const fs::path& path) {
         MakeRealStore(path);
         std::string bytes = ReadBytes(path);
         // Makes sure that the fourth page, which is about to be overwritten, exists and is not
         // the last.
         ASSERT_GT(bytes.size(), 5u * 4096);
         // Overwrites 300 bytes from offset 3 * 4096 + 200 = 12488, inside the fourth page. The
         // header in the first page stays intact, so reading that alone would not reveal the
         // damage.
         bytes.replace(3 * 4096 + 200, 300, std::string(300, '\xff'));
         WriteBytes(path, bytes);
     }},
    {"DatabaseOfAnotherProgram",
     [](const fs::path& path) {
         // A sound SQLite database, but without a prefs table. It is moved aside like a broken
         // one, so its data is kept and the store does not write into it.
         RunSql(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
     }},
    {"OneByteFileBesideAValidLog",
     [](const fs::path& path) {
         // A store whose log holds committed rows, and a main file cut to one byte.
         MakeRealStore(path);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
         // With automatic checkpoints off, the thirty commits below stay in the log and are not
         // copied into the main file.
         sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
         for (int i = 0; i < 30; ++i) {
             std::string sql = "INSERT OR REPLACE INTO prefs VALUES('row" + std::to_string(i) + "', 1, " +
                               std::to_string(i) + ")";
             ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
         }
         // Copied while the connection is open, because closing the last connection folds the log
         // into the file and deletes it. The copy is put back under the log's name afterwards.
         fs::copy_file(WithSuffix(path, "-wal"), WithSuffix(path, ".log-copy"));
         sqlite3_close(db);
         fs::remove(WithSuffix(path, "-wal"));
         fs::rename(WithSuffix(path, ".log-copy"), WithSuffix(path, "-wal"));
         WriteBytes(path, "S");
     }},
    {"PrefsTableWithOtherColumnTypes",
     [](const fs::path& path) {
         // The table has the store's table name and a key column, so the name alone does not tell
         // it apart; the types of its columns have to be looked at.
         RunSql(path,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER) "
                "WITHOUT ROWID; PRAGMA application_id = 1129535321; PRAGMA user_version = 1;");
     }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& path) {
         RunSql(path,
                "CREATE TABLE prefs(name TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a', 'b');");
     }},
};

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {
protected:
    DamagedStoreTest() { log_.StartCapture(); }

    testsupport::TempFolder folder_{"prefstore-test"};
    fs::path path_ = folder_.path() / "prefs.db";
    Log log_;
};

TEST_P(DamagedStoreTest, IsMovedAsideIntactAndAFreshStoreOpens) {
    // Ends the test if an ASSERT inside make failed; otherwise the checks would run against a file
    // that was only half prepared.
    ASSERT_NO_FATAL_FAILURE(GetParam().make(path_));
    // The -shm index holds nothing lasting (SQLite rebuilds it from the log), so only its move counts.
    const bool hadShm = fs::exists(WithSuffix(path_, "-shm"));
    // Holds the bytes of the files that exist before the store is opened. A case without a log
    // gets no entry, so none is asked for later.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(WithSuffix(path_, suffix))) {
            before[suffix] = ReadBytes(WithSuffix(path_, suffix));
        }
    }

    auto store = PrefStore::OpenFile(path_, log_);
    ASSERT_NE(store, nullptr);
    const fs::path movedTo = WithSuffix(path_, ".damaged-1");
    for (const auto& [suffix, bytes] : before) {
        // The suffix goes after the new name, so prefs.db-wal becomes prefs.db.damaged-1-wal and
        // still lies beside its database under the name SQLite looks for.
        ASSERT_TRUE(fs::exists(WithSuffix(movedTo, suffix))) << suffix;
        // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
        EXPECT_TRUE(ReadBytes(WithSuffix(movedTo, suffix)) == bytes) << "bytes of " << suffix << " changed";
    }
    if (hadShm) {
        EXPECT_TRUE(fs::exists(WithSuffix(movedTo, "-shm")));
    }
    // The blank after the path matters: the new name begins with the same text, so without it a
    // line naming only the .damaged-1 file would count as naming the original too.
    EXPECT_TRUE(HasLine(log_, LogLevel::Error, {path_.string() + " ", movedTo.string()}));
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("after", 7);
    ASSERT_TRUE(store->Flush());
    store.reset();

    // A log of its own for the second open, as the first one already holds the error about the
    // damage. This open must find a sound store and move nothing.
    Log again;
    again.StartCapture();
    store = PrefStore::OpenFile(path_, again);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("after"), 7);
    EXPECT_FALSE(HasLevel(again, LogLevel::Error));
    EXPECT_FALSE(fs::exists(WithSuffix(path_, ".damaged-2")));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFileTest, AZeroLengthFileOpensAsANewStore) {
    WriteBytes(path_, "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(fs::exists(WithSuffix(path_, ".damaged-1")));
    EXPECT_FALSE(HasLevel(log_, LogLevel::Error));
    store->SetString("k", "v");
    ASSERT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(Open()->GetString("k"), "v");
}

TEST_F(PrefStoreFileTest, ASecondDamageTakesTheNextFreeName) {
    WriteBytes(path_, "first damage");
    // The store returned here is a temporary and is closed when the statement ends, so the next
    // line can overwrite the file.
    ASSERT_NE(Open(), nullptr);
    WriteBytes(path_, "second damage");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ReadBytes(WithSuffix(path_, ".damaged-1")), "first damage");
    EXPECT_EQ(ReadBytes(WithSuffix(path_, ".damaged-2")), "second damage");
    EXPECT_TRUE(HasLine(log_, LogLevel::Error, {WithSuffix(path_, ".damaged-2").string()}));
}

TEST_F(PrefStoreFileTest, AnythingButARegularFileIsRefusedAndLeftWhereItIs) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        // A word the error line must contain, so the message tells what was found in place of a
        // file.
        const char* says;
    };
    const Case cases[] = {
        {"a folder",
         [](const fs::path& p) {
             fs::create_directories(p / "inside");
             WriteBytes(p / "inside" / "note.txt", "keep me");
         },
         "folder"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "pipe"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "symbolic link"},
        {"a link to a real store",
         [](const fs::path& p) {
             // Even a link to a sound store is refused: the link itself decides, not what it
             // points to.
             MakeRealStore(WithSuffix(p, ".real"));
             fs::create_symlink(WithSuffix(p, ".real"), p);
         },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder{"prefstore-test"};
        const fs::path path = folder.path() / "prefs.db";
        ASSERT_NO_FATAL_FAILURE(c.make(path));
        // symlink_status looks at the link itself. With status, the link to a real store would be
        // reported as a regular file, and a link replaced by a file would go unnoticed.
        const auto type = fs::symlink_status(path).type();
        log_.ClearCaptured();
        EXPECT_EQ(PrefStore::OpenFile(path, log_), nullptr);
        EXPECT_EQ(fs::symlink_status(path).type(), type) << "left exactly where it was";
        EXPECT_FALSE(fs::exists(WithSuffix(path, ".damaged-1")));
        EXPECT_TRUE(HasLine(log_, LogLevel::Error, {path.string(), c.says}));
    }
}

TEST_F(PrefStoreFileTest, WhenTheMoveFailsTheFileIsLeftAndNoStoreOpens) {
    // The name fits, but "<name>.damaged-1" is longer than a file name may be, so it cannot move.
    path_ = folder_.path() / std::string(246, 'p');
    // The suffix .damaged-1 has 10 characters, so the new name would have 246 + 10 = 256, one more
    // than the 255 that common Linux file systems allow.
    WriteBytes(path_, "damaged and stuck");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(ReadBytes(path_), "damaged and stuck");
    EXPECT_TRUE(HasLine(log_, LogLevel::Error, {path_.string(), "could not be moved aside"}));
    // Exactly one entry is left in the folder, so neither part of a move nor the files of a new
    // store remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
}

TEST_F(PrefStoreFileTest, AStoreLockedByAnotherProgramIsLeftAlone) {
    MakeRealStore(path_);
    const std::string bytes = ReadBytes(path_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let others read, so the locking mode is made
    // exclusive as well.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    // A locked store is not a damaged one: moving it aside would take the file away from the
    // program using it. The same file opens with all 300 rows once the lock is gone.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(HasLine(log_, LogLevel::Error, {path_.string(), "cannot be opened"}));
    EXPECT_FALSE(fs::exists(WithSuffix(path_, ".damaged-1")));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(ReadBytes(path_) == bytes);
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Entries().size(), 300u);
}

// Remembers environment variables and puts them back when it goes out of scope, also when an
// ASSERT ends the test early. It has to be created before the first Set, or it would save the
// test's own values.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // The value is copied because the pointer from getenv may not survive a later setenv.
            // An empty optional means the variable was not set, which is different from set but
            // empty.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_) {
            Set(name, value ? value->c_str() : nullptr);
        }
    }
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the pointers to the names are kept, so the names have to outlive the guard, as string
    // literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The files of a store that is still open, copied as they stand: what a kill -9 leaves behind.
void CopyAsKilled(const fs::path& from, const fs::path& to) {
    // The file and its log belong together, so both are copied. The -shm file is left out because
    // SQLite rebuilds it from the log.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::copy_file(WithSuffix(from, "-wal"), WithSuffix(to, "-wal"), fs::copy_options::overwrite_existing);
}

// A store with something to lose: 291 keys "key.N" holding N, and "gold", flushed.
void FillAndFlush(PrefStore& store, int gold) {
    // These 291 keys and gold make the 292 entries the log test counts.
    for (int i = 0; i < 291; ++i) {
        store.SetInt("key." + std::to_string(i), i);
    }
    store.SetInt("gold", gold);
    EXPECT_TRUE(store.Flush());
}

// A log beside a store file is replayed into it only when it is the store's own: a log of
// another store, or one from earlier in this store's life, is set aside with a warning and the
// store opens with the keys its file holds; a kill's own log still replays.
TEST_F(PrefStoreFileTest, OnlyTheStoresOwnWriteAheadLogIsReplayed) {
    struct Case {
        const char* name;
        // Leaves a store at `path` with a log beside it; returns the gold the store should hold.
        std::function<int(const fs::path& path, const fs::path& spare)> make;
        // Says whether the log must end up under the .foreign-1 name; if not, it has to be
        // replayed.
        bool setAside;
    };
    const Case cases[] = {
        {"ItsOwnLogAfterAKill",
         [](const fs::path& path, const fs::path& spare) {
             Log log;
             auto store = PrefStore::OpenFile(spare, log);
             store->SetInt("gold", 5);
             EXPECT_TRUE(store->Flush());
             store->SetInt("gold", 9);
             EXPECT_TRUE(store->Flush());
             // The store in spare is still open at this point, so its last saves are copied as
             // file and log together, without the clean-up a close would do.
             CopyAsKilled(spare, path);
             return 9;
         },
         false},
        {"TheLogOfAnotherStore",
         [](const fs::path& path, const fs::path& spare) {
             Log log;
             // The store is a temporary, closed at the end of this statement, so no log of its own
             // is left where the other one is copied to.
             FillAndFlush(*PrefStore::OpenFile(path, log), 3);
             auto other = PrefStore::OpenFile(spare, log);
             other->SetInt("gold", 700);
             // A telltale: if this log were replayed, key.1 would read -1 where the file has 1,
             // and gold 700 where it has 3.
             other->SetInt("key.1", -1);
             EXPECT_TRUE(other->Flush());
             fs::copy_file(WithSuffix(spare, "-wal"), WithSuffix(path, "-wal"));
             return 3;
         },
         true},
        {"AnOlderLogOfTheSameStore",
         [](const fs::path& path, const fs::path& spare) {
             Log log;
             auto store = PrefStore::OpenFile(path, log);
             FillAndFlush(*store, 1);
             // Saves the log as it stands with gold at 1. Put back beside the finished file later,
             // it would turn gold from 2 back to 1 if it were replayed.
             fs::copy_file(WithSuffix(path, "-wal"), spare);
             store->SetInt("gold", 2);
             EXPECT_TRUE(store->Flush());
             store.reset();  // closing folds the log into the file and removes it
             EXPECT_FALSE(fs::exists(WithSuffix(path, "-wal")));
             fs::copy_file(spare, WithSuffix(path, "-wal"));
             return 2;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder{"prefstore-wal-test"};
        const fs::path path = folder.path() / "prefs.db";
        const int gold = c.make(path, folder.path() / "spare.db");
        ASSERT_TRUE(fs::exists(WithSuffix(path, "-wal")));
        // Read before the store is opened, since opening may rename the log or change it.
        const std::string logBytes = ReadBytes(WithSuffix(path, "-wal"));

        Log log;
        log.StartCapture();
        auto store = PrefStore::OpenFile(path, log);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("gold"), gold);
        const fs::path aside = WithSuffix(path, "-wal.foreign-1");
        EXPECT_EQ(fs::exists(aside), c.setAside);
        // Compared with the expected flag in both directions: the warning must be there for a
        // foreign log and must be missing when the log is the store's own.
        EXPECT_EQ(HasLine(log, LogLevel::Warning, {path.string(), "not its own", aside.string()}),
                  c.setAside);
        EXPECT_FALSE(fs::exists(WithSuffix(path, ".damaged-1")));
        if (c.setAside) {
            EXPECT_TRUE(ReadBytes(aside) == logBytes) << "the log set aside is not the one that was there";
            EXPECT_EQ(store->GetInt("key.1"), 1);
            EXPECT_EQ(store->Entries().size(), 292u);
        }
        // Whatever happened to the log, the store goes on saving.
        store->SetInt("gold", 11);
        ASSERT_TRUE(store->Flush());
        store.reset();
        EXPECT_EQ(PrefStore::OpenFile(path, log)->GetInt("gold"), 11);
    }
}

TEST(PrefStorePathTest, DefaultPathFollowsAnAbsoluteXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/player", "/data/player/castaway/prefs.db"},
        {nullptr, "/home/player/.local/share/castaway/prefs.db"},
        {"", "/home/player/.local/share/castaway/prefs.db"},
        {"relative/data", "/home/player/.local/share/castaway/prefs.db"},
    };
    // Both variables are saved before the first change and restored at the end, so tests running
    // later in this process see the real ones.
    EnvironmentGuard guard({"XDG_DATA_HOME", "HOME"});
    EnvironmentGuard::Set("HOME", "/home/player");
    for (const Case& c : cases) {
        // Only an absolute path is followed. Unset, empty and relative values all lead to
        // .local/share below HOME.
        EnvironmentGuard::Set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PrefStore::DefaultPath(), fs::path(c.expected)) << (c.xdg != nullptr ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace engine
