// A prefab, copied into a scene (and copied again, as a template of a template is).
#include "app/Game.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The prefabs folder is left out of the links: were it linked whole, the fuzzed file would be
    // written through the link into the real content.
    static fuzzing::Content content({"items.json", "terrain", "config"});
    // A static initialiser runs once per process; creating the same links again on a second run
    // would throw.
    static const bool once = [] {
        std::filesystem::create_directories(content.dir() / "prefabs");
        // Linking the real prefabs one by one lets the fuzzed prefab refer to them.
        for (const auto& p :
             std::filesystem::directory_iterator(std::filesystem::path(CASTAWAY_CONTENT_DIR) / "prefabs"))
            std::filesystem::create_symlink(p.path(), content.dir() / "prefabs" / p.path().filename());
        content.Put("scenes/build.json", R"({"scenes": ["fuzz"]})");
        content.Put("scenes/fuzz.json",
                    R"({"objects": [{"prefab": "fuzzed"}, {"prefab": "fuzzed", "name": "Second"}]})");
        return true;
    }();
    (void)once;
    content.Put("prefabs/fuzzed.json", data, size);
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(content.dir(), *store);
    game.engine().log.enabled = false;
    if (game.engine().scenes().LoadSceneNow("fuzz")) game.engine().Step();
    return 0;
}
