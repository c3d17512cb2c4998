/*
 * Runs the downloads of LoadAssetBundles end to end: a test serves packages from a loopback server
 * or a file address, steps the engine until loading stops, then reads the widgets, placed objects,
 * log and cache folder. DownloadScreen supplies the engine, widgets and cache; its Start hands
 * over the list and wakes the loader, and RunUntil mixes real sleep with engine steps. Start has
 * to come before Finish, which reads the loader. Tests declare the server before the screen, so
 * the engine is torn down while the server still exists.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/system/ContentPackage.h"
#include "platform/system/DownloadSetup.h"
#include "services/LoadAssetBundles.h"
#include "services/ServiceTypes.h"
#include "shell/ShellTypes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using castaway::LoadAssetBundles;
using testsupport::LoopbackHttpServer;
using Response = LoopbackHttpServer::Response;

// Writes a version 1 package in which every object carries one Text reading "from " plus the
// package name, so Package("a", {"Raft"}) yields a prefab Raft with the text "from a".
std::string Package(const std::string& name, const std::vector<std::string>& objects) {
    // Starts as an explicit object: a default json value is null, and an empty name list would
    // then write null instead of {}.
    nlohmann::json prefabs = nlohmann::json::object();
    for (const auto& o : objects)
        prefabs[o] = {{"name", o}, {"components", {{{"type", "Text"}, {"text", "from " + name}}}}};
    return castaway_system::WritePackage(name, 1, {{"prefabs", prefabs}});
}

// Copies its own object as it wakes, as a hostile package's object may.
class SelfCopier : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SelfCopier";
    static void Reflect(engine::TypeBuilder<SelfCopier>&) {}
    // The copy carries this component too, so its own Awake would clone again; only a refusal by
    // the engine ends the chain.
    void Awake() override { engine().Clone(object()); }
};

// A download screen built in code over a cache of its own, with tight limits.
struct DownloadScreen {
    // Declared before the engine, so it is destroyed after it and the cache folder outlasts
    // everything that may still use it.
    testsupport::TempFolder cacheDir;
    engine::Engine e;
    // Null until Start has run.
    LoadAssetBundles* loader = nullptr;
    engine::Object* errorPanel = nullptr;
    engine::Object* continueButton = nullptr;
    engine::Object* loading = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* percent = nullptr;
    engine::Image* bar = nullptr;

    explicit DownloadScreen(const std::filesystem::path& content = CASTAWAY_CONTENT_DIR)
        : e(engine::EngineOptions{.contentDir = content}) {
        castaway::RegisterShellTypes(e.registry);
        castaway::RegisterServiceTypes(e.registry);
        // Registered so that a package can name the type in its components.
        e.registry.Add<SelfCopier>();
        // Capture starts before any download, so later searches of the log see every message of
        // the run.
        e.log.StartCapture();
        auto& setup = castaway_system::DownloadSetup::Of(e);
        // The cache and the limits are set while no loader exists yet; the loader starts work as
        // soon as it wakes.
        setup.cache = castaway_system::PackageCache(cacheDir.path());
        setup.limits.connectTimeoutSeconds = 5;
        setup.limits.totalTimeoutSeconds = 20;
        // This rate and the time on the next line work as a pair: a transfer slower than 1000
        // bytes per second for one second counts as stalled.
        setup.limits.lowSpeedBytesPerSecond = 1000;
        setup.limits.lowSpeedSeconds = 1;
        setup.limits.maxRedirects = 3;
        // The test packages that should arrive must fit in these 8192 bytes; the oversized body in
        // the failure cases has 20000.
        setup.limits.maxBytes = 8192;
        errorPanel = e.CreateObject("ErrorPanel");
        // The error panel and the continue button begin switched off, so finding one on later
        // proves that the loader did it.
        errorPanel->SwitchOn(false);
        continueButton = e.CreateObject("Continue");
        continueButton->SwitchOn(false);
        loading = e.CreateObject("Loading");
        // Bar, percentage and counter are children of the loading object, so switching that one
        // object off hides all three.
        bar = e.CreateObject("Bar", loading)->Add<engine::Image>();
        bar->SetFillAmount(0);
        percent = e.CreateObject("Percent", loading)->Add<engine::Text>();
        counter = e.CreateObject("Counter", loading)->Add<engine::Text>();
    }

    // Starts the list: the component wakes when its object is switched on.
    void Start(const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles) {
        engine::Object* o = e.CreateObject("Bundles");
        // Switched off before Add, so the loader cannot wake while its fields are still unset.
        o->SwitchOn(false);
        loader = o->Add<LoadAssetBundles>();
        loader->errorDownloadDb = errorPanel;
        loader->downloadProgress = bar;
        loader->downloadProgressText = percent;
        loader->countText = counter;
        loader->showContinue = true;
        loader->continueButtonSplash = continueButton;
        loader->loadingObjGameplay = loading;
        for (const auto& [url, names] : bundles) {
            LoadAssetBundles::AssetBundleData d;
            d.bundleName = url;
            d.url = url;
            d.prefabName = names;
            loader->assetBundleData.push_back(d);
        }
        // Has to stay last: the loader reads its list and widgets from here on, and with an empty
        // list it is finished before this call returns.
        o->SwitchOn(true);
    }

    // Runs frames (the downloads run in real time on their own threads) until `done` holds.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Gives the download threads real time between frames and keeps the loop from spinning
            // at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            e.Step();
        }
        return true;
    }
    // True says only that loading has stopped, after success or failure alike; callers check the
    // error panel to tell which.
    bool Finish() {
        return RunUntil([&] { return !loader->isDownloading(); });
    }
    // Looks for the name a placed copy gets, "Raft(Clone)" for "Raft", and also asks that no
    // parent is switched off. A missing object gives false.
    bool Placed(const std::string& name) {
        engine::Object* o = e.Find(name + "(Clone)");
        return o && o->isOnInTree();
    }
    // Counts whatever lies in the folder, so a partial file left by a failed download would show
    // up as well.
    std::size_t CacheEntries() {
        std::size_t n = 0;
        for (const auto& f : std::filesystem::directory_iterator(cacheDir.path())) (void)f, ++n;
        return n;
    }
};

TEST(LoadAssetBundles, threePackagesCountUpShowRealProgressAndPlaceTheirObjects) {
    std::map<std::string, std::string> files{{"/a.pkg", Package("a", {"Raft", "Oar"})},
                                             {"/b.pkg", Package("b", {"Tent"})},
                                             {"/c.pkg", Package("c", {"Flare"})}};
    LoopbackHttpServer server([&](const std::string& path) {
        Response r;
        r.body = files.at(path);
        // Holds the second package at 45.6 percent. Of a 500-byte body 228 bytes go out, and the
        // text reads 45% only if the loader cuts the fraction; rounding would give 46%.
        if (path == "/b.pkg") r.pauseAt = r.body.size() * 456 / 1000;
        return r;
    });
    DownloadScreen s;
    std::vector<std::string> counts;
    s.Start({{server.Url("/a.pkg"), {"Raft", "Oar"}},
             {server.Url("/b.pkg"), {"Tent"}},
             {server.Url("/c.pkg"), {"Flare"}}});
    // Read before any step: the counter already stands at 1/3 when Start returns.
    counts.push_back(s.counter->text);
    ASSERT_TRUE(s.RunUntil([&] { return s.counter->text == "2/3"; }));
    counts.push_back(s.counter->text);
    // The second package is still held by the server here, so these objects cannot have waited for
    // the whole list.
    EXPECT_TRUE(s.Placed("Raft") && s.Placed("Oar"))
        << "the first package's objects are placed before the second";
    ASSERT_TRUE(s.RunUntil([&] { return s.percent->text == "45%"; }, 10)) << "read " << s.percent->text;
    // Repeats the integer division used for the pause, so the expected fill is the exact share of
    // bytes sent, not 0.456 itself.
    const float sent = static_cast<float>(files.at("/b.pkg").size() * 456 / 1000) /
                       static_cast<float>(files.at("/b.pkg").size());
    EXPECT_FLOAT_EQ(s.bar->fillAmount(), sent);
    // Lets the held body continue; without it the wait for 3/3 would run out.
    server.Release();
    ASSERT_TRUE(s.RunUntil([&] { return s.counter->text == "3/3"; }));
    counts.push_back(s.counter->text);
    ASSERT_TRUE(s.Finish());

    EXPECT_EQ(counts, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    for (const char* name : {"Raft", "Oar", "Tent", "Flare"}) EXPECT_TRUE(s.Placed(name)) << name;
    EXPECT_TRUE(s.continueButton->isOnInTree());
    EXPECT_FALSE(s.loading->isOn());
    EXPECT_FALSE(s.errorPanel->isOn());
    EXPECT_EQ(s.CacheEntries(), 3u);
}

TEST(LoadAssetBundles, aSecondRunLoadsFromTheCacheWithoutARequest) {
    const std::string pkg = Package("a", {"Raft"});
    LoopbackHttpServer server([&](const std::string&) {
        Response r;
        r.body = pkg;
        return r;
    });
    // Lives outside the loop, so the second screen finds what the first one stored.
    testsupport::TempFolder sharedCache;
    for (int run = 0; run < 2; ++run) {
        DownloadScreen s;
        // Replaces the screen's own empty cache, and has to do so before Start.
        castaway_system::DownloadSetup::Of(s.e).cache = castaway_system::PackageCache(sharedCache.path());
        s.Start({{server.Url("/a.pkg"), {"Raft"}}});
        ASSERT_TRUE(s.Finish());
        EXPECT_TRUE(s.Placed("Raft")) << "run " << run;
        // The count runs over both rounds: the first makes the one request, and the second must
        // add none.
        EXPECT_EQ(server.requests(), 1) << "run " << run;
    }
}

TEST(LoadAssetBundles, aFailedDownloadShowsTheErrorLeavesNoEntryAndTheGameGoesOn) {
    const std::string good = Package("a", {"Raft"});
    // The first newline ends the magic line and the second ends the manifest, so the payload
    // begins at manifestEnd + 1.
    const auto manifestEnd = good.find('\n', good.find('\n') + 1);
    std::string wrongSum = good;
    // Flips one bit in the fifth payload byte. Length and manifest stay as they were, so only the
    // checksum can give the damage away.
    wrongSum[manifestEnd + 5] ^= 0x01;
    // Keeps the magic line and the payload but breaks the manifest off inside a JSON string, so
    // parsing it fails.
    std::string damagedManifest = std::string(castaway_system::kPackageMagic) +
                                  "\n{\"name\": \"a\", \"vers\n" + good.substr(manifestEnd + 1);
    // Well formed and with a matching checksum; it fails only when its object is built, because no
    // such component type is registered.
    const std::string doesNotLoad = castaway_system::WritePackage(
        "a", 1, {{"prefabs", {{"Raft", {{"name", "Raft"}, {"components", {{{"type", "NoSuchThing"}}}}}}}}});
    const std::string large(20000, 'x');

    struct Case {
        const char* what;
        // Null for the refused case, which starts no server and so never calls it.
        std::function<Response()> answer;
        bool refused = false;  // no server at all
    };
    const std::vector<Case> cases{
        {"connection refused", nullptr, true},
        {"404", [] { return Response::Of("not here").Status(404); }},
        {"500", [] { return Response::Of("broken").Status(500); }},
        {"cut mid-body", [&] { return Response::Of(good).Cut(good.size() / 2); }},
        {"stall past the low-speed limit", [&] { return Response::Of(good).Cut(good.size() / 2).Hold(8); }},
        {"wrong checksum", [&] { return Response::Of(wrongSum); }},
        {"announced body over the size limit", [&] { return Response::Of(large); }},
        {"unannounced body over the size limit", [&] { return Response::Of(large).NoLength(); }},
        {"redirect loop", [] { return Response::Of().Status(302).Header("Location", "/a.pkg"); }},
        {"damaged manifest", [&] { return Response::Of(damagedManifest); }},
        {"a package the engine cannot load", [&] { return Response::Of(doesNotLoad); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LoopbackHttpServer> server;
        // Nothing listens on this port, so a connection is refused; the other cases replace the
        // address below.
        std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/a.pkg";
        if (!c.refused) {
            server = std::make_unique<LoopbackHttpServer>([&](const std::string&) { return c.answer(); });
            url = server->Url("/a.pkg");
        }
        DownloadScreen s;
        s.Start({{url, {"Raft"}}});
        ASSERT_TRUE(s.Finish());
        EXPECT_TRUE(s.errorPanel->isOn());
        // Start asks for the continue button, yet a failed list must not offer it.
        EXPECT_FALSE(s.continueButton->isOn());
        EXPECT_FALSE(s.Placed("Raft"));
        EXPECT_EQ(s.CacheEntries(), 0u);
        EXPECT_TRUE(s.e.log.Contains("Download failed: ")) << "the reason is logged";
        s.e.RunFrames(30);  // the game goes on
        EXPECT_EQ(s.counter->text, "1/1");
    }
}

// Packages small on the wire that would make objects without end: refused with the reason, and
// the scene goes on without anything of theirs.
TEST(LoadAssetBundles, aPackageThatWouldMakeObjectsWithoutEndIsRefused) {
    testsupport::TempFolder content;
    nlohmann::json big = {{"name", "Big"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 99; ++i) big["children"].push_back({{"name", "Part"}});
    // The hundred-object prefab sits in the content folder, so the package itself needs only short
    // references to it.
    content.Write("prefabs/big.json", big.dump());
    nlohmann::json many = {{"name", "Many"}, {"children", nlohmann::json::array()}};
    // Each reference brings in 100 objects, the root and its 99 parts, so 201 of them make 20100
    // and pass the bound of 20000.
    for (int i = 0; i < 201; ++i) many["children"].push_back({{"prefab", "big"}});
    struct Case {
        const char* what;
        std::string package;
        const char* says;
    };
    const Case cases[] = {
        {"an object that copies itself as it wakes",
         castaway_system::WritePackage(
             "a", 1,
             {{"prefabs", {{"Raft", {{"name", "Raft"}, {"components", {{{"type", "SelfCopier"}}}}}}}}}),
         "copies it without end"},
        {"a prefab named often enough to pass the object bound",
         castaway_system::WritePackage("a", 1, {{"prefabs", {{"Raft", many}}}}), "more than 20000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server([&](const std::string&) { return Response::Of(c.package); });
        DownloadScreen s(content.path());
        // Taken before Start, which adds one root of its own, the object holding the loader; hence
        // the + 1 below.
        const std::size_t roots = s.e.Roots().size();
        s.Start({{server.Url("/a.pkg"), {"Raft"}}});
        ASSERT_TRUE(s.Finish());
        EXPECT_TRUE(s.errorPanel->isOn());
        // The text tells the two refusals apart, so a case cannot pass for the other's reason.
        EXPECT_TRUE(s.e.log.Contains(c.says));
        EXPECT_EQ(s.CacheEntries(), 0u);
        s.e.RunFrames(2);  // the scene goes on, without anything of the package's
        EXPECT_EQ(s.e.Roots().size(), roots + 1) << "only the list's own object stays";
    }
}

TEST(LoadAssetBundles, aFailureOfTheSecondOfThreeKeepsTheFirstsObjects) {
    const std::string a = Package("a", {"Raft"});
    LoopbackHttpServer server([&](const std::string& path) {
        if (path == "/a.pkg") return Response::Of(a);
        return Response::Of().Status(404);
    });
    DownloadScreen s;
    s.Start({{server.Url("/a.pkg"), {"Raft"}},
             {server.Url("/b.pkg"), {"Tent"}},
             {server.Url("/a.pkg"), {"Raft"}}});
    ASSERT_TRUE(s.Finish());
    EXPECT_TRUE(s.Placed("Raft"));
    EXPECT_TRUE(s.errorPanel->isOn());
    // Shows that the third entry was not reached. Its package is in the cache by then, so loading
    // it would not raise the request count.
    EXPECT_EQ(s.counter->text, "2/3");
    EXPECT_EQ(server.requests(), 2) << "the routine stops at the failure";
    // After a failure the loading object stays up, whereas a finished list switches it off.
    EXPECT_TRUE(s.loading->isOn());
}

TEST(LoadAssetBundles, anEmptyListOrAnEmptyNameListFinishesAtOnce) {
    {
        DownloadScreen s;
        // No Finish is needed: with nothing to load, the end state is reached inside Start.
        s.Start({});
        EXPECT_TRUE(s.continueButton->isOn());
        EXPECT_FALSE(s.loading->isOn());
    }
    const std::string a = Package("a", {"Raft"});
    LoopbackHttpServer server([&](const std::string&) { return Response::Of(a); });
    DownloadScreen s;
    // The package is still fetched, but with no names asked for, nothing from it is placed.
    s.Start({{server.Url("/a.pkg"), {}}});
    ASSERT_TRUE(s.Finish());
    EXPECT_FALSE(s.Placed("Raft"));
    EXPECT_TRUE(s.continueButton->isOn());
    EXPECT_TRUE(s.e.log.Contains(" Spawned"));
}

TEST(LoadAssetBundles, theShippedPackagesLoadThroughFileAddressesFromAnyContentFolder) {
    testsupport::TempFolder dir;
    // A space and a # both have to be escaped in an address; a bare # would start a fragment and
    // cut the path short.
    const std::filesystem::path content = dir.path() / "game data #1";
    std::filesystem::create_directories(content / "packages");
    std::filesystem::copy_file(std::filesystem::path(CASTAWAY_CONTENT_DIR) / "packages" / "driftwood.pkg",
                               content / "packages" / "driftwood.pkg");
    DownloadScreen s(content);
    // The {content} part stands for the engine's content folder, here the oddly named one.
    s.Start({{"file://{content}/packages/driftwood.pkg", {"Driftwood", "Shell"}}});
    ASSERT_TRUE(s.Finish());
    // The last log line is read only when the check fails, so the log may be empty when it passes.
    EXPECT_FALSE(s.errorPanel->isOn()) << s.e.log.Captured().back().text;
    EXPECT_TRUE(s.Placed("Driftwood") && s.Placed("Shell"));
    EXPECT_EQ(s.CacheEntries(), 1u);
}

TEST(LoadAssetBundles, aLargePackageIsBuiltOverSeveralFramesAndPlacedWhole) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("Plank" + std::to_string(i));
    const std::string pkg = Package("planks", names);
    LoopbackHttpServer server([&](const std::string&) { return Response::Of(pkg); });
    DownloadScreen s;
    s.Start({{server.Url("/planks.pkg"), names}});
    ASSERT_TRUE(s.Finish());
    // The "(Clone)" suffix follows the name directly, so Plank1 is not mistaken for Plank10.
    for (const auto& n : names) EXPECT_TRUE(s.Placed(n)) << n;
    EXPECT_EQ(s.CacheEntries(), 1u);
}

}  // namespace
