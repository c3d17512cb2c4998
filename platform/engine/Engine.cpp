/*
 * Runs the game: Step advances the clock, then calls Start, FixedUpdate, Update and the scheduler,
 * and frees what was destroyed at the very end. Components enter the frame lists when they are
 * attached or cloned and leave them in Free, just before their memory goes. Activation, creation
 * and destruction share per-component flags (awoken_, enableCalled_, started_, destroyed_) that
 * stop a hook from running twice. Destroy only queues, so pointers held during a frame stay valid
 * until DestroyQueued.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Camera.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/MediaTypes.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/ui/Widgets.h"

namespace engine {

namespace {
// One per thread: an engine becomes current only on the thread that builds or steps it.
thread_local Engine* g_current = nullptr;
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

// The scheduler gets pointers into `time`, so it sees the clock move without being told.
Engine::Engine(EngineOptions options)
    : scheduler(&time.time, &time.unscaledTime, &time.frameCount), options_(std::move(options)) {
    // Remembered so that an engine built while another is current can hand the place back when it
    // goes.
    previous_ = g_current;
    g_current = this;
    if (options_.prefs) {
        // A store passed in is only borrowed and has to outlive the engine; without one, an
        // in-memory store is owned here.
        prefs_ = options_.prefs;
    } else {
        ownedPrefs_ = PrefStore::InMemory();
        prefs_ = ownedPrefs_.get();
    }
    scheduler.onError = [this](const std::string& text) { ReportError(text); };
    scenes_ = std::make_unique<SceneSwitcher>(*this);
    prefabs_ = std::make_unique<PrefabLibrary>(*this);
    RegisterWidgetTypes(registry);
    RegisterCameraType(registry);
    RegisterMediaTypes(registry);
    registry.Add<MainThreadDispatcher>();
}

Engine::~Engine() {
    // Running components have their last word while everything still stands.
    Engine* outer = g_current;
    g_current = this;
    // Walks a copy, because a hook may attach components and so reallocate live_.
    for (Component* c : std::vector<Component*>(live_))
        if (!c->destroyed_ && c->isOnAndEnabled())
            Guard(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    g_current = outer;
    // Scenes go first, while the registry and the scheduler still exist; their hooks do not
    // run (the app is closing), but routines must not outlive their owners.
    scenes_.reset();
    prefabs_.reset();
    statics_.clear();
    // If another engine has become current meanwhile, it stays so.
    if (g_current == this) g_current = previous_;
}

std::string Engine::HookErrorText(Component& c, const char* hook, const char* what) {
    return std::string(c.TypeName()) + "." + hook + " on '" + (c.owner() ? c.owner()->Path() : "?") +
           "' failed: " + what;
}

// ---------------------------------------------------------------- the loop

void Engine::Step(float unscaledDelta) {
    // Hooks find this engine through Current() for the whole step; whichever was current before is
    // put back at the end.
    Engine* outer = g_current;
    g_current = this;

    time.frameCount++;
    time.unscaledDeltaTime = unscaledDelta;
    time.unscaledTime += unscaledDelta;
    time.deltaTime = unscaledDelta * time.timeScale;

    // Start comes before any update of the frame, and both update loops skip components that have
    // not started.
    RunStarts();

    // Physics steps in scaled time; the small epsilon keeps 1/60 frames from drifting a step.
    fixedAccumulator_ += time.deltaTime;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries about 0.01 over to the
    // next frame. The check for a positive step matters: with a step of zero the accumulator would
    // never shrink and the loop would not end.
    while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime && time.fixedDeltaTime > 0) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        // The count is taken before the hooks run, so components added by one wait for the next
        // pass; the second bound covers a list that got shorter.
        const std::size_t n = fixedUpdaters_.size();
        for (std::size_t i = 0; i < n && i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->onInTree_)
                Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        }
        if (onPhysicsStep) onPhysicsStep(time.fixedDeltaTime);
    }

    // Moved on only after the physics steps: FixedUpdate still reads the previous frame's time,
    // while Update and the scheduler read the new one.
    time.time += time.deltaTime;
    time.timeSinceLevelLoad += time.deltaTime;

    {
        const std::size_t n = updaters_.size();
        for (std::size_t i = 0; i < n && i < updaters_.size(); ++i) {
            Component* c = updaters_[i];
            if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->onInTree_)
                Guard(*c, "Update", [c] { c->Update(); });
        }
    }

    scheduler.Tick();

    // Changes a full or read-only disk refused stay pending; they are written as soon as it takes
    // them again, without waiting for the game's next save.
    if (prefs_ && prefs_->savingFails() && time.unscaledTime >= nextSaveAttempt_) {
        // Measured in unscaled time, so retries go on while timeScale is 0.
        nextSaveAttempt_ = time.unscaledTime + kSaveRetrySeconds;
        prefs_->Flush();
    }

    // Last in the frame, after updates and routines, so nothing above meets freed objects.
    DestroyQueued();
    scenes_->EndOfFrame();
    g_current = outer;
}

void Engine::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

void Engine::RunSeconds(double seconds, float unscaledDelta) {
    // Rounds to the nearest frame instead of cutting off: one second at 1/60 comes out just under
    // 60 in floating point and would otherwise lose a frame.
    long frames = std::lround(seconds / unscaledDelta);
    RunFrames(static_cast<int>(std::max(frames, 0L)), unscaledDelta);
}

void Engine::SetApplicationPaused(bool paused) {
    // Hooks hear only real changes; repeating the current state does nothing.
    if (app.isPaused == paused) return;
    app.isPaused = paused;
    for (Component* c : std::vector<Component*>(live_))
        if (!c->destroyed_ && c->isOnAndEnabled())
            Guard(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// ---------------------------------------------------------------- lifecycle

void Engine::Track(Component& c) {
    live_.push_back(&c);
    // What the registry knows of a type holds for objects of exactly that type.
    const bool known = c.type_ && c.type_->cppType && typeid(c) == *c.type_->cppType;
    // An unregistered or derived type may override hooks its registration does not mention, so it
    // joins both lists: an empty call costs less than a missed one.
    if (!known || c.type_->hasUpdate) updaters_.push_back(&c);
    if (!known || c.type_->hasFixedUpdate) fixedUpdaters_.push_back(&c);
}

void Engine::ComponentAttached(Component& c) {
    // Components of a template stay out of the frame lists and do not wake.
    if (c.object_->isTemplate_) return;
    Track(c);
    ++joined_[c.type_];
    // Added to an object that is already running: it wakes at once.
    if (c.object_->onInTree_) {
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
        // Checked again after Awake, which may have disabled the component, switched the object
        // off, or already caused OnEnable through SetEnabled.
        if (c.enabled_ && c.object_->onInTree_ && !c.enableCalled_) {
            c.enableCalled_ = true;
            Guard(c, "OnEnable", [&] { c.OnEnable(); });
            QueueStart(c);
        }
    }
}

void Engine::Activated(Object& o) {
    o.awakeDone_ = true;
    // By index, since a hook may add components and reallocate the list. One added that way was
    // already woken by ComponentAttached, and its flags make this loop pass over it.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!o.onInTree_) break;  // a hook switched the object off again
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(*c, "Awake", [c] { c->Awake(); });
        }
        if (c->enabled_ && o.onInTree_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            Guard(*c, "OnEnable", [c] { c->OnEnable(); });
            QueueStart(*c);
        }
    }
}

void Engine::Deactivated(Object& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        // Only routines stop here; delayed calls survive deactivation.
        scheduler.StopAllRoutines(c);
        // OnDisable goes only to components whose OnEnable ran. enabled_ is left alone, so
        // reactivating the object switches the same components on again.
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            Guard(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
}

void Engine::QueueStart(Component& c) {
    // Start runs once in a component's life, and a component waits in the queue at most once
    // however often it is toggled.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Taken out first: components queued by a Start hook go into the fresh list and start in the
    // next step.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->isOnAndEnabled()) continue;  // queued again on its next OnEnable
        c->started_ = true;
        Guard(*c, "Start", [c] { c->Start(); });
    }
}

// ---------------------------------------------------------------- objects

std::unique_ptr<Object> Engine::NewObject(std::string name) {
    return std::unique_ptr<Object>(new Object(*this, std::move(name)));
}

Object* Engine::CreateObject(std::string name, Object* parent) {
    auto obj = NewObject(std::move(name));
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        // A child added under a template belongs to the template, so its components will not join
        // the frame.
        raw->isTemplate_ = parent->isTemplate_;
        parent->children_.push_back(std::move(obj));
    } else {
        Scene& s = scenes_->activeScene();
        raw->scene_ = &s;
        s.roots_.push_back(std::move(obj));
    }
    raw->RefreshActivation();
    return raw;
}

Object* Engine::Clone(const Object& original, Object* parent) {
    // The limits cover one outermost copy together with every copy its hooks make while it wakes,
    // so the counters reset only at depth 0.
    if (copyDepth_ == 0) {
        objectsThisCopy_ = 0;
        refusedThisCopy_ = false;
    }
    if (copyDepth_ >= kMostNestedCopies || objectsThisCopy_ >= kMostObjectsPerCopy) {
        ++refusedCopies_;
        // Each refusal is counted but only the first per outermost copy is logged, or a
        // self-copying object would flood the log.
        if (!refusedThisCopy_)
            log.Error("Cannot copy '" + original.Path() + "': the copies it makes as it wakes " +
                      (copyDepth_ >= kMostNestedCopies
                           ? "nest deeper than " + std::to_string(kMostNestedCopies)
                           : "pass " + std::to_string(kMostObjectsPerCopy) + " objects") +
                      " (it copies itself)");
        refusedThisCopy_ = true;
        return nullptr;
    }
    // Lowers the depth on every way out, including the early return below; a missed decrement
    // would keep the counters from resetting.
    struct Nesting {
        Engine& e;
        explicit Nesting(Engine& engine) : e(engine) { ++e.copyDepth_; }
        ~Nesting() { --e.copyDepth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    } nesting(*this);
    std::string error;
    auto copy = CopyTree(original, error);
    if (!copy) {
        log.Error("Cannot copy '" + original.Path() + "': " + error);
        return nullptr;
    }
    copy->name = original.name + "(Clone)";

    Object* raw = copy.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        Scene& s = scenes_->activeScene();
        raw->scene_ = &s;
        s.roots_.push_back(std::move(copy));
    }
    // Components join the frame only now, in tree order, then the tree wakes.
    std::vector<Object*> all;
    raw->CollectSubtree(all);
    // Added before the tree wakes, so copies made by its Awake hooks are measured against a total
    // that includes it.
    objectsThisCopy_ += all.size();
    for (Object* o : all)
        for (auto& c : o->components_) {
            Track(*c);
            ++joined_[c->type_];
        }
    raw->RefreshActivation();
    return raw;
}

Object* Engine::Clone(const Object& original, Vec3 position, Quat rotation, Object* parent) {
    Object* o = Clone(original, parent);
    // The copy has already woken by now: its Awake and OnEnable saw the placement copied from the
    // original, while a Start run by a later step sees this one.
    if (o) {
        o->SetPosition(position);
        o->SetRotation(rotation);
    }
    return o;
}

std::unique_ptr<Object> Engine::CopyTree(const Object& original, std::string& error) {
    CopyJob job;
    auto copy = CopyNode(original, job);
    if (!copy) {
        error = job.error;
        return nullptr;
    }
    // References into the copied tree now point at the copies.
    RemapFn remap = [&job](Trackable* t) -> Trackable* {
        // References to things outside the copied tree are not in the map and stay as they are.
        // Remapping waits until the whole tree exists, because a field may point at a node copied
        // after its own.
        auto it = job.map.find(t);
        return it == job.map.end() ? t : it->second;
    };
    for (Component* c : job.copies)
        if (c->type_)
            for (const FieldInfo& f : c->type_->fields) f.remap(*c, remap);
    return copy;
}

std::unique_ptr<Object> Engine::CopyNode(const Object& src, CopyJob& job) {
    auto dst = NewObject(src.name);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->localPosition = src.localPosition;
    dst->localRotation = src.localRotation;
    dst->localScale = src.localScale;
    dst->on_ = src.on_;  // not in a scene yet: no hooks run
    job.map[const_cast<Object*>(&src)] = dst.get();
    for (auto& c : src.components()) {
        // One component that cannot be copied fails the whole copy; the nodes built so far are
        // freed as the unique_ptrs unwind.
        if (!c->type() || !c->type()->copy) {
            job.error = "its component " +
                        std::string(c->TypeName().empty() ? "(unregistered)" : c->TypeName()) +
                        " cannot be copied";
            return nullptr;
        }
        auto cc = c->type()->copy(*c);
        job.map[c.get()] = cc.get();
        job.copies.push_back(cc.get());
        cc->object_ = dst.get();
        dst->components_.push_back(std::move(cc));
    }
    for (auto& child : src.children()) {
        auto kid = CopyNode(*child, job);
        if (!kid) return nullptr;
        kid->parent_ = dst.get();
        dst->children_.push_back(std::move(kid));
    }
    return dst;
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // The Ref notices if the object dies before the delay is over, and the call then does
        // nothing. With no owning component given, no component's end cancels it.
        Ref<Object> ref(object);
        scheduler.ScheduleCall(nullptr, "Destroy", delay, 0, [this, ref] {
            if (ref) Destroy(ref.get());
        });
        return;
    }
    // Keeps an object from being queued twice.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    destroyComponents_.emplace_back(component);
}

void Engine::Teardown(Object& o, std::vector<Component*>& dead) {
    // Children first go quiet with their parent: OnDisable everywhere, then OnDestroy.
    std::vector<Object*> tree;
    o.CollectSubtree(tree);
    for (Object* x : tree)
        if (x->onInTree_) {
            // Cleared before the hooks, so OnDisable already sees its object as off the tree.
            x->onInTree_ = false;
            Deactivated(*x);
        }
    TeardownComponents(o, dead);
}

void Engine::TeardownComponents(Object& o, std::vector<Component*>& dead) {
    for (auto& c : o.components_) {
        // Unlike deactivation, this drops delayed calls as well as routines.
        scheduler.StopEverythingOf(c.get());
        // A component that never woke gets no OnDestroy, and one destroyed earlier in the round
        // does not get a second.
        if (c->awoken_ && !c->destroyed_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        // Anything the hook started dies too.
        scheduler.StopEverythingOf(c.get());
        c->destroyed_ = true;
        dead.push_back(c.get());
    }
    // By index: an OnDestroy hook may add children.
    for (std::size_t i = 0; i < o.children_.size(); ++i) TeardownComponents(*o.children_[i], dead);
}

void Engine::Free(std::vector<std::unique_ptr<Object>>& owned, std::vector<Component*>& dead) {
    if (!dead.empty() || !owned.empty()) ++structureVersion_;
    if (!dead.empty()) {
        // The lists must be purged while the components still exist, since the test reads
        // destroyed_ from each one; only then may owned.clear() free them.
        std::erase_if(live_, [](Component* c) { return c->destroyed_; });
        std::erase_if(updaters_, [](Component* c) { return c->destroyed_; });
        std::erase_if(fixedUpdaters_, [](Component* c) { return c->destroyed_; });
        std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    }
    owned.clear();
    dead.clear();
}

void Engine::DestroyQueued() {
    // Destroying can queue more (OnDestroy hooks); loop until quiet.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        std::vector<Component*> dead;
        std::vector<std::unique_ptr<Object>> owned;

        // The queue is moved out before any hook runs, so requests made by hooks land in a clean
        // queue and are handled in the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        // Keeps removed components alive until Free has taken their pointers out of the frame
        // lists. It also lets a second queue entry for the same component still read destroyed_
        // and be skipped.
        std::vector<std::unique_ptr<Component>> ownedComps;
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            scheduler.StopEverythingOf(c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                Guard(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (c->awoken_) Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            scheduler.StopEverythingOf(c);
            c->destroyed_ = true;
            dead.push_back(c);
            auto& list = c->object_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                ownedComps.push_back(std::move(*it));
                list.erase(it);
                ++structureVersion_;
            }
        }

        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs) {
            Object* o = ref.get();
            if (!o) continue;
            // A child queued along with its parent can be torn down twice in one round; onInTree_,
            // enableCalled_ and destroyed_ keep its hooks from running again.
            Teardown(*o, dead);
            std::vector<std::unique_ptr<Object>>* from =
                o->parent_ ? &o->parent_->children_ : (o->scene_ ? &o->scene_->roots_ : nullptr);
            if (!from) continue;
            auto it = std::find_if(from->begin(), from->end(), [o](auto& p) { return p.get() == o; });
            if (it != from->end()) {
                // Unlinked but not yet freed: Free destroys it once the frame lists are purged.
                owned.push_back(std::move(*it));
                from->erase(it);
                ++structureVersion_;
            }
        }
        Free(owned, dead);
        ownedComps.clear();
    }
}

void Engine::KeepAcrossScenes(Object* object) {
    if (!object) return;
    if (object->parent_) {
        log.Warning("KeepAcrossScenes only works for root objects: '" + object->Path() +
                    "' is moved to the root");
    }
    Scene& keep = scenes_->survivors();
    if (!object->parent_ && object->scene_ == &keep) return;
    std::unique_ptr<Object> self;
    auto& from = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [object](auto& p) { return p.get() == object; });
    if (it == from.end()) return;
    // World placement is read while the parent link still stands, then stored as local, which for
    // a root is the same, so the object does not jump.
    Vec3 wp = object->Position();
    Quat wr = object->Rotation();
    self = std::move(*it);
    from.erase(it);
    object->parent_ = nullptr;
    object->scene_ = &keep;
    object->localPosition = wp;
    object->localRotation = wr;
    keep.roots_.push_back(std::move(self));
    ++structureVersion_;
    object->RefreshActivation();
}

// ---------------------------------------------------------------- finding

std::vector<Object*> Engine::Roots() const {
    // The active scene comes before the survivors, so on equal names or tags the lookups below
    // prefer the scene's object.
    std::vector<Object*> out;
    for (auto& r : scenes_->activeScene().roots()) out.push_back(r.get());
    for (auto& r : scenes_->survivors().roots()) out.push_back(r.get());
    return out;
}

namespace {
Object* FindActiveByName(Object* o, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!o->isOnInTree()) return nullptr;
    if (o->name == name) return o;
    for (auto& c : o->children())
        if (Object* f = FindActiveByName(c.get(), name)) return f;
    return nullptr;
}
Object* FindPathIn(const std::vector<Object*>& roots, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    // "/Hud/Panel/Title" gives head "Hud" and rest "Panel/Title". Roots may share a name, so if
    // the rest is not found under one, the search goes on to the next.
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Object* r : roots)
        if (r->name == head) {
            if (rest.empty()) return r;
            if (Object* f = r->FindChild(rest)) return f;
        }
    return nullptr;
}
void CollectTagged(Object* o, std::string_view tag, std::vector<Object*>& out) {
    if (!o->isOnInTree()) return;
    if (o->tag == tag) out.push_back(o);
    for (auto& c : o->children()) CollectTagged(c.get(), tag, out);
}
}  // namespace

Object* Engine::Find(std::string_view nameOrPath) const {
    // A slash makes it a path from a root; a plain name is searched depth-first at every level.
    // Either way only active objects are returned.
    if (nameOrPath.find('/') != std::string_view::npos) {
        Object* o = FindPathIn(Roots(), nameOrPath);
        return o && o->isOnInTree() ? o : nullptr;
    }
    for (Object* r : Roots())
        if (Object* f = FindActiveByName(r, nameOrPath)) return f;
    return nullptr;
}

// Unlike Find, this also returns inactive objects.
Object* Engine::FindByPath(std::string_view path) const { return FindPathIn(Roots(), path); }

Object* Engine::FindTagged(std::string_view tag) const {
    auto all = FindAllTagged(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Engine::FindAllTagged(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : Roots()) CollectTagged(r, tag, out);
    return out;
}

}  // namespace engine

namespace engine {

std::vector<Ref<Object>> Engine::TakeMovedObjects() {
    std::vector<Ref<Object>> moved = std::move(movedObjects_);
    movedObjects_.clear();
    // Clearing the mark lets an object's next move be noted again. Objects destroyed since they
    // moved remain in the result as empty references, so callers have to check each one.
    for (auto& ref : moved)
        if (Object* o = ref.get()) o->movedNoted_ = false;
    return moved;
}

}  // namespace engine
