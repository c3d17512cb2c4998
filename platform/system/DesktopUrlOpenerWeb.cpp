#include <emscripten.h>

#include "platform/system/DesktopUrlOpener.h"

// In a browser the page is the desktop: an address opens in a new tab, cut off from the game's
// page (noopener), through the page's own call rather than any markup. Under Node there is no
// page, and nothing opens.

namespace castaway_system {

namespace {
EM_JS(int, OpenInNewTab, (const char* url), {
    if (typeof window == 'undefined' || !window.open) return 0;
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});
}  // namespace

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!engine::LooksLikeUrl(url)) return false;
    return OpenInNewTab(url.c_str()) != 0;
}

}  // namespace castaway_system
