#pragma once

#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Analytics.h"
#include "platform/ads/MediationAdapters.h"
#include "platform/engine/DispatchQueue.h"

namespace engine {
class Engine;
}

namespace ads {

class SimulatedNetwork;
struct SimulatedSettings;

// What the ad layer keeps for one game: the network, its mediation adapters' signals, the
// analytics record and the game's main-thread queue (the engine's dispatcher runs it). It lives in the
// engine's class-wide state, so every engine (every test) starts without ads state and two games never share
// it.
class AdsRuntime {
public:
    // Settings of the simulated network, under the content folder.
    static constexpr const char* kNetworkSettings = "config/ads-network.json";

    static AdsRuntime& Of(engine::Engine& engine);
    // The runtime of the calling thread: the ad network's worker knows its game; any other
    // thread goes by its current engine. Null when the thread belongs to no game.
    static AdsRuntime* Find();
    // The game of the calling thread, by the same rule; null for a thread of no game.
    static engine::Engine* CallingGame();

    AdsRuntime() = default;
    ~AdsRuntime();
    AdsRuntime(const AdsRuntime&) = delete;
    AdsRuntime& operator=(const AdsRuntime&) = delete;

    // The network, made on first use: the simulated network with its settings file, unless
    // another one was installed first. Main thread.
    AdNetwork& network();
    AdNetwork* networkIfCreated() const { return network_.get(); }
    // The network when it is the simulated one (made on first use as above), else null.
    SimulatedNetwork* simulated();
    // Puts another network in place; the old one (and its thread) goes.
    void InstallNetwork(std::unique_ptr<AdNetwork> network);
    // Puts a simulated network with these settings in place, wired to this game.
    SimulatedNetwork& InstallSimulated(const SimulatedSettings& settings);

    MediationAdapters& adapters() { return adapters_; }
    Analytics& analytics() { return analytics_; }
    // The game's main-thread queue; safe to push to from any thread.
    engine::DispatchQueue& mainThread() { return *mainThread_; }
    engine::Engine* engine() const { return engine_; }

    // Binds the calling thread to this runtime (the network's worker does it when it starts).
    void BindThisThread();

private:
    engine::Engine* engine_ = nullptr;
    MediationAdapters adapters_;
    Analytics analytics_;
    std::shared_ptr<engine::DispatchQueue> mainThread_;
    engine::Connection frameTick_;
    // Last, so that it goes first: its worker may still hold callbacks into the rest.
    std::unique_ptr<AdNetwork> network_;
};

}  // namespace ads
