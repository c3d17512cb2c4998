#pragma once

#include <functional>
#include <memory>

#include "platform/engine/PrefStore.h"

namespace castaway_system {

// A store whose every successful flush is followed by a call: the browser build keeps its
// SQLite file on a file system in memory and copies it to the browser's persistent storage
// then, so a reload or a closed tab keeps every flushed key. The inner store does the work
// (its file, its moving aside of a damaged one); this one only forwards and tells.
class SyncedPrefStore : public engine::PrefStore {
public:
    SyncedPrefStore(std::unique_ptr<engine::PrefStore> inner, std::function<void()> afterFlush);

    std::filesystem::path Location() const override { return inner_->Location(); }

protected:
    bool WritePending(
        bool deleteAll,
        const std::map<std::string, std::optional<engine::PrefValue>, std::less<>>& changes) override;

private:
    std::unique_ptr<engine::PrefStore> inner_;
    std::function<void()> afterFlush_;
};

}  // namespace castaway_system
