/*
 * Holds preferences in memory and saves them in batches. Reads use values_ alone; each change goes
 * to values_ at once and is also recorded in pending_, which Flush hands to the store's
 * WritePending. The memory-only store and the SQLite one share all of this and differ in that last
 * step.
 */
#include "platform/engine/PrefStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <type_traits>
#include <utility>

#include "platform/engine/SqlitePrefStore.h"
#include "platform/engine/Value.h"

namespace engine {

namespace {

// The variant's alternatives and the enum share one order; TypeOf relies on it.
static_assert(std::is_same_v<std::variant_alternative_t<0, PrefValue>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<1, PrefValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<2, PrefValue>, std::string>);
static_assert(static_cast<int>(PrefType::Int) == 0 && static_cast<int>(PrefType::Float) == 1 &&
              static_cast<int>(PrefType::String) == 2);

// Reporting success lets Flush clear the pending set, so it doesn't grow for the whole run.
class MemoryPrefStore final : public PrefStore {
protected:
    bool WritePending(bool, const std::map<std::string, std::optional<PrefValue>, std::less<>>&) override {
        return true;
    }
};

// An empty HOME counts as unset. The result is an empty path when the password database has no
// answer either.
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // Services and sandboxes sometimes run without HOME; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

// Gives nullptr both for an absent key and for a value of another type, which is how the typed
// getters come to return their default in either case. The pointer is into the map, so it must be
// used before the map changes.
template <typename T>
const T* Find(const std::map<std::string, PrefValue, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::string_view ToString(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    // Reached only by a value outside the enum.
    return "int";
}

// Compares against ToString, so the two directions can't drift apart. The match is exact and
// case-sensitive.
std::optional<PrefType> ParsePrefType(std::string_view text) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
        if (ToString(type) == text) {
            return type;
        }
    }
    return std::nullopt;
}

// A plain cast of the variant's index; reordering PrefValue or PrefType breaks it, which the
// assertions above catch.
PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

std::string PrefValueText(const PrefValue& value) {
    if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return FormatNumber(*f);
    return std::get<std::string>(value);
}

std::unique_ptr<PrefStore> PrefStore::InMemory() { return std::make_unique<MemoryPrefStore>(); }

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::filesystem::path& path, Log& log) {
    // NORMAL with WAL: a commit is in the kernel once write() returns, so a killed process keeps
    // it; only a power cut can lose the last flushes. FULL would add an fsync to every flush.
    return OpenSqlitePrefStore(path, log, PrefSync::Normal);
}

std::filesystem::path PrefStore::DefaultPath() {
    std::filesystem::path base;
    // The XDG rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        base = HomeFolder() / ".local" / "share";
    }
    return base / "castaway" / "prefs.db";
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Numbers are not converted: after SetFloat("a", 1), GetInt("a") returns the default.
std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(values_, key);
    return value != nullptr ? *value : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(values_, key);
    return value != nullptr ? *value : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(values_, key);
    return value != nullptr ? *value : std::string(defaultValue);
}

std::optional<PrefValue> PrefStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void PrefStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void PrefStore::SetFloat(std::string_view key, float value) { Set(key, value); }

// The explicit std::string is needed because a string_view does not convert to one implicitly.
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// A key has one pending entry, so several writes between flushes save only the last. Setting the
// value it already has still counts as a change.
void PrefStore::Set(std::string_view key, PrefValue value) {
    std::string name(key);
    values_.insert_or_assign(name, value);
    pending_.insert_or_assign(std::move(name), std::move(value));
}

void PrefStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    // Recorded even for keys we do not hold: the file may keep rows we skipped on load.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending changes are dropped because the wipe covers them. Changes made afterwards are
// recorded as usual and apply on top of it: Set a, DeleteAll, Set b leaves only b.
void PrefStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

// With nothing pending this returns true without touching the disk and leaves savingFails_ as it
// was.
bool PrefStore::Flush() {
    if (!HasPendingChanges()) {
        return true;
    }
    // On failure both pending_ and the delete-all mark stay untouched, so the next Flush offers
    // the same changes plus newer ones. They are cleared only after the write has succeeded;
    // clearing sooner would lose them.
    if (!WritePending(pendingDeleteAll_, pending_)) {
        savingFails_ = true;
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    savingFails_ = false;
    return true;
}

}  // namespace engine
