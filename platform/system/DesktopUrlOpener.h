#pragma once

#include <string>

#include "platform/engine/Application.h"

namespace castaway_system {

// Opens addresses with the desktop's opener (xdg-open), started directly rather than
// through a shell, so nothing in an address is ever read as a command.
class DesktopUrlOpener : public engine::UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url) override;

private:
    std::string program_;
};

}  // namespace castaway_system
