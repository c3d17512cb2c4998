#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/EventMessage.h"

namespace survival {

// A GUI panel that opens and closes as a whole: its content object is shown or hidden.
// Refreshing redraws every slot inside it.
class GuiWindow : public engine::Component {
public:
    static constexpr std::string_view TypeName = "GuiWindow";
    static void Reflect(engine::TypeBuilder<GuiWindow>& t);

    engine::Ref<engine::Object> m_Content;  // this object when unset

    EventMessage<> Opened;
    EventMessage<> Closed;
    EventMessage<> Refreshed;

    void Open();
    void Close();
    void Refresh();
    bool IsOpen() const;

private:
    engine::Object* Content() const { return m_Content ? m_Content.get() : owner(); }
};

}  // namespace survival
