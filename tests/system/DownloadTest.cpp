/*
 * Exercises package loading in three layers: the disk cache alone, one transfer alone, and the
 * fetch that tries the cache before asking the server. Transfers run on their own thread, so a
 * test starts one, waits for it with Settle, and only then checks the outcome. HTTP traffic goes
 * to a loopback server inside the test process, whose request count tells a cache hit from a real
 * request. Tests that touch the disk work in a temporary folder of their own. The default-folder
 * test instead changes process-wide environment variables and puts them back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/ContentPackage.h"
#include "platform/system/Download.h"
#include "platform/system/PackageCache.h"
#include "platform/system/PackageFetch.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using castaway_system::Download;
using castaway_system::DownloadLimits;
using castaway_system::PackageCache;
using castaway_system::PackageFetch;
using testsupport::LoopbackHttpServer;
using Response = LoopbackHttpServer::Response;

// The 2000-byte body of the progress test fits under maxBytes, and the single redirect of the
// redirect test is within maxRedirects, so neither limit decides those outcomes. A test with a
// bigger body needs a bigger maxBytes.
DownloadLimits Tight() {
    DownloadLimits l;
    l.connectTimeoutSeconds = 5;
    l.totalTimeoutSeconds = 20;
    l.lowSpeedBytesPerSecond = 1000;
    l.lowSpeedSeconds = 1;
    l.maxRedirects = 3;
    l.maxBytes = 4096;
    return l;
}

// Waits (bounded) for a transfer running on its own thread.
template <class T>
void Settle(const T& t) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!t.finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // A fatal assertion returns from this helper only: the calling test is marked as failed but
    // goes on with its next line.
    ASSERT_TRUE(t.finished());
}

// Counts whatever lies in the root, temporary files included, which is what lets a test notice
// leftovers. With the error code passed in, a root that can't be opened counts as 0 instead of
// throwing.
std::size_t Entries(const PackageCache& cache) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cache.root(), ec)) (void)e, ++n;
    return n;
}

TEST(PackageCache, anEntryIsKeyedByAddressAndVersion) {
    testsupport::TempFolder dir;
    // Nothing here creates the "cache" subfolder, so the writes below succeed only if the cache
    // makes it.
    PackageCache cache(dir.path() / "cache");
    std::string error, got;
    EXPECT_FALSE(cache.Read("http://a/x.pkg", 0, got));
    ASSERT_TRUE(cache.Write("http://a/x.pkg", 0, "zero", error)) << error;
    // Same address, other version: both entries must live side by side, so neither write may
    // replace the other.
    ASSERT_TRUE(cache.Write("http://a/x.pkg", 5, "five", error)) << error;
    ASSERT_TRUE(cache.Read("http://a/x.pkg", 0, got));
    EXPECT_EQ(got, "zero");
    ASSERT_TRUE(cache.Read("http://a/x.pkg", 5, got));
    EXPECT_EQ(got, "five");
    EXPECT_FALSE(cache.Read("http://a/y.pkg", 0, got));
    EXPECT_EQ(cache.EntryPath("../../x", 0).parent_path(), cache.root()) << "an address never names a path";
    EXPECT_EQ(Entries(cache), 2u) << "no temporary file is left beside the entries";
}

TEST(PackageCache, aLeftoverFromAKillIsNeverReadAndIsClearedAway) {
    testsupport::TempFolder dir;
    PackageCache cache(dir.path());
    // What a kill between writing and renaming leaves: the temporary file only.
    std::filesystem::path part = cache.EntryPath("http://a/x.pkg", 0);
    // Appending with += adds no separator, so the leftover sits beside the slot, with the slot's
    // name plus this suffix.
    part += ".part-123-0";
    // The cache root is the temporary folder itself here, so the bare file name is enough to land
    // in it.
    dir.Write(part.filename().string(), "half an ent");
    std::string got;
    EXPECT_FALSE(cache.Read("http://a/x.pkg", 0, got));
    std::string error;
    // Gives Clear a finished entry as well as the leftover, so a count of 0 proves that both kinds
    // go.
    ASSERT_TRUE(cache.Write("http://a/y.pkg", 0, "whole", error));
    cache.Clear();
    EXPECT_EQ(Entries(cache), 0u);
}

TEST(PackageCache, aCacheThatCannotBeWrittenLeavesNothing) {
    testsupport::TempFolder dir;
    dir.Write("blocker", "a file where the cache folder should be");
    // A regular file stands where a parent folder is needed, so creating the root fails even for
    // the root user, whom permission bits would not stop.
    PackageCache cache(dir.path() / "blocker" / "cache");
    std::string error;
    EXPECT_FALSE(cache.Write("http://a/x.pkg", 0, "bytes", error));
    EXPECT_FALSE(error.empty());
}

// What a hostile or confused disk may hold in an entry's slot: each is dropped from the slot
// (a link itself, never what it points at) and reads as no entry, without blocking.
TEST(PackageCache, onlyARegularFileCarryingItsOwnSlotsLineIsRead) {
    testsupport::TempFolder dir;
    PackageCache cache(dir.path() / "cache");
    const std::string url = "http://a/x.pkg";
    std::string error, got;
    // These two entries are valid in their own slots and serve as sources for the wrong-slot
    // cases. Version 0 of the address is never written, so its slot starts out empty.
    ASSERT_TRUE(cache.Write(url, 3, "the entry for version 3", error)) << error;
    ASSERT_TRUE(cache.Write("http://a/other.pkg", 0, "another entry", error)) << error;
    std::filesystem::path slot = cache.EntryPath(url, 0);
    std::filesystem::path elsewhere = dir.path() / "elsewhere.pkg";
    std::filesystem::copy_file(cache.EntryPath(url, 3), elsewhere);
    const std::string package =
        castaway_system::WritePackage("cove", 1, {{"prefabs", nlohmann::json::object()}});

    // The lambdas hold references and run only inside the loop. Each one needs an empty slot,
    // which the drop of the case before provides; mkfifo, for one, fails on an existing path.
    struct Case {
        const char* what;
        std::function<void()> place;
    };
    // The first two would hang a careless reader: opening a pipe for reading normally waits for a
    // writer, and /dev/zero never reaches an end.
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(slot.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", slot); }},
        {"a link to a whole entry elsewhere", [&] { std::filesystem::create_symlink(elsewhere, slot); }},
        {"a link to nothing", [&] { std::filesystem::create_symlink(dir.path() / "gone", slot); }},
        {"an empty folder", [&] { std::filesystem::create_directory(slot); }},
        {"a valid package stored bare",
         [&] { dir.Write(std::filesystem::relative(slot, dir.path()), package); }},
        {"another address's entry",
         [&] { std::filesystem::copy_file(cache.EntryPath("http://a/other.pkg", 0), slot); }},
        {"another version's entry", [&] { std::filesystem::copy_file(cache.EntryPath(url, 3), slot); }},
    };
    for (const Case& c : cases) {
        c.place();
        EXPECT_FALSE(cache.Read(url, 0, got)) << c.what;
        EXPECT_EQ(got, "") << c.what;
        std::error_code ec;
        // symlink_status looks at the link itself. Plain status would follow it and report
        // not_found for the dangling link even while that link still filled the slot.
        EXPECT_EQ(std::filesystem::symlink_status(slot, ec).type(), std::filesystem::file_type::not_found)
            << c.what << " is dropped";
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere)) << "a link's target is never touched";
    ASSERT_TRUE(cache.Read(url, 3, got));
    EXPECT_EQ(got, "the entry for version 3");
    // The stored text alone is 23 bytes, well over the limit of 5, while the same entry was just
    // read under the default limit.
    EXPECT_FALSE(cache.Read(url, 3, got, 5)) << "an entry over the size limit is not read";
}

TEST(PackageCache, theDefaultFolderIsTheUsersCacheFolder) {
    const char* oldXdg = getenv("XDG_CACHE_HOME");
    const char* oldHome = getenv("HOME");
    // Copied at once, because a later setenv may invalidate what getenv returned. The old pointers
    // then serve only to tell an unset variable from an empty one.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/tester", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/tester", 1);
    EXPECT_EQ(PackageCache::DefaultRoot(), std::filesystem::path("/var/cache/tester/castaway"));
    // An empty value counts as unset, so the path falls back to .cache under HOME.
    setenv("XDG_CACHE_HOME", "", 1);
    EXPECT_EQ(PackageCache::DefaultRoot(), std::filesystem::path("/home/tester/.cache/castaway"));
    setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored, as the standard says
    EXPECT_EQ(PackageCache::DefaultRoot(), std::filesystem::path("/home/tester/.cache/castaway"));
    // The checks above are EXPECT, not ASSERT, so a failing one can't skip this restoring and leak
    // the fake paths into later tests.
    oldXdg ? setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(Download, progressComesFromTheBytesReceived) {
    const std::string body(2000, 'x');
    LoopbackHttpServer server([&](const std::string&) {
        Response r;
        r.body = body;
        r.pauseAt = 912;  // 45.6 %
        return r;
    });
    auto d = Download::Start(server.Url("/body"), Tight());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Settle can't be used yet, since the transfer can't finish while the server holds the rest.
    // The threshold lies just under 912 / 2000 = 0.456, and no more body arrives before Release,
    // so progress can't overshoot.
    while (d->progress() < 0.45f && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FLOAT_EQ(d->progress(), 0.456f);
    EXPECT_FALSE(d->finished());
    // Must come before Settle, which would otherwise wait on a body that is still held back.
    server.Release();
    Settle(*d);
    EXPECT_EQ(d->state(), Download::State::Succeeded) << d->error();
    EXPECT_FLOAT_EQ(d->progress(), 1.0f);
    EXPECT_EQ(d->TakeBody(), body);
}

TEST(Download, aRedirectIsNeverFollowedOntoTheLocalDisk) {
    testsupport::TempFolder dir;
    dir.Write("secret.txt", "local file");
    LoopbackHttpServer server([&](const std::string&) {
        Response r;
        r.status = 302;
        // The target exists and is readable, so following the redirect would deliver "local file";
        // a missing file would fail either way and prove nothing.
        r.headers = {{"Location", "file://" + (dir.path() / "secret.txt").string()}};
        return r;
    });
    auto d = Download::Start(server.Url("/away"), Tight());
    Settle(*d);
    EXPECT_EQ(d->state(), Download::State::Failed);
    EXPECT_EQ(d->TakeBody(), "");
}

TEST(Download, aFileAddressReadsTheLocalFileOrFails) {
    testsupport::TempFolder dir;
    dir.Write("pkgs/a.pkg", "package bytes");
    // The scheme refused as a redirect target is accepted when the caller names it directly.
    auto there = Download::Start("file://" + (dir.path() / "pkgs" / "a.pkg").string(), Tight());
    Settle(*there);
    ASSERT_EQ(there->state(), Download::State::Succeeded) << there->error();
    EXPECT_FLOAT_EQ(there->progress(), 1.0f);
    EXPECT_EQ(there->TakeBody(), "package bytes");

    auto missing = Download::Start("file://" + (dir.path() / "pkgs" / "b.pkg").string(), Tight());
    Settle(*missing);
    EXPECT_EQ(missing->state(), Download::State::Failed);
    EXPECT_NE(missing->error().find("b.pkg"), std::string::npos) << missing->error();
}

TEST(Download, anAddressOfAnotherKindIsRefused) {
    for (const char* url : {"ftp://127.0.0.1/x.pkg", "gopher://127.0.0.1/x", "dict://127.0.0.1/x"}) {
        auto d = Download::Start(url, Tight());
        Settle(*d);
        EXPECT_EQ(d->state(), Download::State::Failed) << url;
    }
}

// One small package served at every path, and an empty cache.
struct ServedPackage {
    // Declared before the server because the handler reads it through `this`; members are
    // destroyed in reverse order, so it also outlives the server. The captured `this` means the
    // struct must stay where it was built.
    const std::string pkg =
        castaway_system::WritePackage("cove", 1, {{"prefabs", {{"Rock", {{"name", "Rock"}}}}}});
    LoopbackHttpServer server{[this](const std::string&) { return Response::Of(pkg); }};
    testsupport::TempFolder dir;
    // The root is a folder that already exists, which the pipe test relies on: it calls mkfifo in
    // the slot before any cache write.
    PackageCache cache{dir.path()};
};

TEST(PackageFetch, aKeptPackageComesFromTheCacheWithoutARequest) {
    ServedPackage served;
    LoopbackHttpServer& server = served.server;
    PackageCache& cache = served.cache;
    auto first = PackageFetch::Start(server.Url("/cove.pkg"), 5, cache, Tight());
    Settle(*first);
    ASSERT_TRUE(first->succeeded()) << first->error();
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(Entries(cache), 0u) << "nothing is cached before the engine has loaded it";
    std::string error;
    // Caching is a separate step for the caller: without this Keep, the second fetch would find no
    // entry and send another request.
    ASSERT_TRUE(first->Keep(error)) << error;
    EXPECT_EQ(server.requests(), 1);

    auto second = PackageFetch::Start(server.Url("/cove.pkg"), 5, cache, Tight());
    Settle(*second);
    ASSERT_TRUE(second->succeeded()) << second->error();
    EXPECT_TRUE(second->fromCache());
    EXPECT_FALSE(second->requested());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(second->package().manifest.objects, std::vector<std::string>{"Rock"});

    // Same address with version 10 instead of 5 is another slot, so the count rises to 2.
    auto otherVersion = PackageFetch::Start(server.Url("/cove.pkg"), 10, cache, Tight());
    Settle(*otherVersion);
    EXPECT_FALSE(otherVersion->fromCache());
    EXPECT_EQ(server.requests(), 2);
}

TEST(PackageFetch, aPipeInAnEntrysSlotIsDroppedAndTheRealPackageFetched) {
    ServedPackage served;
    // Address and version must match the fetch below exactly, or the pipe would sit in a slot that
    // is never looked at.
    std::filesystem::path slot = served.cache.EntryPath(served.server.Url("/cove.pkg"), 0);
    ASSERT_EQ(mkfifo(slot.c_str(), 0644), 0);
    auto fetch = PackageFetch::Start(served.server.Url("/cove.pkg"), 0, served.cache, Tight());
    Settle(*fetch);
    ASSERT_TRUE(fetch->succeeded()) << fetch->error();
    EXPECT_FALSE(fetch->fromCache());
    EXPECT_EQ(served.server.requests(), 1);
    std::string error;
    ASSERT_TRUE(fetch->Keep(error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(slot));
}

TEST(PackageFetch, aDamagedCacheEntryIsDroppedAndFetchedAgain) {
    ServedPackage served;
    const std::string& pkg = served.pkg;
    LoopbackHttpServer& server = served.server;
    PackageCache& cache = served.cache;
    std::string error;
    // Stored through Write, so the entry itself is well formed and only the package inside is cut
    // short. The damage has to be found when the package is loaded, not by the cache's slot check.
    ASSERT_TRUE(cache.Write(server.Url("/cove.pkg"), 0, pkg.substr(0, pkg.size() / 2), error));
    auto fetch = PackageFetch::Start(server.Url("/cove.pkg"), 0, cache, Tight());
    Settle(*fetch);
    ASSERT_TRUE(fetch->succeeded()) << fetch->error();
    EXPECT_FALSE(fetch->fromCache());
    EXPECT_EQ(server.requests(), 1);
}

}  // namespace
