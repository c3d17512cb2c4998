#include "platform/survival/CraftingLayout.h"

#include <vector>

#include "platform/engine/Engine.h"

namespace survival {

void MoveToFirstSibling(engine::Object& object) {
    engine::Object* parent = object.parent();
    if (!parent || object.SiblingIndex() == 0) return;
    std::vector<engine::Object*> before;
    before.reserve(static_cast<std::size_t>(object.SiblingIndex()));
    for (int i = 0; i < object.SiblingIndex(); ++i) before.push_back(parent->GetChild(i));
    // Objects only go to the end of a parent's children, so the ones in front step through a
    // holder under the same parent (same activation, so no hooks run) and come back behind.
    engine::Object* holder = object.engine().CreateObject("(reordering)", parent);
    for (engine::Object* o : before) {
        o->SetParent(holder, false);
        o->SetParent(parent, false);
    }
    object.engine().Destroy(holder);
}

}  // namespace survival
