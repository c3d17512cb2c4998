#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace engine {

class Engine;

// Where the world is heard from (usually on the world camera). The global pause and volume
// are class-wide: they hold for every source of the running game.
class AudioListener : public Component {
public:
    static constexpr std::string_view TypeName = "AudioListener";
    static void Reflect(TypeBuilder<AudioListener>& t);

    static bool pause(Engine& engine);
    static void SetPause(Engine& engine, bool paused);
    static float volume(Engine& engine);
    static void SetVolume(Engine& engine, float value);

    // For scene actions and the console.
    void PauseAll(bool paused);
    void SetGlobalVolume(float value);
};

}  // namespace engine
