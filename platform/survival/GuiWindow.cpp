/*
 * Shows or hides a panel's content and reports real changes. Open and Close tell the window's own
 * listeners first, then the framework hook.
 */
#include "platform/survival/GuiWindow.h"

#include <vector>

#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/SlotBase.h"

namespace survival {

void GuiWindow::Reflect(engine::TypeBuilder<GuiWindow>& t) {
    t.Field("m_Content", &GuiWindow::m_Content)
        .Op("Open", &GuiWindow::Open)
        .Op("Close", &GuiWindow::Close)
        .Op("Refresh", &GuiWindow::Refresh)
        .Op("IsOpen", &GuiWindow::IsOpen);
}

bool GuiWindow::IsOpen() const { return Content()->isOn(); }

void GuiWindow::Open() {
    // Read before the switch, which would hide the difference. When the inventory goes from Normal
    // to Loot, its window is opened again but sends no second message.
    bool was = IsOpen();
    Content()->SwitchOn(true);
    if (!was) {
        Opened.Send();
        FrameworkHooks::Of(engine()).windowToggled.Raise(object(), true);
    }
}

void GuiWindow::Close() {
    bool was = IsOpen();
    Content()->SwitchOn(false);
    if (was) {
        Closed.Send();
        FrameworkHooks::Of(engine()).windowToggled.Raise(object(), false);
    }
}

void GuiWindow::Refresh() {
    std::vector<SlotBase*> slots;
    Content()->GetAllBelow<SlotBase>(slots, true);
    for (SlotBase* s : slots) s->Refresh();
    Refreshed.Send();
}

}  // namespace survival
