/*
 * Times one generated package coming over a loopback HTTP server or out of a disk cache. Each
 * benchmark hands a load function to Measure, which owns the server, the temporary folder and the
 * cache, and decides whether an iteration starts empty or filled. LoadOnce runs a whole engine
 * until the objects are placed, while Fetch stops once the package is read and checked, so the gap
 * between the two is roughly the cost of engine setup and placing.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/system/ContentPackage.h"
#include "platform/system/DownloadSetup.h"
#include "platform/system/PackageFetch.h"
#include "services/LoadAssetBundles.h"
#include "services/ServiceTypes.h"
#include "shell/ShellTypes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

// About 5 MB: 400 objects of a dozen labelled parts each.
std::string FiveMegabytePackage() {
    nlohmann::json prefabs = nlohmann::json::object();
    // The labels make up nearly all the size: 400 objects x 12 parts x 1000 characters is 4.8
    // million bytes, before names and JSON punctuation.
    const std::string label(1000, 'w');
    for (int i = 0; i < 400; ++i) {
        std::string name = "Wreck" + std::to_string(i);
        nlohmann::json parts = nlohmann::json::array();
        for (int p = 0; p < 12; ++p)
            parts.push_back({{"name", "Part" + std::to_string(p)},
                             {"position", {p, 0, i}},
                             {"components", {{{"type", "Text"}, {"text", label}}}}});
        prefabs[name] = {{"name", name}, {"children", parts}};
    }
    return castaway_system::WritePackage("wrecks", 1, {{"prefabs", prefabs}});
}

const std::string& Package() {
    // Built on the first call and kept until the process ends, so the server's answers, LoadOnce
    // and the byte count all use the same bytes.
    static const std::string bytes = FiveMegabytePackage();
    return bytes;
}

// Serves the package at every path for as long as a benchmark may run.
std::unique_ptr<testsupport::LoopbackHttpServer> Server() {
    return std::make_unique<testsupport::LoopbackHttpServer>(
        [](const std::string&) { return testsupport::LoopbackHttpServer::Response::Of(Package()); },
        std::chrono::seconds(600));
}

// Runs `load` once per iteration over a cache of its own, emptied first when `cold`; a warm run
// fills the cache before timing and must make no further request.
template <class Load>
void Measure(benchmark::State& state, bool cold, Load load) {
    auto server = Server();
    testsupport::TempFolder dir;
    castaway_system::PackageCache cache(dir.path());
    const std::string url = server->Url("/wrecks.pkg");
    // The third argument asks the load to keep what it fetched. It is true here to fill the cache,
    // and false in the warm loop, where the package is already stored.
    if (!cold) load(url, cache, true);
    for (auto _ : state) {
        if (cold) cache.Clear();
        load(url, cache, cold);
    }
    // The one request allowed is the fill before the loop. The server is new for each run, so its
    // count starts from zero.
    if (!cold && server->requests() != 1) state.SkipWithError("the cache made a request");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Package().size()));
}

// Downloads (or takes from the cache) the package and places every object, frame by frame.
void LoadOnce(benchmark::State& state, const std::string& url, const castaway_system::PackageCache& cache) {
    engine::Engine e;
    castaway::RegisterShellTypes(e.registry);
    castaway::RegisterServiceTypes(e.registry);
    auto& setup = castaway_system::DownloadSetup::Of(e);
    setup.cache = cache;
    castaway_system::ContentPackage pkg;
    std::string error;
    castaway_system::ReadPackage(Package(), pkg, error);
    engine::Object* o = e.CreateObject("Bundles");
    // Switched off while the loader is added and given its entry, so that it is switched on with
    // its data already in place.
    o->SwitchOn(false);
    auto* loader = o->Add<castaway::LoadAssetBundles>();
    loader->assetBundleData.push_back({"wrecks", url, pkg.manifest.objects, nullptr, nullptr});
    o->SwitchOn(true);
    while (loader->isDownloading()) e.Step();
    // Objects are numbered 0 to 399, so this looks for the copy of the highest number.
    if (!e.Find("Wreck399(Clone)")) state.SkipWithError("the package was not placed");
}

// The transfer and its checks alone (download or cache read, checksum, manifest, payload parse).
void Fetch(benchmark::State& state, const std::string& url, const castaway_system::PackageCache& cache,
           bool keep) {
    auto fetch = castaway_system::PackageFetch::Start(url, 0, cache, {});
    while (!fetch->finished()) std::this_thread::yield();
    std::string error;
    // Keep runs only after a successful fetch and only when asked for; a failure of either marks
    // the run as an error.
    if (!fetch->succeeded() || (keep && !fetch->Keep(error))) state.SkipWithError("the fetch failed");
}

void BM_FiveMegabytePackageCold(benchmark::State& state) {
    Measure(state, true, [&](const std::string& url, const castaway_system::PackageCache& cache, bool) {
        LoadOnce(state, url, cache);
    });
}
// Wall-clock time counts here, since part of the work happens outside the benchmark's own thread.
BENCHMARK(BM_FiveMegabytePackageCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiveMegabytePackageFromCache(benchmark::State& state) {
    Measure(state, false, [&](const std::string& url, const castaway_system::PackageCache& cache, bool) {
        LoadOnce(state, url, cache);
    });
}
BENCHMARK(BM_FiveMegabytePackageFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

void BM_FiveMegabyteFetchCold(benchmark::State& state) {
    Measure(state, true, [&](const std::string& url, const castaway_system::PackageCache& cache, bool keep) {
        Fetch(state, url, cache, keep);
    });
}
BENCHMARK(BM_FiveMegabyteFetchCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiveMegabyteFetchFromCache(benchmark::State& state) {
    Measure(state, false, [&](const std::string& url, const castaway_system::PackageCache& cache, bool keep) {
        Fetch(state, url, cache, keep);
    });
}
BENCHMARK(BM_FiveMegabyteFetchFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
