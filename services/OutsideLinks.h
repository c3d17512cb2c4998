#pragma once

#include <string>

#include "platform/engine/StructFields.h"

namespace engine {
class Engine;
}

namespace castaway {

// The outside addresses of the game (content/config/links.json) and the one way to open them.
struct OutsideLinks {
    static constexpr std::string_view TypeName = "links file";
    static void Reflect(engine::StructBuilder<OutsideLinks>& s);

    std::string storeHost;       // the store's details address, up to "details?id="
    std::string appId;           // this game's store identifier
    std::string socialPackage;   // the social network's app
    std::string socialAppPage;   // the page's address in that app, before the page's number
    std::string socialPageId;    // the maker's page number
    std::string socialWebPage;   // the page's web address, when the app is not installed
    std::string allowedSchemes;  // comma-separated schemes an outside address may use

    // The links of this game, read on first use.
    static const OutsideLinks& Of(engine::Engine& engine);

    // The store page of the app with identifier `id`.
    std::string StorePage(const std::string& id) const;
    // Opens `url` in the app registered for it when its scheme is one of `allowedSchemes`;
    // anything else is refused with a log line.
    bool Open(engine::Engine& engine, const std::string& url) const;

    // The social page: through its app when installed, else the web address.
    void OpenSocialPage(engine::Engine& engine) const;
};

// The installed-apps test of the device, by package name.
bool checkPackageAppIsPresent(engine::Engine& engine, const std::string& package);

}  // namespace castaway
