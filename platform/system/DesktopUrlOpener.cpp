#include "platform/system/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace castaway_system {

bool DesktopUrlOpener::Open(const std::string& url) {
    if (!engine::LooksLikeUrl(url)) return false;
    std::vector<char*> argv{program_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The opener hands the address to a browser and returns; reap it so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace castaway_system
