#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"

namespace ads {

// The five kinds of ad the network serves.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };
inline constexpr AdFormat kAllFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                           AdFormat::RewardedInterstitial, AdFormat::AppOpen,
                                           AdFormat::Banner};
// "interstitial", "rewarded", "rewarded-interstitial", "app-open", "banner".
std::string_view ToString(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view text);

// What the network said went wrong with a load or a show.
struct AdError {
    int code = 0;
    std::string domain = "ads";
    std::string message;
    const std::string& GetMessage() const { return message; }
    // "Code 3 (ads): No fill." — the full error text.
    std::string ToString() const;
};

// The money an impression earned, in millionths of the currency unit.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

// The reward an ad unit grants when watched to the end.
struct Reward {
    std::string type;
    double amount = 0;
};

// Where a served ad came from.
struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string ToString() const;
};

// One ad request. Extras are name/value pairs passed to the network as they are.
class AdRequest {
public:
    void AddExtra(std::string key, std::string value) { extras_[std::move(key)] = std::move(value); }
    const std::map<std::string, std::string>& extras() const { return extras_; }

private:
    std::map<std::string, std::string> extras_;
};

enum class ChildDirectedTreatment { Unspecified, True, False };
std::string_view ToString(ChildDirectedTreatment value);

// Settings the network applies to every request from now on.
struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// The id that stands for "any emulator" in a test device list.
inline constexpr std::string_view kEmulatorTestDevice = "EMULATOR";

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view ToString(AdPosition position);
std::optional<AdPosition> ParseAdPosition(std::string_view text);

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
std::string_view ToString(ScreenOrientation orientation);
std::optional<ScreenOrientation> ParseScreenOrientation(std::string_view text);

// A banner size in density-independent pixels.
struct AdSize {
    static constexpr int FullWidth = -1;
    int width = 0;
    int height = 0;
    bool adaptive = false;
    // The network's smart banner: full width, height chosen by the device.
    static AdSize SmartBanner() { return {FullWidth, -2, false}; }
    bool operator==(const AdSize&) const = default;
    std::string ToString() const;
};

// One mediation adapter's state after initialisation.
struct AdapterStatus {
    bool ready = false;
    std::string description;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

}  // namespace ads

namespace engine {

// Enum fields read from scene data and settings by their names ("bottom", "landscape-left").
template <class E, std::string_view (*ToText)(E), std::optional<E> (*FromText)(std::string_view)>
struct NamedEnumCodec {
    static bool Read(E& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string())
            if (auto e = FromText(j.get<std::string>())) return v = *e, true;
        ctx.Fail("unknown value " + JsonText(j));
        return false;
    }
    static std::string Text(E v) { return std::string(ToText(v)); }
    static bool Parse(E& v, std::string_view s, std::string& err) {
        if (auto e = FromText(s)) return v = *e, true;
        err = "unknown value \"" + std::string(s) + "\"";
        return false;
    }
    static void Remap(E&, const RemapFn&) {}
};

template <>
struct FieldCodec<ads::AdPosition>
    : NamedEnumCodec<ads::AdPosition, static_cast<std::string_view (*)(ads::AdPosition)>(&ads::ToString),
                     &ads::ParseAdPosition> {
    static std::string Name() { return "ad position"; }
};

template <>
struct FieldCodec<ads::ScreenOrientation>
    : NamedEnumCodec<ads::ScreenOrientation,
                     static_cast<std::string_view (*)(ads::ScreenOrientation)>(&ads::ToString),
                     &ads::ParseScreenOrientation> {
    static std::string Name() { return "screen orientation"; }
};

}  // namespace engine
