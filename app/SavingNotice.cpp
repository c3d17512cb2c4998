/*
 * Compares the store's failure flag with the last one seen and words each change.
 */
#include "app/SavingNotice.h"

#include "platform/engine/PrefStore.h"

namespace castaway {

std::string SavingNotice::Check(const engine::PrefStore& store) {
    if (store.savingFails() == failing_) return {};
    failing_ = store.savingFails();
    return failing_ ? kStopped : kResumed;
}

}  // namespace castaway
