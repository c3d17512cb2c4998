// The ad manager's settings file, read by the first scene's manager, which then starts the
// network with what it read and plays on into the next scene.
#include "app/Game.h"
#include "fuzz/FuzzContent.h"

namespace {

// Everything of the game's content but the manager's settings, which each input replaces.
std::vector<std::string> RealContent() {
    std::vector<std::string> linked{"scenes", "prefabs", "items.json", "terrain"};
    for (const auto& p :
         std::filesystem::directory_iterator(std::filesystem::path(CASTAWAY_CONTENT_DIR) / "config"))
        if (p.path().filename() != "ads-manager.json")
            linked.push_back("config/" + p.path().filename().string());
    return linked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content(RealContent());
    content.Put("config/ads-manager.json", data, size);
    auto store = engine::PrefStore::InMemory();
    // An answer given on an earlier start: the manager sets the network up at once.
    store->SetInt("isConsentYes", 1);
    store->SetInt("PlayerAge", 30);
    castaway::Game game(content.dir(), *store);
    game.engine().log.enabled = false;
    if (!game.Boot()) return 0;
    // Past the network's start-up, its first loads and the default hand-off to the menu.
    for (int frame = 0; frame < 240; ++frame) game.engine().Step();
    return 0;
}
