/*
 * Destroys the container's children and clones the template at each spawn point, as children of
 * that container.
 */
#include "characters/CannibalResetter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace castaway {

void CannibalResetter::Reflect(engine::TypeBuilder<CannibalResetter>& t) {
    t.Field("m_CannibalPrefab", &CannibalResetter::m_CannibalPrefab)
        .Field("m_SpawnPoints", &CannibalResetter::m_SpawnPoints)
        .Field("m_Container", &CannibalResetter::m_Container)
        .Op("ResetCannibals", &CannibalResetter::ResetCannibals);
}

void CannibalResetter::Update() {
    if (engine::Input::Of(engine()).GetKeyDown("o")) ResetCannibals();
}

void CannibalResetter::ResetCannibals() {
    engine::Object* container = m_Container.get();
    engine::Object* tmpl = m_CannibalPrefab.root.get();
    // Both references are checked before anything is destroyed, so an unset template leaves the
    // present NPCs in place.
    if (!container || !tmpl) return;
    for (auto& child : container->children()) engine().Destroy(child.get());
    // Unset points are skipped, and each clone takes its point's position and rotation.
    for (auto& point : m_SpawnPoints)
        if (engine::Object* p = point.get()) engine().Clone(*tmpl, p->Position(), p->Rotation(), container);
}

}  // namespace castaway
