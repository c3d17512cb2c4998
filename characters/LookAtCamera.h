#pragma once

#include <string_view>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Turns the object towards a camera (the main camera unless one is set): once when the scene
// starts with `lookOnlyOnAwake`, every frame otherwise. Signs and labels use it.
class LookAtCamera : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LookAtCamera";
    static void Reflect(engine::TypeBuilder<LookAtCamera>& t) {
        t.Field("lookAtCamera", &LookAtCamera::lookAtCamera)
            .Field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake);
    }

    engine::Ref<engine::Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;

    void Start() override;
    void Update() override;

private:
    void Face();
};

}  // namespace castaway
