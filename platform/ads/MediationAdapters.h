#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace ads {

// The mediation adapters keep the privacy signals they are given as state of the whole ad
// network (every later request of that network uses them). They live in one network context
// per game, so two games, or two tests, never share them. Each is safe to use from any thread.

// A network that takes a consent flag and string metadata pairs.
class ConsentFlagAdapter {
public:
    void SetConsent(bool consent);
    void AddMetadata(const std::string& key, const std::string& value);
    std::optional<bool> consent() const;
    std::optional<std::string> Metadata(const std::string& key) const;

private:
    mutable std::mutex mutex_;
    std::optional<bool> consent_;
    std::map<std::string, std::string> metadata_;
};

// A network that takes a GDPR consent flag and a US-privacy string (IAB CCPA format, "1YNN").
class GdprPrivacyStringAdapter {
public:
    void SetGdprConsent(bool consent);
    void SetUsPrivacyString(const std::string& value);
    std::optional<bool> gdprConsent() const;
    std::optional<std::string> usPrivacyString() const;

private:
    mutable std::mutex mutex_;
    std::optional<bool> gdprConsent_;
    std::optional<std::string> usPrivacy_;
};

// A network that takes has-user-consent, do-not-sell and age-restricted flags.
class PrivacyFlagsAdapter {
public:
    void SetHasUserConsent(bool value);
    void SetDoNotSell(bool value);
    void SetIsAgeRestrictedUser(bool value);
    std::optional<bool> hasUserConsent() const;
    std::optional<bool> doNotSell() const;
    std::optional<bool> ageRestrictedUser() const;

private:
    mutable std::mutex mutex_;
    std::optional<bool> hasUserConsent_;
    std::optional<bool> doNotSell_;
    std::optional<bool> ageRestricted_;
};

// A network that takes consent as named boolean metadata ("gdpr.consent").
class ConsentMetadataAdapter {
public:
    void SetMetadata(const std::string& name, bool value);
    std::optional<bool> Metadata(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, bool> values_;
};

struct MediationAdapters {
    ConsentFlagAdapter consentFlag;
    GdprPrivacyStringAdapter gdprPrivacyString;
    PrivacyFlagsAdapter privacyFlags;
    ConsentMetadataAdapter consentMetadata;
};

}  // namespace ads
