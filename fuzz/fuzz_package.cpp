// A content package as a server (or a damaged disk) may hand it over: read, its parts built
// within the package's object bound, its objects placed and woken as the download screen does.
#include <algorithm>
#include <string>

#include "app/Game.h"
#include "fuzz/FuzzContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/system/ContentPackage.h"

// The locals depend on one another from top to bottom: the game holds the store, and the objects
// live in the game's engine. They are destroyed in reverse, so that order must stay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({"prefabs", "items.json", "config"});
    castaway_system::ContentPackage pkg;
    std::string error;
    if (!castaway_system::ReadPackage(std::string(reinterpret_cast<const char*>(data), size), pkg, error))
        return 0;
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(content.dir(), *store);
    engine::Engine& e = game.engine();
    e.log.enabled = false;
    std::size_t made = 0;
    std::vector<std::unique_ptr<engine::Object>> objects;
    const auto& m = pkg.manifest;
    for (std::size_t part = 0; part < m.objects.size() + m.scenes.size(); ++part) {
        // Objects come first, then scenes: with 2 objects and 3 scenes, part 2 is scenes[0].
        const bool isObject = part < m.objects.size();
        const std::string& name = isObject ? m.objects[part] : m.scenes[part - m.objects.size()];
        engine::SceneBuilder builder(
            e, name, pkg.payload[isObject ? "prefabs" : "scenes"][name],
            isObject ? engine::SceneBuilder::Mode::Prefab : engine::SceneBuilder::Mode::Scene);
        // What earlier parts made is taken off, so the bound covers the whole package. The
        // subtraction is unsigned and relies on builders keeping to their limit.
        builder.LimitObjects(castaway_system::kMostPackageObjects - made);
        builder.Step(0);
        made += builder.objectsMade();
        if (builder.failed()) return 0;
        // Roots of objects outlive their builder, because they are cloned below.
        if (isObject)
            for (auto& root : builder.TakeRoots()) objects.push_back(std::move(root));
    }
    // The clone is woken, never the original root.
    for (const auto& o : objects)
        if (engine::Object* copy = e.Clone(*o)) copy->SwitchOn(true);
    e.Step();
    return 0;
}
