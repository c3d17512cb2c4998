#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace castaway {

// The menu's loading screen: opens, loads a scene in the background while showing its
// progress, and removes itself when the load is done.
class Loading : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Loading";
    static void Reflect(engine::TypeBuilder<Loading>& t);

    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> LoadingCounter;

    // The interstitial is asked for after the load starts, so it shows while the island loads.
    void LoadLevel(std::string sceneName, float delay);
    // Asks for the interstitial first and only then starts the load.
    void LoadLevel(int buildIndex, float delay);

    // The counter's text for a progress from 0 to 1: the percentage cut to four characters.
    static std::string CounterText(float progress);

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine LoadAsyncScene(std::string sceneName, float delay);
    engine::Routine LoadAsyncScene(int buildIndex, float delay);

    std::shared_ptr<engine::AsyncOperation> a;
};

}  // namespace castaway
