#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {

class PrefabLibrary;

struct EngineOptions {
    std::filesystem::path contentDir;  // holds scenes/, prefabs/, config/
    PrefStore* prefs = nullptr;        // null: an in-memory store owned by the engine
    int asyncObjectsPerFrame = 8;      // how many objects a background load builds each frame
};

// One running game: clock, objects, scenes, registry, store, log and the class-wide state
// of the game's types. Engines do not share anything, so every test starts clean.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread's game, for the class-wide operations of game types.
    static Engine& Current();
    static Engine* TryCurrent();

    Log log;
    Time time;
    TypeRegistry registry;
    Application app;
    Scheduler scheduler;

    PrefStore& prefs() { return *prefs_; }
    SceneSwitcher& scenes() { return *scenes_; }
    PrefabLibrary& prefabs() { return *prefabs_; }
    const std::filesystem::path& contentDir() const { return options_.contentDir; }
    const EngineOptions& options() const { return options_; }

    // --- the loop ---
    // One frame of `unscaledDelta` seconds: starts, physics steps, updates, routines,
    // end-of-frame destruction and scene switches.
    void Step(float unscaledDelta = 1.0f / 60.0f);
    void RunFrames(int frames, float unscaledDelta = 1.0f / 60.0f);
    void RunSeconds(double seconds, float unscaledDelta = 1.0f / 60.0f);
    // Called for every physics step, after the components' FixedUpdate: the physics world
    // simulates the step and sends its trigger events.
    std::function<void(float)> onPhysicsStep;
    // While set (a physics world exists), objects moved through their setters are noted, so
    // queries between steps bring only those up to date.
    bool noteMovedObjects = false;
    // The objects noted since the last call (some may be gone), each once.
    std::vector<Ref<Object>> TakeMovedObjects();

    void SetApplicationPaused(bool paused);

    // --- objects ---
    // A new empty object: under `parent`, else a root of the active scene.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // A copy of `original` and everything below it, named "<name>(Clone)". References
    // inside the copied tree point at the copies.
    Object* Clone(const Object& original, Object* parent = nullptr);
    Object* Clone(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Copies made while a copy wakes (a component copying its own object as it is created) run
    // inside that copy; past these bounds such a copy is refused with an error line, so a tree
    // that copies itself cannot stall or take down the game.
    static constexpr int kMostNestedCopies = 32;
    static constexpr std::size_t kMostObjectsPerCopy = 100000;
    // How many copies were refused for those bounds since the engine started.
    std::uint64_t refusedCopies() const { return refusedCopies_; }
    // Destroyed at the end of the frame (or after `delay` seconds of game time).
    void Destroy(Object* object, float delay = 0);
    void Destroy(Component* component);
    // Keeps a root object (and its tree) alive across scene loads.
    void KeepAcrossScenes(Object* object);

    // Active objects by name ("Name") or path ("/Root/Child"), active scene then survivors.
    Object* Find(std::string_view nameOrPath) const;
    // By path, inactive objects included: tools, scenario files and the console.
    Object* FindByPath(std::string_view path) const;
    Object* FindTagged(std::string_view tag) const;
    std::vector<Object*> FindAllTagged(std::string_view tag) const;
    template <class T>
    T* FindOfType(bool includeInactive = false) const {
        for (Object* root : Roots())
            if (T* t = root->GetBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* root : Roots()) root->GetAllBelow<T>(out, includeInactive);
        return out;
    }
    // Roots of the active scene, then those of the survivors.
    std::vector<Object*> Roots() const;
    // What FindAllOfType answers changes only when a component joins, or with this version (a
    // component or object freed, an object moved in the tree or between scenes, a loaded scene
    // becoming the active one): a list of one type found once can be kept while this and that
    // type's joinedOfType stay the same, instead of walking every object again.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // How many components of this registered type (null: of none) have joined so far.
    std::uint64_t joinedOfType(const TypeInfo* type) const {
        auto it = joined_.find(type);
        return it == joined_.end() ? 0 : it->second;
    }

    // Class-wide state of a game type (its Instance cache, pending rewards...), created on
    // first use and gone with the engine.
    template <class T>
    T& Statics() {
        auto it = statics_.find(&StaticsKey<T>::id);
        if (it == statics_.end())
            it = statics_.emplace(&StaticsKey<T>::id, std::make_unique<StaticsBox<T>>()).first;
        return static_cast<StaticsBox<T>*>(it->second.get())->value;
    }

    // Errors of hooks and routines: logged, and the frame goes on.
    void ReportError(const std::string& text) { log.Error(text); }
    // Runs a hook of `c` from outside the engine (the physics world's trigger events): an
    // escaping error is logged like any hook's.
    template <class F>
    void RunHook(Component& c, const char* hook, F&& f) {
        Guard(c, hook, std::forward<F>(f));
    }

private:
    friend class Object;
    friend class Component;
    friend class SceneSwitcher;
    friend class SceneBuilder;

    // One address per type. Not the type's name: clang names a file's private types (a `Cache`
    // in an unnamed namespace) alike in every file, so their names would share one box.
    template <class T>
    struct StaticsKey {
        static constexpr char id = 0;
    };
    struct StaticsBase {
        virtual ~StaticsBase() = default;
    };
    template <class T>
    struct StaticsBox : StaticsBase {
        T value{};
    };

    struct CopyJob {
        std::unordered_map<Trackable*, Trackable*> map;
        std::vector<Component*> copies;
        std::string error;
    };
    std::unique_ptr<Object> NewObject(std::string name);
    // A detached copy of a tree, references inside it remapped; null with the reason in `error`.
    std::unique_ptr<Object> CopyTree(const Object& original, std::string& error);
    std::unique_ptr<Object> CopyNode(const Object& src, CopyJob& job);
    void ComponentAttached(Component& c);
    // A component joins the frame: the live list, and the update lists its type calls for.
    void Track(Component& c);
    void Activated(Object& o);    // Awake / OnEnable of its components
    void Deactivated(Object& o);  // OnDisable of its components, routines stopped
    void QueueStart(Component& c);
    void RunStarts();
    // Runs teardown hooks and frees every queued object and component.
    void DestroyQueued();
    void Teardown(Object& o, std::vector<Component*>& dead);
    void TeardownComponents(Object& o, std::vector<Component*>& dead);  // OnDestroy of a quiet tree
    void Free(std::vector<std::unique_ptr<Object>>& owned, std::vector<Component*>& dead);
    // Runs one hook; an escaping error is logged with where it came from and the frame goes on.
    template <class F>
    void Guard(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& ex) {
            ReportError(HookErrorText(c, hook, ex.what()));
        } catch (...) {
            ReportError(HookErrorText(c, hook, "unknown error"));
        }
    }
    static std::string HookErrorText(Component& c, const char* hook, const char* what);

    EngineOptions options_;
    std::unique_ptr<PrefStore> ownedPrefs_;
    PrefStore* prefs_ = nullptr;
    std::unique_ptr<SceneSwitcher> scenes_;
    std::unique_ptr<PrefabLibrary> prefabs_;
    std::vector<Component*> live_;
    // Of the live components, in the same order, those whose types have an Update (a
    // FixedUpdate): the only ones the frame calls.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::uint64_t structureVersion_ = 0;
    int copyDepth_ = 0;
    std::size_t objectsThisCopy_ = 0;  // made since the outermost Clone began
    bool refusedThisCopy_ = false;
    std::uint64_t refusedCopies_ = 0;
    std::unordered_map<const TypeInfo*, std::uint64_t> joined_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Object>> movedObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    double fixedAccumulator_ = 0;
    static constexpr double kSaveRetrySeconds = 2;
    double nextSaveAttempt_ = 0;
    std::map<const void*, std::unique_ptr<StaticsBase>> statics_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
