/*
 * Awake starts one routine that works through assetBundleData: fetch a package, build all its
 * parts in memory, then log its scene paths or place copies of the listed objects. The routine and
 * Update share indexOfDownloadableFiles and the entry's www, which is how the progress bar follows
 * the current file. The first failed package ends the routine with the error object on, and only a
 * reload of the scene starts the list again.
 */
#include "services/LoadAssetBundles.h"

#include <cctype>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/system/DownloadSetup.h"
#include "platform/system/PackageFetch.h"

namespace castaway {

namespace {
// Where a part of a package came from, for the loaders' messages: "address:part".
std::string PartLabel(const std::string& address, const std::string& part) {
    std::string label = address;
    label += ':';
    label += part;
    return label;
}
}  // namespace

void LoadAssetBundles::Reflect(engine::TypeBuilder<LoadAssetBundles>& t) {
    t.Field("version", &LoadAssetBundles::version)
        .Field("errorDownloadDb", &LoadAssetBundles::errorDownloadDb)
        .Field("downloadProgress", &LoadAssetBundles::downloadProgress)
        .Field("downloadProgressText", &LoadAssetBundles::downloadProgressText)
        .Field("showContinue", &LoadAssetBundles::showContinue)
        .Field("continueButtonSplash", &LoadAssetBundles::continueButtonSplash)
        .Field("countText", &LoadAssetBundles::countText)
        .Field("assetBundleData", &LoadAssetBundles::assetBundleData)
        .Field("loadingObjGameplay", &LoadAssetBundles::loadingObjGameplay)
        .Field("canLoadScene", &LoadAssetBundles::canLoadScene)
        .Field("indexOfDownloadableFiles", &LoadAssetBundles::indexOfDownloadableFiles)
        .Field("removeCache", &LoadAssetBundles::removeCache)
        .Op("ResumeDownLoad", &LoadAssetBundles::ResumeDownLoad)
        .Op("BtnContinue", &LoadAssetBundles::BtnContinue)
        .Op("isDownloading", &LoadAssetBundles::isDownloading);
}

void LoadAssetBundles::Awake() {
    engine().app.sleepTimeout = engine::Application::NeverSleep;
    // A development switch: start every run from an empty cache.
    if (removeCache) castaway_system::DownloadSetup::Of(engine()).cache.Clear();
    // Set before the routine starts: an empty list lets it finish without waiting, and setting the
    // flag afterwards could then overwrite its final false.
    running_ = true;
    StartRoutine(GetAssetBundle(), "GetAssetBundle");
}

// Reloading the active scene brings a fresh component whose Awake starts from the first entry.
// Nothing is resumed in place; packages kept earlier can come from the cache, unless removeCache
// empties it again.
void LoadAssetBundles::ResumeDownLoad() { engine().scenes().LoadScene(engine().scenes().activeScene().name); }

void LoadAssetBundles::BtnContinue(const std::string& scene) {
    // A text that parses as a number is taken as a build index, so a scene whose name is just a
    // number cannot be reached by name here.
    if (auto index = engine::ParseInt(scene))
        engine().scenes().LoadScene(*index);
    else
        engine().scenes().LoadScene(scene);
}

// Only writes the number of scenes and their paths to the log; no scene is loaded here.
void LoadAssetBundles::LoadSceneMethod(const LoadedBundle& bundle) {
    engine().log.Info(std::to_string(bundle.scenePaths.size()));
    for (const auto& path : bundle.scenePaths) engine().log.Info(path);
}

std::string LoadAssetBundles::ResolveUrl(const std::string& url) const {
    static constexpr std::string_view kContent = "{content}";
    auto at = url.find(kContent);
    if (at == std::string::npos) return url;
    std::error_code ec;
    // With an error code, absolute() gives an empty path on failure instead of throwing, which is
    // why dir is tested for empty before back().
    std::string dir = std::filesystem::absolute(engine().contentDir(), ec).lexically_normal().string();
    // The address supplies its own slash after the mark, so one at the end of the folder would be
    // doubled.
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    // The folder goes into an address: anything but plain path characters is escaped.
    std::string escaped;
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The unsigned type matters: a negative char would be invalid for isalnum and would give a
    // wrong index into kHex.
    for (unsigned char c : dir) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped.push_back(static_cast<char>(c));
        } else {
            // The high four bits, then the low four: a space is 0x20, giving digits 2 and 0, so
            // "%20".
            escaped.push_back('%');
            escaped.push_back(kHex[c >> 4]);
            escaped.push_back(kHex[c & 15]);
        }
    }
    return url.substr(0, at) + escaped + url.substr(at + kContent.size());
}

void LoadAssetBundles::ShowError() {
    if (errorDownloadDb) errorDownloadDb->SwitchOn(true);
    running_ = false;
}

bool LoadAssetBundles::LoadPart(castaway_system::ContentPackage& pkg, const std::string& label,
                                std::size_t part, LoadedBundle& into, std::string& error) {
    const auto& objects = pkg.manifest.objects;
    // Part numbers run through the objects first, then the scenes. With 3 objects and 2 scenes,
    // parts 0 to 2 are objects, and part 4 is scenes[4 - 3], the second scene. The caller must
    // keep part below the sum of both.
    const bool isObject = part < objects.size();
    const std::string& name = isObject ? objects[part] : pkg.manifest.scenes[part - objects.size()];
    engine::SceneBuilder builder(
        engine(), PartLabel(label, name), pkg.payload[isObject ? "prefabs" : "scenes"][name],
        isObject ? engine::SceneBuilder::Mode::Prefab : engine::SceneBuilder::Mode::Scene);
    builder.Step(0);  // a scene is only checked: the builder throws its objects away
    // The comma operator fills in error and then returns false. The message uses into.name, so the
    // caller sets that before the first part.
    if (builder.failed())
        return error = "package \"" + into.name + "\" does not load: " + builder.error(), false;
    if (!isObject) {
        into.scenePaths.push_back(name);
        return true;
    }
    auto roots = builder.TakeRoots();
    // The map keeps one object under each name, so a template with no root or several cannot be
    // stored.
    if (roots.size() != 1)
        return error = "package \"" + into.name + "\": \"" + name + "\" is not one object", false;
    into.objects.emplace(name, std::move(roots.front()));
    return true;
}

