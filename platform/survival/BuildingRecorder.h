#pragma once

#include <string_view>

#include "platform/engine/Component.h"

namespace engine {
class Object;
}

namespace survival {

// Keeps a record of placed pieces (the game saves them). A building group tells the scene's
// recorder about every piece it takes in.
class BuildingRecorder : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingRecorder";
    virtual void SaveItemInList(engine::Object* piece) = 0;
};

}  // namespace survival
