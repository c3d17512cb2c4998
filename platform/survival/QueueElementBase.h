#pragma once

#include "platform/engine/Component.h"
#include "platform/survival/CraftData.h"
#include "platform/survival/EventMessage.h"

namespace survival {

class ItemCollection;

// What the crafting queue needs of one of its entries. The game provides the entry
// (castaway::QueueElement).
class QueueElementBase : public engine::Component {
public:
    EventMessage<QueueElementBase*> Cancel;  // the player cancelled it
    EventMessage<> Complete;                 // its last unit is made

    // Takes the ingredients from `inventory` and shows the request; only the first call counts.
    virtual void Initialize(const CraftData& data, ItemCollection* inventory) = 0;
    // Starts making units; ignored before Initialize.
    virtual void StartCrafting() = 0;
    virtual void CancelCrafting() = 0;
    virtual bool IsInitialized() const = 0;
    // Whether its units are being made now.
    virtual bool IsCrafting() const = 0;
};

}  // namespace survival
