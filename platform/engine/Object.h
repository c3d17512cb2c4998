#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class Component;
class Engine;
class Scene;

// A named node of a scene: tag, layer, transform, components and children. An object is
// active in the hierarchy only when it and all its ancestors are active.
class Object : public Trackable {
public:
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // --- activation ---
    bool isOn() const { return on_; }
    bool isOnInTree() const { return onInTree_; }
    void SwitchOn(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    Object* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* GetChild(int index) const;
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    // "A/B/C" below this object; inactive children included.
    Object* FindChild(std::string_view relativePath) const;
    // First descendant (depth first) with this name; inactive included.
    Object* FindDescendant(std::string_view childName) const;
    // "/Root/Child/Leaf".
    std::string Path() const;
    void SetParent(Object* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    // Moves this object to place `index` among its parent's children (clamped; the others keep
    // their order). Draw order follows it. A root keeps its place.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Object* ancestor) const;

    // --- transform ---
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Tells what follows transforms between physics steps (queries) that this object and
    // those below it moved. The setters above and SetParent call it; code that writes the
    // local fields directly and casts before the next physics step calls it too.
    void NoteMoved();

    // --- components ---
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetBelow(bool includeInactive = false) const;
    template <class T>
    void GetAllBelow(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetAbove() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }
    // By registered type name ("Menu", "Text"); a derived component answers to its base's name.
    Component* Get(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (requires { T::TypeName; }) {
            AttachComponent(std::move(c), T::TypeName);
        } else {
            AttachComponent(std::move(c), {});
        }
        return raw;
    }
    // By registered type name; nullptr (and an error line) when the type is unknown.
    Component* Add(std::string_view typeName);

    Engine& engine() const { return *engine_; }
    Scene* scene() const;
    bool isTemplate() const { return isTemplate_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Component;
    friend class SceneBuilder;
    friend class SceneSwitcher;
    friend class PrefabLibrary;
    Object(Engine& engine, std::string name);

    void AttachComponent(std::unique_ptr<Component> c, std::string_view typeName);
    void RefreshActivation();  // recompute isOnInTree below this object and run the hooks
    void CollectSubtree(std::vector<Object*>& out);

    Engine* engine_;
    Scene* scene_ = nullptr;  // the scene that owns the root; templates have none
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool on_ = true;
    bool onInTree_ = false;
    bool movedNoted_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    bool awakeDone_ = false;
};

template <class T>
T* Object::GetBelow(bool includeInactive) const {
    if (!includeInactive && !onInTree_) return nullptr;
    if (auto* t = Get<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->GetBelow<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Object::GetAllBelow(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !onInTree_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& c : children_) c->GetAllBelow<T>(out, includeInactive);
}

}  // namespace engine
