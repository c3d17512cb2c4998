#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace castaway {

// The console's screen after each command, short enough to read at a glance: the scene and
// its clock, the objective, the player's vitals, the hotbar and what is in hand, what the
// player looks at, and each panel on screen with its texts and its buttons numbered for
// `press N`. `print ui` keeps the full listing with every path.
//
// With a memory of the last screen it also says what changed since: "+3 Wood" for what came
// into the bags, "hit: -12 health" for a hit taken, "oil cans 3/5" for a can found, "killed a
// boar" for a kill, and why anything the player asked for was refused; and it keeps a
// conversation's question on screen while its answers show. It hears the kills and refusals
// from its first screen on.
struct ScreenMemory {
    std::map<std::string, int> carried;  // item display name -> count in the bags
    float health = -1;
    int oilCans = -1;
    bool seen = false;
    std::map<std::string, std::string> questions;  // a conversation's last typed lines
    std::vector<std::string> kills;                // since the last screen
    std::vector<std::string> refusals;             // since the last screen
    engine::Connection killListener, refusalListener;
};
std::string CompactScreen(engine::Engine& engine, ScreenMemory* memory = nullptr);

// The console's short page on how to play, shown before the command list.
extern const char* const kHowToPlay;

// The widget holding number N on the console's screen (see ButtonNumbers), or null.
engine::Object* PressTarget(engine::Engine& engine, int number);

// The scenario command that presses that widget as a player would: `click PATH` for a button,
// `call PATH Toggle Press` for a toggle.
std::vector<std::string> PressCommand(const engine::Object& widget);

}  // namespace castaway
