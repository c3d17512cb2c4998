/*
 * Brings work from other threads to the main thread: Enqueue finds the calling thread's runtime
 * and pushes to its queue, and Update empties that queue through Pump.
 */
#include "platform/ads/MainThreadDispatcher.h"

#include "platform/ads/AdsRuntime.h"
#include "platform/engine/Engine.h"

namespace ads {

void MainThreadDispatcher::Reflect(engine::TypeBuilder<MainThreadDispatcher>& t) {
    t.Op("Pump", &MainThreadDispatcher::Pump);
}

MainThreadDispatcher& MainThreadDispatcher::Ensure(engine::Engine& engine) {
    if (auto* d = engine.FindOfType<MainThreadDispatcher>(true)) return *d;
    engine::Object* o = engine.CreateObject("MainThreadDispatcher");
    return *o->Add<MainThreadDispatcher>();
}

bool MainThreadDispatcher::Enqueue(DispatchQueue::Task task) {
    AdsRuntime* rt = AdsRuntime::Current();
    if (!rt) return false;
    rt->dispatch().Push(std::move(task));
    return true;
}

void MainThreadDispatcher::Awake() {
    if (!owner()->parent()) engine().KeepAcrossScenes(owner());
}

void MainThreadDispatcher::Update() { Pump(); }

int MainThreadDispatcher::Pump() {
    AdsRuntime& rt = AdsRuntime::Of(engine());
    // Pumping must not create a network, so this asks only for one that exists.
    if (AdNetwork* network = rt.networkIfCreated()) {
        network->OnFrame(engine().time.unscaledTime);
        // The network goes before the queue is taken, so routines its callbacks enqueue start in
        // this same round.
        network->RunMainThreadTasks();
    }
    int started = 0;
    for (auto& task : rt.dispatch().TakeAll()) {
        try {
            StartRoutine(task(), "MainThreadWork");
            ++started;
        } catch (const std::exception& ex) {
            // A task that throws is logged and not counted; the ones after it still start.
            engine().log.Error(std::string("Main-thread work failed: ") + ex.what());
        }
    }
    return started;
}

}  // namespace ads
