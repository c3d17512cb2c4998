#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

// While it lives, no file of this process grows: every write that would extend one fails as on
// a full disk (EFBIG rather than ENOSPC, which SQLite reports the same way). It needs no
// privileges, unlike a tiny file system of its own.
class DiskThatTakesNoMore {
public:
    DiskThatTakesNoMore() {
        getrlimit(RLIMIT_FSIZE, &before_);
        // Without this the first refused write would end the process.
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = before_;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~DiskThatTakesNoMore() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, oldSignal_);
    }
    DiskThatTakesNoMore(const DiskThatTakesNoMore&) = delete;
    DiskThatTakesNoMore& operator=(const DiskThatTakesNoMore&) = delete;

private:
    rlimit before_{};
    sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace testsupport
