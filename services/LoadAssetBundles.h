#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StructFields.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace castaway_system {
class PackageFetch;
struct ContentPackage;
}  // namespace castaway_system

namespace castaway {

// A content package the engine has loaded: its object templates, ready to be copied into the
// scene, and the paths of the scenes it holds.
struct LoadedBundle {
    std::string name;
    std::vector<std::string> scenePaths;
    std::map<std::string, std::unique_ptr<engine::Object>, std::less<>> objects;
};

// Downloads a list of content packages one after another (from the cache when it has them),
// shows the current file's progress and the file counter, places the listed objects of each
// package, and at the end shows the continue button and hides the loading object. A failure
// shows the error object and stops.
class LoadAssetBundles : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LoadAssetBundles";
    static void Reflect(engine::TypeBuilder<LoadAssetBundles>& t);

    struct AssetBundleData {
        static constexpr std::string_view TypeName = "asset bundle entry";
        static void Reflect(engine::StructBuilder<AssetBundleData>& s) {
            s.Field("bundleName", &AssetBundleData::bundleName)
                .Field("url", &AssetBundleData::url)
                .Field("prefabName", &AssetBundleData::prefabName);
        }
        static std::string Text(const AssetBundleData& v) { return v.bundleName; }

        std::string bundleName;
        // Download address: http://, https:// or file://; "{content}" stands for the game's
        // content folder, so that packages shipped with the game work offline.
        std::string url;
        std::vector<std::string> prefabName;
        std::shared_ptr<LoadedBundle> assetbundle;           // set at run time
        std::shared_ptr<castaway_system::PackageFetch> www;  // set at run time
    };

    int version = 5;
    engine::Ref<engine::Object> errorDownloadDb;
    engine::Ref<engine::Image> downloadProgress;
    engine::Ref<engine::Text> downloadProgressText;
    bool showContinue = false;
    engine::Ref<engine::Object> continueButtonSplash;
    engine::Ref<engine::Text> countText;
    std::vector<AssetBundleData> assetBundleData;
    engine::Ref<engine::Object> loadingObjGameplay;
    bool canLoadScene = false;
    int indexOfDownloadableFiles = 0;
    bool removeCache = false;

    void ResumeDownLoad();
    // A build index ("2") or a scene name.
    void BtnContinue(const std::string& scene);
    void LoadSceneMethod(const LoadedBundle& bundle);
    // True while the routine is still working through the list.
    bool isDownloading() const { return running_; }

    void Awake() override;
    void Update() override;

private:
    engine::Routine GetAssetBundle();
    void ShowError();
    // Builds one part of a package (its objects, then its scenes) into `into`.
    bool LoadPart(castaway_system::ContentPackage& pkg, const std::string& label, std::size_t part,
                  LoadedBundle& into, std::string& error);
    static constexpr std::size_t kPartsPerFrame = 16;
    std::string ResolveUrl(const std::string& url) const;
    bool running_ = false;
};

}  // namespace castaway
