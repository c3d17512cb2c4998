#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace castaway {

// The console's screen after each command, short enough to read at a glance: the scene and
// its clock, the objective, the player's vitals, the hotbar and what is in hand, what the
// player looks at, and each panel on screen with its texts and its buttons numbered for
// `press N`. `print ui` keeps the full listing with every path.
std::string CompactScreen(engine::Engine& engine);

// The widget `press N` means right now (numbered from 1), or null.
engine::Object* PressTarget(engine::Engine& engine, int number);

// The scenario command that presses that widget as a player would: `click PATH` for a button,
// `call PATH Toggle Press` for a toggle.
std::vector<std::string> PressCommand(const engine::Object& widget);

}  // namespace castaway
