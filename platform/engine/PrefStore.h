#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Log;

using PrefValue = std::variant<std::int32_t, float, std::string>;

enum class PrefType { Int, Float, String };
std::string_view ToString(PrefType type);
std::optional<PrefType> ParsePrefType(std::string_view text);
PrefType TypeOf(const PrefValue& value);
// The value as the console shows it: "4", "2.5" (shortest float text), or the string itself.
std::string PrefValueText(const PrefValue& value);

// The preference store: string keys to 32-bit ints, 32-bit floats or strings.
// Reads come from memory. Flush() writes every change since the last flush in one
// transaction, so a kill at any moment leaves every key at its last flushed value.
// A read with the wrong type answers the default, as an absent key does.
class PrefStore {
public:
    virtual ~PrefStore() = default;

    // A store that lives only in memory (tests, throwaway runs). Flush() succeeds and keeps nothing.
    static std::unique_ptr<PrefStore> InMemory();

    // Opens (or creates) the SQLite store at `path`, creating parent folders. A file that
    // cannot be read as a store is moved aside to "<path>.damaged-<n>" (never deleted or
    // overwritten), the move is reported on `log` as an error line, and an empty store is
    // opened in its place. Returns nullptr only when no store can be opened at `path` at all
    // (for example a folder that cannot be created); the reason is logged.
    static std::unique_ptr<PrefStore> OpenFile(const std::filesystem::path& path, Log& log);

    // $XDG_DATA_HOME/castaway/prefs.db, else ~/.local/share/castaway/prefs.db.
    static std::filesystem::path DefaultPath();

    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PrefValue> Get(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, PrefValue value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes. Returns false (and logs) when the disk refused them;
    // the changes stay pending and the next flush tries again.
    bool Flush();
    bool HasPendingChanges() const { return !pending_.empty() || pendingDeleteAll_; }
    // True from a flush the disk refused until one succeeds: the game is not being saved, and
    // front-ends say so rather than carry on as if it were.
    bool savingFails() const { return savingFails_; }

    // Every key and value, sorted by key.
    const std::map<std::string, PrefValue, std::less<>>& Entries() const { return values_; }

    // Where the store lives; empty for an in-memory store.
    virtual std::filesystem::path Location() const { return {}; }

protected:
    PrefStore() = default;
    // Writes the pending set in one transaction. `deleteAll` first clears every stored key.
    // `changes` holds the new value of each changed key, or nullopt for a deleted one.
    virtual bool WritePending(
        bool deleteAll, const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes) = 0;
    void LoadValue(std::string key, PrefValue value) {
        values_.insert_or_assign(std::move(key), std::move(value));
    }

private:
    std::map<std::string, PrefValue, std::less<>> values_;
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    bool savingFails_ = false;
};

}  // namespace engine