engine::Routine LoadAssetBundles::GetAssetBundle() {
    auto& setup = castaway_system::DownloadSetup::Of(engine());
    indexOfDownloadableFiles = 0;
    while (indexOfDownloadableFiles < static_cast<int>(assetBundleData.size())) {
        const int index = indexOfDownloadableFiles;
        // This reference is held across the waits below, so assetBundleData must not be resized
        // while the routine runs.
        AssetBundleData& data = assetBundleData[static_cast<std::size_t>(index)];
        if (countText)
            countText->text = std::to_string(index + 1) + "/" + std::to_string(assetBundleData.size());
        engine().log.Info("Dowloading Started");
        engine().log.Info(std::to_string(index) + " Check ValueOfLoop");

        std::string url = ResolveUrl(data.url);
        data.www = castaway_system::PackageFetch::Start(url, version * index, setup.cache, setup.limits);
        // The routine keeps the fetch alive; the condition only looks at it.
        std::shared_ptr<castaway_system::PackageFetch> www = data.www;
        const castaway_system::PackageFetch* fetching = www.get();
        co_await engine::WaitUntil{[fetching] { return fetching->finished(); }};

        if (!www->succeeded()) {
            engine().log.Error("Download failed: " + www->error());
            ShowError();
            co_return;
        }
        // Every part must load before anything is placed or kept: a package the engine cannot read
        // is refused as a whole. The parts are built a few per frame, so a large package never
        // stalls the screen.
        std::string error;
        auto bundle = std::make_shared<LoadedBundle>();
        bundle->name = www->package().manifest.name;
        const std::size_t parts =
            www->package().manifest.objects.size() + www->package().manifest.scenes.size();
        bool loaded = true;
        // Pauses after each full group of kPartsPerFrame, but not after the last part: 40 parts
        // pause after 16 and 32, while 32 parts pause only after 16.
        for (std::size_t part = 0; part < parts && loaded; ++part) {
            loaded = LoadPart(www->package(), url, part, *bundle, error);
            if (loaded && (part + 1) % kPartsPerFrame == 0 && part + 1 < parts) co_await engine::NextFrame{};
        }
        if (!loaded) {
            engine().log.Error("Download failed: " + error);
            www->Forget();
            ShowError();
            co_return;
        }
        data.assetbundle = bundle;
        // Reached only when all parts have loaded. Failing to keep the package is just a warning,
        // because the bundle in memory can still be used for this run.
        if (!www->Keep(error)) engine().log.Warning("The package stays uncached: " + error);

        if (canLoadScene) {
            LoadSceneMethod(*data.assetbundle);
        } else {
            for (const auto& name : data.prefabName) {
                engine().log.Info(name);
                auto it = data.assetbundle->objects.find(name);
                // One frame passes before each copy, which spreads the cost of placing them. The
                // iterator stays valid meanwhile, since nothing changes the map once the parts are
                // loaded.
                co_await engine::NextFrame{};
                // A listed name the package lacks is logged and skipped; the remaining names and
                // packages still go on.
                if (it == data.assetbundle->objects.end()) {
                    engine().log.Error("BundleName: " + data.assetbundle->name + " holds no object \"" +
                                       name + "\"");
                    continue;
                }
                engine::Object* copy = engine().Clone(*it->second);
                if (!copy) continue;
                copy->SwitchOn(true);
                engine().log.Info("AssetBundleObj: " + copy->name);
            }
            engine().log.Info("BundleName: " + data.assetbundle->name);
            data.assetbundle.reset();  // the placed copies stay
            data.www.reset();
            engine().log.Info(" Spawned");
        }
        // Advanced only after success, with no wait since www was reset, so Update does not meet
        // the emptied entry. After a failure the index stays on the package that failed.
        ++indexOfDownloadableFiles;
    }
    // An empty list comes straight here. A failed package has already left the routine, so the
    // continue button then stays as it was.
    if (showContinue && continueButtonSplash) continueButtonSplash->SwitchOn(true);
    if (loadingObjGameplay) loadingObjGameplay->SwitchOn(false);
    running_ = false;
}

void LoadAssetBundles::Update() {
    if (!downloadProgress || !downloadProgress->owner()->isOnInTree()) return;
    // Once the list is done the index equals its size, and there is no entry left to read.
    if (indexOfDownloadableFiles >= static_cast<int>(assetBundleData.size())) return;
    const auto& www = assetBundleData[static_cast<std::size_t>(indexOfDownloadableFiles)].www;
    if (!www) {
        engine().log.Info("Catch");
        return;
    }
    float p = www->progress();
    downloadProgress->SetFillAmount(p);
    // The cast cuts off the fraction: 0.567 shows as "56%", and "100%" appears only when the
    // progress really reaches 1.
    if (downloadProgressText) downloadProgressText->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

}  // namespace castaway
