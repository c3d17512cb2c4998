/*
 * Mirrors an inner store's entries and passes pending writes on to it, calling afterFlush_ once
 * its flush succeeds.
 */
#include "platform/system/SyncedPrefStore.h"

namespace castaway_system {

SyncedPrefStore::SyncedPrefStore(std::unique_ptr<engine::PrefStore> inner, std::function<void()> afterFlush)
    : inner_(std::move(inner)), afterFlush_(std::move(afterFlush)) {
    for (const auto& [key, value] : inner_->Entries()) LoadValue(key, value);
}

bool SyncedPrefStore::WritePending(
    bool deleteAll, const std::map<std::string, std::optional<engine::PrefValue>, std::less<>>& changes) {
    // The wipe goes first, or it would also remove the values set in this same batch.
    if (deleteAll) inner_->DeleteAll();
    for (const auto& [key, value] : changes) {
        if (value)
            inner_->Set(key, *value);
        else
            inner_->DeleteKey(key);
    }
    if (!inner_->Flush()) return false;
    if (afterFlush_) afterFlush_();
    return true;
}

}  // namespace castaway_system
