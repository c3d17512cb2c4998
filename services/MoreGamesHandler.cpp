/*
 * Picks a random entry each time the component is enabled and shows its icon and name. OnEnable
 * stores the choice in index, which ReloadMoreGame and OpenURL then read, so picture, name and
 * store link belong to the same game.
 */
#include "services/MoreGamesHandler.h"

#include <random>

#include "platform/engine/Engine.h"
#include "services/OutsideLinks.h"

namespace castaway {

namespace {
// Held in the engine's statics so that successive picks continue one random sequence instead of
// seeding anew.
struct PickStatics {
    std::mt19937 random{std::random_device{}()};
};
}  // namespace

void MoreGamesHandler::Reflect(engine::TypeBuilder<MoreGamesHandler>& t) {
    t.Field("icons", &MoreGamesHandler::icons)
        .Field("gameName", &MoreGamesHandler::gameName)
        .Field("links", &MoreGamesHandler::links)
        .Field("iconImage", &MoreGamesHandler::iconImage)
        .Field("nameText", &MoreGamesHandler::nameText)
        .Field("index", &MoreGamesHandler::index)
        .Op("ReloadMoreGame", &MoreGamesHandler::ReloadMoreGame)
        .Op("OpenURL", &MoreGamesHandler::OpenURL);
}

void MoreGamesHandler::OnEnable() {
    if (icons.empty()) {
        engine().log.Error("MoreGamesHandler on '" + owner()->Path() + "': no games to show");
        return;
    }
    // Both bounds are inclusive: three icons give 0 to 2. An empty list would give the invalid
    // range 0 to -1, hence the early return above.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(icons.size()) - 1);
    index = pick(engine().Statics<PickStatics>().random);
    ReloadMoreGame();
}

void MoreGamesHandler::ReloadMoreGame() {
    // The three lists are parallel; a shorter one leaves its widget as it was.
    auto at = static_cast<std::size_t>(index);
    // A negative index turns into a huge unsigned value in the cast, so it is rejected before use.
    if (index < 0) return;
    if (iconImage && at < icons.size()) iconImage->sprite = icons[at];
    if (nameText && at < gameName.size()) nameText->text = gameName[at];
}

void MoreGamesHandler::OpenURL() {
    auto at = static_cast<std::size_t>(index);
    if (index < 0 || at >= links.size()) return;
    const OutsideLinks& l = OutsideLinks::Of(engine());
    l.Open(engine(), l.StorePage(links[at]));
}

}  // namespace castaway
