#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The inventory save writes about this many keys per flush.
constexpr int kKeys = 34;

std::string KeyName(int k) { return "slot." + std::to_string(k); }

// Every key encodes the iteration number, each in its own type.
void SetIteration(PrefStore& store, std::int32_t i) {
    for (int k = 0; k < kKeys; ++k) {
        switch (k % 3) {
            case 0:
                store.SetInt(KeyName(k), i);
                break;
            case 1:
                store.SetFloat(KeyName(k), static_cast<float>(i) + 0.25f);
                break;
            default:
                store.SetString(KeyName(k), "iteration " + std::to_string(i));
                break;
        }
    }
}

// The iteration this key holds, or -1 when it is missing or of another type.
std::int64_t IterationOf(const PrefStore& store, int k) {
    std::optional<PrefValue> value = store.Get(KeyName(k));
    if (!value) {
        return -1;
    }
    switch (k % 3) {
        case 0:
            return TypeOf(*value) == PrefType::Int ? std::get<std::int32_t>(*value) : -1;
        case 1: {
            if (TypeOf(*value) != PrefType::Float) {
                return -1;
            }
            const float stored = std::get<float>(*value);
            const auto i = static_cast<std::int64_t>(stored);
            return stored == static_cast<float>(i) + 0.25f ? i : -1;
        }
        default:
            if (TypeOf(*value) != PrefType::String) {
                return -1;
            }
            const std::string& text = std::get<std::string>(*value);
            return text.rfind("iteration ", 0) == 0 ? std::stoll(text.substr(10)) : -1;
    }
}

// Runs in the forked child: write, flush, report, forever. Only _exit leaves it.
[[noreturn]] void RunWriter(const fs::path& path, int reportFd) {
    Log log;
    auto store = PrefStore::OpenFile(path, log);
    if (!store) {
        _exit(2);
    }
    for (std::int32_t i = 1; i < 10'000'000; ++i) {
        SetIteration(*store, i);
        if (!store->Flush()) {
            _exit(3);
        }
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(4);
        }
    }
    _exit(5);
}

// Reads one report; false at end of stream.
bool ReadReport(int fd, std::int32_t& report) {
    auto* bytes = reinterpret_cast<char*>(&report);
    std::size_t got = 0;
    while (got < sizeof report) {
        ssize_t n = read(fd, bytes + got, sizeof report - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(PrefStoreKillTest, AKilledWriterLeavesEveryKeyAtTheLastFlushOrTheOneInFlight) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Rounds kill after a varied number of reports, some at once (the child is already inside
    // the next set or flush), some after a short pause that lands anywhere in the next cycle.
    struct Round {
        int reports;
        int pauseMicros;
    };
    std::vector<Round> rounds = {{1, 0}, {2, 0}};
    for (int r = 0; r < 4; ++r) {
        rounds.push_back({std::uniform_int_distribution<int>(3, 250)(random),
                          std::uniform_int_distribution<int>(0, 400)(random)});
    }
    // Long enough for the log to pass the checkpoint size a few times: the kill lands while
    // the store's own thread may be copying the log into the file.
    for (int r = 0; r < 2; ++r) {
        rounds.push_back({std::uniform_int_distribution<int>(900, 2500)(random),
                          std::uniform_int_distribution<int>(0, 2000)(random)});
    }

    for (const Round& round : rounds) {
        SCOPED_TRACE("kill after " + std::to_string(round.reports) + " reports and " +
                     std::to_string(round.pauseMicros) + " us");
        testsupport::TempFolder folder{"prefstore-kill"};
        const fs::path path = folder.path() / "prefs.db";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(path, pipeFds[1]);
        }
        close(pipeFds[1]);

        std::int32_t last = 0;
        std::int32_t report = 0;
        for (int seen = 0; seen < round.reports && ReadReport(pipeFds[0], report); ++seen) {
            last = report;
        }
        if (round.pauseMicros > 0) {
            usleep(static_cast<useconds_t>(round.pauseMicros));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Reports the child sent before it died still count: they were flushed.
        while (ReadReport(pipeFds[0], report)) {
            last = report;
        }
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << status;
        ASSERT_GE(last, round.reports);

        Log log;
        log.StartCapture();
        auto store = PrefStore::OpenFile(path, log);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Captured().empty()) << log.Captured().front().text;
        EXPECT_FALSE(fs::exists(folder.path() / "prefs.db.damaged-1"));
        const std::int64_t held = IterationOf(*store, 0);
        EXPECT_TRUE(held == last || held == last + 1) << "held " << held << ", last reported " << last;
        for (int k = 1; k < kKeys; ++k) {
            EXPECT_EQ(IterationOf(*store, k), held) << KeyName(k);
        }
        EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(kKeys));
    }
}

}  // namespace
}  // namespace engine
