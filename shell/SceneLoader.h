#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Brings an island's content in at creation: one copy of each template, switched on.
class SceneLoader : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SceneLoader";
    static void Reflect(engine::TypeBuilder<SceneLoader>& t);

    engine::Prefab Environment;
    engine::Prefab assetBundle;

    void Awake() override;

private:
    void Spawn(const engine::Prefab& prefab, std::string_view field);
};

}  // namespace castaway
