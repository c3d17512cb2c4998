#pragma once

#include <memory>
#include <string>

#include "platform/survival/EventMessage.h"
#include "platform/survival/ItemDefinition.h"
#include "platform/survival/ItemProperty.h"

namespace survival {

// One item the player has: its definition, how many are in the stack and its own property
// values. Records are shared by identity (a slot, a drag, a pickup hold the same one), so
// they are not copied; Clone makes a new record with the same values.
class ItemRecord {
public:
    using Ptr = std::shared_ptr<ItemRecord>;

    // Starts with the definition's default property values unless `custom` is given.
    explicit ItemRecord(std::shared_ptr<const ItemDefinition> definition, int count = 1,
                        const ItemProperties* custom = nullptr);
    static Ptr Make(std::shared_ptr<const ItemDefinition> definition, int count = 1,
                    const ItemProperties* custom = nullptr) {
        return std::make_shared<ItemRecord>(std::move(definition), count, custom);
    }
    ItemRecord(const ItemRecord&) = delete;
    ItemRecord& operator=(const ItemRecord&) = delete;

    const ItemDefinition& Definition() const { return *m_Definition; }
    const std::shared_ptr<const ItemDefinition>& DefinitionPtr() const { return m_Definition; }
    const std::string& Name() const { return m_Definition->Name; }
    int Id() const { return m_Definition->Id; }

    int CurrentInStack() const { return m_CurrentInStack; }
    // Sends StackChanged when the count really changes.
    void SetCurrentInStack(int count);

    const ItemProperties& Properties() const { return m_Properties; }
    bool HasProperty(const std::string& name) const { return FindProperty(m_Properties, name) != nullptr; }
    const ItemProperty* GetProperty(const std::string& name) const {
        return FindProperty(m_Properties, name);
    }
    // Sets the current value of a number or range property and sends PropertyChanged with it;
    // false when the item has no such property.
    bool SetPropertyValue(const std::string& name, float current);

    // A new record of the same item with the same property values and this stack count.
    Ptr Clone(int count) const { return Make(m_Definition, count, &m_Properties); }

    EventMessage<ItemProperty> PropertyChanged;
    EventMessage<> StackChanged;

private:
    std::shared_ptr<const ItemDefinition> m_Definition;
    int m_CurrentInStack = 1;
    ItemProperties m_Properties;
};

}  // namespace survival
