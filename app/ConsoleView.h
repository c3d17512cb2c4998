#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace castaway {

// What a player sees, as text: the active scene, the visible panels with their texts, and
// the widgets that can be pressed or moved, each with the path that addresses it.
std::string DescribeUi(engine::Engine& engine);
std::string DescribeScene(engine::Engine& engine);
std::string DescribePrefs(engine::Engine& engine);

}  // namespace castaway
