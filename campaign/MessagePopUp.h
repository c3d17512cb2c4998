#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// A one-shot message zone of the second island, keyed by `ItemName`.
class MessagePopUp : public engine::Component {
public:
    static constexpr std::string_view TypeName = "MessagePopUp";
    static void Reflect(engine::TypeBuilder<MessagePopUp>& t);

    std::string ItemName;
    std::string Message;
    int timeDelay = 0;
    int Typeindex = 0;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace castaway
