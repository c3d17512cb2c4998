#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Object;

// Template object trees read from content/prefabs/NAME.json on first use. Templates never
// wake; Engine::Clone makes live copies of them.
class PrefabLibrary {
public:
    explicit PrefabLibrary(Engine& engine);
    ~PrefabLibrary();

    // The template root, or null with the reason in `why` (and on the log).
    Object* Get(std::string_view name, std::string* why = nullptr);
    // Adds a template built in code (tests, generated content).
    void Add(std::string name, std::unique_ptr<Object> root);

    static bool IsSafeName(std::string_view name);

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;  // guards against a prefab that contains itself
};

}  // namespace engine
