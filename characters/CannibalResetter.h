#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Makes a set of NPCs afresh at fixed points: at the start and whenever the O key is pressed
// (a development aid).
class CannibalResetter : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CannibalResetter";
    static void Reflect(engine::TypeBuilder<CannibalResetter>& t);

    engine::Prefab m_CannibalPrefab;
    std::vector<engine::Ref<engine::Object>> m_SpawnPoints;
    engine::Ref<engine::Object> m_Container;

    void Start() override { ResetCannibals(); }
    void Update() override;
    void ResetCannibals();
};

}  // namespace castaway
