#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/CraftData.h"

namespace survival {

class InventoryControllerBase;
class QueueElementBase;

// The crafting queue: it decides the inventory controller's craft requests. A request the
// backpack can pay for becomes a new entry at the top of the queue area while the queue is not
// full; entries run one at a time, in the order they were asked for.
class QueueContainer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "QueueContainer";
    static void Reflect(engine::TypeBuilder<QueueContainer>& t);

    engine::Ref<engine::Object> m_QueueElementTemplate;  // kept switched off itself
    engine::Ref<engine::Object> m_QueueArea;             // where entries go; this object when not set
    int m_MaxQueueLength = 6;
    std::string m_InventoryName;  // where ingredients come from and results go (empty: the backpack)

    QueueContainer() = default;
    QueueContainer(const QueueContainer& o);

    // The deciding function of the controller's craft requests.
    bool TryCraft(const CraftData& data);

    // Entries in the order they run; the first one is crafting.
    std::vector<QueueElementBase*> Entries() const;
    int Count() const { return static_cast<int>(Entries().size()); }
    QueueElementBase* Running() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Becomes the decider of the controller's craft requests (the controller may wake later).
    void Attach(bool complain);
    void StartNext();
    void Forget(QueueElementBase* entry);

    std::vector<engine::Ref<QueueElementBase>> m_Queue;
    // What the container hears of each queued entry: its cancel and its completion.
    struct Listening {
        engine::Ref<QueueElementBase> entry;
        engine::Connection cancel, complete;
    };
    std::vector<Listening> listening_;
    engine::Ref<InventoryControllerBase> m_Controller;
};

}  // namespace survival
