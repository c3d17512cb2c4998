#include "platform/ads/AdsRuntime.h"

#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace ads {

namespace {
// Which game's ads the calling thread serves; set only by threads of the ad layer itself.
thread_local AdsRuntime* t_bound = nullptr;
}  // namespace

AdsRuntime& AdsRuntime::Of(engine::Engine& engine) {
    AdsRuntime& rt = engine.Statics<AdsRuntime>();
    if (!rt.engine_) {
        rt.engine_ = &engine;
        rt.mainThread_ = engine::MainThreadDispatcher::Queue(engine);
        // Each dispatcher round first gives the network the game's clock, so the callbacks that
        // fall due hand their main-thread work over in time for the same round.
        AdsRuntime* self = &rt;
        rt.frameTick_ = rt.mainThread_->roundStarted.Connect([self] {
            if (self->network_) self->network_->OnFrame(self->engine_->time.unscaledTime);
        });
        // Events go beside the preference store; a store in memory keeps them in memory too.
        auto location = engine.prefs().Location();
        if (!location.empty()) rt.analytics_.SetFolder(location.parent_path());
    }
    return rt;
}

AdsRuntime* AdsRuntime::Find() {
    if (t_bound) return t_bound;
    if (engine::Engine* e = engine::Engine::TryCurrent()) return &Of(*e);
    return nullptr;
}

engine::Engine* AdsRuntime::CallingGame() {
    if (engine::Engine* e = engine::Engine::TryCurrent()) return e;
    return t_bound ? t_bound->engine_ : nullptr;
}

AdsRuntime::~AdsRuntime() {
    frameTick_.Disconnect();
    network_.reset();
}

void AdsRuntime::BindThisThread() { t_bound = this; }

AdNetwork& AdsRuntime::network() {
    if (!network_) {
        SimulatedSettings settings;
        if (engine_ && !engine_->contentDir().empty())
            settings = SimulatedSettings::ReadFile(engine_->contentDir() / kNetworkSettings, engine_->log);
        InstallSimulated(settings);
    }
    return *network_;
}

SimulatedNetwork& AdsRuntime::InstallSimulated(const SimulatedSettings& settings) {
    SimulatedNetwork::Hooks hooks;
    hooks.onWorkerStart = [this] { BindThisThread(); };
    engine::Engine* e = engine_;
    hooks.onAppPause = [e](bool paused) {
        if (e) e->SetApplicationPaused(paused);
    };
    hooks.onError = [e](const std::string& text) {
        if (e) e->log.Error(text);
    };
    hooks.mainThread = mainThread_;
    auto sim = std::make_unique<SimulatedNetwork>(settings, std::move(hooks));
    SimulatedNetwork& ref = *sim;
    InstallNetwork(std::move(sim));
    return ref;
}

SimulatedNetwork* AdsRuntime::simulated() { return dynamic_cast<SimulatedNetwork*>(&network()); }

void AdsRuntime::InstallNetwork(std::unique_ptr<AdNetwork> network) {
    network_ = std::move(network);
    if (network_ && engine_) {
        engine::MainThreadDispatcher::Of(*engine_);
        // Nothing under a full-screen ad takes a press.
        engine_->app.screenCovered = [this] { return network_ && network_->FullScreenAdOnScreen(); };
    }
}

}  // namespace ads
