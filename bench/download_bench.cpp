#include <benchmark/benchmark.h>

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
    static const std::string bytes = FiveMegabytePackage();
    return bytes;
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
    o->SwitchOn(false);
    auto* loader = o->Add<castaway::LoadAssetBundles>();
    loader->assetBundleData.push_back({"wrecks", url, pkg.manifest.objects, nullptr, nullptr});
    o->SwitchOn(true);
    while (loader->isDownloading()) e.Step();
    if (!e.Find("Wreck399(Clone)")) state.SkipWithError("the package was not placed");
}

void BM_FiveMegabytePackageCold(benchmark::State& state) {
    testsupport::LoopbackHttpServer server([](const std::string&) {
        return testsupport::LoopbackHttpServer::Response{.body = Package()};
    }, std::chrono::seconds(600));
    testsupport::TempFolder dir;
    castaway_system::PackageCache cache(dir.path());
    for (auto _ : state) {
        cache.Clear();
        LoadOnce(state, server.Url("/wrecks.pkg"), cache);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Package().size()));
}
BENCHMARK(BM_FiveMegabytePackageCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiveMegabytePackageFromCache(benchmark::State& state) {
    testsupport::LoopbackHttpServer server([](const std::string&) {
        return testsupport::LoopbackHttpServer::Response{.body = Package()};
    }, std::chrono::seconds(600));
    testsupport::TempFolder dir;
    castaway_system::PackageCache cache(dir.path());
    LoadOnce(state, server.Url("/wrecks.pkg"), cache);  // fills the cache
    for (auto _ : state) LoadOnce(state, server.Url("/wrecks.pkg"), cache);
    if (server.requests() != 1) state.SkipWithError("the cache made a request");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Package().size()));
}
BENCHMARK(BM_FiveMegabytePackageFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The transfer and its checks alone (download or cache read, checksum, manifest, payload parse).
void Fetch(benchmark::State& state, const std::string& url, const castaway_system::PackageCache& cache, bool keep) {
    auto fetch = castaway_system::PackageFetch::Start(url, 0, cache, {});
    while (!fetch->finished()) std::this_thread::yield();
    std::string error;
    if (!fetch->succeeded() || (keep && !fetch->Keep(error))) state.SkipWithError("the fetch failed");
}

void BM_FiveMegabyteFetchCold(benchmark::State& state) {
    testsupport::LoopbackHttpServer server([](const std::string&) {
        return testsupport::LoopbackHttpServer::Response{.body = Package()};
    }, std::chrono::seconds(600));
    testsupport::TempFolder dir;
    castaway_system::PackageCache cache(dir.path());
    for (auto _ : state) {
        cache.Clear();
        Fetch(state, server.Url("/wrecks.pkg"), cache, true);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Package().size()));
}
BENCHMARK(BM_FiveMegabyteFetchCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiveMegabyteFetchFromCache(benchmark::State& state) {
    testsupport::LoopbackHttpServer server([](const std::string&) {
        return testsupport::LoopbackHttpServer::Response{.body = Package()};
    }, std::chrono::seconds(600));
    testsupport::TempFolder dir;
    castaway_system::PackageCache cache(dir.path());
    Fetch(state, server.Url("/wrecks.pkg"), cache, true);
    for (auto _ : state) Fetch(state, server.Url("/wrecks.pkg"), cache, false);
    if (server.requests() != 1) state.SkipWithError("the cache made a request");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Package().size()));
}
BENCHMARK(BM_FiveMegabyteFetchFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
