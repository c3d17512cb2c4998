/*
 * Builds item records and changes their values, notifying listeners after the new value is stored.
 */
#include "platform/survival/ItemRecord.h"

namespace survival {

// The argument has been moved from by the time the defaults are read, hence m_Definition, which is
// declared before m_Properties.
ItemRecord::ItemRecord(std::shared_ptr<const ItemDefinition> definition, int count,
                       const ItemProperties* custom)
    : m_Definition(std::move(definition)),
      m_CurrentInStack(count),
      m_Properties(custom ? *custom : m_Definition->Properties) {}

void ItemRecord::SetCurrentInStack(int count) {
    if (count == m_CurrentInStack) return;
    m_CurrentInStack = count;
    StackChanged.Send();
}

bool ItemRecord::SetPropertyValue(const std::string& name, float current) {
    for (auto& p : m_Properties) {
        if (p.Name != name) continue;
        // Unlike the stack count, an equal value is still announced.
        p.Current = current;
        PropertyChanged.Send(p);
        return true;
    }
    return false;
}

}  // namespace survival
