#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

namespace engine {

// The class-wide "the one T of the game" behind every `Instance`: a reference in the engine's
// statics, so every engine starts without one and two engines never share it. It reads as
// null once its object is gone, and a holder that goes lets go only of itself.
template <class T>
class InstanceCache {
public:
    // The held one, without looking for one; null when none is held.
    static T* Find(Engine& engine) { return Slot(engine).get(); }
    static T* Find() {
        Engine* e = Engine::TryCurrent();
        return e ? Find(*e) : nullptr;
    }

    // The held one; when none is (or it is on its way out), the first T of the running scenes
    // (switched-off ones too with `includeOff`), held from then on.
    static T* FindInScenes(Engine& engine, bool includeOff = false) {
        Ref<T>& slot = Slot(engine);
        if (T* t = slot.get(); t && !t->owner()->destroyPending()) return t;
        slot = engine.FindOfType<T>(includeOff);
        return slot.get();
    }
    // As above, found by `lookup` (a T* of the engine's objects) instead of by type.
    template <class F>
    static T* FindBy(Engine& engine, F&& lookup) {
        Ref<T>& slot = Slot(engine);
        if (T* t = slot.get(); t && !t->owner()->destroyPending()) return t;
        slot = lookup();
        return slot.get();
    }
    static T* FindInScenes() {
        Engine* e = Engine::TryCurrent();
        return e ? FindInScenes(*e) : nullptr;
    }

    // `t` is the one from now on, whoever was before.
    static void Hold(T& t) { Slot(t.engine()) = &t; }
    // `t` becomes the one unless another is held; true when `t` holds it.
    static bool Claim(T& t) {
        Ref<T>& slot = Slot(t.engine());
        if (slot && slot.get() != &t) return false;
        slot = &t;
        return true;
    }
    // For the one T kept across scene loads: the first one kept stays, so a scene that holds a
    // T and is loaded again (a restart from the first scene) brings no second one. False when
    // another T is already kept: the caller's object should go. Otherwise `t` is held and, at
    // the root, kept across scene loads.
    static bool KeepFirst(T& t) {
        Engine& e = t.engine();
        T* held = Slot(e).get();
        if (held && held != &t && !held->owner()->destroyPending() &&
            held->owner()->scene() == &e.scenes().survivors())
            return false;
        Hold(t);
        if (!t.owner()->parent()) e.KeepAcrossScenes(t.owner());
        return true;
    }
    // Lets go when `t` is the held one; true when it was.
    static bool Release(const T& t) {
        Ref<T>& slot = Slot(t.engine());
        if (slot.get() != &t) return false;
        slot = nullptr;
        return true;
    }

private:
    struct Box {
        Ref<T> held;
    };
    static Ref<T>& Slot(Engine& engine) { return engine.Statics<Box>().held; }
};

}  // namespace engine
