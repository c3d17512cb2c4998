#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/DurabilityBar.h"
#include "platform/survival/ItemHolderBase.h"
#include "platform/survival/SlotBase.h"

namespace survival {
class ItemCollection;
class ItemHolderBase;
}  // namespace survival

namespace castaway {

// The GUI widget of one place in a collection: draws the held item (icon, name, stack count,
// durability), decides which items it takes, and passes its pointer, drag and selection
// events on to its collection.
class Slot : public survival::SlotBase {
public:
    static constexpr std::string_view TypeName = "Slot";
    static void Reflect(engine::TypeBuilder<Slot>& t);

    engine::Ref<engine::Image> m_ItemIcon;
    engine::Ref<engine::Text> m_StackDisplayer;
    engine::Ref<engine::Text> m_RecipeName;  // optional
    engine::Ref<survival::DurabilityBar> m_DurabilityBar;
    std::vector<std::string> m_RequiredCategories;
    std::vector<std::string> m_RequiredProperties;
    engine::RoutineHandle m_ScaleSetter;

    Slot() = default;
    // A copy (a slot made from a template, or a drag copy) starts unbound.
    Slot(const Slot& o);
    ~Slot() override;

    survival::ItemHolderBase* GetItemHolder() const override { return holder_.get(); }
    survival::ItemCollection* Parent() const override;

    void Awake() override;
    void OnDestroy() override;

    bool AllowsItem(const survival::ItemRecord& item) const override;
    void LinkWithHolder(survival::ItemHolderBase* holder) override;
    void Refresh() override;
    engine::Object* GetDragTemplate(const survival::ItemRecord& item, float alpha) override;
    void SetScale(engine::Vec3 target, float duration);
    // The first island's campfire tutorial step and the second island's leather-clothes step,
    // both run by every refresh.
    void CheckCampfire();
    void CheckClothIsWooden();
    // The first slot of each of the four equipment collections holds its leather piece.
    static bool LeatherSetWorn(engine::Engine& engine);

    void OnSelect(const survival::SelectionEventData& data) override;
    void OnDeselect(const survival::SelectionEventData& data) override;
    void OnPointerDown(const survival::PointerEventData& data) override;
    void OnPointerUp(const survival::PointerEventData& data) override;
    void OnBeginDrag(const survival::PointerEventData& data) override;
    void OnDrag(const survival::PointerEventData& data) override;
    void OnEndDrag(const survival::PointerEventData& data) override;

    // --- for the console and scripts ---
    std::string ItemName() const;
    int StackCount() const;
    std::string LookName() const;

private:
    // Refresh; the campaign steps only when asked.
    void Draw(bool campaignSteps);
    engine::Routine ScaleTo(engine::Vec3 target, float duration);
    engine::Routine ReselectNextFrame();
    void Unlink();

    engine::Ref<survival::ItemHolderBase> holder_;
    engine::Connection updatedListener_;
    mutable engine::Ref<survival::ItemCollection> parent_;
    bool destroyed_ = false;
};

}  // namespace castaway
