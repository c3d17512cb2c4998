#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Developer test panel: ad buttons, the rating prompt and a timed scene switch whose two log
// lines measure how long a switch with an ad takes.
class SampleScript : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SampleScript";
    static void Reflect(engine::TypeBuilder<SampleScript>& t);

    void OnInterstitial();
    void OnRewarded();
    void OnSceneSwitch(const std::string& sceneName);
    void OnRateUs();

    void Start() override;

private:
    void NoAdManager(std::string_view what);
    std::string SecondsSinceLaunch() const;
};

}  // namespace castaway
