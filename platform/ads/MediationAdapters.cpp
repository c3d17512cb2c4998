/*
 * Stores the privacy signals given to each mediation adapter and hands them back on request.
 * Setters overwrite the last value, and getters return copies, so a caller holds nothing that a
 * later set could change. Each adapter has its own mutex, taken for one read or write at a time;
 * two signals set one after the other are therefore not seen as one step.
 */
#include "platform/ads/MediationAdapters.h"

namespace ads {

void ConsentFlagAdapter::SetConsent(bool consent) {
    std::lock_guard lock(mutex_);
    consent_ = consent;
}

void ConsentFlagAdapter::AddMetadata(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    // A repeated key replaces the earlier value.
    metadata_[key] = value;
}

// Three answers are possible: no value means consent was never set, which differs from a refusal
// stored as false.
std::optional<bool> ConsentFlagAdapter::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

std::optional<std::string> ConsentFlagAdapter::Metadata(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = metadata_.find(key);
    // Looking up with find leaves the map unchanged, where operator[] would add an empty entry for
    // an unknown key.
    if (it == metadata_.end()) return std::nullopt;
    return it->second;
}

void GdprPrivacyStringAdapter::SetGdprConsent(bool consent) {
    std::lock_guard lock(mutex_);
    gdprConsent_ = consent;
}

void GdprPrivacyStringAdapter::SetUsPrivacyString(const std::string& value) {
    std::lock_guard lock(mutex_);
    usPrivacy_ = value;
}

std::optional<bool> GdprPrivacyStringAdapter::gdprConsent() const {
    std::lock_guard lock(mutex_);
    return gdprConsent_;
}

// The string is returned as it was given; nothing here checks its format.
std::optional<std::string> GdprPrivacyStringAdapter::usPrivacyString() const {
    std::lock_guard lock(mutex_);
    return usPrivacy_;
}

void PrivacyFlagsAdapter::SetHasUserConsent(bool value) {
    std::lock_guard lock(mutex_);
    hasUserConsent_ = value;
}

void PrivacyFlagsAdapter::SetDoNotSell(bool value) {
    std::lock_guard lock(mutex_);
    doNotSell_ = value;
}

void PrivacyFlagsAdapter::SetIsAgeRestrictedUser(bool value) {
    std::lock_guard lock(mutex_);
    ageRestricted_ = value;
}

std::optional<bool> PrivacyFlagsAdapter::hasUserConsent() const {
    std::lock_guard lock(mutex_);
    return hasUserConsent_;
}

std::optional<bool> PrivacyFlagsAdapter::doNotSell() const {
    std::lock_guard lock(mutex_);
    return doNotSell_;
}

std::optional<bool> PrivacyFlagsAdapter::ageRestrictedUser() const {
    std::lock_guard lock(mutex_);
    return ageRestricted_;
}

void ConsentMetadataAdapter::SetMetadata(const std::string& name, bool value) {
    std::lock_guard lock(mutex_);
    values_[name] = value;
}

std::optional<bool> ConsentMetadataAdapter::Metadata(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(name);
    // An unknown name gives no value rather than false.
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace ads
