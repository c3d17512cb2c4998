/*
 * Keeps the object tree: ownership, activation, transforms and components. A parent owns its
 * children and a scene owns its roots, so moving an object means moving its unique_ptr between
 * those lists. Local transform fields are the stored state, and world values are worked out by
 * walking up the parents on each call. Changes to the on flag or the parent end in
 * RefreshActivation, which tells the engine about objects that became active or inactive.
 */
#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace engine {

Object::Object(Engine& engine, std::string name_) : name(std::move(name_)), engine_(&engine) {}

Object::~Object() = default;

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// The scene is read from the root, because SetParent clears scene_ on an object that gains a
// parent.
Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

// Under an inactive parent this only stores the flag; it takes effect when the parent becomes
// active.
void Object::SwitchOn(bool active) {
    if (on_ == active) return;
    on_ = active;
    RefreshActivation();
}

// Works from the parent's already updated onInTree_, so parents change before their children. A
// template is never active, and a root also needs a live scene.
void Object::RefreshActivation() {
    bool should;
    if (isTemplate_) {
        should = false;
    } else if (parent_) {
        should = on_ && parent_->onInTree_;
    } else {
        should = on_ && scene_ && scene_->isLive();
    }
    // Children depend on this object only through onInTree_, so when that is unchanged the whole
    // subtree can be skipped.
    if (should == onInTree_) return;
    // Set before the engine is told, so hooks already see the new state.
    onInTree_ = should;
    if (should) {
        engine_->Activated(*this);
    } else {
        engine_->Deactivated(*this);
    }
    // Hooks may have changed the hierarchy; walk a snapshot and skip what moved away.
    std::vector<Object*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (Object* k : kids)
        if (k->parent_ == this) k->RefreshActivation();
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Empty parts are skipped, so "/A//B" finds the same object as "A/B", and an empty path returns
// this object. Among siblings of the same name only the first is followed: if it has no "B", "A/B"
// gives nullptr even when a later "A" has one.
Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object* Object::FindDescendant(std::string_view childName) const {
    for (auto& c : children_) {
        if (c->name == childName) return c.get();
        if (Object* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

std::string Object::Path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
    return out;
}

int Object::SiblingIndex() const {
    if (!parent_) return 0;
    for (int i = 0; i < parent_->childCount(); ++i)
        if (parent_->children_[static_cast<std::size_t>(i)].get() == this) return i;
    return 0;
}

// Rotating only the span between the two places keeps the others in order. With A B C D, moving D
// to 1 gives A D B C, and moving A to 2 gives B C A D.
void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& kids = parent_->children_;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(kids.size()) - 1);
    auto at = [&](int i) { return kids.begin() + i; };
    if (to < from) std::rotate(at(to), at(from), at(from + 1));
    if (to > from) std::rotate(at(from), at(from + 1), at(to + 1));
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Rejects itself, its current parent and its own descendants without any change. The world pose is
// read first, while the old parent chain still stands.
void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    Vec3 wp = Position();
    Quat wr = Rotation();

    // Take ownership out of the old place.
    std::unique_ptr<Object> self;
    std::vector<std::unique_ptr<Object>>* from = nullptr;
    if (parent_) {
        from = &parent_->children_;
    } else if (scene_) {
        from = &scene_->roots_;
    }
    if (from) {
        auto it = std::find_if(from->begin(), from->end(), [this](auto& p) { return p.get() == this; });
        if (it != from->end()) {
            self = std::move(*it);
            from->erase(it);
        }
    }
    if (!self) return;  // not owned by a hierarchy (should not happen)

    // Must be read before parent_ changes, as it climbs the old chain: an object that becomes a
    // root stays in its scene, or joins the active one if it had none.
    Scene* targetScene = newParent ? nullptr : scene();
    parent_ = newParent;
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_ = targetScene ? targetScene : &engine_->scenes().activeScene();
        scene_->roots_.push_back(std::move(self));
    }
    // The setters now work against the new parent and rewrite the local fields. Scale is not
    // adjusted, so size in the world can change. Without this step the local values stay and the
    // object shifts with its new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    ++engine_->structureVersion_;
    NoteMoved();
    // Comes last because it reads the new parent_ and scene_.
    RefreshActivation();
}

Vec3 Object::Position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Object::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
    NoteMoved();
}

// The flag keeps an object from being listed twice, however often it moves while noted.
void Object::NoteMoved() {
    if (movedNoted_ || !engine_->noteMovedObjects) return;
    movedNoted_ = true;
    engine_->movedObjects_.emplace_back(this);
}

Quat Object::Rotation() const { return parent_ ? parent_->Rotation() * localRotation : localRotation; }

// World is parent * local, so local is inverse(parent) * world.
void Object::SetRotation(Quat world) {
    localRotation = parent_ ? parent_->Rotation().Inverse() * world : world;
    NoteMoved();
}

Vec3 Object::TransformPoint(Vec3 local) const {
    // Scale of ancestors applies through their own TransformPoint.
    Vec3 here = localRotation * Vec3::Scale(local, localScale) + localPosition;
    return parent_ ? parent_->TransformPoint(here) : here;
}

// Undoes TransformPoint in reverse, outermost ancestor first: with scale 2 and position 1 on an
// axis and no rotation, local 3 maps to 7, and (7 - 1) / 2 gives 3 back. An axis of scale 0 can't
// be undone and answers 0 instead of dividing by zero.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = localRotation.Inverse() * (inParent - localPosition);
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(d.x, localScale.x), safe(d.y, localScale.y), safe(d.z, localScale.z)};
}

Component* Object::Get(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    // A derived component answers to its base's name when nothing is of that type itself.
    for (auto& c : components_)
        if (c->type() && c->type()->IsA(typeName)) return c.get();
    return nullptr;
}

Component* Object::Add(std::string_view typeName) {
    const TypeInfo* info = engine_->registry.Find(typeName);
    if (!info) {
        engine_->log.Error("Unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    auto c = info->create();
    // Set before attaching, so AttachComponent needs no name and does no second lookup.
    c->type_ = info;
    Component* raw = c.get();
    AttachComponent(std::move(c), {});
    return raw;
}

// Takes ownership. The owner, the type and the place in the list are all set before the engine
// hears of the component.
void Object::AttachComponent(std::unique_ptr<Component> c, std::string_view typeName) {
    Component* raw = c.get();
    raw->object_ = this;
    if (!raw->type_ && !typeName.empty()) raw->type_ = engine_->registry.Find(typeName);
    components_.push_back(std::move(c));
    engine_->ComponentAttached(*raw);
}

// Appends to `out` without clearing it, each parent ahead of its children.
void Object::CollectSubtree(std::vector<Object*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->CollectSubtree(out);
}

}  // namespace engine
