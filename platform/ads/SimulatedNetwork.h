#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/DispatchQueue.h"

namespace engine {
class Log;
}

namespace ads {

// How a shown full-screen ad ends: watched to the end (the rewarded formats grant their
// reward), closed by the player before the reward, or never opened.
enum class ShowOutcome { Completed, ClosedEarly, FailedToOpen };
std::string_view ToString(ShowOutcome outcome);  // "completed", "closed", "failed"
std::optional<ShowOutcome> ParseShowOutcome(std::string_view text);

struct FormatSettings {
    bool fill = true;  // loads succeed
    ShowOutcome outcome = ShowOutcome::Completed;
    AdError noFill{3, "ads", "No fill."};
    AdError showFailure{0, "ads", "The ad could not be shown."};
};

struct SimulatedSettings {
    double latencySeconds = 1;  // from a request (or initialise) to its completion
    double showSeconds = 5;     // how long a full-screen ad covers the screen
    int screenWidth = 800;      // density-independent pixels, landscape
    int screenHeight = 360;
    Reward reward{"coins", 10};
    AdValue impressionValue{1500, "USD"};
    std::map<AdFormat, FormatSettings> formats{{AdFormat::Interstitial, {}},
                                               {AdFormat::Rewarded, {}},
                                               {AdFormat::RewardedInterstitial, {}},
                                               {AdFormat::AppOpen, {}},
                                               {AdFormat::Banner, {}}};

    // Reads a settings document; keys left out keep their defaults. False with the reason.
    static bool FromJson(const nlohmann::json& doc, SimulatedSettings& out, std::string& error);
    // Reads a settings file; a missing file gives the defaults, a bad one the defaults and an
    // error line naming the file and what is wrong.
    static SimulatedSettings ReadFile(const std::filesystem::path& path, engine::Log& log);
};

// One load the network was asked for.
struct LoadRecord {
    AdFormat format;
    std::string unitId;
    std::map<std::string, std::string> extras;
    RequestConfiguration configuration;  // in force when the request was made
    double time = 0;
};

// The embedded ad network: serves ads from its settings instead of a server. Everything it
// reports (initialisation, load completions, ad and banner events, rewards) arrives on its own
// worker thread, as a real network's callbacks may. Its time is the game's: the main thread
// hands the clock over each frame (OnFrame) and waits while the worker fires what has become
// due, so a run with the same inputs gives the same callbacks at the same frames.
class SimulatedNetwork : public AdNetwork {
public:
    struct Hooks {
        std::function<void()> onWorkerStart;              // on the worker, before anything else
        std::function<void(bool paused)> onAppPause;      // on the main thread
        std::function<void(const std::string&)> onError;  // a callback failed
        // Where the main-thread runner's work goes: the game's dispatcher queue. Without one
        // the network keeps a queue of its own, run by RunMainThreadTasks.
        std::shared_ptr<engine::DispatchQueue> mainThread;
    };

    explicit SimulatedNetwork(SimulatedSettings settings = {}, Hooks hooks = {});
    ~SimulatedNetwork() override;

    // --- AdNetwork ---
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration GetRequestConfiguration() const override;
    void SetAppPauseWhileShowing(bool pause) override;
    bool appPauseWhileShowing() const override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadCompletion<InterstitialAd> done) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      LoadCompletion<RewardedAd> done) override;
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCompletion<RewardedInterstitialAd> done) override;
    void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                     LoadCompletion<AppOpenAd> done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    AdSize AnchoredAdaptiveBannerSize(ScreenOrientation orientation, int width) override;
    void RunOnMainThread(std::function<void()> task) override;
    void OnFrame(double seconds) override;
    // Runs what is queued for the main thread, for a network used without a game (in a game,
    // the main-thread dispatcher runs the game's queue).
    void RunMainThreadTasks();
    std::string DescribeScreen() const override;
    bool FullScreenAdOnScreen() const override { return OnScreen().has_value(); }

    // --- settings, changeable from any thread; loads use the settings of their request ---
    SimulatedSettings settings() const;
    void SetSettings(SimulatedSettings settings);
    void SetFill(AdFormat format, bool fill);
    void SetOutcome(AdFormat format, ShowOutcome outcome);
    void SetLatency(double seconds);
    void SetShowSeconds(double seconds);
    void SetLoadError(AdFormat format, std::string message);
    void SetShowError(AdFormat format, std::string message);

    // --- what happened ---
    std::vector<LoadRecord> Requests() const;
    int CountRequests(AdFormat format) const;
    int initializeCalls() const;
    struct Screen {
        AdFormat format;
        double closesAt;
    };
    // The full-screen ad covering the screen, if any.
    std::optional<Screen> OnScreen() const;
    // Banners loaded and not hidden or destroyed.
    int BannersOnScreen() const;
    std::thread::id workerThreadId() const { return workerId_; }
    double now() const;

    // The player taps the banner: clicked and opened now, closed after the show time.
    void ClickBanner(BannerView& banner);

    struct Core;

private:
    template <class Ad, class Sim>
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCompletion<Ad> done);

    std::shared_ptr<Core> core_;
    std::thread worker_;
    std::thread::id workerId_;
};

}  // namespace ads
