// A scene document: objects, components, fields, references, prefab copies.
#include "app/Game.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scenes folder is not linked, since both files written below go into it and must stay out
    // of the real content.
    static fuzzing::Content content({"prefabs", "items.json", "terrain", "config"});
    static const bool once = (content.Put("scenes/build.json", R"({"scenes": ["fuzz"]})"), true);
    (void)once;
    content.Put("scenes/fuzz.json", data, size);
    auto store = engine::PrefStore::InMemory();
    castaway::Game game(content.dir(), *store);
    game.engine().log.enabled = false;
    // A scene that loads also runs one frame, so that its components act on the fields they were
    // given.
    if (game.engine().scenes().LoadSceneNow("fuzz")) game.engine().Step();
    return 0;
}
