// A scenario file over the small test scenes (the islands would make each run too slow).
#include <sstream>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Scenes are linked file by file, which keeps the scenes folder itself a real directory, so
    // build.json lands here and not in the game's content.
    static fuzzing::Content content({"prefabs", "items.json", "terrain", "config",
                                     "scenes/inventory-test.json", "scenes/crafting-test.json",
                                     "scenes/test-island.json"});
    // Written once, as the list is the same for each run; the comma operator gives the initialiser
    // its value.
    static const bool once =
        (content.Put("scenes/build.json",
                     R"({"scenes": ["inventory-test", "crafting-test", "test-island"]})"),
         true);
    (void)once;
    const auto file = content.Put("fuzz.scn", data, size);
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(content.dir(), *store);
    game.engine().log.enabled = false;
    // The runner's output is collected in a string and dropped, as is its verdict: a scenario that
    // fails is an ordinary outcome.
    std::ostringstream out;
    castaway::ScenarioRunner runner(game.engine(), out);
    runner.RunFile(file);
    return 0;
}
