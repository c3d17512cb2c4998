#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Opens an address in whatever the desktop has registered for it. The engine's default
// only records; the executable installs the desktop opener.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// App-wide switches: quitting, the screen sleep setting, opening addresses.
class Application {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    int sleepTimeout = SystemSetting;

    // Refuses anything that does not start with a URL scheme ("https:", "market:"), so an
    // address can never be taken for an option of the opener. Every address asked for is
    // kept in `openedUrls`.
    bool OpenURL(const std::string& url);
    std::vector<std::string> openedUrls;
    UrlOpener* opener = nullptr;

    bool isPaused = false;

    // Something outside the widget tree that covers the whole screen (a full-screen ad): while
    // it answers true no widget takes a press. Installed by whoever draws such a thing.
    std::function<bool()> screenCovered;
    bool ScreenCovered() const { return screenCovered && screenCovered(); }

private:
    bool quitRequested_ = false;
};

bool LooksLikeUrl(const std::string& url);

}  // namespace engine
