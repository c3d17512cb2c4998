#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/DispatchQueue.h"
#include "platform/engine/Registry.h"

namespace engine {

class Engine;

// The one way onto the main thread: runs what other threads hand to the game's queue. Each frame it runs the
// queue's round starts, then every queued function and starts every queued routine, in the order they were
// queued. Its object survives scene loads, so queued work is never lost to a scene change.
class MainThreadDispatcher : public Component {
public:
    static constexpr std::string_view TypeName = "MainThreadDispatcher";
    static void Reflect(TypeBuilder<MainThreadDispatcher>& t);

    // The game's dispatcher, made on an object of its own when there is none. Main thread.
    static MainThreadDispatcher& Of(Engine& engine);
    // The game's queue, made on first use: ask for it on the main thread and hand it to the
    // threads that push; whoever holds it keeps it, so a worker stopping late pushes into a
    // queue that is still there.
    static std::shared_ptr<DispatchQueue> Queue(Engine& engine);

    void Awake() override;
    void Update() override;
    // One round of the above; returns the number of functions run and routines started.
    int Pump();
};

}  // namespace engine
