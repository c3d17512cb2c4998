/*
 * Drains the engine's queue of work once per frame on the component's Update. The queue lives in
 * the engine's statics rather than in the component, so it can be filled before a dispatcher
 * exists.
 */
#include "platform/engine/MainThreadDispatcher.h"

#include "platform/engine/Engine.h"

namespace engine {

void MainThreadDispatcher::Reflect(TypeBuilder<MainThreadDispatcher>& t) {
    t.Op("Pump", &MainThreadDispatcher::Pump);
}

MainThreadDispatcher& MainThreadDispatcher::Of(Engine& engine) {
    // Passing true also finds a switched-off dispatcher, so no second one is made beside it.
    if (auto* d = engine.FindOfType<MainThreadDispatcher>(true)) return *d;
    Object* o = engine.CreateObject("MainThreadDispatcher");
    return *o->Add<MainThreadDispatcher>();
}

namespace {
struct QueueBox {
    std::shared_ptr<DispatchQueue> queue = std::make_shared<DispatchQueue>();
};
}  // namespace

std::shared_ptr<DispatchQueue> MainThreadDispatcher::Queue(Engine& engine) {
    return engine.Statics<QueueBox>().queue;
}

void MainThreadDispatcher::Awake() {
    if (!owner()->parent()) engine().KeepAcrossScenes(owner());
}

void MainThreadDispatcher::Update() { Pump(); }

int MainThreadDispatcher::Pump() {
    DispatchQueue& queue = *Queue(engine());
    queue.roundStarted.Raise();
    int done = 0;
    for (auto& task : queue.TakeAll()) {
        // Each task has its own try block, so one that throws is logged and left out of the count
        // while the tasks after it still run.
        try {
            if (task.work)
                task.work();
            else if (task.routine)
                StartRoutine(task.routine(), "MainThreadWork");
            ++done;
        } catch (const std::exception& ex) {
            engine().log.Error(std::string("Main-thread work failed: ") + ex.what());
        } catch (...) {
            engine().log.Error("Main-thread work failed");
        }
    }
    return done;
}

}  // namespace engine
