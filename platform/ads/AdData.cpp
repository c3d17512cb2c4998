/*
 * Turns the ad data types into text and reads some enums back from it. Each name table serves both
 * directions through NameOf and Lookup, so a name that is printed also parses back to its value.
 * The remaining ToString methods build one-line descriptions and have no parser here.
 */
#include "platform/ads/AdData.h"

#include <array>
#include <utility>

namespace ads {

namespace {

// The match is exact, so "Banner" does not find "banner". No match gives nullopt, which leaves the
// caller to report the text instead of receiving a default value.
template <class E, std::size_t N>
std::optional<E> Lookup(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view text) {
    for (const auto& [value, name] : names)
        if (name == text) return value;
    return std::nullopt;
}

// The returned view stays valid because the tables point at string literals. A value without a row
// gives "?", which no parser here accepts.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    return "?";
}

// A new enumerator needs a row here and a higher array size; without the row it prints as "?" and
// cannot be parsed.
constexpr std::array<std::pair<AdFormat, std::string_view>, 5> kFormatNames{{
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::RewardedInterstitial, "rewarded-interstitial"},
    {AdFormat::AppOpen, "app-open"},
    {AdFormat::Banner, "banner"},
}};

constexpr std::array<std::pair<AdPosition, std::string_view>, 7> kPositionNames{{
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "top-left"},
    {AdPosition::TopRight, "top-right"},
    {AdPosition::BottomLeft, "bottom-left"},
    {AdPosition::BottomRight, "bottom-right"},
    {AdPosition::Center, "center"},
}};

constexpr std::array<std::pair<ScreenOrientation, std::string_view>, 4> kOrientationNames{{
    {ScreenOrientation::Portrait, "portrait"},
    {ScreenOrientation::PortraitUpsideDown, "portrait-upside-down"},
    {ScreenOrientation::LandscapeLeft, "landscape-left"},
    {ScreenOrientation::LandscapeRight, "landscape-right"},
}};

}  // namespace

std::string_view ToString(AdFormat format) { return NameOf(kFormatNames, format); }
std::optional<AdFormat> ParseAdFormat(std::string_view text) { return Lookup(kFormatNames, text); }

// The scene data codec in the header is built on this pair and the orientation pair below, so
// renaming a row changes which scene data loads.
std::string_view ToString(AdPosition position) { return NameOf(kPositionNames, position); }
std::optional<AdPosition> ParseAdPosition(std::string_view text) { return Lookup(kPositionNames, text); }

std::string_view ToString(ScreenOrientation orientation) { return NameOf(kOrientationNames, orientation); }
std::optional<ScreenOrientation> ParseScreenOrientation(std::string_view text) {
    return Lookup(kOrientationNames, text);
}

std::string_view ToString(ChildDirectedTreatment value) {
    switch (value) {
        case ChildDirectedTreatment::True:
            return "true";
        case ChildDirectedTreatment::False:
            return "false";
        // Leaves the switch to share the final return with any value outside the enumerators.
        case ChildDirectedTreatment::Unspecified:
            break;
    }
    return "unspecified";
}

std::string AdError::ToString() const {
    return "Code " + std::to_string(code) + " (" + domain + "): " + message;
}

std::string ResponseInfo::ToString() const {
    return "{ response id: " + responseId + ", adapter: " + adapter + " }";
}

std::string AdSize::ToString() const {
    // Only FullWidth (-1) becomes a word, on either side; other negatives print as numbers. An
    // adaptive full-width size of height 60 gives "fullx60 adaptive", and SmartBanner gives
    // "fullx-2".
    auto side = [](int v) { return v == FullWidth ? std::string("full") : std::to_string(v); };
    return side(width) + "x" + side(height) + (adaptive ? " adaptive" : "");
}

}  // namespace ads
