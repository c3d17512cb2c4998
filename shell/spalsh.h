#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Plain timed hand-off of the first scene: waits, then loads the next scene in the background.
class spalsh : public engine::Component {
public:
    static constexpr std::string_view TypeName = "spalsh";
    static void Reflect(engine::TypeBuilder<spalsh>& t);

    int waitTime = 0;    // seconds
    int sceneIndex = 0;  // build index of the scene to open

    void Start() override;

private:
    engine::Routine LoadAfterWait();
};

}  // namespace castaway
