/*
 * Turns a prefab name into a cached object tree that the library owns, and callers get plain
 * pointers into it. Get looks in the cache first, then checks the name, reads the JSON and builds
 * it in one go. Failures are not cached, so a later Get tries again.
 */
#include "platform/engine/PrefabLibrary.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

namespace engine {

PrefabLibrary::PrefabLibrary(Engine& engine) : engine_(engine) {}
PrefabLibrary::~PrefabLibrary() = default;

bool PrefabLibrary::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '.') return false;
    // Inner slashes are allowed but ".." is refused anywhere: "ui/button" passes, "ui/../x" and
    // "a..b" do not.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '/' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return true;
}

void PrefabLibrary::Add(std::string name, std::unique_ptr<Object> root) {
    std::vector<Object*> all;
    root->CollectSubtree(all);
    for (Object* o : all) o->isTemplate_ = true;
    // Reusing a name destroys the earlier tree, so pointers Get returned for it end here.
    templates_.insert_or_assign(std::move(name), std::move(root));
}

Object* PrefabLibrary::Get(std::string_view name, std::string* why) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second.get();
    auto fail = [&](std::string text) -> Object* {
        if (why) *why = std::move(text);
        return nullptr;
    };
    if (!IsSafeName(name)) return fail("\"" + std::string(name) + "\" is not a prefab name");
    if (loading_.contains(name)) return fail("prefab \"" + std::string(name) + "\" contains itself");
    auto path = engine_.contentDir() / "prefabs" / (std::string(name) + ".json");
    nlohmann::json doc;
    std::string error, text;
    if (!SceneBuilder::ReadJsonFile(path.string(), doc, error, &text))
        return fail("prefab \"" + std::string(name) + "\": " + error);
    // Marked before building, so a nested request for the same name fails instead of recursing
    // forever.
    loading_.insert(std::string(name));
    SceneBuilder builder(engine_, path.string(), std::move(doc), SceneBuilder::Mode::Prefab, std::move(text));
    builder.Step(0);
    // Unmarked before the failure checks; otherwise a failed load would later be reported as
    // containing itself.
    loading_.erase(loading_.find(name));
    if (builder.failed()) return fail(builder.error());
    auto roots = builder.TakeRoots();
    if (roots.size() != 1) return fail(path.string() + ": a prefab is one object");
    Object* root = roots.front().get();
    templates_.emplace(std::string(name), std::move(roots.front()));
    return root;
}

}  // namespace engine
