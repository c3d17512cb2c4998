#pragma once

#include <string_view>

#include "platform/ads/DispatchQueue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {
class Engine;
}

namespace ads {

// Runs work handed over from other threads on the main thread. Each frame it gives the ad
// network the game's clock (the network fires what is due on its own thread), runs the
// network's main-thread tasks, then starts every queued routine in the order queued. Its
// object survives scene loads, so queued work is never lost to a scene change.
class MainThreadDispatcher : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MainThreadDispatcher";
    static void Reflect(engine::TypeBuilder<MainThreadDispatcher>& t);

    // The game's dispatcher, made on an object of its own when there is none. Main thread.
    static MainThreadDispatcher& Ensure(engine::Engine& engine);
    // Queues a routine for the main thread; safe from any thread of the game. False (and the
    // task dropped) when the calling thread belongs to no game.
    static bool Enqueue(DispatchQueue::Task task);

    void Awake() override;
    void Update() override;
    // One round of the above; returns the number of routines started.
    int Pump();
};

}  // namespace ads
