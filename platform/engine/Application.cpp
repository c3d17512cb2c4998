/*
 * Accepts an address only if it begins with a URL scheme, then records it and passes it to the
 * installed opener.
 */
#include "platform/engine/Application.h"

#include <cctype>

namespace engine {

bool LooksLikeUrl(const std::string& url) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // Something must follow the colon: "market:x" passes, "market:" does not.
        if (c == ':') return i + 1 < url.size();
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!LooksLikeUrl(url)) return false;
    openedUrls.push_back(url);
    // Without an opener, recording alone counts as success.
    return opener ? opener->Open(url) : true;
}

}  // namespace engine
