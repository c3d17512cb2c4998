/*
 * Reads the game's outside addresses from the "links" configuration on first use, keeps them with
 * the engine, and opens pages from them. Both the app and the web form of the social page go
 * through Open, which lets an address out only if its scheme is on the configured list.
 */
#include "services/OutsideLinks.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/system/ConfigFile.h"
#include "platform/system/InstalledApps.h"

namespace castaway {

namespace {
struct LinksStatics {
    bool loaded = false;
    OutsideLinks links;
};

void Read(engine::Engine& engine, OutsideLinks& l) {
    std::string error;
    if (!castaway_system::ReadConfig(engine, "links", l, error)) engine.log.Error("outside links: " + error);
}

std::string SchemeOf(const std::string& url) {
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}
}  // namespace

void OutsideLinks::Reflect(engine::StructBuilder<OutsideLinks>& s) {
    s.Field("storeHost", &OutsideLinks::storeHost)
        .Field("appId", &OutsideLinks::appId)
        .Field("socialPackage", &OutsideLinks::socialPackage)
        .Field("socialAppPage", &OutsideLinks::socialAppPage)
        .Field("socialPageId", &OutsideLinks::socialPageId)
        .Field("socialWebPage", &OutsideLinks::socialWebPage)
        .Field("allowedSchemes", &OutsideLinks::allowedSchemes);
}

const OutsideLinks& OutsideLinks::Of(engine::Engine& engine) {
    auto& s = engine.Statics<LinksStatics>();
    if (!s.loaded) {
        // Marked before reading, so a failed read is logged once and not tried again on every
        // call.
        s.loaded = true;
        Read(engine, s.links);
    }
    return s.links;
}

// Plain joining: storeHost must bring its own ending, and id goes in unescaped.
std::string OutsideLinks::StorePage(const std::string& id) const { return storeHost + "details?id=" + id; }

bool OutsideLinks::Open(engine::Engine& engine, const std::string& url) const {
    std::string scheme = SchemeOf(url);
    std::stringstream allowed(allowedSchemes);
    // "https, market" is tried as "https" and then "market", with spaces removed. List entries are
    // compared as written, so they must be in lower case to match.
    for (std::string s; std::getline(allowed, s, ',');) {
        s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
        if (!scheme.empty() && s == scheme && engine::LooksLikeUrl(url)) return engine.app.OpenURL(url);
    }
    engine.log.Error("outside links: refused to open \"" + url + "\" (scheme not allowed)");
    return false;
}

void OutsideLinks::OpenSocialPage(engine::Engine& engine) const {
    // The installed app gets its own address with the page id added; otherwise the web page is
    // used, which is a complete address in itself.
    if (checkPackageAppIsPresent(engine, socialPackage))
        Open(engine, socialAppPage + socialPageId);
    else
        Open(engine, socialWebPage);
}

bool checkPackageAppIsPresent(engine::Engine& engine, const std::string& package) {
    return castaway_system::InstalledApps::Of(engine).IsInstalled(package);
}

}  // namespace castaway
