#include "services/LoadAssetBundles.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/system/DownloadSetup.h"
#include "platform/system/PackageFetch.h"

namespace castaway {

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
    running_ = true;
    StartRoutine(GetAssetBundle(), "GetAssetBundle");
}

void LoadAssetBundles::ResumeDownLoad() { engine().scenes().LoadScene(engine().scenes().activeScene().name); }

void LoadAssetBundles::BtnContinue(const std::string& scene) {
    if (auto index = engine::ParseInt(scene))
        engine().scenes().LoadScene(*index);
    else
        engine().scenes().LoadScene(scene);
}

void LoadAssetBundles::LoadSceneMethod(const LoadedBundle& bundle) {
    engine().log.Info(std::to_string(bundle.scenePaths.size()));
    for (const auto& path : bundle.scenePaths) engine().log.Info(path);
}

std::string LoadAssetBundles::ResolveUrl(const std::string& url) const {
    static constexpr std::string_view kContent = "{content}";
    auto at = url.find(kContent);
    if (at == std::string::npos) return url;
    std::error_code ec;
    std::string dir = std::filesystem::absolute(engine().contentDir(), ec).lexically_normal().string();
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return url.substr(0, at) + dir + url.substr(at + kContent.size());
}

void LoadAssetBundles::ShowError() {
    if (errorDownloadDb) errorDownloadDb->SwitchOn(true);
    running_ = false;
}

std::shared_ptr<LoadedBundle> LoadAssetBundles::TakeBundle(castaway_system::PackageFetch& fetch,
                                                           const std::string& label, std::string& error) {
    auto& pkg = fetch.package();
    auto bundle = std::make_shared<LoadedBundle>();
    bundle->name = pkg.manifest.name;
    // Every part must load before anything is kept: a package the engine cannot read is refused
    // as a whole.
    for (const auto& name : pkg.manifest.objects) {
        engine::SceneBuilder builder(engine(), label + ":" + name, pkg.payload["prefabs"][name],
                                     engine::SceneBuilder::Mode::Prefab);
        builder.Step(0);
        if (builder.failed()) return error = "package \"" + bundle->name + "\" does not load: " + builder.error(), nullptr;
        auto roots = builder.TakeRoots();
        if (roots.size() != 1) return error = "package \"" + bundle->name + "\": \"" + name + "\" is not one object", nullptr;
        bundle->objects.emplace(name, std::move(roots.front()));
    }
    for (const auto& path : pkg.manifest.scenes) {
        engine::SceneBuilder builder(engine(), label + ":" + path, pkg.payload["scenes"][path],
                                     engine::SceneBuilder::Mode::Scene);
        builder.Step(0);  // checked only; the builder throws the objects away
        if (builder.failed()) return error = "package \"" + bundle->name + "\" does not load: " + builder.error(), nullptr;
        bundle->scenePaths.push_back(path);
    }
    return bundle;
}

engine::Routine LoadAssetBundles::GetAssetBundle() {
    auto& setup = castaway_system::DownloadSetup::Of(engine());
    indexOfDownloadableFiles = 0;
    while (indexOfDownloadableFiles < static_cast<int>(assetBundleData.size())) {
        const int index = indexOfDownloadableFiles;
        AssetBundleData& data = assetBundleData[static_cast<std::size_t>(index)];
        if (countText) countText->text = std::to_string(index + 1) + "/" + std::to_string(assetBundleData.size());
        engine().log.Info("Dowloading Started");
        engine().log.Info(std::to_string(index) + " Check ValueOfLoop");

        std::string url = ResolveUrl(data.url);
        data.www = castaway_system::PackageFetch::Start(url, version * index, setup.cache, setup.limits);
        std::shared_ptr<castaway_system::PackageFetch> www = data.www;
        // The routine keeps the fetch alive; the condition only looks at it.
        castaway_system::PackageFetch* fetch = www.get();
        co_await engine::WaitUntil{[fetch] { return fetch->finished(); }};

        if (!www->succeeded()) {
            engine().log.Error("Download failed: " + www->error());
            ShowError();
            co_return;
        }
        std::string error;
        data.assetbundle = TakeBundle(*www, url, error);
        if (!data.assetbundle) {
            engine().log.Error("Download failed: " + error);
            www->Forget();
            ShowError();
            co_return;
        }
        if (!www->Keep(error)) engine().log.Warning("The package stays uncached: " + error);

        if (canLoadScene) {
            LoadSceneMethod(*data.assetbundle);
        } else {
            for (const auto& name : data.prefabName) {
                engine().log.Info(name);
                auto it = data.assetbundle->objects.find(name);
                co_await engine::NextFrame{};
                if (it == data.assetbundle->objects.end()) {
                    engine().log.Error("BundleName: " + data.assetbundle->name + " holds no object \"" + name + "\"");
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
        ++indexOfDownloadableFiles;
    }
    if (showContinue && continueButtonSplash) continueButtonSplash->SwitchOn(true);
    if (loadingObjGameplay) loadingObjGameplay->SwitchOn(false);
    running_ = false;
}

void LoadAssetBundles::Update() {
    if (!downloadProgress || !downloadProgress->owner()->isOnInTree()) return;
    if (indexOfDownloadableFiles >= static_cast<int>(assetBundleData.size())) return;
    const auto& www = assetBundleData[static_cast<std::size_t>(indexOfDownloadableFiles)].www;
    if (!www) {
        engine().log.Info("Catch");
        return;
    }
    float p = www->progress();
    downloadProgress->SetFillAmount(p);
    if (downloadProgressText) downloadProgressText->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

}  // namespace castaway

namespace engine {

bool FieldCodec<castaway::LoadAssetBundles::AssetBundleData>::Read(castaway::LoadAssetBundles::AssetBundleData& v,
                                                                    const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("an asset bundle entry must be an object, found " + JsonText(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool ok;
        if (k == "bundleName")
            ok = FieldCodec<std::string>::Read(v.bundleName, it.value(), ctx);
        else if (k == "url")
            ok = FieldCodec<std::string>::Read(v.url, it.value(), ctx);
        else if (k == "prefabName")
            ok = FieldCodec<std::vector<std::string>>::Read(v.prefabName, it.value(), ctx);
        else {
            ctx.Fail("unknown key \"" + k + "\" in an asset bundle entry");
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
